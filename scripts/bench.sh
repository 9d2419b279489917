#!/usr/bin/env bash
# Builds the benchmarks in release and runs them; arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESK_TESTS=OFF -DTESK_BENCHMARKS=ON >/dev/null
cmake --build build/release --target tesk_bench
exec ./build/release/bench/tesk_bench "$@"
