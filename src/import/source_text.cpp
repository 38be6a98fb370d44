// Reading a source file whole through the platform, and the paths and positions of messages.
#include "import/import_internal.h"

namespace huebox::import {

std::optional<std::string> read_source(const Platform& os, const std::string& path,
                                       std::string& error) {
    auto handle =
        os.file_open(path, FileAccess::read, FileShare::read, FileDisposition::open_existing);
    if (!handle) {
        error = path + ": cannot be opened";
        return std::nullopt;
    }
    std::optional<std::string> text;
    auto size = os.file_size(*handle);
    if (!size) {
        error = path + ": cannot be read";
    } else if (*size > max_source_bytes) {
        error = path + ": larger than 4 MiB";
    } else {
        std::string bytes(static_cast<std::size_t>(*size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            auto got = os.file_read(*handle, bytes.data() + done,
                                    static_cast<std::uint32_t>(bytes.size() - done));
            if (!got || *got == 0) break;
            done += *got;
        }
        if (done == bytes.size()) {
            text = std::move(bytes);
        } else {
            error = path + ": cannot be read";
        }
    }
    os.file_close(*handle);
    return text;
}

std::string position_text(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string resolve_relative(const std::string& base, std::string_view relative) {
    std::string rel(relative);
    for (char& c : rel) {
        if (c == '/') c = '\\';
    }
    bool absolute = (rel.size() >= 2 && rel[1] == ':') || (!rel.empty() && rel[0] == '\\');
    if (absolute) return rel;
    std::size_t slash = base.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? std::string() : base.substr(0, slash);
    std::size_t start = 0;
    while (start <= rel.size()) {
        std::size_t end = rel.find('\\', start);
        if (end == std::string::npos) end = rel.size();
        std::string_view part(rel.data() + start, end - start);
        if (part == "..") {
            std::size_t cut = folder.find_last_of("\\/");
            // A drive's root stays: "C:" has no parent.
            if (cut != std::string::npos) folder.resize(cut);
        } else if (!part.empty() && part != ".") {
            folder += '\\';
            folder += part;
        }
        start = end + 1;
    }
    return folder;
}

std::string file_stem(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace huebox::import
