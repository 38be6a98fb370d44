# Two IDE installations sharing one Huebox: the first has kept its look as MyOwnTheme and
# switched away. The first window start from the second keeps the second's look under a name
# of its own, after its folder, and leaves the first one's way back as it was; the next start
# ends on the same theme without writing it again.

two_ide='C:\Second IDE\PureBasic.exe'
two_tool_dir="$WINEPREFIX/drive_c/Shared Tool"

two_lay_out() {
    hb_find_appdata
    hb_clear_user_files
    two_settings=$hb_appdata/Second/PureBasic.prefs
    two_state=$hb_appdata/huebox/huebox.prefs
    two_first=$two_tool_dir/Themes/MyOwnTheme.prefs
    two_own=$two_tool_dir/Themes/'MyOwnTheme (Second IDE).prefs'
    rm -rf "$two_tool_dir" "$hb_appdata/Second"
    mkdir -p "$two_tool_dir/Themes" "$hb_appdata/Second" "$hb_appdata/huebox"
    cp "$HB_EXE" "$two_tool_dir/"
    hb_write_lines "$two_first" '[_Theme_Info_]' 'Autor = ' 'Created = ' 'AutorWebSite = ' \
        '[Editor]' 'BackgroundColor = 255'
    cp "$two_first" "$HB_TMP/two-first.before"
    hb_write_lines "$two_settings" '[Editor]' 'BackgroundColor = 65280'
    hb_write_lines "$two_state" '[C:\First IDE\PureBasic.exe]' 'UsedTheme = Ocean' \
        "[$two_ide]" "Path_To_Prefs = $hb_appdata_win\\Second\\PureBasic.prefs"
}

# two_window NAME: a window start from the second IDE, MyOwnTheme (Second IDE) selected in it,
# closed again.
two_window() {
    PB_TOOL_IDE=$two_ide hb_start 60 "$two_tool_dir/huebox.exe" Menu
    if ! hb_robot wait-window $hb_main 15000; then
        hb_fail "$1: the window opens" "$hb_err"
        return 1
    fi
    if hb_poll 5000 hb_text_is $hb_theme_list 'MyOwnTheme (Second IDE)'; then
        hb_pass "$1: the second IDE's own look is listed and selected"
    else
        hb_fail "$1: the second IDE's own look is listed and selected" "found: $hb_out $hb_err"
    fi
    hb_check "$1: both ways back are listed" $'MyOwnTheme\nMyOwnTheme (Second IDE)' \
        hb_sorted_items
    hb_robot close-box $hb_main
    hb_expect_end "$1: the close box ends the run" 5000 huebox.exe
}

two_ways_back() {
    local name="first window start from a second IDE"
    two_window "$name" || return 1
    if cmp -s "$HB_TMP/two-first.before" "$two_first"; then
        hb_pass "$name: the first IDE's MyOwnTheme is left as it was"
    else
        hb_fail "$name: the first IDE's MyOwnTheme is left as it was" "$(cat -A "$two_first")"
    fi
    if [ -f "$two_own" ] && grep -qxF $'BackgroundColor = 65280\r' "$two_own"; then
        hb_pass "$name: the second IDE's look is kept as MyOwnTheme (Second IDE)"
    else
        hb_fail "$name: the second IDE's look is kept as MyOwnTheme (Second IDE)" \
            "$(ls "$two_tool_dir/Themes")"
    fi
    name="second window start from the second IDE"
    hb_snapshot "$two_tool_dir/Themes" >"$HB_TMP/two-themes.before"
    two_window "$name" || return 1
    if hb_files_changed "$HB_TMP/two-themes.before" "$two_tool_dir/Themes"; then
        hb_fail "$name: no theme file is written again" "changed:" "${hb_changed[@]}"
    else
        hb_pass "$name: no theme file is written again"
    fi
}

if hb_need_helpers "two IDEs sharing one Huebox"; then
    hb_end_leftovers huebox.exe
    two_lay_out
    two_ways_back
    hb_end_leftovers huebox.exe
fi
