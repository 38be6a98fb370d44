#!/bin/bash
# Builds the Release benchmarks and runs them: the store's (Google Benchmark's own report, then a
# table of MB/s, 10^6 bytes a second, the median of the repetitions, with huebox / inih and the
# targets), the peak memory of the store holding a file of short lines, then the preview's
# (PREVIEW_ROUNDS rounds, 21 unless set; its own table).
# Extra arguments go to the store's benchmark binary, e.g. --benchmark_filter=open_parse.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

cmake --preset bench >/dev/null
cmake --build --preset bench

json=build/bench/prefs_bench.json
build/bench/bench/prefs_bench --benchmark_min_time=0.5 --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$json" --benchmark_out_format=json "$@"

echo
jq -r '
  def targets: {
    "open_parse_file/huebox/40KB": {ratio: 5},
    "open_parse_file/huebox/16MB": {ratio: 2},
    "write_canonical/huebox/40KB": {mbs: 2000},
    "write_canonical/huebox/16MB": {mbs: 2000},
    "apply_theme/huebox/64k_keys": {ms: 300}
  };
  def mbs: if .bytes_per_second then .bytes_per_second / 1e6 else null end;
  def ms: .real_time / (if .time_unit == "us" then 1e3 elif .time_unit == "ns" then 1e6 else 1 end);
  def fixed: . * 100 | round / 100 | tostring;
  def verdict(ok): if ok then "met" else "MISSED" end;
  # Without repetitions there are no aggregates: take the single runs then.
  [.benchmarks[] | select((.aggregate_name // "median") == "median")] as $runs
  | ($runs | map({key: .run_name, value: .}) | from_entries) as $by
  | (["case", "huebox", "inih", "huebox/inih", "target"] | @tsv),
    ($runs[] | select(.run_name | contains("/huebox/")) | . as $h
     | ($by[$h.run_name | sub("(_reused)?/huebox/"; "/inih/")]) as $i
     | ($h | mbs) as $ours
     | (if $i then ($i | mbs) else null end) as $theirs
     | (if $theirs then $ours / $theirs else null end) as $ratio
     | (targets[$h.run_name]) as $t
     | [ ($h.run_name | sub("/huebox"; "")),
         (if $ours then ($ours | fixed) + " MB/s"
          elif ($h.run_name | startswith("lookup")) then ($h.items_per_second / 1e6 | fixed) + " M lookups/s"
          else ($h | ms | fixed) + " ms" end),
         (if $theirs then ($theirs | fixed) + " MB/s" else "-" end),
         (if $ratio then ($ratio | fixed) + "x" else "-" end),
         (if $t == null then ""
          elif $t.ratio then ">= \($t.ratio)x: " + verdict($ratio >= $t.ratio)
          elif $t.ms then "<= \($t.ms) ms: " + verdict(($h | ms) <= $t.ms)
          else ">= \($t.mbs) MB/s: " + verdict($ours >= $t.mbs) end)
       ] | @tsv)
' "$json" | column -t -s $'\t'

echo
echo "Peak memory of the store over a 50 MB file of short lines (open, one change, rewrite):"
build/bench/bench/prefs_memory

build/bench/bench/preview_bench "${PREVIEW_ROUNDS:-21}"
