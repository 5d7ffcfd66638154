# JUCE's modules compiled into static libraries that everything links, each module compiled as
# few times as the configurations really differ.
#
# The juce::juce_* targets are INTERFACE libraries carrying the module sources, and each one
# carries the sources of the modules it depends on as well. They are never linked: a library here
# takes only the sources of its own modules and gets the modules below them, already compiled,
# from the library it is built on. Users get the include folder and the definitions, so no user
# compiles JUCE again.
find_package(JUCE CONFIG REQUIRED)

# The folder that holds the module folders (juce_core/, juce_events/, ...).
get_target_property(VEXO_JUCE_MODULES_DIR juce::juce_core INTERFACE_JUCE_MODULE_PATH)

# vexo_juce_library(<name> [ON <library>] MODULES <module>... [DEFINITIONS <definition>...]):
# one static library of the given modules with the project's settings. ON names the JUCE library
# that already holds the modules these depend on; its settings and definitions carry over.
# DEFINITIONS add or override the settings a library needs of its own.
function(vexo_juce_library name)
  cmake_parse_arguments(ARG "" "ON" "MODULES;DEFINITIONS" ${ARGN})
  add_library(${name} STATIC)
  if(ARG_ON)
    target_link_libraries(${name} PUBLIC ${ARG_ON})
  endif()
  foreach(module IN LISTS ARG_MODULES)
    get_target_property(sources juce::${module} INTERFACE_SOURCES)
    target_sources(${name} PRIVATE ${sources})
    # The module's system libraries and header-only helpers; the modules it depends on come
    # compiled from the ON library.
    get_target_property(libraries juce::${module} INTERFACE_LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
      if(TARGET ${library})
        get_target_property(module_path ${library} INTERFACE_JUCE_MODULE_PATH)
        if(module_path)
          continue()
        endif()
      endif()
      target_link_libraries(${name} PRIVATE ${library})
    endforeach()
    target_compile_definitions(${name} PUBLIC JUCE_MODULE_AVAILABLE_${module}=1)
    if(module STREQUAL "juce_graphics")
      # Debian's JUCE reads PNG and JPEG through the system's libraries and leaves them out.
      target_link_libraries(${name} PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    endif()
  endforeach()
  if(NOT ARG_ON)
    target_include_directories(${name} SYSTEM PUBLIC "${VEXO_JUCE_MODULES_DIR}")
    target_compile_definitions(${name} PUBLIC
      JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
      JUCE_WEB_BROWSER=$<BOOL:${VEXO_WEB_BROWSER}>
      JUCE_USE_CURL=0
      JUCE_MODAL_LOOPS_PERMITTED=1
      JUCE_DISPLAY_SPLASH_SCREEN=0
      JUCE_USE_DARK_SPLASH_SCREEN=1
      $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
      $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>
      LINUX=1)
    # GCC 12 warns falsely (-Wdangling-pointer) inside JUCE's listener lists.
    target_compile_options(${name} PUBLIC $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)
    target_compile_features(${name} PUBLIC cxx_std_17)
  endif()
  target_compile_definitions(${name} PUBLIC ${ARG_DEFINITIONS})
  # Hidden, as JUCE's own build has it: a plug-in binary linking these exports none of JUCE, so
  # a host's JUCE never replaces its own.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The modules below the user interface, whose compiled code is the same in every configuration
# here (they look at other modules only on other platforms): compiled once for the plug-in and
# the hosts alike.
vexo_juce_library(juce_base
  MODULES
    juce_core
    juce_events
    juce_data_structures
    juce_graphics)
# juce_graphics renders type with FreeType; none of it needs a display.
find_package(Freetype REQUIRED)
target_link_libraries(juce_base PRIVATE Freetype::Freetype)

# The user interface, whose compiled code is the same for the plug-in and the hosts (on this
# platform it looks only at whether juce_gui_extra is there, for X11 embedding, and both have it):
# compiled once for both.
vexo_juce_library(juce_gui ON juce_base
  MODULES
    juce_gui_basics
    juce_gui_extra)
# juce_gui_basics compiles through a file of the project's own, which includes the module's source
# and adds a window whose display-rate timer rests while it has nothing to draw
# (cmake/JuceIdleWindow.h).
get_target_property(VEXO_JUCE_GUI_SOURCES juce_gui SOURCES)
list(TRANSFORM VEXO_JUCE_GUI_SOURCES REPLACE ".*/juce_gui_basics/juce_gui_basics\\.cpp$"
  "${CMAKE_CURRENT_LIST_DIR}/JuceGuiBasics.cpp")
set_property(TARGET juce_gui PROPERTY SOURCES ${VEXO_JUCE_GUI_SOURCES})
# The web view's sources need the GTK and WebKit headers only: JUCE opens both libraries at run
# time, so nothing links them.
if(VEXO_WEB_BROWSER)
  target_include_directories(juce_gui SYSTEM PRIVATE
    $<TARGET_PROPERTY:juce::pkgconfig_JUCE_BROWSER_LINUX_DEPS,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(juce_gui PRIVATE
    $<TARGET_PROPERTY:juce::pkgconfig_JUCE_BROWSER_LINUX_DEPS,INTERFACE_COMPILE_OPTIONS>)
endif()

# The plug-in's JUCE. The plug-in never hosts VST3 itself: that would compile a second copy of
# the SDK into it. juce_gui_extra for the developer colour picker; the MIDI messages and the
# system's MIDI outputs (ALSA) for the hardware controllers.
vexo_juce_library(juce ON juce_gui
  MODULES
    juce_opengl
    juce_audio_basics
    juce_audio_devices
  DEFINITIONS JUCE_STANDALONE_APPLICATION=0 JUCE_PLUGINHOST_VST3=0)
# The plug-in uses little of the audio modules and none of it in a hot path: built for size,
# so that the bundle grows little, through files of its own (cmake/JuceAudio*ForSize.cpp), since a
# property of the modules' own sources would reach the hosts' copies too.
get_target_property(VEXO_JUCE_PLUGIN_SOURCES juce SOURCES)
list(FILTER VEXO_JUCE_PLUGIN_SOURCES EXCLUDE REGEX ".*/juce_audio_(basics|devices)/juce_audio_(basics|devices)\\.(cpp|mm)$")
set(VEXO_JUCE_AUDIO_FOR_SIZE ${CMAKE_CURRENT_LIST_DIR}/JuceAudioBasicsForSize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JuceAudioDevicesForSize.cpp)
set_property(TARGET juce PROPERTY SOURCES ${VEXO_JUCE_PLUGIN_SOURCES} ${VEXO_JUCE_AUDIO_FOR_SIZE})
set_source_files_properties(${VEXO_JUCE_AUDIO_FOR_SIZE} PROPERTIES COMPILE_OPTIONS ${VEXO_FOR_SIZE})

# The spectrum's transform (JUCE's FFT, its portable engine), linked by the widgets alone.
add_library(juce_fft STATIC ${CMAKE_CURRENT_LIST_DIR}/JuceFFT.cpp)
target_link_libraries(juce_fft PUBLIC juce_base)
set_target_properties(juce_fft PROPERTIES POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# The hosts' JUCE (the demo host, the benchmark host and the bench-only JUCE plug-in), with
# JUCE's VST3 hosting, which compiles its own copy of the VST3 SDK: never linked with `juce` or
# `vst3sdk`. Debian's JUCE leaves out the bundled codecs; the hosts write WAV only.
vexo_juce_library(juce_host ON juce_gui
  MODULES
    juce_audio_basics
    juce_audio_formats
    juce_audio_processors
  DEFINITIONS JUCE_STANDALONE_APPLICATION=1 JUCE_PLUGINHOST_VST3=1 JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)
