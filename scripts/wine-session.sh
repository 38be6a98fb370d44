# Sourced by the demo and the end-to-end tests: a private Wine session (its own temp folder, X
# display and Wine prefix, so runs on one machine do not meet, all removed again on exit), and
# running and driving Windows programs in it with robot.exe and the stand-in IDE.
#
# The caller sets hb_build_dir, the folder of huebox.exe and the test helpers built beside it,
# before hb_setup.

. "$(dirname "${BASH_SOURCE[0]}")/ensure-packages.sh"

# The names the windows are driven by, which the helpers' build writes beside them from their
# definitions: hb_ide_class and hb_ide_log_name (the stand-in IDE's window class and the log it
# keeps beside its exe), hb_main (the theme manager's window class) and hb_<control> for each of
# its numbered controls' ids, hb_theme_list to hb_import_theme_button. A caller without
# hb_build_dir (the benchmarks) drives no window by them.
hb_load_names() {
    [ -n "${hb_build_dir:-}" ] || return 0
    local names=$hb_build_dir/huebox-names.sh
    if [ -f "$names" ]; then
        . "$names"
    else
        echo "note: no $names: the helpers are not built, nothing can drive the windows" >&2
    fi
}

# The project's version (project(VERSION) of the top CMakeLists.txt), and the release ZIP that
# the windows-package preset makes of it: hb_version REPO, hb_package_zip REPO.
hb_version() { sed -n 's/^project(huebox VERSION \([0-9.]*\).*/\1/p' "$1/CMakeLists.txt"; }
hb_package_zip() { echo "$1/build/windows-package/Huebox-$(hb_version "$1")-win64.zip"; }

hb_cleanup() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null
        wineserver -w 2>/dev/null
    fi
    if [ -n "${hb_xvfb_pid:-}" ]; then
        kill "$hb_xvfb_pid" 2>/dev/null
        wait "$hb_xvfb_pid" 2>/dev/null
    fi
    [ -n "${HB_TMP:-}" ] && rm -rf "$HB_TMP"
}

# A private X server on the first free display; Xvfb picks the number itself (-displayfd) and
# only clients holding this run's cookie may connect. The screen has room for the theme manager
# laid out at 144 DPI, 1542 x 822 with its frame: Wine keeps a window within the screen's size.
hb_start_xvfb() {
    local cookie number="" i
    cookie=$(mcookie)
    # The server accepts every cookie in its file, whatever display the entry names.
    : >"$HB_TMP/xvfb.auth"
    xauth -q -f "$HB_TMP/xvfb.auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
    Xvfb -displayfd 3 -auth "$HB_TMP/xvfb.auth" -nolisten tcp -screen 0 1920x1200x24 \
        3>"$HB_TMP/display" >"$HB_TMP/xvfb.log" 2>&1 &
    hb_xvfb_pid=$!
    for i in $(seq 100); do
        number=$(cat "$HB_TMP/display")
        [ -n "$number" ] && break
        kill -0 "$hb_xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        echo "Xvfb did not start:" >&2
        cat "$HB_TMP/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=:$number
    export XAUTHORITY=$HB_TMP/Xauthority
    : >"$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
}

# Put before a command that starts Windows programs: "${hb_fixed_layout[@]}" wine EXE... Debian's
# Wine has no preloader, so the kernel may put the loader's heap anywhere in the GiB above the
# loader (linked at 0x7d000000); about once in 5000 starts it covers 0x7ffe0000, where Wine maps
# the page every program shares, and the program ends at once with exit code 1 ("failed to map
# the shared user data", shown only when WINEDEBUG lets errors through). With the layout not
# randomized the heap starts right after the loader. Programs started from a Windows program
# (the IDE's exit run, the IDE started again, Wine's own) inherit the setting. Where it may not
# be set (a container's system-call filter), programs start as they would without it.
hb_fixed_layout=(setarch "$(uname -m)" -R)
"${hb_fixed_layout[@]}" true 2>/dev/null || hb_fixed_layout=()

