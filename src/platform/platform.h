// The operating-system services Huebox uses, as one table of functions.
// CMake links one backend: win32 (the product) or posix (a stand-in so the logic builds and is
// tested natively). Tests copy system_platform() and replace entries with doubles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace huebox {

// An open file; what the number means is the backend's business.
using FileHandle = std::intptr_t;

// append: writing at the end only; each write goes whole to the end of the file, also while
// other appenders write to it (FILE_APPEND_DATA). For a log that several runs add lines to.
enum class FileAccess { read, read_write, append };
// What other openers may do while this handle is held.
enum class FileShare { read, read_write };
enum class FileDisposition { open_existing, open_always };
enum class PathKind { missing, file, folder };

// What the save-file requester shows: one filter, selected; the chosen folder must exist.
struct SaveFileRequest {
    std::string title;
    std::string initial_folder;
    std::string initial_name;
    std::string filter_description;
    std::string filter_pattern;
};

// What the open-file requester shows: its filters, the first selected; several files may be
// chosen, each must exist.
struct FileFilter {
    std::string description;
    std::string pattern;  // patterns separated by ";", as "*.json;*.yaml"
};
struct OpenFilesRequest {
    std::string title;
    std::vector<FileFilter> filters;
};

struct FolderEntry {
    std::string name;
    bool is_folder = false;
};

// A decoded picture: rows top to bottom, 3 bytes a pixel (R, G, B) or 4 with alpha (R, G, B, A).
struct Picture {
    int width = 0;
    int height = 0;
    bool has_alpha = false;
    std::vector<std::uint8_t> pixels;
};

// The largest picture decoded or drawn, so that a header anyone may write cannot make the
// program allocate without bound: every decoder checks it before it allocates any pixel. The
// preview decodes its picture again on every refresh, and decoding costs grow with the pixels:
// the byte limit keeps the largest refresh well under a second (5120 x 2880 RGBA fits, 8K does
// not; bench/README.md has the figures).
constexpr std::int64_t max_picture_side = 16384;
constexpr std::int64_t max_picture_bytes = std::int64_t{64} << 20;  // decoded
// Whether a width x height picture of `bytes_per_pixel` stays within both limits. A decoder
// counts the bytes it allocates: GDI's working copies hold 4 a pixel, whatever the format.
constexpr bool picture_size_allowed(std::int64_t width, std::int64_t height, int bytes_per_pixel) {
    return width > 0 && height > 0 && width <= max_picture_side && height <= max_picture_side &&
           width * height * bytes_per_pixel <= max_picture_bytes;
}

// The room a decoder reserves for the pixels of a picture without alpha: each row padded to a
// multiple of 4 bytes, as GDI reads 24-bit rows, so that the win32 shrink can pad the rows in
// place rather than copy the picture. The padding is a few bytes a row, outside the limits.
constexpr std::size_t rgb_rows_reserve(int width, int height) {
    return (std::size_t(width) * 3 + 3) / 4 * 4 * std::size_t(height);
}

// A bitmap (BMP) file's picture as the portable header check hands it to the platform: each
// field checked against the file, the pixel array a view into the file's bytes.
enum class BitmapCoding { rgb, rle8, rle4, bitfields };  // BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS
struct BitmapLayout {
    int width = 0, height = 0;  // within the picture limits
    bool bottom_up = true;      // the last row first, as a positive height in the file says
    int bit_count = 0;          // 1, 4, 8, 16, 24 or 32
    BitmapCoding coding = BitmapCoding::rgb;
    std::uint32_t masks[3] = {};  // red, green, blue: bitfields only
    // The colour table as the file holds it, one RGBQUAD (B, G, R, 0) read little-endian each;
    // only for 1, 4 and 8 bits.
    std::vector<std::uint32_t> colours;
    // Rows of 4-byte multiples, or the RLE codes; exactly what the coding needs.
    std::span<const std::uint8_t> pixels;
};

// A picture for the platform to draw, as a portable layout describes it: its steps painted in
// order over a picture of one colour. Colours are 0xRRGGBB; lengths and positions in pixels.
struct DrawFont {
    std::string face;  // single-byte; "" for the system's own: its GUI font, or a fixed-pitch one
    int pixel_height = 0;  // the em, as a negative CreateFont height takes it
    bool bold = false, italic = false;
    bool fixed_pitch = false;  // a font for code: the choice when the face is missing
};
struct DrawBox {
    int x = 0, y = 0, width = 0, height = 0;
};
struct DrawPoint {
    int x = 0, y = 0;
};
struct DrawStep {
    enum class Kind { fill, polygon, text };
    Kind kind = Kind::fill;
    std::uint32_t colour = 0;
    // fill: the area. text: where the text stands, its font's cell centred in the box's height;
    // nothing of it shows outside the box.
    DrawBox box;
    std::vector<DrawPoint> points;  // polygon: its corners, filled even-odd
    int font = 0;                   // text: an index into Drawing::fonts
    std::string text;               // text: single-byte
    int advance = 0;  // text: from one character to the next; 0 for the font's own widths
};
struct Drawing {
    int width = 0, height = 0;
    std::uint32_t background = 0;
    std::vector<DrawFont> fonts;
    std::vector<DrawStep> steps;
};

