// The browser's list of projects in a host, as a user with two stored projects meets it: the
// rows of "Gig" and "Live" in the playlists column, a click that opens "Live" with its
// playlist, the way back to the list with "Live" marked (its row's colour and its mark), and
// the hover look of a row. Points and colours come from the installed layout's constants.

#include "EditorInHostFixture.h"
#include "LayoutConstants.h"
#include "ProjectSeeding.h"
#include "XPointer.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace
{
using PixelChecks::NearColour;

using DemoHost::ReadText;

class ProjectListInHostTest : public DemoHost::EditorInHostTest
{
protected:
    void SetUp() override
    {
        EditorInHostTest::SetUp();
        juce::String error;
        mLayout = DemoHost::ReadLayoutConstants(
            juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/Vexo V_gui.xml"), error);
        ASSERT_TRUE(mLayout.has_value()) << error;
        for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PRL_LEFT",
                                 "PLAYLISTS_COLUMN_LEFT", "PLAYLISTS_COLUMN_WIDTH", "PROJECT_LIST_TOP",
                                 "PROJECT_TEXT_X", "PLAYLIST_BACK_H", "PROJECT_ICON_X", "PROJECT_ICON_SIDE"})
            ASSERT_EQ(mLayout->mNumbers.count(name), 1u) << "the layout defines no " << name;
        for (const char* name : {"BG_BROWSER", "BG_RESULT_ACTIVE", "BG_TITLEBAR", "INK_BRIGHT", "ACCENT"})
            ASSERT_EQ(mLayout->mColours.count(name), 1u) << "the layout defines no colour " << name;
        // Two stored projects, none current, before the plug-in loads.
        ASSERT_TRUE(DemoHost::SeedProjects(DemoHost::ProductDataFolderIn(mHome / ".local/share"), {"Gig", "Live"}));
    }

    int N(const char* name) const { return static_cast<int>(mLayout->Number(name)); }
    juce::Colour C(const char* name) const { return mLayout->Colour(name); }
    // In the window: the browser sits at (BROWSER_LEFT, PANEL_TOP).
    juce::Point<int> InBrowser(int x, int y) const { return {N("BROWSER_LEFT") + x, N("PANEL_TOP") + y}; }
    // A project row's centre, and the point of its centre line where its name begins.
    juce::Point<int> RowCentre(int row) const
    {
        return InBrowser(N("PLAYLISTS_COLUMN_LEFT") + N("PLAYLISTS_COLUMN_WIDTH") / 2,
                         N("PROJECT_LIST_TOP") + kRow * row + kRow / 2);
    }
    // Whether a point of the row's centre line, along its name's first 40 pixels, shows the ink.
    static bool NameInk(const juce::Image& shown, juce::Point<int> from, juce::Colour ink)
    {
        for (int x = from.x; x < from.x + 40; ++x)
            if (NearColour(shown.getPixelAt(x, from.y), ink, 60))
                return true;
        return false;
    }
    juce::Point<int> NameStart(int row) const
    {
        return {InBrowser(N("PLAYLISTS_COLUMN_LEFT") + N("PROJECT_TEXT_X"), 0).x, RowCentre(row).y};
    }
    std::filesystem::path InfoFile() const
    {
        return DemoHost::ProductDataFolderIn(mHome / ".local/share") / "projects" / "project_info.xml";
    }

    static constexpr int kRow = 80;
    std::optional<DemoHost::SLayoutConstants> mLayout;
};

