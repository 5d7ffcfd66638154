// Return and a click away in the browser's search bar, as a user types: a word and Return at
// once load the first preset the word finds (not the first of the whole library); with the
// completion shown and nothing chosen in it Return loads nothing and keeps the search; once the
// completion is closed Return loads the first listed preset; a click away from the completion
// closes it and keeps the typed word and its search.

#include "BrowserInHostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace
{
class SearchReturnInHostTest : public DemoHost::BrowserInHostTest
{
protected:
    void SetUp() override
    {
        BrowserInHostTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* name : {"SEARCH_RESULT_W", "BROWSER_H"})
            ASSERT_EQ(C().mNumbers.count(name), 1u) << "the layout defines no " << name;
        ASSERT_EQ(C().mColours.count("BG_TITLEBAR"), 1u);
    }

    // The first preset of the list in name order whose name holds the word (the search compares
    // lower case without blanks, and lists the names that hold the text first).
    std::string FirstFound(const std::string& word) const
    {
        for (const std::string& name : ByName(mNames))
        {
            std::string folded;
            for (const char c : name)
                if (c != ' ')
                    folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            if (folded.find(word) != std::string::npos)
                return name;
        }
        return std::string();
    }

    // Just under the bar's left end: the completion's background while it shows, the browser's
    // otherwise.
    juce::Point<int> UnderBar() const
    {
        return At(N("BROWSER_LEFT") + N("BROWSER_PAD") + 4, N("PANEL_TOP") + N("BROWSER_PAD") + N("SEARCH_H") + 4);
    }
    bool CompletionShown()
    {
        const juce::Point<int> at = UnderBar();
        return PixelChecks::NearColour(PixelAt(at.x, at.y), C().Colour("BG_TITLEBAR"), 4);
    }
    // Text in the bar past its caret at the start.
    bool BarShowsText()
    {
        const juce::Rectangle<int> inside(static_cast<int>(N("BROWSER_LEFT") + N("BROWSER_PAD")) + 12,
                                          static_cast<int>(N("PANEL_TOP") + N("BROWSER_PAD")) + 4,
                                          static_cast<int>(N("SEARCH_W")) - 16, static_cast<int>(N("SEARCH_H")) - 8);
        return Inked(AreaAt(inside), C().Colour("INK_BRIGHT")) > 0;
    }
    // The keys reach the server at once, with no turn of the loop between them: the editor reads
    // them together, well within the bar's delay.
    void TypeAtOnce(const std::vector<juce::String>& keys)
    {
        for (const juce::String& key : keys)
        {
            juce::String error;
            ASSERT_TRUE(mReader.TypeKey(key, error)) << error;
        }
    }
    // The search "pad" applied: the completion showing for it.
    void TypePadAndAwaitTheCompletion()
    {
        Click(SearchBar());
        Type("Pad");
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return CompletionShown(); }))
            << "the completion opened; " << KeepPicture("completion");
    }
};

TEST_F(SearchReturnInHostTest, AWordAndReturnAtOnceLoadTheFirstPresetTheWordFindsNeedsDisplay)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowserInNameOrder());
    const std::string found = FirstFound("pad");
    ASSERT_FALSE(found.empty());
    ASSERT_NE(ByName(mNames).front(), found) << "the library's first preset holds no \"pad\"";
    const std::string before = LoadedName();
    Click(SearchBar());
    TypeAtOnce({"P", "a", "d", "Return"});
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return LoadedName() != before; }, std::chrono::seconds(20)))
        << "Return loaded no preset; " << KeepPicture("return-at-once");
    EXPECT_EQ(LoadedName(), found) << "the first preset \"pad\" finds, not the library's first";
    EXPECT_NE(LoadedName(), "Arena Lead");
    // Well past the bar's delay no completion has opened over the list, and the word stays.
    TestWaits::PumpFor(1000);
    EXPECT_FALSE(CompletionShown()) << KeepPicture("after-return");
    EXPECT_TRUE(BarShowsText()) << "the word stays in the bar";
}

TEST_F(SearchReturnInHostTest, ReturnLoadsNothingWhileTheCompletionShowsAndTheFirstListedOnceClosedNeedsDisplay)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowserInNameOrder());
    const std::string before = LoadedName();
    ASSERT_NO_FATAL_FAILURE(TypePadAndAwaitTheCompletion());

    // Nothing chosen in the completion: Return applies nothing; the completion and the word stay.
    Type("{Return}");
    TestWaits::PumpFor(500);
    EXPECT_EQ(LoadedName(), before) << "Return loaded a preset with the completion shown";
    EXPECT_TRUE(CompletionShown()) << "the completion stays; " << KeepPicture("return-on-completion");
    EXPECT_TRUE(BarShowsText());

    // Closed with Escape, which keeps the word: Return loads the first preset the search lists.
    Type("{Escape}");
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !CompletionShown(); })) << "Escape closed the completion";
    Type("{Return}");
    const std::string found = FirstFound("pad");
    EXPECT_TRUE(WaitLoaded(found)) << "loaded " << LoadedName() << ", the list's first is " << found;
    EXPECT_NE(LoadedName(), "Arena Lead");
    EXPECT_TRUE(BarShowsText());
}

TEST_F(SearchReturnInHostTest, AClickAwayClosesTheCompletionAndKeepsTheTypedSearchNeedsDisplay)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowserInNameOrder());
    ASSERT_NO_FATAL_FAILURE(TypePadAndAwaitTheCompletion());
    // On the browser's bare foot, under the result list.
    const juce::Point<int> away = At(ListX() + N("PRL_W") / 2, N("PANEL_TOP") + N("BROWSER_H") - N("BROWSER_PAD") / 2);
    ASSERT_TRUE(PixelChecks::NearColour(PixelAt(away.x, away.y), C().Colour("BG_BROWSER"), 4))
        << "the point clicked is bare; " << CoveredBy(away);
    Click(away);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !CompletionShown(); }))
        << "the click closed the completion; " << KeepPicture("click-away");
    EXPECT_TRUE(BarShowsText()) << "the typed word stays; " << KeepPicture("click-away-bar");
    // The search stays too: well past the bar's delay, the first row is the first preset found.
    TestWaits::PumpFor(600);
    ASSERT_NO_FATAL_FAILURE(ShowTheListsTop());
    ClickRow(0);
    EXPECT_TRUE(WaitLoaded(FirstFound("pad"))) << "the first row holds " << LoadedName();
    EXPECT_TRUE(BarShowsText());
}
} // namespace
