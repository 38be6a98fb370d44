// Pictures through GDI: the image box that shows one, the drawing of the system's own BMP and ICO
// pictures (whose headers the caller has checked), the halftone shrink, and the drawing of a
// portable layout with the system's fonts.
#include <emmintrin.h>  // SSE2, the x86-64 baseline
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/backend_win32.h"

namespace huebox::win32 {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int border = 2;  // the image box's sunken edge, in the layout's pixels
constexpr char box_class[] = "HueboxImageBox";

// Every picture passes through a 32-bit DIB here.
bool size_allowed(std::int64_t width, std::int64_t height) {
    return picture_size_allowed(width, height, 4);
}

bool picture_valid(const Picture& p) {
    return size_allowed(p.width, p.height) &&
           p.pixels.size() >= std::size_t(p.width) * p.height * (p.has_alpha ? 4 : 3);
}

// A top-down DIB section: 32-bit, rows without padding, 4 bytes a pixel (B, G, R, A); or
// 24-bit, rows of 4-byte multiples, 3 bytes a pixel (B, G, R).
struct Dib {
    HBITMAP bitmap = nullptr;
    std::uint8_t* bits = nullptr;
    int width = 0, height = 0;

    Dib() = default;
    Dib(int w, int h, int bit_count = 32) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = WORD(bit_count);
        info.bmiHeader.biCompression = BI_RGB;
        void* pixels = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
        if (bitmap != nullptr) bits = static_cast<std::uint8_t*>(pixels);
    }
    Dib(const Dib&) = delete;
    Dib(Dib&& other) noexcept { *this = std::move(other); }
    Dib& operator=(Dib&& other) noexcept {
        std::swap(bitmap, other.bitmap);
        std::swap(bits, other.bits);
        std::swap(width, other.width);
        std::swap(height, other.height);
        return *this;
    }
    ~Dib() {
        if (bitmap != nullptr) DeleteObject(bitmap);
    }
    std::size_t pixel_count() const { return std::size_t(width) * height; }
};

// A memory DC with a bitmap selected into it, for as long as it lives.
struct MemoryDc {
    HDC dc;
    HGDIOBJ previous = nullptr;
    explicit MemoryDc(HBITMAP bitmap) : dc(CreateCompatibleDC(nullptr)) {
        if (dc != nullptr) previous = SelectObject(dc, bitmap);
    }
    MemoryDc(const MemoryDc&) = delete;
    ~MemoryDc() {
        if (dc == nullptr) return;
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
};

// (x + 127) / 255 for x of 0..65025, without a division.
constexpr unsigned divide_255(unsigned x) {
    const unsigned t = x + 128;
    return (t + (t >> 8)) >> 8;
}

// R, G, B, A pixels as B, G, R, A premultiplied by alpha, as AlphaBlend wants them; whether
// every alpha is 255. Four pixels at a time in 16-bit lanes, where every product stays below
// 65536: every preview refresh converts its picture here.
bool premultiply(const std::uint8_t* from, std::size_t count, std::uint8_t* to) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128),
                  alpha_lanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    auto two = [&](__m128i pixels) {  // 2 pixels in, 2 out, in 16-bit lanes
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xFF), 0xFF);
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(pixels, a), half);
        const __m128i times = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        const __m128i kept =
            _mm_or_si128(_mm_andnot_si128(alpha_lanes, times), _mm_and_si128(alpha_lanes, pixels));
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(kept, 0xC6), 0xC6);  // lanes 2, 1, 0, 3
    };
    __m128i all = _mm_set1_epi8(-1);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i * 4));
        all = _mm_and_si128(all, pixels);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i * 4),
                         _mm_packus_epi16(two(_mm_unpacklo_epi8(pixels, zero)),
                                          two(_mm_unpackhi_epi8(pixels, zero))));
    }
    alignas(16) std::uint8_t lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all);
    bool opaque = (lanes[3] & lanes[7] & lanes[11] & lanes[15]) == 255;
    for (; i < count; ++i) {
        const std::uint8_t* f = from + i * 4;
        std::uint8_t* t = to + i * 4;
        t[0] = std::uint8_t(divide_255(f[2] * f[3]));
        t[1] = std::uint8_t(divide_255(f[1] * f[3]));
        t[2] = std::uint8_t(divide_255(f[0] * f[3]));
        t[3] = f[3];
        opaque = opaque && f[3] == 255;
    }
    return opaque;
}

