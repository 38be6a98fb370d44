# The release ZIP, end to end: it holds huebox.exe, the shipped themes with their previews (Huebox's
# nine and VS Code's 14, whose names have blanks, "+" and parentheses), the Windows README, the
# changelog and the licence, and nothing else, and SHA256SUMS beside it
# holds its checksum. The exe's version data, icon and manifest, read by Windows' own functions
# from the unzipped file, carry the project's version and licence. Unzipped into a fresh
# folder, its exe installs itself into a fresh portable stand-in IDE; the IDE's Tools menu
# opens the window, which lists every shipped theme and shows each one's preview unscaled; Set
# Theme on a shipped theme brings the IDE back in that theme's background, and Set Theme on the
# MyOwnTheme that the first start captured brings it back in its own.
#
# The ZIP is $HB_PACKAGE, or else the one the windows-package preset makes in build/.

pkg_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
pkg_version=$(hb_version "$pkg_repo")
pkg_zip=${HB_PACKAGE:-$(hb_package_zip "$pkg_repo")}
pkg_dir=$WINEPREFIX/drive_c/Tools/Huebox
pkg_tool='C:\Tools\Huebox\huebox.exe'
pkg_ide_dir="$WINEPREFIX/drive_c/Package IDE"
pkg_ide_folder='C:\Package IDE\'
pkg_log=$pkg_ide_dir/$hb_ide_log_name
pkg_own_bg=12632256  # 0xC0C0C0, not the IDE's built-in background
pkg_switch_to=Nord
pkg_theme_count=23  # Huebox's nine and VS Code's 14 (THEMES.md)
pkg_copyright=$(grep -m 1 '^Copyright ' "$pkg_repo/LICENSE")
pkg_holder=$(sed 's/^Copyright (c) [-0-9, ]* //' <<<"$pkg_copyright")
# The version as the four numbers of a Windows version resource.
pkg_numbers=$pkg_version
while [ "$(tr -cd . <<<"$pkg_numbers" | wc -c)" -lt 3 ]; do pkg_numbers+=.0; done
# The systems the manifest declares, by the identifiers Windows gives them.
pkg_supported_os='{35138b9a-5d96-4fbd-8e2d-a2440225f93a} Windows 7
{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38} Windows 8
{1f676c76-80e1-4239-95bb-83d0f6d0da78} Windows 8.1
{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a} Windows 10 and 11'

# The shipped themes' names, sorted, one a line (names hold blanks).
pkg_names() {
    local file
    for file in "$pkg_repo"/Themes/*.prefs; do
        file=${file##*/}
        echo "${file%.prefs}"
    done | LC_ALL=C sort
}

# Into hb_out: the count of themes in the ZIP, then three of VS Code's that it holds.
pkg_theme_names() {
    local themes
    themes=$(unzip -Z1 "$pkg_zip" | sed -n 's|^Themes/\(.*\)\.prefs$|\1|p')
    hb_out=$(wc -l <<<"$themes"; grep -xF -e 'Dark+' -e 'Light High Contrast' \
        -e 'Solarized (dark)' <<<"$themes" | LC_ALL=C sort)
}

# pkg_value NAME KEY: the value of KEY in the shipped theme NAME.
pkg_value() { hb_theme_value "$pkg_repo/Themes/$1.prefs" "$2"; }

# pkg_crlf NAME FILE: passes when every line of FILE ends with CR LF.
pkg_crlf() {
    local lines crlf
    if [ ! -f "$2" ]; then
        hb_fail "$1" "there is no ${2##*/}"
        return
    fi
    lines=$(wc -l <"$2")
    crlf=$(grep -c $'\r$' "$2")
    if [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] && [ "$(tail -c 1 "$2" | od -An -c)" = '  \n' ]
    then
        hb_pass "$1"
    else
        hb_fail "$1" "$crlf of $lines lines end with CR LF"
    fi
}

