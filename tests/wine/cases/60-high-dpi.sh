# The theme manager on a 144 DPI screen (the prefix's LogPixels setting): every control's
# rectangle and the client area are the layout's times 1.5, the font is larger to match, and a
# 1920 x 1080 preview is fitted into the scaled 1155 x 753 area. WM_DPICHANGED, as a move to a
# monitor of 96 DPI sends it, lays the window out as at 96 DPI and fits the picture again from
# its file; a move back scales it all again. The prefix is back at 96 DPI afterwards, for the
# cases after this one.

dpi_tool_dir="$WINEPREFIX/drive_c/DPI Tool"
dpi_blue=20,90,160
dpi_white=255,255,255

# The layout at 96 DPI as child-rects lists it, in creation order: the control id (0 for the
# frames and labels), x, y, width, height. The preview box is left out: its size follows the
# picture.
dpi_layout=(
    '0 10 10 215 180' "$hb_theme_list 20 35 190 22" '0 20 70 59 20'
    "$hb_info_author 80 68 130 22" '0 20 100 59 20' "$hb_info_created 80 98 130 22"
    "$hb_info_link 20 128 190 22" 'BOX' "$hb_set_theme_button 57 160 120 24" '0 10 200 215 153'
    '0 20 225 59 20' "$hb_new_author 80 223 130 22" '0 20 255 59 20'
    "$hb_new_created 80 253 130 22" '0 20 285 59 20' "$hb_new_url 80 283 130 22"
    "$hb_save_theme_button 57 320 120 24" '0 10 363 215 59'
    "$hb_import_theme_button 57 388 120 24"
)

# The prefix reads its DPI when its server starts. A fresh prefix has no LogPixels value of its
# own, which is 96 DPI.
dpi_set() {
    if [ "$1" = 96 ]; then
        "${hb_fixed_layout[@]}" wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f
    else
        "${hb_fixed_layout[@]}" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
            /t REG_DWORD /d "$1" /f
    fi >>"$HB_TMP/wine.log" 2>&1
    wineserver -k
    wineserver -w
    wineserver -p
}

# dpi_scaled LENGTH DPI: the length at that DPI, halves rounded up.
dpi_scaled() { echo $((($1 * $2 + 48) / 96)); }

# dpi_listing DPI BOX: child-rects' lines for the layout at DPI, the preview box at BOX (x y
# width height).
dpi_listing() {
    local row id x y w h
    for row in "${dpi_layout[@]}"; do
        if [ "$row" = BOX ]; then
            echo "$hb_preview_box $2"
            continue
        fi
        read -r id x y w h <<<"$row"
        echo "$id $(dpi_scaled "$x" "$1") $(dpi_scaled "$y" "$1") $(dpi_scaled "$w" "$1")" \
            "$(dpi_scaled "$h" "$1")"
    done
}

# dpi_check NAME EXPECTED COMMAND...: passes when COMMAND's output (hb_out) is EXPECTED.
dpi_check() {
    local name=$1 expected=$2 lines
    shift 2
    if "$@" && [ "$hb_out" = "$expected" ]; then
        hb_pass "$name"
    else
        mapfile -t lines < <(diff <(echo "$expected") <(echo "$hb_out"))
        hb_fail "$name" "< expected, > found:" "${lines[@]}" "$hb_err"
    fi
}

dpi_box_is() { hb_robot child-rect $hb_main $hb_preview_box && [ "$hb_out" = "$1" ]; }

# dpi_pixel_near X Y R,G,B: the client-area pixel is that colour, each channel within 2.
dpi_pixel_near() {
    local a b i
    hb_robot pixel $hb_main "$1" "$2" || return 1
    IFS=, read -ra a <<<"${hb_out#*$'\n'}"
    IFS=, read -ra b <<<"$3"
    for i in 0 1 2; do
        [ $((a[i] - b[i])) -le 2 ] && [ $((b[i] - a[i])) -le 2 ] || return 1
    done
}

dpi_lay_out() {
    hb_find_appdata
    hb_clear_user_files
    rm -rf "$dpi_tool_dir"
    mkdir -p "$dpi_tool_dir/Themes"
    cp "$HB_EXE" "$dpi_tool_dir/"
    hb_write_lines "$dpi_tool_dir/Themes/Wide.prefs" '[_Theme_Info_]' 'Autor = Wide author'
    # Blue, with a white band of 10 rows along its top and its bottom, which the fit to
    # 1155 x 650 turns into 6.
    convert -size 1920x1080 "xc:rgb($dpi_blue)" -fill white \
        -draw 'rectangle 0,0 1919,9' -draw 'rectangle 0,1070 1919,1079' \
        PNG24:"$dpi_tool_dir/Themes/Wide.png"
}

