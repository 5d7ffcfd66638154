# Precompiled headers for the heavy, stable third-party headers (the standard library, JUCE, the
# VST3 SDK, Boost, GoogleTest); the project's own headers stay out, so that an edit of one of
# them rebuilds only what includes it.
#
# vexo_precompile_headers(<target>...) registers targets. Once every target and every link is
# known (at the end of the top-level CMakeLists.txt), the registered targets are sorted into
# pools of one configuration: same kind (executable or library), same compile options, the same
# libraries giving them definitions and options. Each pool compiles its header once, in a tiny
# target of its own that links nothing (so that the pool's targets wait for nothing but the
# header), and the pool's targets reuse it. A header that no longer fits a target's flags is
# refused by GCC with a warning (-Winvalid-pch) and the target compiles without it.
#
# Off by default: measured on this project with GCC 12 at RelWithDebInfo, a header of JUCE, the
# VST3 SDK, Boost and GoogleTest precompiles to 85-240 MB (the debug information included), and
# loading it into each compilation costs more system time than the parsing it saves; the time of
# these files goes to code generation and template instantiation. Worth measuring again when a
# library parses much more than it generates (JUCE's GUI headers).
# The fuzz configuration (clang) turns them on when it builds without ccache (scripts/fuzz): the
# top-level CMakeLists.txt registers its libraries and adds JUCE's GUI headers there.
option(VEXO_PRECOMPILED_HEADERS "Precompile the third-party headers" OFF)
if(VEXO_PRECOMPILED_HEADERS AND CCACHE_PROGRAM)
  # ccache caches compilations with a precompiled header only with pch_defines, and the header is
  # always newer than the compilations that follow it (include_file_mtime, include_file_ctime).
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${VEXO_CCACHE_ENVIRONMENT}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
endif()

set(VEXO_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <condition_variable> <cstdint> <cstring> <deque>
  <filesystem> <fstream> <functional> <iostream> <list> <map> <memory> <mutex> <optional> <set>
  <sstream> <string> <thread> <unordered_map> <utility> <vector>)
# By the library in whose configuration they compile (its name as a C identifier).
set(VEXO_PCH_HEADERS_Boost__serialization
  <boost/archive/archive_exception.hpp> <boost/serialization/string.hpp>
  <boost/serialization/vector.hpp> <boost/serialization/version.hpp>
  <boost/serialization/level.hpp> <boost/serialization/tracking.hpp>
  <boost/lockfree/spsc_queue.hpp>)
set(VEXO_PCH_HEADERS_juce_base <juce_core/juce_core.h> <juce_events/juce_events.h>)
set(VEXO_PCH_HEADERS_vst3sdk
  <pluginterfaces/base/funknown.h> <pluginterfaces/base/ipluginbase.h>
  <pluginterfaces/base/ibstream.h> <pluginterfaces/base/ustring.h>
  <pluginterfaces/vst/ivstaudioprocessor.h> <pluginterfaces/vst/ivstcomponent.h>
  <pluginterfaces/vst/ivsteditcontroller.h> <pluginterfaces/vst/ivstevents.h>
  <pluginterfaces/vst/ivstparameterchanges.h> <pluginterfaces/vst/ivstprocesscontext.h>
  <pluginterfaces/vst/ivstunits.h> <pluginterfaces/gui/iplugview.h>
  <base/source/fobject.h> <base/source/fstring.h>
  <public.sdk/source/vst/vstparameters.h> <public.sdk/source/vst/vstbus.h>
  <public.sdk/source/vst/vsteditcontroller.h>)
set(VEXO_PCH_HEADERS_GTest__gtest <gtest/gtest.h>)
set(VEXO_PCH_HEADERS_GTest__gmock <gmock/gmock.h>)

set_property(GLOBAL PROPERTY VEXO_PCH_TARGETS "")

function(vexo_precompile_headers)
  set_property(GLOBAL APPEND PROPERTY VEXO_PCH_TARGETS ${ARGN})
endfunction()

