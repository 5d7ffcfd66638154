/*
 * Checks the text for a display of two lines with 16 characters each: the group between angle
 * brackets above, the preset name below, both centred and cut to fit. A second test checks that
 * finished text reaches the display uncut.
 */
#include "wrapperlib/src/VST3/Parts/HardwareDisplayName.h"

#include "wrapperlib/src/Midi/IHardwareDisplay.h"

#include <gtest/gtest.h>

#include <vector>

using namespace WrapperLib;

TEST(HardwareDisplayName, TwoCentredLines)
{
    struct Case
    {
        PresetDisplayEntry entry;
        std::string expected;
    };
    // An odd spare space goes to the right: "Abc" leaves 13, split 6 and 7. The star takes a place
    // before the cut, so a name of 16 characters loses its last one.
    const Case cases[] = {
        {{"Deep", "Bass", false}, "<     Bass     >\n      Deep      "},
        {{"Abc", "", false}, "<              >\n      Abc       "},
        {{"Deep", "Bass", true}, "<     Bass     >\n     *Deep      "},
        {{"", "Fifteen chars!!", false}, "<Fifteen chars!>\n                "},
        {{"Sixteen chars 16", "Pads", true}, "<     Pads     >\n*Sixteen chars 1"},
        {{"Sixteen chars 16", "Pads", false}, "<     Pads     >\nSixteen chars 16"},
        {{"A far too long preset name", "Odd", false}, "<     Odd      >\nA far too long p"},
    };
    for (const Case& c : cases)
    {
        const std::string text = FormatPresetNameForDisplay(c.entry);
        EXPECT_EQ(text, c.expected) << c.entry.name << "|" << c.entry.group;
        EXPECT_EQ(text.size(), 33u);
    }
}

TEST(HardwareDisplayName, TextGoesToTheDisplayUnchanged)
{
    struct RecordingDisplay : IHardwareDisplay
    {
        void SetDisplayText(const std::string& text) override { texts.push_back(text); }
        std::vector<std::string> texts;
    } display;
    const std::string text(50, 'x');
    ShowHardwareDisplayText(&display, text);
    // A null display is accepted and adds no text.
    ShowHardwareDisplayText(nullptr, text);
    EXPECT_EQ(display.texts, std::vector<std::string>{text});
}
