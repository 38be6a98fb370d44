// Theme files: saving the current look, and reading a theme's settings back.
#include <new>

#include "text/ascii.h"
#include "themes/theme_picture.h"
#include "themes/themes.h"

namespace huebox {
namespace {

// A theme file's information group, which no theme switch writes into the IDE's settings.
constexpr char info_group[] = "_Theme_Info_";
constexpr char author_key[] = "Autor";
constexpr char created_key[] = "Created";
constexpr char web_site_key[] = "AutorWebSite";

void write_theme_info(PreferenceStore& store, std::string_view author, std::string_view created,
                      std::string_view web_site) {
    select_group(store, info_group);
    write_string(store, author_key, author);
    write_string(store, created_key, created);
    write_string(store, web_site_key, web_site);
}

// Where the last component of a path begins.
std::size_t file_name_at(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

bool has_prefs_extension(const std::string& path) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < file_name_at(path)) return false;
    return names_match(std::string_view(path).substr(dot + 1), "prefs");
}

constexpr char save_title[] = "Save active Theme...";

}  // namespace

std::string picture_path(std::string_view theme_path) {
    const std::string path(theme_path);
    return (has_prefs_extension(path) ? path.substr(0, path.size() - 6) : path) + ".png";
}

namespace {

// Why a chosen path is no theme file in themes_dir, for the user to choose again.
std::string refusal(const Platform& os, const std::string& path) {
    const std::string in_themes = themes_dir(os) + path.substr(file_name_at(path));
    return "Unable to save " + path + "!\n" +
           (theme_at(os, in_themes).empty()
                ? "A theme name is a plain file name: without \\ / : * ? \" < > |, no device "
                  "name such as CON or NUL, and no blank at its start or end nor a dot at its end."
                : "Themes are kept in " + themes_dir(os) + ".");
}

// The requester, until the user cancels ("") or settles on a path. Only a theme file in
// themes_dir is taken: the name typed is a path relative to that folder, and "..\..\x" would
// name a file of another program.
std::string choose_theme_path(const Platform& os) {
    const SaveFileRequest request{"Select Themename", themes_dir(os), "newtheme",
                                  "Themes (*.prefs)", "*.prefs"};
    for (;;) {
        std::string path = os.save_file_requester(request);
        if (path.empty()) return path;
        if (!has_prefs_extension(path)) path += ".prefs";
        if (theme_at(os, path).empty()) {
            os.show_message(save_title, refusal(os, path));
            continue;
        }
        if (os.path_kind(path) != PathKind::file) return path;
        if (os.ask_yes_no("Overwrite?",
                          "This Theme does exist allready!\nDo you want To replace it?"))
            return path;
    }
}

// Why create_file could not take `target`, found out by looking at it again.
std::string creation_failure(PreferenceStore& store, const Platform& os,
                             const std::string& target) {
    const std::size_t name_at = file_name_at(target);
    if (name_at > 0 && os.path_kind(target.substr(0, name_at)) != PathKind::folder)
        return "cannot be created: the folder does not exist";
    switch (os.path_kind(target)) {
        case PathKind::folder: return "cannot be written: it is a folder";
        case PathKind::missing:
            return "cannot be created: access is denied, or the path is too long";
        case PathKind::file: break;
    }
    std::string cause = "cannot be written";
    if (!open_file(store, os, target))
        cause += ": another program holds it, or access is denied";
    else if (memory_failed(store))
        cause += ": there is not enough memory";
    else if (held_beside_writer(store))
        cause += ": another program is writing it";
    else if (!is_writable(store))
        cause += ": it is read-only";
    close(store, os);
    return cause;
}

// The theme's name is its file's, the extension left out.
void tell_unsaved(const Platform& os, const std::string& target, const std::string& cause) {
    const std::string file = target.substr(file_name_at(target));
    os.show_message("Error!", "Unable to save the theme " + file.substr(0, file.rfind('.')) +
                                  "!\n" + target + " " + cause + ".");
}

// Whether an entry reads back from a settings file as itself. Texts read from a settings file
// always do; only broken UTF-8 in a theme, once converted (an overlong C0 80 gives a NUL, C0 8D a
// CR), can give a line break inside a text, or a key name that would read as a comment, a
// header or another name. Written, such an entry would add lines that no theme holds.
bool reads_back_as_itself(const ThemeEntry& e, std::string_view value) {
    auto breaks_line = [](std::string_view t) {
        return t.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    };
    const std::string_view key = e.key;
    return !breaks_line(e.group) && e.group.find(']') == std::string::npos && !breaks_line(key) &&
           key.find('=') == std::string_view::npos && !breaks_line(value) &&
           (key.empty() || (!is_blank(key.front()) && key.front() != ';' && key.front() != '[' &&
                            !is_blank(key.back())));
}

}  // namespace