# For scripts that run wine in many places (the benchmarks): from here on each of their `wine`
# commands starts under the fixed layout. Call it once wine is installed.
hb_fix_wine_layout() {
    hb_wine_program=$(type -P wine)
    wine() { "${hb_fixed_layout[@]}" "$hb_wine_program" "$@"; }
}

# A fresh 64-bit prefix with a wineserver that stays up for the whole run, so each program pays
# only for its own process and the prefix changes only through what the run starts.
hb_make_prefix() {
    export WINEPREFIX=$HB_TMP/prefix WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
    mkdir -p "$WINEPREFIX"
    wineserver -p
    "${hb_fixed_layout[@]}" wineboot -i >>"$HB_TMP/wine.log" 2>&1 || return 1
    # Without a window manager Wine waits 2 s on every window that hides or closes.
    "${hb_fixed_layout[@]}" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
        >>"$HB_TMP/wine.log" 2>&1
}

# hb_setup private|current: loads the names, sets up HB_TMP, the display (a private X server, or the current
# $DISPLAY for a person to watch) and the prefix; undone on exit.
hb_setup() {
    ensure_packages "${WINE_PACKAGES[@]}"
    hb_load_names
    HB_TMP=$(mktemp -d /tmp/huebox-wine.XXXXXX)
    trap hb_cleanup EXIT
    trap 'exit 130' INT TERM
    if [ "$1" = private ]; then
        hb_start_xvfb || exit 1
    fi
    local start=$SECONDS
    hb_make_prefix || { echo "wineboot failed, see the log:" >&2; cat "$HB_TMP/wine.log" >&2; exit 1; }
    echo "prefix ready in $((SECONDS - start)) s (display $DISPLAY)"
}

# Runs a Windows program under a time limit: hb_run SECONDS EXE [PARAMETER...].
# Leaves the exit code in hb_rc (124 after the time limit) and the time taken in hb_ms.
hb_run() {
    local limit=$1 start
    shift
    start=$(date +%s%N)
    timeout -k 5 "$limit" "${hb_fixed_layout[@]}" wine "$@" >>"$HB_TMP/wine.log" 2>&1
    hb_rc=$?
    hb_ms=$((($(date +%s%N) - start) / 1000000))
}

# Starts a Windows program in the background under a time limit: hb_start SECONDS EXE
# [PARAMETER...]. Leaves the pid in hb_pid; `wait "$hb_pid"` gives its exit code (124 after the
# time limit).
hb_start() {
    local limit=$1
    shift
    timeout -k 5 "$limit" "${hb_fixed_layout[@]}" wine "$@" >>"$HB_TMP/wine.log" 2>&1 &
    hb_pid=$!
}

# A program built beside huebox.exe (robot.exe, the stand-in PureBasic.exe). Prints nothing and
# fails when it was not built.
hb_built() {
    [ -f "$hb_build_dir/$1" ] && echo "$hb_build_dir/$1"
}

# Runs robot.exe COMMAND PARAMETER... The robot's own waits end at the TIMEOUT_MS it is given;
# the limit here only ends a robot that hangs. Leaves its exit code in hb_rc, its stdout in
# hb_out and its complaints (stderr lines "robot: ...") in hb_err.
hb_robot() {
    local err=$HB_TMP/robot.err
    hb_out=$(timeout -k 5 30 "${hb_fixed_layout[@]}" wine "$(hb_built robot.exe)" "$@" 2>"$err")
    hb_rc=$?
    hb_err=$(grep -a '^robot: ' "$err")
    cat "$err" >>"$HB_TMP/wine.log"
    return "$hb_rc"
}

