#!/usr/bin/env bash
# Builds everything and runs every test: the test suite with warnings as errors, the same suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the benchmarks' build, and each
# fuzz target for a bounded time. Installs what is missing first (HALVANE_SKIP_DEPS=1 leaves
# that stage out).
#
# Every stage runs even when an earlier one failed (a test stage is skipped only when its own
# build failed), a table of the stages ends the output, and the exit code is that of the first
# stage that failed.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
fuzz_seconds=${HALVANE_FUZZ_SECONDS:-30}

stage_names=()
stage_results=()
first_failure=""
first_code=0

# run_stage NAME COMMAND...: runs the command in a subshell with errexit, records its result.
run_stage() {
  local name=$1 start code
  shift
  echo "== $name"
  start=$SECONDS
  ( set -euo pipefail; "$@" )
  code=$?
  stage_names+=("$name")
  if [ "$code" -eq 0 ]; then
    stage_results+=("passed  $((SECONDS - start)) s")
  else
    stage_results+=("FAILED  exit $code, $((SECONDS - start)) s")
    if [ -z "$first_failure" ]; then first_failure=$name; first_code=$code; fi
  fi
  return "$code"
}

skip_stage() {
  echo "== $1: skipped, $2"
  stage_names+=("$1")
  stage_results+=("skipped ($2)")
}

build_release() {
  # Optimised from a profile, as the package and scripts/run.sh build it.
  HALVANE_JOBS="$jobs" bash scripts/build-release.sh -DHALVANE_WERROR=ON -DHALVANE_BENCH=ON
}

test_release() {
  ctest --test-dir build/release --output-on-failure -j "$jobs"
}

build_sanitize() {
  CC=clang CXX=clang++ cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DHALVANE_WERROR=ON \
        -DHALVANE_SANITIZE=ON >/dev/null
  cmake --build build/sanitize -j "$jobs"
}

test_sanitize() {
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
}

build_fuzz() {
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DHALVANE_TESTS=OFF -DHALVANE_FUZZ=ON >/dev/null
  cmake --build build/fuzz -j "$jobs"
}

run_fuzz() {
  local pids=() target name corpus seeds entry pid failed=0
  for target in build/fuzz/tests/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
    [ -d "$seeds" ] || seeds=""
    echo "fuzzing $name"
    "$target" -max_total_time="$fuzz_seconds" -timeout=5 -rss_limit_mb=2048 \
              -print_final_stats=1 "$corpus" $seeds >"build/fuzz/$name.log" 2>&1 &
    pids+=("$!:$name")
  done
  [ "${#pids[@]}" -gt 0 ] || { echo "no fuzz target was built"; return 1; }
  for entry in "${pids[@]}"; do
    pid=${entry%%:*}; name=${entry#*:}
    if wait "$pid"; then
      echo "$name: $(grep -m1 'stat::number_of_executed_units' "build/fuzz/$name.log" || echo done)"
    else
      echo "$name FAILED:"; tail -n 40 "build/fuzz/$name.log"; failed=1
    fi
  done
  [ "$failed" -eq 0 ]
}

# A stage never runs as the condition of an if: errexit would then be ignored inside it.
if [ "${HALVANE_SKIP_DEPS:-0}" = 1 ]; then
  skip_stage "dependencies" "HALVANE_SKIP_DEPS=1"
else
  run_stage "dependencies" bash scripts/install-deps.sh
fi
run_stage "layout" bash scripts/check-layout.sh
run_stage "build (warnings as errors, benchmarks)" build_release
if [ $? -eq 0 ]; then
  run_stage "tests" test_release
  run_stage "package (built, unpacked and run; dpkg-deb -x, lintian)" bash scripts/test-deb.sh
else
  skip_stage "tests" "no build"
  skip_stage "package" "no build"
fi
run_stage "build under AddressSanitizer and UndefinedBehaviorSanitizer" build_sanitize
if [ $? -eq 0 ]; then
  run_stage "tests under the sanitizers" test_sanitize
else
  skip_stage "tests under the sanitizers" "no build"
fi
run_stage "fuzz targets' build" build_fuzz
if [ $? -eq 0 ]; then
  run_stage "fuzzing, ${fuzz_seconds} s per target" run_fuzz
else
  skip_stage "fuzzing" "no build"
fi

echo
echo "== stages"
for i in "${!stage_names[@]}"; do
  printf '  %-62s %s\n' "${stage_names[$i]}" "${stage_results[$i]}"
done
if [ -n "$first_failure" ]; then
  echo "first failure: $first_failure (exit $first_code)"
  exit "$first_code"
fi
echo "all tests passed"
