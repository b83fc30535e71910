# Compresses a file as Debian wants documentation: cmake -DIN=file -DOUT=file.gz -P Gzip.cmake
# (gzip -9, with no name or time stamp inside, so that the same sources give the same package).
execute_process(COMMAND gzip -9n -c "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip ${IN} failed: ${result}")
endif()
