#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace DemoHost
{
struct SDemoOptions
{
    juce::File mPlugin;
    // Unset: the built-in phrase.
    juce::File mMidiFile;
    juce::File mOutput;
    // 0: the phrase's own length plus its release.
    double mSeconds = 0.0;
    bool mShowHelp = false;
    // Run the host checks on the bundle instead of writing a demo.
    bool mSelfTest = false;
    // Set: open the plug-in's editor and write what the screen shows of it there (PNG) instead
    // of writing a demo.
    juce::File mEditorScreenshot;
    // Set with the screenshot: the pointer rests at this point of the editor before the
    // screen is read, as a user pointing at a control.
    std::optional<juce::Point<int>> mHoverAt;
    // Set with the screenshot: the same, with the left button held down there while the screen
    // is read, as a user pressing a key of the keyboard.
    bool mPress = false;
    // Set with the screenshot: the editor is clicked at these points in turn (pointer moves
    // and button events 500 ms apart) before the screen is read.
    std::vector<juce::Point<int>> mClicks;
};

// The command line (without the program name); nothing, with error set, on a bad argument.
std::optional<SDemoOptions> ParseDemoOptions(const juce::StringArray& args, juce::String& error);

juce::String DemoUsage();
} // namespace DemoHost
