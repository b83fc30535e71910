# The browser build: Emscripten, with SDL2, FreeType, SDL2_ttf and Nettle built from Debian's
# source packages by scripts/web-deps (Emscripten's own ports would download them).
set(ASH_WEB_PREFIX "" CACHE PATH "Install prefix printed by scripts/web-deps")
option(ASH_WEB_CHECKS "Emscripten's run-time checks in the browser build (slower; for finding faults)" OFF)
if(NOT EXISTS "${ASH_WEB_PREFIX}/include/SDL2/SDL.h")
  message(FATAL_ERROR "ASH_WEB_PREFIX must name the prefix that scripts/web-deps prints")
endif()
target_compile_definitions(ash_sdl INTERFACE ASH_WEB=1)
target_include_directories(ash_sdl INTERFACE "${ASH_WEB_PREFIX}/include/SDL2" "${ASH_WEB_PREFIX}/include")
target_link_libraries(ash_sdl INTERFACE "${ASH_WEB_PREFIX}/lib/libSDL2_ttf.a"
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
target_link_libraries(ash_fmt INTERFACE fmt_headers)

# In the browser the data folder is packed into ashwalker.data and mounted at /data.
set(ASH_SOURCE_DATA_DIR "/data")
set(CMAKE_EXECUTABLE_SUFFIX ".html")

# The two DejaVu fonts, cut down to the characters the game shows (web/fonts.py, Debian's
# fonttools): a tenth of their size. They sit at the path the desktop build looks at first, so the
# renderer finds them unchanged.
set(ASH_WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(ASH_WEB_FONTS "${CMAKE_BINARY_DIR}/fonts")
file(GLOB_RECURSE ASH_WEB_DATA_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*")
file(GLOB_RECURSE ASH_WEB_SOURCE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*")
add_custom_command(
  OUTPUT "${ASH_WEB_FONTS}/DejaVuSans.ttf" "${ASH_WEB_FONTS}/DejaVuSans-Bold.ttf"
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/fonts.py" "${ASH_WEB_FONTS}" "${ASH_WEB_FONT_DIR}"
          "${CMAKE_SOURCE_DIR}/data" "${CMAKE_SOURCE_DIR}/src"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/fonts.py" ${ASH_WEB_DATA_FILES} ${ASH_WEB_SOURCE_FILES}
  COMMENT "Cutting the fonts down to the game's characters")
add_custom_target(ash_web_fonts DEPENDS "${ASH_WEB_FONTS}/DejaVuSans.ttf" "${ASH_WEB_FONTS}/DejaVuSans-Bold.ttf")

function(ash_web_executable target)
  set(font_dir ${ASH_WEB_FONT_DIR})
  add_dependencies(${target} ash_web_fonts)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[ash_page_support]
    -sMINIFY_HTML=0  # Debian's emcc calls its HTML minifier wrongly
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,UTF8ToString,ccall] -sEXPORTED_FUNCTIONS=[_main,_ash_tree_json,_ash_frame_stats,_ash_redraw_all,_ash_takes_tap,_ash_object_rect,_ash_missing_glyphs,_ash_field_event,_ash_file_picked]
    -lidbfs.js
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${ASH_WEB_FONTS}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
    "SHELL:--preload-file ${ASH_WEB_FONTS}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
  if(ASH_WEB_CHECKS)
    target_link_options(${target} PRIVATE -sASSERTIONS=2 -sSTACK_OVERFLOW_CHECK=2 --profiling-funcs)
  endif()
  # A changed page, font or data file is packed again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
                                                            ${CMAKE_SOURCE_DIR}/web/library.js ${ASH_WEB_DATA_FILES}
                                                            "${ASH_WEB_FONTS}/DejaVuSans.ttf" "${ASH_WEB_FONTS}/DejaVuSans-Bold.ttf")
endfunction()
