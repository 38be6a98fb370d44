// Text through FreeType: a font file opened at an em of some pixels, drawn with its hinted,
// anti-aliased glyphs. Only single-byte text is drawn, one character a byte.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "canvas.h"

namespace huebox::preview {

struct FontFace;  // FreeType's library and face, released with the Font

struct Font {
    std::shared_ptr<FontFace> face;
    int ascent = 0;       // baseline below the top of a line, in pixels
    int line_height = 0;  // from one baseline to the next
};

// Nothing when the file cannot be read as a font or the size is not above 0.
std::optional<Font> open_font(const std::string& path, int pixels);

// Draws the text with its baseline at y, starting at x, each character `advance` pixels after
// the one before, or the font's own advance where that is 0; gives the x after it.
int draw_text(Canvas& canvas, const Font& font, int x, int y, std::string_view text, Rgb colour,
              int advance = 0);

}  // namespace huebox::preview