std::string themes_dir(const Platform& os) { return program_dir(os) + "Themes\\"; }

ThemeInfo read_theme_info(PreferenceStore& store) {
    select_group(store, info_group);
    ThemeInfo info;
    info.author = read_string(store, author_key, "");
    info.created = read_string(store, created_key, "");
    info.web_site = read_string(store, web_site_key, "");
    return info;
}

void write_entries(PreferenceStore& store, const ThemeEntries& theme) {
    const bool as_stored = theme.utf8 && is_utf8(store);
    const std::string* selected = nullptr;
    for (const ThemeEntry& e : theme.entries) {
        const std::string value = as_stored || !theme.utf8 ? e.value : utf8_to_latin1(e.value);
        if (!reads_back_as_itself(e, value)) continue;
        if (!selected || e.group != *selected) {
            select_group(store, e.group);
            selected = &e.group;
        }
        if (as_stored)
            write_string_as_stored(store, e.key, value);
        else
            write_string(store, e.key, value);
    }
}

std::string write_theme_file(PreferenceStore& store, const Platform& os, const std::string& path,
                             const ThemeEntries& look, const ThemeInfo& info) {
    // A look that single-byte text cannot hold keeps its characters in a UTF-8 theme file.
    const bool made = look.utf8 ? create_utf8_file(store, os, path) : create_file(store, os, path);
    if (!made) return creation_failure(store, os, path);
    write_theme_info(store, info.author, info.created, info.web_site);
    write_entries(store, look);
    const bool out_of_memory = memory_failed(store);
    if (close(store, os) == CloseOutcome::written) {
        write_theme_picture(os, picture_path(path), look);  // a theme without one still works
        return "";
    }
    return out_of_memory ? "cannot be written: there is not enough memory"
                         : "cannot be written: the disk may be full";
}

void save_theme(AppState& app, PreferenceStore& store, const Platform& os,
                std::string_view theme_path, std::string_view author, std::string_view created,
                std::string_view web_site) {
    std::optional<ThemeEntries> snapshot = capture_theme(app, store, os);
    if (!snapshot) return;
    std::string target = theme_path.empty() ? choose_theme_path(os) : std::string(theme_path);
    if (target.empty()) return;
    const std::string failure = write_theme_file(
        store, os, target, *snapshot,
        {std::string(author), std::string(created), std::string(web_site)});
    if (!failure.empty()) tell_unsaved(os, target, failure);
}

// A theme that cannot be held whole for want of memory is as unreadable as a missing one.
std::optional<ThemeEntries> read_theme_file(PreferenceStore& store, const Platform& os,
                                            std::string_view path) {
    if (!open_file(store, os, path)) {
        close(store, os);
        return std::nullopt;
    }
    std::optional<ThemeEntries> theme;
    try {
        theme.emplace();
        theme->utf8 = is_utf8(store);
        begin_group_scan(store);
        while (next_group(store)) {
            std::string group = current_group_name(store);
            if (names_match(group, info_group)) continue;
            begin_key_scan(store);
            while (next_key(store))
                theme->entries.push_back(
                    {group, current_key_name(store), current_key_value_as_stored(store)});
        }
    } catch (const std::bad_alloc&) {
        theme.reset();
    }
    if (memory_failed(store)) theme.reset();  // a text read as "" is not the theme's
    close(store, os);
    return theme;
}

}  // namespace huebox
