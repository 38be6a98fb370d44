// Theme import: turns a colour theme of another editor into the 46 catalogue entries of a theme
// of the IDE. It reads VS Code colour themes (JSON with comments and trailing commas, following
// "include") and base16/base24 schemes (YAML, the current "palette" form and the older flat
// one), maps their roles to the catalogue's keys by the tables in mapping.cpp (THEMES.md shows
// them), derives the keys a source has no role for from what it has (derive.cpp), and keeps the
// fonts of the look it is given. It only reads: writing the theme file is the caller's.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "themes/themes.h"

namespace huebox {

struct ImportedTheme {
    std::string name;    // the source's "name" (a VS Code theme without one: its manifest's label),
                         // or its file name, as a valid single-byte file name
    std::string author;  // the source's author, single-byte; "" when it names none
    ThemeEntries entries;  // the 46 catalogue entries in catalogue order
};

struct ImportResult {
    std::optional<ImportedTheme> theme;  // nothing on a refusal
    std::string error;  // on a refusal: "<file>: ..." ("<file>: line L, column C: ..." for a
                        // JSON or YAML syntax error); "" with a theme
};

// Imports the theme file at path (a Windows path; a VS Code theme's includes are read relative to
// the file that names them; without a "type" the kind, and without a "name" the name, come from the
// extension's "package.json" beside the theme or one folder up, when there is one: its "uiTheme"
// and its "label", a "%key%" label read from the "package.nls.json" beside it; the manifest is read
// once). fonts_from is the IDE's current look, or the catalogue's defaults outside the IDE: its
// font keys and "CurrentTheme" are kept as they are (with its encoding); a key it lacks takes the
// catalogue default. Every colour key gets a colour of the source. Refuses, naming the file and the
// fault: a file that cannot be read or is over 4 MiB, a syntax error, nesting deeper than 64, an
// include loop or includes deeper than 8, a colour that does not parse, a missing background or
// text colour (a VS Code theme of a known kind has VS Code's defaults), and anything that is
// neither format. Reads through os only; writes nothing. The caller writes "_Theme_Info_" (author,
// today's date) with the entries.
ImportResult import_theme_file(const Platform& os, const std::string& path,
                               const ThemeEntries& fonts_from);

}  // namespace huebox
