// The operating-system services Huebox uses, as one table of functions.
// CMake links one backend: win32 (the product) or posix (a stand-in so the logic builds and is
// tested natively). Tests copy system_platform() and replace entries with doubles.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace huebox {

// An open file; what the number means is the backend's business.
using FileHandle = std::intptr_t;

enum class FileAccess { read, read_write };
// What other openers may do while this handle is held.
enum class FileShare { read, read_write };
enum class FileDisposition { open_existing, open_always, create_always };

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

    // The process.
    std::function<std::string()> command_line;
    std::function<std::string()> exe_path;  // full path of the running executable
    std::function<std::string(const std::string& name)> environment_variable;  // "" when unset
    // The user's application-data folder as the shell gives it, or nothing.
    std::function<std::optional<std::string>()> app_data_folder;
    // Common controls, COM for this thread, the alpha-blending library; and their release.
    std::function<void()> init_ui;
    std::function<void()> release_ui;
    std::function<void(int code)> exit_process;  // does not return in the real backends
};

const Platform& system_platform();

}  // namespace huebox
