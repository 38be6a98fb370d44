# The theme switch at IDE exit, end to end: an installed (not portable) stand-in IDE in a folder
# whose name holds a blank starts huebox.exe End from its exit entry when it closes; with a
# theme pending, that run waits for the IDE to go, keeps the IDE's look (which no theme file
# holds) as a theme, writes the theme into the IDE's settings and starts the IDE again, which
# then shows the theme's colours. Closing that IDE again, with nothing pending, changes no file
# and starts nothing.

end_ide_dir="$WINEPREFIX/drive_c/IDE Folder"
end_ide='C:\IDE Folder\PureBasic.exe'
end_tool_dir="$WINEPREFIX/drive_c/Huebox Tool"
end_tool='C:\Huebox Tool\huebox.exe'
end_log=$end_ide_dir/$hb_ide_log_name
end_white=16777215
end_navy=8388608  # 0x800000: blue 128

end_lay_out() {
    hb_find_appdata
    hb_clear_user_files
    end_settings=$hb_appdata/Purebasic/PureBasic.prefs
    end_tools=$hb_appdata/Purebasic/tools.prefs
    end_state=$hb_appdata/huebox/huebox.prefs
    end_settings_win="$hb_appdata_win\\Purebasic\\PureBasic.prefs"
    rm -rf "$end_ide_dir" "$end_tool_dir"
    mkdir -p "$end_ide_dir" "$end_tool_dir/Themes" "$hb_appdata/Purebasic" "$hb_appdata/huebox"
    cp "$(hb_built PureBasic.exe)" "$end_ide_dir/"
    cp "$HB_EXE" "$end_tool_dir/"
    hb_write_lines "$end_tool_dir/Themes/Ocean.prefs" \
        '[_Theme_Info_]' 'Autor = Huebox tests' 'Created = today' 'AutorWebSite = ' \
        '[Editor]' "BackgroundColor = $end_navy" 'CommentColor = 65280'
    hb_write_lines "$end_settings" \
        '[Global]' 'CurrentTheme = Default' \
        '[Editor]' 'EditorFontName = Courier New' "BackgroundColor = $end_white" \
        'NormalTextColor = 0' \
        '[ToolsPanel]' 'FrontColor = 0'
    # The exit entry as the installer writes it.
    hb_write_lines "$end_tools" \
        '[Tool_0]' "Command = $end_tool" 'Arguments = End' 'WorkingDir = C:\Huebox Tool\' \
        'MenuItemName = Huebox End' 'Trigger = 2' 'Flags = 0' 'ReloadSource = 0' \
        'HideEditor = 0' 'Shortcut = 0' 'HideFromMenu = 1' 'SourceSpecific = 0' \
        'Deactivate = 0' 'ConfigLine = ' \
        '[ToolsInfo]' 'ToolCount = 1'
    cp "$end_tools" "$HB_TMP/end-tools.before"
    # The group is named by the IDE's path as the IDE hands it to its tools (PB_TOOL_IDE).
    hb_write_lines "$end_state" \
        "[$end_ide]" "Path_To_Prefs = $end_settings_win" 'SetNewTheme = Ocean' 'UsedTheme = Ocean'
}

