#include "protocol.h"

#include <cstdlib>

namespace e2e {

std::string menu_report_text(const std::vector<MenuItem>& items) {
    std::string report;
    for (const MenuItem& item : items)
        report +=
            std::to_string(item.id) + '\t' + (item.enabled ? '1' : '0') + '\t' + item.text + '\n';
    return report;
}

std::vector<MenuItem> parse_menu_report(const std::string& report) {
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

}  // namespace e2e
