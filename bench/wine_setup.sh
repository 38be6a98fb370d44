# What the Wine benchmarks that build mingw programs share, sourced once root is set: the
# end-to-end tests' Wine session and packages, the mingw libpng and libyaml in deps, a private
# prefix, and bin, its C:\bench, where the programs go.
deps=$HOME/.cache/huebox/mingw-deps
. "$root/tests/wine/lib.sh"
ensure_packages "${BUILD_PACKAGES[@]}" || exit 1
[ -f "$deps/lib/libpng16.a" ] || "$root/scripts/build-libpng-mingw.sh" "$deps" || exit 1
"$root/scripts/build-libyaml-mingw.sh" "$deps" || exit 1
hb_setup private
# Without the fixed layout Debian's Wine fails about one start in 5000, and a run makes hundreds;
# one failure ends it.
hb_fix_wine_layout
bin=$WINEPREFIX/drive_c/bench
mkdir -p "$bin"
