// One settings file in memory behind the platform's file calls, so a fuzz target runs the store
// at memory speed. Share modes play no part: one store at a time uses it.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace huebox::fuzz {

struct MemoryFile {
    std::string bytes;
    bool exists = true;
    std::uint64_t position = 0;
    Platform os = system_platform();

    MemoryFile() {
        os.file_open = [this](const std::string&, FileAccess, FileShare, FileDisposition d) {
            if (d == FileDisposition::create_always) bytes.clear();
            if (!exists && d == FileDisposition::open_existing) return std::optional<FileHandle>();
            exists = true;
            position = 0;
            return std::optional<FileHandle>(1);
        };
        os.file_size = [this](FileHandle) { return std::optional<std::uint64_t>(bytes.size()); };
        os.file_seek = [this](FileHandle, std::uint64_t offset) {
            position = offset;
            return true;
        };
        os.file_read = [this](FileHandle, void* buffer, std::uint32_t count) {
            std::uint64_t n = position >= bytes.size()
                                  ? 0
                                  : std::min<std::uint64_t>(count, bytes.size() - position);
            std::memcpy(buffer, bytes.data() + position, n);
            position += n;
            return std::optional<std::uint32_t>(static_cast<std::uint32_t>(n));
        };
        os.file_write = [this](FileHandle, const void* data, std::uint32_t count) {
            if (bytes.size() < position + count) bytes.resize(position + count);
            std::memcpy(bytes.data() + position, data, count);
            position += count;
            return std::optional<std::uint32_t>(count);
        };
        os.file_set_end = [this](FileHandle) {
            bytes.resize(position);
            return true;
        };
        os.file_close = [](FileHandle) {};
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
};

}  // namespace huebox::fuzz
