#!/usr/bin/env bash
# Builds the web version of Bossfall into build-web/site/ and serves it on
# http://127.0.0.1:8080/ (installs emscripten and the site's tools first when
# they are missing).
#
#   scripts/web.sh            # build, then serve until Ctrl-C
#   scripts/web.sh --build    # only build
#
# BOSSFALL_WEB_BUILD_DIR chooses another build folder, BOSSFALL_JOBS the parallel jobs; BOSSFALL_WEB_HOST and
# BOSSFALL_WEB_PORT where to serve (BOSSFALL_WEB_HOST=0.0.0.0 lets a phone on
# the same network open http://<this computer's address>:8080/).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BOSSFALL_WEB_BUILD_DIR:-$root/build-web}"
host="${BOSSFALL_WEB_HOST:-127.0.0.1}"
port="${BOSSFALL_WEB_PORT:-8080}"

# shellcheck source=install-deps.sh
source "$root/scripts/install-deps.sh"
bossfall_install_web_deps

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${BOSSFALL_JOBS:-$(nproc)}"
if [[ "${1:-}" == "--build" ]]; then
    exit 0
fi
echo "Serving $build/site on http://$host:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind "$host" --directory "$build/site"
