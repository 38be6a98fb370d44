// The preview picture of a theme, for the themes Huebox ships: the product's own picture of the
// theme (themes/theme_picture.h), drawn here with FreeType in place of the system's fonts: one
// monospace font for the editor's and one proportional for the tools panel's, whatever the
// theme names, and without bold or italic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "theme_store.h"

namespace huebox::preview {

struct PreviewFonts {
    std::string monospace;     // stands in for the editor font
    std::string proportional;  // stands in for the tools panel's font
};

// The picture of the theme's settings at the product's picture size. Nothing when a font cannot
// be opened.
std::optional<Canvas> render_preview(const kit::ThemeFile& theme, const PreviewFonts& fonts);

struct PreviewFile {
    std::vector<std::uint8_t> png;  // empty on failure
    std::string error;              // what failed
};

// The PNG of the preview of the theme file at a native path: the same bytes for the same
// pixels, and no text chunks, so that no shipped preview carries the mark of a picture that
// Huebox would replace.
PreviewFile preview_of_theme_file(const std::string& theme_path, const PreviewFonts& fonts);

}  // namespace huebox::preview
