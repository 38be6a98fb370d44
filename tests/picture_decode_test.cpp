// Preview pictures: PNG variants and the fit into the preview area.
#include <gtest/gtest.h>

#include "support/picture_corpus.h"
#include "support/png_writer.h"
#include "ui/ui.h"

namespace huebox {
namespace {

using test::make_png;
using test::PngSpec;

TEST(Fit, SizesShownForThePreviewArea) {
    struct Case {
        int w, h;
        std::optional<Size> shown;
    };
    const Case cases[] = {
        {1024, 768, Size{669, 502}},  {1920, 1080, Size{770, 433}}, {1280, 1024, Size{628, 502}},
        {1000, 1000, Size{502, 502}}, {771, 502, Size{770, 501}},   {770, 1004, Size{385, 502}},
        {1540, 503, Size{770, 252}},  {1540, 501, Size{770, 250}},  {770, 502, Size{770, 502}},
        {640, 480, Size{640, 480}},   {3, 2000, Size{1, 502}},      {10000, 4, std::nullopt},
        {0, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<Size> got = fit_size(c.w, c.h, preview_area);
        ASSERT_EQ(got.has_value(), c.shown.has_value()) << c.w << "x" << c.h;
        if (got) {
            EXPECT_EQ(got->width, c.shown->width) << c.w << "x" << c.h;
            EXPECT_EQ(got->height, c.shown->height) << c.w << "x" << c.h;
        }
    }
}

// The same fit into the area as the window shows it at other DPIs.
TEST(Fit, SizesShownForTheAreaAtOtherDpis) {
    struct Case {
        int dpi, w, h;
        std::optional<Size> shown;
    };
    const Case cases[] = {
        {144, 1920, 1080, Size{1155, 650}}, {144, 1024, 768, Size{1004, 753}},
        {144, 1156, 753, Size{1155, 752}},  {144, 1155, 753, Size{1155, 753}},
        {144, 1000, 1000, Size{753, 753}},  {144, 10000, 4, std::nullopt},
        {120, 1920, 1080, Size{963, 542}},  {120, 1156, 753, Size{963, 627}},
        {192, 1920, 1080, Size{1540, 866}}, {192, 1024, 768, Size{1024, 768}},
        {192, 10000, 4, Size{1540, 1}},     {96, 1920, 1080, Size{770, 433}},
    };
    for (const Case& c : cases) {
        std::optional<Size> got = fit_size(c.w, c.h, preview_area_at(c.dpi));
        ASSERT_EQ(got.has_value(), c.shown.has_value()) << c.w << "x" << c.h << " at " << c.dpi;
        if (got) {
            EXPECT_EQ(got->width, c.shown->width) << c.w << "x" << c.h << " at " << c.dpi;
            EXPECT_EQ(got->height, c.shown->height) << c.w << "x" << c.h << " at " << c.dpi;
        }
    }
}

TEST(Fit, AreaAndLayoutLengthsAtOtherDpis) {
    struct Case {
        int length, dpi, scaled;
    };
    const Case cases[] = {
        {770, 96, 770},    {502, 96, 502},   {35, 96, 35},    {770, 144, 1155}, {502, 144, 753},
        {1024, 144, 1536}, {525, 144, 788},  {35, 144, 53},   {57, 144, 86},    {2, 144, 3},
        {1, 144, 2},       {770, 120, 963},  {502, 120, 628}, {22, 120, 28},    {525, 120, 656},
        {525, 168, 919},   {770, 192, 1540}, {0, 144, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dpi_scaled(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
    EXPECT_EQ(preview_area_at(96).width, preview_area.width);
    EXPECT_EQ(preview_area_at(96).height, preview_area.height);
    EXPECT_EQ(preview_area_at(120).width, 963);
    EXPECT_EQ(preview_area_at(120).height, 628);
}

TEST(Png, ColourTypesAreExpandedTo8BitRgbOrRgba) {
    struct Case {
        const char* what;
        PngSpec shape;
        bool alpha;
    };
    std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    const Case cases[] = {
        {"rgb", {3, 2, PNG_COLOR_TYPE_RGB, 8}, false},
        {"rgba", {3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8}, true},
        {"grey 1-bit", {9, 3, PNG_COLOR_TYPE_GRAY, 1}, false},
        {"grey + alpha", {3, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8}, true},
        {"16-bit rgb", {3, 2, PNG_COLOR_TYPE_RGB, 16}, false},
        {"palette", {4, 1, PNG_COLOR_TYPE_PALETTE, 8, false, palette, {}, {{0, 1, 2, 3}}}, false},
        {"palette with tRNS",
         {4, 1, PNG_COLOR_TYPE_PALETTE, 8, false, palette, {0, 128}, {{0, 1, 2, 3}}},
         true},
        {"interlaced", {13, 11, PNG_COLOR_TYPE_RGB, 8, true}, false},
    };
    for (const Case& c : cases) {
        std::optional<Picture> p = decode_png(make_png(c.shape));
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->width, c.shape.width) << c.what;
        EXPECT_EQ(p->height, c.shape.height) << c.what;
        EXPECT_EQ(p->has_alpha, c.alpha) << c.what;
        EXPECT_EQ(p->pixels.size(), std::size_t(p->width) * p->height * (c.alpha ? 4 : 3))
            << c.what;
    }
}

TEST(Png, PixelValuesSurviveEachTransform) {
    std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}};
    std::optional<Picture> p =
        decode_png(make_png({2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, palette, {0}, {{0, 1}}}));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pixels, (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255, 0, 255}));

