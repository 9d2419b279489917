#!/usr/bin/env bash
# Installs what is missing, builds the game in release and starts it.
# Arguments go to the game, e.g. ./play.sh --seed 7
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESK_TESTS=OFF -DTESK_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target tesk ravvel
exec ./build/release/app/tesk "$@"
