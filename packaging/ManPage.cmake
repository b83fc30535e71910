# Writes the manual page from the game's own --help: cmake -DEXE=... -DVERSION=... -DOUT=file.6.gz -P ManPage.cmake
execute_process(COMMAND ${EXE} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --help failed: ${result}")
endif()
string(REPLACE "\\" "\\\\" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(options "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  (\\\\-\\\\-[^ ]+( [A-Z]+)?) +(.*)$")
    string(APPEND options ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_3}\n")
  endif()
endforeach()
set(page ".TH ASHWALKER 6 \"\" \"ashwalker ${VERSION}\" \"Games\"
.SH NAME
ashwalker \\- a survival and looting game in a hostile zone
.SH SYNOPSIS
.B ashwalker
[\\fIoptions\\fR]
.SH DESCRIPTION
Explore each place step by step, fight mutants in turn\\-based battles, loot items with random
properties, search anomaly fields and trade. The game saves itself whenever it is minimised or
closed; saves, preferences and the log live in ~/.local/share/velmora/ashwalker/.
.SH OPTIONS
${options}.SH FILES
.TP
.I /usr/share/ashwalker
the game's data
.TP
.I ~/.local/share/velmora/ashwalker/
saves, preferences and the log
")
get_filename_component(out_dir "${OUT}" DIRECTORY)
get_filename_component(out_name "${OUT}" NAME_WLE)
file(WRITE "${out_dir}/${out_name}" "${page}")
execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${out_dir}/${out_name} -DOUT=${OUT} -P ${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "compressing the manual page failed")
endif()