// Whether the point lies inside the polygon by the even-odd rule, for drawings that fill
// polygons themselves.
inline bool inside_polygon(const std::vector<DrawPoint>& corners, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const DrawPoint a = corners[i], b = corners[j];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / double(b.y - a.y))
            inside = !inside;
    }
    return inside;
}

// The theme manager's window: one fixed-size top-level window whose controls are addressed by
// the numbers the caller gives them (-1 for a control it never addresses again).
//
// The caller lays the window out in pixels of a layout_dpi screen: window_open's client size and
// control_create's positions and sizes. The window shows that layout scaled to the DPI of its
// monitor, each length by dpi_scaled, with the font to match, so that it stays sharp where the
// system would otherwise stretch it.
constexpr int layout_dpi = 96;
// A length of the layout, which is never negative, at `dpi`: rounded to the nearest pixel, halves
// up, as the system's MulDiv rounds.
constexpr int dpi_scaled(int length, int dpi) {
    return static_cast<int>((std::int64_t{length} * dpi + layout_dpi / 2) / layout_dpi);
}

enum class ControlKind {
    frame,           // group frame with caption
    label,           // left-aligned text
    drop_down_list,  // not editable, items unsorted
    read_only_field,
    edit_field,
    link,       // black text, blue under the pointer, hand pointer, a click is an event
    image_box,  // sunken border around a picture
    default_button,
    button,
};

struct ControlSpec {
    int number;
    ControlKind kind;
    int x, y, width, height;
    std::string text;
    std::string tooltip;  // "" for none
};

struct LocalDate {
    int year, month, day;
};
struct LocalTime {
    LocalDate date;
    int hour, minute, second;
};

struct WindowEvent {
    // rescaled: the window has moved to a monitor of another DPI and laid itself out anew; a
    // picture it shows is still the one fitted for the old DPI. files_dropped: files were
    // dropped onto the window.
    enum class Kind { close_request, control_event, rescaled, files_dropped };
    Kind kind;
    int control = -1;                     // the control's number, for a control_event
    std::vector<std::string> paths = {};  // the full paths, for files_dropped, in the drop's order
};

// The longest the program waits on another program: for its window to go or to handle a
// message, for a file it holds. A wait that tests after each pause may end one pause later.
constexpr std::uint32_t wait_limit_ms = 5000;

struct Platform {
    // Files, with the share-mode contract of CreateFileA: a handle opened for writing, or one that
    // shares only reading, keeps every other opener from getting write access (and vice versa).
    // Paths are Windows paths; letter case of file names does not count.
    std::function<std::optional<FileHandle>(const std::string& path, FileAccess, FileShare,
                                            FileDisposition)>
        file_open;
    std::function<std::optional<std::uint64_t>(FileHandle)> file_size;
    std::function<bool(FileHandle, std::uint64_t offset)> file_seek;
    // Both return the count actually transferred, or nothing when the call failed.
    std::function<std::optional<std::uint32_t>(FileHandle, void* buffer, std::uint32_t count)>
        file_read;
    std::function<std::optional<std::uint32_t>(FileHandle, const void* data, std::uint32_t count)>
        file_write;
    // Cuts or extends the file at the current position; extending reserves the space.
    std::function<bool(FileHandle)> file_set_end;
    std::function<void(FileHandle)> file_close;

    // Folders. create_folder makes one level; list_folder gives the entries matching a wildcard
    // pattern such as C:\x\*.prefs in the system's order, or nothing when it cannot list.
    std::function<PathKind(const std::string& path)> path_kind;
    std::function<bool(const std::string& path)> create_folder;
    std::function<std::optional<std::vector<FolderEntry>>(const std::string& pattern)> list_folder;

    // Time: a millisecond tick counter, a pause and the local date and time.
    std::function<std::uint64_t()> tick_count;
    std::function<void(std::uint32_t milliseconds)> pause;
    std::function<LocalTime()> local_time;

