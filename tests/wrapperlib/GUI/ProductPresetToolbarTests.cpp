// The product's browser toolbar in the editor's header, as the controller builds it for the
// host: the current preset's name on its button, and the modified mark once a knob moves.
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/PresetBrowser/Views/BrowserToolbarPreset.h"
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
} // namespace
#endif
