# The way back on a UTF-8 settings file: an installed IDE whose settings file begins with the
# UTF-8 mark and names the font 微软雅黑, which single-byte text cannot hold. The first window
# start saves the IDE's look as MyOwnTheme, a UTF-8 theme file keeping the font's bytes; an
# "End" run switches to a plain theme and another one back to MyOwnTheme, which gives the
# settings file every byte it had.

utf_ide='C:\UTF8 IDE\PureBasic.exe'
utf_ide_dir="$WINEPREFIX/drive_c/UTF8 IDE"
utf_tool_dir="$WINEPREFIX/drive_c/UTF8 Tool"
utf_log=$utf_ide_dir/$hb_ide_log_name
utf_mark=$'\xEF\xBB\xBF'
utf_font=$'\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91'

# The theme keys in order, each with a value of its own.
utf_body_lines() {
    local key n=100000
    printf '%s\n' '[Global]' 'CurrentTheme = Tests.zip' '[Editor]'
    for key in ASMKeywordColor BackgroundColor BasicKeywordColor CommentColor ConstantColor \
        LabelColor NormalTextColor NumberColor OperatorColor PointerColor PureKeywordColor \
        SeparatorColor StringColor StructureColor LineNumberColor LineNumberBackColor \
        MarkerColor CurrentLineColor SelectionColor SelectionFrontColor CursorColor \
        Debugger_LineColor Debugger_LineSymbolColor Debugger_ErrorColor \
        Debugger_ErrorSymbolColor Debugger_BreakPointColor Debugger_BreakpoinSymbolColor \
        DisabledBackColor GoodBraceColor BadBraceColor ProcedureBackColor CustomKeywordColor \
        Debugger_WarningColor Debugger_WarningSymbolColor IndentColor; do
        printf '%s = %s\n' "$key" $((++n))
    done
    printf '%s\n' "EditorFontName = $utf_font" 'EditorFontSize = 11' 'EditorFontStyle = ' \
        '[ToolsPanel]' 'UseColors = 1' $'Font = Caf\xC3\xA9' 'Fontsize = 9' 'FontStyle = ' \
        'FrontColor = 0' 'BackColor = 16777215' 'NoIndependantColors = 1'
}

utf_lay_out() {
    local lines
    hb_find_appdata
    hb_clear_user_files
    utf_settings=$hb_appdata/Purebasic/PureBasic.prefs
    utf_state=$hb_appdata/huebox/huebox.prefs
    utf_my_own=$utf_tool_dir/Themes/MyOwnTheme.prefs
    rm -rf "$utf_ide_dir" "$utf_tool_dir"
    mkdir -p "$utf_ide_dir" "$utf_tool_dir/Themes" "$hb_appdata/Purebasic" "$hb_appdata/huebox"
    cp "$(hb_built PureBasic.exe)" "$utf_ide_dir/"
    cp "$HB_EXE" "$utf_tool_dir/"
    mapfile -t lines < <(utf_body_lines)
    # The store's own layout, so that a rewrite of the same settings gives the same bytes.
    hb_write_lines "$utf_settings" "$utf_mark" "${lines[@]}"
    cp "$utf_settings" "$HB_TMP/utf-settings.before"
    hb_write_lines "$utf_tool_dir/Themes/Plain.prefs" \
        '[_Theme_Info_]' 'Autor = Huebox tests' '[Editor]' 'EditorFontName = Courier New'
    hb_write_lines "$utf_state" "[$utf_ide]" \
        "Path_To_Prefs = $hb_appdata_win\\Purebasic\\PureBasic.prefs"
}

utf_first_window() {
    local name="first window start on UTF-8 settings" lines pids
    PB_TOOL_IDE=$utf_ide hb_start 60 "$utf_tool_dir/huebox.exe" Menu
    if ! hb_robot wait-window $hb_main 15000; then
        hb_fail "$name: the window opens" "$hb_err"
        return 1
    fi
    hb_robot close-box $hb_main
    if ! hb_poll 5000 hb_no_process huebox.exe; then
        pids=$(hb_wine_pids huebox.exe)
        hb_fail "$name: the close box ends the run" "still running after 5 s; killed: $pids"
        kill -KILL $pids
        return 1
    fi
    mapfile -t lines < <(utf_body_lines)
    hb_expect_lines "$name: MyOwnTheme.prefs is UTF-8 with the mark and the font's bytes" \
        "$utf_my_own" "$utf_mark" '[_Theme_Info_]' 'Autor = ' 'Created = ' 'AutorWebSite = ' \
        "${lines[@]}"
}

# utf_switch THEME LOG_LINES: an "End" run with THEME pending, until the IDE it starts again
# has logged LOG_LINES lines; the IDE is then closed (it has no exit entry).
utf_switch() {
    hb_write_lines "$utf_state" "[$utf_ide]" \
        "Path_To_Prefs = $hb_appdata_win\\Purebasic\\PureBasic.prefs" "SetNewTheme = $1"
    PB_TOOL_IDE=$utf_ide hb_run 30 "$utf_tool_dir/huebox.exe" End
    hb_poll 15000 hb_has_lines "$utf_log" "$2" && hb_robot wait-window $hb_ide_class 10000 &&
        hb_close_ide && hb_poll 5000 hb_no_process PureBasic.exe
}

utf_way_back() {
    local name="switching away and back to MyOwnTheme" lines
    if ! utf_switch Plain 1 || ! grep -qF 'EditorFontName = Courier New' "$utf_settings"; then
        hb_fail "$name: Plain is applied and the IDE started again" "$hb_err" \
            "$(cat -A "$utf_settings" | grep EditorFontName)"
        return 1
    fi
    if ! utf_switch MyOwnTheme 3; then
        mapfile -t lines <"$utf_log"
        hb_fail "$name: MyOwnTheme is applied and the IDE started again" "log:" "${lines[@]}"
        return 1
    fi
    if cmp -s "$HB_TMP/utf-settings.before" "$utf_settings"; then
        hb_pass "$name: the settings file has every byte it had, the font included"
    else
        mapfile -t lines < <(diff <(cat -A "$HB_TMP/utf-settings.before") <(cat -A "$utf_settings"))
        hb_fail "$name: the settings file has every byte it had, the font included" \
            "(< before, > after):" "${lines[@]}"
    fi
}

if ! hb_built robot.exe >/dev/null || ! hb_built PureBasic.exe >/dev/null; then
    hb_fail "the way back on UTF-8 settings" "robot.exe or PureBasic.exe not built in $hb_build_dir"
else
    hb_end_leftovers PureBasic.exe huebox.exe
    utf_lay_out
    utf_first_window && utf_way_back
    hb_end_leftovers huebox.exe PureBasic.exe
fi
