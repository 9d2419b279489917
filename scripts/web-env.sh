# Sets up Debian's Emscripten for this tree; source it: `. scripts/web-env.sh`.
# The system's cache is frozen, so a copy of it and a config of our own live in
# build/web-toolchain; the system's configuration is never touched. Idempotent.

tesk_web_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TESK_WEB_TOOLCHAIN=$tesk_web_root/build/web-toolchain
export TESK_WEB_TOOLCHAIN

tesk_web_setup() {
    if ! command -v em++ >/dev/null; then
        local sudo=
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo apt-get install -y emscripten >&2 || {
            echo "web-env: em++ is missing and 'apt-get install emscripten' failed" >&2
            return 1
        }
    fi
    local system=/usr/share/emscripten
    mkdir -p "$TESK_WEB_TOOLCHAIN"
    # Copied whole before it is named in the config, so a broken copy is redone.
    if [ ! -f "$TESK_WEB_TOOLCHAIN/cache/.copied" ]; then
        rm -rf "$TESK_WEB_TOOLCHAIN/cache"
        cp -a "$system/cache" "$TESK_WEB_TOOLCHAIN/cache" || return 1
        rm -f "$TESK_WEB_TOOLCHAIN/cache/cache.lock"
        touch "$TESK_WEB_TOOLCHAIN/cache/.copied"
    fi
    local config=$TESK_WEB_TOOLCHAIN/emscripten.config
    if [ ! -f "$config" ] || [ "$system/.emscripten" -nt "$config" ]; then
        grep -v -e '^FROZEN_CACHE' -e '^CACHE' "$system/.emscripten" >"$config.new" || return 1
        printf "FROZEN_CACHE = False\nCACHE = '%s'\n" "$TESK_WEB_TOOLCHAIN/cache" >>"$config.new"
        mv "$config.new" "$config"
    fi
    export EM_CONFIG=$config
    # The optimiser's JavaScript passes need acorn, which Debian keeps here.
    case ":${NODE_PATH:-}:" in
    *:/usr/share/nodejs:*) ;;
    *) export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} ;;
    esac
}

tesk_web_setup
