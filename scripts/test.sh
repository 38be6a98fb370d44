#!/usr/bin/env bash
# Every test: native unit tests (with the fuzz corpora replayed), the same under AddressSanitizer
# and UBSan, each fuzz target for a short run, the Windows build with the end-to-end tests'
# helpers, the release ZIP, and the end-to-end tests of the real exe and of the ZIP under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" "${WINE_PACKAGES[@]}"
# The import's tests fetch VS Code's themes with npm; a machine whose Node.js came without it
# gets Debian's.
command -v npm >/dev/null || ensure_packages npm

jobs=$(nproc)
for preset in linux linux-asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# The benchmarks are run by hand (bench/run.sh); built here so that they keep up with the code.
echo "== bench (build only)"
ensure_packages "${BENCH_PACKAGES[@]}"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs"

echo "== fuzz"
scripts/fuzz.sh 30

echo "== windows-e2e"
scripts/build-libpng-mingw.sh "$HOME/.cache/huebox/mingw-deps"
scripts/build-libyaml-mingw.sh "$HOME/.cache/huebox/mingw-deps"
cmake --preset windows-e2e >/dev/null
cmake --build --preset windows-e2e -j "$jobs"

echo "== windows-package"
cmake --preset windows-package >/dev/null
cmake --build --preset windows-package -j "$jobs"

echo "== wine"
tests/wine/run.sh build/windows-e2e
