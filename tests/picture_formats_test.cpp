// Header checks of bitmap and icon files, which anyone may hand out: what a valid header gives
// the platform to draw, and that a broken one gives nothing and reads nothing outside the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

#include "picture/picture_formats.h"
#include "support/picture_corpus.h"
#include "support/png_writer.h"
#include "support/test_files.h"
#include "ui/ui.h"

namespace huebox {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

std::size_t row_bytes(std::int64_t width, int bits) {
    return std::size_t((width * bits + 31) / 32 * 4);
}

// A 40-byte info header, or a longer one padded with zeros.
Bytes info_header(std::uint32_t size, std::int32_t width, std::int32_t height, int bits,
                  std::uint32_t compression = 0, std::uint32_t image_size = 0,
                  std::uint32_t colours_used = 0, std::uint16_t planes = 1) {
    Bytes h(std::max<std::size_t>(size, 40));
    put32(h, 0, size);
    put32(h, 4, std::uint32_t(width));
    put32(h, 8, std::uint32_t(height));
    put16(h, 12, planes);
    put16(h, 14, std::uint32_t(bits));
    put32(h, 16, compression);
    put32(h, 20, image_size);
    put32(h, 32, colours_used);
    return h;
}

// A bitmap file: file header, info header, what follows it (masks, colour table), then the
// pixel array, which starts at `offset` unless told otherwise.
struct Bmp {
    Bytes info = info_header(40, 3, 2, 24);
    Bytes after_info = {};
    std::size_t pixel_bytes = 24;
    std::optional<std::uint32_t> offset = {};

