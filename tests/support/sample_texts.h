// Texts the encoding tests share: the font 微软雅黑 and "Café" in UTF-8, "Café" single-byte,
// and the UTF-8 mark.
#pragma once

#include <string>

namespace huebox::test {

inline const std::string cjk_font = "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91";
inline const std::string cafe_utf8 = "Caf\xC3\xA9";
inline const std::string cafe = "Caf\xE9";
inline const std::string mark = "\xEF\xBB\xBF";

}  // namespace huebox::test
