#!/usr/bin/env bash
# Checks that every game source file parses under Debian's Emscripten and its
# libc++ (em++ -fsyntax-only), with the host's library headers. Prints one line
# per failing file, its first error, and a count; exits 1 when any file fails.
# Usage: scripts/web-syntax-check.sh [-v] [file.cpp ...]   (-v: every error)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/web-env.sh

verbose=0
if [ "${1:-}" = -v ]; then verbose=1; shift; fi

# Only the libraries' own folders, never /usr/include itself: the host's C
# headers would shadow Emscripten's.
headers=$TESK_WEB_TOOLCHAIN/include
mkdir -p "$headers"
for h in glm nlohmann CLI fmt SDL2 sqlite3.h; do
    [ -e "/usr/include/$h" ] || { echo "web-syntax-check: /usr/include/$h is missing (./scripts/install-deps.sh)" >&2; exit 2; }
    ln -sfn "/usr/include/$h" "$headers/$h"
done
# Debian's SDL_config.h forwards to the host architecture's own.
real=$(ls /usr/include/*/SDL2/_real_SDL_config.h 2>/dev/null | head -1)
mkdir -p "$headers/multiarch/SDL2"
[ -z "$real" ] || ln -sfn "$real" "$headers/multiarch/SDL2/_real_SDL_config.h"

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(find platform engine themed shell app -name '*.cpp' | sort)
fi

# The old libc++ has coroutines only under std::experimental, which clang 14 warns of.
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wno-deprecated-experimental-coroutine -I. -isystem "$headers" -isystem "$headers/SDL2" -isystem "$headers/multiarch"
    -DGLM_ENABLE_EXPERIMENTAL -DGLM_FORCE_RADIANS -DFMT_HEADER_ONLY
    -DTESK_SOURCE_DIR=\"\" -DTESK_SOURCE_DATA_DIR=\"\" -DTESK_SOURCE_ASSETS_DIR=\"\")

logs=$TESK_WEB_TOOLCHAIN/syntax
rm -rf "$logs" && mkdir -p "$logs"
export logs
# One em++ per file, four at a time, each writing its errors to a log of its own.
printf '%s\n' "${files[@]}" | xargs -P 4 -I{} sh -c \
    'log="$logs/$(echo "$1" | tr / _).log"; em++ "$@" 2>"$log" || mv "$log" "$log.failed"; [ -s "$log" ] || rm -f "$log"' \
    sh {} "${flags[@]}"

failed=0
for f in "${files[@]}"; do
    log="$logs/$(echo "$f" | tr / _).log.failed"
    [ -f "$log" ] || continue
    failed=$((failed + 1))
    if [ $verbose = 1 ]; then
        echo "== $f" && cat "$log"
    else
        echo "$f: $(grep -m1 'error:' "$log" | sed 's/^[^ ]* error: //')"
    fi
done
warned=$(find "$logs" -name '*.log' | wc -l)
echo "web-syntax-check: $(( ${#files[@]} - failed )) of ${#files[@]} files parse; $failed fail; $warned more with warnings (logs in $logs)"
[ $failed = 0 ]
