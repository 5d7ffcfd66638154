#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

// A top-level window the plug-in opens (by its title), the clicks at its points, the keys
// and the drags, in their order after the editor's own steps, and where its pixels go after
// the last step.
struct SWindowSteps
{
    juce::String mName;
    std::vector<juce::Point<int>> mClicks;
    std::vector<std::vector<juce::String>> mKeys;
    juce::File mScreenshot;
    // Each from its first point to its second.
    std::vector<std::pair<juce::Point<int>, juce::Point<int>>> mDrags;
    // The steps in their order ('c' click, 'k' keys, 'd' drag); empty: the clicks, then the
    // keys, then the drags.
    std::string mOrder;
};

// Opens the plug-in's editor in a top-level window of the host, runs the host's message loop for
// the given time (its run loop serves the plug-in's own event sources, so the plug-in's timers
// and frames run on this thread) and on until the window shows the editor's paint (at most
// 30 s), writes what the X server shows of the window as a PNG file, then deletes the editor
// and the window in that order. With a hover point the pointer then moves there and the loop
// runs on until the window shows something else (at most 30 s) before it is read; with press
// the left button is held down there meanwhile and released before the editor goes. Clicks
// come first, once the editor has painted: each the pointer's move to its point, a press and
// a release, then the double-click time and on until the window stays the same. Groups of keys
// follow the clicks, the keys 100 ms apart, each group followed by 600 ms and on until the
// window stays the same. The clicks whose indexes controlClicks holds are made with Ctrl
// held. The clicks whose indexes dragEnds holds are drags: the press at the click's point,
// the pointer moved to the drag's end in steps 20 ms apart, the release there. Needs an X
// display (HasXDisplay). With waitFor, after the clicks and keys the loop runs on until a
// pixel near the colour (each channel within 8) shows in the area (at most 30 s), then until
// the window stays the same: what a click starts may show only some frames later. After the
// keys comes `afterKeys`, run on this thread with the loop's turns its own to give (false,
// with the error set, fails the shot), and on until the window stays the same. With a named
// window, once the editor's keys are typed (and `afterKeys` run), the window is looked for on
// the display (at most 30 s: a failure naming it when none appears), its clicks, keys and drags follow
// in the same way, and its pixels are read once they stay the same; the editor's image is the
// one read after the last step.
SScreenshot TakeEditorScreenshot(juce::AudioPluginInstance& plugin, const juce::File& file, int milliseconds,
                                 std::optional<juce::Point<int>> hoverAt = std::nullopt, bool press = false,
                                 const std::vector<juce::Point<int>>& clicks = {},
                                 const std::vector<std::vector<juce::String>>& keys = {},
                                 const std::set<size_t>& controlClicks = {},
                                 const std::map<size_t, juce::Point<int>>& dragEnds = {},
                                 std::optional<std::pair<juce::Rectangle<int>, juce::Colour>> waitFor = std::nullopt,
                                 const SWindowSteps& named = {},
                                 const std::function<bool(juce::String& error)>& afterKeys = {});
} // namespace DemoHost
