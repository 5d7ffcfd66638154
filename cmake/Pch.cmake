# Precompiled headers for the heavy, stable third-party headers (the standard library, JUCE, the
# VST3 SDK, Boost, GoogleTest); of the project's own headers only the declarative UI's component,
# which most test batches of the user interface include, so that an edit of another one rebuilds
# only what includes it.
#
# vexo_precompile_headers(<target>...) registers targets. Once every target and every link is
# known (at the end of the top-level CMakeLists.txt), the registered targets are sorted into
# pools of one configuration: same kind (executable or library), same compile options, the same
# definitions and options given by the libraries they link; a pool's header holds the headers of
# all its members. Each pool compiles its header once, in a tiny target of its own that links
# nothing (so that the pool's targets wait for nothing but the header), and the pool's targets
# reuse it. A header that no longer fits a target's flags is refused by GCC with a warning
# (-Winvalid-pch) and the target compiles without it; clang stops with an error.
#
# Off by default, on under clang when ccache is off (scripts/test, scripts/fuzz): a header made in
# one checkout's folder is another file to ccache in the next clone's. Measured with GCC 12 at
# RelWithDebInfo, a header of JUCE, the VST3 SDK, Boost and GoogleTest precompiles to 85-240 MB
# (the debug information included), and loading it into each compilation costs about the parsing
# it saves; clang loads its headers lazily and gains (docs/BUILD.md).
# The fuzz configuration registers its libraries in the top-level CMakeLists.txt and adds JUCE's
# GUI headers there.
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

# The test programs' headers also hold JUCE's GUI, OpenGL and audio headers, Boost's signals and
# the declarative UI's component, which most of their batches include, and the standard headers
# their tests use beside those above.
set(VEXO_PCH_EXECUTABLE_STD_HEADERS <cmath> <limits> <regex> <stdexcept>)
set(VEXO_PCH_EXECUTABLE_HEADERS_juce_gui <juce_graphics/juce_graphics.h>
  <juce_gui_basics/juce_gui_basics.h> <juce_gui_extra/juce_gui_extra.h> <boost/signals2.hpp>)
set(VEXO_PCH_EXECUTABLE_HEADERS_juce <juce_audio_basics/juce_audio_basics.h> <juce_opengl/juce_opengl.h>)
set(VEXO_PCH_EXECUTABLE_HEADERS_juce_host <juce_audio_processors/juce_audio_processors.h>)
set(VEXO_PCH_EXECUTABLE_HEADERS_jucekelvoralib_declarativeui
  <jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h>)

# The pools read the definitions and options of every library a target links, so the imported
# targets of the packages found in a folder below must be visible from the top folder.
# (The fuzz build names the files that cannot take a header itself, in the top-level
# CMakeLists.txt, and compiles on where such a package is not seen.)
if(VEXO_PRECOMPILED_HEADERS AND NOT VEXO_FUZZ)
  set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)
  set(VEXO_PKG_CONFIG_SCOPE GLOBAL)
else()
  set(VEXO_PKG_CONFIG_SCOPE "")