// The picture as a 32-bit DIB, premultiplied; a picture without alpha is opaque. `opaque`
// tells whether every pixel is.
Dib dib_from_picture(const Picture& p, bool& opaque) {
    opaque = true;
    Dib dib(p.width, p.height);
    if (dib.bits == nullptr) return dib;
    const std::uint8_t* from = p.pixels.data();
    std::uint8_t* to = dib.bits;
    const std::size_t count = dib.pixel_count();
    if (p.has_alpha) {
        opaque = premultiply(from, count, to);
        return dib;
    }
    for (std::size_t i = 0; i < count; ++i, from += 3, to += 4) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = 255;
    }
    return dib;
}

Picture rgb_picture(const Dib& dib) {
    GdiFlush();  // GDI may still be drawing into the bits
    Picture p{dib.width, dib.height, false, {}};
    p.pixels.reserve(rgb_rows_reserve(dib.width, dib.height));
    p.pixels.resize(dib.pixel_count() * 3);
    for (std::size_t i = 0; i < dib.pixel_count(); ++i)
        for (int c = 0; c < 3; ++c) p.pixels[i * 3 + c] = dib.bits[i * 4 + 2 - c];
    return p;
}

// The same from a 24-bit DIB.
Picture rgb_picture_from_24(const Dib& dib) {
    GdiFlush();
    const std::size_t row = std::size_t(dib.width) * 3, stride = (row + 3) / 4 * 4;
    Picture p{dib.width, dib.height, false, {}};
    p.pixels.reserve(rgb_rows_reserve(dib.width, dib.height));
    p.pixels.resize(row * dib.height);
    for (std::size_t y = 0; y < std::size_t(dib.height); ++y) {
        const std::uint8_t* from = dib.bits + y * stride;
        std::uint8_t* to = p.pixels.data() + y * row;
        for (std::size_t i = 0; i < row; i += 3) {
            to[i] = from[i + 2];
            to[i + 1] = from[i + 1];
            to[i + 2] = from[i];
        }
    }
    return p;
}

// --- The image box ---

// The shown picture: the program holds one at a time. Only one with a pixel that is not
// opaque is blended; AlphaBlend would give every other pixel as it is, at a cost under Wine
// greater than the rest of the paint.
Dib shown;
bool shown_blends = false;

using AlphaBlendFunction = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int,
                                         BLENDFUNCTION);

// From the msimg32.dll that init_ui loaded; nothing when it could not.
AlphaBlendFunction alpha_blend() {
    return reinterpret_cast<AlphaBlendFunction>(loaded_function("msimg32.dll", "AlphaBlend"));
}

int border_width() { return dpi_scaled(border, main_window_dpi()); }

// The sunken edge, one ring of its outer line and one of its inner at layout_dpi, widened at
// higher DPIs by more rings of each; `inside` ends within it.
void draw_border(HDC dc, RECT& inside) {
    const int inner = border_width() / 2, outer = border_width() - inner;
    for (int ring = 1; ring < outer; ++ring)
        DrawEdge(dc, &inside, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    DrawEdge(dc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    for (int ring = 1; ring < inner; ++ring)
        DrawEdge(dc, &inside, BDR_SUNKENINNER, BF_RECT | BF_ADJUST);
}

void paint_box(HWND box) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(box, &paint);
    RECT inside;
    GetClientRect(box, &inside);
    draw_border(dc, inside);
    // Without msimg32 an alpha picture shows as if blended over black.
    const AlphaBlendFunction blend = shown_blends ? alpha_blend() : nullptr;
    if (shown.bitmap == nullptr || blend != nullptr)
        FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNFACE));
    if (shown.bitmap != nullptr) {
        MemoryDc picture(shown.bitmap);
        if (blend != nullptr)
            blend(dc, inside.left, inside.top, shown.width, shown.height, picture.dc, 0, 0,
                  shown.width, shown.height, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
        else
            BitBlt(dc, inside.left, inside.top, shown.width, shown.height, picture.dc, 0, 0,
                   SRCCOPY);
    }
    EndPaint(box, &paint);
}

