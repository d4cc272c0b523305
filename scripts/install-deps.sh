#!/usr/bin/env bash
# Installs the Debian packages that building and testing Bossfall need, when
# some are missing. Sourced by test.sh and play.sh; run on its own it does the
# same. apt-get runs (through sudo when not root) only if a package is missing.
set -euo pipefail

BOSSFALL_PACKAGES=(
    cmake g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core clang-format
    python3 xvfb xauth
)

bossfall_install_deps() {
    local missing=()
    local package
    for package in "${BOSSFALL_PACKAGES[@]}"; do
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
