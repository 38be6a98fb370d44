// Conversion between the tool's single-byte text (taken as ISO 8859-1) and UTF-8 files.
#include "prefs/prefs.h"

namespace huebox {
namespace {

using u8 = unsigned char;

bool is_continuation(u8 b) { return (b & 0xC0) == 0x80; }

// Past the lead byte, up to `max` continuation bytes directly after it.
std::size_t skip_continuations(std::string_view s, std::size_t i, std::size_t max) {
    std::size_t j = i + 1;
    while (j < s.size() && j - i <= max && is_continuation(static_cast<u8>(s[j]))) ++j;
    return j;
}

}  // namespace

std::string latin1_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        u8 b = static_cast<u8>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string utf8_to_latin1(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        u8 b = static_cast<u8>(s[i]);
        std::size_t left = s.size() - i - 1;
        if (b < 0x80) {
            out += s[i];
            ++i;
        } else if ((b & 0xE0) == 0xC0 && left >= 1) {
            u8 next = static_cast<u8>(s[i + 1]);
            if (is_continuation(next)) {
                unsigned code = ((b & 0x1Fu) << 6) | (next & 0x3Fu);
                out += code <= 0xFF ? static_cast<char>(code) : '?';
                i += 2;
            } else {
                out += '?';
                i += 1;
            }
        } else if ((b & 0xF0) == 0xE0 && left >= 2) {
            out += '?';
            i = skip_continuations(s, i, 2);
        } else if ((b & 0xF8) == 0xF0 && left >= 3) {
            out += '?';
            i = skip_continuations(s, i, 3);
        } else {
            ++i;  // stray continuation, 0xF8-0xFF, or a sequence cut off by the end
        }
    }
    return out;
}

}  // namespace huebox
