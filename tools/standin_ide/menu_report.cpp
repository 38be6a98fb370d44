#include "menu_report.h"

#include <string>

namespace standin {

LRESULT report_menu(HWND window, HWND receiver) {
    std::string report;
    HMENU bar = GetMenu(window);
    const int menus = bar ? GetMenuItemCount(bar) : 0;
    for (int m = 0; m < menus; ++m) {
        HMENU menu = GetSubMenu(bar, m);
        const int items = menu ? GetMenuItemCount(menu) : 0;
        for (int i = 0; i < items; ++i) {
            const auto position = static_cast<UINT>(i);
            char text[256] = {};
            GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
            const bool enabled = (GetMenuState(menu, position, MF_BYPOSITION) & MF_GRAYED) == 0;
            report += std::to_string(GetMenuItemID(menu, i)) + '\t' + (enabled ? '1' : '0') + '\t' +
                      text + '\n';
        }
    }
    COPYDATASTRUCT data{};
    data.dwData = kMenuReportTag;
    data.cbData = static_cast<DWORD>(report.size());
    data.lpData = report.data();
    SendMessageA(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(window),
                 reinterpret_cast<LPARAM>(&data));
    return 1;
}

}  // namespace standin
