#include "target_window.h"

#include <cstdint>

#include "cli.h"
#include "commands.h"

namespace robot {
namespace {

constexpr DWORD kPollMs = 20;

struct Search {
    const std::string* class_name;
    const std::function<bool(HWND)>* fits;
    HWND found;
};

BOOL CALLBACK check_window(HWND window, LPARAM search_address) {
    auto& search = *reinterpret_cast<Search*>(search_address);
    char name[256] = {};
    if (!IsWindowVisible(window) || !GetClassNameA(window, name, sizeof name)) return TRUE;
    if (lstrcmpiA(name, search.class_name->c_str()) != 0) return TRUE;
    if (*search.fits && !(*search.fits)(window)) return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

HWND find_window(const std::string& class_name, const std::function<bool(HWND)>& fits) {
    Search search{&class_name, &fits, nullptr};
    EnumWindows(check_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND target_window(const std::string& class_name) {
    HWND window = find_window(class_name);
    if (!window) fail(kFailed, "no window of class " + class_name);
    return window;
}

bool send(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                             &answer))
        return false;
    result = static_cast<LRESULT>(answer);
    return true;
}

std::optional<std::string> window_text(HWND window) {
    LRESULT length = 0;
    if (!send(window, WM_GETTEXTLENGTH, 0, 0, length)) return std::nullopt;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    LRESULT copied = 0;
    if (!send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), copied))
        return std::nullopt;
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

RemoteCopy::RemoteCopy(HWND window, const void* data, SIZE_T bytes) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process_id);
    if (!process) return;
    address = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
    if (address && !WriteProcessMemory(process, address, data, bytes, nullptr)) {
        VirtualFreeEx(process, address, 0, MEM_RELEASE);
        address = nullptr;
    }
}

RemoteCopy::~RemoteCopy() {
    if (address) VirtualFreeEx(process, address, 0, MEM_RELEASE);
    if (process) CloseHandle(process);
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
