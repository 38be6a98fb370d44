// The empty exe: the C runtime's start-up and nothing else.
int main() { return 0; }
