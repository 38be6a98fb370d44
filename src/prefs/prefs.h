// The preference store: the one reader and writer of INI-style settings files. A file is read
// whole at open into its content lines, changed in memory, and written back once, in a
// canonical layout and in place, at close, and only when something changed. This is what the
// rest of the program uses; how the store keeps the lines is src/prefs's own (store_internal.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "text/ascii.h"

namespace huebox {

// Single-byte text as ISO 8859-1 code points to UTF-8, and back ("?" for what does not fit).
std::string latin1_to_utf8(std::string_view text);
std::string utf8_to_latin1(std::string_view text);

// Name matching: equal after folding ASCII A-Z to a-z, no other byte folded.
inline bool names_match(std::string_view a, std::string_view b) {
    return equal_ignoring_ascii_case(a, b);
}

// --- The store ---
//
// One program-wide store holds at most one settings file at a time. Its state:
//
//   closed       after start-up and after close: reads give their defaults, the scans and
//                select_group give false, writes and add_comment do nothing.
//   open         open_file held the file for reading and writing, or create_file holds it to
//                replace its content.
//   read-only    open_file could hold the file for reading only (another program holds it for
//                writing, or it is read-only): reads and writes work in memory as usual, but
//                close discards the changes.
//   deferred     open_file could not open the file at all (missing, or locked): no lines, so
//                reads give their defaults, but writes are taken, and close creates the file at
//                the kept path if anything was written.
//
// While not closed, the store may also be marked so that close discards every change (outcome
// failed), reads and writes going on in memory as usual: discarded, by discard_changes, or out
// of memory, by any operation that ran out of it (memory_failed).
//
// The store reaches the system only through the Platform its callers hand it, like every other
// module: the three operations that touch the file (open_file, create_file, close) take it, and
// nothing else does. Give close the Platform that opened the file, since a FileHandle means
// something only to the backend that made it.
//
// Names are matched with names_match. Every text handed in or out is single-byte, but for the
// values of the *_as_stored operations; a store read from a UTF-8 file (is_utf8) converts both
// ways, and keeps its texts in UTF-8.
//
// Cost: select_group finds its header through an index of the group names, and a run looked up
// more than once gets an index of its keys, so a select, read or write costs about the same in a
// file of any size (only the first look-up in a run walks it); an insertion moves no line.
//
// Out of memory, no operation throws: it does what its contract says for a failed allocation,
// and the store is out of memory (above) until close, so a file never gets a part of an edit,
// nor what a caller built on a read that gave its default for want of memory.
//
// Bounds: a file of 2 GiB or more, or past the bound its caller gives open_file, is held
// read-only with no lines. A store holds at most 2^32 - 2 lines, and its texts, as read and as
// added since open, fit in 4 GiB less 3 bytes; a write or comment beyond either fails as out of
// memory.

// The store's fields are src/prefs's own (StoreFields, store_internal.h). They lie in the
// store's own bytes rather than behind a pointer, so that a store costs no allocation and its
// loops no indirection; store_internal.h checks that they fit. Moving a store moves what it
// holds, its file included: close the one moved to.
struct PreferenceStore {
    PreferenceStore();
    PreferenceStore(PreferenceStore&& other) noexcept;
    ~PreferenceStore();

