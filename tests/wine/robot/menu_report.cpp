#include "menu_report.h"

#include <cstdlib>

namespace robot {
namespace {

// Both must match what the window registers and tags its answer with.
constexpr char kMenuReportMessageName[] = "HueboxRobotMenuReport";
constexpr ULONG_PTR kMenuReportTag = 0x4D454E55;
constexpr char kReceiverClass[] = "HueboxRobotMenuReceiver";
constexpr UINT kAnswerTimeoutMs = 5000;

// The window sends its answer while our SendMessage waits, to this message-only window.
LRESULT CALLBACK receive(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_COPYDATA) return DefWindowProcA(window, message, wparam, lparam);
    const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (data.dwData != kMenuReportTag) return FALSE;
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

// Lines "id<TAB>enabled<TAB>text"; the text may hold further tabs.
std::vector<MenuItem> parse_report(const std::string& report) {
    std::vector<MenuItem> items;
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        const std::string line = report.substr(start, end - start);
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 != std::string::npos)
            items.push_back({static_cast<UINT>(std::strtoul(line.c_str(), nullptr, 10)),
                             line.compare(tab1 + 1, tab2 - tab1 - 1, "1") == 0,
                             line.substr(tab2 + 1)});
        start = end + 1;
    }
    return items;
}

}  // namespace

bool ask_menu_items(HWND window, std::vector<MenuItem>& items) {
    std::string report;
    HWND receiver = create_receiver(report);
    if (!receiver) return false;
    DWORD_PTR answered = 0;
    SendMessageTimeoutA(window, RegisterWindowMessageA(kMenuReportMessageName),
                        reinterpret_cast<WPARAM>(receiver), 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                        &answered);
    DestroyWindow(receiver);
    if (answered != 1) return false;
    items = parse_report(report);
    return true;
}

}  // namespace robot
