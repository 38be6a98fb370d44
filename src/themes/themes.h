// Themes: the catalogue of IDE settings a theme is made of, capturing them from the IDE's
// settings file, theme files (save and read), and the switch applied as the IDE exits.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.h"
#include "base/state_file.h"
#include "platform/platform.h"
#include "prefs/prefs.h"

namespace huebox {

// One setting a theme carries.
struct ThemeEntry {
    std::string group;
    std::string key;
    std::string value;
};

// A theme's settings in order, and the encoding of their values. Group and key names are always
// single-byte.
struct ThemeEntries {
    std::vector<ThemeEntry> entries;
    bool utf8 = false;  // the values are UTF-8, as a UTF-8 file holds them; else single-byte
};

struct CatalogueRow {
    std::string_view group;
    std::string_view key;
    std::string_view default_value;
};

// The catalogue's 46 rows in order, grouped: "Global", "Editor", "ToolsPanel".
std::span<const CatalogueRow> theme_key_catalogue();

// Whether a theme may set this key of the IDE's settings: a catalogue key, or in "Editor" and
// "ToolsPanel" any key whose name ends in "Color" (a colour a newer IDE may add). Names compare
// as the IDE compares them, ignoring letter case. Theme files are passed around by anyone, and a
// theme is there to change the look: any other key (a tool's path, say) is not a theme's to set.
bool is_look_entry(std::string_view group, std::string_view key);

// The IDE's current look from ide_prefs_path, 46 entries in catalogue order, or nothing when the
// file cannot be opened. Sets used_theme to "Default" when every value is the default. The
// values are single-byte unless the file is UTF-8 and one of them holds what single-byte text
// cannot: then they are all UTF-8, as the file holds them.
std::optional<ThemeEntries> capture_theme(AppState& app, PreferenceStore& store,
                                          const Platform& os);

// program_dir + "Themes\".
std::string themes_dir(const Platform& os);

// Whether themes_dir + name + ".prefs" names a theme file there and nothing else, and the state
// file gives the name back as it is: a plain file name, not empty, with none of \ / : < > " | ?
// * nor a control character, no blank at its start, no blank or dot at its end ("." and ".."
// included), and no device name (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, CONIN$, CONOUT$,
// also with an extension, in any letter case), which Windows would open in the file's place.
bool is_plain_theme_name(std::string_view name);
// The name of the theme file at `path`: N when the path is themes_dir + N + ".prefs" (the folder
// compared as Windows compares them, the extension in any letter case) with N a plain name;
// "" for any other path.
std::string theme_at(const Platform& os, std::string_view path);

// A theme's author data, as the Save panel's fields gave them.
struct ThemeInfo {
    std::string author;
    std::string created;
    std::string web_site;
};
// The information group of the theme file the store holds, each text "" when missing. Selects
// that group.
ThemeInfo read_theme_info(PreferenceStore& store);

// The picture beside a theme file: its path with ".png" for ".prefs".
std::string picture_path(std::string_view theme_path);

// Writes `look` to `path` as a saved theme is laid out: the information group, then the
// entries in their order; a UTF-8 file (with the mark) for a UTF-8 look. An existing file keeps
// its bytes unless the whole theme is written. Once it is, its picture is drawn beside it
// (write_theme_picture: never over a picture the user put there). Quiet: "" once written, else
// the cause, as a message would give it after the path ("cannot be written: it is read-only").
std::string write_theme_file(PreferenceStore& store, const Platform& os, const std::string& path,
                             const ThemeEntries& look, const ThemeInfo& info);

// Captures the current look and writes it as a theme file to theme_path, or, when that is "",
// to a path the user chooses: in themes_dir under a plain name (any other is refused with a
// message and the requester shown again), asking before replacing a file. A UTF-8 capture makes
// a UTF-8 theme file (with the mark), in the same layout. An existing file keeps its bytes
// unless the whole new theme is written. A theme that cannot be written is named in a message
// with the cause (hazard: a message box, which waits for the user); a look that cannot be
// captured, or a cancelled requester, writes nothing and says nothing.
void save_theme(AppState& app, PreferenceStore& store, const Platform& os,
                std::string_view theme_path, std::string_view author, std::string_view created,
                std::string_view web_site);


// Every key of every group but the information group, in file order; nothing when it cannot be
// opened. A UTF-8 file gives its values as it holds them (utf8).
std::optional<ThemeEntries> read_theme_file(PreferenceStore& store, const Platform& os,
                                            std::string_view path);
// As read_theme_file, keeping only the entries that pass is_look_entry: what a switch writes.
std::optional<ThemeEntries> read_theme_look(PreferenceStore& store, const Platform& os,
                                            std::string_view path);

// The "End" run: consumes a pending switch, waits for the IDE to go, writes the theme into its
// settings file and starts it again. A request whose clearing cannot be written is left alone:
// nothing is switched or started. Once one is consumed, the IDE is started again on every way
// out, out of memory too, unless its window never goes.
void apply_pending_theme(AppState& app, PreferenceStore& store, const Platform& os);

// Writes the entries into the open store, selecting each run of one group once. UTF-8 values go
// into a UTF-8 store as they are, and into a single-byte one converted as any text is.
void write_entries(PreferenceStore& store, const ThemeEntries& theme);

// --- Keeping looks (no theme file is ever replaced here) ---

// Whether `theme` holds `look`: each of the catalogue's 46 values the same, names matched
// ignoring letter case. A key that one lacks is "" there, and of a key held twice the last
// counts, as a switch writes them; values of the two encodings are compared as the same text.
// Other keys are not looked at, so a theme file with more keys may hold the look.
bool holds_look(const ThemeEntries& theme, const ThemeEntries& look);

// The first-use capture's way back for the IDE named by ide_exe_path: `look` (its capture)
// goes to "MyOwnTheme", or, when that file holds another look, to "MyOwnTheme (<the IDE's
// folder name>)", then the same with 2, 3 and so on; a file that holds the look already is
// left as it is, so every start until a theme is set ends on the same name. The result is that
// theme's name, also when the save fails (a missing Themes folder: nothing is written). Reads
// each file in the walk once; a folder or unreadable file counts as another look.
std::string keep_first_look(AppState& app, PreferenceStore& store, const Platform& os,
                            const ThemeEntries& look);

// The "End" run's keeping, after the IDE has gone and before a theme is written over its look:
// when no theme file in Themes holds the look of settings_path, it is saved there as
// "My look <yyyy-mm-dd>" (the local date), or that with 2, 3 and so on when the name is taken.
// Reads every *.prefs of Themes once. While another program holds the settings for writing it
// waits as open_file_for_update(at_once) does (at most 5 s); a settings file that is missing or
// cannot be written keeps nothing. A failed save (no write access) does not stop the switch.
void keep_unsaved_look(const AppState& app, PreferenceStore& store, const Platform& os,
                       const std::string& settings_path);

}  // namespace huebox
