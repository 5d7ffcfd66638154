#pragma once

// The preset browser of the built bundle's editor in JUCE's VST3 host, as a user meets it: a
// library of the factory presets and the user's own of bank "Mine" written before the plug-in
// loads, the pointer and the keys through the X server, what the screen shows read back, the
// loaded preset read from the state the host takes and the database as the plug-in left it.
// Points come from the installed layout's constants.

#include "EditorInHostFixture.h"
#include "HostedPluginAccess.h"
#include "LayoutConstants.h"
#include "ResultListRows.h"
#include "XPointer.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace DemoHost
{
class BrowserInHostTest : public EditorInHostTest
{
protected:
    void SetUp() override
    {
        EditorInHostTest::SetUp();
        juce::String error;
        mLayout = ReadLayoutConstants(Resources().getChildFile("Vexo V_gui.xml"), error);
        ASSERT_TRUE(mLayout.has_value()) << error;
        for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "BROWSER_PAD", "PANEL_TOP",
                                 "PRL_LEFT", "PRL_W", "PRL_BODY_TOP", "PRL_BODY_H", "PRL_PITCH", "PRL_SCROLLBAR_W",
                                 "PRL_HEADER_TOP", "PRL_FEATURED_LEFT", "PRL_BUTTON_SIDE", "PRL_COL_1", "SEARCH_W",
                                 "SEARCH_H", "CLEAR_SIDE", "INFO_LEFT", "INFO_W", "PRL_HEAD_SIZE"})
            ASSERT_EQ(mLayout->mNumbers.count(name), 1u) << "the layout defines no " << name;
        for (const char* name : {"BG_BROWSER", "BG_RESULT_ACTIVE", "BG_RESULT_HOVER", "INK_BRIGHT", "ACCENT"})
            ASSERT_EQ(mLayout->mColours.count(name), 1u) << "the layout defines no colour " << name;
        for (const std::string& name : FactoryNames())
            mNames.push_back(name);
        ASSERT_FALSE(mNames.empty()) << "the bundle ships no factory preset";
    }

    static juce::File Resources() { return juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources"); }
    const SLayoutConstants& C() const { return *mLayout; }
    double N(const char* name) const { return mLayout->Number(name); }

    // The factory presets' names: their files' names in the bundle.
    static std::vector<std::string> FactoryNames() { return FactoryPresetNames(Resources()); }

    std::filesystem::path UserFile(const std::string& name) const
    {
        return mHome / ".local/share/Kelvora/Presets/Vexo V/User/Mine" / name;
    }

    // A user's preset of bank "Mine" made from a factory preset, with its own comment; before
    // the plug-in loads.
    void AddUserPreset(const std::string& name, const std::string& source = "Basics/Sub Bass",
                       const std::string& comment = "")
    {
        juce::ChildProcess maker;
        const juce::File from = Resources().getChildFile("presets/Vexo V/Factory/" + source);
        ASSERT_TRUE(maker.start(juce::StringArray{VEXO_PRESET_MAKER, "--user-copy", from.getFullPathName(),
                                                  UserFile(name).string(), "Mine", name, comment}));
        const juce::String output = maker.readAllProcessOutput();
        ASSERT_TRUE(maker.waitForProcessToFinish(30000));
        ASSERT_EQ(maker.getExitCode(), 0u) << output;
        mNames.push_back(name);
    }

    // The library's names in the list's order with featured presets not first: by name.
    static std::vector<std::string> ByName(std::vector<std::string> names) { return InNameOrder(std::move(names)); }

    // The first column of each row a statement answers from the plug-in's database.
    std::vector<std::string> Query(const std::string& sql) const
    {
        std::vector<std::string> rows;
        const std::string path = (mHome / ".local/share/Kelvora/Presets/db.db3").string();
        sqlite3* database = nullptr;
        if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_busy_timeout(database, 5000);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
                while (sqlite3_step(statement) == SQLITE_ROW)
                {
                    const unsigned char* text = sqlite3_column_text(statement, 0);
                    rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
                }
            sqlite3_finalize(statement);
        }
        sqlite3_close(database);
        return rows;
    }
    int Count(const std::string& sql) const
    {
        const std::vector<std::string> rows = Query(sql);
        return rows.empty() ? -1 : std::atoi(rows.front().c_str());
    }

    // The loaded preset's name, from the component state the host takes: the state is the
    // preset's archive, whose first text is its name.
    std::string LoadedName() const
    {
        const std::string text = ComponentStateText(*mPlugins.front());
        size_t first = std::string::npos;
        std::string found;
        for (const std::string& name : mNames)
        {
            const size_t at = FindStateText(text, name);
            if (at < first)
            {
                first = at;
                found = name;
            }
        }
        return found;
    }
    bool WaitLoaded(const std::string& name)
    {
        return TestWaits::PumpUntil([&] { return LoadedName() == name; }, std::chrono::seconds(20));
    }

    // ---- The hand ----
    void* Window() const { return mWindow->getWindowHandle(); }
    // The pointer at that point of the window, as the server has it; the loop has run meanwhile,
    // so the editor has read what came before. Where the editor shows the pointer's arrival (a
    // row drawn as under the pointer) a test waits for that too: the editor reads its own
    // connection on its own turns.
    void MoveTo(juce::Point<int> at)
    {
        mPointer.MoveTo(Window(), at.x, at.y);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return mPointer.IsAt(Window(), at.x, at.y); }))
            << "the pointer reached " << at.x << "," << at.y;
        TestWaits::PumpQueued();
    }
    void Click(juce::Point<int> at)
    {
        // The pointer arrives first, as a hand's would: the editor sees it enter.
        MoveTo(at);
        Press();
    }
    // A click on a row of the list, pressed once the list draws the row as the one under the
    // pointer (or as the selected row, which it stays): the press then lands on the row the
    // editor has under the pointer, whatever the load.
    void ClickRow(int row)
    {
        MoveTo(Row(row));
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return RowShownHovered(row) || RowShownActive(row); }))
            << "row " << row << " drawn under the pointer; " << KeepPicture("row-under-pointer");
        Press();
    }
    // A click on what shows the pointer's arrival by drawing itself anew (a menu's item, which
    // the menu highlights under the pointer and triggers on release only then): pressed once
    // that area of the window has changed.
    void ClickOnceRedrawn(juce::Point<int> at, const juce::Rectangle<int>& redrawn)
    {
        const juce::Image before = AreaAt(redrawn);
        MoveTo(at);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return !PixelChecks::SamePixels(AreaAt(redrawn), before); }))
            << at.x << "," << at.y << " drawn under the pointer; " << KeepPicture("under-pointer");
        Press();
    }
    // The left button down and up where the pointer is; each reaches the server in turn.
    void Press()
    {
        mPointer.Button(true);
        TestWaits::PumpQueued();
        mPointer.Button(false);
        TestWaits::PumpQueued();
    }
    // "S" is typed with shift; "{Down}" is the key of that name.
    void Type(const juce::String& keys)
    {
        for (int i = 0; i < keys.length(); ++i)
        {
            juce::String key = keys.substring(i, i + 1);
            if (key == "{")
            {
                const int close = keys.indexOfChar(i, '}');
                key = keys.substring(i + 1, close);
                i = close;
            }
            juce::String error;
            ASSERT_TRUE(mReader.TypeKey(key, error)) << error;
            TestWaits::PumpFor(30);
        }
    }

    // ---- Points of the layout ----
    juce::Point<int> At(double x, double y) const
    {
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    double ListX() const { return N("BROWSER_LEFT") + N("PRL_LEFT"); }
    double ListY() const { return N("PANEL_TOP") + N("PRL_BODY_TOP"); }
    // The row's place on the screen while the list shows its top (after ShowTheListsTop).
    juce::Point<int> Row(int row) const { return At(ListX() + 40, ListY() + (row + 0.5) * N("PRL_PITCH")); }
    juce::Rectangle<int> ListBox() const
    {
        return {static_cast<int>(ListX()), static_cast<int>(ListY()), static_cast<int>(N("PRL_W")),
                static_cast<int>(N("PRL_BODY_H"))};
    }
    juce::Rectangle<int> ScrollBarStrip() const
    {
        return {static_cast<int>(ListX() + N("PRL_W")), static_cast<int>(ListY()),
                static_cast<int>(N("PRL_SCROLLBAR_W")), static_cast<int>(N("PRL_BODY_H"))};
    }
    juce::Rectangle<int> FeaturedToggle() const
    {
        const int side = static_cast<int>(N("PRL_BUTTON_SIDE"));
        return {static_cast<int>(ListX() + N("PRL_FEATURED_LEFT")),
                static_cast<int>(N("PANEL_TOP") + N("PRL_HEADER_TOP")), side, side};
    }
    juce::Point<int> SearchBar() const
    {
        return At(N("BROWSER_LEFT") + N("BROWSER_PAD") + N("SEARCH_W") / 2,
                  N("PANEL_TOP") + N("BROWSER_PAD") + N("SEARCH_H") / 2);
    }
    juce::Point<int> ClearButton() const
    {
        return At(N("BROWSER_LEFT") + N("BROWSER_PAD") + N("SEARCH_W") + 4 + N("CLEAR_SIDE") / 2,
                  N("PANEL_TOP") + N("BROWSER_PAD") + N("CLEAR_SIDE") / 2);
    }
    // The info viewer's menu button, in the viewer's bottom right corner.
    juce::Point<int> InfoMenuButton() const
    {
        const double viewerW = N("INFO_W") - N("BROWSER_PAD");
        const double viewerH = N("PRL_BODY_TOP") + N("PRL_BODY_H") - N("PRL_HEADER_TOP");
        return At(N("BROWSER_LEFT") + N("INFO_LEFT") + viewerW - 32 + 12,
                  N("PANEL_TOP") + N("PRL_HEADER_TOP") + viewerH - 26 + 12);
    }

    int Inked(const juce::Image& image, juce::Colour ink, int tolerance = 40) const
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += PixelChecks::NearColour(image.getPixelAt(x, y), ink, tolerance) ? 1 : 0;
        return count;
    }

    // The header's browse button clicked until the browser shows over the panels.
    void ShowBrowser()
    {
        const juce::Point<int> browse = At(N("BROWSE_LEFT") + N("BROWSE_W") / 2, N("HEADER_H") / 2);
        const juce::Point<int> inside = At(N("BROWSER_LEFT") + N("BROWSER_PAD") / 2, ListY() + N("PRL_BODY_H") / 2);
        // A click that a loaded server gave the editor before it was ready is made again.
        for (int attempt = 0; attempt < 3 && !PixelChecks::NearColour(PixelAt(inside.x, inside.y), C().Colour("BG_BROWSER"));
             ++attempt)
        {
            Click(browse);
            TestWaits::PumpUntil(
                [&] { return PixelChecks::NearColour(PixelAt(inside.x, inside.y), C().Colour("BG_BROWSER")); });
        }
        ASSERT_TRUE(PixelChecks::NearColour(PixelAt(inside.x, inside.y), C().Colour("BG_BROWSER")))
            << "the browser opened; " << CoveredBy(inside);
    }

    // The editor shown with the browser open over the panels, once the library scan has
    // registered every preset of the library, featured presets no longer first: the list is in
    // name order.
    void OpenBrowserInNameOrder()
    {
        juce::String error;
        ASSERT_TRUE(mPointer.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
        ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
        ASSERT_EQ(mEditor->getWidth(), static_cast<int>(N("EDITOR_W"))) << "the editor opens at its layout's size";
        const int total = static_cast<int>(mNames.size());
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return Count("SELECT COUNT(*) FROM Preset_Id") == total; }))
            << "the scan registers the library's " << total << " presets: " << Count("SELECT COUNT(*) FROM Preset_Id");
        ASSERT_NO_FATAL_FAILURE(ShowBrowser());
        const auto featuredOn = [&] { return Inked(AreaAt(FeaturedToggle()), C().Colour("ACCENT"), 24) > 0; };
        ASSERT_TRUE(TestWaits::PumpUntil(featuredOn)) << "featured presets come first at the start";
        // The list opens with the loaded preset's row scrolled into its box; in name order its
        // row is scrolled into view again from there.
        const std::string loaded = LoadedName();
        const int rows = static_cast<int>(mNames.size());
        const int shown = static_cast<int>(N("PRL_BODY_H") / N("PRL_PITCH"));
        const OpeningResultList opening(Resources(), mNames, loaded, shown);
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return RowShownActive(opening.ShownRow(loaded)); }))
            << loaded << "'s row in the box at the start; " << KeepPicture("browser-opened");
        const int first = opening.First();
        Click(FeaturedToggle().getCentre());
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !featuredOn(); })) << "featured first switched off";
        const std::vector<std::string> byName = ByName(mNames);
        const int row = static_cast<int>(std::find(byName.begin(), byName.end(), loaded) - byName.begin());
        ASSERT_TRUE(TestWaits::PumpUntil(
            [&] { return RowShownActive(row - ScrolledFirstRow(first, row, rows, shown)); }))
            << loaded << "'s row in the box in name order; " << KeepPicture("browser-by-name");
        ASSERT_NO_FATAL_FAILURE(ShowTheListsTop());
    }

    // Whether the box's row at that place (0 its top row) is drawn as the selected row.
    bool RowShownActive(int shownRow) { return RowShownIn(shownRow, "BG_RESULT_ACTIVE"); }
    // Whether it is drawn as the row under the pointer.
    bool RowShownHovered(int shownRow) { return RowShownIn(shownRow, "BG_RESULT_HOVER"); }
    bool RowShownIn(int shownRow, const char* colour)
    {
        const juce::Point<int> at = At(ListX() + 4, ListY() + (shownRow + 0.5) * N("PRL_PITCH"));
        return ListBox().contains(at) && PixelChecks::NearColour(PixelAt(at.x, at.y), C().Colour(colour), 4);
    }

    // The list shown from its first row as a user's wheel brings it back: notches over the rows
    // until the scroll bar's thumb (over the browser's background) reaches the top of its strip,
    // then one more for a remainder shorter than a notch: at the top the wheel moves nothing.
    void ShowTheListsTop()
    {
        const juce::Rectangle<int> strip = ScrollBarStrip();
        // A list its box holds shows no thumb: it shows its top already. Asked again at each
        // notch, as a list still narrowing may show its thumb for one more frame.
        const auto thumbShown = [&] {
            const juce::Image bar = AreaAt(strip);
            for (int y = 0; y < bar.getHeight(); ++y)
                if (!PixelChecks::NearColour(bar.getPixelAt(bar.getWidth() / 2, y), C().Colour("BG_BROWSER")))
                    return true;
            return false;
        };
        if (!thumbShown())
            return;
        const auto atTop = [&] {
            return !PixelChecks::NearColour(PixelAt(strip.getCentreX(), strip.getY() + 3), C().Colour("BG_BROWSER")) ||
                   !thumbShown();
        };
        MoveTo(ListBox().getCentre());
        const auto notch = [&] {
            mPointer.Wheel(true);
            TestWaits::PumpFor(40);
        };
        ASSERT_TRUE(TestWaits::WaitUntil(atTop, notch, std::chrono::seconds(20)))
            << "the wheel scrolled the list to its top; " << KeepPicture("list-top");
        notch();
        TestWaits::PumpQueued();
    }

    // The presets of the list from its first row on, each loaded in turn: a click on the first
    // row, then Down until the selection comes round to it again.
    std::vector<std::string> WalkTheList(size_t most)
    {
        std::vector<std::string> walked;
        const std::string before = LoadedName();
        ShowTheListsTop();
        ClickRow(0);
        if (!TestWaits::PumpUntil([&] { return LoadedName() != before; }, std::chrono::seconds(20)))
        {
            ADD_FAILURE() << "the first row's preset was not loaded";
            return walked;
        }
        walked.push_back(LoadedName());
        while (walked.size() <= most)
        {
            Type("{Down}");
            if (!TestWaits::PumpUntil([&] { return LoadedName() != walked.back(); }, std::chrono::seconds(20)))
            {
                ADD_FAILURE() << "Down after " << walked.back() << " loaded no other preset";
                return walked;
            }
            if (LoadedName() == walked.front())
                return walked;
            walked.push_back(LoadedName());
        }
        ADD_FAILURE() << "the list is longer than " << most << " rows";
        return walked;
    }

    std::optional<SLayoutConstants> mLayout;
    std::vector<std::string> mNames;
    XPointer mPointer;
};
} // namespace DemoHost
