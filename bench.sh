#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks optimised and without debug information in
# build-bench/, runs every one and prints one table of their goal figures. Exits non-zero when a
# benchmark fails or a goal is missed.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
started=$SECONDS
# bench_tills runs on a PostgreSQL server of its own, and starts till processes (tavo_till).
tavo_install_missing postgresql
benches=()
for source in bench/bench_*.cpp; do benches+=("$(basename "$source" .cpp)"); done
tavo_build build-bench OFF OFF --target "${benches[@]}" tavo_till
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8

# Durable: the server writes to disk at each commit, as a shop's server does. Stopped also when
# the script is interrupted.
trap 'tools/pg-test-cluster.sh stop build-bench/pg-test-server' EXIT
tools/pg-test-cluster.sh start build-bench/pg-test-server durable

# Each benchmark's text shows as it runs; its FIGURE lines go to the table, named after it.
figures=build-bench/figures.tsv
: >"$figures"
runs=()
failed=0
for bench in "${benches[@]}"; do
  echo "== $bench"
  bench_started=$SECONDS
  # Line-buffered, so that the text before a failed check is not lost with the process.
  set +e
  stdbuf -oL "build-bench/$bench" 2>&1 | tee "build-bench/$bench.log" | grep -v $'^FIGURE\t'
  status=${PIPESTATUS[0]}
  set -e
  awk -F'\t' -v OFS='\t' -v bench="${bench#bench_}" \
    '$1 == "FIGURE" { $2 = bench ": " $2; print substr($0, length("FIGURE") + 2) }' \
    "build-bench/$bench.log" >>"$figures"
  outcome="ok"
  if [ "$status" -ne 0 ]; then outcome="FAILED (exit status $status)"; failed=1; fi
  runs+=("$bench: $outcome, $((SECONDS - bench_started)) s")
done

echo
# Numbers right-aligned, texts left-aligned, columns as wide as their widest cell.
{ printf 'figure\tours\traw\tratio\tgoal\tmet\n'; cat "$figures"; } | awk -F'\t' '
  { rows = NR; for (i = 1; i <= 6; ++i) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } }
  END {
    for (r = 1; r <= rows; ++r) {
      line = ""
      for (i = 1; i <= 6; ++i)
        line = line sprintf("%" (i >= 2 && i <= 4 ? "" : "-") width[i] "s  ", cell[r, i])
      sub(/ +$/, "", line)
      print line
    }
  }'
echo
printf '%s\n' "${runs[@]}"
missed=$(awk -F'\t' '$6 == "MISSED"' "$figures" | wc -l)
echo "$missed goal(s) missed; bench.sh took $((SECONDS - started)) s"
[ "$failed" -eq 0 ] && [ "$missed" -eq 0 ]
