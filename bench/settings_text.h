// Generated settings files for the benchmarks, so no sample file needs to be kept in the tree.
#pragma once

#include <cstddef>
#include <string>

namespace huebox::bench {

// An IDE-like settings text of at least `min_size` bytes: CR LF lines, groups of 10-80 keys, the
// odd comment, blank and indented line. A given size always yields the same bytes, and a smaller
// text is a prefix of a larger one.
std::string settings_text(std::size_t min_size);

}  // namespace huebox::bench
