// The Mitchell shrink against the plain double-precision one, value for value, over random bytes,
// photos, screenshots, alpha ramps, thin and extreme shapes and every width that leaves a vector
// tail.
// Sums that land near a rounding tie are the float kernels' hazard: the screenshots' flat areas
// and a kept dimension's weights of 1/18 and 8/9 make many of them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "picture/mitchell.h"
#include "support/mitchell_reference.h"
#include "support/picture_corpus.h"
#include "ui/ui.h"

namespace huebox {
namespace {

struct Case {
    std::string what;
    Picture picture;
    int width, height;
};

std::vector<Case> corpus() {
    using namespace test;
    std::vector<Case> all = {
        {"photo 1080p-like ratio", photo_like(480, 270, true, 1), 193, 108},
        {"photo, horizontal pass first", photo_like(300, 200, true, 2), 196, 131},
        {"photo, 4K-like ratio", photo_like(500, 400, true, 3), 100, 80},
        {"screenshot", screenshot_like(480, 270, true, 4), 193, 108},
        {"screenshot, horizontal pass first", screenshot_like(300, 200, true, 5), 196, 131},
        {"alpha ramp", alpha_ramp(200, 150), 77, 58},
        {"1 x 50", photo_like(1, 50, true, 7), 1, 7},
        {"50 x 1", photo_like(50, 1, true, 8), 9, 1},
        {"1 x 1 kept", photo_like(1, 1, true, 9), 1, 1},
        {"2 x 40", photo_like(2, 40, true, 10), 1, 16},
        {"40 x 2", photo_like(40, 2, true, 11), 16, 1},
        {"2 x 40, width kept", photo_like(2, 40, true, 12), 2, 16},
        {"2 x 2", photo_like(2, 2, true, 13), 1, 1},
        {"width kept", screenshot_like(40, 30, true, 14), 40, 12},
        {"height kept", screenshot_like(40, 30, true, 15), 17, 30},
        {"10000 x 4, height kept", photo_like(10000, 4, true, 16), 10, 4},
        {"10000 x 4 to one pixel", photo_like(10000, 4, true, 17), 1, 1},
        {"4 x 10000", photo_like(4, 10000, true, 18), 4, 10},
        // The vertical pass takes source rows a block at a time: a last block of one row.
        {"height 4 n + 1", photo_like(90, 61, true, 19), 37, 25},
        {"height 4 n + 1, horizontal pass first", photo_like(61, 45, true, 20), 25, 37},
        {"height 4 n + 1 kept", screenshot_like(40, 21, true, 21), 17, 21},
    };
    for (int w = 1; w <= 33; ++w) {
        all.push_back({"to width " + std::to_string(w),
                       photo_like(3 * w + 1, 19, true, 100u + unsigned(w)), w, 7});
        all.push_back({"width " + std::to_string(w) + " kept",
                       screenshot_like(w, 19, true, 200u + unsigned(w)), w, 8});
    }
    return all;
}

Picture shrink_with(const MitchellKernels& kernels, const Picture& p, int width, int height) {
    MitchellShrink s = mitchell_start(p.width, p.height, width, height, kernels);
    for (int y = 0; y < p.height; ++y)
        mitchell_feed(s, &p.pixels[std::size_t(y) * std::size_t(p.width) * 4]);
    return mitchell_finish(s);
}

void expect_reference_values(const MitchellKernels& kernels) {
    for (const Case& c : corpus()) {
        const Picture want = test::reference_mitchell(c.picture, c.width, c.height);
        const Picture got = shrink_with(kernels, c.picture, c.width, c.height);
        EXPECT_EQ(got.width, c.width) << c.what;
        EXPECT_EQ(got.height, c.height) << c.what;
        EXPECT_TRUE(got.has_alpha) << c.what;
        EXPECT_EQ(got.pixels, want.pixels) << c.what;
    }
}

TEST(MitchellFast, PortableKernelsGiveTheReferenceValues) {
    expect_reference_values(mitchell_kernels_portable);
}

TEST(MitchellFast, Avx2KernelsGiveTheReferenceValues) {
    if (!mitchell_kernels_avx2()) GTEST_SKIP() << "this processor has no AVX2 with FMA";
    expect_reference_values(*mitchell_kernels_avx2());
}

TEST(MitchellFast, FedRowsNeedOnlyLastAsLongAsRowsKept) {
    // Rows fed from a ring of rows_kept slots, each slot spoilt before it is reused, give the
    // shrink of the whole picture.
    for (auto [w, h, nw, nh] : {std::tuple{300, 200, 120, 80}, std::tuple{200, 300, 80, 120},
                                std::tuple{31, 700, 7, 20}}) {
        const Picture p = test::photo_like(w, h, true, 77);
        MitchellShrink s = mitchell_start(w, h, nw, nh);
        const std::size_t row = std::size_t(w) * 4;
        std::vector<std::uint8_t> ring(std::size_t(s.rows_kept) * row);
        for (int y = 0; y < h; ++y) {
            std::uint8_t* slot = &ring[std::size_t(y % s.rows_kept) * row];
            std::memset(slot, 0xA5, row);
            std::memcpy(slot, &p.pixels[std::size_t(y) * row], row);
            mitchell_feed(s, slot);
        }
        EXPECT_EQ(mitchell_finish(s).pixels, shrink_mitchell(p, nw, nh).pixels) << w << "x" << h;
    }
}

TEST(Mitchell, MatchesThePlainFormOnRandomPictures) {
    std::mt19937 random(1234);
    const std::tuple<int, int, int, int> sizes[] = {
        {1, 50, 1, 7}, {50, 1, 9, 1},   {17, 13, 5, 13},  {17, 13, 17, 4}, {40, 30, 13, 7},
        {7, 9, 3, 3},  {101, 3, 10, 1}, {64, 64, 63, 62}, {5, 5, 1, 1},    {33, 80, 32, 11},
    };
    for (auto [w, h, nw, nh] : sizes) {
        Picture p{w, h, true, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
        for (auto& b : p.pixels) b = std::uint8_t(random());
        Picture got = shrink_mitchell(p, nw, nh);
        Picture want = test::reference_mitchell(p, nw, nh);
        EXPECT_EQ(got.width, nw);
        EXPECT_EQ(got.height, nh);
        EXPECT_EQ(got.pixels, want.pixels) << w << "x" << h << " to " << nw << "x" << nh;
    }
}

TEST(Mitchell, FlatPictureStaysFlat) {
    // Normalised weights: a single colour stays that colour, edges included.
    Picture p{31, 17, true, {}};
    for (int i = 0; i < 31 * 17; ++i) p.pixels.insert(p.pixels.end(), {10, 200, 255, 0});
    Picture got = shrink_mitchell(p, 7, 4);
    for (std::size_t i = 0; i < got.pixels.size(); i += 4)
        ASSERT_EQ(std::vector<std::uint8_t>(got.pixels.begin() + long(i),
                                            got.pixels.begin() + long(i) + 4),
                  (std::vector<std::uint8_t>{10, 200, 255, 0}));
}

}  // namespace
}  // namespace huebox