dpi_open() {
    local name="window at 144 DPI" index
    # Started outside the IDE: browsing and the preview work, nothing is selected at first.
    hb_start 60 "$dpi_tool_dir/huebox.exe" Menu
    if ! hb_robot wait-window $hb_main 15000; then
        hb_fail "$name: the window opens" "$hb_err"
        return 1
    fi
    dpi_check "$name: client area 1536 x 788" "1536 788" hb_robot client-size $hb_main
    dpi_check "$name: every control 1.5 times the layout, the empty preview box 1155 x 753" \
        "$(dpi_listing 144 '360 15 1155 753')" hb_robot child-rects $hb_main
    hb_robot combo-item-height $hb_main $hb_theme_list && dpi_item_height_144=$hb_out

    hb_robot combo-items $hb_main $hb_theme_list
    index=$(grep -nxF Wide <<<"$hb_out" | cut -d: -f1)
    if [ -z "$index" ] || ! hb_robot combo-select $hb_main $hb_theme_list $((index - 1)) ||
        ! hb_poll 5000 dpi_box_is '360 15 1161 656'; then
        hb_fail "$name: a 1920 x 1080 preview fits 1155 x 650, in a box with its 3-pixel border" \
            "found: $hb_out $hb_err"
        return 1
    fi
    hb_pass "$name: a 1920 x 1080 preview fits 1155 x 650, in a box with its 3-pixel border"
    # The picture's inside starts at (363, 18); its bands cover rows 0 to 5 and 644 to 649.
    if dpi_pixel_near 900 20 $dpi_white && dpi_pixel_near 900 340 $dpi_blue &&
        dpi_pixel_near 900 665 $dpi_white; then
        hb_pass "$name: the picture shows whole, its bands at the top and the bottom"
    else
        hb_fail "$name: the picture shows whole, its bands at the top and the bottom" \
            "pixel: $hb_out $hb_err"
    fi
    hb_screenshot 60-window-144dpi  # wider than the screen
}

dpi_move() {
    local name="WM_DPICHANGED to 96 DPI" spread
    if ! hb_robot dpi-changed $hb_main 96 || ! hb_poll 5000 dpi_box_is '240 10 774 437'; then
        hb_fail "$name: the preview is fitted again, 770 x 433 in its 2-pixel border" \
            "found: $hb_out $hb_err"
        return 1
    fi
    hb_pass "$name: the preview is fitted again, 770 x 433 in its 2-pixel border"
    dpi_check "$name: client area 1024 x 525" "1024 525" hb_robot client-size $hb_main
    dpi_check "$name: every control at the layout's rectangle" \
        "$(dpi_listing 96 '240 10 774 437')" hb_robot child-rects $hb_main
    # The list's items are as high as a line of its font: two thirds of that at 144 DPI, give
    # or take the rounding of each.
    hb_robot combo-item-height $hb_main $hb_theme_list
    spread=$((2 * ${dpi_item_height_144:-0} - 3 * ${hb_out:-0}))
    if [ -n "$hb_out" ] && [ "${spread#-}" -le 2 ]; then
        hb_pass "$name: the font is the smaller one ($hb_out against $dpi_item_height_144 pixels)"
    else
        hb_fail "$name: the font is the smaller one" \
            "item height $hb_out, at 144 DPI ${dpi_item_height_144:-unread}"
    fi
    hb_screenshot 60-window-96dpi

    name="WM_DPICHANGED back to 144 DPI"
    if ! hb_robot dpi-changed $hb_main 144 || ! hb_poll 5000 dpi_box_is '360 15 1161 656'; then
        hb_fail "$name: the preview is fitted again" "found: $hb_out $hb_err"
        return 1
    fi
    hb_pass "$name: the preview is fitted again"
    dpi_check "$name: client area 1536 x 788" "1536 788" hb_robot client-size $hb_main
    dpi_check "$name: every control 1.5 times the layout" \
        "$(dpi_listing 144 '360 15 1161 656')" hb_robot child-rects $hb_main
    dpi_check "$name: the font as at the start" "$dpi_item_height_144" \
        hb_robot combo-item-height $hb_main $hb_theme_list
    dpi_check "$name: the author of the selection still shown" "Wide author" \
        hb_robot get-text $hb_main $hb_info_author
}

if hb_need_helpers "window at 144 DPI"; then
    hb_end_leftovers huebox.exe PureBasic.exe
    dpi_set 144
    if dpi_lay_out; then
        dpi_open && dpi_move
        hb_robot close-box $hb_main
        hb_expect_end "window at 144 DPI: the close box ends the run" 5000 huebox.exe
    else
        hb_fail "window at 144 DPI" "the test picture could not be made"
    fi
    hb_end_leftovers huebox.exe
    dpi_set 96
fi