    p = decode_png(make_png({1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, {{77, 200}}}));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pixels, (std::vector<std::uint8_t>{77, 77, 77, 200}));

    // 16-bit samples are scaled to 8 bits: 0xFFFF to 255, 0x8080 to 128.
    p = decode_png(
        make_png({1, 1, PNG_COLOR_TYPE_RGB, 16, false, {}, {}, {{0xFF, 0xFF, 0x80, 0x80, 0, 0}}}));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pixels, (std::vector<std::uint8_t>{255, 128, 0}));

    // The interlaced picture decodes to the same pixels as the plain one.
    PngSpec plain{13, 11, PNG_COLOR_TYPE_RGB_ALPHA, 8};
    PngSpec adam7 = plain;
    adam7.interlaced = true;
    EXPECT_EQ(decode_png(make_png(plain))->pixels, decode_png(make_png(adam7))->pixels);
}

TEST(Png, DamagedOrHugePicturesGiveNothing) {
    std::vector<std::uint8_t> good = make_png({40, 30, PNG_COLOR_TYPE_RGB, 8});
    for (std::size_t cut :
         {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{30}, good.size() - 20}) {
        std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(cut));
        EXPECT_FALSE(decode_png(truncated)) << "cut at " << cut;
    }
    std::vector<std::uint8_t> corrupt = good;
    corrupt[corrupt.size() / 2] ^= 0xFF;  // inside the image data: its checksum fails
    EXPECT_FALSE(decode_png(corrupt));

    // A header claiming 20000 x 20000, 9000 x 9000 RGBA or 4096 x 4097 RGBA (over 64 MiB):
    // refused before any row is decoded, whatever follows.
    for (auto [w, h, type] : {std::tuple{20000, 1, PNG_COLOR_TYPE_RGB},
                              std::tuple{9000, 9000, PNG_COLOR_TYPE_RGB_ALPHA},
                              std::tuple{4096, 4097, PNG_COLOR_TYPE_RGB_ALPHA}}) {
        PngSpec huge{w, h, type, 8};
        huge.rows.assign(1, std::vector<png_byte>(1));  // only the header matters
        std::vector<std::uint8_t> bytes;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &bytes, test::append_bytes, test::no_flush);
        png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
        png_set_IHDR(png, info, w, h, 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_destroy_write_struct(&png, &info);
        EXPECT_FALSE(decode_png(bytes)) << w << "x" << h;
    }
}

