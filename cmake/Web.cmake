# The browser build: Emscripten, with SDL2, FreeType, SDL2_ttf, SDL2_mixer and Nettle built from Debian's
# source packages by scripts/web-deps (Emscripten's own ports would download them).
set(ASH_WEB_PREFIX "" CACHE PATH "Install prefix printed by scripts/web-deps")
option(ASH_WEB_CHECKS "Emscripten's run-time checks in the browser build (slower; for finding faults)" OFF)
if(NOT EXISTS "${ASH_WEB_PREFIX}/include/SDL2/SDL.h")
  message(FATAL_ERROR "ASH_WEB_PREFIX must name the prefix that scripts/web-deps prints")
endif()
target_compile_definitions(ash_sdl INTERFACE ASH_WEB=1)
target_include_directories(ash_sdl INTERFACE "${ASH_WEB_PREFIX}/include/SDL2" "${ASH_WEB_PREFIX}/include")
target_link_libraries(ash_sdl INTERFACE "${ASH_WEB_PREFIX}/lib/libSDL2_ttf.a" "${ASH_WEB_PREFIX}/lib/libSDL2_mixer.a"
                                        "${ASH_WEB_PREFIX}/lib/libfreetype.a" "${ASH_WEB_PREFIX}/lib/libSDL2.a")
target_include_directories(ash_crypto INTERFACE "${ASH_WEB_PREFIX}/include")
target_link_libraries(ash_crypto INTERFACE "${ASH_WEB_PREFIX}/lib/libnettle.a")

# The one compiler-specific warning the compatibility header cannot avoid, and GCC's flavour of
# -Wshadow that clang does not know.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)
# Emscripten leaves C++ exceptions uncaught by default; the game catches them (a broken save or
# layout is reported and kept aside, not fatal), so catching is on at both steps.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# nlohmann-json and fmt are used header-only from Debian's headers. Only their own folders are
# copied next to the build: /usr/include as a whole would bring the host's C library along.
set(ASH_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(COPY /usr/include/nlohmann /usr/include/fmt DESTINATION "${ASH_WEB_HEADERS}")
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE "${ASH_WEB_HEADERS}")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_headers)
add_library(fmt_headers INTERFACE)
target_include_directories(fmt_headers SYSTEM INTERFACE "${ASH_WEB_HEADERS}")
target_compile_definitions(fmt_headers INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS fmt_headers)

# In the browser the data folder is packed into ashwalker.data and mounted at /data; the fonts
# sit at the path the desktop build looks at first, so the renderer finds them unchanged.
set(ASH_SOURCE_DATA_DIR "/data")
set(CMAKE_EXECUTABLE_SUFFIX ".html")

function(ash_web_executable target)
  set(font_dir /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[ash_page_support]
    -sMINIFY_HTML=0  # Debian's emcc calls its HTML minifier wrongly
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,UTF8ToString] -sEXPORTED_FUNCTIONS=[_main,_ash_tree_json,_ash_frame_stats]
    -lidbfs.js
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
    "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
  if(ASH_WEB_CHECKS)
    target_link_options(${target} PRIVATE -sASSERTIONS=2 -sSTACK_OVERFLOW_CHECK=2 --profiling-funcs)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
                                                            ${CMAKE_SOURCE_DIR}/web/library.js)
endfunction()
