// The product's browser toolbar in the editor's header, as the controller builds it for the
// host: the current preset's name on its button, the modified mark once a knob moves, and
// its preset list, whose answer loads what it showed even after a save changed the presets.
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetListMenu.h"
#include "tests/support/RecordingMenuPresenter.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include <gtest/gtest.h>

#include <string>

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
        return static_cast<int>(mController->GetUIBuilder(0)->GetShared().mConstants.at(name));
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
    auto presenter = std::make_shared<MenuTest::RecordingPresenter>();
    toolbar->SetPresetListMenu(JuceKelvoraLib::MakePresetListMenu(manager, *toolbar, presenter));
    ASSERT_TRUE(WaitForTheBrowsersLists());
    Click(*toolbar->GetPresetButton());
    ASSERT_EQ(presenter->mShowCount, 1);

    // The second preset of "All Types", other than the current one.
    const JuceKelvoraLib::SMenuItem* allTypes = nullptr;
    for (const JuceKelvoraLib::SMenuItem& item : presenter->mItems)
        if (item.mKind == JuceKelvoraLib::SMenuItem::kSubMenu && item.mText == "All Types")
            allTypes = &item;
    ASSERT_NE(allTypes, nullptr);
    const JuceKelvoraLib::SMenuItem* shown = nullptr;
    for (const JuceKelvoraLib::SMenuItem& item : allTypes->mSubItems)
        if (shown == nullptr && item.mKind == JuceKelvoraLib::SMenuItem::kItem && item.mText != "Default" &&
            &item != &allTypes->mSubItems.front())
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
} // namespace
#endif