pkg_contents() {
    local name="package: holds huebox.exe, README.txt, CHANGELOG.md, LICENSE, the themes, previews"
    local expected found
    expected=$( { printf '%s\n' huebox.exe README.txt CHANGELOG.md LICENSE
        pkg_names | sed 's|.*|Themes/&.prefs\nThemes/&.png|'; } | LC_ALL=C sort)
    found=$(unzip -Z1 "$pkg_zip" | grep -v '/$' | LC_ALL=C sort)
    if [ "$found" = "$expected" ]; then
        hb_pass "$name"
    else
        hb_fail "$name" "differences (< expected, > found):" \
            "$(diff <(echo "$expected") <(echo "$found") | grep '^[<>]')"
    fi
    hb_check "package: holds $pkg_theme_count themes, VS Code's among them" \
        "$pkg_theme_count
Dark+
Light High Contrast
Solarized (dark)" pkg_theme_names

    rm -rf "$pkg_dir"
    mkdir -p "$pkg_dir"
    if ! unzip -q "$pkg_zip" -d "$pkg_dir"; then
        hb_fail "package: unzips" "$pkg_zip"
        return 1
    fi
    if diff -r "$pkg_repo/Themes" "$pkg_dir/Themes" >/dev/null; then
        hb_pass "package: its themes and previews are the shipped ones, byte for byte"
    else
        hb_fail "package: its themes and previews are the shipped ones, byte for byte" \
            "$(diff -rq "$pkg_repo/Themes" "$pkg_dir/Themes")"
    fi
    pkg_crlf "package: README.txt has CR LF line ends" "$pkg_dir/README.txt"
    pkg_crlf "package: CHANGELOG.md has CR LF line ends" "$pkg_dir/CHANGELOG.md"
    pkg_crlf "package: LICENSE has CR LF line ends" "$pkg_dir/LICENSE"
    if grep -q "^Huebox $pkg_version," "$pkg_dir/README.txt" &&
        grep -qF 'MyOwnTheme' "$pkg_dir/README.txt" &&
        grep -qF '%APPDATA%\huebox\huebox.prefs' "$pkg_dir/README.txt" &&
        grep -qF '%APPDATA%\huebox\huebox.log' "$pkg_dir/README.txt"; then
        hb_pass "package: README.txt names the version, the way back, the state file and the log"
    else
        hb_fail "package: README.txt names the version, the way back, the state file and the log"
    fi
    if [ "$(head -n 1 "$pkg_dir/LICENSE")" = $'MIT License\r' ] &&
        grep -qF 'Copyright (c) 2026 The Huebox developers' "$pkg_dir/LICENSE"; then
        hb_pass "package: LICENSE is the MIT licence of the Huebox developers"
    else
        hb_fail "package: LICENSE is the MIT licence of the Huebox developers"
    fi
}

# pkg_lines_in NAME EXPECTED: passes when each line of EXPECTED is a line of hb_out.
pkg_lines_in() {
    local missing
    missing=$(grep -vxF -f <(echo "$hb_out") <<<"$2")
    if [ -z "$missing" ]; then
        hb_pass "$1"
    else
        hb_fail "$1" "missing:" "$missing" "found:" "$hb_out"
    fi
}

# From the manifest in pkg_manifest, into hb_out: the version of its own identity; the
# identifiers of the systems it declares, sorted.
pkg_manifest_version() {
    hb_out=$(grep -o '<assemblyIdentity [^>]*name="Huebox"[^>]*>' <<<"$pkg_manifest" |
        grep -o 'version="[^"]*"')
}
pkg_manifest_systems() {
    hb_out=$(grep -o '<supportedOS Id="[^"]*"' <<<"$pkg_manifest" | cut -d '"' -f 2 |
        LC_ALL=C sort)
}

