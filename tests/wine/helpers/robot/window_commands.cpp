// Waiting for windows to appear and go, asking them to close, telling them of a new DPI, and
// dropping files onto them.
#include <windows.h>
// After windows.h, which it builds on.
#include <shlobj.h>

#include "commands.h"

#include "cli.h"
#include "target_window.h"

namespace robot {
namespace {

// How long a window may take to handle WM_CLOSE: the stand-in IDE starts a program meanwhile.
constexpr UINT kCloseTimeoutMs = 10000;

}  // namespace

int wait_window(const Args& args) {
    long timeout_ms = 0;
    if (!parse_number(args[1], timeout_ms)) return fail(kUsage, "TIMEOUT_MS must be a number");
    HWND window = nullptr;
    if (!wait_for(timeout_ms, [&] { return (window = find_window(args[0])) != nullptr; }))
        return fail(kFailed, "no window of class " + args[0] + " after " + args[1] + " ms");
    print_line(handle_text(window));
    return kSucceeded;
}

int wait_gone(const Args& args) {
    long timeout_ms = 0;
    if (!parse_number(args[1], timeout_ms)) return fail(kUsage, "TIMEOUT_MS must be a number");
    if (!wait_for(timeout_ms, [&] { return find_window(args[0]) == nullptr; }))
        return fail(kFailed,
                    "a window of class " + args[0] + " still exists after " + args[1] + " ms");
    return kSucceeded;
}

int close_window(const Args& args) {
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    // Returns once the window's procedure has handled the message, which for the stand-in IDE
    // includes starting its exit tools; a window that does not answer ends the command at the
    // limit rather than the robot.
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_NORMAL, kCloseTimeoutMs, &ignored))
        return fail(kFailed, "the window did not handle WM_CLOSE within " +
                                 std::to_string(kCloseTimeoutMs) + " ms");
    return kSucceeded;
}

int dpi_changed(const Args& args) {
    long dpi = 0;
    if (!parse_number(args[1], dpi) || dpi <= 0 || dpi > 0xFFFF)
        return fail(kUsage, "DPI must be a number from 1 to 65535");
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    // What the system sends when a window moves to a monitor of another DPI, with the frame it
    // suggests: here the one the window has, which it then sizes for the DPI itself.
    RECT suggested;
    GetWindowRect(window, &suggested);
    const RemoteCopy remote(window, &suggested, sizeof suggested);
    if (!remote.address) return fail(kFailed, "cannot copy the frame into the window's process");
    LRESULT ignored = 0;
    if (!send(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote.address),
              ignored))
        return fail(kFailed, "the window did not answer WM_DPICHANGED");
    return kSucceeded;
}

namespace {

// A copy of the bytes in the memory of the window's process that stays there: a posted message
// is read after the robot has gone. Null when it could not be made.
void* lasting_copy(HWND window, const std::string& bytes) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process_id);
    if (!process) return nullptr;
    void* address = VirtualAllocEx(process, nullptr, bytes.size(), MEM_COMMIT, PAGE_READWRITE);
    if (address && !WriteProcessMemory(process, address, bytes.data(), bytes.size(), nullptr)) {
        VirtualFreeEx(process, address, 0, MEM_RELEASE);
        address = nullptr;
    }
    CloseHandle(process);
    return address;
}

}  // namespace

int drop_files(const Args& args) {
    HWND window = target_window(args[0]);
    if (!window) return kFailed;
    // A DROPFILES header and the paths, each ended by a NUL and the list by another, as the
    // shell hands a drop to a window that accepts files.
    DROPFILES header{};
    header.pFiles = sizeof header;
    std::string drop(reinterpret_cast<const char*>(&header), sizeof header);
    drop += args[1];
    for (std::size_t i = sizeof header; i < drop.size(); ++i)
        if (drop[i] == '|') drop[i] = '\0';
    drop += std::string(2, '\0');
    // Under Wine a drop posted with an HGLOBAL of the robot's gives the window no files: the
    // handle means nothing in its process. The drop is therefore built in the
    // window's process, at an address that its GlobalLock takes as fixed memory, as Windows
    // takes a GMEM_FIXED handle. DragFinish there gives it to GlobalFree, which Wine refuses
    // for memory not of its heap; the page stays until the process ends.
    void* remote = lasting_copy(window, drop);
    if (!remote) return fail(kFailed, "cannot copy the drop into the window's process");
    // Posted: the window may answer the drop with a message box, which SendMessage would wait
    // for.
    if (!PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0))
        return fail(kFailed, "the drop could not be posted");
    return kSucceeded;
}

}  // namespace robot