end_switch() {
    local start ms lines
    hb_start 60 "$end_ide"
    if ! hb_robot wait-window $hb_ide_class 15000; then
        hb_fail "IDE starts" "$hb_err"
        return 1
    fi
    if hb_poll 3000 hb_ide_bg_is $end_white; then
        hb_pass "IDE shows the background of its settings ($end_white)"
    else
        hb_fail "IDE shows the background of its settings ($end_white)" "pixel: $hb_out $hb_err"
    fi
    hb_screenshot 20-end-switch-before

    start=$(date +%s%N)
    local close_rc close_err
    hb_close_ide
    close_rc=$hb_rc close_err=$hb_err
    # The restarted IDE logs its start before it shows its window.
    if ! hb_poll 15000 hb_has_lines "$end_log" 3; then
        mapfile -t lines <"$end_log"
        hb_fail "closing the IDE with Ocean pending starts it again" "robot close: $close_rc $close_err" \
            "log:" "${lines[@]}" "end of the Wine log:" "$(tail -n 15 "$HB_TMP/wine.log")"
        return 1
    fi
    ms=$((($(date +%s%N) - start) / 1000000))
    mapfile -t lines <"$end_log"
    if [ "${lines[*]}" = "started installed bg=$end_white closed started installed bg=$end_navy" ]
    then
        hb_pass "closing the IDE with Ocean pending starts it again, installed, navy ($ms ms)"
    else
        hb_fail "closing the IDE with Ocean pending starts it again, installed, navy" "log:" \
            "${lines[@]}"
    fi
    if hb_robot wait-window $hb_ide_class 10000 && hb_poll 3000 hb_ide_bg_is $end_navy; then
        hb_pass "restarted IDE shows Ocean's background ($end_navy)"
    else
        hb_fail "restarted IDE shows Ocean's background ($end_navy)" "pixel: $hb_out $hb_err"
    fi
    hb_screenshot 20-end-switch-after

    # Ocean's background replaces the old value in place; its other key, new to the group, ends
    # the group; everything else stays.
    hb_expect_lines "IDE settings get Ocean's keys, other keys kept" "$end_settings" \
        '[Global]' 'CurrentTheme = Default' \
        '[Editor]' 'EditorFontName = Courier New' "BackgroundColor = $end_navy" \
        'NormalTextColor = 0' 'CommentColor = 65280' \
        '[ToolsPanel]' 'FrontColor = 0'
    # No theme file held the IDE's look, so the switch kept it first, named by the date.
    local kept=("$end_tool_dir/Themes/My look "*.prefs)
    if [ ${#kept[@]} -eq 1 ] && [[ ${kept[0]##*/} =~ ^My\ look\ [0-9]{4}-[0-9]{2}-[0-9]{2}\.prefs$ ]] &&
        grep -qxF $'BackgroundColor = '"$end_white"$'\r' "${kept[0]}" &&
        grep -qxF $'EditorFontName = Courier New\r' "${kept[0]}" &&
        grep -qxF $'CurrentTheme = Default\r' "${kept[0]}"; then
        hb_pass "the look from before the switch is kept as a theme: ${kept[0]##*/}"
    else
        hb_fail "the look from before the switch is kept as a theme" "found: ${kept[*]##*/}"
    fi
    hb_expect_lines "state file: request consumed, UsedTheme kept" "$end_state" \
        "[$end_ide]" "Path_To_Prefs = $end_settings_win" 'SetNewTheme = ' 'UsedTheme = Ocean'
    if cmp -s "$HB_TMP/end-tools.before" "$end_tools"; then
        hb_pass "tools file untouched by the switch"
    else
        hb_fail "tools file untouched by the switch"
    fi
    hb_expect_end "End run ends after restarting the IDE" 5000 huebox.exe
}

# The IDE that the switch restarted closes with nothing pending.
end_nothing_pending() {
    local name="IDE exit with nothing pending changes and starts nothing" end_seen lines
    hb_mark_unread "$end_state"
    hb_snapshot "$hb_appdata" "$end_tool_dir" >"$HB_TMP/end.before"
    hb_robot close $hb_ide_class
    # The IDE has started the End run inside the close handler that the robot waited for.
    end_seen=$(hb_wine_pids huebox.exe)
    if ! hb_poll 5000 hb_no_process huebox.exe; then
        hb_fail "$name" "End run still running after 5 s"
        return 1
    fi
    # The End run starts an IDE before it ends, so any IDE process now was started by it.
    if ! hb_poll 5000 hb_no_process PureBasic.exe; then
        hb_fail "$name" "an IDE is running after the End run ended: $(hb_wine_pids PureBasic.exe)"
        return 1
    fi
    # Belt and braces for an IDE started some other way: its log line would come within a second.
    sleep 1
    mapfile -t lines <"$end_log"
    hb_was_read "$end_state" && end_seen+=" state file read"
    if [ -z "$end_seen" ]; then
        hb_fail "$name" "no End run seen after the IDE closed"
    elif hb_files_changed "$HB_TMP/end.before" "$hb_appdata" "$end_tool_dir"; then
        hb_fail "$name" "files changed:" "${hb_changed[@]}"
    elif [ ${#lines[@]} -ne 4 ] || [ "${lines[3]}" != closed ] || ! hb_no_process PureBasic.exe
    then
        hb_fail "$name" "log:" "${lines[@]}"
    else
        hb_pass "$name"
    fi
}

if hb_need_helpers "theme switch at IDE exit"; then
    hb_end_leftovers PureBasic.exe huebox.exe
    end_lay_out
    end_switch && end_nothing_pending
fi
