// The browser's search bar as a user types into it: the results narrow to the presets found by
// name first, then those found by their comment; with a type chosen in the filter column the
// search narrows within it; the clear button brings the whole library back.

#include "BrowserInHostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace
{
using BrowserSearchInHostTest = DemoHost::BrowserInHostTest;

// The search compares names in lower case without their blanks.
bool NameHolds(std::string name, const std::string& word)
{
    std::string folded;
    for (const char c : name)
        if (c != ' ')
            folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return folded.find(word) != std::string::npos;
}

bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    auto at = whole.begin();
    for (const std::string& name : part)
    {
        at = std::find(at, whole.end(), name);
        if (at == whole.end())
            return false;
        ++at;
    }
    return true;
}

TEST_F(BrowserSearchInHostTest, TypedTextNarrowsTheResultsInRankedOrderAndTheClearButtonBringsThemBackNeedsDisplay)
{
    // Two basses and two templates whose names hold "saw" (one of them first of all the names
    // that do), one template found by its comment only and a bass the search leaves out.
    AddUserPreset("Aaa Saw Lead", "Factory/Default");
    AddUserPreset("Saw Bass");
    AddUserPreset("Saw Sub");
    AddUserPreset("Supersaw Stack", "Factory/Default");
    AddUserPreset("Amber Chimes", "Factory/Default", "layers of a soft saw");
    AddUserPreset("Warm Keys");
    ASSERT_NO_FATAL_FAILURE(OpenBrowserInNameOrder());

    std::vector<std::string> byNameFound;
    for (const std::string& name : ByName(mNames))
        if (NameHolds(name, "saw"))
            byNameFound.push_back(name);
    ASSERT_GE(byNameFound.size(), 4u);
    // What the list shows changes after the step.
    const auto changesTheList = [&](const std::function<void()>& step) {
        const juce::Image before = AreaAt(ListBox());
        step();
        return TestWaits::PumpUntil([&] {
            const juce::Image now = AreaAt(ListBox());
            for (int y = 0; y < now.getHeight(); ++y)
                for (int x = 0; x < now.getWidth(); ++x)
                    if (!PixelChecks::NearColour(now.getPixelAt(x, y), before.getPixelAt(x, y), 8))
                        return true;
            return false;
        });
    };

    // Within the type Bass, the first of the filter column's types.
    ASSERT_EQ(C().mNumbers.count("TYPES_TOP") + C().mNumbers.count("FILTER_W") + C().mNumbers.count("FILTER_HEAD_H") +
                  C().mNumbers.count("TYPE_ITEM_H"),
              4u);
    const juce::Point<int> bass = At(N("BROWSER_LEFT") + N("BROWSER_PAD") + N("FILTER_W") / 2,
                                     N("PANEL_TOP") + N("TYPES_TOP") + N("FILTER_HEAD_H") + N("TYPE_ITEM_H") / 2);
    ASSERT_TRUE(changesTheList([&] { Click(bass); })) << "the type chosen";
    // The bar reports its text once the typing pauses: the results change then (and the
    // completion may open over them, which Escape closes, leaving the text).
    ASSERT_TRUE(changesTheList([&] {
        Click(SearchBar());
        Type("Saw");
    })) << "the results narrowed";
    Type("{Escape}");
    TestWaits::PumpQueued();
    const std::vector<std::string> withinBass = WalkTheList(mNames.size());
    EXPECT_NE(std::find(withinBass.begin(), withinBass.end(), "Saw Bass"), withinBass.end());
    EXPECT_NE(std::find(withinBass.begin(), withinBass.end(), "Saw Sub"), withinBass.end());
    EXPECT_EQ(std::find(withinBass.begin(), withinBass.end(), "Supersaw Stack"), withinBass.end()) << "a template";
    EXPECT_EQ(std::find(withinBass.begin(), withinBass.end(), "Warm Keys"), withinBass.end()) << "not found";

    // The type chosen again: the search alone.
    ASSERT_TRUE(changesTheList([&] { Click(bass); })) << "the type let go";
    const std::vector<std::string> found = WalkTheList(mNames.size());
    ASSERT_GE(found.size(), byNameFound.size());
    // First every preset whose name holds the text, in name order; then those found otherwise.
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + static_cast<long>(byNameFound.size())),
              byNameFound);
    for (size_t i = byNameFound.size(); i < found.size(); ++i)
        EXPECT_FALSE(NameHolds(found[i], "saw")) << found[i] << " after the names that hold the text";
    EXPECT_NE(std::find(found.begin() + static_cast<long>(byNameFound.size()), found.end(), "Amber Chimes"), found.end())
        << "found by its comment, after the names";
    EXPECT_LT(found.size(), mNames.size()) << "the search narrowed the list";
    EXPECT_TRUE(IsSubsequence(withinBass, found)) << "the type's results are the search's, in its order";

    // Cleared: the whole library again, in name order.
    ASSERT_TRUE(changesTheList([&] { Click(ClearButton()); })) << "the search cleared";
    const std::vector<std::string> all = ByName(mNames);
    EXPECT_EQ(std::find(found.begin(), found.end(), "Warm Keys"), found.end()) << "not found";
    ASSERT_NO_FATAL_FAILURE(ShowTheListsTop());
    for (const int row : {2, 1})
    {
        ClickRow(row);
        EXPECT_TRUE(WaitLoaded(all[static_cast<size_t>(row)]))
            << "row " << row << " shows " << all[static_cast<size_t>(row)] << ": " << LoadedName();
    }
}
} // namespace