    Bytes bytes() const {
        Bytes b(14);
        b[0] = 'B';
        b[1] = 'M';
        b.insert(b.end(), info.begin(), info.end());
        b.insert(b.end(), after_info.begin(), after_info.end());
        put32(b, 10, offset.value_or(std::uint32_t(b.size())));
        for (std::size_t i = 0; i < pixel_bytes; ++i) b.push_back(std::uint8_t(i * 13));
        put32(b, 2, std::uint32_t(b.size()));
        return b;
    }
};

Bytes words(std::initializer_list<std::uint32_t> values) {
    Bytes b(values.size() * 4);
    std::size_t at = 0;
    for (std::uint32_t v : values) put32(b, (at++) * 4, v);
    return b;
}

Bytes table(std::size_t entries) {
    Bytes b(entries * 4);
    for (std::size_t i = 0; i < entries; ++i) put32(b, i * 4, std::uint32_t(0x010203 * i));
    return b;
}

TEST(BmpHeader, ValidHeadersGiveTheLayoutToDraw) {
    struct Case {
        const char* what;
        Bmp bmp;
        int width, height;
        bool bottom_up;
        int bits;
        BitmapCoding coding;
        std::size_t colours = 0;
        std::array<std::uint32_t, 3> masks = {};
    };
    Bmp v4{info_header(108, 5, 3, 32, 3), {}, 5 * 4 * 3};
    put32(v4.info, 40, 0xFF0000);
    put32(v4.info, 44, 0xFF00);
    put32(v4.info, 48, 0xFF);
    const Case cases[] = {
        {"24 bits, bottom-up", {}, 3, 2, true, 24, BitmapCoding::rgb, 0, {}},
        {"24 bits, top-down", {info_header(40, 3, -2, 24)}, 3, 2, false, 24, BitmapCoding::rgb},
        {"8 bits, full table",
         {info_header(40, 4, 2, 8), table(256), 8},
         4,
         2,
         true,
         8,
         BitmapCoding::rgb,
         256},
        {"8 bits, 4 colours used",
         {info_header(40, 4, 2, 8, 0, 0, 4), table(4), 8},
         4,
         2,
         true,
         8,
         BitmapCoding::rgb,
         4},
        {"1 bit, more colours used than it has: cut to 2",
         {info_header(40, 33, 1, 1, 0, 0, 300), table(2), 8},
         33,
         1,
         true,
         1,
         BitmapCoding::rgb,
         2},
        {"32 bits: a colour table is only a hint",
         {info_header(40, 1, 1, 32, 0, 0, 5), table(5), 4},
         1,
         1,
         true,
         32,
         BitmapCoding::rgb},
        {"RLE8, its size from the header",
         {info_header(40, 7, 3, 8, 1, 10), table(256), 10},
         7,
         3,
         true,
         8,
         BitmapCoding::rle8,
         256},
        {"RLE4",
         {info_header(40, 7, 3, 4, 2, 6), table(16), 6},
         7,
         3,
         true,
         4,
         BitmapCoding::rle4,
         16},
        {"16-bit bit fields after a plain header",
         {info_header(40, 2, 2, 16, 3), words({0xF800, 0x7E0, 0x1F}), 8},
         2,
         2,
         true,
         16,
         BitmapCoding::bitfields,
         0,
         {0xF800, 0x7E0, 0x1F}},
        {"32-bit bit fields inside a version 4 header",
         v4,
         5,
         3,
         true,
         32,
         BitmapCoding::bitfields,
         0,
         {0xFF0000, 0xFF00, 0xFF}},
        {"a side at the limit",
         {info_header(40, 16384, 1, 1), table(2), 2048},
         16384,
         1,
         true,
         1,
         BitmapCoding::rgb,
         2},
        {"64 MiB at 4 bytes a pixel",
         {info_header(40, 4096, 4096, 1), table(2), 512 * 4096},
         4096,
         4096,
         true,
         1,
         BitmapCoding::rgb,
         2},
    };
    for (const Case& c : cases) {
        const Bytes file = c.bmp.bytes();
        std::optional<BitmapLayout> layout = read_bmp(file);
        ASSERT_TRUE(layout) << c.what;
        EXPECT_EQ(layout->width, c.width) << c.what;
        EXPECT_EQ(layout->height, c.height) << c.what;
        EXPECT_EQ(layout->bottom_up, c.bottom_up) << c.what;
        EXPECT_EQ(layout->bit_count, c.bits) << c.what;
        EXPECT_EQ(layout->coding, c.coding) << c.what;
        ASSERT_EQ(layout->colours.size(), c.colours) << c.what;
        for (std::size_t i = 0; i < c.colours; ++i)
            EXPECT_EQ(layout->colours[i], 0x010203 * i) << c.what << " colour " << i;
        for (int m = 0; m < 3; ++m) EXPECT_EQ(layout->masks[m], c.masks[m]) << c.what;
        // The pixel array is the file's own, ending where the file does.
        EXPECT_EQ(layout->pixels.data(), file.data() + file.size() - c.bmp.pixel_bytes) << c.what;
        EXPECT_EQ(layout->pixels.size(), c.bmp.pixel_bytes) << c.what;
    }
}

TEST(BmpHeader, BrokenHeadersGiveNothing) {
    struct Case {
        const char* what;
        Bytes file;
    };
    auto with = [](Bmp bmp, auto change) {
        change(bmp);
        return bmp.bytes();
    };
    const Bytes good = Bmp{}.bytes();
    auto cut = [&good](std::size_t n) { return Bytes(good.begin(), good.begin() + long(n)); };
    Bytes not_bm = good;
    not_bm[1] = 'A';
    const Case cases[] = {
        {"empty", {}},
        {"only the signature", cut(2)},
        {"cut inside the info header", cut(14 + 39)},
        {"cut inside the pixel array", cut(good.size() - 1)},
        {"no BM signature", not_bm},
        {"core header (12 bytes)", with(Bmp{}, [](Bmp& b) { put32(b.info, 0, 12); })},
        {"header of 39 bytes", with(Bmp{}, [](Bmp& b) { put32(b.info, 0, 39); })},
        {"header longer than the file", with(Bmp{}, [](Bmp& b) { put32(b.info, 0, 124); })},
        {"header size 0xFFFFFFFF", with(Bmp{}, [](Bmp& b) { put32(b.info, 0, 0xFFFFFFFF); })},
        {"no planes", {Bmp{info_header(40, 3, 2, 24, 0, 0, 0, 0)}.bytes()}},
        {"two planes", {Bmp{info_header(40, 3, 2, 24, 0, 0, 0, 2)}.bytes()}},
        {"width 0", {Bmp{info_header(40, 0, 2, 24)}.bytes()}},
        {"negative width", {Bmp{info_header(40, -3, 2, 24)}.bytes()}},
        {"height 0", {Bmp{info_header(40, 3, 0, 24)}.bytes()}},
        {"width over the limit", {Bmp{info_header(40, 16385, 1, 1), table(2), 2052}.bytes()}},
        {"height under minus the limit", {Bmp{info_header(40, 1, -16385, 1), table(2)}.bytes()}},
        {"the most negative height", {Bmp{info_header(40, 1, INT32_MIN, 1), table(2)}.bytes()}},
        {"over 64 MiB at 4 bytes a pixel", {Bmp{info_header(40, 4096, 4097, 1), table(2)}.bytes()}},
        {"0 bits", {Bmp{info_header(40, 3, 2, 0)}.bytes()}},
        {"2 bits", {Bmp{info_header(40, 3, 2, 2), table(4)}.bytes()}},
        {"64 bits", {Bmp{info_header(40, 3, 2, 64), {}, 48}.bytes()}},
        {"JPEG inside", {Bmp{info_header(40, 3, 2, 24, 4)}.bytes()}},
        {"PNG inside", {Bmp{info_header(40, 3, 2, 24, 5)}.bytes()}},
        {"unknown compression", {Bmp{info_header(40, 3, 2, 24, 0xFFFFFFFF)}.bytes()}},
        {"RLE8 with 4 bits", {Bmp{info_header(40, 7, 3, 4, 1, 10), table(16), 10}.bytes()}},
        {"RLE4 with 8 bits", {Bmp{info_header(40, 7, 3, 8, 2, 10), table(256), 10}.bytes()}},
        {"RLE8 top-down", {Bmp{info_header(40, 7, -3, 8, 1, 10), table(256), 10}.bytes()}},
        {"RLE8 of size 0", {Bmp{info_header(40, 7, 3, 8, 1, 0), table(256), 10}.bytes()}},
        {"RLE8 longer than the file",
         {Bmp{info_header(40, 7, 3, 8, 1, 0xFFFFFFFF), table(256), 10}.bytes()}},
        {"bit fields with 24 bits", {Bmp{info_header(40, 3, 2, 24, 3), words({1, 2, 4})}.bytes()}},
        {"bit fields in a 44-byte header", {Bmp{info_header(44, 2, 2, 16, 3), {}, 8}.bytes()}},
        {"bit fields, masks cut off", {Bmp{info_header(40, 2, 2, 16, 3), {}, 8}.bytes()}},
        {"colour table past the end", {Bmp{info_header(40, 4, 2, 8), table(10), 0}.bytes()}},
        {"colour table cut by one byte",
         {Bmp{info_header(40, 4, 2, 8, 0, 0, 4), Bytes(15), 0}.bytes()}},
        {"pixel offset past the end", with(Bmp{}, [](Bmp& b) { b.offset = 0xFFFFFFFF; })},
        {"pixel offset that overflows with the size",
         with(Bmp{}, [](Bmp& b) { b.offset = 0xFFFFFFF0; })},
        {"pixel array one byte short", with(Bmp{}, [](Bmp& b) { b.pixel_bytes = 23; })},
    };
    for (const Case& c : cases) EXPECT_FALSE(read_bmp(c.file)) << c.what;
}

// --- Icons ---

// An icon's DIB: header (twice the height), colour table, colour rows and the AND mask.
Bytes icon_dib(std::int32_t width, std::int32_t height, int bits, std::uint32_t colours_used = 0) {
    Bytes b = info_header(40, width, height * 2, bits, 0, 0, colours_used);
    const std::size_t colours = bits <= 8 ? (colours_used ? colours_used : 1u << bits) : 0;
    b.resize(b.size() + colours * 4 +
             (row_bytes(width, bits) + row_bytes(width, 1)) * std::size_t(height));
    return b;
}

struct IcoEntry {
    std::uint8_t width = 16, height = 16;
    std::uint16_t bits = 32;
    Bytes image = icon_dib(16, 16, 32);
    std::optional<std::uint32_t> size = {}, offset = {};  // unless told, the image's own
};

// An icon file: reserved 0, type 1, the count, the directory, then the images in order.
Bytes make_ico(const std::vector<IcoEntry>& entries, std::optional<std::uint16_t> count = {},
               std::uint16_t type = 1) {
    Bytes b(6 + 16 * entries.size());
    put16(b, 2, type);
    put16(b, 4, count.value_or(std::uint16_t(entries.size())));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IcoEntry& e = entries[i];
        const std::size_t at = 6 + 16 * i;
        b[at] = e.width;
        b[at + 1] = e.height;
        put16(b, at + 6, e.bits);
        put32(b, at + 8, e.size.value_or(std::uint32_t(e.image.size())));
        put32(b, at + 12, e.offset.value_or(std::uint32_t(b.size())));
        b.insert(b.end(), e.image.begin(), e.image.end());
    }
    return b;
}

