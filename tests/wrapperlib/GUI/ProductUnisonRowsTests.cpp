// The Oscillator panel's Detune row shows only with more than one unison voice: hidden at the
// default single voice, shown at its usual place when the host or the Wide button gives four,
// hidden again at one. Checked in the editor the controller creates for a host, by the
// label's ink inside the row's rectangle.
#include "ProductEditorFixture.h"

#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
class ProductUnisonRowsTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    int Pixels(const char* name) const
    {
        return static_cast<int>(mController->GetEditor().GetUIBuilder(0)->GetShared().mConstants.at(name));
    }
    uint32_t Colour(const char* name) const
    {
        return mController->GetEditor().GetUIBuilder(0)->GetShared().mColourConstants.at(name).getARGB();
    }
    // The label's rectangle of the Detune row, in the editor, from the layout's constants.
    juce::Rectangle<int> DetuneLabelArea() const
    {
        return {Pixels("OSC_LEFT") + Pixels("LABEL_LEFT"), Pixels("PANEL_TOP") + Pixels("ROW_TOP") + 2 * Pixels("ROW_H"),
                Pixels("LABEL_W"), Pixels("ROW_H")};
    }
    // Pixels of that colour inside the label's rectangle of an editor snapshot.
    int Count(uint32_t colour)
    {
        juce::Component* editor = Find("Panel_Oscillator")->getTopLevelComponent();
        const juce::Image image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        const juce::Rectangle<int> area = DetuneLabelArea();
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt(x, y).getARGB() == colour ? 1 : 0;
        return count;
    }
    bool RowShown() { return Find("Row_Detune")->isVisible(); }
};

TEST_F(ProductUnisonRowsTest, DetuneShowsFromTwoVoicesOnAtItsUsualPlace)
{
    const uint32_t ink = Colour("INK_LABEL");
    const uint32_t background = Colour("BG_OSC");
    const int area = DetuneLabelArea().getWidth() * DetuneLabelArea().getHeight();
    ASSERT_FALSE(RowShown());
    EXPECT_EQ(Count(ink), 0);
    EXPECT_EQ(Count(background), area) << "only the panel's background where the row would be";

    const uint32_t id = IdOf("Unison");
    mController->SetParamValue(WrapperLib::kSourceHost, id, WrapperLib::ParamValue(1.0f));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return RowShown(); })) << "four voices";
    EXPECT_EQ(Find("Row_Detune")->getY(), Pixels("DETUNE_TOP"));
    EXPECT_GT(Count(ink), 0);

    mController->SetParamValue(WrapperLib::kSourceHost, id, WrapperLib::ParamValue(0.0f));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !RowShown(); })) << "one voice";
    EXPECT_EQ(Count(ink), 0);
}

TEST_F(ProductUnisonRowsTest, AClickOnWideShowsTheDetuneRow)
{
    ASSERT_FALSE(RowShown());
    Click(*Find("Wide"));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return RowShown(); }));
    EXPECT_GT(Count(Colour("INK_LABEL")), 0);
}
} // namespace
#endif
