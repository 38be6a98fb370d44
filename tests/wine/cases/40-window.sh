# The theme manager window, end to end: a portable stand-in IDE, its files and the state file
# as the installer leaves them, starts huebox.exe Menu from its Tools menu. The first window
# start saves the IDE's look as MyOwnTheme; the window lists the Themes folder and previews the
# selected theme (author data, the picture fitted into a sunken box, alpha blended over the
# window); "Save active Theme..." writes the IDE's look through the requester and the overwrite
# question; Set Theme closes the IDE, whose exit run switches it to the theme and starts it
# again. Opened again, the window shows the theme in use and the stored defaults, and closing it
# changes nothing.

win_ide_dir="$WINEPREFIX/drive_c/Window IDE"
win_ide='C:\Window IDE\PureBasic.exe'
win_tool_dir="$WINEPREFIX/drive_c/Window Tool"
win_tool='C:\Window Tool\huebox.exe'
win_themes=$win_tool_dir/Themes
win_themes_win='C:\Window Tool\Themes\'
win_settings=$win_ide_dir/PureBasic.prefs
win_log=$win_ide_dir/$hb_ide_log_name
win_ide_class=$hb_ide_class

# Colours, 0xBBGGRR in decimal as the settings hold them, and as R,G,B as the robot reads them.
win_ide_bg=13434879      # 0xCCFFFF
win_ocean_bg=4728848     # 0x482810
win_ocean_rgb=16,40,72
win_forest_rgb=46,125,50
win_forest_half=255,0,0  # drawn at half alpha

# The IDE's look before the switch: every theme key in catalogue order. The settings file lacks
# EditorFontStyle, which saved themes must then hold empty. The values are distinct, so a key
# written under another's name or out of order shows.
win_look=(
    'Global|CurrentTheme|Tests.zip'
    'Editor|ASMKeywordColor|100001' "Editor|BackgroundColor|$win_ide_bg"
    'Editor|BasicKeywordColor|100003' 'Editor|CommentColor|100004'
    'Editor|ConstantColor|100005' 'Editor|LabelColor|100006' 'Editor|NormalTextColor|100007'
    'Editor|NumberColor|100008' 'Editor|OperatorColor|100009' 'Editor|PointerColor|100010'
    'Editor|PureKeywordColor|100011' 'Editor|SeparatorColor|100012'
    'Editor|StringColor|100013' 'Editor|StructureColor|100014'
    'Editor|LineNumberColor|100015' 'Editor|LineNumberBackColor|100016'
    'Editor|MarkerColor|100017' 'Editor|CurrentLineColor|100018'
    'Editor|SelectionColor|100019' 'Editor|SelectionFrontColor|100020'
    'Editor|CursorColor|100021' 'Editor|Debugger_LineColor|100022'
    'Editor|Debugger_LineSymbolColor|100023' 'Editor|Debugger_ErrorColor|100024'
    'Editor|Debugger_ErrorSymbolColor|100025' 'Editor|Debugger_BreakPointColor|100026'
    'Editor|Debugger_BreakpoinSymbolColor|100027' 'Editor|DisabledBackColor|100028'
    'Editor|GoodBraceColor|100029' 'Editor|BadBraceColor|100030'
    'Editor|ProcedureBackColor|100031' 'Editor|CustomKeywordColor|100032'
    'Editor|Debugger_WarningColor|100033' 'Editor|Debugger_WarningSymbolColor|100034'
    'Editor|IndentColor|100035' 'Editor|EditorFontName|Courier New'
    'Editor|EditorFontSize|11' 'Editor|EditorFontStyle|'
    'ToolsPanel|UseColors|0' 'ToolsPanel|Font|Tahoma' 'ToolsPanel|Fontsize|9'
    'ToolsPanel|FontStyle|' 'ToolsPanel|FrontColor|100040' 'ToolsPanel|BackColor|100041'
    'ToolsPanel|NoIndependantColors|0'
)

