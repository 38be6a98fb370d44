// A GUI program that stays alive, as a running IDE would, so that Wine's desktop process does
// not end between two timed runs (the next run would wait about 10 s for a new one).
#include <windows.h>

int main() {
    GetDesktopWindow();
    Sleep(INFINITE);
}
