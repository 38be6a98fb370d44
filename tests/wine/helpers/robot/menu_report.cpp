#include "menu_report.h"

namespace robot {
namespace {

constexpr char kReceiverClass[] = "HueboxRobotMenuReceiver";
constexpr UINT kAnswerTimeoutMs = 5000;

// The window sends its answer while our SendMessage waits, to this message-only window.
LRESULT CALLBACK receive(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_COPYDATA) return DefWindowProcA(window, message, wparam, lparam);
    const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (data.dwData != e2e::kMenuReportTag) return FALSE;
    auto& report = *reinterpret_cast<std::string*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    report.assign(static_cast<const char*>(data.lpData), data.cbData);
    return TRUE;
}

HWND create_receiver(std::string& report) {
    WNDCLASSA receiver_class{};
    receiver_class.lpfnWndProc = receive;
    receiver_class.hInstance = GetModuleHandleA(nullptr);
    receiver_class.lpszClassName = kReceiverClass;
    RegisterClassA(&receiver_class);
    HWND receiver = CreateWindowExA(0, kReceiverClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    receiver_class.hInstance, nullptr);
    if (receiver) SetWindowLongPtrA(receiver, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&report));
    return receiver;
}

}  // namespace

bool ask_menu_items(HWND window, std::vector<e2e::MenuItem>& items) {
    std::string report;
    HWND receiver = create_receiver(report);
    if (!receiver) return false;
    DWORD_PTR answered = 0;
    SendMessageTimeoutA(window, RegisterWindowMessageA(e2e::kMenuReportMessageName),
                        reinterpret_cast<WPARAM>(receiver), 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                        &answered);
    DestroyWindow(receiver);
    if (answered != 1) return false;
    items = e2e::parse_menu_report(report);
    return true;
}

}  // namespace robot
