// Deleting a preset as a user does: the info viewer's menu offers "Delete Preset" for a user's
// preset, the editor's message popup asks first; cancelled, everything stays; confirmed, the
// file, the database rows and the row of the list go, and the sound stays loaded. A factory
// preset's menu offers no deletion.

#include "BrowserInHostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
using PixelChecks::NearColour;

class PresetDeletionInHostTest : public DemoHost::BrowserInHostTest
{
protected:
    // The look and feel's menu background, which its highlighted item keeps.
    static constexpr juce::uint32 kMenuBackground = 0xFF2E3033u;

    // The bounds of the menu the viewer's menu button opens, the pointer moved off it; empty
    // when none opened. The menu is the background it brings, in one piece from the pixel of it
    // nearest the button (the pointer opens it there): elsewhere the editor may repaint boxes
    // of a like colour meanwhile.
    juce::Rectangle<int> OpenInfoMenu()
    {
        const juce::Point<int> button = InfoMenuButton();
        // Inside the screen: the button sits near the right end of a wide editor.
        const juce::Rectangle<int> screen =
            juce::Desktop::getInstance().getDisplays().getTotalBounds(false) - mWindow->getScreenPosition();
        const juce::Rectangle<int> around =
            juce::Rectangle<int>(button.x - 300, button.y - 240, 600, 480).getIntersection(screen);
        const juce::Image before = AreaAt(around);
        const auto menu = [&] {
            const juce::Image now = AreaAt(around);
            const auto inMenu = [&](int x, int y) {
                return NearColour(now.getPixelAt(x, y), juce::Colour(kMenuBackground), 2);
            };
            const juce::Point<int> centre = button - around.getPosition();
            std::optional<juce::Point<int>> seed;
            for (int y = 0; y < now.getHeight(); ++y)
                for (int x = 0; x < now.getWidth(); ++x)
                    if (inMenu(x, y) && !NearColour(before.getPixelAt(x, y), juce::Colour(kMenuBackground), 2) &&
                        (!seed || centre.getDistanceFrom({x, y}) < centre.getDistanceFrom(*seed)))
                        seed = juce::Point<int>(x, y);
            if (!seed)
                return juce::Rectangle<int>();
            std::vector<bool> seen(static_cast<size_t>(now.getWidth() * now.getHeight()), false);
            std::vector<juce::Point<int>> open{*seed};
            seen[static_cast<size_t>(seed->y * now.getWidth() + seed->x)] = true;
            juce::Rectangle<int> found(seed->x, seed->y, 1, 1);
            while (!open.empty())
            {
                const juce::Point<int> at = open.back();
                open.pop_back();
                found = found.getUnion({at.x, at.y, 1, 1});
                for (const juce::Point<int> step : {juce::Point<int>(1, 0), {-1, 0}, {0, 1}, {0, -1}})
                {
                    const juce::Point<int> next = at + step;
                    if (!now.getBounds().contains(next))
                        continue;
                    const size_t index = static_cast<size_t>(next.y * now.getWidth() + next.x);
                    if (!seen[index] && inMenu(next.x, next.y))
                    {
                        seen[index] = true;
                        open.push_back(next);
                    }
                }
            }
            return found.translated(around.getX(), around.getY());
        };
        // Read until the bounds have held for 200 ms: on a loaded machine a read may meet a menu
        // window not yet painted whole (a few pixels of its background, or its top alone), whose
        // items would then be looked for in the wrong place; two quick reads can agree on that.
        // Under heavy load the toolkit may also close the menu at once (a release it reads as
        // coming late, away from the menu): when no menu is seen, the click is made again, as a
        // user would. A menu that shows but reads slowly (a sanitizer's build) is kept.
        juce::Rectangle<int> bounds;
        const auto shown = [&] { return bounds.getWidth() > 8 && bounds.getHeight() > 8; };
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            Click(button);
            bounds = {};
            auto heldSince = std::chrono::steady_clock::now();
            TestWaits::PumpUntil([&] {
                const juce::Rectangle<int> now = menu();
                if (now != bounds)
                {
                    bounds = now;
                    heldSince = std::chrono::steady_clock::now();
                    return false;
                }
                return shown() && std::chrono::steady_clock::now() - heldSince >= std::chrono::milliseconds(200);
            });
            if (shown())
                break;
            bounds = {};
            MoveTo(juce::Point<int>(4, static_cast<int>(N("EDITOR_H")) - 4));
        }
        MoveTo(juce::Point<int>(4, static_cast<int>(N("EDITOR_H")) - 4));
        // The toolkit's menu ignores a button released within its first 250 ms, as it ignores
        // the release of the press that opened it: a user's next click comes later than that.
        TestWaits::PumpFor(300);
        return bounds;
    }

    // The message popup's buttons, laid out from its right edge, "Ok" first in the accent
    // colour, the others on the knobs' track; their row keeps to the popup's bottom, which the
    // message moves: it is found down the button's column.
    juce::Point<int> PopupButton(int index)
    {
        const double left = (N("EDITOR_W") - N("POPUP_W")) / 2;
        const double top = (N("EDITOR_H") - N("POPUP_H")) / 2;
        const double x = left + N("POPUP_W") - (index + 1) * (N("MSGBOX_PAD") + N("MSGBOX_KEY_W")) + N("MSGBOX_KEY_W") / 8;
        const juce::Colour fill = C().Colour(index == 0 ? "ACCENT" : "KNOB_TRACK");
        const int from = static_cast<int>(top + N("MSGBOX_TEXT_TOP"));
        const juce::Image column = AreaAt({static_cast<int>(x), from, 1, static_cast<int>(N("EDITOR_H")) - from});
        for (int y = 0; y < column.getHeight(); ++y)
            if (NearColour(column.getPixelAt(0, y), fill))
                return At(x, from + y + N("MSGBOX_KEY_H") / 2);
        ADD_FAILURE() << "no button " << index << " in the popup";
        return At(x, top);
    }
    bool PopupShown()
    {
        const juce::Point<int> inPopup(static_cast<int>(N("EDITOR_W")) / 2,
                                       static_cast<int>((N("EDITOR_H") - N("POPUP_H")) / 2) + 4);
        return NearColour(PixelAt(inPopup.x, inPopup.y), C().Colour("BG_TITLEBAR"));
    }

    // The third item of the user's menu: "Delete Preset", after "Save" and "Save As".
    bool AskToDelete(const juce::Rectangle<int>& menu)
    {
        const juce::Point<int> item(menu.getX() + menu.getWidth() / 3, menu.getY() + menu.getHeight() * 5 / 6);
        ClickOnceRedrawn(item, {menu.getX() + 4, item.y - 2, menu.getWidth() - 8, 5});
        return TestWaits::PumpUntil([&] { return PopupShown(); });
    }
};