# Ocean's settings, all of them keys the IDE's file holds.
win_ocean=(
    "Editor|BackgroundColor|$win_ocean_bg" 'Editor|NormalTextColor|15263976'
    'Editor|CommentColor|10526880' 'Editor|BasicKeywordColor|16761024'
    'Editor|StringColor|8454016' 'Editor|NumberColor|8421631'
    'ToolsPanel|FrontColor|15263976' "ToolsPanel|BackColor|$win_ocean_bg"
)

# win_settings_lines ENTRY...: the IDE's settings file for these group|key|value entries, its
# groups in another order than the catalogue's and its keys mixed with keys of no theme.
win_settings_lines() {
    local entry group key value out=()
    local -A by_key=()
    for entry in "${win_look[@]}"; do
        IFS='|' read -r group key value <<<"$entry"
        by_key[$group/$key]=$value
    done
    for entry in "$@"; do
        IFS='|' read -r group key value <<<"$entry"
        by_key[$group/$key]=$value
    done
    out+=('[ToolsPanel]')
    for key in NoIndependantColors BackColor FrontColor FontStyle Fontsize Font UseColors; do
        out+=("$key = ${by_key[ToolsPanel/$key]}")
    done
    out+=('[Editor]' 'TabLength = 2')
    for entry in "${win_look[@]}"; do
        IFS='|' read -r group key value <<<"$entry"
        [ "$group" = Editor ] && [ "$key" != EditorFontStyle ] &&
            out+=("$key = ${by_key[Editor/$key]}")
    done
    out+=('RealTab = 1' '[Shortcuts]' 'Save = 83' '[Global]' 'Language = English'
        "CurrentTheme = ${by_key[Global/CurrentTheme]}")
    printf '%s\n' "${out[@]}"
}

# win_theme_lines AUTHOR CREATED URL: the 53 lines of a theme saved from the IDE's look.
win_theme_lines() {
    local entry group key value last=""
    printf '%s\n' '[_Theme_Info_]' "Autor = $1" "Created = $2" "AutorWebSite = $3"
    for entry in "${win_look[@]}"; do
        IFS='|' read -r group key value <<<"$entry"
        [ "$group" != "$last" ] && printf '[%s]\n' "$group"
        last=$group
        printf '%s = %s\n' "$key" "$value"
    done
}

# win_expect_theme NAME FILE AUTHOR CREATED URL
win_expect_theme() {
    local lines
    mapfile -t lines < <(win_theme_lines "$3" "$4" "$5")
    hb_expect_lines "$1" "$2" "${lines[@]}"
}

# Pictures: Ocean's is a wide RGB editor mock-up, bars on its background, that the fit halves to
# 770 x 250 (250.5 rounds to even); Forest's is RGBA, 1000 x 600 shrunk to 770 x 462: opaque
# green on the left, red at half alpha in the middle, fully transparent on the right.
win_make_pictures() {
    convert -size 1540x501 "xc:rgb($win_ocean_rgb)" \
        -fill 'rgb(160,160,160)' -draw 'rectangle 40,30 700,60' \
        -fill 'rgb(192,192,255)' -draw 'rectangle 40,90 260,120' \
        -fill 'rgb(232,232,232)' -draw 'rectangle 290,90 900,120' \
        -fill 'rgb(128,255,128)' -draw 'rectangle 40,150 520,180' \
        PNG24:"$win_themes/Ocean.png" &&
        convert -size 1000x600 xc:none \
            -fill "rgb($win_forest_rgb)" -draw 'rectangle 0,0 599,599' \
            -fill 'rgb(200,230,200)' -draw 'rectangle 40,40 500,80' \
            -fill "rgba($win_forest_half,0.5)" -draw 'rectangle 600,0 799,599' \
            PNG32:"$win_themes/Forest.png"
}

