// The demo playlist in a host, as a user with a project of their own meets them: "Demo" opens
// the shipped demo (its playlist's rows over the column, the project named "Demo Playlist" and
// the way out shown), a second "Demo" after an edit brings it back as shipped, and "Leave demo"
// returns to the user's own project with the demo gone from the list. Points and colours come
// from the installed layout's constants.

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
#include <vector>

namespace DemoProjectInHostTest
{
namespace
{
using PixelChecks::NearColour;

using DemoHost::ReadText;

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class DemoProjectInHostTest : public DemoHost::EditorInHostTest
{
protected:
    void SetUp() override
    {
        EditorInHostTest::SetUp();
        juce::String error;
        mLayout = DemoHost::ReadLayoutConstants(
            juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/Vexo V_gui.xml"), error);
        ASSERT_TRUE(mLayout.has_value()) << error;
        for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PRL_HEADER_TOP",
                                 "PLAYLISTS_COLUMN_LEFT", "PLAYLISTS_COLUMN_WIDTH", "PROJECT_LIST_TOP",
                                 "PROJECT_TEXT_X", "PLAYLIST_BACK_H", "PLAYLIST_BROWSE_TOP", "PLAYLISTS_PITCH",
                                 "PLAYLISTS_ADD_TOP", "PLAYLISTS_ADD_SIDE", "PJP_KEY_Y", "PJP_KEY_H", "PJP_DEMO_W",
                                 "PJP_LEAVE_X", "PJP_LEAVE_W"})
            ASSERT_EQ(mLayout->mNumbers.count(name), 1u) << "the layout defines no " << name;
        for (const char* name : {"BG_BROWSER", "BG_TITLEBAR", "KNOB_TRACK", "ACCENT"})
            ASSERT_EQ(mLayout->mColours.count(name), 1u) << "the layout defines no colour " << name;
        // The user's own project, none current, before the plug-in loads.
        ASSERT_TRUE(DemoHost::SeedProjects(Data(), {"Gig"}));
    }

    std::filesystem::path Data() const { return DemoHost::ProductDataFolderIn(mHome / ".local/share"); }
    std::filesystem::path Projects() const { return Data() / "projects"; }
    std::string Info() const { return ReadText(Projects() / "project_info.xml"); }
    std::string Playlists() const
    {
        return ReadText(mHome / ".local/share/Kelvora/User/Playlist/plugin.concert.xml");
    }

    int N(const char* name) const { return static_cast<int>(mLayout->Number(name)); }
    juce::Colour C(const char* name) const { return mLayout->Colour(name); }
    // In the window: the browser sits at (BROWSER_LEFT, PANEL_TOP).
    juce::Point<int> InBrowser(int x, int y) const { return {N("BROWSER_LEFT") + x, N("PANEL_TOP") + y}; }
    // A key of the project panel's third line: its centre, and a point of its face left of its text.
    juce::Point<int> KeyCentre(int x, int w) const
    {
        return InBrowser(N("PLAYLISTS_COLUMN_LEFT") + x + w / 2, N("PRL_HEADER_TOP") + N("PJP_KEY_Y") + N("PJP_KEY_H") / 2);
    }
    juce::Point<int> KeyFace(int x) const
    {
        return InBrowser(N("PLAYLISTS_COLUMN_LEFT") + x + 2, N("PRL_HEADER_TOP") + N("PJP_KEY_Y") + N("PJP_KEY_H") / 2);
    }
    juce::Point<int> DemoKey() const { return KeyCentre(0, N("PJP_DEMO_W")); }
    juce::Point<int> LeaveKey() const { return KeyCentre(N("PJP_LEAVE_X"), N("PJP_LEAVE_W")); }
    bool LeaveShown() { return NearColour(PixelAt(KeyFace(N("PJP_LEAVE_X")).x, KeyFace(N("PJP_LEAVE_X")).y), C("ACCENT")); }

    // The playlist view's rows in sight: for each, whether its centre line shows text, that is
    // a pixel unlike the row's own background at its right end.
    std::vector<bool> PlaylistRows()
    {
        const int pitch = N("PLAYLISTS_PITCH");
        const int top = N("PROJECT_LIST_TOP") + N("PLAYLIST_BROWSE_TOP");
        const int visible = (N("PLAYLISTS_ADD_TOP") - 4 - N("PROJECT_LIST_TOP") - N("PLAYLIST_BROWSE_TOP")) / pitch;
        const juce::Image shown = AreaAt(mWindow->getLocalBounds());
        std::vector<bool> rows;
        if (!shown.isValid())
            return rows;
        for (int row = 0; row < visible; ++row)
        {
            const juce::Point<int> from = InBrowser(N("PLAYLISTS_COLUMN_LEFT") + 4, top + pitch * row + pitch / 2);
            const juce::Point<int> end = InBrowser(N("PLAYLISTS_COLUMN_LEFT") + N("PLAYLISTS_COLUMN_WIDTH") - 4, 0);
            const juce::Colour background = shown.getPixelAt(end.x, from.y);
            bool ink = false;
            for (int x = from.x; x < from.x + 100 && !ink; ++x)
                ink = !NearColour(shown.getPixelAt(x, from.y), background, 60);
            rows.push_back(ink);
        }
        return rows;
    }
    static int Filled(const std::vector<bool>& rows)
    {
        int filled = 0;
        for (bool row : rows)
            filled += row ? 1 : 0;
        return filled;
    }

