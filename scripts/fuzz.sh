#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) and runs each one for SECONDS (30 by
# default), all at once, starting from the seed corpora in tests/fuzz/corpus. Fails on any
# finding; the input that shows it is kept under build/fuzz/findings/ and named in the output.
# New inputs found on the way go to a scratch folder: the repo's corpora change only by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

seconds=${1:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >build/fuzz/build.log 2>&1 || { cat build/fuzz/build.log; exit 1; }

out=build/fuzz/findings
rm -rf "$out" && mkdir -p "$out"
pids=() names=()
for corpus in tests/fuzz/corpus/*/; do
    name=$(basename "$corpus")
    mkdir -p "$out/$name/new"
    # -rss_limit_mb: the largest picture the decoder accepts is 64 MiB, under ASan more.
    build/fuzz/tests/fuzz/"$name" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$out/$name/" "$out/$name/new" "$corpus" \
        >"$out/$name/log" 2>&1 &
    pids+=($!) names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
    name=${names[$i]}
    if wait "${pids[$i]}"; then
        runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name/log" | grep -o '[0-9]*$')
        echo "fuzz $name: ${runs:-?} runs, no finding"
    else
        failed=1
        echo "fuzz $name: FINDING, see $out/$name/log; input:" $(ls "$out/$name" | grep -v '^new$\|^log$')
        tail -n 30 "$out/$name/log"
    fi
done
exit $failed
