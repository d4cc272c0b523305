# What the web build takes instead of find_package: nlohmann's headers through a
# folder of their own (the whole of /usr/include on the include path would mix
# the system's C library headers with emscripten's), and no threads.
set(BOSSFALL_NLOHMANN_INCLUDE_DIR "/usr/include" CACHE PATH "The folder holding nlohmann/json.hpp")
if(NOT EXISTS "${BOSSFALL_NLOHMANN_INCLUDE_DIR}/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp not found in ${BOSSFALL_NLOHMANN_INCLUDE_DIR} (nlohmann-json3-dev)")
endif()
set(BOSSFALL_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${BOSSFALL_WEB_INCLUDE}")
file(CREATE_LINK "${BOSSFALL_NLOHMANN_INCLUDE_DIR}/nlohmann" "${BOSSFALL_WEB_INCLUDE}/nlohmann" SYMBOLIC)
add_library(bossfall_nlohmann_json INTERFACE)
target_include_directories(bossfall_nlohmann_json SYSTEM INTERFACE "${BOSSFALL_WEB_INCLUDE}")
add_library(nlohmann_json::nlohmann_json ALIAS bossfall_nlohmann_json)
add_library(Threads::Threads INTERFACE IMPORTED)

# Every object of the web build: C++ exceptions as WebAssembly exceptions.
# libc++ 13 has only <experimental/coroutine> (engine/coroutine_compat.h), which clang 14 warns about.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