    std::optional<DemoHost::SLayoutConstants> mLayout;
};

TEST_F(DemoProjectInHostTest, TheDemoOpensAsShippedComesBackAsShippedAndLeavesForTheUsersOwn)
{
    DemoHost::XPointer pointer;
    juce::String error;
    ASSERT_TRUE(pointer.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    void* window = mWindow->getWindowHandle();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return std::filesystem::is_regular_file(Projects() / "reserved/Demo Playlist.kplst"); }))
        << "the plug-in never installed the shipped demo";

    // 1. The browser, then the user's own "Gig" opened from its row and the list again.
    const juce::Point<int> browse(N("BROWSE_LEFT") + N("BROWSE_W") / 2, N("HEADER_H") / 2);
    const auto demoKeyShown = [&] { return NearColour(PixelAt(KeyFace(0).x, KeyFace(0).y), C("KNOB_TRACK")); };
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt)
    {
        pointer.Click(window, browse.x, browse.y);
        opened = TestWaits::PumpUntil(demoKeyShown);
    }
    ASSERT_TRUE(opened) << "the project panel never showed its Demo key; " << KeepPicture("demo-key");
    EXPECT_FALSE(LeaveShown()) << "no demo open, nothing to leave";
    const juce::Point<int> gig = InBrowser(N("PLAYLISTS_COLUMN_LEFT") + N("PLAYLISTS_COLUMN_WIDTH") / 2, N("PROJECT_LIST_TOP") + 40);
    pointer.Click(window, gig.x, gig.y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Info().find("<current name=\"Gig\"") != std::string::npos; }))
        << Info() << KeepPicture("demo-gig");
    const juce::Point<int> back =
        InBrowser(N("PLAYLISTS_COLUMN_LEFT") + N("PLAYLISTS_COLUMN_WIDTH") - 10, N("PROJECT_LIST_TOP") + N("PLAYLIST_BACK_H") / 2);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return NearColour(PixelAt(back.x, back.y), C("BG_TITLEBAR")); }));

    // 2. "Demo": the shipped playlist over the column, eight factory presets under its header, the
    // project current under its name, the way out shown.
    pointer.Click(window, DemoKey().x, DemoKey().y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Info().find("<current name=\"Demo Playlist\"") != std::string::npos; }))
        << Info() << KeepPicture("demo-opened");
    EXPECT_EQ(CountOf(Playlists(), "<playlist "), 1u) << Playlists();
    EXPECT_EQ(CountOf(Playlists(), "<preset "), 8u) << Playlists();
    EXPECT_NE(Playlists().find("name=\"Saw Lead\""), std::string::npos) << Playlists();
    std::vector<bool> shipped;
    ASSERT_TRUE(TestWaits::PumpUntil([&] {
        shipped = PlaylistRows();
        return NearColour(PixelAt(back.x, back.y), C("BG_TITLEBAR")) && Filled(shipped) >= 5 && shipped[0];
    })) << "the demo's rows never showed; " << KeepPicture("demo-rows");
    // Its header and its eight presets, as many as are in sight, and nothing below them.
    for (size_t row = 0; row < shipped.size(); ++row)
        EXPECT_EQ(shipped[row], row < 9u) << "row " << row;
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return LeaveShown(); })) << KeepPicture("demo-leave");

    // 3. An edit (a new song after the set), then "Demo" again: the demo as shipped, its rows as before.
    const juce::Point<int> add = InBrowser(N("PLAYLISTS_COLUMN_LEFT") + N("PLAYLISTS_ADD_SIDE") / 2,
                                           N("PLAYLISTS_ADD_TOP") + N("PLAYLISTS_ADD_SIDE") / 2);
    pointer.Click(window, add.x, add.y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return CountOf(Playlists(), "<playlist ") == 2u; }))
        << Playlists() << KeepPicture("demo-edit");
    pointer.Click(window, DemoKey().x, DemoKey().y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return CountOf(Playlists(), "<playlist ") == 1u; }))
        << Playlists() << KeepPicture("demo-revert");
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return PlaylistRows() == shipped; })) << KeepPicture("demo-revert-rows");
    EXPECT_NE(Info().find("<current name=\"Demo Playlist\""), std::string::npos) << Info();
    EXPECT_TRUE(LeaveShown());

    // 4. "Leave demo": the user's own project again, the demo out of the list, no way out shown.
    pointer.Click(window, LeaveKey().x, LeaveKey().y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Info().find("<current name=\"Gig\"") != std::string::npos; }))
        << Info() << KeepPicture("demo-left");
    EXPECT_EQ(Info().find("Demo Playlist"), std::string::npos) << Info();
    EXPECT_FALSE(std::filesystem::exists(Projects() / "Demo Playlist.kplst"));
    EXPECT_TRUE(std::filesystem::exists(Projects() / "reserved/Demo Playlist.kplst")) << "the pristine copy stays";
    EXPECT_NE(Playlists().find("name=\"Gig Set\""), std::string::npos) << Playlists();
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !LeaveShown(); })) << KeepPicture("demo-leave-hidden");
    EXPECT_TRUE(demoKeyShown());
}
} // namespace
} // namespace DemoProjectInHostTest
