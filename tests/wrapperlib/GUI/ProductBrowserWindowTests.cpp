// The preset browser of the product's editor in a window, clicked through the window's peer
// as a user clicks it: the column titles of the result list sort its rows, and the chip of an
// active filter shows its cross, a click on which removes the filter.
#include "ProductEditorWindowFixture.h"

#include "PixelChecks.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/FilterCallback.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledTypes.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::EditableButton;
using JuceKelvoraLib::PresetBrowserResultList;
using JuceKelvoraLib::SimpleFilledComponent;

class ProductBrowserWindowTest : public ProductLayoutSupport::ProductEditorWindowTest
{
protected:
    // The editor in its window with the browser open and its first lists shown.
    void OpenBrowser()
    {
        ASSERT_TRUE(OpenWindow()) << "needs an X server (scripts/xvfb-run-with-atoms)";
        ASSERT_TRUE(WaitForTheBrowsersLists());
        JuceKelvoraLib::DeclarativeUI::SmartComponent* browser = Find("Preset Browser");
        ASSERT_NE(browser, nullptr);
        ClickOn(*Find("Browse"));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return browser->isShowing(); })) << "the Browse button opens it";
        mList = dynamic_cast<PresetBrowserResultList*>(Find("PRL Body"));
        ASSERT_NE(mList, nullptr);
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return mList->GetRowCount() > 10; })) << "the factory presets";
    }

    // The texts of one column, row by row.
    std::vector<std::string> Column(size_t column) const
    {
        std::vector<std::string> texts;
        for (size_t row = 0; row < mList->GetRowCount(); ++row)
            texts.push_back(mList->GetRowText(row, column));
        return texts;
    }

    juce::Colour LayoutColour(const std::string& name)
    {
        const auto& colours = mController->GetEditor().GetUIBuilder(0)->GetShared().mColourConstants;
        const auto found = colours.find(name);
        EXPECT_NE(found, colours.end()) << name;
        return found == colours.end() ? juce::Colour() : found->second;
    }

    PresetBrowserResultList* mList = nullptr;
};

// A click on a title sorts by its column; a second one reverses the order.
TEST_F(ProductBrowserWindowTest, AClickOnEachColumnTitleSortsTheRowsAndASecondReversesThem)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    for (size_t column = 0; column < 3; ++column)
    {
        SCOPED_TRACE("column " + std::to_string(column + 1));
        JuceKelvoraLib::DeclarativeUI::SmartComponent* title =
            Find("PRL Header Sort Button " + std::to_string(column + 1));
        ASSERT_NE(title, nullptr);
        ClickOn(*title);
        TestWaits::PumpQueued();
        const std::vector<std::string> first = Column(column);
        ClickOn(*title);
        std::vector<std::string> second;
        const bool reordered = TestWaits::PumpUntil([&] {
            second = Column(column);
            return second != first;
        });
        ASSERT_TRUE(reordered) << "the rows kept their order";
        std::reverse(second.begin(), second.end());
        EXPECT_EQ(second, first) << "the second click reverses the first one's order";
    }
}

// The chip's cross is drawn at its right end in the panel's active text colour; the cross
// takes no click of its own, so a click on it reaches the chip, which removes its filter.
TEST_F(ProductBrowserWindowTest, AFilterChipShowsItsCrossAndAClickOnTheCrossRemovesTheFilter)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* types = dynamic_cast<JuceKelvoraLib::SmartFilledTypes*>(Find("Types Filter"));
    auto* chips = dynamic_cast<SimpleFilledComponent*>(Find("Active Filters"));
    ASSERT_NE(types, nullptr);
    ASSERT_NE(chips, nullptr);
    ASSERT_NE(types->GetController(), nullptr);
    JuceKelvoraLib::PresetBrowserController& browser = JuceKelvoraLib::BrowserControllerOf(*mController->GetPresetManager());
    JuceKelvoraLib::FilterCallback(1, "Bass", &browser).Invoke();
    ASSERT_EQ(chips->GetNbItems(), 1u);
    EditableButton* chip = chips->GetItem(0);
    ASSERT_NE(chip, nullptr);
    ASSERT_EQ(chip->GetFullText(), "Bass");
    ASSERT_TRUE(chip->isShowing());
    ASSERT_NE(chip->GetCross(), nullptr);

    // The cross's square at the chip's right end, in the window's pixels.
    const int side = chip->getHeight();
    const juce::Rectangle<int> cross =
        mEditor->getLocalArea(chip, juce::Rectangle<int>(chip->getWidth() - side, 0, side, side));
    const juce::Image shot = mEditor->createComponentSnapshot(cross, true, 1.0f);
    const juce::Colour ink = LayoutColour("INK_LABEL");
    int inked = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            inked += PixelChecks::NearColour(shot.getPixelAt(x, y), ink, 40) ? 1 : 0;
    EXPECT_GE(inked, side / 2) << "the cross's glyph in its square";

    ClickOn(*chip, juce::Point<int>(chip->getWidth() - side / 2, side / 2));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return types->GetSelectedNames().empty(); })) << "the filter goes";
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        for (size_t i = 0; i < chips->GetNbItems(); ++i)
            if (chips->GetItem(i)->isVisible() && chips->GetItem(i)->GetFullText() == "Bass")
                return false;
        return true;
    })) << "and its chip";
}
} // namespace
#endif
