// The preset browser's filter column in the product: the factory presets' types with their
// subtypes and the banks, bound to the browser; choosing a type obscures the banks that have
// no preset of it.

#include "ProductLayoutFixture.h"
#include "Waits.h"

#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledTypes.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/FilterCallback.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using JuceKelvoraLib::EditableButton;
using JuceKelvoraLib::SimpleFilledComponent;
using JuceKelvoraLib::SmartFilledComponent;
using JuceKelvoraLib::SmartFilledTypes;

// Checks the browser's filter panels against the factory presets, on a layout built afresh for
// each test. The panels are looked up by name and fill only once the first scan has run, so each
// test pumps messages until the items it needs exist. One test then clicks a type and reads the
// banks' enabled state; the other invokes the search's callback directly and reads the same
// selection plus the active filters.
class ProductBrowserFiltersTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithBuiltLayout(); }

    // Gives null both when no child has the name and when the child is of another class, so
    // callers assert on the result before using it.
    template <class Panel>
    Panel* FindPanel(const std::string& name)
    {
        return dynamic_cast<Panel*>(mRoot->FindOptionalChild(name, true));
    }
    // Names come in the panel's own order; callers that compare against a fixed list sort them
    // first.
    static std::vector<std::string> Names(const SimpleFilledComponent& panel)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < panel.GetNbItems(); ++i)
            names.push_back(panel.GetItem(i)->GetFullText());
        return names;
    }
    // Returns the first item whose full text matches exactly, or null, which lets a wait use it to
    // ask whether the item exists yet.
    static EditableButton* Item(const SimpleFilledComponent& panel, const std::string& name)
    {
        for (size_t i = 0; i < panel.GetNbItems(); ++i)
            if (panel.GetItem(i)->GetFullText() == name)
                return panel.GetItem(i);
        return nullptr;
    }
};

TEST_F(ProductBrowserFiltersTest, TheTypesAndBanksOfTheFactoryPresetsFilterTheList)
{
    auto* types = FindPanel<SmartFilledTypes>("Types Filter");
    auto* packs = FindPanel<SmartFilledComponent>("Packs Filter");
    ASSERT_NE(types, nullptr);
    ASSERT_NE(packs, nullptr);
    EXPECT_NE(types->GetController(), nullptr) << "bound by name";
    EXPECT_NE(packs->GetController(), nullptr) << "bound by name";
    // Every type the browser orders, and the template's.
    std::vector<std::string> expectedTypes = JuceKelvoraLib::kPresetTypeOrder;
    // The vocabulary's order list lacks this type, so it is added to the local copy. Both sides
    // are sorted before the comparison, which therefore tests the set of types and not their
    // order.
    expectedTypes.push_back("Template");
    std::sort(expectedTypes.begin(), expectedTypes.end());
    // The wait looks at the count alone; the names are compared afterwards, so a wrong type in a
    // list of the right length still fails.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return types->GetNbItems() == expectedTypes.size(); }))
        << "the first start's scan";
    std::vector<std::string> sortedTypes = Names(*types);
    std::sort(sortedTypes.begin(), sortedTypes.end());
    EXPECT_EQ(sortedTypes, expectedTypes);
    std::vector<std::string> banks = Names(*packs);
    std::sort(banks.begin(), banks.end());
    EXPECT_EQ(banks, (std::vector<std::string>{"Basics", "Factory", "Stage", "Textures"}));
    EditableButton* bass = Item(*types, "Bass");
    ASSERT_NE(bass, nullptr);
    // Each cell shows its type once, as its own text: no title beside it.
    EXPECT_EQ(bass->FindOptionalChild("Types Filter title Bass", true), nullptr);
    EXPECT_GT(bass->GetFont().getHeight(), 5.0f) << "the font of the laid-out panel";

    // Synthetic events move no real pointer, so hover is forced for the length of the click and
    // released before the checks.
    bass->SetForcedHover(true);
    bass->mouseDown(ProductLayoutSupport::PressEvent(*bass, {3.0f, 3.0f}, {3.0f, 3.0f}));
    bass->mouseUp(ProductLayoutSupport::PressEvent(*bass, {3.0f, 3.0f}, {3.0f, 3.0f}));
    bass->SetForcedHover(false);
    EXPECT_EQ(types->GetSelectedNames(), std::vector<std::string>{"Bass"});
    EXPECT_TRUE(bass->GetToggleState());
    // A bank without the chosen type stays in the panel but is disabled, so it can still be found
    // by name. No messages are pumped after the click: the banks must be up to date by the time
    // mouseUp returns.
    for (const char* holder : {"Basics", "Stage"})
        EXPECT_TRUE(Item(*packs, holder)->isEnabled()) << holder << " has bass";
    for (const char* other : {"Factory", "Textures"})
        EXPECT_FALSE(Item(*packs, other)->isEnabled()) << other << " has no bass";
}
// A type chosen in the search's completion is a filter of the bound types panel, so the
// active filters show its chip.
TEST_F(ProductBrowserFiltersTest, ATypeChosenBySearchShowsItsChip)
{
    auto* types = FindPanel<SmartFilledTypes>("Types Filter");
    auto* chips = FindPanel<SimpleFilledComponent>("Active Filters");
    ASSERT_NE(types, nullptr);
    ASSERT_NE(chips, nullptr);
    // Waits for the one type this test chooses, not for the whole list.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Item(*types, "Bass") != nullptr; })) << "the first start's scan";
    ASSERT_NE(types->GetController(), nullptr);
    JuceKelvoraLib::PresetBrowserController& browser = JuceKelvoraLib::BrowserControllerOf(*mController->GetPresetManager());
    JuceKelvoraLib::FilterCallback(1, "Bass", &browser).Invoke();
    // Both panels are read straight after the callback with no pumping, and each must hold exactly
    // this one name.
    EXPECT_EQ(types->GetSelectedNames(), std::vector<std::string>{"Bass"});
    EXPECT_EQ(Names(*chips), std::vector<std::string>{"Bass"});
}
} // namespace