# The libraries whose usage requirements reach <target>'s compilation (LINK_ONLY ones do not).
function(_vexo_compile_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL target)
      get_target_property(libraries ${current} LINK_LIBRARIES)
    else()
      get_target_property(libraries ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(library IN LISTS libraries)
      # "::@(...)" and "::@" bracket the links made from another folder: no targets.
      if(NOT library OR library MATCHES "^\\$<" OR library MATCHES "^::@")
        continue()
      endif()
      if(NOT TARGET ${library})
        # A library target not seen from here (imported in a folder below) may bring anything.
        if(library MATCHES "::")
          list(APPEND seen ${library})
        endif()
        continue()
      endif()
      get_target_property(aliased ${library} ALIASED_TARGET)
      if(aliased)
        set(library ${aliased})
      endif()
      list(APPEND queue ${library})
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_vexo_apply_precompiled_headers)
  if(NOT VEXO_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY VEXO_PCH_TARGETS)
  list(REMOVE_DUPLICATES targets)
  set(pools "")
  foreach(target IN LISTS targets)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    _vexo_compile_closure(${target} closure)
    # The configuration: the kind, the target's own options, the libraries that bring
    # definitions or options.
    set(givers "")
    set(unseen "")
    foreach(library IN LISTS closure)
      if(NOT TARGET ${library})
        list(APPEND unseen ${library})
        continue()
      endif()
      get_target_property(definitions ${library} INTERFACE_COMPILE_DEFINITIONS)
      get_target_property(options ${library} INTERFACE_COMPILE_OPTIONS)
      if(definitions OR options)
        list(APPEND givers ${library})
      endif()
    endforeach()
    list(SORT givers)
    # clang refuses a header whose definitions differ from a compilation's, so the fuzz build
    # stops rather than compiling on without it; the packages found below the top folder there
    # bring include folders only.
    if(unseen AND NOT VEXO_FUZZ)
      message(STATUS "${target}: no precompiled header (${unseen} not seen from the top folder)")
      continue()
    endif()
    get_target_property(own_options ${target} COMPILE_OPTIONS)
    if(NOT own_options)
      set(own_options "")
    endif()
    if(type STREQUAL "EXECUTABLE")
      set(kind executable)
    else()
      set(kind library)
    endif()
    string(MD5 key "${kind}|${own_options}|${givers}")
    string(SUBSTRING ${key} 0 8 key)
    set(donor vexo_pch_${kind}_${key})
    if(NOT TARGET ${donor})
      _vexo_add_pch_donor(${donor} ${kind} "${own_options}" "${givers}" "${closure}")
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
    _vexo_pch_ccache_options(${target})
  endforeach()
endfunction()

# The pool's own target: compiled like its members, linking nothing.
function(_vexo_add_pch_donor donor kind own_options givers closure)
  set(source ${CMAKE_BINARY_DIR}/pch/${donor}.cpp)
  if(kind STREQUAL "executable")
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    add_executable(${donor} ${source})
  else()
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header's own translation unit.\n")
    add_library(${donor} OBJECT ${source})
  endif()
  target_compile_options(${donor} PRIVATE ${own_options})
  foreach(library IN LISTS closure)
    if(NOT TARGET ${library})
      continue()
    endif()
    target_compile_definitions(${donor} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_options(${donor} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_OPTIONS>)
    target_include_directories(${donor} SYSTEM PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  set(headers ${VEXO_PCH_STD_HEADERS})
  foreach(library IN LISTS closure)
    string(MAKE_C_IDENTIFIER "${library}" id)
    list(APPEND headers ${VEXO_PCH_HEADERS_${id}})
  endforeach()
  target_precompile_headers(${donor} PRIVATE ${headers})
  _vexo_pch_ccache_options(${donor})
endfunction()

# ccache caches compilations that use a precompiled header only with GCC's -fpch-preprocess (and
# the sloppiness above).
function(_vexo_pch_ccache_options target)
  if(CCACHE_PROGRAM)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)
  endif()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vexo_apply_precompiled_headers)
