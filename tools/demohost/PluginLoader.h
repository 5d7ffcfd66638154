#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace DemoHost
{
// Scans a VST3 bundle as a host does and makes an instance of the instrument it holds (its
// first class when none says it is an instrument). Null, with error set, when it cannot.
std::unique_ptr<juce::AudioPluginInstance> LoadVst3Plugin(const juce::File& bundle, double sampleRate,
                                                          int blockSize, juce::PluginDescription& description,
                                                          juce::String& error);
} // namespace DemoHost
