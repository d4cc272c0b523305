# What the web build takes instead of find_package: nlohmann's headers through a
# folder of their own, and no threads.
include(${CMAKE_CURRENT_LIST_DIR}/nlohmann_headers.cmake)
add_library(Threads::Threads INTERFACE IMPORTED)

# Every object of the web build: C++ exceptions as WebAssembly exceptions.
# libc++ 13 has only <experimental/coroutine> (engine/coroutine_compat.h), which clang 14 warns about.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
