// Files through the Windows file API; the share modes are CreateFileA's own.
#include <windows.h>

#include "platform/backend_win32.h"

namespace huebox::win32 {
namespace {

HANDLE native(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }

std::optional<FileHandle> open(const std::string& path, FileAccess access, FileShare share,
                               FileDisposition disposition) {
    // An appender has no write access to the data it did not add, so each of its writes lands
    // whole at the end; reading the attributes gives it the file's size.
    DWORD desired = GENERIC_READ;
    if (access == FileAccess::read_write) desired = GENERIC_READ | GENERIC_WRITE;
    if (access == FileAccess::append) desired = FILE_APPEND_DATA | FILE_READ_ATTRIBUTES;
    const DWORD share_mode =
        share == FileShare::read_write ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    DWORD creation = OPEN_EXISTING;
    switch (disposition) {
        case FileDisposition::open_existing: creation = OPEN_EXISTING; break;
        case FileDisposition::open_always: creation = OPEN_ALWAYS; break;
    }
    HANDLE handle = CreateFileA(path.c_str(), desired, share_mode, nullptr, creation,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        record_failure();
        return std::nullopt;
    }
    return reinterpret_cast<FileHandle>(handle);
}

std::optional<std::uint64_t> size(FileHandle handle) {
    LARGE_INTEGER bytes;
    if (!GetFileSizeEx(native(handle), &bytes)) {
        record_failure();
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(bytes.QuadPart);
}

bool seek(FileHandle handle, std::uint64_t offset) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (SetFilePointerEx(native(handle), position, nullptr, FILE_BEGIN)) return true;
    record_failure();
    return false;
}

std::optional<std::uint32_t> read(FileHandle handle, void* buffer, std::uint32_t count) {
    DWORD done = 0;
    if (!ReadFile(native(handle), buffer, count, &done, nullptr)) {
        record_failure();
        return std::nullopt;
    }
    return done;
}

std::optional<std::uint32_t> write(FileHandle handle, const void* data, std::uint32_t count) {
    DWORD done = 0;
    if (!WriteFile(native(handle), data, count, &done, nullptr)) {
        record_failure();
        return std::nullopt;
    }
    return done;
}

}  // namespace

void add_file_functions(Platform& platform) {
    platform.file_open = open;
    platform.file_size = size;
    platform.file_seek = seek;
    platform.file_read = read;
    platform.file_write = write;
    platform.file_set_end = [](FileHandle handle) {
        if (SetEndOfFile(native(handle))) return true;
        record_failure();
        return false;
    };
    platform.file_close = [](FileHandle handle) { CloseHandle(native(handle)); };
}

}  // namespace huebox::win32
