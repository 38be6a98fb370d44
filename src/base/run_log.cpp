// The tool's own log beside the state file: lines appended by every run that did something,
// bounded by cutting its older half.
#include "base/run_log.h"

#include <cstdio>
#include <memory>
#include <new>

#include "base/state_file.h"

namespace huebox {
namespace {

constexpr char log_file_name[] = "huebox.log";

void append_text(std::string& line, std::string_view text) {
    for (char c : text) line += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
}

std::string stamped_line(const Platform& os, std::string_view mode, std::string_view theme,
                         std::string_view outcome) {
    const LocalTime t = os.local_time();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", t.date.year, t.date.month,
                  t.date.day, t.hour, t.minute, t.second);
    std::string line = stamp;
    append_text(line, mode);
    if (!theme.empty()) {
        line += " \"";
        append_text(line, theme);
        line += '"';
    }
    line += ": ";
    append_text(line, outcome);
    line += "\r\n";
    return line;
}

// Keeps the lines from the middle of the log on (of a log grown to twice the bound or more, as
// many as half the bound holds). Only a holder that lets others read alone can cut the file: while
// another run appends, the open fails and the log stays as it is.
void keep_newer_half(const Platform& os, const std::string& path) {
    const std::optional<FileHandle> h =
        os.file_open(path, FileAccess::read_write, FileShare::read, FileDisposition::open_existing);
    if (!h) return;
    const std::optional<std::uint64_t> size = os.file_size(*h);
    // Another run may have cut it meanwhile. The byte before the middle is read too: when it
    // ends a line, the line at the middle is whole and stays.
    if (size && *size > max_log_size) {
        const std::uint64_t middle =
            *size <= 2 * max_log_size ? *size / 2 : *size - max_log_size / 2;
        const std::uint64_t from = middle - 1;
        const auto count = static_cast<std::uint32_t>(*size - from);
        std::unique_ptr<char[]> bytes(new (std::nothrow) char[count]);
        std::optional<std::uint32_t> got;
        if (bytes && os.file_seek(*h, from)) got = os.file_read(*h, bytes.get(), count);
        if (got && *got == count) {
            const std::string_view newer(bytes.get(), count);
            const std::size_t end = newer.find('\n');
            const std::string_view kept =
                end == std::string_view::npos ? std::string_view() : newer.substr(end + 1);
            const auto n = static_cast<std::uint32_t>(kept.size());
            if (os.file_seek(*h, 0) && (n == 0 || os.file_write(*h, kept.data(), n) == n))
                os.file_set_end(*h);
        }
    }
    os.file_close(*h);
}

}  // namespace

void log_line(const Platform& os, std::string_view mode, std::string_view theme,
              std::string_view outcome) {
    try {
        const std::string line = stamped_line(os, mode, theme, outcome);
        const std::string path = state_folder(os) + log_file_name;
        const std::optional<FileHandle> h = os.file_open(
            path, FileAccess::append, FileShare::read_write, FileDisposition::open_always);
        if (!h) return;
        const auto n = static_cast<std::uint32_t>(line.size());
        const bool written = os.file_write(*h, line.data(), n) == n;
        const std::optional<std::uint64_t> size = os.file_size(*h);
        os.file_close(*h);
        if (written && size && *size > max_log_size) keep_newer_half(os, path);
    } catch (const std::bad_alloc&) {
    }
}

std::string file_failure(const Platform& os, std::string_view path) {
    std::string text = os.last_error_text();
    return text.empty() ? std::string(path) : std::string(path) + ": " + text;
}

}  // namespace huebox
