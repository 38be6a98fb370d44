# Importing themes of other editors in the real window: a base16 scheme chosen in the open-file
# requester of "Import Theme...", then two files at once, and a VS Code theme dropped onto the
# window (WM_DROPFILES, as the shell sends it), alone and with another. Each becomes a theme file in Themes with the IDE's fonts, the source's
# author and today's date, and is listed, selected and previewed at once. A file that is no
# theme is named in a message box and nothing is written; dropping a theme again asks before
# replacing it, and No leaves it as it was.

im_root="$WINEPREFIX/drive_c/Import"
im_tool_dir=$im_root/Tool
im_themes=$im_tool_dir/Themes
im_sources=$im_root/Sources
im_sources_win='C:\Import\Sources\'
im_ide='C:\Import\IDE\PureBasic.exe'
im_own_sources=$here/../import/sources

im_lay_out() {
    hb_find_appdata
    hb_clear_user_files
    rm -rf "$im_root"
    mkdir -p "$im_themes" "$im_root/IDE" "$im_sources" "$hb_appdata/huebox"
    cp "$HB_EXE" "$im_tool_dir/"
    cp "$im_own_sources/lantern.yaml" "$im_own_sources/harbour-night-color-theme.json" \
        "$im_sources/"
    printf '{\n  "name": "Broken",\n  "colors": {\n}}}\n' >"$im_sources/broken.json"
    hb_write_lines "$im_root/IDE/PureBasic.prefs" '[Editor]' 'BackgroundColor = 13434879' \
        'EditorFontName = Consolas' 'EditorFontSize = 11' '[ToolsPanel]' 'Font = Tahoma'
    hb_write_lines "$im_themes/Old.prefs" '[_Theme_Info_]' 'Autor = Old author'
    # A theme in use, so the window start captures nothing.
    hb_write_lines "$hb_appdata/huebox/huebox.prefs" "[$im_ide]" \
        'Path_To_Prefs = C:\Import\IDE\PureBasic.prefs' 'UsedTheme = Old'
}

# im_expect_theme NAME FILE AUTHOR: FILE is a whole theme (53 lines) by AUTHOR, created today,
# with no web address and the IDE's fonts.
im_expect_theme() {
    local name=$1 file=$2 found
    if ! hb_poll 5000 hb_has_lines "$file" 53; then
        hb_fail "$name: written" "no 53-line $file"
        return 1
    fi
    found="$(hb_theme_value "$file" Autor)|$(hb_theme_value "$file" Created)|"
    found+="$(hb_theme_value "$file" AutorWebSite)|$(hb_theme_value "$file" EditorFontName)|"
    found+="$(hb_theme_value "$file" EditorFontSize)|$(hb_theme_value "$file" Font)"
    if [ "$found" = "$3|$(date +%d.%m.%Y)||Consolas|11|Tahoma" ]; then
        hb_pass "$name: written by ${3:-no one}, today, the IDE's fonts kept"
    else
        hb_fail "$name: written by ${3:-no one}, today, the IDE's fonts kept" "found: $found"
    fi
}

# im_shown NAME THEME AUTHOR: THEME is listed, selected and previewed.
im_shown() {
    if hb_poll 5000 hb_text_is $hb_info_author "$3" && hb_text_is $hb_theme_list "$2"; then
        hb_pass "$1: listed, selected and previewed"
    else
        hb_fail "$1: listed, selected and previewed" "found: $hb_out $hb_err"
    fi
}

im_open() {
    PB_TOOL_IDE=$im_ide hb_start 120 "$im_tool_dir/huebox.exe" Menu
    if ! hb_robot wait-window $hb_main 15000; then
        hb_fail "import: the window opens" "$hb_err"
        return 1
    fi
    hb_check "import: the button" "Import Theme..." hb_text $hb_import_theme_button
}

im_through_requester() {
    local name="import of a base16 scheme through the requester"
    hb_robot click $hb_main $hb_import_theme_button
    # The open requester has the save requester's file-name box.
    if ! hb_robot save-as "${im_sources_win}lantern.yaml" 10000; then
        hb_fail "$name: the requester takes the file" "$hb_err"
        return 1
    fi
    im_expect_theme "$name" "$im_themes/Lantern.prefs" 'Huebox test data' || return 1
    im_shown "$name" Lantern 'Huebox test data'
    hb_check "$name: Set Theme enabled for it" 1 hb_robot is-enabled $hb_main $hb_set_theme_button
    hb_window_screenshot 55-import-lantern $hb_main
}

