// A prefs source that calls up into themes through a declaration of its own, past the include
// check: the link check must refuse it.
#include <string>

namespace huebox {
struct Platform;
std::string themes_dir(const Platform& os);
}  // namespace huebox

std::string layering_fixture(const huebox::Platform& os) { return huebox::themes_dir(os); }
