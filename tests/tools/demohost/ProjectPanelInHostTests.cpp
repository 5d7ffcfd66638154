// The current project's panel in a host, as a new user meets it on a fresh home: no project,
// the default name and an empty list; the new-project button, a typed name and Ok make "Live"
// the current, marked project; the menu renames it "Gig"; a new playlist, a line under its row,
// marks it modified and shows the save button, whose click saves it. Points and colours come from the installed
// layout's constants; the panel's texts are told by their ink and the store's files.

#include "EditorInHostFixture.h"
#include "LayoutConstants.h"
#include "XPointer.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using PixelChecks::NearColour;
namespace fs = std::filesystem;

class ProjectPanelInHostTest : public DemoHost::EditorInHostTest
{
protected:
    void SetUp() override
    {
        // Dates are shown in local time: the test's is UTC.
        const char* zone = std::getenv("TZ");
        mZone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
        EditorInHostTest::SetUp();
        juce::String error;
        mLayout = DemoHost::ReadLayoutConstants(
            juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/Vexo V_gui.xml"), error);
        ASSERT_TRUE(mLayout.has_value()) << error;
        for (const char* name :
             {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PLAYLISTS_COLUMN_LEFT",
              "PLAYLISTS_COLUMN_WIDTH", "PRL_HEADER_TOP", "PROJECT_LIST_TOP", "PJP_LINE_H", "PJP_ICON", "EDITOR_W",
              "EDITOR_H", "POPUP_W", "PJS_H", "MSGBOX_PAD", "MSGBOX_BAR", "MSGBOX_KEY_W", "MSGBOX_KEY_H",
              "PLAYLISTS_ADD_TOP", "PLAYLISTS_ADD_SIDE", "PLAYLIST_BACK_H", "PLAYLIST_BROWSE_TOP", "PLAYLISTS_PITCH"})
            ASSERT_EQ(mLayout->mNumbers.count(name), 1u) << "the layout defines no " << name;
        for (const char* name : {"BG_BROWSER", "BG_RESULT_ACTIVE", "BG_TITLEBAR", "ACCENT", "INK_BRIGHT", "INK_LABEL"})
            ASSERT_EQ(mLayout->mColours.count(name), 1u) << "the layout defines no colour " << name;
    }
    void TearDown() override
    {
        EditorInHostTest::TearDown();
        if (mZone)
            setenv("TZ", mZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    int N(const char* name) const { return static_cast<int>(mLayout->Number(name)); }
    juce::Colour C(const char* name) const { return mLayout->Colour(name); }
    juce::Point<int> InBrowser(int x, int y) const { return {N("BROWSER_LEFT") + x, N("PANEL_TOP") + y}; }
    // A point of the band's line (0 to 2), x from the column's left.
    juce::Point<int> InBand(int x, int line) const
    {
        return InBrowser(N("PLAYLISTS_COLUMN_LEFT") + x, N("PRL_HEADER_TOP") + line * N("PJP_LINE_H") + N("PJP_LINE_H") / 2);
    }
    juce::Point<int> CreateButton() const { return InBand(N("PLAYLISTS_COLUMN_WIDTH") - 2 * N("PJP_ICON") - 8 + N("PJP_ICON") / 2, 2); }
    juce::Point<int> MenuButton() const { return InBand(N("PLAYLISTS_COLUMN_WIDTH") - N("PJP_ICON") / 2, 2); }
    juce::Point<int> FirstRow() const
    {
        return InBrowser(N("PLAYLISTS_COLUMN_LEFT") + N("PLAYLISTS_COLUMN_WIDTH") / 2, N("PROJECT_LIST_TOP") + kRowH / 2);
    }
    // The back button heading a project's playlists over the list.
    juce::Point<int> BackButton() const
    {
        return InBrowser(N("PLAYLISTS_COLUMN_LEFT") + N("PLAYLISTS_COLUMN_WIDTH") - 10,
                         N("PROJECT_LIST_TOP") + N("PLAYLIST_BACK_H") / 2);
    }
    bool PlaylistsShown() { return NearColour(PixelAt(BackButton().x, BackButton().y), C("BG_TITLEBAR")); }
    // The save popup, centred in the editor.
    juce::Point<int> PopupOrigin() const { return {(N("EDITOR_W") - N("POPUP_W")) / 2, (N("EDITOR_H") - N("PJS_H")) / 2}; }
    juce::Point<int> OkButton() const
    {
        return PopupOrigin() + juce::Point<int>(N("POPUP_W") - N("MSGBOX_PAD") - N("MSGBOX_KEY_W") / 2,
                                                N("PJS_H") - N("MSGBOX_PAD") - N("MSGBOX_KEY_H") / 2);
    }
    // A point of Ok's face beside its text.
    juce::Point<int> OkFace() const { return OkButton() - juce::Point<int>(N("MSGBOX_KEY_W") / 2 - 4, 0); }
    juce::Point<int> CancelButton() const { return OkButton() - juce::Point<int>(N("MSGBOX_PAD") + N("MSGBOX_KEY_W"), 0); }
    // The name field's top border, lit once the field takes the keys.
    bool FieldFocused()
    {
        const juce::Point<int> top = PopupOrigin() + juce::Point<int>(N("POPUP_W") / 2, N("MSGBOX_BAR") + N("MSGBOX_PAD"));
        const juce::Image shown = AreaAt({top.x, top.y - 1, 1, 4});
        for (int y = 0; shown.isValid() && y < shown.getHeight(); ++y)
            if (NearColour(shown.getPixelAt(0, y), C("ACCENT"), 40))
                return true;
        return false;
    }
    // How many pixels of the name field show its text's ink.
    int FieldInk()
    {
        const juce::Point<int> top = PopupOrigin() + juce::Point<int>(N("MSGBOX_PAD") + 4, N("MSGBOX_BAR") + N("MSGBOX_PAD") + 4);
        const juce::Image shown = AreaAt({top.x, top.y, N("POPUP_W") / 2, 16});
        int count = 0;
        for (int y = 0; shown.isValid() && y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                count += NearColour(shown.getPixelAt(x, y), C("INK_BRIGHT"), 60) ? 1 : 0;
        return count;
    }
    // Types the keys one by one, each handled before the next.
    bool TypeKeys(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
        {
            if (!TypeKey(key))
                return false;
            TestWaits::PumpQueued();
        }
        return true;
    }
    // How many pixels of a band line show the colour.
    int InkOnLine(int line, juce::Colour ink)
    {
        const juce::Point<int> left = InBand(0, line);
        const juce::Image shown = AreaAt({left.x, left.y - 4, N("PLAYLISTS_COLUMN_WIDTH"), 8});
        int count = 0;
        for (int y = 0; shown.isValid() && y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                count += NearColour(shown.getPixelAt(x, y), ink, 40) ? 1 : 0;
        return count;
    }
    // The first point of line 0 in the accent: the save button's glyph.
    std::optional<juce::Point<int>> SaveGlyph()
    {
        const juce::Point<int> left = InBand(0, 0);
        const juce::Image shown = AreaAt({left.x, left.y - 4, N("PLAYLISTS_COLUMN_WIDTH"), 8});
        for (int x = 0; shown.isValid() && x < shown.getWidth(); ++x)
            for (int y = 0; y < shown.getHeight(); ++y)
                if (NearColour(shown.getPixelAt(x, y), C("ACCENT"), 40))
                    return juce::Point<int>(left.x + x + 2, left.y);
        return std::nullopt;
    }
    bool TypeKey(const char* name)
    {
        juce::String error;
        return mReader.TypeKey(name, error);
    }
    fs::path Projects() const { return DemoHost::ProductDataFolderIn(mHome / ".local/share") / "projects"; }
    std::vector<std::string> Archives() const
    {
        std::vector<std::string> names;
        if (fs::is_directory(Projects()))
            for (const auto& entry : fs::directory_iterator(Projects()))
                if (entry.path().extension() == ".kplst")
                    names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Info() const
    {
        std::ifstream in(Projects() / "project_info.xml");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static constexpr int kRowH = 80;
    std::optional<DemoHost::SLayoutConstants> mLayout;
    std::optional<std::string> mZone;
};

TEST_F(ProjectPanelInHostTest, ANewUserMakesRenamesAndSavesAProjectNeedsDisplay)
{
    DemoHost::XPointer pointer;
    juce::String error;
    ASSERT_TRUE(pointer.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    void* window = mWindow->getWindowHandle();

    // 1. The browser opened: the default name, no date, no save button, an empty list.
    const juce::Point<int> browse(N("BROWSE_LEFT") + N("BROWSE_W") / 2, N("HEADER_H") / 2);
    // A first start's library scan keeps the browser closed a while: Browse is clicked again
    // while the column does not show.
    const auto columnShown = [&] { return NearColour(PixelAt(FirstRow().x, FirstRow().y), C("BG_BROWSER")); };
    for (int attempt = 0; attempt < 12 && !columnShown(); ++attempt)
    {
        pointer.Click(window, browse.x, browse.y);
        TestWaits::PumpUntil(columnShown, std::chrono::seconds(10));
    }
    ASSERT_TRUE(columnShown()) << "the browser never opened; " << KeepPicture("panel-browser");
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return InkOnLine(0, C("INK_BRIGHT")) > 20; }))
        << "the panel never showed its name; " << KeepPicture("panel-start");
    EXPECT_EQ(InkOnLine(1, C("INK_LABEL")), 0) << "no date without a project";
    EXPECT_FALSE(SaveGlyph().has_value()) << "the save button hides while nothing is modified";
    EXPECT_TRUE(NearColour(PixelAt(FirstRow().x, FirstRow().y), C("BG_BROWSER"))) << "no project row";

    // Cancel closes the popup and makes nothing. Under heavy load the first click on the create
    // button went unanswered about once in a few hundred runs (the pointer over it, its hint
    // shown, no popup after 30 s): it is clicked again while the popup does not show.
    const auto popupShown = [&] { return bool(NearColour(PixelAt(OkFace().x, OkFace().y), C("ACCENT"))); };
    for (int attempt = 0; attempt < 3 && !popupShown(); ++attempt)
    {
        pointer.Click(window, CreateButton().x, CreateButton().y);
        TestWaits::PumpUntil(popupShown, std::chrono::seconds(10));
    }
    ASSERT_TRUE(popupShown()) << "the new-project popup never opened; " << KeepPicture("panel-new");
    pointer.Click(window, CancelButton().x, CancelButton().y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !NearColour(PixelAt(OkFace().x, OkFace().y), C("ACCENT")); }))
        << "Cancel left the popup open; " << KeepPicture("panel-cancel");
    EXPECT_TRUE(Archives().empty());

    // 2. "Live" typed and Ok: the current project, marked in the list, dated.
    pointer.Click(window, CreateButton().x, CreateButton().y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return FieldFocused(); })) << KeepPicture("panel-field");
    ASSERT_TRUE(TypeKeys({"L", "i", "v", "e"}));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return FieldInk() > 10; })) << "the typed name never showed; " << KeepPicture("panel-typed");
    pointer.Click(window, OkButton().x, OkButton().y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Archives() == std::vector<std::string>{"Live.kplst"}; }))
        << "Ok made no project Live; " << KeepPicture("panel-live");
    // The new project opens with its playlists; back to the list, its row marked.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return PlaylistsShown(); })) << KeepPicture("panel-live-view");
    pointer.Click(window, BackButton().x, BackButton().y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] {
        return NearColour(PixelAt(FirstRow().x, FirstRow().y), C("BG_RESULT_ACTIVE"));
    })) << "Live's row is not marked; " << KeepPicture("panel-live-row");
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return InkOnLine(1, C("INK_LABEL")) > 20; }))
        << "no date; " << KeepPicture("panel-date");
    EXPECT_NE(Info().find("<current name=\"Live\""), std::string::npos) << Info();

    // 3. The menu's second entry renames it: "Gig" typed over the offered name.
    // The menu opens below its button, over Live's marked row.
    const juce::Point<int> belowMenu(MenuButton().x - 4, FirstRow().y);
    bool renamed = false;
    for (int attempt = 0; attempt < 3 && !renamed; ++attempt)
    {
        pointer.Click(window, MenuButton().x, MenuButton().y);
        if (!TestWaits::PumpUntil([&] { return !NearColour(PixelAt(belowMenu.x, belowMenu.y), C("BG_RESULT_ACTIVE")); }))
            continue;
        // The menu takes the keys while it is open: its first row, its second, then chosen.
        ASSERT_TRUE(TypeKeys({"Down", "Down", "Return"}));
        renamed = TestWaits::PumpUntil([&] { return FieldFocused(); });
    }
    ASSERT_TRUE(renamed) << "the rename popup never took the keys; " << KeepPicture("panel-rename");
    // The whole offered name is selected: typing replaces it.
    ASSERT_TRUE(TypeKeys({"G", "i", "g"}));
    pointer.Click(window, OkButton().x, OkButton().y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Archives() == std::vector<std::string>{"Gig.kplst"}; }))
        << "the rename left " << Archives().size() << " archives; " << KeepPicture("panel-gig");
    EXPECT_NE(Info().find("<current name=\"Gig\""), std::string::npos) << Info();

    // 4. The project's playlists opened from its row, "+" adds one: modified, the save
    // button shows; its click saves and hides it again.
    if (!PlaylistsShown())
        pointer.Click(window, FirstRow().x, FirstRow().y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return PlaylistsShown(); })) << KeepPicture("panel-gig-view");
    const int side = N("PLAYLISTS_ADD_SIDE");
    const juce::Point<int> plus = InBrowser(N("PLAYLISTS_COLUMN_LEFT") + side / 2, N("PLAYLISTS_ADD_TOP") + side / 2);
    pointer.Click(window, plus.x, plus.y);
    TestWaits::PumpUntil([&] { return SaveGlyph().has_value(); });
    const std::optional<juce::Point<int>> save = SaveGlyph();
    ASSERT_TRUE(save.has_value()) << "no save button once modified; " << KeepPicture("panel-modified");
    EXPECT_NE(Info().find("set-as-changed=\"1\""), std::string::npos) << Info();
    // The playlist's name editor holds the keys: Return ends it first.
    ASSERT_TRUE(TypeKey("Return"));
    // A faint line ends the first playlist row.
    const juce::Point<int> rowEnd = InBrowser(N("PLAYLISTS_COLUMN_LEFT") + 20, N("PROJECT_LIST_TOP") +
                                                                            N("PLAYLIST_BROWSE_TOP") +
                                                                            N("PLAYLISTS_PITCH") - 1);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return NearColour(PixelAt(rowEnd.x, rowEnd.y), C("BG_TITLEBAR")); }))
        << "no line under the playlist row; " << KeepPicture("panel-separator");
    EXPECT_FALSE(NearColour(PixelAt(rowEnd.x, rowEnd.y - 4), C("BG_TITLEBAR"))) << "the line is thin";
    pointer.Click(window, save->x, save->y);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !SaveGlyph().has_value(); }))
        << "the save button stays after saving; " << KeepPicture("panel-saved");
    EXPECT_EQ(Info().find("set-as-changed=\"1\""), std::string::npos) << Info();
}
} // namespace
