// The file side of the store: opening with the share-mode fallbacks and reading, creating, and
// the in-place write-back at close.
#include <algorithm>
#include <cstring>
#include <new>

#include "prefs/store_internal.h"

namespace huebox {
namespace {

// The store keeps sizes in 32 bits on the way to the system; larger files are refused.
constexpr std::uint64_t max_file_size = 0x7FFFFFFF;
constexpr std::uint32_t max_chunk = 1u << 30;

bool write_all(const Platform& os, FileHandle h, const char* data, std::size_t size) {
    while (size > 0) {
        auto n = static_cast<std::uint32_t>(std::min<std::size_t>(size, max_chunk));
        std::optional<std::uint32_t> written = os.file_write(h, data, n);
        if (!written || *written == 0 || *written > n) return false;
        data += *written;
        size -= *written;
    }
    return true;
}

bool cut_at(const Platform& os, FileHandle h, std::uint64_t size) {
    return os.file_seek(h, size) && os.file_set_end(h);
}

// Rewrites the whole file in place. The file never ends up truncated or mixed: it is extended
// before anything is overwritten (so a full disk fails first), cut only once everything is
// written, and on any failure the old bytes go back. True when the new bytes are in place.
bool replace_content(const Platform& os, FileHandle h, const char* data, std::size_t size,
                     const char* old_data, std::size_t old_size) {
    if (size > old_size && !cut_at(os, h, size)) {
        cut_at(os, h, old_size);  // nothing was overwritten yet
        return false;
    }
    if (os.file_seek(h, 0) && write_all(os, h, data, size) &&
        (size >= old_size || cut_at(os, h, size)))
        return true;
    if (os.file_seek(h, 0)) write_all(os, h, old_data, old_size);
    cut_at(os, h, old_size);
    return false;
}

// Reads the file the store now holds. A file that cannot be held whole (too large, out of
// memory, a failed read) is kept read-only with no nodes, so close never writes an empty list
// over it; out of memory, the store says so, since its reads then give defaults the file does
// not hold.
void read_held_file(StoreFields& store, const Platform& os, std::uint64_t max_size) {
    FileHandle h = *store.file;
    std::optional<std::uint64_t> size = os.file_size(h);
    if (!size || *size > std::min(max_size, max_file_size)) {
        store.read_only = true;
        return;
    }
    auto total = static_cast<std::uint32_t>(*size);
    if (total == 0) return;
    store.content.reset(new (std::nothrow) char[total]);
    if (!store.content) {
        store.read_only = true;
        store.out_of_memory = true;
        return;
    }
    char* buffer = store.content.get();
    std::uint32_t got = 0;
    if (total >= 3) {
        std::optional<std::uint32_t> n = os.file_read(h, buffer, 3);
        if (n && *n == 3 && std::memcmp(buffer, "\xEF\xBB\xBF", 3) == 0) {
            store.utf8 = true;
            got = 3;
        } else if (!os.file_seek(h, 0)) {
            store.read_only = true;
            return;
        }
    }
    if (total > got) {
        std::optional<std::uint32_t> n = os.file_read(h, buffer + got, total - got);
        if (!n) {
            store.read_only = true;
            return;
        }
        got += *n;
    }
    store.content_size = got;
    if (!parse_content(store)) {
        store.read_only = true;
        store.out_of_memory = true;
        store.content.reset();
        store.content_size = 0;
        store.utf8 = false;
    }
}

// The bytes of the file create_file now holds, exactly, for close to put back should the new
// content fail (see replace_content). False when they cannot all be had.
bool keep_replaced_bytes(StoreFields& store, const Platform& os) {
    const FileHandle h = *store.file;
    std::optional<std::uint64_t> size = os.file_size(h);
    if (!size || *size > max_file_size) return false;
    const auto total = static_cast<std::uint32_t>(*size);
    if (total == 0) return true;
    store.content.reset(new (std::nothrow) char[total]);
    if (!store.content) return false;
    for (std::uint32_t got = 0; got < total;) {
        std::optional<std::uint32_t> n = os.file_read(h, store.content.get() + got, total - got);
        if (!n || *n == 0 || *n > total - got) return false;
        got += *n;
    }
    store.content_size = total;
    return true;
}

CloseOutcome write_back(StoreFields& store, const Platform& os) {
    if (!store.modified && !store.created) return CloseOutcome::unchanged;
    if ((store.file && store.read_only) || store.discarded || store.out_of_memory)
        return CloseOutcome::failed;
    if (!store.file) {
        // A file created at the deferred path since open is another writer's newer content: it
        // is never replaced, only an absent or still empty file is written.
        store.file = os.file_open(*store.deferred_path, FileAccess::read_write, FileShare::read,
                                  FileDisposition::open_always);
        if (!store.file) return CloseOutcome::failed;
        std::optional<std::uint64_t> size = os.file_size(*store.file);
        if (!size || *size != 0) return CloseOutcome::failed;
    }
    // A created store that nothing was written into empties its file.
    const std::size_t size = store.modified ? canonical_size(store) : 0;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size ? size : 1]);
    if (!buffer) return CloseOutcome::failed;
    if (store.modified) write_canonical(store, buffer.get());
    return replace_content(os, *store.file, buffer.get(), size, store.content.get(),
                           store.content_size)
               ? CloseOutcome::written
               : CloseOutcome::failed;
}

