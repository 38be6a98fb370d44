// Huebox's entry point: one run, one mode, exit code 0.
#include "app/modes.h"

int main() {
    huebox::AppState app;
    huebox::PreferenceStore store;
    huebox::run_program(app, store, huebox::system_platform());
    return 0;
}
