#!/usr/bin/env bash
# Builds the machine loader's libFuzzer target with clang and runs it, seeded
# with the shipped machines, the regression files the tests keep and the
# small machines of fuzz/seeds (shapes the target can afford to simulate).
#   fuzz/run.sh [seconds] [workers]      (defaults: 600 s, 4 workers)
# Needs clang 16 or later (Debian: apt-get install clang-16): clang 14 cannot
# compile the engine. Crashing inputs land in build/fuzz/crashes/; keep each
# as a file under tests/fixtures/fuzz_regressions/ once it is fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
workers=${2:-4}
cxx=${CXX:-}
if [[ -z $cxx ]]; then
  for candidate in clang++-19 clang++-18 clang++-17 clang++-16; do
    if command -v "$candidate" >/dev/null; then cxx=$candidate; break; fi
  done
fi
[[ -n $cxx ]] || { echo "fuzz/run.sh: no clang++ 16 or later found; set CXX" >&2; exit 2; }

build=$root/build/fuzz
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$workers" --target machine_loader_fuzz

corpus=$build/corpus
mkdir -p "$corpus" "$build/crashes"
cp "$root"/data/machines/*.json "$root"/tests/fixtures/fuzz_regressions/* "$root"/fuzz/seeds/* "$corpus"/
cd "$build"
# The largest shipped machine is about 20 KB; let inputs grow past it.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ./machine_loader_fuzz -dict="$root/fuzz/machine.dict" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -max_total_time="$seconds" -jobs="$workers" -workers="$workers" -print_final_stats=1 \
  -artifact_prefix="$build/crashes/" "$corpus"
