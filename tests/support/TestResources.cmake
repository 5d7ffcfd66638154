# Run by ctest after a test program's discovered tests (a TEST_INCLUDE_FILES entry that sets
# vexo_discovered_tests to the program's list of them), it hands out their resources
# (scripts/xvfb-run-with-atoms; without a resource file ctest ignores them). Every test asks for
# an X server of its own and one of the "cores" that bound how many tests that compute run at
# once; a test of a suite named "...InHost" or "...InHostTest" spends its time waiting on the
# demo host's runs (the host's fixed steps between clicks, its window painting) on a fraction of
# a core, and asks for a display only, so that those runs wait beside the tests that compute.
# One setting each: a second one would add a group, not replace the first.
set(vexo_in_host "")
set(vexo_computing "")
if(EXISTS "${vexo_discovered_tests}")
  file(STRINGS "${vexo_discovered_tests}" vexo_added REGEX "^add_test\\(\\[=\\[")
  foreach(vexo_line IN LISTS vexo_added)
    string(REGEX REPLACE "^add_test\\(\\[=\\[([^]]*)\\]=\\].*" "\\1" vexo_name "${vexo_line}")
    if(vexo_name MATCHES "^[A-Za-z0-9_]*InHost(Test)?\\.")
      list(APPEND vexo_in_host "${vexo_name}")
    else()
      list(APPEND vexo_computing "${vexo_name}")
    endif()
  endforeach()
endif()
if(vexo_in_host)
  set_tests_properties(${vexo_in_host} PROPERTIES RESOURCE_GROUPS displays:1)
endif()
if(vexo_computing)
  set_tests_properties(${vexo_computing} PROPERTIES RESOURCE_GROUPS "displays:1,cores:1")
endif()
# The longest tests (20 to 60 s each) start first: in a run without ctest's cost data (a fresh
# clone) they came last, and a two-core run ended with one of them alone.
set(vexo_long_tests
  EditorMidiLearnInHost.AMacrosNameOpensItsPanelWhereTargetsAreAddedSelectedAndDeletedNeedsDisplay
  EditorInHost.AWindowThatNeverOpensFailsTheRunNamingItNeedsDisplay
  EditorReopenMemoryTest.TwoHundredOpeningsOfTheEditorKeepTheResidentSize
  BrowserOwnerDeletionTest.AManagerDeletedAtAnyStageOfALargeScanEndsItFirst)
# (ctest reads this file without the policies of the project: no IN_LIST.)
foreach(vexo_name IN LISTS vexo_long_tests)
  list(FIND vexo_in_host "${vexo_name}" vexo_at_host)
  list(FIND vexo_computing "${vexo_name}" vexo_at_computing)
  if(vexo_at_host GREATER -1 OR vexo_at_computing GREATER -1)
    set_tests_properties(${vexo_name} PROPERTIES COST 100)
  endif()
endforeach()
