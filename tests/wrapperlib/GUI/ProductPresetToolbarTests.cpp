// The product's browser toolbar in the editor's header, as the controller builds it for the
// host: the current preset's name on its button, the modified mark once a knob moves, and
// its preset list, whose answer loads what it showed even after a save changed the presets
// and clears the browser's search, its box included.
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SmartSearchBar.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetListMenu.h"
#include "tests/support/RecordingMenuPresenter.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::BrowserToolbarPreset;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::ISlider;
using ProductLayoutSupport::KnobEvent;

class ProductPresetToolbarTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    std::string PresetButtonText()
    {
        auto* button = dynamic_cast<Button*>(Find(BrowserToolbarPreset::kPresetButtonName));
        return button != nullptr ? button->GetText() : "<no preset button>";
    }
    int Number(const std::string& name)
    {
        return static_cast<int>(mController->GetEditor().GetUIBuilder(0)->GetShared().mConstants.at(name));
    }
    // The preset list opened from the toolbar's preset button, its answer given by the test.
    std::shared_ptr<MenuTest::RecordingPresenter> OpenPresetList(BrowserToolbarPreset& toolbar)
    {
        auto presenter = std::make_shared<MenuTest::RecordingPresenter>();
        toolbar.SetPresetListMenu(
            JuceKelvoraLib::MakePresetListMenu(*mController->GetPresetManager(), toolbar, presenter));
        Click(*toolbar.GetPresetButton());
        EXPECT_EQ(presenter->mShowCount, 1);
        return presenter;
    }
    // The items of the "All Types" submenu.
    static std::vector<JuceKelvoraLib::SMenuItem> AllTypes(const MenuTest::RecordingPresenter& presenter)
    {
        for (const JuceKelvoraLib::SMenuItem& item : presenter.mItems)
            if (item.mKind == JuceKelvoraLib::SMenuItem::kSubMenu && item.mText == "All Types")
                return item.mSubItems;
        ADD_FAILURE() << "no \"All Types\"";
        return {};
    }
    ProductLayoutSupport::KnobPointer mPointer;
};

TEST_F(ProductPresetToolbarTest, ShowsTheStartPresetThenItsModifiedMarkAfterAKnobMoves)
{
    auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("PresetToolbar"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->getX(), Number("TOOL_LEFT"));
    EXPECT_EQ(toolbar->getRight(), Number("TOOL_LEFT") + Number("TOOL_W"));
    EXPECT_LT(toolbar->getRight(), Number("BROWSE_LEFT")) << "the toolbar ends left of the browser's toggle";
    EXPECT_EQ(PresetButtonText(), "Default");

    auto* knob = dynamic_cast<ISlider*>(Find("Knob_Cutoff"));
    ASSERT_NE(knob, nullptr);
    knob->SetPointerPort(&mPointer);
    knob->mouseDown(KnobEvent(*knob, 40.0f, 40.0f, false));
    for (float step = 10.0f; step <= 60.0f; step += 10.0f)
        knob->mouseDrag(KnobEvent(*knob, 40.0f - step, 40.0f, true));
    knob->mouseUp(KnobEvent(*knob, -20.0f, 40.0f, true));
    knob->SetPointerPort(nullptr);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return PresetButtonText() == "Default*"; })) << PresetButtonText();
}
TEST_F(ProductPresetToolbarTest, APresetSavedWhileThePresetListIsOpenDoesNotChangeWhatItsItemsLoad)
{
    auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("PresetToolbar"));
    ASSERT_NE(toolbar, nullptr);
    JuceKelvoraLib::IPresetManager& manager = *mController->GetPresetManager();
    ASSERT_TRUE(WaitForTheBrowsersLists());
    const std::shared_ptr<MenuTest::RecordingPresenter> presenter = OpenPresetList(*toolbar);

    // The second preset of "All Types", other than the current one.
    const std::vector<JuceKelvoraLib::SMenuItem> allTypes = AllTypes(*presenter);
    const JuceKelvoraLib::SMenuItem* shown = nullptr;
    for (const JuceKelvoraLib::SMenuItem& item : allTypes)
        if (shown == nullptr && item.mKind == JuceKelvoraLib::SMenuItem::kItem && item.mText != "Default" &&
            &item != &allTypes.front())
            shown = &item;
    ASSERT_NE(shown, nullptr);
    const int id = shown->mId;
    const std::string name = shown->mText;

    // A user preset that sorts first is saved meanwhile: every item after it moves down.
    JuceKelvoraLib::PresetData saved = manager.GetEditedPreset().mPreset;
    saved.mId.mName = "AAA Saved";
    saved.mId.mPack = "Mine";
    saved.mId.mFactory = false;
    ASSERT_TRUE(JuceKelvoraLib::SaveToFile(saved, manager.GetRootFolder(),
                                           manager.GetPresetBrowserController().GetDatabaseFiles(), false));
    presenter->Choose(id);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return PresetButtonText() == name; }))
        << PresetButtonText() << " instead of " << name;
}

// A pick from "All Types" clears the filters and the search: the box shows no text the list
// no longer follows, and the next key searches by itself alone.
TEST_F(ProductPresetToolbarTest, APickFromAllTypesEmptiesTheSearchBoxAndTheNextKeySearchesAlone)
{
    auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("PresetToolbar"));
    auto* bar = dynamic_cast<JuceKelvoraLib::SmartSearchBar*>(Find("searchbar"));
    auto* list = dynamic_cast<JuceKelvoraLib::PresetBrowserResultList*>(Find("PRL Body"));
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitForTheBrowsersLists());
    const auto names = [&] {
        std::vector<std::string> shown;
        for (size_t row = 0; row < list->GetRowCount(); ++row)
            shown.push_back(list->GetRowText(row, 0));
        return shown;
    };
    const auto typed = [&](const char* text, const std::vector<std::string>& before) {
        bar->mEditor.insertTextAtCaret(text);
        return TestWaits::PumpUntil([&] { return names() != before; });
    };
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return list->GetRowCount() > 10; }));
    const std::vector<std::string> all = names();
    // What "k" alone finds, the box emptied by its clear button.
    ASSERT_TRUE(typed("k", all));
    const std::vector<std::string> byK = names();
    ASSERT_FALSE(byK.empty());
    Click(*Find("clear_searchbar_button"));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return names() == all; }));

    ASSERT_TRUE(typed("Bell", all));
    ASSERT_LT(names().size(), all.size());
    const std::shared_ptr<MenuTest::RecordingPresenter> presenter = OpenPresetList(*toolbar);
    const std::vector<JuceKelvoraLib::SMenuItem> allTypes = AllTypes(*presenter);
    const auto pick = std::find_if(allTypes.begin(), allTypes.end(), [](const JuceKelvoraLib::SMenuItem& item) {
        return item.mKind == JuceKelvoraLib::SMenuItem::kItem && item.mText != "Default";
    });
    ASSERT_NE(pick, allTypes.end());
    const std::string name = pick->mText;
    presenter->Choose(pick->mId);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return PresetButtonText() == name; })) << PresetButtonText();
    EXPECT_EQ(bar->mEditor.getText().toStdString(), "") << "the box is emptied with the search";
    EXPECT_EQ(bar->GetText(), "");
    EXPECT_EQ(names(), all) << "every preset listed again";

    bar->mEditor.insertTextAtCaret("k");
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return names() == byK; })) << "the key searches alone";
    EXPECT_EQ(bar->mEditor.getText().toStdString(), "k");
}
} // namespace
#endif
