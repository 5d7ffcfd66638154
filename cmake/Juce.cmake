# JUCE's modules compiled once into one static library, `juce`, that everything links.
# The juce::juce_* targets are INTERFACE libraries carrying the module sources: they are linked
# PRIVATE here, and users get only the include folder and the definitions, so no user compiles
# JUCE again.
find_package(JUCE CONFIG REQUIRED)

set(VEXO_JUCE_MODULES juce_core juce_events juce_data_structures)

add_library(juce STATIC)
foreach(module IN LISTS VEXO_JUCE_MODULES)
  target_link_libraries(juce PRIVATE juce::${module})
  target_compile_definitions(juce PUBLIC JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

# The folder that holds the module folders (juce_core/, juce_events/, ...).
get_target_property(VEXO_JUCE_MODULES_DIR juce::juce_core INTERFACE_JUCE_MODULE_PATH)
target_include_directories(juce SYSTEM PUBLIC "${VEXO_JUCE_MODULES_DIR}")
target_compile_definitions(juce PUBLIC
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=0
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_PLUGINHOST_VST3=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_USE_DARK_SPLASH_SCREEN=1
  $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
  $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>
  LINUX=1)
# GCC 12 warns falsely (-Wdangling-pointer) inside JUCE's listener lists.
target_compile_options(juce PUBLIC $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)
target_compile_features(juce PUBLIC cxx_std_17)
set_target_properties(juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
