# JUCE's modules compiled once into one static library, `juce`, that everything links.
# The juce::juce_* targets are INTERFACE libraries carrying the module sources: they are linked
# PRIVATE here, and users get only the include folder and the definitions, so no user compiles
# JUCE again.
find_package(JUCE CONFIG REQUIRED)

# The folder that holds the module folders (juce_core/, juce_events/, ...).
get_target_property(VEXO_JUCE_MODULES_DIR juce::juce_core INTERFACE_JUCE_MODULE_PATH)

# vexo_juce_library(<name> MODULES <module>... [DEFINITIONS <definition>...]): one static
# library of the given modules with the project's settings; DEFINITIONS add or override the
# settings a library needs of its own.
function(vexo_juce_library name)
  cmake_parse_arguments(ARG "" "" "MODULES;DEFINITIONS" ${ARGN})
  add_library(${name} STATIC)
  foreach(module IN LISTS ARG_MODULES)
    target_link_libraries(${name} PRIVATE juce::${module})
    target_compile_definitions(${name} PUBLIC JUCE_MODULE_AVAILABLE_${module}=1)
  endforeach()
  target_include_directories(${name} SYSTEM PUBLIC "${VEXO_JUCE_MODULES_DIR}")
  target_compile_definitions(${name} PUBLIC
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_DARK_SPLASH_SCREEN=1
    ${ARG_DEFINITIONS}
    $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
    $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>
    LINUX=1)
  # GCC 12 warns falsely (-Wdangling-pointer) inside JUCE's listener lists.
  target_compile_options(${name} PUBLIC $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)
  target_compile_features(${name} PUBLIC cxx_std_17)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# The plug-in never hosts VST3 itself: that would compile a second copy of the SDK into it.
vexo_juce_library(juce
  MODULES juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
  DEFINITIONS JUCE_STANDALONE_APPLICATION=0 JUCE_PLUGINHOST_VST3=0)
# juce_graphics decodes PNG and JPEG through the system's libraries and renders type with
# FreeType; none of it needs a display.
find_package(Freetype REQUIRED)
target_link_libraries(juce PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS Freetype::Freetype)