// Where the image of entry `index` starts in the file.
std::size_t image_at(const Bytes& ico, std::size_t index) {
    const std::size_t e = 6 + 16 * index + 12;
    return ico[e] | ico[e + 1] << 8 | ico[e + 2] << 16 | std::size_t(ico[e + 3]) << 24;
}

TEST(IcoDirectory, TheLargestThenDeepestValidImageIsPicked) {
    const Bytes png = test::make_png({16, 16, PNG_COLOR_TYPE_RGB_ALPHA, 8});
    Bytes png_prefix_only = png;
    png_prefix_only[5] = 0;  // "\x89PNG" but no whole signature
    struct Case {
        const char* what;
        std::vector<IcoEntry> entries;
        std::size_t picked;
        bool png;
    };
    const Case cases[] = {
        {"one 32-bit image", {{}}, 0, false},
        {"larger wins over deeper",
         {{16, 16, 32}, {32, 32, 8, icon_dib(32, 32, 8)}, {24, 24, 32, icon_dib(24, 24, 32)}},
         1,
         false},
        {"deeper wins at the same size",
         {{32, 32, 32, icon_dib(32, 32, 32)}, {32, 32, 4, icon_dib(32, 32, 4)}},
         0,
         false},
        {"the last of equals", {{}, {}}, 1, false},
        {"a size byte of 0 stands for 256",
         {{48, 48, 32, icon_dib(48, 48, 32)}, {0, 0, 32, png}},
         1,
         true},
        {"an invalid larger image leaves the smaller",
         {{}, {64, 64, 32, icon_dib(64, 64, 32), 100}},
         0,
         false},
        {"an image past the end leaves the other",
         {{}, {64, 64, 32, {}, 40, 0xFFFFFFF0}},
         0,
         false},
        {"8 bits with 16 colours used", {{16, 16, 8, icon_dib(16, 16, 8, 16)}}, 0, false},
        {"a broken PNG signature is no PNG", {{}, {64, 64, 32, png_prefix_only}}, 0, false},
    };
    for (const Case& c : cases) {
        const Bytes ico = make_ico(c.entries);
        std::optional<IconImage> image = pick_icon_image(ico);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->bytes.data(), ico.data() + image_at(ico, c.picked)) << c.what;
        EXPECT_EQ(image->bytes.size(), c.entries[c.picked].image.size()) << c.what;
        EXPECT_EQ(image->png, c.png) << c.what;
    }
}

