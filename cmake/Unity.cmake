# Unity builds: most files here parse the same heavy headers (JUCE, the VST3 SDK, Boost,
# GoogleTest, the controller) and instantiate the same templates for most of their compile time,
# so the files of one library, test program or benchmark are compiled in batches, each batch one
# translation unit that parses and instantiates them once. Measured cold with ccache off on two
# cores, a library batch takes less than half the CPU time of its files compiled alone.
#
# A batch puts its files into one translation unit, so file-local names (helpers and constants
# in anonymous namespaces, `static` functions, fixtures, `using` declarations, macros) of two
# files in one batch collide. A file that collides is kept out of the batches (it compiles alone,
# as before) by naming it in a list of files outside the batches, not renamed: for the test
# programs VEXO_TESTS_OUTSIDE_UNITY (tests/CMakeLists.txt), for everything else
# VEXO_SOURCES_OUTSIDE_UNITY (the top-level CMakeLists.txt). A failing batch says so
# (cmake/UnityCompile.sh).
option(VEXO_UNITY "Compile the libraries, test programs and benchmarks in unity batches" ON)
set(VEXO_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch")
# The test programs' files are mostly GoogleTest's and the headers' templates, instantiated again
# in each batch and compiled unoptimised: two batches of 16 merged into one compile in about two
# thirds of their time, where a library's batch, its time mostly the optimiser's, gains little.
set(VEXO_TEST_UNITY_BATCH_SIZE 32 CACHE STRING "Source files per unity batch of a test program")

# vexo_unity(<target> <sources root> <file>...): batches <target>'s sources, except the given
# files (relative to <sources root>). VEXO_UNITY_TARGET_BATCH_SIZE, when set in the caller's
# scope, replaces VEXO_UNITY_BATCH_SIZE.
function(vexo_unity target root)
  if(NOT VEXO_UNITY)
    return()
  endif()
  set(batch_size ${VEXO_UNITY_BATCH_SIZE})
  if(VEXO_UNITY_TARGET_BATCH_SIZE)
    set(batch_size ${VEXO_UNITY_TARGET_BATCH_SIZE})
  endif()
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON
    UNITY_BUILD_MODE BATCH
    UNITY_BUILD_BATCH_SIZE ${batch_size})
  # Included into a batch, a source file counts as a header to GCC, which then warns of every
  # class in an anonymous namespace that a class of another translation unit's kind derives from.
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
