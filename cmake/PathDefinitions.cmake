# vexo_path_definitions(<target> PRIVATE|PUBLIC <name> <path> [<name> <path>]...): defines
# each <name> in <target>'s sources as a C string holding <path> (generator expressions allowed),
# as `-D<name>="<path>"` would, but keeps the path out of the compile commands. A folder in a
# command line differs between checkouts in different folders, so ccache could reuse none of the
# target's objects from a checkout elsewhere (a CI run's fresh clone): here the macro names an
# array defined by one small generated file of the target, the only object that differs, and a
# header of declarations, included into every C and C++ file of the target, that holds no path.
# Usable wherever a `const char*` is; `#if defined(<name>)` still works.
function(vexo_path_definitions target scope)
  string(MAKE_C_IDENTIFIER "${target}" id)
  set(folder ${CMAKE_BINARY_DIR}/path_definitions)
  set(header ${folder}/${target}.h)
  set(source ${folder}/${target}.cpp)
  get_target_property(known ${target} VEXO_PATH_DEFINITIONS_SOURCE)
  if(NOT known)
    # Written at generation, from the properties every call of this function adds to.
    set_target_properties(${target} PROPERTIES VEXO_PATH_DEFINITIONS_SOURCE "#include \"${header}\"\n"
      VEXO_PATH_DEFINITIONS_HEADER "")
    file(GENERATE OUTPUT ${header} CONTENT
      "#pragma once\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n$<TARGET_PROPERTY:${target},VEXO_PATH_DEFINITIONS_HEADER>#ifdef __cplusplus\n}\n#endif\n")
    file(GENERATE OUTPUT ${source}
      CONTENT "$<GENEX_EVAL:$<TARGET_PROPERTY:${target},VEXO_PATH_DEFINITIONS_SOURCE>>")
    target_sources(${target} PRIVATE ${source})
    # Alone, so that no batch of the target holds a path.
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
      GENERATED ON SKIP_UNITY_BUILD_INCLUSION ON)
    target_compile_options(${target} ${scope} "SHELL:-include \"${header}\"")
  endif()
  set(names ${ARGN})
  while(names)
    list(POP_FRONT names name path)
    set(symbol vexoPath_${id}_${name})
    set_property(TARGET ${target} APPEND_STRING PROPERTY VEXO_PATH_DEFINITIONS_HEADER
      "extern const char ${symbol}[];\n")
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "\"" "\\\"" path "${path}")
    set_property(TARGET ${target} APPEND_STRING PROPERTY VEXO_PATH_DEFINITIONS_SOURCE
      "extern \"C\" const char ${symbol}[] = \"${path}\";\n")
    target_compile_definitions(${target} ${scope} ${name}=${symbol})
  endwhile()
endfunction()
