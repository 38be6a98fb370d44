#include "sample_view.h"

#include <string_view>

namespace standin {
namespace {

enum class Role { normal, comment, keyword, string, number };

struct Piece {
    Role role;
    std::string_view text;
    bool ends_line;
};

constexpr Piece kSample[] = {
    {Role::comment, "; Colours of the current theme", true},
    {Role::keyword, "Define", false},
    {Role::normal, " greeting$ = ", false},
    {Role::string, "\"Hello\"", false},
    {Role::normal, ", count = ", false},
    {Role::number, "42", true},
    {Role::keyword, "Debug", false},
    {Role::normal, " greeting$ + Str(count)", true},
};

constexpr int kMargin = 8;

COLORREF colour_of(Role role, const EditorLook& look) {
    switch (role) {
        case Role::comment: return look.comment;
        case Role::keyword: return look.keyword;
        case Role::string: return look.string;
        case Role::number: return look.number;
        case Role::normal: break;
    }
    return look.normal_text;
}

}  // namespace

HFONT create_editor_font(const EditorLook& look) {
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(look.font_size, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       FIXED_PITCH | FF_MODERN, look.font_name.c_str());
}

void paint_sample(HDC dc, const EditorLook& look, HFONT font) {
    const HGDIOBJ old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    int x = kMargin;
    int y = kMargin;
    for (const Piece& piece : kSample) {
        const int length = static_cast<int>(piece.text.size());
        SetTextColor(dc, colour_of(piece.role, look));
        TextOutA(dc, x, y, piece.text.data(), length);
        SIZE extent{};
        GetTextExtentPoint32A(dc, piece.text.data(), length, &extent);
        x += extent.cx;
        if (piece.ends_line) {
            x = kMargin;
            y += metrics.tmHeight + metrics.tmExternalLeading;
        }
    }
    SelectObject(dc, old_font);
}

}  // namespace standin