TEST(IcoDirectory, BrokenFilesGiveNothing) {
    auto dib = [](auto change) {
        Bytes b = icon_dib(16, 16, 32);
        change(b);
        return b;
    };
    Bytes short_mask = icon_dib(16, 16, 32);
    short_mask.pop_back();
    Bytes few_colours = icon_dib(16, 16, 8, 300);
    few_colours.resize(40 + 256 * 4 + 16 * 16 + 4 * 16);
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"cut before the count", Bytes{0, 0, 1, 0, 1}},
        {"a cursor", make_ico({{}}, {}, 2)},
        {"reserved not 0",
         [] {
             Bytes b = make_ico({{}});
             b[0] = 1;
             return b;
         }()},
        {"no entries", make_ico({})},
        {"directory cut short", make_ico({{16, 16, 32, {}, 40, 0}}, 2)},
        {"image offset past the end", make_ico({{16, 16, 32, {}, 40, 0xFFFFFFFF}})},
        {"image past the end", make_ico({{16, 16, 32, icon_dib(16, 16, 32), 0xFFFF}})},
        {"image of size 0", make_ico({{16, 16, 32, {}, 0}})},
        {"header cut", make_ico({{16, 16, 32, Bytes(39)}})},
        {"header size under 40", make_ico({{16, 16, 32, dib([](Bytes& b) { put32(b, 0, 12); })}})},
        {"header size past the image",
         make_ico({{16, 16, 32, dib([](Bytes& b) { put32(b, 0, 0x10000); })}})},
        {"no planes", make_ico({{16, 16, 32, dib([](Bytes& b) { put16(b, 12, 0); })}})},
        {"compressed", make_ico({{16, 16, 32, dib([](Bytes& b) { put32(b, 16, 1); })}})},
        {"2 bits", make_ico({{16, 16, 2, dib([](Bytes& b) { put16(b, 14, 2); })}})},
        {"width 0", make_ico({{16, 16, 32, dib([](Bytes& b) { put32(b, 4, 0); })}})},
        {"height 1: no row of its own",
         make_ico({{16, 16, 32, dib([](Bytes& b) { put32(b, 8, 1); })}})},
        {"negative height",
         make_ico({{16, 16, 32, dib([](Bytes& b) { put32(b, 8, std::uint32_t(-32)); })}})},
        {"width over the limit",
         make_ico({{16, 16, 32, dib([](Bytes& b) { put32(b, 4, 16385); })}})},
        {"width at the limit, rows past the end",
         make_ico({{16, 16, 32, dib([](Bytes& b) { put32(b, 4, 16384); })}})},
        {"colour table past the end", make_ico({{16, 16, 8, few_colours}})},
        {"AND mask one byte short", make_ico({{16, 16, 32, short_mask}})},
    };
    for (const Case& c : cases) EXPECT_FALSE(pick_icon_image(c.file)) << c.what;
}