win_lay_out() {
    local entry group key value lines last=""
    hb_find_appdata
    hb_clear_user_files
    win_state=$hb_appdata/huebox/huebox.prefs
    rm -rf "$win_ide_dir" "$win_tool_dir"
    mkdir -p "$win_ide_dir" "$win_themes" "$hb_appdata/huebox"
    cp "$(hb_built PureBasic.exe)" "$win_ide_dir/"
    cp "$HB_EXE" "$win_tool_dir/"
    mapfile -t lines < <(win_settings_lines)
    hb_write_lines "$win_settings" "${lines[@]}"
    # Both entries and the state file as an installation for a portable IDE leaves them.
    hb_write_lines "$win_ide_dir/tools.prefs" \
        '[Tool_0]' "Command = $win_tool" 'Arguments = Menu' 'WorkingDir = C:\Window Tool\' \
        'MenuItemName = Huebox' 'Trigger = 0' 'Flags = 0' 'ReloadSource = 0' 'HideEditor = 0' \
        'Shortcut = 65648' 'HideFromMenu = 0' 'SourceSpecific = 0' 'Deactivate = 0' \
        'ConfigLine = ' \
        '[Tool_1]' "Command = $win_tool" 'Arguments = End' 'WorkingDir = C:\Window Tool\' \
        'MenuItemName = Huebox End' 'Trigger = 2' 'Flags = 0' 'ReloadSource = 0' \
        'HideEditor = 0' 'Shortcut = 0' 'HideFromMenu = 1' 'SourceSpecific = 0' \
        'Deactivate = 0' 'ConfigLine = ' \
        '[ToolsInfo]' 'ToolCount = 2'
    hb_write_lines "$win_state" "[$win_ide]" 'Path_To_Prefs = C:\Window IDE\PureBasic.prefs'

    lines=('[_Theme_Info_]' 'Autor = Ocean author' 'Created = 01.02.2024'
        'AutorWebSite = https://example.com/ocean')
    for entry in "${win_ocean[@]}"; do
        IFS='|' read -r group key value <<<"$entry"
        [ "$group" != "$last" ] && lines+=("[$group]")
        last=$group
        lines+=("$key = $value")
    done
    hb_write_lines "$win_themes/Ocean.prefs" "${lines[@]}"
    hb_write_lines "$win_themes/Forest.prefs" \
        '[_Theme_Info_]' 'Autor = Forest author' 'Created = 03.04.2025' \
        'AutorWebSite = https://example.com/forest' \
        '[Editor]' 'BackgroundColor = 3309870'
    # No picture and no web address; its extra group must not survive being saved over.
    hb_write_lines "$win_themes/Spare.prefs" \
        '[_Theme_Info_]' 'Autor = Spare author' '[Extra]' 'Kept = no'
    win_make_pictures
}

# --- Reading the windows ---

