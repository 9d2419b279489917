#!/usr/bin/env bash
# Builds the engine and the platform core (no SDL) to WebAssembly with Debian's
# Emscripten and its libc++, then under Node: plays the golden machine trace
# and checks it against the desktop's hash, and runs the platform and engine
# tests. Everything lands in build/web-toolchain/node-check; a second run
# rebuilds only what changed. Needs the network once, for SQLite's source.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/web-env.sh

work=$TESK_WEB_TOOLCHAIN/node-check
mkdir -p "$work"
headers=$TESK_WEB_TOOLCHAIN/include
mkdir -p "$headers"
for h in glm nlohmann CLI fmt; do ln -sfn "/usr/include/$h" "$headers/$h"; done
gtest=/usr/src/googletest
[ -f $gtest/googletest/src/gtest-all.cc ] || { echo "web-node-check: $gtest is missing (./scripts/install-deps.sh)" >&2; exit 2; }

# SQLite from Debian's source package, through an apt configuration of our own
# that enables source packages; its amalgamation is made with the host's tclsh.
sqlite=$work/sqlite3.o
if [ ! -f "$sqlite" ]; then
    command -v tclsh >/dev/null || { echo "web-node-check: tclsh is needed to make SQLite's amalgamation" >&2; exit 2; }
    apt=$work/apt
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/source"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
    printf 'Dir::Etc::sourcelist "%s";\nDir::Etc::sourceparts "-";\nDir::State::Lists "%s";\nDir::Cache "%s";\n' \
        "$apt/sources.list" "$apt/lists" "$apt/cache" >"$apt/apt.conf"
    (
        cd "$apt/source"
        export APT_CONFIG=$apt/apt.conf
        apt-get -q update >/dev/null
        apt-get -q source --download-only sqlite3 >/dev/null
        rm -rf tree && mkdir tree && tar xf sqlite3_*.orig.tar.xz -C tree --strip-components=1
        cd tree && ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null
    )
    emcc -O1 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$apt/source/tree/sqlite3.c" -o "$sqlite.new"
    mv "$sqlite.new" "$sqlite"
fi

flags=(-std=c++20 -O1 -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine -I. -Itests -isystem "$headers"
    -isystem $gtest/googletest/include -isystem $gtest/googlemock/include -I$gtest/googletest -I$gtest/googlemock
    -DGLM_ENABLE_EXPERIMENTAL -DGLM_FORCE_RADIANS -DFMT_HEADER_ONLY -DTESK_SOURCE_DIR=\"$PWD\")
# The programs see Node's environment (TESK_TEST_TMP and the like), which
# Emscripten does not pass on by itself.
echo 'Module.preRun = [function () { Object.assign(ENV, process.env); }];' >"$work/environment.js"
link=(-sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1 --pre-js "$work/environment.js")

# Compiles the listed sources four at a time into $1, with the flag $2 besides
# the others, each when it is newer than its object (headers are not
# followed: remove the folder after editing one).
compile() {
    local objects=$1 extra=$2
    shift 2
    mkdir -p "$objects"
    export objects
    printf '%s\n' "$@" | xargs -P 4 -I{} sh -c \
        'o="$objects/$(echo "$1" | tr / _).o"; [ "$o" -nt "$1" ] || em++ "$@" -c -o "$o"' sh {} "${flags[@]}" "$extra"
}

mapfile -t game < <(find platform engine -name '*.cpp' -not -path 'platform/sdl/*' | sort)
compile "$work/game" -I. "${game[@]}"
rm -f "$work/libgame.a" && emar rcs "$work/libgame.a" "$work"/game/*.o
em++ "${flags[@]}" app/ravvel_main.cpp "$work/libgame.a" "$sqlite" -o "$work/ravvel.js" "${link[@]}"

node=(node --no-experimental-fetch)
expected=$(sed -n 's/^set(golden_machine_trace \([0-9a-f]*\))/\1/p' tests/golden/CMakeLists.txt)
actual=$("${node[@]}" "$work/ravvel.js" run data/machines/tesk.json --rounds 200 --seed 7 --trace | sha256sum | cut -d' ' -f1)
if [ "$actual" != "$expected" ]; then
    echo "web-node-check: the machine trace differs from the desktop's: $actual, expected $expected" >&2
    exit 1
fi
echo "web-node-check: the machine trace matches the desktop's ($expected)"

# What the browser cannot do, the tests that need it skip: a child process
# (fork), the simulator's threads (the build has no pthreads), and catching
# the console by redirecting stderr.
unsupported=PreferenceStoreFailures.*:PreferenceStoreCrash.*:Log.TheConsoleShowsNotesOnlyWhenVerbose
unsupported+=:RtpAgreement.SimulatorLandsNearTheExactReturn:SymbolGen.FreeSpinsOwedAtAChunksEndArePlayedOutByThatChunk
unsupported+=:SymbolGen.FastAndReferenceEnginesTraceTheSameRunningReturn:SimulateCommand.EveryEngineAndThreadCountPrintsTheSameReport
status=0
for suite in platform engine; do
    mapfile -t tests < <(find tests/$suite -name '*.cpp' -not -path 'tests/platform/sdl/*' | sort)
    tests+=(tests/fixtures/machines.cpp $gtest/googletest/src/gtest-all.cc $gtest/googlemock/src/gmock-all.cc
        $gtest/googletest/src/gtest_main.cc)
    compile "$work/$suite-tests" -Itests/$suite "${tests[@]}"
    em++ "${flags[@]}" "$work/$suite-tests"/*.o "$work/libgame.a" "$sqlite" -o "$work/${suite}_tests.js" "${link[@]}"
    scratch=$work/$suite-scratch
    rm -rf "$scratch" && mkdir -p "$scratch"
    (cd "$scratch" && TESK_TEST_TMP=$scratch "${node[@]}" "$work/${suite}_tests.js" --gtest_brief=1 \
        "--gtest_filter=-$unsupported") || status=1
done
exit $status
