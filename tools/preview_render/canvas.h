// An RGB picture to draw previews on, with the few operations they need. Every operation
// clips to the picture and rounds the same way on every machine, so a drawing is reproducible.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "colour.h"

namespace huebox::preview {

using kit::Rgb;

struct Canvas {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, R, G, B
    // Where drawing shows: the pixels from (clip_left, clip_top) to before (clip_right,
    // clip_bottom), within the picture.
    int clip_left = 0, clip_top = 0, clip_right = 1 << 30, clip_bottom = 1 << 30;
};

Canvas make_canvas(int width, int height, Rgb fill);

// Lays `colour` over the pixel with coverage 0 (nothing) to 255 (all).
void blend(Canvas& canvas, int x, int y, Rgb colour, int coverage);

void fill_rect(Canvas& canvas, int x, int y, int width, int height, Rgb colour);

// Fills the part of the box (x, y, width, height) where `inside` holds for a point in box
// coordinates (0 to width, 0 to height), smoothed by 4 x 4 samples a pixel.
void fill_shape(Canvas& canvas, int x, int y, int width, int height, Rgb colour,
                const std::function<bool(double, double)>& inside);

}  // namespace huebox::preview