    // Other programs: their windows by handle, and starting them.
    std::function<bool(std::int64_t window)> window_exists;
    // Sends WM_CLOSE and returns once the window has handled it, or after wait_limit_ms when it
    // does not answer (a hung program), which may then never get it (Wine drops it).
    std::function<void(std::int64_t window)> close_window;
    // CreateProcess with a whole command line, shown normally, current folder inherited; false
    // when no process was created.
    std::function<bool(const std::string& command_line)> start_process;
    // The shell's default action for a path or web address, with parameters for a program
    // ("" for none); "" as folder leaves it unset. False when the shell could not do it.
    std::function<bool(const std::string& target, const std::string& parameters,
                       const std::string& working_folder)>
        shell_open;

    // Requesters, each modal over the program's foreground window, if it has one. \n in a text
    // is a line break.
    std::function<std::string(const SaveFileRequest&)> save_file_requester;  // "" on cancel
    // The shell's folder browser; the chosen folder's path, or "" on cancel or when it has none.
    std::function<std::string(const std::string& prompt)> folder_requester;
    std::function<bool(const std::string& title, const std::string& text)> ask_yes_no;
    std::function<void(const std::string& title, const std::string& text)> show_message;
    // The chosen files' full paths, none on cancel; the process's current folder stays as it was.
    std::function<std::vector<std::string>(const OpenFilesRequest&)> open_files_requester;

    // The window: client size, title; controls in creation order, which is also the Tab order
    // of the focusable ones. The window takes files dropped onto it (files_dropped).
    std::function<bool(int width, int height, const std::string& title)> window_open;
    std::function<void(const ControlSpec&)> control_create;
    std::function<std::string(int control)> control_text;
    std::function<void(int control, const std::string& text)> control_set_text;
    std::function<void(int control, const std::string& item)> control_add_item;
    std::function<void(int control)> control_clear_items;  // also clears the selection
    std::function<int(int control)> control_selection;     // -1 when nothing is selected
    std::function<void(int control, int index)> control_select;
    std::function<std::string(int control, int index)> control_item_text;
    std::function<void(int control, bool enabled)> control_enable;
    // Shows the picture at the box's position, the box sized to it plus its border, or none.
    // The window keeps its own copy; alpha pictures are blended over the window background. A
    // picture is painted, with whatever else of the window awaits it, before this returns.
    std::function<void(int control, const Picture* picture)> control_show_picture;
    std::function<WindowEvent()> window_wait_event;  // blocks; close_request when none is open
    // The DPI the window is laid out for now; layout_dpi until it opens.
    std::function<int()> window_dpi;
    std::function<void()> window_close;

    // Pictures in the system's own formats, whose headers the caller has checked: a bitmap, and
    // an icon's image (a DIB with its AND mask below it, lying within `image`), RGBA where the
    // icon has transparent parts. Nothing where the platform draws none (posix). And the smooth
    // shrink of pictures without alpha, which takes the picture: its pixels are the backend's to
    // reuse (the win32 one pads their rows and swaps their R and B in place for GDI, within the
    // room of rgb_rows_reserve when the picture has it).
    std::function<std::optional<Picture>(const BitmapLayout&)> decode_bitmap;
    std::function<std::optional<Picture>(std::span<const std::uint8_t> image)> decode_icon_image;
    std::function<Picture(Picture&& picture, int width, int height)> shrink_picture;
    // The drawing as an RGB picture of its size: GDI's fonts, fills and polygons (win32); fills
    // and polygons with each character a plain bar in its cell (posix, a stand-in). Nothing when
    // the size is outside the picture limits or the system cannot draw it.
    std::function<std::optional<Picture>(const Drawing&)> draw_picture;

    // The process.
    std::function<std::string()> command_line;
    std::function<std::string()> exe_path;  // full path of the running executable
    std::function<std::string(const std::string& name)> environment_variable;  // "" when unset
    // The user's application-data folder as the shell gives it, or nothing.
    std::function<std::optional<std::string>()> app_data_folder;
    // Allows the UI start-up: common controls, COM for this thread, the alpha-blending library;
    // and releases what it started. The win32 backend starts the UI only before its first window
    // or requester, and loads each system library beyond kernel32 at the first call of one of
    // its functions (delay-load import libraries): a run that shows nothing loads no GUI
    // library, and an "End" run that applies a theme only what it calls, user32 for IsWindow.
    std::function<void()> init_ui;
    std::function<void()> release_ui;
    std::function<void(int code)> exit_process;  // does not return in the real backends

    // The system's own text for the cause of the latest failure of file_open, file_size,
    // file_seek, file_read, file_write, file_set_end, create_folder, start_process or shell_open
    // in this run (FormatMessage's, or strerror's), one line without its line break; "" while
    // none has failed. Hazard: successes do not clear it, and a failure that is not the system's
    // (a short write, a file too large) records nothing, so take it right after the call that
    // failed by the system.
    std::function<std::string()> last_error_text;
};

const Platform& system_platform();

}  // namespace huebox