void resize_box(HWND box, int width, int height) {
    SetWindowPos(box, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void fit_box_to_picture(HWND box) {
    resize_box(box, shown.width + 2 * border_width(), shown.height + 2 * border_width());
}

void show_picture(HWND box, const Picture* picture) {
    shown = Dib();  // the previous picture goes before the next is copied
    if (picture != nullptr && picture_valid(*picture)) {
        bool opaque = true;
        shown = dib_from_picture(*picture, opaque);
        shown_blends = !opaque;
        if (shown.bitmap != nullptr) fit_box_to_picture(box);
    }
    InvalidateRect(box, nullptr, FALSE);
}

// The picture itself stays as it was fitted for the old DPI until the next one comes.
void rescale_box(HWND box, int old_dpi) {
    if (shown.bitmap != nullptr) {
        fit_box_to_picture(box);
    } else {
        RECT r;
        GetWindowRect(box, &r);
        resize_box(box, MulDiv(r.right - r.left, main_window_dpi(), old_dpi),
                   MulDiv(r.bottom - r.top, main_window_dpi(), old_dpi));
    }
    InvalidateRect(box, nullptr, FALSE);
}

LRESULT CALLBACK box_procedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case image_box_show_picture:
            show_picture(box, reinterpret_cast<const Picture*>(lparam));
            return 0;
        case image_box_rescale: rescale_box(box, static_cast<int>(wparam)); return 0;
        case WM_ERASEBKGND: return 1;  // painting covers every pixel
        case WM_PAINT: paint_box(box); return 0;
        case WM_DESTROY: shown = Dib(); return 0;
    }
    return DefWindowProcA(box, message, wparam, lparam);
}

// --- Drawing of checked bitmaps and icons ---

// The checked layout as the BITMAPINFO that StretchDIBits reads: the header, then the three masks
// of a bit-fields bitmap, then the colour table.
std::vector<std::uint32_t> bitmap_info(const BitmapLayout& layout) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = layout.width;
    h.biHeight = layout.bottom_up ? layout.height : -layout.height;
    h.biPlanes = 1;
    h.biBitCount = WORD(layout.bit_count);
    switch (layout.coding) {
        case BitmapCoding::rgb: h.biCompression = BI_RGB; break;
        case BitmapCoding::rle8: h.biCompression = BI_RLE8; break;
        case BitmapCoding::rle4: h.biCompression = BI_RLE4; break;
        case BitmapCoding::bitfields: h.biCompression = BI_BITFIELDS; break;
    }
    h.biSizeImage = DWORD(layout.pixels.size());
    h.biClrUsed = DWORD(layout.colours.size());
    const std::size_t masks = layout.coding == BitmapCoding::bitfields ? 3 : 0;
    std::vector<std::uint32_t> info(sizeof h / 4 + masks + layout.colours.size());
    std::memcpy(info.data(), &h, sizeof h);
    std::copy(layout.masks, layout.masks + masks, info.begin() + sizeof h / 4);
    std::copy(layout.colours.begin(), layout.colours.end(), info.begin() + sizeof h / 4 + masks);
    return info;
}

std::optional<Picture> decode_bitmap(const BitmapLayout& layout) {
    if (!size_allowed(layout.width, layout.height)) return std::nullopt;
    const std::vector<std::uint32_t> info = bitmap_info(layout);
    Dib dib(layout.width, layout.height);
    if (dib.bits == nullptr) return std::nullopt;
    MemoryDc dc(dib.bitmap);
    const int lines =
        StretchDIBits(dc.dc, 0, 0, layout.width, layout.height, 0, 0, layout.width, layout.height,
                      layout.pixels.data(), reinterpret_cast<const BITMAPINFO*>(info.data()),
                      DIB_RGB_COLORS, SRCCOPY);
    if (lines <= 0) return std::nullopt;  // 0, or GDI_ERROR as an int
    return rgb_picture(dib);
}

