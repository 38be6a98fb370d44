# Set Theme while the IDE does not answer: the stand-in IDE's process is stopped, so its window
# handles no message. The window run asks it to close all the same and ends within its bound
# rather than wait for ever. The switch stays recorded: when the IDE, going on again, is closed,
# its exit run switches it to the theme and starts it again.

hung_ide_dir="$WINEPREFIX/drive_c/Hung IDE"
hung_ide='C:\Hung IDE\PureBasic.exe'
hung_tool_dir="$WINEPREFIX/drive_c/Hung Tool"
hung_tool='C:\Hung Tool\huebox.exe'
hung_log=$hung_ide_dir/$hb_ide_log_name
hung_white=16777215
hung_navy=8388608

hung_lay_out() {
    local lines
    hb_find_appdata
    hb_clear_user_files
    rm -rf "$hung_ide_dir" "$hung_tool_dir"
    mkdir -p "$hung_ide_dir" "$hung_tool_dir/Themes" "$hb_appdata/huebox"
    cp "$(hb_built PureBasic.exe)" "$hung_ide_dir/"
    cp "$HB_EXE" "$hung_tool_dir/"
    hb_write_lines "$hung_tool_dir/Themes/Ocean.prefs" \
        '[_Theme_Info_]' 'Autor = Ocean author' '[Editor]' "BackgroundColor = $hung_navy"
    hb_write_lines "$hung_tool_dir/Themes/Plain.prefs" \
        '[_Theme_Info_]' 'Autor = Plain author' '[Editor]' "BackgroundColor = $hung_white"
    # A portable IDE, its entries and the state file as the installer leaves them, Plain in use.
    hb_write_lines "$hung_ide_dir/PureBasic.prefs" '[Editor]' "BackgroundColor = $hung_white"
    mapfile -t lines < <(hb_installed_tools_lines "$hung_tool" 'C:\Hung Tool\')
    hb_write_lines "$hung_ide_dir/tools.prefs" "${lines[@]}"
    hb_write_lines "$hb_appdata/huebox/huebox.prefs" \
        "[$hung_ide]" 'Path_To_Prefs = C:\Hung IDE\PureBasic.prefs' 'UsedTheme = Plain'
}

hung_set_theme() {
    local name="Set Theme with an IDE that does not answer" ide_pids start ms lines
    hb_start 60 "$hung_ide" /PORTABLE
    if ! hb_robot wait-window $hb_ide_class 15000 || ! hb_robot menu $hb_ide_class Huebox ||
        ! hb_robot wait-window $hb_main 15000 || ! hb_select Ocean 'Ocean author'; then
        hb_fail "$name: the window opens with Ocean selected" "$hb_out $hb_err"
        return 1
    fi
    ide_pids=$(hb_wine_pids PureBasic.exe)
    kill -STOP $ide_pids
    start=$(date +%s%N)
    hb_robot click $hb_main $hb_set_theme_button
    # The close request waits 5 s at most; without a bound the run would never end.
    if hb_poll 10000 hb_no_process huebox.exe; then
        ms=$((($(date +%s%N) - start) / 1000000))
        hb_pass "$name: the window run ends ($ms ms)"
    else
        hb_fail "$name: the window run ends" "still running after 10 s: $(hb_wine_pids huebox.exe)"
    fi
    kill -CONT $ide_pids
    hb_close_ide
    if ! hb_poll 15000 hb_has_lines "$hung_log" 3; then
        mapfile -t lines <"$hung_log"
        hb_fail "$name: the IDE, closed later, comes back" "log:" "${lines[@]}"
        return 1
    fi
    mapfile -t lines <"$hung_log"
    if [ "${lines[*]}" = "started portable bg=$hung_white closed started portable bg=$hung_navy" ]
    then
        hb_pass "$name: the IDE, closed later, comes back in Ocean's background"
    else
        hb_fail "$name: the IDE, closed later, comes back in Ocean's background" "log:" \
            "${lines[@]}"
    fi
    hb_robot wait-window $hb_ide_class 10000 && hb_close_ide
    if hb_poll 5000 hb_no_process huebox.exe && hb_poll 5000 hb_no_process PureBasic.exe; then
        hb_pass "$name: nothing is left running"
    else
        hb_fail "$name: nothing is left running" \
            "still running: $(hb_wine_pids huebox.exe) $(hb_wine_pids PureBasic.exe)"
    fi
}

if hb_need_helpers "Set Theme with an IDE that does not answer"; then
    hb_end_leftovers PureBasic.exe huebox.exe
    hung_lay_out
    hung_set_theme
    # A failed step leaves its processes, maybe stopped, behind.
    kill -CONT $(hb_wine_pids PureBasic.exe) 2>/dev/null
    hb_end_leftovers huebox.exe PureBasic.exe
fi
