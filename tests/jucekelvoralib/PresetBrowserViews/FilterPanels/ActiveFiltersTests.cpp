// The chips of the active filters, built from layouts: the lone last element, its click, and the
// cross each chip carries.

#include "FilterPanelTestSupport.h"

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/ActiveFiltersComponent.h"

namespace FilterPanelTest
{
namespace
{
using JuceKelvoraLib::ActiveFiltersComponent;

class ActiveFiltersTest : public FilterPanelFixture
{
protected:
    ActiveFiltersComponent* BuildChips(const std::string& attributes)
    {
        return dynamic_cast<ActiveFiltersComponent*>(BuildPanel(attributes, "activefilterscomponent", "Active Filters"));
    }
};

TEST_F(ActiveFiltersTest, WithNothingActiveTheLastElementIsHiddenAndItsClickOnlySaysSo)
{
    ActiveFiltersComponent* chips = BuildChips(R"(item-h="20" last-element="1" cross="1")");
    ASSERT_NE(chips, nullptr);
    chips->FillWithNames({}, false, true);
    ASSERT_EQ(chips->GetNbItems(), 1u);
    EXPECT_FALSE(chips->GetItem(0)->isVisible());
    SignalLog log;
    log.ListenAll(*chips);
    EditableButton& last = *chips->GetItem(0);
    chips->onSmartComponentClicked(&last, ClickOn(last, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(log.Take(), Names({"LastAdditionalElementClicked"}));
}

TEST_F(ActiveFiltersTest, EveryChipCountsAsSelectedYetIsDrawnOffWithItsCross)
{
    ActiveFiltersComponent* chips = BuildChips(R"(item-h="20" cross="1")");
    ASSERT_NE(chips, nullptr);
    chips->FillWithNames(Names({"Bass", "Rock"}), false, true);
    ASSERT_EQ(chips->GetNbItems(), 2u);
    // Updated once the chips have their size.
    for (size_t i = 0; i < 2; ++i)
        chips->UpdateItem(i);
    for (size_t i = 0; i < 2; ++i)
    {
        EditableButton& chip = *chips->GetItem(i);
        EXPECT_FALSE(chip.GetToggleState()) << i;
        ASSERT_NE(chip.GetCross(), nullptr) << i;
        EXPECT_EQ(chip.GetCross()->getName(), chip.getName() + " delete");
        EXPECT_EQ(chip.GetCross()->GetText(), "\xEE\xA4\x85") << "U+E905";
        bool self = true, children = true;
        chip.GetCross()->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self || children) << "a click on the cross is one on the chip";
        EXPECT_EQ(chip.GetCross()->getWidth(), chip.getHeight());
        EXPECT_GT(chip.GetCross()->getWidth(), 0);
        // The glyph stands 1.2 times as high as the square cross is wide (20 px chips: 24 px).
        EXPECT_FLOAT_EQ(chip.GetCross()->GetFont().getHeight(), 24.0f) << i;
    }
    EXPECT_TRUE(chips->IsSelected("anything"));
}
} // namespace
} // namespace FilterPanelTest