TEST_F(PresetDeletionInHostTest, AUserPresetGoesAfterTheQuestionAndAFactoryPresetOffersNoDeletionNeedsDisplay)
{
    // First and second of the list by name: "Aardwolf Pad" goes, "Aardvark Pad" stays.
    for (const char* name : {"Aardvark Pad", "Aardwolf Pad"})
        ASSERT_NO_FATAL_FAILURE(AddUserPreset(name));
    for (const char* name : {"EDITOR_W", "EDITOR_H", "POPUP_W", "POPUP_H", "MSGBOX_PAD", "MSGBOX_KEY_W", "MSGBOX_KEY_H",
                             "MSGBOX_TEXT_TOP"})
        ASSERT_EQ(C().mNumbers.count(name), 1u) << "the layout defines no " << name;
    ASSERT_EQ(C().mColours.count("BG_TITLEBAR"), 1u);
    ASSERT_NO_FATAL_FAILURE(OpenBrowserInNameOrder());
    const std::vector<std::string> order = ByName(mNames);
    const auto rowOf = [&](const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const int doomedRow = rowOf(order, "Aardwolf Pad");
    ASSERT_EQ(doomedRow, 1);
    const std::string key = Count("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Aardwolf Pad'") == 1
                                ? Query("SELECT key_id FROM Preset_Id WHERE name = 'Aardwolf Pad'").front()
                                : std::string();
    ASSERT_FALSE(key.empty());

    ClickRow(doomedRow);
    ASSERT_TRUE(WaitLoaded("Aardwolf Pad")) << LoadedName();
    const juce::Rectangle<int> userMenu = OpenInfoMenu();
    ASSERT_FALSE(userMenu.isEmpty()) << "the viewer's menu opened; " << KeepPicture("info-menu");

    // Cancelled: the file, its row and the list as they were.
    ASSERT_TRUE(AskToDelete(userMenu)) << "the question; " << KeepPicture("delete-question");
    Click(PopupButton(1));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !PopupShown(); })) << "the question closed";
    TestWaits::PumpQueued();
    EXPECT_TRUE(std::filesystem::exists(UserFile("Aardwolf Pad")));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE key_id = " + key), 1);
    EXPECT_EQ(LoadedName(), "Aardwolf Pad");

    // Confirmed: the file goes, and every row that named the preset.
    const juce::Rectangle<int> again = OpenInfoMenu();
    ASSERT_FALSE(again.isEmpty());
    ASSERT_TRUE(AskToDelete(again));
    Click(PopupButton(0));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !std::filesystem::exists(UserFile("Aardwolf Pad")); }))
        << "the file is deleted";
    EXPECT_TRUE(std::filesystem::exists(UserFile("Aardvark Pad")));
    for (const char* table : {"Preset_Characteristics", "Preset_Tags", "Preset_Metadata", "Featured", "Preset_Playlists"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE preset_key = " + key), 0) << table;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE key_id = " + key + " OR name = 'Aardwolf Pad'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Name_Search WHERE rowid = " + key), 0) << "the search forgets it";

    // Nothing loads in its place: the sound, and the name it was saved under, stay.
    TestWaits::PumpQueued();
    EXPECT_EQ(LoadedName(), "Aardwolf Pad");
    // The list refreshed without it: its row now holds the next name.
    std::vector<std::string> remaining = order;
    remaining.erase(remaining.begin() + doomedRow);
    mNames.erase(std::find(mNames.begin(), mNames.end(), "Aardwolf Pad"));
    ClickRow(doomedRow);
    EXPECT_TRUE(WaitLoaded(remaining[static_cast<size_t>(doomedRow)])) << LoadedName();

    // A factory preset, the one now below "Aardvark Pad": its menu holds "Save As" alone.
    const std::vector<std::string> factory = FactoryNames();
    ASSERT_NE(std::find(factory.begin(), factory.end(), remaining[1]), factory.end()) << remaining[1];
    ASSERT_EQ(LoadedName(), remaining[1]);
    const juce::Rectangle<int> factoryMenu = OpenInfoMenu();
    ASSERT_FALSE(factoryMenu.isEmpty());
    EXPECT_LT(factoryMenu.getHeight(), userMenu.getHeight() / 2) << "one item where the user's menu has three";
    Type("{Escape}");
}
} // namespace
