# The many test programs link JUCE, the VST3 SDK and Boost with their debug information: GNU ld
# spends most of a link on it. lld (or else mold) links the same in half its CPU time and a third
# of its wall time.
option(VEXO_FAST_LINKER "Link with lld, or mold, when installed" ON)
if(VEXO_FAST_LINKER)
  include(CheckLinkerFlag)
  foreach(linker IN ITEMS lld mold)
    check_linker_flag(CXX -fuse-ld=${linker} VEXO_LINKER_${linker})
    if(VEXO_LINKER_${linker})
      add_link_options(-fuse-ld=${linker})
      message(STATUS "Linking with ${linker}")
      break()
    endif()
  endforeach()
endif()
