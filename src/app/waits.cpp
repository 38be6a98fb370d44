// Waiting on other programs: on a window to go, or on a file another run holds for writing.
#include "app/base.h"

namespace huebox {

bool wait_until(const Platform& os, const std::function<bool()>& test) {
    const std::uint64_t deadline = os.tick_count() + 5000;
    for (;;) {
        os.pause(100);
        if (test()) return true;
        if (os.tick_count() > deadline) return false;
    }
}

bool open_file_for_update(PreferenceStore& store, const Platform& os, std::string_view path,
                          UpdateOpen how) {
    bool held = false;
    auto writable = [&] {
        held = open_file(store, os, path);
        return held && is_writable(store);
    };
    if (how == UpdateOpen::at_once) {
        if (writable()) return true;
        if (!held) return false;  // missing or unopenable: nothing to wait for
    }
    wait_until(os, writable);
    return held;
}

}  // namespace huebox
