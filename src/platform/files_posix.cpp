// Files for the posix stand-in: CreateFileA's share modes emulated with open-file-description
// locks, which hold between two descriptors of one process as well as between processes, and
// which closing some other descriptor of the same file does not drop.
#include "platform/backend_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

namespace huebox::posix {
namespace {

// The share mode lives in a lock on one byte far beyond any real data, so it never meets a lock
// someone takes on the content.
constexpr off_t share_lock_offset = 0x7FFFFFFF00000000;
static_assert(sizeof(off_t) >= 8, "the share lock offset needs a 64-bit off_t");

int descriptor(FileHandle handle) { return static_cast<int>(handle); }

// A writer excludes every writer and every reader that denies writing; a reader that denies
// writing excludes writers only; a reader that shares writing takes no lock. An appender shares
// writing with other appenders, so it takes a shared lock: it excludes the writers that deny
// writing, as on Windows, but not the readers that deny it (which nothing here opens beside an
// appender).
bool take_share_lock(int fd, bool writing, FileAccess access, FileShare share) {
    if (!writing && share == FileShare::read_write) return true;
    struct flock lock {};
    lock.l_type = writing && access != FileAccess::append ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = share_lock_offset;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

std::optional<FileHandle> open_file(const std::string& path, FileAccess access, FileShare share,
                                    FileDisposition disposition) {
    const bool writing = access != FileAccess::read;
    // An appender's descriptor reads too: a shared lock needs it.
    int flags = O_CLOEXEC | (writing ? O_RDWR : O_RDONLY);
    if (access == FileAccess::append) flags |= O_APPEND;
    // O_CREAT alone never changes an existing file, and a file it creates has no holder to
    // clash with.
    if (disposition != FileDisposition::open_existing) flags |= O_CREAT;
    const std::string native = native_path(path);
    const int fd = restart_interrupted([&] { return open(native.c_str(), flags, 0666); });
    if (fd == -1) {
        record_failure(errno);
        return std::nullopt;
    }

    struct stat st;
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;  // a folder does not open as a file on Windows
    else if (!take_share_lock(fd, writing, access, share))
        error = EBUSY;  // stands for the sharing violation Windows gives
    if (error != 0) {
        close(fd);
        record_failure(error);
        return std::nullopt;
    }
    return fd;
}

std::optional<std::uint64_t> size_of(FileHandle handle) {
    struct stat st;
    if (fstat(descriptor(handle), &st) != 0) {
        record_failure(errno);
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(st.st_size);
}

bool seek(FileHandle handle, std::uint64_t offset) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        record_failure(EINVAL);
        return false;
    }
    if (lseek(descriptor(handle), static_cast<off_t>(offset), SEEK_SET) != -1) return true;
    record_failure(errno);
    return false;
}

std::optional<std::uint32_t> read_some(FileHandle handle, void* buffer, std::uint32_t count) {
    const ssize_t n = restart_interrupted([&] { return read(descriptor(handle), buffer, count); });
    if (n < 0) {
        record_failure(errno);
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(n);
}

std::optional<std::uint32_t> write_some(FileHandle handle, const void* data, std::uint32_t count) {
    const ssize_t n = restart_interrupted([&] { return write(descriptor(handle), data, count); });
    if (n < 0) {
        record_failure(errno);
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(n);
}

// False with the cause in errno.
bool cut_or_extend(FileHandle handle) {
    const int fd = descriptor(handle);
    const off_t end = lseek(fd, 0, SEEK_CUR);
    struct stat st;
    if (end == -1 || fstat(fd, &st) != 0) return false;
    if (end <= st.st_size) return ftruncate(fd, end) == 0;
    // Reserve the blocks now, so that a full disk fails here and not at a later write. The
    // call gives its error rather than -1 and errno.
    int error;
    do {
        error = posix_fallocate(fd, st.st_size, end - st.st_size);
    } while (error == EINTR);
    if (error == EOPNOTSUPP || error == EINVAL) return ftruncate(fd, end) == 0;
    errno = error;
    return error == 0;
}

bool set_end(FileHandle handle) {
    if (cut_or_extend(handle)) return true;
    record_failure(errno);
    return false;
}

// Not restarted on EINTR, see restart_interrupted.

void close_file(FileHandle handle) { close(descriptor(handle)); }

}  // namespace

void add_file_functions(Platform& platform) {
    platform.file_open = open_file;
    platform.file_size = size_of;
    platform.file_seek = seek;
    platform.file_read = read_some;
    platform.file_write = write_some;
    platform.file_set_end = set_end;
    platform.file_close = close_file;
}

}  // namespace huebox::posix
