// The product's settings menu under the header toolbar's "..." button, answered by a
// scripted presenter: a size, the about panel, a new preset and the save popup.
#include "ProductEditorFixture.h"

#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/PresetBrowser/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::BrowserToolbarPreset;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::ISlider;
using ProductLayoutSupport::KnobEvent;

class ProductSettingsMenuTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        mToolbar = dynamic_cast<BrowserToolbarPreset*>(Find("PresetToolbar"));
        ASSERT_NE(mToolbar, nullptr);
        mToolbar->SetMenuPresenter(mPresenter);
    }
    // A click on "..." and the scripted answer.
    std::vector<std::string> OpenMenu()
    {
        auto* settings = dynamic_cast<Button*>(Find(BrowserToolbarPreset::kSettingsButtonName));
        EXPECT_NE(settings, nullptr);
        if (settings == nullptr)
            return {};
        const int shown = mPresenter->mShowCount;
        Click(*settings);
        EXPECT_EQ(mPresenter->mShowCount, shown + 1) << "the click opens the menu";
        EXPECT_TRUE(settings->GetToggleState());
        return mPresenter->Rows();
    }
    void Answer(int id)
    {
        mPresenter->Choose(id);
        EXPECT_FALSE(mToolbar->GetSettingsButton()->GetToggleState());
    }
    int Number(const std::string& name)
    {
        return static_cast<int>(mController->GetUIBuilder(0)->GetShared().mConstants.at(name));
    }
    std::string PresetButtonText()
    {
        auto* button = dynamic_cast<Button*>(Find(BrowserToolbarPreset::kPresetButtonName));
        return button != nullptr ? button->GetText() : "<no preset button>";
    }
    static bool Has(const std::vector<std::string>& rows, const std::string& row)
    {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }

    BrowserToolbarPreset* mToolbar = nullptr;
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
    ProductLayoutSupport::KnobPointer mPointer;
};

TEST_F(ProductSettingsMenuTest, ANewUsersMenuAndASizeThatStaysTickedAtTheNextOpening)
{
    std::vector<std::string> rows = OpenMenu();
    // A new user has no bank to export and the help has no address: neither is offered; the
    // tutorials are.
    EXPECT_EQ(rows, (std::vector<std::string>{"3 New Preset...", "separator", "1 Save Preset disabled",
                                              "2 Save Preset As...", "4 Import...", "sub Export",
                                              "  5 Export Preset...", "separator", "sub Resize Window",
                                              "  16 Zoom Out (Ctrl + Num-)", "  15 Zoom In (Ctrl + Num+)",
                                              "  17 75%", "  18 90%", "  19 100% ticked", "separator",
                                              "9 Tutorials", "7 About", "separator"}));
    Answer(17);
    JuceKelvoraLib::DeclarativeUI::SmartComponent* root = mController->GetUIBuilder(0)->GetShared().mRootComponent;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getWidth(), Number("EDITOR_W") * 3 / 4);
    EXPECT_EQ(root->getHeight(), Number("EDITOR_H") * 3 / 4);
    rows = OpenMenu();
    EXPECT_TRUE(Has(rows, "  17 75% ticked"));
    EXPECT_TRUE(Has(rows, "  19 100%"));
    Answer(0);
}

TEST_F(ProductSettingsMenuTest, AboutOpensTheAboutPanelAndSaveAsTheSavePopup)
{
    JuceKelvoraLib::DeclarativeUI::SmartComponent* about = Find("AboutPanel");
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->isVisible());
    OpenMenu();
    Answer(7);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return about->isVisible(); }));
    JuceKelvoraLib::DeclarativeUI::SmartComponent* popup = Find("PresetSavePopup");
    ASSERT_NE(popup, nullptr);
    OpenMenu();
    Answer(2);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return popup->isVisible(); }));
}

TEST_F(ProductSettingsMenuTest, NewPresetLoadsTheDefaultPresetAgain)
{
    auto* knob = dynamic_cast<ISlider*>(Find("Knob_Cutoff"));
    ASSERT_NE(knob, nullptr);
    knob->SetPointerPort(&mPointer);
    knob->mouseDown(KnobEvent(*knob, 40.0f, 40.0f, false));
    for (float step = 10.0f; step <= 60.0f; step += 10.0f)
        knob->mouseDrag(KnobEvent(*knob, 40.0f - step, 40.0f, true));
    knob->mouseUp(KnobEvent(*knob, -20.0f, 40.0f, true));
    knob->SetPointerPort(nullptr);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return PresetButtonText() == "Default*"; })) << PresetButtonText();
    ASSERT_TRUE(Has(OpenMenu(), "3 New Preset..."));
    Answer(3);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return PresetButtonText() == "Default"; })) << PresetButtonText();
}
} // namespace
#endif