// open_file past the close: the three opens in turn, then the read.
bool open_and_read(StoreFields& store, const Platform& os, std::string p, std::uint64_t max_size) {
    store.file =
        os.file_open(p, FileAccess::read_write, FileShare::read, FileDisposition::open_existing);
    if (!store.file) {
        store.read_only = true;
        store.file =
            os.file_open(p, FileAccess::read, FileShare::read, FileDisposition::open_existing);
    }
    if (!store.file) {
        // Only this open lets others write: it succeeds where another program holds the file
        // for writing, which the open above does not allow.
        store.file = os.file_open(p, FileAccess::read, FileShare::read_write,
                                  FileDisposition::open_existing);
        store.beside_writer = store.file.has_value();
    }
    if (!store.file) {
        store.read_only = false;
        store.deferred_path = std::move(p);
        return false;
    }
    read_held_file(store, os, max_size);
    return true;
}

}  // namespace

bool open_file(PreferenceStore& store, const Platform& os, std::string_view path) {
    return open_file(store, os, path, max_file_size);
}

bool open_file(PreferenceStore& store, const Platform& os, std::string_view path,
               std::uint64_t max_size) {
    close(store, os);
    StoreFields& s = fields(store);
    try {
        return open_and_read(s, os, std::string(path), max_size);
    } catch (const std::bad_alloc&) {
        // Only the path's copy (here or in the platform) can fail so. Taken as held read-only
        // with no nodes rather than as missing: a caller would create the file over its content.
        if (s.file) os.file_close(*s.file);
        s = StoreFields{};
        s.read_only = true;
        s.out_of_memory = true;
        return true;
    }
}

bool create_file(PreferenceStore& store, const Platform& os, std::string_view path) {
    close(store, os);
    StoreFields& s = fields(store);
    try {
        s.file = os.file_open(std::string(path), FileAccess::read_write, FileShare::read,
                              FileDisposition::open_always);
    } catch (const std::bad_alloc&) {
    }
    if (!s.file) return false;
    if (!keep_replaced_bytes(s, os)) {
        os.file_close(*s.file);
        s = StoreFields{};
        return false;
    }
    s.created = true;
    return true;
}

CloseOutcome close(PreferenceStore& store, const Platform& os) {
    StoreFields& s = fields(store);
    CloseOutcome outcome = CloseOutcome::unchanged;
    if (is_open(s)) {
        try {
            outcome = write_back(s, os);
        } catch (const std::bad_alloc&) {
            outcome = CloseOutcome::failed;  // the platform's copy of the deferred path
        }
        if (s.file) os.file_close(*s.file);
    }
    s = StoreFields{};
    return outcome;
}

bool is_writable(const PreferenceStore& store) {
    const StoreFields& s = fields(store);
    if (s.out_of_memory || s.discarded) return false;
    return s.file ? !s.read_only : s.deferred_path.has_value();
}

bool memory_failed(const PreferenceStore& store) { return fields(store).out_of_memory; }

void discard_changes(PreferenceStore& store) {
    StoreFields& s = fields(store);
    if (is_open(s)) s.discarded = true;
}

bool held_beside_writer(const PreferenceStore& store) {
    const StoreFields& s = fields(store);
    return s.file && s.beside_writer;
}

bool create_utf8_file(PreferenceStore& store, const Platform& os, std::string_view path) {
    if (!create_file(store, os, path)) return false;
    fields(store).utf8 = true;
    return true;
}

bool is_utf8(const PreferenceStore& store) { return fields(store).utf8; }

}  // namespace huebox