Dib draw_icon(HICON icon, int width, int height, std::uint8_t background) {
    Dib dib(width, height);
    if (dib.bits == nullptr) return dib;
    std::memset(dib.bits, background, dib.pixel_count() * 4);
    MemoryDc dc(dib.bitmap);
    DrawIconEx(dc.dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    GdiFlush();
    return dib;
}

// The icon drawn over black and over white: the difference gives each pixel's alpha, whether it
// comes from an alpha channel or from the AND mask.
std::optional<Picture> icon_picture(HICON icon, int width, int height) {
    const Dib black = draw_icon(icon, width, height, 0),
              white = draw_icon(icon, width, height, 255);
    if (black.bits == nullptr || white.bits == nullptr) return std::nullopt;
    Picture p{width, height, false, Bytes(black.pixel_count() * 4)};
    for (std::size_t i = 0; i < black.pixel_count(); ++i) {
        const std::uint8_t *b = black.bits + i * 4, *w = white.bits + i * 4;
        const int spread = (w[0] - b[0]) + (w[1] - b[1]) + (w[2] - b[2]);
        const int alpha = std::clamp(255 - (spread + 1) / 3, 0, 255);
        for (int c = 0; c < 3; ++c)
            p.pixels[i * 4 + c] =
                alpha == 0 ? 0 : std::uint8_t(std::min(255, (b[2 - c] * 255 + alpha / 2) / alpha));
        p.pixels[i * 4 + 3] = std::uint8_t(alpha);
        p.has_alpha = p.has_alpha || alpha != 255;
    }
    if (!p.has_alpha) return rgb_picture(black);
    return p;
}

std::optional<Picture> decode_icon_image(std::span<const std::uint8_t> image) {
    // The system does not write into the image; its declaration merely lacks the const.
    HICON icon =
        CreateIconFromResourceEx(const_cast<std::uint8_t*>(image.data()), DWORD(image.size()), TRUE,
                                 0x00030000, 0, 0, LR_DEFAULTCOLOR);
    if (icon == nullptr) return std::nullopt;
    std::optional<Picture> picture;
    ICONINFO parts{};
    if (GetIconInfo(icon, &parts)) {
        BITMAP b{};
        // Without a colour image the mask holds the AND and XOR halves one above the other.
        GetObjectA(parts.hbmColor != nullptr ? parts.hbmColor : parts.hbmMask, sizeof b, &b);
        const int height = parts.hbmColor != nullptr ? b.bmHeight : b.bmHeight / 2;
        if (size_allowed(b.bmWidth, height)) picture = icon_picture(icon, b.bmWidth, height);
        if (parts.hbmColor != nullptr) DeleteObject(parts.hbmColor);
        if (parts.hbmMask != nullptr) DeleteObject(parts.hbmMask);
    }
    DestroyIcon(icon);
    return picture;
}

// Swaps the first and last byte of each 3 in a row of `bytes`, a multiple of 3: R, G, B to
// B, G, R. Four pixels at a time, each 16-byte load giving the 12 bytes stored back: done a byte
// at a time, the swap was a good part of the halftone shrink's time under Wine.
void swap_red_blue(std::uint8_t* row, std::size_t bytes) {
    const __m128i green = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0),
                  blue = _mm_slli_si128(green, 1), red = _mm_srli_si128(green, 1);
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 12) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i swapped = _mm_or_si128(
            _mm_and_si128(v, green), _mm_or_si128(_mm_and_si128(_mm_slli_si128(v, 2), blue),
                                                  _mm_and_si128(_mm_srli_si128(v, 2), red)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row + i), swapped);
        const int last = _mm_cvtsi128_si32(_mm_srli_si128(swapped, 8));
        std::memcpy(row + i + 8, &last, 4);
    }
    for (; i < bytes; i += 3) std::swap(row[i], row[i + 2]);
}

// GDI reads a 24-bit DIB as B, G, R with rows of 4-byte multiples: a picture without alpha is
// handed over in its own bytes, its rows padded and its R and B swapped in place, rather than
// copied into a 32-bit DIB (a third more bytes again, mostly fresh pages). The halftone of a
// 24-bit source into a 24-bit target is the same as that of 32-bit ones.
bool draw_rgb_rows(HDC to, int width, int height, Picture& picture) {
    const std::size_t row = std::size_t(picture.width) * 3, stride = (row + 3) / 4 * 4;
    picture.pixels.resize(stride * picture.height);  // within its reserve, if it has one
    std::uint8_t* const bits = picture.pixels.data();
    // From the last row up, so that no row is overwritten before it has moved.
    for (std::size_t y = std::size_t(picture.height); y-- > 0;) {
        std::uint8_t* const to_row = bits + y * stride;
        if (stride != row) {
            std::memmove(to_row, bits + y * row, row);
            std::memset(to_row + row, 0, stride - row);
        }
        swap_red_blue(to_row, row);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // top-down, as the picture's rows are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const int lines = StretchDIBits(to, 0, 0, width, height, 0, 0, picture.width, picture.height,
                                    bits, &info, DIB_RGB_COLORS, SRCCOPY);
    return lines > 0;  // not 0, nor GDI_ERROR as an int
}

// An empty picture when the shrink cannot be made, and for a picture with alpha, which the
// callers shrink themselves.
Picture shrink_picture(Picture&& picture, int width, int height) {
    if (picture.has_alpha || !picture_valid(picture) || !size_allowed(width, height)) return {};
    // A 24-bit target for a 24-bit source: Wine converts a source of another format whole
    // before it stretches (a 32-bit copy of it, dearer than the stretch), not one of the same.
    const Dib target(width, height, 24);
    if (target.bits == nullptr) return {};
    MemoryDc to(target.bitmap);
    SetStretchBltMode(to.dc, HALFTONE);
    SetBrushOrgEx(to.dc, 0, 0, nullptr);  // after the mode, which may move it
    if (!draw_rgb_rows(to.dc, width, height, picture)) return {};
    return rgb_picture_from_24(target);
}

// --- Drawing of a portable layout ---

