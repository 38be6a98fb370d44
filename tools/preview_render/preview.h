// The preview picture of a theme: the code sample in the theme's editor font, size and
// colours, with its line marks, and the tools panel beside it in the panel's colours and font.
// FreeType fonts stand in for the theme's fonts: one monospace, one proportional.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "theme_store.h"

namespace huebox::preview {

inline constexpr int preview_width = 770;
inline constexpr int preview_height = 433;

struct PreviewFonts {
    std::string monospace;     // stands in for the editor font
    std::string proportional;  // stands in for the tools panel's font
};

// Settings the theme lacks, or colours it holds as something else, take the catalogue's
// default, as in an IDE whose look was never changed. Nothing when a font cannot be opened.
std::optional<Canvas> render_preview(const kit::ThemeFile& theme, const PreviewFonts& fonts);

struct PreviewFile {
    std::vector<std::uint8_t> png;  // empty on failure
    std::string error;              // what failed
};

// The PNG of the preview of the theme file at a native path.
PreviewFile preview_of_theme_file(const std::string& theme_path, const PreviewFonts& fonts);

}  // namespace huebox::preview
