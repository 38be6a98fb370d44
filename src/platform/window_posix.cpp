// No GUI on posix: the window never opens, so the theme manager ends as if closed at once, and
// pictures are shrunk by a plain area average in place of the system's halftone stretch.
#include "platform/window_posix.h"

#include <algorithm>

#include <ctime>

namespace huebox::posix {
namespace {

// Each target pixel is the mean of the source pixels whose area it covers.
Picture area_average(const Picture& in, int width, int height) {
    const int channels = in.has_alpha ? 4 : 3;
    Picture out{width, height, in.has_alpha, {}};
    out.pixels.resize(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * in.height / height);
        const int y1 = std::max(
            y0 + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * in.height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(static_cast<std::int64_t>(x) * in.width / width);
            const int x1 = std::max(
                x0 + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * in.width / width));
            for (int c = 0; c < channels; ++c) {
                std::uint64_t sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        sum += in.pixels[(static_cast<std::size_t>(sy) * in.width + sx) * channels +
                                         c];
                const std::uint64_t count = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
                out.pixels[(static_cast<std::size_t>(y) * width + x) * channels + c] =
                    static_cast<std::uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return out;
}

LocalDate today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

void add_window_functions(Platform& p) {
    p.window_open = [](int, int, const std::string&) { return false; };
    p.control_create = [](const ControlSpec&) {};
    p.control_text = [](int) { return std::string(); };
    p.control_set_text = [](int, const std::string&) {};
    p.control_add_item = [](int, const std::string&) {};
    p.control_selection = [](int) { return -1; };
    p.control_select = [](int, int) {};
    p.control_item_text = [](int, int) { return std::string(); };
    p.control_enable = [](int, bool) {};
    p.control_show_picture = [](int, const Picture*) {};
    p.window_wait_event = [] { return WindowEvent{WindowEvent::Kind::close_request}; };
    p.window_close = [] {};
    p.today = today;
    p.decode_picture = [](const std::vector<std::uint8_t>&) { return std::optional<Picture>(); };
    p.shrink_picture = area_average;
}

}  // namespace huebox::posix
