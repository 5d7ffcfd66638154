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

# The benchmarks' own switch, for clang: unoptimised (CI), a benchmark's batch is three quarters
# parsing and instantiating, much of it the third-party headers, so a header of them shared by the
# benchmarks of one configuration takes about two fifths off each batch. scripts/test turns it on
# when ccache is off, for the same reason as the fuzz build. Their pools also hold JUCE's GUI
# headers, the signals and the benchmark library's header (VEXO_PCH_BENCH_HEADERS_<library>).
# (GCC loads a precompiled header only before any other code, and a benchmark's header of paths
# comes first.)
option(VEXO_BENCH_PRECOMPILED_HEADERS "Precompile the third-party headers of the benchmarks" OFF)
set_property(GLOBAL PROPERTY VEXO_PCH_BENCH_TARGETS "")
set(VEXO_PCH_BENCH_HEADERS_juce_gui <juce_graphics/juce_graphics.h> <juce_gui_basics/juce_gui_basics.h>
  <boost/signals2.hpp>)
set(VEXO_PCH_BENCH_HEADERS_benchmark__benchmark <benchmark/benchmark.h>)

function(vexo_precompile_bench_headers)
  set_property(GLOBAL APPEND PROPERTY VEXO_PCH_BENCH_TARGETS ${ARGN})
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
  set(targets "")
  if(VEXO_PRECOMPILED_HEADERS)
    get_property(targets GLOBAL PROPERTY VEXO_PCH_TARGETS)
  endif()
  set(bench_targets "")
  if(VEXO_BENCH_PRECOMPILED_HEADERS)
    get_property(bench_targets GLOBAL PROPERTY VEXO_PCH_BENCH_TARGETS)
  endif()
  list(APPEND targets ${bench_targets})
  list(REMOVE_DUPLICATES targets)
  set(bench_donors "")
  foreach(target IN LISTS targets)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(pool_headers "")
    if(target IN_LIST bench_targets)
      set(pool_headers bench)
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
    # and the benchmarks' pools (clang) stop rather than compile on without it: the packages
    # found below the top folder there bring include folders only.
    if(unseen AND NOT VEXO_FUZZ AND NOT pool_headers STREQUAL "bench")
      message(STATUS "${target}: no precompiled header (${unseen} not seen from the top folder)")
      continue()
    endif()
    get_target_property(own_options ${target} COMPILE_OPTIONS)
    if(NOT own_options)
      set(own_options "")
    endif()
    # A benchmark's header of paths (cmake/PathDefinitions.cmake) declares only its own arrays,
    # which no precompiled header reads: it would give every such program a pool of its own.
    if(pool_headers STREQUAL "bench")
      list(FILTER own_options EXCLUDE REGEX "^SHELL:-include \".*/path_definitions/[^/]*\"$")
    endif()
    if(type STREQUAL "EXECUTABLE")
      set(kind executable)
    else()
      set(kind library)
    endif()
    set(pool "${kind}|${own_options}|${givers}")
    if(pool_headers)
      string(APPEND pool "|${pool_headers}")
    endif()
    string(MD5 key "${pool}")
    string(SUBSTRING ${key} 0 8 key)
    set(donor vexo_pch_${kind}_${key})
    if(pool_headers STREQUAL "bench")
      # Pooled once all are sorted (below).
      set_target_properties(${target} PROPERTIES VEXO_PCH_DONOR ${donor} VEXO_PCH_KIND ${kind}
        VEXO_PCH_OWN_OPTIONS "${own_options}" VEXO_PCH_GIVERS "${givers}" VEXO_PCH_CLOSURE "${closure}")
      list(APPEND bench_donors ${donor})
      continue()
    endif()
    if(NOT TARGET ${donor})
      _vexo_add_pch_donor(${donor} ${kind} "${own_options}" "${givers}" "${closure}" "${pool_headers}")
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
    _vexo_pch_ccache_options(${target})
  endforeach()
  # A benchmark alone in its configuration compiles without: its one or two batches would gain
  # less than its header costs.
  foreach(target IN LISTS bench_targets)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(donor ${target} VEXO_PCH_DONOR)
    if(NOT donor)
      continue()
    endif()
    set(members ${bench_donors})
    list(FILTER members INCLUDE REGEX "^${donor}$")
    list(LENGTH members count)
    if(count LESS 2)
      continue()
    endif()
    if(NOT TARGET ${donor})
      get_target_property(kind ${target} VEXO_PCH_KIND)
      get_target_property(own_options ${target} VEXO_PCH_OWN_OPTIONS)
      get_target_property(givers ${target} VEXO_PCH_GIVERS)
      get_target_property(closure ${target} VEXO_PCH_CLOSURE)
      foreach(variable IN ITEMS own_options givers closure)
        if("${${variable}}" MATCHES "-NOTFOUND$")
          set(${variable} "")
        endif()
      endforeach()
      _vexo_add_pch_donor(${donor} ${kind} "${own_options}" "${givers}" "${closure}" bench)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
    _vexo_pch_ccache_options(${target})
  endforeach()
endfunction()

# The pool's own target: compiled like its members, linking nothing.
function(_vexo_add_pch_donor donor kind own_options givers closure pool_headers)
  set(source ${CMAKE_BINARY_DIR}/pch/${donor}.cpp)
  if(kind STREQUAL "executable")
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    add_executable(${donor} ${source})
    # The static initialisers of JUCE's and the benchmark library's headers name their
    # libraries, which the pool's own target does not link: it is never run.
    if(pool_headers STREQUAL "bench")
      target_link_options(${donor} PRIVATE LINKER:--unresolved-symbols=ignore-all)
    endif()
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
    if(pool_headers STREQUAL "bench")
      list(APPEND headers ${VEXO_PCH_BENCH_HEADERS_${id}})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES headers)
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