im_bad_file() {
    local name="import of a file that is no theme" snapshot=$HB_TMP/import.before lines
    hb_snapshot "$im_root" >"$snapshot"
    hb_robot click $hb_main $hb_import_theme_button
    if ! hb_robot save-as "${im_sources_win}broken.json" 10000 || ! hb_robot dialog-text 10000
    then
        hb_fail "$name: a message" "$hb_err"
        return 1
    fi
    mapfile -t lines <<<"$hb_out"
    if [ "${lines[0]}" = 'Import Theme...' ] &&
        [[ "${lines[1]}" == "${im_sources_win}broken.json: line 4, column "* ]]; then
        hb_pass "$name: a message names the file and where it breaks (${lines[1]})"
    else
        hb_fail "$name: a message names the file and where it breaks" "found:" "${lines[@]}"
    fi
    hb_robot dialog-click 1 5000
    if hb_files_changed "$snapshot" "$im_root"; then
        hb_fail "$name: nothing written" "${hb_changed[@]}"
    else
        hb_pass "$name: nothing written"
    fi
}

# Two files chosen at once: the requester's answer is then the folder and the names in it. The
# requester opens again in the folder last chosen, where the names are typed as Windows takes
# several: each in quotes.
im_requester_two() {
    local name="two files chosen in the requester"
    rm -f "$im_themes/Lantern.prefs" "$im_themes/Lantern.png"
    hb_robot click $hb_main $hb_import_theme_button
    if ! hb_robot save-as '"lantern.yaml" "harbour-night-color-theme.json"' 10000; then
        hb_fail "$name: the requester takes them" "$hb_err"
        return 1
    fi
    im_expect_theme "$name: the first" "$im_themes/Lantern.prefs" 'Huebox test data' || return 1
    im_expect_theme "$name: the second" "$im_themes/Harbour Night.prefs" '' || return 1
    hb_check "$name: the last one selected" 'Harbour Night' hb_text $hb_theme_list
    # The drop below makes it anew.
    rm -f "$im_themes/Harbour Night.prefs" "$im_themes/Harbour Night.png"
}

im_drop() {
    local name="import of a dropped VS Code theme" file=$im_themes/'Harbour Night.prefs' before
    if ! hb_robot drop-files $hb_main "${im_sources_win}harbour-night-color-theme.json"; then
        hb_fail "$name: dropped" "$hb_err"
        return 1
    fi
    # A VS Code theme names no author.
    im_expect_theme "$name" "$file" '' || return 1
    if hb_poll 5000 hb_text_is $hb_theme_list 'Harbour Night'; then
        hb_pass "$name: listed and selected"
    else
        hb_fail "$name: listed and selected" "found: $hb_out $hb_err"
    fi
    hb_window_screenshot 55-import-harbour $hb_main

    name="a theme dropped again"
    before=$(md5sum <"$file")
    touch -d '2000-01-01' "$file"
    hb_robot drop-files $hb_main "${im_sources_win}harbour-night-color-theme.json"
    hb_answer "$name: Save's overwrite question" \
        $'Overwrite?\nThis Theme does exist allready!\nDo you want To replace it?' 7 || return 1
    hb_pass "$name: Save's overwrite question, answered No"
    if [ "$(md5sum <"$file")" = "$before" ] && [ "$(stat -c %Y "$file")" = "$(date -d 2000-01-01 +%s)" ]
    then
        hb_pass "$name: No leaves it as it was"
    else
        hb_fail "$name: No leaves it as it was" "rewritten"
    fi
}

# Two files in one drop, the first no theme: its message, then the second imported.
im_drop_two() {
    local name="two files dropped at once"
    rm -f "$im_themes/Lantern.prefs" "$im_themes/Lantern.png"
    hb_robot drop-files $hb_main "${im_sources_win}broken.json|${im_sources_win}lantern.yaml"
    if hb_robot dialog-text 10000 && [[ "${hb_out#*$'\n'}" == "${im_sources_win}broken.json: "* ]]
    then
        hb_pass "$name: the first named in a message"
    else
        hb_fail "$name: the first named in a message" "found: $hb_out $hb_err"
    fi
    hb_robot dialog-click 1 5000
    im_expect_theme "$name: the second" "$im_themes/Lantern.prefs" 'Huebox test data' || return 1
    im_shown "$name: the second" Lantern 'Huebox test data'
    hb_robot close-box $hb_main
    hb_expect_end "$name: the close box ends the run" 5000 huebox.exe
}

if hb_need_helpers "import"; then
    hb_end_leftovers huebox.exe
    im_lay_out
    im_open && im_through_requester && im_requester_two && im_bad_file && im_drop && im_drop_two
    hb_end_leftovers huebox.exe
fi
