# The environment of the tests of a sanitizer build. Under the thread sanitizer they read the
# suppressions of two uninstrumented system libraries, the OpenGL driver and SQLite
# (tests/support/ThreadSanitizerSystemLibraries.supp), through TSAN_OPTIONS, after whatever options
# the user set: the test programs that open a context or a preset database and the demo host the
# tests start meet them. Child processes inherit it.

set(VEXO_TEST_SANITIZER_PROPERTIES "")
if(VEXO_SANITIZE STREQUAL "thread")
  # The sanitizers' option parser takes ':' between options, and ignores it in front of the first.
  set(VEXO_TEST_SANITIZER_PROPERTIES ENVIRONMENT_MODIFICATION
    "TSAN_OPTIONS=string_append::suppressions='${PROJECT_SOURCE_DIR}/tests/support/ThreadSanitizerSystemLibraries.supp'")
elseif(VEXO_SANITIZE STREQUAL "undefined")
  # The build recovers from a report, so a test would pass with one: the first report ends the
  # program, with its stack, and so fails the test. The libraries' own reports are left out
  # (tests/support/UndefinedSanitizerLibraries.supp).
  set(VEXO_TEST_SANITIZER_PROPERTIES ENVIRONMENT_MODIFICATION
    "UBSAN_OPTIONS=string_append::halt_on_error=1:print_stacktrace=1:suppressions='${PROJECT_SOURCE_DIR}/tests/support/UndefinedSanitizerLibraries.supp'")
endif()

# For tests made with add_test; the test programs' discovered tests take the properties above
# in their own PROPERTIES (tests/CMakeLists.txt).
function(vexo_sanitizer_test_environment)
  if(VEXO_TEST_SANITIZER_PROPERTIES)
    set_tests_properties(${ARGN} PROPERTIES ${VEXO_TEST_SANITIZER_PROPERTIES})
  endif()
endfunction()
