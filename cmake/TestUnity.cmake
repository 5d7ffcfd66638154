# Unity builds of the test programs: each test file parses the same heavy headers (JUCE, the VST3
# SDK, Boost, GoogleTest, the controller) for most of its compile time, so the files of one test
# program are compiled in batches, each batch one translation unit that parses them once.
#
# A batch puts its files into one translation unit, so file-local names (helpers in anonymous
# namespaces, `static` functions, fixtures, `using` declarations, macros) of two files in one
# batch collide. A file that collides is kept out of the batches (it compiles alone, as before)
# by naming it in VEXO_TESTS_OUTSIDE_UNITY (tests/CMakeLists.txt), not renamed; a failing batch
# says so (cmake/UnityCompile.sh).
option(VEXO_UNITY_TESTS "Compile the test programs in unity batches" ON)
set(VEXO_UNITY_BATCH_SIZE 8 CACHE STRING "Test files per unity batch")

# vexo_test_unity(<target> <sources root> <file>...): batches <target>'s sources, except the
# given files (relative to <sources root>).
function(vexo_test_unity target root)
  if(NOT VEXO_UNITY_TESTS)
    return()
  endif()
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON
    UNITY_BUILD_MODE BATCH
    UNITY_BUILD_BATCH_SIZE ${VEXO_UNITY_BATCH_SIZE})
  # Included into a batch, a test file counts as a header to GCC, which then warns of every
  # fixture in an anonymous namespace that a test derives from.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  foreach(file IN LISTS ARGN)
    set_source_files_properties(${root}/${file} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  # The compiler runs behind a script that, when a batch fails, names its files and says how to
  # keep one out.
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(NOT launcher)
    set(launcher "")
  endif()
  set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
    "bash;${VEXO_UNITY_COMPILE_SCRIPT};${launcher}")
endfunction()

set(VEXO_UNITY_COMPILE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/UnityCompile.sh)
