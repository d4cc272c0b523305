# nlohmann's headers through a folder of their own, for a build whose compiler
# has a C library of its own (the web build, the ARM64 cross build): the whole of
# /usr/include on the include path would mix the machine's C library headers with
# the target's. The library is header-only, so the same headers serve every target.
set(BOSSFALL_NLOHMANN_INCLUDE_DIR "/usr/include" CACHE PATH "The folder holding nlohmann/json.hpp")
if(NOT EXISTS "${BOSSFALL_NLOHMANN_INCLUDE_DIR}/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp not found in ${BOSSFALL_NLOHMANN_INCLUDE_DIR} (nlohmann-json3-dev)")
endif()
set(BOSSFALL_NLOHMANN_ONLY_INCLUDE "${CMAKE_BINARY_DIR}/nlohmann-include")
file(MAKE_DIRECTORY "${BOSSFALL_NLOHMANN_ONLY_INCLUDE}")
file(CREATE_LINK "${BOSSFALL_NLOHMANN_INCLUDE_DIR}/nlohmann" "${BOSSFALL_NLOHMANN_ONLY_INCLUDE}/nlohmann" SYMBOLIC)
add_library(bossfall_nlohmann_json INTERFACE)
target_include_directories(bossfall_nlohmann_json SYSTEM INTERFACE "${BOSSFALL_NLOHMANN_ONLY_INCLUDE}")
add_library(nlohmann_json::nlohmann_json ALIAS bossfall_nlohmann_json)
