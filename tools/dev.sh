#!/usr/bin/env bash
# Set-up, build, play and test on Debian. Usage: tools/dev.sh play [game options] | test
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build ccache pkg-config git
          libsqlite3-dev libglm-dev nlohmann-json3-dev libbullet-dev librecast-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libpng-dev
          fonts-dejavu-core fonts-lato fonts-league-spartan
          xvfb xauth libgl1-mesa-dri xdotool imagemagick
          desktop-file-utils appstream dpkg-dev file clang)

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

configure() {  # configure <dir> [cmake args...]; the project's own builds treat warnings as errors
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_WERROR=ON "$@" >/dev/null
}

build() {  # build <dir> [cmake args...]: every target, tests and benchmarks too
    configure "$@"
    ninja -C "$1" -j "$jobs"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
    play)
        install_packages
        configure build
        ninja -C build -j "$jobs" velmorin  # only the game, not the tests and benchmarks
        exec ./build/velmorin "$@"
        ;;
    test)
        install_packages
        build build
        (cd build && ctest --output-on-failure -j "$jobs" --timeout 600)
        # The same tests under the address and undefined-behaviour sanitizers. The leak checker does
        # not follow __tls_get_addr: the GL driver's thread-local blocks (dlopen'd by Mesa) read as a
        # broken range to it and its tracer crashed ("Tracer caught signal 11") after window tests
        # that had passed.
        build build-asan -DVELMORIN_SANITIZE=address,undefined -DVELMORIN_BENCH=OFF
        (cd build-asan && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --output-on-failure -j "$jobs" --timeout 900)
        # The game's Release build (-O3) stays free of warnings with GCC and Clang too: the game alone
        # is built, the tests ran above.
        configure build-release -DCMAKE_BUILD_TYPE=Release -DVELMORIN_TESTS=OFF
        ninja -C build-release -j "$jobs" velmorin
        configure build-clang -DCMAKE_BUILD_TYPE=Release -DVELMORIN_TESTS=OFF \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
        ninja -C build-clang -j "$jobs" velmorin
        ;;
    *)
        echo "usage: tools/dev.sh play [game options] | test" >&2
        exit 2
        ;;
esac
