#include "editor_look.h"

namespace standin {
namespace {

std::uint32_t colour(const IniFile& settings, const char* key, std::uint32_t fallback) {
    // The top byte of a COLORREF selects palette modes: keep the 24 colour bits only.
    return static_cast<std::uint32_t>(ini_number(settings, "Editor", key, fallback)) & 0xFFFFFF;
}

}  // namespace

EditorLook read_editor_look(const IniFile& settings) {
    EditorLook look;
    look.background = colour(settings, "BackgroundColor", 14680063);
    look.normal_text = colour(settings, "NormalTextColor", 0);
    look.comment = colour(settings, "CommentColor", 11184640);
    look.string = colour(settings, "StringColor", 0);
    look.keyword = colour(settings, "BasicKeywordColor", 6710784);
    look.number = colour(settings, "NumberColor", 0);
    look.font_name = ini_text(settings, "Editor", "EditorFontName", "Courier");
    if (look.font_name.empty()) look.font_name = "Courier";
    const long long size = ini_number(settings, "Editor", "EditorFontSize", 10);
    look.font_size = size > 0 && size <= 200 ? static_cast<int>(size) : 10;
    return look;
}

}  // namespace standin
