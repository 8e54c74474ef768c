#!/usr/bin/env bash
# Set-up, build, play and test on Debian. Usage: tools/dev.sh play [game options] | test
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build ccache pkg-config git
          libsqlite3-dev libglm-dev nlohmann-json3-dev libbullet-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev fonts-dejavu-core
          xvfb xauth libgl1-mesa-dri xdotool imagemagick)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

build() {  # build <dir> [cmake args...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    ninja -C "$dir" -j "$jobs"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
    play)
        install_packages
        build build
        exec ./build/velmorin "$@"
        ;;
    test)
        install_packages
        build build
        (cd build && ctest --output-on-failure -j "$jobs" --timeout 600)
        # The same tests under the address and undefined-behaviour sanitizers.
        build build-asan -DVELMORIN_SANITIZE=address,undefined -DVELMORIN_BENCH=OFF
        (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --output-on-failure -j "$jobs" --timeout 900)
        ;;
    *)
        echo "usage: tools/dev.sh play [game options] | test" >&2
        exit 2
        ;;
esac
