#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace DemoHost
{
enum class EScreenshot
{
    kWritten,
    // The plug-in answered no editor view.
    kNoEditor,
    kFailed,
};

struct SScreenshot
{
    EScreenshot mResult = EScreenshot::kFailed;
    int mWidth = 0;
    int mHeight = 0;
    juce::String mError;
};

// Opens the plug-in's editor in a top-level window of the host, runs the host's message loop for
// the given time (its run loop serves the plug-in's own event sources, so the plug-in's timers
// and frames run on this thread) and on until the window shows the editor's paint (at most
// 30 s), writes what the X server shows of the window as a PNG file, then deletes the editor
// and the window in that order. Needs an X display (HasXDisplay).
SScreenshot TakeEditorScreenshot(juce::AudioPluginInstance& plugin, const juce::File& file, int milliseconds);
} // namespace DemoHost
