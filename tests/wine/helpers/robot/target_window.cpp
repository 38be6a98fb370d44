#include "target_window.h"

#include <cstdint>

namespace robot {
namespace {

constexpr DWORD kPollMs = 20;

struct Search {
    const std::string* class_name;
    HWND found;
};

BOOL CALLBACK check_window(HWND window, LPARAM search_address) {
    auto& search = *reinterpret_cast<Search*>(search_address);
    char name[256] = {};
    if (!IsWindowVisible(window) || !GetClassNameA(window, name, sizeof name)) return TRUE;
    if (lstrcmpiA(name, search.class_name->c_str()) != 0) return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

HWND find_window(const std::string& class_name) {
    Search search{&class_name, nullptr};
    EnumWindows(check_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool wait_for(long timeout_ms, const std::function<bool()>& done) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(kPollMs);
    }
}

std::string handle_text(HWND window) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace robot
