#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace huebox::preview {

struct FontFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FontFace() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Loads and renders one character; null when the font has no way to draw it.
FT_GlyphSlot render(const Font& font, unsigned char c) {
    if (FT_Load_Char(font.face->face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return nullptr;
    return font.face->face->glyph;
}

}  // namespace

std::optional<Font> open_font(const std::string& path, int pixels) {
    if (pixels <= 0) return std::nullopt;
    auto face = std::make_shared<FontFace>();
    if (FT_Init_FreeType(&face->library) != 0 ||
        FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0 ||
        FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(pixels)) != 0)
        return std::nullopt;
    const FT_Size_Metrics& m = face->face->size->metrics;
    return Font{face, static_cast<int>((m.ascender + 63) >> 6),
                static_cast<int>((m.height + 63) >> 6)};
}

int draw_text(Canvas& canvas, const Font& font, int x, int y, std::string_view text, Rgb colour,
              int advance) {
    for (unsigned char c : text) {
        FT_GlyphSlot g = render(font, c);
        if (!g) {
            x += advance;
            continue;
        }
        const FT_Bitmap& b = g->bitmap;
        for (unsigned row = 0; row < b.rows; ++row)
            for (unsigned col = 0; col < b.width; ++col)
                blend(canvas, x + g->bitmap_left + static_cast<int>(col),
                      y - g->bitmap_top + static_cast<int>(row), colour,
                      b.buffer[row * b.pitch + col]);
        x += advance > 0 ? advance : static_cast<int>(g->advance.x >> 6);
    }
    return x;
}

}  // namespace huebox::preview