TEST_F(ProjectListInHostTest, TwoStoredProjectsOpenMarkAndLightUpNeedsDisplay)
{
    DemoHost::XPointer pointer;
    juce::String error;
    ASSERT_TRUE(pointer.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    void* window = mWindow->getWindowHandle();

    // 1. The browser opened: two rows with their names, nothing below them, none marked.
    const juce::Point<int> browse(N("BROWSE_LEFT") + N("BROWSE_W") / 2, N("HEADER_H") / 2);
    const auto twoRows = [&] {
        const juce::Image shown = AreaAt(mWindow->getLocalBounds());
        return shown.isValid() && NameInk(shown, NameStart(0), C("INK_BRIGHT")) &&
               NameInk(shown, NameStart(1), C("INK_BRIGHT")) && !NameInk(shown, NameStart(2), C("INK_BRIGHT"));
    };
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt)
    {
        pointer.Click(window, browse.x, browse.y);
        opened = TestWaits::PumpUntil(twoRows);
    }
    ASSERT_TRUE(opened) << "the column never showed two projects; " << KeepPicture("project-rows");
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(NearColour(PixelAt(RowCentre(row).x, RowCentre(row).y), C("BG_BROWSER"))) << "row " << row;

    // 2. A click on the second row opens "Live" (the info file names it current) and its
    // playlist over the list: the back button heads the view.
    pointer.Click(window, RowCentre(1).x, RowCentre(1).y);
    const juce::Point<int> back =
        InBrowser(N("PLAYLISTS_COLUMN_LEFT") + N("PLAYLISTS_COLUMN_WIDTH") - 10, N("PROJECT_LIST_TOP") + N("PLAYLIST_BACK_H") / 2);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return NearColour(PixelAt(back.x, back.y), C("BG_TITLEBAR")); }))
        << "the playlist view never opened; " << KeepPicture("project-opened");
    EXPECT_NE(ReadText(InfoFile()).find("<current name=\"Live\""), std::string::npos) << ReadText(InfoFile());
    const std::filesystem::path playlists = mHome / ".local/share/Kelvora/User/Playlist/plugin.concert.xml";
    EXPECT_NE(ReadText(playlists).find("name=\"Live Set\""), std::string::npos) << ReadText(playlists);

    // 3. Back: the list again, "Live" marked.
    pointer.Click(window, back.x, back.y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] {
        return NearColour(PixelAt(RowCentre(1).x, RowCentre(1).y), C("BG_RESULT_ACTIVE"));
    })) << "Live is not marked once the list shows again; " << KeepPicture("project-back");
    EXPECT_TRUE(NearColour(PixelAt(RowCentre(0).x, RowCentre(0).y), C("BG_BROWSER")));
    // The current project's mark, the round icon at the start of its row, on "Live" only.
    const auto mark = [&](int row) {
        return InBrowser(N("PLAYLISTS_COLUMN_LEFT") + N("PROJECT_ICON_X") + N("PROJECT_ICON_SIDE") / 2,
                         N("PROJECT_LIST_TOP") + kRow * row + kRow / 2);
    };
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return NearColour(PixelAt(mark(1).x, mark(1).y), C("ACCENT")); }))
        << "Live's row shows no mark; " << KeepPicture("project-mark");
    EXPECT_FALSE(NearColour(PixelAt(mark(0).x, mark(0).y), C("ACCENT"))) << "Gig's row is not current";

    // 4. The pointer over "Gig": its name takes the hover colour, its background stays.
    const juce::Point<int> away = InBrowser(N("PRL_LEFT") + 20, N("PROJECT_LIST_TOP"));
    pointer.MoveTo(window, away.x, away.y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !NameInk(AreaAt(mWindow->getLocalBounds()), NameStart(0), C("ACCENT")); }))
        << "Gig keeps its hover colour with the pointer away; " << KeepPicture("project-away");
    const juce::Point<int> onGig(RowCentre(0).x + 30, RowCentre(0).y + 20);
    pointer.MoveTo(window, onGig.x - 1, onGig.y);
    pointer.MoveTo(window, onGig.x, onGig.y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return NameInk(AreaAt(mWindow->getLocalBounds()), NameStart(0), C("ACCENT")); }))
        << "Gig's name never took the hover colour; " << KeepPicture("project-hover");
    EXPECT_TRUE(NearColour(PixelAt(RowCentre(0).x, RowCentre(0).y), C("BG_BROWSER")));
}
} // namespace
