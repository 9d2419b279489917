#!/usr/bin/env bash
# Prints the path of the game the scripts play: TESK_BIN when it is set, else
# the release build, installing and building what is missing first (their
# output goes to standard error).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -n ${TESK_BIN:-} ]]; then
  echo "$TESK_BIN"
  exit 0
fi
{
  ./scripts/install-deps.sh
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESK_TESTS=OFF -DTESK_BENCHMARKS=ON >/dev/null
  cmake --build build/release --target tesk >/dev/null
} >&2
echo "./build/release/app/tesk"
