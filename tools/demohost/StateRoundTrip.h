#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace DemoHost
{
struct SStateRoundTrip
{
    size_t mFirstSize = 0;
    size_t mSecondSize = 0;
    // The offset of the first byte that differs, or -1 when the two states are the same.
    juce::int64 mFirstDifference = -1;
    // False when the message loop was told to quit on the way.
    bool mCompleted = false;

    bool Same() const { return mCompleted && mFirstDifference < 0; }
};

// Takes the plug-in's state, gives it back, and takes it again, as a host saving and
// reopening a project does.
SStateRoundTrip CheckStateRoundTrip(juce::AudioPluginInstance& plugin);
} // namespace DemoHost