# Runs COMMAND... every 50 ms until it succeeds or TIMEOUT_MS have passed: hb_poll TIMEOUT_MS
# COMMAND... The first try comes at once; the status is 1 after the time limit.
hb_poll() {
    local deadline=$(($(date +%s%N) / 1000000 + $1))
    shift
    until "$@"; do
        [ $(($(date +%s%N) / 1000000)) -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

# The pids of this prefix's live processes running the program file NAME (letter case ignored).
# Wine shows a process's Windows command line as its Unix one, which is what is matched; other
# prefixes' processes are told apart by their environment, and zombies have none.
hb_wine_pids() {
    local pid pattern="^\"?[a-z]:\\\\([^\"]*\\\\)?${1//./\\.}(\"| |\$)"
    for pid in $(pgrep -i -f "$pattern"); do
        grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
    done
}

hb_no_process() { [ -z "$(hb_wine_pids "$1")" ]; }

# hb_has_lines FILE COUNT: FILE exists and holds at least COUNT lines.
hb_has_lines() { [ "$(wc -l 2>/dev/null <"$1" || echo 0)" -ge "$2" ]; }

# The user's application-data folder in the prefix, as a Unix path (hb_appdata) and as Windows
# programs see it (hb_appdata_win); neither ends with a slash.
hb_find_appdata() {
    local user
    for user in "$WINEPREFIX"/drive_c/users/*; do
        [ "${user##*/}" != Public ] && break
    done
    hb_appdata=$user/AppData/Roaming
    hb_appdata_win="C:\\users\\${user##*/}\\AppData\\Roaming"
}

# hb_ide_bg_is COLOUR: a point of the stand-in IDE's window away from its code sample shows that
# colour, 0xBBGGRR in decimal.
hb_ide_bg_is() { hb_robot pixel $hb_ide_class 500 250 && [ "${hb_out%%$'\n'*}" = "$1" ]; }

# hb_text CONTROL_ID: the control's text in hb_out.
hb_text() { hb_robot get-text $hb_main "$1"; }
hb_text_is() { hb_text "$1" && [ "$hb_out" = "$2" ]; }
hb_enabled_is() { hb_robot is-enabled $hb_main "$1" && [ "$hb_out" = "$2" ]; }
# The theme list's items sorted, since the file system decides their order.
hb_sorted_items() {
    hb_robot combo-items $hb_main $hb_theme_list && hb_out=$(LC_ALL=C sort <<<"$hb_out")
}
hb_items_are() { hb_sorted_items && [ "$hb_out" = "$1" ]; }

# hb_select NAME AUTHOR: selects the theme of that name and waits until the preview shows its
# author.
hb_select() {
    local index
    hb_robot combo-items $hb_main $hb_theme_list || return 1
    index=$(grep -nxF "$1" <<<"$hb_out" | cut -d: -f1)
    [ -n "$index" ] || return 1
    hb_robot combo-select $hb_main $hb_theme_list $((index - 1)) &&
        hb_poll 5000 hb_text_is $hb_info_author "$2"
}

# hb_theme_value FILE KEY: the value of KEY in the theme file FILE (a Unix path), as written.
hb_theme_value() { sed -n "s/^$2 = \\(.*\\)\r\$/\\1/p" "$1"; }

# hb_window_shot CLASS FILE [OPTION...]: the window of that class alone, cut from the screen and
# written to FILE (which may start with an ImageMagick format, PNG8:) with import's OPTIONs.
hb_window_shot() {
    local class=$1 file=$2 x y w h
    shift 2
    hb_robot window-rect "$class" || return 1
    read -r x y w h <<<"$hb_out"
    import -window root -crop "${w}x$h+$x+$y" +repage -strip "$@" "$file" 2>>"$HB_TMP/wine.log"
}

# Asks the stand-in IDE to close and checks that its window went: the close handler destroys it
# before SendMessage returns, so it must be gone at once. When it is not, the close never reached
# it (a robot that Wine failed to start did that, before hb_fixed_layout); it is then sent a
# second time, and a note says so.
hb_close_ide() {
    hb_robot close $hb_ide_class
    hb_robot wait-gone $hb_ide_class 150 && return 0
    echo "note: the stand-in IDE needed a second WM_CLOSE"
    hb_robot close $hb_ide_class
}
