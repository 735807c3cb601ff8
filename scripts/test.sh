#!/usr/bin/env bash
# Builds everything and runs every test: the test suite with warnings as errors, the same suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the benchmarks' build, and each
# fuzz target for a bounded time. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
fuzz_seconds=${HALVANE_FUZZ_SECONDS:-30}

bash scripts/install-deps.sh

echo "== layout"
bash scripts/check-layout.sh

echo "== build and test (warnings as errors)"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_WERROR=ON \
      -DHALVANE_BENCH=ON >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
CC=clang CXX=clang++ cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DHALVANE_WERROR=ON \
      -DHALVANE_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

echo "== fuzzing, ${fuzz_seconds} s per target"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_TESTS=OFF \
      -DHALVANE_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "$jobs"
pids=()
for target in build/fuzz/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] || seeds=""
  echo "fuzzing $name"
  "$target" -max_total_time="$fuzz_seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
            "$corpus" $seeds >"build/fuzz/$name.log" 2>&1 &
  pids+=("$!:$name")
done
failed=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}; name=${entry#*:}
  if wait "$pid"; then
    echo "$name: $(grep -m1 'stat::number_of_executed_units' "build/fuzz/$name.log" || echo done)"
  else
    echo "$name FAILED:"; tail -n 40 "build/fuzz/$name.log"; failed=1
  fi
done
[ "$failed" -eq 0 ]
echo "all tests passed"
