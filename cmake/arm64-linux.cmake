# Cross-compiles the headless game for ARM64 Linux with Debian's cross toolchain
# (g++-aarch64-linux-gnu, libstdc++-12-dev-arm64-cross); qemu-user runs what it
# builds (scripts/test.sh, stage arm64):
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/arm64-linux.cmake
#   qemu-aarch64 -L /usr/aarch64-linux-gnu build-arm64/bossfall --headless --script FILE
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(BOSSFALL_ARM64_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${BOSSFALL_ARM64_SYSROOT})

# Libraries and headers of the target only; programs (python, the include check) of the machine.
set(CMAKE_FIND_ROOT_PATH ${BOSSFALL_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The headless game only: no SDL, GoogleTest or benchmark library for ARM64 here.
set(BOSSFALL_DESKTOP OFF CACHE BOOL "" FORCE)
set(BOSSFALL_TESTS OFF CACHE BOOL "" FORCE)
set(BOSSFALL_BENCH OFF CACHE BOOL "" FORCE)