    alignas(std::max_align_t) std::byte held[64 * sizeof(void*)];
};

// Closes the store (writing back the previous file, as close does), then holds `path`: for
// reading and writing, letting others only read; failing that, for reading only (read-only
// state), letting others only read and then letting them write too. True when the file is held,
// also read-only. False when it could not be opened at all: the store is then deferred on `path`
// and still open, so a later write makes close create the file there. A file too large to hold
// (see Bounds) or one that cannot be read whole (also for want of memory for its bytes or its
// lines, and then memory_failed) is held read-only with no lines, so its content is never
// written over. Out of memory
// before the file is held (the path's copy), also true: the store is open read-only with no
// lines and no file, since a false would have callers create the file over its content.
bool open_file(PreferenceStore& store, const Platform& os, std::string_view path);
// As open_file, and a file larger than max_size bytes is held as one too large to hold: read-only
// with no lines, never parsed. For a file that has no business being large, whose reading would
// cost its size in time and memory at every open.
bool open_file(PreferenceStore& store, const Platform& os, std::string_view path,
               std::uint64_t max_size);
// Closes the store, then holds `path` to replace its content: a missing file is created at once,
// an existing one keeps its bytes until close has written the new content whole (close empties
// it when nothing was written: 0 bytes), and gets them back when that fails, out of memory
// included. True when the file is held; false leaves the store closed (not deferred): the file
// cannot be opened for writing, or its old bytes cannot be kept (out of memory, 2 GiB or more,
// a failed read).
bool create_file(PreferenceStore& store, const Platform& os, std::string_view path);
// As create_file, and the store is a UTF-8 one: texts handed in are converted to UTF-8, and a
// file that gets written is written with the mark.
bool create_utf8_file(PreferenceStore& store, const Platform& os, std::string_view path);
// True when the store's texts are UTF-8: it was read from a file that began with the mark, or
// made by create_utf8_file. False when closed.
bool is_utf8(const PreferenceStore& store);

enum class CloseOutcome {
    written,    // the changes are in the file (for create_file's store, the new content whole)
    unchanged,  // nothing was changed (or no store was open): the file was not touched
    failed,     // changes were made but the file does not hold them: held read-only, a deferred
                // path that could not be created or that another writer filled meanwhile,
                // discarded, no memory, or a failed write (the old bytes are then put back)
};
// Writes the file back when something changed, in the canonical layout and in place (it is
// extended first and cut last, so it never ends up cut or mixed), releases it, and leaves the
// store closed whatever the outcome. Callers that must fail silently may ignore the outcome.
CloseOutcome close(PreferenceStore& store, const Platform& os);

// True when changes made now would reach the file at close: it is held for reading and writing,
// or the store is deferred (close creates the file). False when closed or read-only, once
// discarded, or once an operation ran out of memory.
bool is_writable(const PreferenceStore& store);
// True when the store holds its file read-only because another program holds it for writing, a
// cause that passes when that program lets go; false for a read-only file or a denied access.
bool held_beside_writer(const PreferenceStore& store);
// True once an operation ran out of memory since open: reads may have given their defaults, and
// close discards every change (outcome failed). A discard_changes alone leaves it false.
bool memory_failed(const PreferenceStore& store);
// Marks the store discarded: close then drops every change made since open, also those made
// after this (outcome failed when there are any, or the store is create_file's, which then
// keeps its old bytes; unchanged otherwise): for a caller whose own edit broke off half done.
// Nothing happens when no store is open.
void discard_changes(PreferenceStore& store);

// Makes the first group whose name matches current, the cursor on its header; "" selects the
// leading run. True then. False when no store is open, or when no header matches: the name
// becomes pending (replacing an earlier one) and current group and cursor stay as they were;
// the group is created only by the next write or add_comment, at the end of the file. Out of
// memory, false with nothing pending and nothing moved.
bool select_group(PreferenceStore& store, std::string_view name);
// The first key of the current run whose name matches, trimmed of blanks at both ends; the
// default, untrimmed, only when there is no such key (also while a group is pending or no store
// is open), or out of memory (then "" if even the default cannot be copied). Reads never move
// the current group or the cursor.
std::string read_string(const PreferenceStore& store, std::string_view key,
                        std::string_view default_value);
// As read_string, the value read as decimal digits after blanks and a sign, trailing text
// ignored: no digits give 0, digits beyond 32 bits saturate.
std::int32_t read_integer(const PreferenceStore& store, std::string_view key,
                          std::int32_t default_value);
// Creates a pending group first. Replaces the first matching key of the current run (its name
// takes the caller's letter case), or adds the key at the end of the run: before the next group
// header, at the end of the file, or at the front when the leading run is empty. The key becomes
// the cursor. Nothing happens when no store is open, nor out of memory (the store stays whole).
void write_string(PreferenceStore& store, std::string_view key, std::string_view value);
void write_integer(PreferenceStore& store, std::string_view key, std::int32_t value);

// Values in the file's own encoding, for a caller that must keep every character of a UTF-8
// file, which single-byte text cannot (see is_utf8). The key name is single-byte as elsewhere.
// In a single-byte store they are read_string, current_key_value and write_string. Hazard: the
// value written must already be in the store's encoding; it is stored as it is, unchecked, so
// UTF-8 bytes written into a single-byte store, or single-byte text into a UTF-8 one, change
// what the file says.
std::string read_string_as_stored(const PreferenceStore& store, std::string_view key,
                                  std::string_view default_value);
std::string current_key_value_as_stored(const PreferenceStore& store);
void write_string_as_stored(PreferenceStore& store, std::string_view key, std::string_view value);

// Creates a pending group first, then inserts the comment right after the cursor (at the front
// of the file when there is none: after open, "" or a group scan) and makes it the cursor, so
// comments added in a row keep their order. False when no store is open or out of memory.
bool add_comment(PreferenceStore& store, std::string_view text);

// Group scan: begin_group_scan goes before the first group (dropping a pending name);
// next_group moves the current group, not the cursor, to the next header in file order,
// duplicates and "[]" included; false at the end, the current group then stays.
// current_group_name is "" for the leading run and while no store is open.
bool begin_group_scan(PreferenceStore& store);
bool next_group(PreferenceStore& store);
std::string current_group_name(const PreferenceStore& store);
// Key scan of the current run: begin_key_scan puts the cursor on the current group's header;
// next_key moves it to the next key, skipping comments, never past the next header. Both are
// false while a group is pending or no store is open. The name and the value (trimmed as
// read_string) are "" while the cursor is on no key, and out of memory; so is the group name.
bool begin_key_scan(PreferenceStore& store);
bool next_key(PreferenceStore& store);
std::string current_key_name(const PreferenceStore& store);
std::string current_key_value(const PreferenceStore& store);

}  // namespace huebox