std::vector<std::uint8_t> png_of(const Picture& p, bool interlaced = false) {
    PngSpec shape{p.width, p.height, p.has_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8,
                  interlaced};
    const std::size_t row = std::size_t(p.width) * (p.has_alpha ? 4 : 3);
    for (int y = 0; y < p.height; ++y)
        shape.rows.emplace_back(p.pixels.begin() + long(y * row),
                                p.pixels.begin() + long((y + 1) * row));
    return make_png(shape);
}

TEST(Png, FittedPictureWithAlphaIsShrunkAsItIsDecoded) {
    // The rows go through the shrink as they come; the result is the shrink of the whole.
    struct Case {
        const char* what;
        Picture picture;
    };
    const Case cases[] = {
        {"photo, horizontal pass first", test::photo_like(800, 510, true, 1)},
        {"screenshot, vertical pass first", test::screenshot_like(780, 600, true, 2)},
        {"3 x 2000", test::photo_like(3, 2000, true, 3)},
        {"1540 x 503", test::alpha_ramp(1540, 503)},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = png_of(c.picture);
        std::optional<Picture> whole = decode_png(bytes);
        ASSERT_TRUE(whole) << c.what;
        ASSERT_EQ(whole->pixels, c.picture.pixels) << c.what;
        const std::optional<Size> fit = fit_size(c.picture.width, c.picture.height, preview_area);
        std::optional<Picture> fitted = decode_png(bytes, preview_area);
        ASSERT_TRUE(fitted) << c.what;
        EXPECT_EQ(fitted->width, fit->width) << c.what;
        EXPECT_EQ(fitted->height, fit->height) << c.what;
        EXPECT_TRUE(fitted->has_alpha) << c.what;
        EXPECT_EQ(fitted->pixels, shrink_mitchell(*whole, fit->width, fit->height).pixels)
            << c.what;
    }
    // Alpha from a palette's transparency takes the same road.
    std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    PngSpec indexed{900, 600, PNG_COLOR_TYPE_PALETTE, 8, false, palette, {0, 128}};
    for (int y = 0; y < 600; ++y) {
        indexed.rows.emplace_back(900);
        for (int x = 0; x < 900; ++x)
            indexed.rows.back()[std::size_t(x)] = png_byte((x / 7 + y / 5) % 4);
    }
    std::optional<Picture> whole = decode_png(make_png(indexed));
    std::optional<Picture> fitted = decode_png(make_png(indexed), preview_area);
    ASSERT_TRUE(whole && fitted);
    EXPECT_EQ(fitted->pixels, shrink_mitchell(*whole, 753, 502).pixels);
}

TEST(Png, FittedPicturesThatAreNotStreamedComeWhole) {
    // Interlaced rows come in several passes, and pictures without alpha are the platform's to
    // shrink: both come at full size. A picture that would not be shown does not come at all.
    const Picture p = test::photo_like(800, 510, true, 4);
    std::optional<Picture> interlaced = decode_png(png_of(p, true), preview_area);
    ASSERT_TRUE(interlaced);
    EXPECT_EQ(interlaced->pixels, p.pixels);
    const Picture rgb = test::photo_like(800, 510, false, 5);
    std::optional<Picture> opaque = decode_png(png_of(rgb), preview_area);
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->pixels, rgb.pixels);
    EXPECT_FALSE(decode_png(png_of(test::photo_like(10000, 4, true, 6)), preview_area));
    EXPECT_TRUE(decode_png(png_of(test::photo_like(10000, 4, true, 6))));
    // A stream cut short gives nothing, as without the fit.
    std::vector<std::uint8_t> cut = png_of(p);
    cut.resize(cut.size() * 2 / 3);
    EXPECT_FALSE(decode_png(cut, preview_area));
}

}  // namespace
}  // namespace huebox
