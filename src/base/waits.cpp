// Waiting on other programs: on a window to go, or on a file another program holds for writing.
//
// Every wait of a run on another program ends by wait_limit_ms: here, the state file's (every
// mode) and, in the "End" run, the IDE window's and the IDE settings file's; in the platform,
// the IDE's handling of Set Theme's close request. Starting a program takes what the system
// takes to create its process. Only the requesters and the window's event loop wait longer,
// on the user.
#include "base/base.h"

namespace huebox {

bool wait_until(const Platform& os, const std::function<bool()>& test) {
    const std::uint64_t deadline = os.tick_count() + wait_limit_ms;
    for (;;) {
        os.pause(100);
        if (test()) return true;
        if (os.tick_count() > deadline) return false;
    }
}

bool open_file_for_update(PreferenceStore& store, const Platform& os, std::string_view path,
                          UpdateOpen how) {
    bool held = false;
    // Another run of the tool lets go of the state file soon; a read-only file or a denied
    // access never passes, so it is not waited for. A closing program may hold its file in
    // any way, so there every read-only open is tried again.
    auto settled = [&] {
        held = open_file(store, os, path);
        return held && (is_writable(store) ||
                        (how == UpdateOpen::at_once && !held_beside_writer(store)));
    };
    if (how == UpdateOpen::at_once) {
        if (settled()) return true;
        if (!held) return false;  // missing or unopenable: nothing to wait for
    }
    wait_until(os, settled);
    return held;
}

}  // namespace huebox
