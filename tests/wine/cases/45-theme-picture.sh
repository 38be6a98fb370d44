# A theme's picture as the product writes it under Wine (picture_writer.exe, the product's own
# code): drawn by GDI with the system's fonts at 1540 x 866 in the theme's colours, marked as
# Huebox's own, left alone while the look stays, drawn anew when it changes, and never written
# over a picture of someone else.

pic_dir=$HB_TMP/picture
pic_png=$pic_dir/Ocean.png

# pic_theme BACKGROUND: Ocean.prefs with the editor's background BACKGROUND (0xBBGGRR, decimal),
# a white comment, a red margin and a green tools panel with black text.
pic_theme() {
    hb_write_lines "$pic_dir/Ocean.prefs" '[_Theme_Info_]' 'Autor = Huebox tests' \
        '[Editor]' "BackgroundColor = $1" 'ProcedureBackColor = 8388608' 'CommentColor = 16777215' \
        'LineNumberBackColor = 255' 'EditorFontName = Courier New' 'EditorFontSize = 10' \
        '[ToolsPanel]' 'Font = Tahoma' 'Fontsize = 12' 'FrontColor = 0' 'BackColor = 65280'
}

# pic_write: picture_writer.exe on Ocean; its outcome in hb_out.
pic_write() {
    local win_dir="Z:${pic_dir//\//\\}"
    hb_out=$(timeout -k 5 60 "${hb_fixed_layout[@]}" wine "$(hb_built picture_writer.exe)" \
        "$win_dir\\Ocean.prefs" "$win_dir\\Ocean.png" 2>>"$HB_TMP/wine.log" | tr -d '\r')
}

# pic_out COMMAND...: the command's output in hb_out, for hb_check.
pic_out() { hb_out=$("$@"); }

# pic_at X Y: the picture's pixel as R,G,B.
pic_at() {
    convert "$pic_png" -crop "1x1+$1+$2" -depth 8 txt:- 2>>"$HB_TMP/wine.log" |
        sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p'
}

# pic_channel_range WIDTHxHEIGHT+X+Y CHANNEL: the channel's least and greatest value in the area.
pic_channel_range() {
    convert "$pic_png" -crop "$1" +repage -channel "$2" -separate \
        -format '%[fx:round(255*minima)] %[fx:round(255*maxima)]' info: 2>>"$HB_TMP/wine.log"
}

pic_run() {
    local name="theme picture" sum
    hb_err=""
    rm -rf "$pic_dir"
    mkdir -p "$pic_dir"
    pic_theme 8388608  # navy
    hb_check "$name: a theme without a picture gets one" written pic_write
    hb_check "$name: 1540 x 866" "1540 x 866" pic_out identify -format '%w x %h' "$pic_png"
    if grep -qa 'tEXtSoftware' "$pic_png" && grep -qa 'Huebox look' "$pic_png"; then
        hb_pass "$name: carries Huebox's mark"
    else
        hb_fail "$name: carries Huebox's mark" "no text chunks of it"
    fi
    hb_check "$name: the editor's background below the code" 0,0,128 pic_out pic_at 1000 860
    hb_check "$name: the margin" 255,0,0 pic_out pic_at 4 400
    hb_check "$name: the tools panel" 0,255,0 pic_out pic_at 1400 400
    # White comment text on the navy first line; black tab text on the green panel.
    hb_check "$name: the editor's text is drawn" "0 255" pic_out pic_channel_range 600x33+100+8 R
    hb_check "$name: the panel's text is drawn" "0 255" pic_out pic_channel_range 300x48+1196+16 G

    sum=$(md5sum "$pic_png")
    hb_check "$name: the same look is left as it is" unchanged pic_write
    hb_check "$name: ... and its file untouched" "$sum" pic_out md5sum "$pic_png"
    pic_theme 0  # black
    hb_check "$name: another look is drawn anew" written pic_write
    hb_check "$name: ... in its colours" 0,0,0 pic_out pic_at 1000 860

    convert -size 64x48 xc:orange PNG24:"$pic_png"
    sum=$(md5sum "$pic_png")
    hb_check "$name: a picture of someone else is kept" kept_user_picture pic_write
    hb_check "$name: ... untouched" "$sum" pic_out md5sum "$pic_png"
}

if [ -z "$(hb_built picture_writer.exe)" ]; then
    hb_fail "theme picture" "picture_writer.exe not built in $hb_build_dir" \
        "(it is built with HUEBOX_E2E_HELPERS=ON, as by the windows-e2e preset)"
else
    pic_run
fi
