// Generated pictures: cheap enough for 4K in a benchmark, varied enough to catch a wrong tap.
#include "support/picture_corpus.h"

#include <algorithm>
#include <random>
#include <vector>

namespace huebox::test {
namespace {

std::size_t at(const Picture& p, int x, int y) {
    return (std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * (p.has_alpha ? 4 : 3);
}

// One octave: a random grid of `cell`-pixel cells, interpolated bilinearly, amplitude 0..1.
std::vector<float> octave(int width, int height, int cell, std::mt19937& random) {
    const int gw = width / cell + 2, gh = height / cell + 2;
    std::vector<float> grid(std::size_t(gw) * std::size_t(gh));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (float& g : grid) g = unit(random);
    std::vector<float> out(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const int gy = y / cell;
        const float fy = float(y % cell) / float(cell);
        for (int x = 0; x < width; ++x) {
            const int gx = x / cell;
            const float fx = float(x % cell) / float(cell);
            auto g = [&](int i, int j) {
                return grid[std::size_t(j) * std::size_t(gw) + std::size_t(i)];
            };
            const float top = g(gx, gy) + (g(gx + 1, gy) - g(gx, gy)) * fx;
            const float bottom = g(gx, gy + 1) + (g(gx + 1, gy + 1) - g(gx, gy + 1)) * fx;
            out[std::size_t(y) * std::size_t(width) + std::size_t(x)] = top + (bottom - top) * fy;
        }
    }
    return out;
}

}  // namespace

Picture photo_like(int width, int height, bool alpha, std::uint32_t seed) {
    std::mt19937 random(seed);
    const int channels = alpha ? 4 : 3;
    Picture p{width, height, alpha,
              std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) *
                                        std::size_t(channels))};
    const int big = std::max(2, std::min(width, height) / 4);
    for (int c = 0; c < channels; ++c) {
        const std::vector<float> a = octave(width, height, big, random);
        const std::vector<float> b = octave(width, height, std::max(2, big / 5), random);
        std::uniform_int_distribution<int> grain(-6, 6);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
                const int v = int(a[i] * 190 + b[i] * 60) + grain(random);
                p.pixels[at(p, x, y) + std::size_t(c)] = std::uint8_t(std::clamp(v, 0, 255));
            }
    }
    return p;
}

Picture screenshot_like(int width, int height, bool alpha, std::uint32_t seed) {
    std::mt19937 random(seed);
    const int channels = alpha ? 4 : 3;
    Picture p{width, height, alpha,
              std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) *
                                        std::size_t(channels))};
    auto fill = [&](int x0, int y0, int x1, int y1, std::uint32_t rgb, std::uint8_t a) {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                std::uint8_t* px = &p.pixels[at(p, x, y)];
                px[0] = std::uint8_t(rgb >> 16);
                px[1] = std::uint8_t(rgb >> 8);
                px[2] = std::uint8_t(rgb);
                if (alpha) px[3] = a;
            }
    };
    std::uniform_int_distribution<int> any(0, 1 << 24);
    fill(0, 0, width, height, 0xF0F0F0, 255);
    // Panels, each with a title strip, a one-pixel rule and rows of glyphs.
    const int panels = 3 + width * height / 200000;
    for (int n = 0; n < panels; ++n) {
        const int x0 = any(random) % std::max(1, width), y0 = any(random) % std::max(1, height);
        const int pw = 8 + any(random) % std::max(1, width / 2),
                  ph = 8 + any(random) % std::max(1, height / 2);
        const std::uint8_t a = alpha && n % 3 == 2 ? std::uint8_t(96 + n % 100) : 255;
        fill(x0, y0, x0 + pw, y0 + ph, std::uint32_t(any(random)) | 0x808080, a);
        fill(x0, y0, x0 + pw, y0 + 6, std::uint32_t(any(random)) & 0x7F7F7F, 255);
        fill(x0, y0 + 6, x0 + pw, y0 + 7, 0x000000, 255);
        for (int line = y0 + 10; line + 7 < y0 + ph; line += 9)
            for (int gx = x0 + 2; gx + 4 < x0 + pw; gx += 6) {
                const int bits = any(random);
                for (int b = 0; b < 20; ++b)
                    if (bits >> b & 1)
                        fill(gx + b % 4, line + b / 4, gx + b % 4 + 1, line + b / 4 + 1, 0x101010,
                             255);
            }
    }
    if (alpha)  // a transparent border, as a cut-out screenshot has
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x < 3 || y < 3 || x >= width - 3 || y >= height - 3)
                    p.pixels[at(p, x, y) + 3] = 0;
    return p;
}

Picture alpha_ramp(int width, int height) {
    Picture p{width, height, true,
              std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &p.pixels[at(p, x, y)];
            px[0] = std::uint8_t(255 * x / std::max(1, width - 1));
            px[1] = std::uint8_t(255 - px[0]);
            px[2] = std::uint8_t((x * 7 + y * 3) % 256);
            px[3] = std::uint8_t(255 * y / std::max(1, height - 1));
        }
    return p;
}

}  // namespace huebox::test
