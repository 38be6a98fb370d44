// A theme's picture file: its PNG with Huebox's mark, read back and written as the mark decides.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "themes/theme_picture.h"

namespace huebox {
namespace {

constexpr char software_keyword[] = "Software";
constexpr char software_text[] = "Huebox";
constexpr char digest_keyword[] = "Huebox look";

void quiet_warning(png_structp, png_const_charp) {}
void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Out of memory, the callbacks leave through png_error: an exception must not pass libpng's C
// frames, which would skip its clean-up (and the caller's).
void append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        out->insert(out->end(), data, data + n);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown) png_error(png, "out of memory");
}
void no_flush(png_structp) {}

// libpng leaves through longjmp, which must not pass C++ destructors: everything it touches
// lives with the caller.
bool encode(const Picture& rgb, std::vector<png_text>& texts, std::vector<std::uint8_t>& out) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append, no_flush);
    // Fixed, so that the bytes are too. Level 9 takes three times as long as 6 for 6% less. No row
    // filter: flat colour and text compress best unfiltered, and the preview, which decodes the
    // picture at every refresh, then skips libpng's unfiltering, three quarters of a decode.
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(rgb.width), png_uint_32(rgb.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!texts.empty()) png_set_text(png, info, texts.data(), int(texts.size()));
    png_write_info(png, info);
    for (int y = 0; y < rgb.height; ++y)
        png_write_row(png, rgb.pixels.data() + std::size_t(y) * std::size_t(rgb.width) * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// What stands at a picture's path, as far as the write decides.
struct Mark {
    enum class Kind { none, foreign, ours, unreadable } kind;
    std::string digest;  // ours: the look it shows, "" when it names none
};

struct FileReader {
    const Platform* os;
    FileHandle file;
};

void read_file(png_structp png, png_bytep out, png_size_t count) {
    const auto* r = static_cast<const FileReader*>(png_get_io_ptr(png));
    while (count > 0) {
        std::optional<std::uint32_t> got;
        try {
            got = r->os->file_read(r->file, out, std::uint32_t(std::min<png_size_t>(count, 1 << 16)));
        } catch (const std::bad_alloc&) {
        }
        if (!got || *got == 0) png_error(png, "truncated");
        out += *got;
        count -= *got;
    }
}

// The tEXt chunks before the pixels, each as keyword and text; false when the file is no PNG
// that libpng can read up to its pixels.
bool header_texts(FileReader& reader, std::vector<std::pair<std::string, std::string>>& texts) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, read_file);
    png_read_info(png, info);  // stops at the first pixel chunk
    png_textp text = nullptr;
    int count = 0;
    png_get_text(png, info, &text, &count);
    bool whole = true;
    try {
        for (int i = 0; i < count; ++i)
            if (text[i].compression == PNG_TEXT_COMPRESSION_NONE)  // tEXt, as the mark is written
                texts.emplace_back(text[i].key, std::string(text[i].text, text[i].text_length));
    } catch (const std::bad_alloc&) {
        whole = false;  // taken as no mark of ours: the picture is left alone
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return whole;
}

Mark read_mark(const Platform& os, const std::string& path) {
    switch (os.path_kind(path)) {
        case PathKind::missing: return {Mark::Kind::none, {}};
        case PathKind::folder: return {Mark::Kind::unreadable, {}};
        case PathKind::file: break;
    }
    const std::optional<FileHandle> file = os.file_open(
        path, FileAccess::read, FileShare::read_write, FileDisposition::open_existing);
    if (!file) return {Mark::Kind::unreadable, {}};
    std::vector<std::pair<std::string, std::string>> texts;
    FileReader reader{&os, *file};
    const bool empty = os.file_size(*file).value_or(1) == 0;
    const bool readable = !empty && header_texts(reader, texts);
    os.file_close(*file);  // before anything below can run out of memory
    if (empty) return {Mark::Kind::none, {}};
    Mark mark{Mark::Kind::foreign, {}};
    if (!readable) return mark;
    bool ours = false;
    for (const auto& [keyword, text] : texts) {
        if (keyword == software_keyword && text == software_text) ours = true;
        if (keyword == digest_keyword) mark.digest = text;
    }
    if (ours) mark.kind = Mark::Kind::ours;
    return mark;
}

// The whole file in one write, cut after it; cut to nothing when the write fails.
bool write_whole(const Platform& os, const std::string& path,
                 const std::vector<std::uint8_t>& bytes) {
    const std::optional<FileHandle> file = os.file_open(
        path, FileAccess::read_write, FileShare::read, FileDisposition::open_always);
    if (!file) return false;
    const std::optional<std::uint32_t> written =
        os.file_write(*file, bytes.data(), std::uint32_t(bytes.size()));
    const bool whole = written && *written == bytes.size() && os.file_set_end(*file);
    if (!whole && os.file_seek(*file, 0)) os.file_set_end(*file);
    os.file_close(*file);
    return whole;
}

}  // namespace

std::string look_digest(const ThemeEntries& look) {
    // FNV-1a, 64 bits, over each value and a 0 after it, then the values' encoding.
    std::uint64_t hash = 14695981039346656037u;
    auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211u;
    };
    for (const CatalogueRow& row : theme_key_catalogue()) {
        for (char c : look_text(look, row.key)) add(static_cast<unsigned char>(c));
        add(0);
    }
    add(look.utf8 ? 1 : 0);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

std::vector<std::uint8_t> encode_png(
    const Picture& rgb, const std::vector<std::pair<std::string, std::string>>& texts) {
    if (rgb.has_alpha || rgb.width <= 0 || rgb.height <= 0 ||
        rgb.pixels.size() < std::size_t(rgb.width) * std::size_t(rgb.height) * 3)
        return {};
    std::vector<png_text> chunks;
    for (const auto& [keyword, text] : texts) {
        png_text chunk{};
        chunk.compression = PNG_TEXT_COMPRESSION_NONE;
        chunk.key = const_cast<char*>(keyword.c_str());  // libpng only reads them
        chunk.text = const_cast<char*>(text.c_str());
        chunk.text_length = text.size();
        chunks.push_back(chunk);
    }
    std::vector<std::uint8_t> out;
    if (!encode(rgb, chunks, out)) return {};
    return out;
}

PictureOutcome write_theme_picture(const Platform& os, const std::string& png_path,
                                   const ThemeEntries& look) {
    const std::string digest = look_digest(look);
    const Mark mark = read_mark(os, png_path);
    switch (mark.kind) {
        case Mark::Kind::unreadable: return PictureOutcome::failed;
        case Mark::Kind::foreign: return PictureOutcome::kept_user_picture;
        case Mark::Kind::ours:
            if (mark.digest == digest) return PictureOutcome::unchanged;
            break;
        case Mark::Kind::none: break;
    }
    const std::optional<Picture> picture = os.draw_picture(theme_picture_drawing(look));
    if (!picture) return PictureOutcome::failed;
    const std::vector<std::uint8_t> png =
        encode_png(*picture, {{software_keyword, software_text}, {digest_keyword, digest}});
    if (png.empty() || !write_whole(os, png_path, png)) return PictureOutcome::failed;
    return PictureOutcome::written;
}

}  // namespace huebox
