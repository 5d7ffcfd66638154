# The VST3 SDK subset shipped inside JUCE's sources, compiled as the project's own static
# library. The product compiles its own copy; JUCE's VST3 hosting is never built into it.
set(VEXO_VST3_SDK_DIR "${VEXO_JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")
if(NOT EXISTS "${VEXO_VST3_SDK_DIR}/pluginterfaces/base/funknown.h")
  message(FATAL_ERROR "VST3 SDK subset not found under ${VEXO_VST3_SDK_DIR}")
endif()

file(GLOB VEXO_VST3_SDK_SOURCES
  "${VEXO_VST3_SDK_DIR}/pluginterfaces/base/*.cpp"
  "${VEXO_VST3_SDK_DIR}/base/source/*.cpp"
  "${VEXO_VST3_SDK_DIR}/base/thread/source/*.cpp"
  "${VEXO_VST3_SDK_DIR}/public.sdk/source/common/*.cpp"
  "${VEXO_VST3_SDK_DIR}/public.sdk/source/vst/*.cpp")

add_library(vst3sdk STATIC ${VEXO_VST3_SDK_SOURCES}
  # Interface ids the subset leaves undefined (editor view, plug frame, Linux run loop).
  ${PROJECT_SOURCE_DIR}/platform/vst3/MissingInterfaceIids.cpp)
target_include_directories(vst3sdk SYSTEM PUBLIC "${VEXO_VST3_SDK_DIR}")
# fdebug.h insists on exactly one of RELEASE or DEVELOPMENT.
target_compile_definitions(vst3sdk PUBLIC $<IF:$<CONFIG:Debug>,DEVELOPMENT=1,RELEASE=1>)
target_compile_options(vst3sdk PRIVATE -w)
find_package(Threads REQUIRED)
target_link_libraries(vst3sdk PUBLIC Threads::Threads)