# win_tab_walk NAME tab|shift-tab COUNT ID...: COUNT key presses walk the focus round the cycle
# of control ids given (wherever in it they start).
win_tab_walk() {
    local name=$1 key=$2 count=$3 walked
    shift 3
    if ! hb_robot "$key" $hb_main "$count"; then
        hb_fail "$name" "$hb_err" "walked: $hb_out"
        return
    fi
    walked=${hb_out//$'\n'/ }
    if [[ " $* $* $* " == *" $walked "* ]]; then
        hb_pass "$name"
    else
        hb_fail "$name" "walked: $walked" "cycle: $*"
    fi
}

# --- The steps ---

win_open_first_time() {
    local name="first window start" start ms before after
    hb_start 90 "$win_ide" /PORTABLE
    if ! hb_robot wait-window $win_ide_class 15000; then
        hb_fail "portable IDE starts" "$hb_err"
        return 1
    fi
    if hb_poll 3000 hb_ide_bg_is $win_ide_bg; then
        hb_pass "IDE shows the background of its settings"
    else
        hb_fail "IDE shows the background of its settings" "pixel: $hb_out $hb_err"
    fi
    hb_window_screenshot 40-ide-before $win_ide_class

    before=$(date +%d.%m.%Y)
    start=$(date +%s%N)
    if ! hb_robot menu $win_ide_class Huebox || ! hb_robot wait-window $hb_main 15000; then
        hb_fail "$name: Tools > Huebox opens the window" "$hb_err"
        return 1
    fi
    # The window shows once, complete, so the list is filled by the time the robot sees it.
    if ! hb_poll 5000 hb_items_are $'Forest\nMyOwnTheme\nOcean\nSpare'; then
        hb_fail "$name: the list holds the Themes folder's themes and the captured MyOwnTheme" \
            "items: $hb_out $hb_err"
        return 1
    fi
    ms=$((($(date +%s%N) - start) / 1000000))
    hb_pass "$name: the list holds the Themes folder's themes and the captured MyOwnTheme ($ms ms)"
    hb_check "$name: client area 1024 x 525" "1024 525" hb_robot client-size $hb_main
    hb_check "$name: MyOwnTheme is selected" MyOwnTheme hb_text $hb_theme_list
    hb_check "$name: Set Theme is disabled for the theme in use" 0 \
        hb_robot is-enabled $hb_main $hb_set_theme_button
    # The first start draws MyOwnTheme's picture, 1540 x 866, shown halved within the box's frame.
    hb_check "$name: MyOwnTheme's picture, drawn at the first start, is shown" "240 10 774 437" \
        hb_robot child-rect $hb_main $hb_preview_box
    if [ -s "$win_themes/MyOwnTheme.png" ] && grep -q Huebox "$win_themes/MyOwnTheme.png"; then
        hb_pass "$name: MyOwnTheme.png beside it, with Huebox's mark"
    else
        hb_fail "$name: MyOwnTheme.png beside it, with Huebox's mark" "$(ls -l "$win_themes")"
    fi
    hb_check "$name: no default author" "" hb_text $hb_new_author
    hb_check "$name: no default web address" "" hb_text $hb_new_url
    # The date before the window opened and after the read, so a run at midnight passes too.
    hb_text $hb_new_created
    after=$(date +%d.%m.%Y)
    if [ "$hb_out" = "$before" ] || [ "$hb_out" = "$after" ]; then
        hb_pass "$name: Created: holds today's date ($hb_out)"
    else
        hb_fail "$name: Created: holds today's date" "found: $hb_out, today: $after"
    fi
    win_expect_theme "$name: MyOwnTheme.prefs holds the IDE's look, no author data" \
        "$win_themes/MyOwnTheme.prefs" '' '' ''
    # Set Theme is disabled, so left out.
    win_tab_walk "$name: Tab walks the controls in order, round and round" tab 8 \
        $hb_theme_list $hb_info_author $hb_info_created \
        $hb_new_author $hb_new_created $hb_new_url $hb_save_theme_button
}

win_preview() {
    local name bg
    if ! hb_rgb $hb_main 100 450; then
        hb_fail "window background readable" "$hb_err"
        return 1
    fi
    bg=$hb_pixel

    name="preview of Ocean (RGB picture 1540 x 501)"
    if ! hb_select Ocean 'Ocean author'; then
        hb_fail "$name: author" "found: $hb_out $hb_err"
        return 1
    fi
    hb_pass "$name: author"
    hb_check "$name: created" 01.02.2024 hb_text $hb_info_created
    hb_check "$name: link" https://example.com/ocean hb_text $hb_info_link
    hb_check "$name: Set Theme enabled" 1 hb_robot is-enabled $hb_main $hb_set_theme_button
    hb_check "$name: box fits the picture shrunk to 770 x 250 plus its border" "240 10 774 254" \
        hb_robot child-rect $hb_main $hb_preview_box
    # Inside the border (242, 12), in the picture's plain lower part.
    if hb_rgb $hb_main 900 230 && hb_near "$hb_pixel" $win_ocean_rgb 2; then
        hb_pass "$name: the picture shows in the box"
    else
        hb_fail "$name: the picture shows in the box" "pixel: $hb_pixel, expected $win_ocean_rgb"
    fi
    win_tab_walk "$name: Shift+Tab walks the controls backward, Set Theme included" \
        shift-tab 9 $hb_save_theme_button $hb_new_url $hb_new_created $hb_new_author \
        $hb_set_theme_button $hb_info_created $hb_info_author $hb_theme_list
    hb_window_screenshot 40-window-ocean $hb_main

    name="preview of Forest (RGBA picture 1000 x 600)"
    if ! hb_select Forest 'Forest author'; then
        hb_fail "$name: author" "found: $hb_out $hb_err"
        return 1
    fi
    hb_pass "$name: author"
    hb_check "$name: box fits the picture shrunk to 770 x 462 plus its border" "240 10 774 466" \
        hb_robot child-rect $hb_main $hb_preview_box
    # The bands end at 462, 616 and 770 of the shrunk picture; the box's inside starts at 242.
    local opaque half clear expected_half
    hb_rgb $hb_main 472 400 && opaque=$hb_pixel
    hb_rgb $hb_main 780 400 && half=$hb_pixel
    hb_rgb $hb_main 940 400 && clear=$hb_pixel
    expected_half=$(IFS=, read -r r g b <<<"$bg"
        IFS=, read -r r2 g2 b2 <<<"$win_forest_half"
        echo "$(((r + r2) / 2)),$(((g + g2) / 2)),$(((b + b2) / 2))")
    if hb_near "$opaque" $win_forest_rgb 1 && hb_near "$clear" "$bg" 0 &&
        hb_near "$half" "$expected_half" 3; then
        hb_pass "$name: opaque, half and fully transparent parts blended over the background"
    else
        hb_fail "$name: opaque, half and fully transparent parts blended over the background" \
            "opaque $opaque (expected $win_forest_rgb), half $half (expected $expected_half)," \
            "clear $clear (expected the background, $bg)"
    fi
    hb_window_screenshot 40-window-forest $hb_main

    name="preview of Spare (no picture, no link)"
    if ! hb_select Spare 'Spare author'; then
        hb_fail "$name: author" "found: $hb_out $hb_err"
        return 1
    fi
    hb_pass "$name: author"
    hb_check "$name: created emptied" "" hb_text $hb_info_created
    hb_check "$name: link emptied" "" hb_text $hb_info_link
    hb_check "$name: box keeps its size" "240 10 774 466" \
        hb_robot child-rect $hb_main $hb_preview_box
    if hb_rgb $hb_main 472 400 && [ "$hb_pixel" = "$bg" ]; then
        hb_pass "$name: box shows no picture"
    else
        hb_fail "$name: box shows no picture" "pixel: $hb_pixel, background $bg"
    fi
}

# Pictures in the system's own formats, recognised by their content under the .png name: Spare's
# picture file holds a BMP (24 bits, 1000 x 300, a yellow band along its top, shrunk to 770 x 231
# by the halftone stretch), then an ICO (one 32-bit 48 x 40 image, its left half opaque, its
# right half transparent), then an RGBA PNG without a transparent pixel. Spare has no picture
# again afterwards.
win_bmp_rgb=30,60,200
win_bmp_band=250,250,0
win_ico_rgb=200,40,90

win_rect_is() { hb_robot child-rect $hb_main "$1" && [ "$hb_out" = "$2" ]; }

# win_system_picture NAME BOX: Spare shows the picture its file holds now in a box of BOX
# (x y width height), once Ocean and then Spare are selected, which reads the file again.
win_system_picture() {
    if ! hb_select Ocean 'Ocean author' || ! hb_select Spare 'Spare author'; then
        hb_fail "$1: selected" "found: $hb_out $hb_err"
        return 1
    fi
    if hb_poll 5000 win_rect_is $hb_preview_box "$2"; then
        hb_pass "$1: box fits the picture plus its border"
    else
        hb_fail "$1: box fits the picture plus its border" "found: $hb_out, expected $2"
        return 1
    fi
}

win_system_pictures() {
    local name bg band plain opaque clear last
    hb_rgb $hb_main 100 450 && bg=$hb_pixel

    name="preview of a BMP under Spare's .png name (1000 x 300)"
    convert -size 1000x300 "xc:rgb($win_bmp_rgb)" \
        -fill "rgb($win_bmp_band)" -draw 'rectangle 0,0 999,99' BMP3:"$win_themes/Spare.png"
    win_system_picture "$name" "240 10 774 235" || return 1
    # The band covers the top 77 rows of the shrunk picture, whose inside starts at (242, 12).
    hb_rgb $hb_main 400 40 && band=$hb_pixel
    hb_rgb $hb_main 400 200 && plain=$hb_pixel
    if hb_near "$band" $win_bmp_band 2 && hb_near "$plain" $win_bmp_rgb 2; then
        hb_pass "$name: the picture shows, top rows at the top"
    else
        hb_fail "$name: the picture shows, top rows at the top" \
            "band $band (expected $win_bmp_band), below it $plain (expected $win_bmp_rgb)"
    fi
    hb_window_screenshot 40-window-bmp $hb_main

    name="preview of an ICO under Spare's .png name (48 x 40, alpha)"
    convert -size 48x40 xc:none -fill "rgb($win_ico_rgb)" -draw 'rectangle 0,0 23,39' \
        ICO:"$win_themes/Spare.png"
    win_system_picture "$name" "240 10 52 44" || return 1
    hb_rgb $hb_main 250 30 && opaque=$hb_pixel
    hb_rgb $hb_main 280 30 && clear=$hb_pixel
    if hb_near "$opaque" $win_ico_rgb 1 && hb_near "$clear" "$bg" 0; then
        hb_pass "$name: opaque half shown, transparent half the background"
    else
        hb_fail "$name: opaque half shown, transparent half the background" \
            "opaque $opaque (expected $win_ico_rgb), clear $clear (expected $bg)"
    fi

    # Every pixel opaque: shown as it is, not blended. Its pixel count is not a multiple of 4,
    # the box's conversion's step, so the last pixel is converted on its own.
    name="preview of an opaque RGBA PNG under Spare's .png name (601 x 301)"
    convert -size 601x301 "xc:rgb($win_bmp_rgb)" -fill "rgb($win_bmp_band)" \
        -draw 'rectangle 0,0 600,99' -alpha on PNG32:"$win_themes/Spare.png"
    win_system_picture "$name" "240 10 605 305" || return 1
    hb_rgb $hb_main 400 40 && band=$hb_pixel
    hb_rgb $hb_main 400 250 && plain=$hb_pixel
    hb_rgb $hb_main 842 312 && last=$hb_pixel
    if [ "$band" = $win_bmp_band ] && [ "$plain" = $win_bmp_rgb ] && [ "$last" = $win_bmp_rgb ]; then
        hb_pass "$name: the picture shows as it is, its last pixel too"
    else
        hb_fail "$name: the picture shows as it is, its last pixel too" \
            "band $band (expected $win_bmp_band), below it $plain and last $last" \
            "(expected $win_bmp_rgb)"
    fi
    rm -f "$win_themes/Spare.png"
}

# win_requester NAME: the save-file requester is up, modal over the window, and shows its title,
# the initial file name in the Themes folder and the one file type.
win_requester() {
    local found=() id
    if ! hb_robot wait-window '#32770' 10000; then
        hb_fail "$1" "no requester: $hb_err"
        return 1
    fi
    hb_robot window-title '#32770' && found+=("$hb_out")
    # The file name, "Save in" and file type boxes of the requester.
    for id in 1148 1137 1136; do
        hb_robot get-text '#32770' $id && found+=("$hb_out")
    done
    hb_robot window-enabled $hb_main && found+=("window enabled: $hb_out")
    if [ "${found[*]}" = "Select Themename newtheme Themes Themes (*.prefs) window enabled: 0" ]
    then
        hb_pass "$1"
    else
        hb_fail "$1" "found: ${found[*]}"
    fi
}

# win_answer NAME BUTTON_ID: the next message box is the overwrite question, modal over the
# window; BUTTON_ID answers it.
win_answer() {
    local expected=$'Overwrite?\nThis Theme does exist allready!\nDo you want To replace it?' lines
    if ! hb_robot dialog-text 10000 || [ "$hb_out" != "$expected" ]; then
        mapfile -t lines <<<"$hb_out"
        hb_fail "$1" "no overwrite question; found:" "${lines[@]}" "$hb_err"
        return 1
    fi
    if ! hb_robot window-enabled $hb_main || [ "$hb_out" != 0 ]; then
        hb_fail "$1" "the question is not modal over the window"
    fi
    hb_robot dialog-click "$2" 5000 || { hb_fail "$1" "button $2: $hb_err"; return 1; }
}

win_save() {
    local name="Save active Theme..." created author='Huebox Tester' url=https://example.org/huebox
    hb_text $hb_new_created
    created=$hb_out
    if ! hb_robot set-text $hb_main $hb_new_author "$author" ||
        ! hb_robot set-text $hb_main $hb_new_url "$url"; then
        hb_fail "$name: Save panel takes author and web address" "$hb_err"
        return 1
    fi

    hb_robot click $hb_main $hb_save_theme_button
    win_requester "$name: \"Select Themename\" requester, modal, at Themes\\newtheme"
    if ! hb_robot save-as "${win_themes_win}Saved" 10000; then
        hb_fail "$name: requester" "$hb_err"
        return 1
    fi
    if hb_poll 5000 hb_has_lines "$win_themes/Saved.prefs" 53; then
        win_expect_theme "$name as a new name: Saved.prefs, with .prefs added" \
            "$win_themes/Saved.prefs" "$author" "$created" "$url"
    else
        hb_fail "$name as a new name: Saved.prefs, with .prefs added" "no 53-line file"
    fi
    if hb_robot dialog-text 300; then
        hb_fail "$name as a new name: no question" "a message box shows: $hb_out"
        hb_robot dialog-click 7 5000
    else
        hb_pass "$name as a new name: no question"
    fi

    name="$name over Spare"
    cp "$win_themes/Spare.prefs" "$HB_TMP/spare.before"
    hb_robot click $hb_main $hb_save_theme_button
    if ! hb_robot save-as "${win_themes_win}Spare" 10000; then
        hb_fail "$name: requester" "$hb_err"
        return 1
    fi
    win_answer "$name: No" 7 || return 1
    win_requester "$name: No opens the requester again, as at first"
    if ! hb_robot save-as "${win_themes_win}Spare" 10000; then
        hb_fail "$name: No opens the requester again" "$hb_err"
        return 1
    fi
    if cmp -s "$HB_TMP/spare.before" "$win_themes/Spare.prefs"; then
        hb_pass "$name: No leaves the file untouched"
    else
        hb_fail "$name: No leaves the file untouched"
    fi
    win_answer "$name: Yes" 6 || return 1
    if hb_poll 5000 hb_has_lines "$win_themes/Spare.prefs" 53; then
        win_expect_theme "$name: Yes replaces the whole file" "$win_themes/Spare.prefs" \
            "$author" "$created" "$url"
    else
        hb_fail "$name: Yes replaces the whole file" "no 53-line file"
    fi
    hb_check "$name: the list is not refreshed" $'Forest\nMyOwnTheme\nOcean\nSpare' \
        hb_sorted_items
}

win_set_theme() {
    local name="Set Theme Ocean" lines start ms
    if ! hb_select Ocean 'Ocean author' || ! hb_enabled_is $hb_set_theme_button 1; then
        hb_fail "$name" "Ocean not selectable: $hb_out $hb_err"
        return 1
    fi
    hb_window_screenshot 40-window $hb_main
    start=$(date +%s%N)
    hb_robot click $hb_main $hb_set_theme_button
    if hb_robot wait-gone $hb_main 5000; then
        hb_pass "$name: the window closes"
    else
        hb_fail "$name: the window closes" "$hb_err"
    fi
    if ! hb_poll 15000 hb_has_lines "$win_log" 3; then
        mapfile -t lines <"$win_log"
        hb_fail "$name: the IDE closes and comes back" "log:" "${lines[@]}"
        return 1
    fi
    ms=$((($(date +%s%N) - start) / 1000000))
    mapfile -t lines <"$win_log"
    if [ "${lines[*]}" = \
        "started portable bg=$win_ide_bg closed started portable bg=$win_ocean_bg" ]; then
        hb_pass "$name: the IDE closes and comes back portable, in Ocean's background ($ms ms)"
    else
        hb_fail "$name: the IDE closes and comes back portable, in Ocean's background" "log:" \
            "${lines[@]}"
    fi
    if hb_robot wait-window $win_ide_class 10000 && hb_poll 3000 hb_ide_bg_is $win_ocean_bg; then
        hb_pass "$name: the restarted IDE shows Ocean's background"
    else
        hb_fail "$name: the restarted IDE shows Ocean's background" "pixel: $hb_out $hb_err"
    fi
    hb_window_screenshot 40-ide-after $win_ide_class

    mapfile -t lines < <(win_settings_lines "${win_ocean[@]}")
    hb_expect_lines "$name: the IDE's settings hold Ocean's values in place" "$win_settings" \
        "${lines[@]}"
    hb_expect_lines "$name: state file: switch consumed, Ocean in use, Save panel stored" \
        "$win_state" \
        "[$win_ide]" 'Path_To_Prefs = C:\Window IDE\PureBasic.prefs' 'SetNewTheme = ' \
        'UsedTheme = Ocean' '[Misc]' 'DefaultAutor = Huebox Tester' \
        'DefaultURL = https://example.org/huebox'
    if hb_poll 5000 hb_no_process huebox.exe; then
        hb_pass "$name: the window run and the End run have ended"
    else
        hb_fail "$name: the window run and the End run have ended" \
            "still running: $(hb_wine_pids huebox.exe)"
    fi
}

win_open_again() {
    local name="window opened again"
    cp "$win_state" "$HB_TMP/win-state.before"
    if ! hb_robot menu $win_ide_class Huebox || ! hb_robot wait-window $hb_main 15000 ||
        ! hb_poll 5000 hb_text_is $hb_theme_list Ocean; then
        hb_fail "$name: Ocean, the theme in use, is selected" "$hb_out $hb_err"
        return 1
    fi
    hb_pass "$name: Ocean, the theme in use, is selected"
    hb_check "$name: Set Theme disabled" 0 hb_robot is-enabled $hb_main $hb_set_theme_button
    hb_check "$name: the saved theme is listed now" \
        $'Forest\nMyOwnTheme\nOcean\nSaved\nSpare' \
        hb_sorted_items
    hb_check "$name: the stored author is the default" 'Huebox Tester' hb_text $hb_new_author
    hb_check "$name: the stored web address is the default" https://example.org/huebox \
        hb_text $hb_new_url
    hb_robot close-box $hb_main
    hb_expect_end "$name: the close box ends the run" 5000 huebox.exe
    if cmp -s "$HB_TMP/win-state.before" "$win_state"; then
        hb_pass "$name: closed unchanged, the state file is not rewritten"
    else
        hb_fail "$name: closed unchanged, the state file is not rewritten"
    fi
}

win_close_ide() {
    local name="closing the restarted IDE leaves nothing running"
    hb_close_ide
    if hb_poll 5000 hb_no_process huebox.exe && hb_poll 5000 hb_no_process PureBasic.exe; then
        hb_pass "$name"
    else
        hb_fail "$name" "still running: $(hb_wine_pids huebox.exe) $(hb_wine_pids PureBasic.exe)"
    fi
}

if hb_need_helpers "theme manager window"; then
    hb_end_leftovers PureBasic.exe huebox.exe
    if win_lay_out; then
        win_open_first_time && win_preview && win_system_pictures && win_save && win_set_theme &&
            win_open_again && win_close_ide
    else
        hb_fail "theme manager window" "the test pictures could not be made"
    fi
    # A failed step leaves its windows open.
    hb_end_leftovers huebox.exe PureBasic.exe
fi
