#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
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
    // The rate the host runs the plug-in at.
    double mSampleRate = 48000.0;
    bool mShowHelp = false;
    // Run the host checks on the bundle instead of writing a demo.
    bool mSelfTest = false;
    bool mWriteUserMidiConfig = false;
    // Above 0: attach as the stand-alone host, start the plug-in's remote console and play what
    // it hands over for that many seconds into the WAV file.
    double mConsoleSeconds = 0.0;
    // Run the console checks on the bundle instead.
    bool mConsoleCheck = false;
    // Set: open the plug-in's editor and write what the screen shows of it there (PNG) instead
    // of writing a demo.
    juce::File mEditorScreenshot;
    // Set with the screenshot: the pointer rests at this point of the editor before the
    // screen is read, as a user pointing at a control.
    std::optional<juce::Point<int>> mHoverAt;
    // Set with the screenshot: the same, with the left button held down there while the screen
    // is read, as a user pressing a key of the keyboard.
    bool mPress = false;
    // With the screenshot: clicks of the left button at these points of the editor, in order,
    // once it has painted and before the hover point or the reading.
    std::vector<juce::Point<int>> mClicks;
    // The indexes of the clicks made with Ctrl held ("--editor-ctrl-click").
    std::set<size_t> mControlClicks;
    // The clicks that are drags ("--editor-drag"), by index: the button pressed at the click's
    // point, the pointer moved in steps to this point, the button released there.
    std::map<size_t, juce::Point<int>> mDragEnds;
    // With the screenshot: groups of keys typed after the clicks, in order, each key an X key
    // name ("b", "Down", "Return"); an upper-case letter is typed with shift held. What a group
    // makes happen is shown before the next group comes.
    std::vector<std::vector<juce::String>> mKeys;
    // Set with the screenshot ("--window"): the clicks and keys given after it go, in that
    // window's coordinates, to the top-level window of this title once the editor's own are
    // done.
    juce::String mWindowName;
    std::vector<juce::Point<int>> mWindowClicks;
    std::vector<std::vector<juce::String>> mWindowKeys;
    // The window's drags ("--editor-drag" after "--window"): each a press at the first point
    // and a release at the second.
    std::vector<std::pair<juce::Point<int>, juce::Point<int>>> mWindowDrags;
    // The order in which the window's steps were given: 'c' a click, 'k' a group of keys, 'd'
    // a drag, each taking the next of its list.
    std::string mWindowOrder;
    // Set with the window: its pixels as PNG after the last step, beside the editor's image.
    juce::File mWindowScreenshot;
    // Set with the screenshot: a note (0 to 127) held from the first block, the blocks played
    // at the clock's pace until the screen is read.
    std::optional<int> mHoldNote;
    // Set with the held note ("--send-cc C,V"): a control change C to V on the first channel,
    // as a hardware knob sends it, in the held note's next block once the editor's clicks and
    // keys are done.
    std::optional<std::pair<int, int>> mSendController;
    // With the screenshot ("--editor-console", repeatable): command lines sent to the plug-in's
    // remote console, as vexo_console sends them, after the keys and before the reading.
    std::vector<juce::String> mConsoleLines;
    // Set with the screenshot: after the clicks and keys the loop runs on until a pixel near
    // this colour shows in this area of the editor, as a user waits for what a click opens.
    std::optional<std::pair<juce::Rectangle<int>, juce::Colour>> mWaitForColour;
};

// "bass{Down}" as key names: each character, or the X key name between braces; nothing, with
// error set, for an unclosed or empty brace.
std::optional<std::vector<juce::String>> ParseKeyNames(const juce::String& text, juce::String& error);

// The command line (without the program name); nothing, with error set, on a bad argument.
std::optional<SDemoOptions> ParseDemoOptions(const juce::StringArray& args, juce::String& error);

juce::String DemoUsage();
} // namespace DemoHost
