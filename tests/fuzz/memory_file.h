// Settings files in memory behind the platform's file calls, so a fuzz target runs the store at
// memory speed. Share modes play no part: one store at a time uses them. A theme's picture is
// drawn as one pixel: a whole one would leave the fuzzer a few runs a second.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/platform.h"

namespace huebox::fuzz {

struct MemoryFiles {
    std::map<std::string, std::string> files;  // by path; a missing path is a missing file
    Platform os = system_platform();

    MemoryFiles() {
        os.file_open = [this](const std::string& path, FileAccess access, FileShare,
                              FileDisposition d) {
            auto it = files.find(path);
            if (it == files.end() && d == FileDisposition::open_existing)
                return std::optional<FileHandle>();
            if (it == files.end()) files[path].clear();
            open_path = path;
            position = 0;
            appending = access == FileAccess::append;
            return std::optional<FileHandle>(1);
        };
        os.file_size = [this](FileHandle) { return std::optional<std::uint64_t>(bytes().size()); };
        os.file_seek = [this](FileHandle, std::uint64_t offset) {
            position = offset;
            return true;
        };
        os.file_read = [this](FileHandle, void* buffer, std::uint32_t count) {
            const std::string& b = bytes();
            std::uint64_t n =
                position >= b.size() ? 0 : std::min<std::uint64_t>(count, b.size() - position);
            std::memcpy(buffer, b.data() + position, n);
            position += n;
            return std::optional<std::uint32_t>(static_cast<std::uint32_t>(n));
        };
        os.file_write = [this](FileHandle, const void* data, std::uint32_t count) {
            std::string& b = bytes();
            if (appending) position = b.size();
            if (b.size() < position + count) b.resize(position + count);
            std::memcpy(b.data() + position, data, count);
            position += count;
            return std::optional<std::uint32_t>(count);
        };
        os.file_set_end = [this](FileHandle) {
            bytes().resize(position);
            return true;
        };
        os.file_close = [](FileHandle) {};
        os.draw_picture = [](const Drawing&) {
            return std::optional<Picture>(Picture{1, 1, false, {0, 0, 0}});
        };
    }
    MemoryFiles(const MemoryFiles&) = delete;
    MemoryFiles& operator=(const MemoryFiles&) = delete;

private:
    std::string& bytes() { return files[open_path]; }
    std::string open_path;  // the store holds one file at a time
    std::uint64_t position = 0;
    bool appending = false;
};

}  // namespace huebox::fuzz
