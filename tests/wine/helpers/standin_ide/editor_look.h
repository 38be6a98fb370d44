// The editor colours and font that the stand-in shows, from its settings file.
#pragma once

#include <cstdint>
#include <string>

#include "ini.h"

namespace standin {

// Colours are 0xBBGGRR, as a COLORREF takes them.
struct EditorLook {
    std::uint32_t background;
    std::uint32_t normal_text;
    std::uint32_t comment;
    std::uint32_t string;
    std::uint32_t keyword;
    std::uint32_t number;
    std::string font_name;
    int font_size;  // points
};

// Keys the file lacks keep the look of an IDE that was never customised.
EditorLook read_editor_look(const IniFile& settings);

}  // namespace standin
