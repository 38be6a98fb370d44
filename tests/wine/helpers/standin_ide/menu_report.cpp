#include "menu_report.h"

#include <string>
#include <vector>

#include "protocol.h"

namespace standin {

LRESULT report_menu(HWND window, HWND receiver) {
    std::vector<e2e::MenuItem> items;
    HMENU bar = GetMenu(window);
    const int menus = bar ? GetMenuItemCount(bar) : 0;
    for (int m = 0; m < menus; ++m) {
        HMENU menu = GetSubMenu(bar, m);
        const int count = menu ? GetMenuItemCount(menu) : 0;
        for (int i = 0; i < count; ++i) {
            const auto position = static_cast<UINT>(i);
            char text[256] = {};
            GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
            const bool enabled = (GetMenuState(menu, position, MF_BYPOSITION) & MF_GRAYED) == 0;
            items.push_back({GetMenuItemID(menu, i), enabled, text});
        }
    }
    std::string report = e2e::menu_report_text(items);
    COPYDATASTRUCT data{};
    data.dwData = e2e::kMenuReportTag;
    data.cbData = static_cast<DWORD>(report.size());
    data.lpData = report.data();
    SendMessageA(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(window),
                 reinterpret_cast<LPARAM>(&data));
    return 1;
}

}  // namespace standin
