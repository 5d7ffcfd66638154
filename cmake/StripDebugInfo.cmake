# cmake -DBINARY=<file> -DDEBUG_DIR=<folder> [-DOBJCOPY=<objcopy>] [-DREADELF=<readelf>] -P StripDebugInfo.cmake
#
# Moves the debug information of <file> into <folder>/<file name>.debug and strips <file>, leaving
# a debug link (name and checksum) in it. The debug file is also reachable by the binary's build
# id, <folder>/.build-id/xx/yyyy.debug, so that a debugger given <folder> as its debug-file
# directory reads a crash of any copy of the binary, the installed one included.
if(NOT BINARY OR NOT DEBUG_DIR)
  message(FATAL_ERROR "StripDebugInfo: BINARY and DEBUG_DIR are required")
endif()
if(NOT OBJCOPY)
  set(OBJCOPY objcopy)
endif()
if(NOT READELF)
  set(READELF readelf)
endif()

get_filename_component(name "${BINARY}" NAME)
set(debug_file "${DEBUG_DIR}/${name}.debug")
file(MAKE_DIRECTORY "${DEBUG_DIR}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "StripDebugInfo: ${ARGN} failed: ${error}")
  endif()
endfunction()

run(${OBJCOPY} --only-keep-debug --compress-debug-sections "${BINARY}" "${debug_file}")
run(${OBJCOPY} --strip-debug --strip-unneeded "--add-gnu-debuglink=${debug_file}" "${BINARY}")

execute_process(COMMAND ${READELF} -n "${BINARY}" OUTPUT_VARIABLE notes RESULT_VARIABLE result)
if(result EQUAL 0 AND notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  set(id_dir "${DEBUG_DIR}/.build-id/${CMAKE_MATCH_1}")
  file(MAKE_DIRECTORY "${id_dir}")
  file(REMOVE "${id_dir}/${CMAKE_MATCH_2}.debug")
  file(CREATE_LINK "${debug_file}" "${id_dir}/${CMAKE_MATCH_2}.debug" SYMBOLIC)
endif()
