#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and UBSan) into
# build-fuzz/ and runs each for SECONDS (60 by default) from its seed corpus in
# tests/fuzz/corpus/<target>/. Prints one line per target: runs, executions per second, edges
# covered, and "clean" or the path of the input that failed. Exits non-zero on any finding.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
#
# What a run adds to the corpus stays in build-fuzz/corpus/<target>/; a finding is kept in
# build-fuzz/findings/<target>/ (crash-*, leak-*, timeout-*, oom-*).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="$here/build-fuzz"
fuzz_dir="$here/tests/fuzz"

"$here/tools/install_deps.sh" --fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# -O1 with line tables only, as fuzzing builds usually are: quick to build, stack traces still
# name the lines.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "${FUZZ_JOBS:-2}" --target fuzz_targets >/dev/null

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
    for corpus in "$fuzz_dir"/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi

# The targets write their files into a scratch folder of the temporary folder: in memory where
# there is one, so forcing files to the device costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
printf '%-26s %12s %10s %8s  %s\n' target runs exec/s edges result
failed=0
for target in "${targets[@]}"; do
    work="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$work" "$findings"
    dict=()
    [ -f "$fuzz_dir/$target.dict" ] && dict=(-dict="$fuzz_dir/$target.dict")
    log="$build/findings/$target.log"
    status=0
    # Inputs are read from the seeds and written to the working corpus only.
    "$build/fuzz/$target" "$work" "$fuzz_dir/corpus/$target" "${dict[@]}" \
        -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
    edges=$(grep -ao 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
    result=clean
    if [ "$status" -ne 0 ]; then
        failed=1
        result=$(grep -ao "Test unit written to .*" "$log" | tail -1 | sed 's/Test unit written to //')
        [ -n "$result" ] || result="failed (exit $status), see $log"
    fi
    printf '%-26s %12s %10s %8s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "${edges:-?}" "$result"
done
exit "$failed"