COLORREF colour_ref(std::uint32_t rgb) { return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }

// The fonts of a drawing, created once each and deleted with it.
struct DrawingFonts {
    std::vector<HFONT> fonts;
    explicit DrawingFonts(const std::vector<DrawFont>& specs) {
        for (const DrawFont& f : specs) {
            std::string face = f.face;
            if (face.empty() && !f.fixed_pitch) {
                LOGFONTA gui{};
                if (GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui) != 0)
                    face = gui.lfFaceName;
            }
            // Smoothed without colour fringes: the picture is shown scaled.
            fonts.push_back(CreateFontA(-f.pixel_height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL,
                                        f.italic, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                        f.fixed_pitch ? FIXED_PITCH | FF_MODERN
                                                      : DEFAULT_PITCH | FF_SWISS,
                                        face.substr(0, LF_FACESIZE - 1).c_str()));
        }
    }
    DrawingFonts(const DrawingFonts&) = delete;
    ~DrawingFonts() {
        for (HFONT f : fonts)
            if (f != nullptr) DeleteObject(f);
    }
};

void draw_fill(HDC dc, const DrawStep& step) {
    const RECT r{step.box.x, step.box.y, step.box.x + step.box.width,
                 step.box.y + step.box.height};
    HBRUSH brush = CreateSolidBrush(colour_ref(step.colour));
    if (brush == nullptr) return;
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void draw_polygon(HDC dc, const DrawStep& step) {
    if (step.points.size() < 3) return;
    std::vector<POINT> corners;
    for (const DrawPoint& p : step.points) corners.push_back({p.x, p.y});
    HBRUSH brush = CreateSolidBrush(colour_ref(step.colour));
    if (brush == nullptr) return;
    const HGDIOBJ old_brush = SelectObject(dc, brush);
    const HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(dc, ALTERNATE);
    Polygon(dc, corners.data(), int(corners.size()));
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(brush);
}

void draw_text(HDC dc, const DrawingFonts& fonts, const DrawStep& step) {
    if (step.font < 0 || std::size_t(step.font) >= fonts.fonts.size() ||
        fonts.fonts[std::size_t(step.font)] == nullptr || step.text.empty())
        return;
    const HGDIOBJ old_font = SelectObject(dc, fonts.fonts[std::size_t(step.font)]);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SetTextColor(dc, colour_ref(step.colour));
    const RECT box{step.box.x, step.box.y, step.box.x + step.box.width,
                   step.box.y + step.box.height};
    const std::vector<INT> advances(step.text.size(), step.advance);
    ExtTextOutA(dc, step.box.x, step.box.y + (step.box.height - metrics.tmHeight) / 2, ETO_CLIPPED,
                &box, step.text.data(), UINT(step.text.size()),
                step.advance > 0 ? advances.data() : nullptr);
    SelectObject(dc, old_font);
}

std::optional<Picture> draw_picture(const Drawing& d) {
    if (!size_allowed(d.width, d.height)) return std::nullopt;
    const Dib dib(d.width, d.height);
    if (dib.bits == nullptr) return std::nullopt;
    const DrawingFonts fonts(d.fonts);
    {
        MemoryDc dc(dib.bitmap);
        if (dc.dc == nullptr) return std::nullopt;
        SetBkMode(dc.dc, TRANSPARENT);
        SetTextAlign(dc.dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
        DrawStep background;
        background.colour = d.background;
        background.box = {0, 0, d.width, d.height};
        draw_fill(dc.dc, background);
        for (const DrawStep& step : d.steps) {
            switch (step.kind) {
                case DrawStep::Kind::fill: draw_fill(dc.dc, step); break;
                case DrawStep::Kind::polygon: draw_polygon(dc.dc, step); break;
                case DrawStep::Kind::text: draw_text(dc.dc, fonts, step); break;
            }
        }
    }
    return rgb_picture(dib);
}

}  // namespace

const char* image_box_class() {
    WNDCLASSEXA box{};
    box.cbSize = sizeof box;
    if (!GetClassInfoExA(GetModuleHandleA(nullptr), box_class, &box)) {
        box.style = CS_HREDRAW | CS_VREDRAW;
        box.lpfnWndProc = box_procedure;
        box.hInstance = GetModuleHandleA(nullptr);
        box.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        box.lpszClassName = box_class;
        RegisterClassExA(&box);
    }
    return box_class;
}

void add_picture_functions(Platform& platform) {
    platform.decode_bitmap = decode_bitmap;
    platform.decode_icon_image = decode_icon_image;
    platform.shrink_picture = shrink_picture;
    platform.draw_picture = draw_picture;
}

}  // namespace huebox::win32
