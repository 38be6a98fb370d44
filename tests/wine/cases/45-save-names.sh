# Hostile names typed into the real save requester of "Save active Theme...": a name is taken
# relative to the Themes folder, so ..\escaped and ..\..\IDE dir\PureBasic name files outside it,
# the second the IDE's own settings file. Each is refused with a message and the requester comes
# again; nothing outside Themes is written. A name that makes the chosen path 260 characters long
# no longer fits a requester buffer of MAX_PATH, which dropped it as a cancel: it is taken, the
# save fails (a theme file past MAX_PATH cannot be created) with a message naming the file, and
# the window goes on. (A longer one still crashes Wine's own comdlg32, which builds the path in a
# MAX_PATH buffer of its own, whatever buffer the program gives.) A plain name is then saved as
# ever.

sv_root="$WINEPREFIX/drive_c/Save"
sv_tool_dir=$sv_root/Tool
sv_themes=$sv_tool_dir/Themes
sv_themes_win='C:\Save\Tool\Themes\'
sv_ide='C:\Save\IDE dir\PureBasic.exe'
sv_settings=$sv_root/IDE\ dir/PureBasic.prefs

sv_lay_out() {
    hb_find_appdata
    hb_clear_user_files
    rm -rf "$sv_root"
    mkdir -p "$sv_themes" "$sv_root/IDE dir" "$hb_appdata/huebox"
    cp "$HB_EXE" "$sv_tool_dir/"
    hb_write_lines "$sv_settings" '[Global]' 'SomeToolPath = C:\Tools\tool.exe' \
        'CurrentTheme = Tests.zip' '[Editor]' 'BackgroundColor = 13434879'
    hb_write_lines "$sv_themes/Old.prefs" '[_Theme_Info_]' 'Autor = Old author'
    # A theme in use, so the window start captures nothing.
    hb_write_lines "$hb_appdata/huebox/huebox.prefs" "[$sv_ide]" \
        'Path_To_Prefs = C:\Save\IDE dir\PureBasic.prefs' 'UsedTheme = Old'
}

# sv_refused NAME TYPED TEXT_START: TYPED, entered in the requester, is refused with a message
# whose text begins with TEXT_START, and the requester comes again.
sv_refused() {
    local lines
    if ! hb_robot save-as "$2" 10000; then
        hb_fail "$1: the requester takes the name" "$hb_err"
        return 1
    fi
    if ! hb_robot dialog-text 10000; then
        hb_fail "$1: refused with a message" "no message: $hb_err"
        return 1
    fi
    mapfile -t lines <<<"$hb_out"
    if [ "${lines[0]}" = 'Save active Theme...' ] && [[ "${lines[1]}" == "$3"* ]]; then
        hb_pass "$1: refused with a message (${lines[*]:1})"
    else
        hb_fail "$1: refused with a message" "found:" "${lines[@]}"
    fi
    hb_robot dialog-click 1 5000 || { hb_fail "$1: the message closes" "$hb_err"; return 1; }
    if hb_robot wait-window '#32770' 10000 && hb_robot get-text '#32770' 1148; then
        hb_pass "$1: the requester comes again"
    else
        hb_fail "$1: the requester comes again" "$hb_err"
        return 1
    fi
}

sv_hostile_names() {
    local name="hostile names in the save requester" snapshot=$HB_TMP/save-names.before
    PB_TOOL_IDE=$sv_ide hb_start 120 "$sv_tool_dir/huebox.exe" Menu
    if ! hb_robot wait-window $hb_main 15000; then
        hb_fail "$name: the window opens" "$hb_err"
        return 1
    fi
    hb_snapshot "$sv_root" >"$snapshot"
    hb_robot click $hb_main $hb_save_theme_button
    sv_refused "$name: ..\\escaped" '..\escaped' 'Unable to save ' || return 1
    sv_refused "$name: ..\\..\\IDE dir\\PureBasic" '..\..\IDE dir\PureBasic' \
        'Unable to save ' || return 1
    sv_refused "$name: NUL" 'NUL' 'Unable to save ' || return 1
    hb_robot cancel-dialog 10000
    if hb_files_changed "$snapshot" "$sv_root"; then
        hb_fail "$name: nothing written, inside Themes or outside" "${hb_changed[@]}"
    else
        hb_pass "$name: nothing written, inside Themes or outside"
    fi
}

sv_long_name() {
    local name="a name that makes a path of 260 characters" long lines
    long=$(printf 'L%.0s' {1..240})
    hb_robot click $hb_main $hb_save_theme_button
    if ! hb_robot save-as "$long" 10000; then
        hb_fail "$name: the requester takes it" "$hb_err"
        return 1
    fi
    if hb_robot dialog-text 10000; then
        mapfile -t lines <<<"$hb_out"
        if [ "${lines[0]}" = 'Error!' ] && [ "${lines[1]}" = "Unable to save the theme $long!" ] &&
            [ "${lines[2]}" = "$sv_themes_win$long.prefs cannot be created: access is denied, or the path is too long." ]; then
            hb_pass "$name: the save fails with a message naming the file"
        else
            hb_fail "$name: the save fails with a message naming the file" "found:" "${lines[@]}"
        fi
        hb_robot dialog-click 1 5000
    else
        hb_fail "$name: the save fails with a message naming the file" "no message: $hb_err"
    fi
    if hb_robot wait-window $hb_main 3000 && hb_robot is-enabled $hb_main $hb_save_theme_button
    then
        hb_pass "$name: the window goes on"
    else
        hb_fail "$name: the window goes on" "$hb_err"
        return 1
    fi
}

sv_plain_name() {
    local name="a plain name after the refusals"
    hb_robot click $hb_main $hb_save_theme_button
    if ! hb_robot save-as "${sv_themes_win}Fine" 10000; then
        hb_fail "$name: requester" "$hb_err"
        return 1
    fi
    if hb_poll 5000 hb_has_lines "$sv_themes/Fine.prefs" 53; then
        hb_pass "$name: saved as Themes\\Fine.prefs"
    else
        hb_fail "$name: saved as Themes\\Fine.prefs" "no 53-line file"
    fi
    hb_robot close-box $hb_main
    hb_expect_end "$name: the close box ends the run" 5000 huebox.exe
}

if hb_need_helpers "hostile names in the save requester"; then
    hb_end_leftovers huebox.exe
    sv_lay_out
    sv_hostile_names && sv_long_name && sv_plain_name
    hb_end_leftovers huebox.exe
fi
