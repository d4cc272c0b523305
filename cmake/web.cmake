# The web build: the game as a WebAssembly module (bossfall.js, .wasm and the
# data it reads, bossfall.data) and the page around it, assembled in site/.
file(GLOB_RECURSE PLATFORM_WEB_SOURCES CONFIGURE_DEPENDS platform/web/*.cpp)
list(FILTER PLATFORM_WEB_SOURCES EXCLUDE REGEX "/platform/web/worklet/") # the sound module, below
add_library(bossfall_platform_web STATIC ${PLATFORM_WEB_SOURCES})
target_link_libraries(bossfall_platform_web PUBLIC bossfall_platform_common bossfall_audio)

add_executable(bossfall app/web_main.cpp)
target_link_libraries(bossfall PRIVATE bossfall_app bossfall_platform_web)
set(BOSSFALL_WEB_LIBRARY "${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page_library.js")
set_target_properties(bossfall PROPERTIES SUFFIX ".js" LINK_DEPENDS "${BOSSFALL_WEB_LIBRARY}")
target_link_options(
  bossfall PRIVATE
  -sMODULARIZE=1
  -sEXPORT_NAME=createBossfall
  -sENVIRONMENT=web,node
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  -sNODEJS_CATCH_EXIT=0
  -sNODEJS_CATCH_REJECTION=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,ccall,UTF8ToString
  "--js-library=${BOSSFALL_WEB_LIBRARY}"
  # The JSON data only: the pictures are fetched by the page itself.
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/data@/data"
  "--exclude-file=*.svg"
  "--exclude-file=*.md")

# site/: the page, the module, the art and the subset font (tools/web_site.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE BOSSFALL_PAGE_FILES CONFIGURE_DEPENDS platform/web/page/*)
file(GLOB_RECURSE BOSSFALL_ART_FILES CONFIGURE_DEPENDS data/art/*)
set(BOSSFALL_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "The game's font")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/site/index.html"
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/tools/web_site.py" --root
          "${CMAKE_CURRENT_SOURCE_DIR}" --build "${CMAKE_BINARY_DIR}" --font "${BOSSFALL_FONT}" --out
          "${CMAKE_BINARY_DIR}/site"
  DEPENDS bossfall bossfall_sound ${BOSSFALL_PAGE_FILES} ${BOSSFALL_ART_FILES} "${CMAKE_CURRENT_SOURCE_DIR}/tools/web_site.py"
  COMMENT "Assembling the web site")
add_custom_target(bossfall_site ALL DEPENDS "${CMAKE_BINARY_DIR}/site/index.html")

# The browser benchmark of the crowded battle frame (bench/web/web_bench.js runs it).
add_executable(bossfall_web_bench bench/web/web_frame_bench.cpp)
target_link_libraries(bossfall_web_bench PRIVATE bossfall_app bossfall_platform_web)
set_target_properties(bossfall_web_bench PROPERTIES SUFFIX ".js" LINK_DEPENDS "${BOSSFALL_WEB_LIBRARY}")
target_link_options(
  bossfall_web_bench PRIVATE
  -sMODULARIZE=1
  -sEXPORT_NAME=createBossfallBench
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "--js-library=${BOSSFALL_WEB_LIBRARY}"
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/data@/data"
  "--exclude-file=*.svg"
  "--exclude-file=*.md")

# The page's sound module (platform/web/worklet/sound_module.cpp): the synthesiser and the mixer
# alone, a WebAssembly without emscripten's runtime, for the page's synthesis worker and audio
# worklet (copied into site/ as sound.wasm).
add_executable(bossfall_sound platform/web/worklet/sound_module.cpp)
target_link_libraries(bossfall_sound PRIVATE bossfall_audio)
set_target_properties(bossfall_sound PROPERTIES SUFFIX ".wasm")
target_link_options(bossfall_sound PRIVATE -sSTANDALONE_WASM=1 --no-entry -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0
                    -sERROR_ON_UNDEFINED_SYMBOLS=1)