endif()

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
  set(donors "")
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
    # The configuration: the kind, the target's own options, the definitions and options the
    # linked libraries give. A target's own definitions (its paths) and the header of
    # its path definitions stay out: the header defines none of them, and clang and GCC take a
    # header made without a definition the compilation adds.
    set(given "")
    set(unseen "")
    foreach(library IN LISTS closure)
      if(NOT TARGET ${library})
        list(APPEND unseen ${library})
        continue()
      endif()
      foreach(property IN ITEMS INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS)
        get_target_property(values ${library} ${property})
        if(values)
          list(APPEND given ${values})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES given)
    list(SORT given)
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
    if(NOT VEXO_FUZZ)
      list(FILTER own_options EXCLUDE REGEX "^SHELL:-include .*/path_definitions/")
    endif()
    if(type STREQUAL "EXECUTABLE")
      set(kind executable)
    else()
      set(kind library)
    endif()
    if(pool_headers STREQUAL "bench")
      _vexo_pch_headers(bench "${closure}" headers)
    else()
      _vexo_pch_headers(${kind} "${closure}" headers)
    endif()
    # A pool is one configuration; its header holds the headers of all its members (a member
    # that links fewer libraries gets declarations it does not use, where a pool per header list
    # made the same header up to ten times).
    string(MD5 key "${kind}|${own_options}|${given}|${pool_headers}")
    string(SUBSTRING ${key} 0 8 key)
    set(donor vexo_pch_${kind}_${key})
    get_property(known GLOBAL PROPERTY VEXO_PCH_DONOR_MEMBERS_${donor} SET)
    if(NOT known)
      list(APPEND donors ${donor})
      set_property(GLOBAL PROPERTY VEXO_PCH_DONOR_KIND_${donor} ${kind})
      set_property(GLOBAL PROPERTY VEXO_PCH_DONOR_OPTIONS_${donor} "${own_options}")
      set_property(GLOBAL PROPERTY VEXO_PCH_DONOR_MEMBERS_${donor} "")
    endif()
    set_property(GLOBAL APPEND PROPERTY VEXO_PCH_DONOR_MEMBERS_${donor} ${target})
    set_property(GLOBAL APPEND PROPERTY VEXO_PCH_DONOR_CLOSURE_${donor} ${closure})
    set_property(GLOBAL APPEND PROPERTY VEXO_PCH_DONOR_HEADERS_${donor} ${headers})
    if(pool_headers STREQUAL "bench")
      set_property(GLOBAL PROPERTY VEXO_PCH_DONOR_BENCH_${donor} ON)
    endif()
  endforeach()
  foreach(donor IN LISTS donors)
    get_property(members GLOBAL PROPERTY VEXO_PCH_DONOR_MEMBERS_${donor})
    list(LENGTH members count)
    # A benchmark alone in its configuration compiles without: its one or two batches would gain
    # less than its header costs.
    get_property(bench GLOBAL PROPERTY VEXO_PCH_DONOR_BENCH_${donor})
    if(bench AND count LESS 2)
      continue()
    endif()
    get_property(kind GLOBAL PROPERTY VEXO_PCH_DONOR_KIND_${donor})
    get_property(own_options GLOBAL PROPERTY VEXO_PCH_DONOR_OPTIONS_${donor})
    get_property(closure GLOBAL PROPERTY VEXO_PCH_DONOR_CLOSURE_${donor})
    get_property(headers GLOBAL PROPERTY VEXO_PCH_DONOR_HEADERS_${donor})
    list(REMOVE_DUPLICATES closure)
    list(REMOVE_DUPLICATES headers)
    _vexo_add_pch_donor(${donor} ${kind} "${own_options}" "${closure}" "${headers}")
    foreach(target IN LISTS members)
      target_precompile_headers(${target} REUSE_FROM ${donor})
      if(NOT VEXO_FUZZ)
        _vexo_pch_skip_own_options(${target})
      endif()
      _vexo_pch_ccache_options(${target})
    endforeach()
  endforeach()
endfunction()

# A file compiled with options of its own (another optimisation level) cannot load its target's
# header: clang refuses it, GCC warns.
function(_vexo_pch_skip_own_options target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source ${folder}/${source})
    endif()
    get_source_file_property(options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(options)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# The headers of a pool (kind "library", "executable" or "bench"): the standard library's and
# those of the libraries it links.
function(_vexo_pch_headers kind closure out)
  set(headers ${VEXO_PCH_STD_HEADERS})
  if(kind STREQUAL "executable")
    list(APPEND headers ${VEXO_PCH_EXECUTABLE_STD_HEADERS})
  endif()
  foreach(library IN LISTS closure)
    string(MAKE_C_IDENTIFIER "${library}" id)
    list(APPEND headers ${VEXO_PCH_HEADERS_${id}})
    if(kind STREQUAL "executable")
      list(APPEND headers ${VEXO_PCH_EXECUTABLE_HEADERS_${id}})
    elseif(kind STREQUAL "bench")
      list(APPEND headers ${VEXO_PCH_BENCH_HEADERS_${id}})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# The pool's own target: compiled like its members, linking nothing.
function(_vexo_add_pch_donor donor kind own_options closure headers)
  set(source ${CMAKE_BINARY_DIR}/pch/${donor}.cpp)
  if(kind STREQUAL "executable")
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    add_executable(${donor} ${source})
    # Never run: the header's inline code refers to the libraries the donor does not link.
    target_link_options(${donor} PRIVATE LINKER:--unresolved-symbols=ignore-all)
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