# What Explorer and the loader read from the unzipped exe, and the files beside and in the ZIP
# that say which release it is.
pkg_metadata() {
    local name newest sums
    name="package: huebox.exe's version data has the project's version and the licence's holder"
    if hb_robot version-info "$pkg_tool"; then
        pkg_lines_in "$name" "file-version $pkg_numbers
product-version $pkg_numbers
FileVersion=$pkg_version
ProductVersion=$pkg_version
CompanyName=$pkg_holder
LegalCopyright=$pkg_copyright"
    else
        hb_fail "$name" "$hb_err"
    fi

    # Explorer's large views need the 256 image, which Windows expects PNG-compressed.
    hb_check "package: huebox.exe's icon has 16, 32 and 48 pixel bitmaps and a 256 pixel PNG" \
        "16x16 32-bit bmp
32x32 32-bit bmp
48x48 32-bit bmp
256x256 32-bit png" hb_robot icon-images "$pkg_tool"

    if hb_robot manifest "$pkg_tool"; then
        pkg_manifest=$(tr '\r\n' '  ' <<<"$hb_out")
        hb_check "package: huebox.exe's manifest names the project's version" \
            "version=\"$pkg_numbers\"" pkg_manifest_version
        hb_check "package: huebox.exe's manifest declares Windows 7, 8, 8.1 and 10/11" \
            "$(cut -d ' ' -f 1 <<<"$pkg_supported_os" | LC_ALL=C sort)" pkg_manifest_systems
    else
        hb_fail "package: huebox.exe has a manifest" "$hb_err"
    fi

    name="package: SHA256SUMS beside the ZIP holds the ZIP's checksum"
    sums=$(dirname "$pkg_zip")/SHA256SUMS
    if [ "$(cut -d ' ' -f 3- "$sums" 2>/dev/null)" = "${pkg_zip##*/}" ] &&
        (cd "$(dirname "$pkg_zip")" && sha256sum --status -c SHA256SUMS); then
        hb_pass "$name"
    else
        hb_fail "$name" "SHA256SUMS: $(cat "$sums" 2>&1)" "the ZIP: $(sha256sum "$pkg_zip")"
    fi

    # Keep a Changelog's form: the unreleased changes first, then the newest release.
    name="package: CHANGELOG.md opens with [Unreleased], then the release of this version"
    newest=$(grep -a '^## ' "$pkg_dir/CHANGELOG.md" 2>&1 | head -n 2 | tr -d '\r')
    if [[ $newest =~ ^'## [Unreleased]'$'\n''## ['([^]]*)'] - '[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] &&
        [ "${BASH_REMATCH[1]}" = "$pkg_version" ]; then
        hb_pass "$name"
    else
        hb_fail "$name" "its first headings:" "$newest"
    fi
}

pkg_lay_out() {
    hb_find_appdata
    hb_clear_user_files
    rm -rf "$pkg_ide_dir"
    mkdir -p "$pkg_ide_dir"
    cp "$(hb_built PureBasic.exe)" "$pkg_ide_dir/"
    # A look of the user's own, so the first window start keeps it as MyOwnTheme.
    hb_write_lines "$pkg_ide_dir/PureBasic.prefs" '[Global]' 'CurrentTheme = SilkTheme.zip' \
        '[Editor]' "BackgroundColor = $pkg_own_bg" 'NormalTextColor = 0' \
        'EditorFontName = Courier New' 'EditorFontSize = 10'
}

pkg_install() {
    hb_install "package install" "$pkg_tool" "$pkg_ide_folder" 6 "$hb_install_success" ||
        return 1
    local name="package install: both tool entries start the unzipped huebox.exe" count
    count=$(grep -acxF "Command = $pkg_tool"$'\r' "$pkg_ide_dir/tools.prefs")
    if [ "$count" = 2 ]; then
        hb_pass "$name"
    else
        hb_fail "$name" "$count entries do"
    fi
}

# pkg_open_window NAME: the IDE's Tools menu opens the window, whose list gets filled.
pkg_open_window() {
    if ! hb_robot menu $hb_ide_class Huebox || ! hb_robot wait-window $hb_main 15000 ||
        ! hb_poll 5000 eval 'hb_text $hb_theme_list && [ -n "$hb_out" ]'; then
        hb_fail "$1: Tools > Huebox opens the window" "$hb_err"
        return 1
    fi
}

# pkg_picture_at NAME X Y: the pixel of the shipped preview shrunk to half, as the window shows
# it, as R,G,B in pkg_drawn: the mean of its 2 x 2 pixels.
pkg_picture_at() {
    pkg_drawn=$(convert "$pkg_repo/Themes/$1.png" -scale 50% -crop "1x1+$2+$3" -depth 8 txt:- \
        2>>"$HB_TMP/wine.log" | sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p')
    [ -n "$pkg_drawn" ]
}

# pkg_preview NAME: selecting the shipped theme shows its author and its 1540 x 866 picture
# shrunk to 770 x 433 in a box of that size plus its border.
pkg_preview() {
    local name="package window: $1" author point x y shown=()
    author=$(pkg_value "$1" Autor)
    if ! hb_select "$1" "$author"; then
        hb_fail "$name: selected, its author shows" "found: $hb_out $hb_err"
        return 1
    fi
    hb_check "$name: the box fits the preview shrunk to 770 x 433, plus its border" \
        "240 10 774 437" hb_robot child-rect $hb_main $hb_preview_box
    # Inside the border, which starts at (242, 12): the corners and the middle of the picture.
    for point in 0,0 769,0 384,216 0,432 769,432; do
        IFS=, read -r x y <<<"$point"
        pkg_picture_at "$1" $x $y && hb_rgb $hb_main $((242 + x)) $((12 + y)) &&
            hb_near "$hb_pixel" "$pkg_drawn" 0 || shown+=("($x, $y): $hb_pixel, not $pkg_drawn")
    done
    if [ ${#shown[@]} -eq 0 ]; then
        hb_pass "$name: the preview shows as drawn"
    else
        hb_fail "$name: the preview shows as drawn" "${shown[@]}"
    fi
}

pkg_window() {
    local name names
    if ! pkg_open_window "package window"; then
        return 1
    fi
    hb_check "package window: lists every shipped theme and the captured MyOwnTheme" \
        "$( { pkg_names; echo MyOwnTheme; } | LC_ALL=C sort)" hb_sorted_items
    hb_check "package window: MyOwnTheme, the IDE's own look, is selected" MyOwnTheme \
        hb_text $hb_theme_list
    mapfile -t names < <(pkg_names)
    for name in "${names[@]}"; do
        pkg_preview "$name"
    done
}

# pkg_set_theme NAME AUTHOR BG: Set Theme on NAME (whose author data is AUTHOR) closes the
# window and the IDE, which comes back showing the background BG.
pkg_set_theme() {
    local name="Set Theme $1 from the package" lines
    lines=$(wc -l <"$pkg_log")
    if ! hb_select "$1" "$2" || ! hb_enabled_is $hb_set_theme_button 1; then
        hb_fail "$name" "$1 not selectable: $hb_out $hb_err"
        return 1
    fi
    hb_window_screenshot "60-window-$1" $hb_main
    hb_robot click $hb_main $hb_set_theme_button
    # The IDE's log gains two lines: it closed and started again.
    if ! hb_robot wait-gone $hb_main 5000 ||
        ! hb_poll 15000 hb_has_lines "$pkg_log" $((lines + 2)) ||
        ! hb_robot wait-window $hb_ide_class 10000; then
        hb_fail "$name: the IDE closes and comes back" "log:" "$(cat "$pkg_log")" "$hb_err"
        return 1
    fi
    if hb_poll 3000 hb_ide_bg_is "$3"; then
        hb_pass "$name: the IDE comes back in its background"
    else
        hb_fail "$name: the IDE comes back in its background" "pixel: $hb_out, expected $3"
    fi
}

pkg_road() {
    hb_start 120 "${pkg_ide_folder}PureBasic.exe" /PORTABLE
    if ! hb_robot wait-window $hb_ide_class 15000 || ! hb_poll 3000 hb_ide_bg_is $pkg_own_bg; then
        hb_fail "package: the portable IDE starts in its own look" "$hb_out $hb_err"
        return 1
    fi
    hb_pass "package: the portable IDE starts in its own look"
    pkg_window || return 1
    pkg_set_theme $pkg_switch_to "$(pkg_value $pkg_switch_to Autor)" \
        "$(pkg_value $pkg_switch_to BackgroundColor)" || return 1
    hb_window_screenshot "60-ide-$pkg_switch_to" $hb_ide_class
    # The way back that the README promises.
    pkg_open_window "package window again" || return 1
    pkg_set_theme MyOwnTheme "" $pkg_own_bg || return 1
    hb_close_ide
    hb_expect_end "package: closing the IDE leaves nothing running" 5000 PureBasic.exe
    hb_expect_end "package: no huebox.exe left running" 5000 huebox.exe
}

if [ ! -f "$pkg_zip" ]; then
    hb_fail "package: $pkg_zip is built" \
        "(cmake --preset windows-package && cmake --build --preset windows-package;" \
        "scripts/test.sh does it)"
elif hb_need_helpers "package"; then
    hb_end_leftovers PureBasic.exe huebox.exe
    if pkg_contents; then
        pkg_metadata
        pkg_lay_out && pkg_install && pkg_road
    fi
    hb_end_leftovers huebox.exe PureBasic.exe
fi
