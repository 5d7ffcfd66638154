#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace BenchJuceWrapper
{
// The environment variable naming the constants file (the editor benchmark writes it from the
// product's layout) whose hand-built tree this plug-in's editor shows; without it the plug-in
// has no editor. The images are read from the "resources" folder beside the file.
inline constexpr const char* kEditorConstantsVariable = "BENCH_JUCE_WRAPPER_EDITOR_CONSTANTS";

// The constants file named by the environment, or an empty file.
juce::File EditorConstantsFile();

// Nothing when the constants file cannot be read.
juce::AudioProcessorEditor* MakePlainTreeEditor(juce::AudioProcessor& processor);
} // namespace BenchJuceWrapper