// --- Recognised by content ---

// The picture file is always NAME.png; what it holds decides how it is decoded.
class PictureContent : public test::TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        os.decode_bitmap = [this](const BitmapLayout& layout) {
            bitmaps.push_back(layout.width);
            return std::optional<Picture>(Picture{layout.width, layout.height, false, {}});
        };
        os.decode_icon_image = [this](std::span<const std::uint8_t> image) {
            icon_images.push_back(image.size());
            return std::optional<Picture>(Picture{1, 1, true, {}});
        };
    }
    std::optional<Picture> load(const Bytes& bytes) {
        write("Theme.png", std::string(bytes.begin(), bytes.end()));
        return load_preview_picture(os, path("Theme.png"), preview_area);
    }

    Platform os = system_platform();
    std::vector<int> bitmaps;              // widths handed to decode_bitmap
    std::vector<std::size_t> icon_images;  // sizes handed to decode_icon_image
};

TEST_F(PictureContent, BitmapsAndIconsReachThePlatformOnlyWhenTheirHeadersHold) {
    EXPECT_EQ(load(Bmp{}.bytes())->width, 3);
    EXPECT_EQ(bitmaps, std::vector<int>{3});

    EXPECT_TRUE(load(make_ico({{}}))->has_alpha);
    EXPECT_EQ(icon_images, std::vector<std::size_t>{icon_dib(16, 16, 32).size()});

    // A PNG inside an icon goes through the PNG decoder, not the platform.
    const Bytes png = test::make_png({5, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8});
    std::optional<Picture> from_icon = load(make_ico({{0, 0, 32, png}}));
    ASSERT_TRUE(from_icon);
    EXPECT_EQ(from_icon->pixels, decode_png(png)->pixels);

    Bytes broken_bmp = Bmp{}.bytes();
    broken_bmp.pop_back();
    EXPECT_FALSE(load(broken_bmp));
    EXPECT_FALSE(load(make_ico({})));
    EXPECT_FALSE(load({'G', 'I', 'F', '8', '9', 'a'}));
    EXPECT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(icon_images.size(), 1u);
}

// A PNG file is decoded as it is read, in pieces of whatever size the file hands over.
class PngFileInPieces : public PictureContent {
protected:
    void SetUp() override {
        PictureContent::SetUp();
        const auto whole_reads = os.file_read;
        os.file_read = [this, whole_reads](FileHandle h, void* out, std::uint32_t count) {
            largest_request = std::max(largest_request, count);
            return whole_reads(h, out, std::min<std::uint32_t>(count, 777));
        };
    }
    std::uint32_t largest_request = 0;
};

TEST_F(PngFileInPieces, GivesThePictureOfTheWholeFile) {
    for (const bool alpha : {true, false}) {
        const Picture p = test::photo_like(900, 700, alpha, 4);
        test::PngSpec shape{p.width, p.height,
                            alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8};
        const std::size_t row = std::size_t(p.width) * (alpha ? 4 : 3);
        for (int y = 0; y < p.height; ++y)
            shape.rows.emplace_back(p.pixels.begin() + long(y * row),
                                    p.pixels.begin() + long((y + 1) * row));
        const Bytes png = test::make_png(shape);
        ASSERT_GT(png.size(), std::size_t(256) << 10);
        largest_request = 0;
        std::optional<Picture> loaded = load(png);
        ASSERT_TRUE(loaded) << alpha;
        EXPECT_LE(largest_request, std::uint32_t(64) << 10) << alpha;
        const std::optional<Size> fit = fit_size(p.width, p.height, preview_area);
        const Picture expected =
            alpha ? *decode_png(png, preview_area)
                  : os.shrink_picture(std::move(*decode_png(png)), fit->width, fit->height);
        EXPECT_EQ(loaded->width, fit->width);
        EXPECT_EQ(loaded->height, fit->height);
        EXPECT_EQ(loaded->has_alpha, alpha);
        EXPECT_EQ(loaded->pixels, expected.pixels) << alpha;

        const Bytes cut(png.begin(), png.end() - 1000);
        EXPECT_FALSE(load(cut)) << alpha;
    }
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_FALSE(load(signature));
    EXPECT_FALSE(load({signature.begin(), signature.begin() + 5}));
}

}  // namespace
}  // namespace huebox
