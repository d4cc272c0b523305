#!/usr/bin/env bash
# Installs the Debian packages that building and testing Bossfall need, when
# some are missing. Sourced by test.sh and play.sh; run on its own it does the
# same. apt-get runs (through sudo when not root) only if a package is missing.
set -euo pipefail

BOSSFALL_PACKAGES=(
    cmake g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core clang-format
    python3 xvfb xauth clang-14 libclang-rt-14-dev
)

# The web build (scripts/web.sh) and its browser tests (scripts/web-test.sh).
BOSSFALL_WEB_PACKAGES=(
    cmake emscripten nlohmann-json3-dev fonts-dejavu-core fonttools librsvg2-bin python3
)
BOSSFALL_WEB_TEST_PACKAGES=(chromium)

# The ARM64 build (cmake/arm64-linux.cmake) and qemu, which runs it (scripts/test.sh, stage arm64).
BOSSFALL_ARM64_PACKAGES=(
    cmake g++ g++-aarch64-linux-gnu libstdc++-12-dev-arm64-cross qemu-user nlohmann-json3-dev python3
)

bossfall_install_deps() {
    bossfall_install_packages "${BOSSFALL_PACKAGES[@]}"
}

bossfall_install_web_deps() {
    bossfall_install_packages "${BOSSFALL_WEB_PACKAGES[@]}"
}

bossfall_install_arm64_deps() {
    bossfall_install_packages "${BOSSFALL_ARM64_PACKAGES[@]}"
}

bossfall_install_web_test_deps() {
    local node=()
    # Node.js and npm from Debian only when the machine has none of its own.
    if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
        node=(nodejs npm)
    fi
    bossfall_install_packages "${BOSSFALL_WEB_PACKAGES[@]}" "${BOSSFALL_WEB_TEST_PACKAGES[@]}" "${node[@]}"
}

# Installs those of the given packages that are missing.
bossfall_install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        # dpkg -s also knows removed packages whose configuration is left; only "installed" counts.
        if ! dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed$'; then
            missing+=("$package")
        fi
    done
    if [[ ${#missing[@]} -eq 0 ]]; then
        return 0
    fi
    echo "bossfall: installing ${missing[*]}" >&2
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "bossfall: apt-get is not available; install these packages by hand: ${missing[*]}" >&2
        return 1
    fi
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    bossfall_install_deps
fi
