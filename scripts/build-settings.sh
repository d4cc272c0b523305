#!/usr/bin/env bash
# The settings of the g++ build in build/ (or BOSSFALL_BUILD_DIR), shared by
# play.sh and test.sh's gcc stage, so that either one reuses the other's build:
# other settings, a compiler named otherwise above all (CMake then drops its
# whole cache), would reconfigure and rebuild everything on each switch.
# Sourced by both.
# shellcheck disable=SC2034  # used by the scripts that source this file
BOSSFALL_GCC_SETTINGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DBOSSFALL_WERROR=ON)
