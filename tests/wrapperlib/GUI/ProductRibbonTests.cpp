// The product's pitch ribbon, built from "Vexo V_gui.xml" against the real controller: at the
// left of the keyboard strip, a drag bends the host's pitch bend from the touch as one gesture
// that ends back at the centre, and the cursor shows the bend while it moves.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/Ribbon.h"

#include "PixelChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::Ribbon;
using PixelChecks::NearColour;

class ProductRibbonTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        StartWithBuiltLayout();
        if (HasFatalFailure())
            return;
        mRibbon = dynamic_cast<Ribbon*>(mBuilder->FindComponent("PitchRibbon"));
        ASSERT_NE(mRibbon, nullptr);
        mBend = IdOf("VST3_PitchBend");
        mHost.mCalls.clear();
    }

    // An editor point in the ribbon's own coordinates.
    juce::Point<float> OnRibbon(int x, int y) const
    {
        return {static_cast<float>(x - mRibbon->getX()), static_cast<float>(y - mRibbon->getY())};
    }
    juce::Colour At(int x, int y) const
    {
        return mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f).getPixelAt(x, y);
    }
    std::string Perform(const char* value) const { return "perform " + std::to_string(mBend) + " " + value; }

    Ribbon* mRibbon = nullptr;
    uint32_t mBend = 0;
};

TEST_F(ProductRibbonTest, ADragBendsFromTheTouchInOneGestureAndTheCursorFollowsIt)
{
    EXPECT_EQ(mRibbon->getBounds(), juce::Rectangle<int>(Pixels("GAP"), Pixels("KEYS_TOP"), Pixels("RIBBON_W"),
                                                         Pixels("KEYS_H")));
    EXPECT_EQ(mRibbon->GetTravel(), 112);
    const int y = Pixels("KEYS_TOP") + Pixels("KEYS_H") / 2;
    EXPECT_EQ(y, 588);
    EXPECT_FALSE(mRibbon->IsCursorShown()) << "at rest";

    mRibbon->mouseDown(ProductLayoutSupport::PressEvent(*mRibbon, OnRibbon(72, y), OnRibbon(72, y)));
    mRibbon->mouseDrag(ProductLayoutSupport::PressEvent(*mRibbon, OnRibbon(100, y), OnRibbon(72, y)));
    EXPECT_TRUE(NearColour(At(103, y), Colour("ACCENT"))) << "the cursor at x 84 of the ribbon";
    EXPECT_TRUE(NearColour(At(30, y), Colour("KNOB_TRACK"))) << "the track beside it";
    mRibbon->mouseUp(ProductLayoutSupport::PressEvent(*mRibbon, OnRibbon(100, y), OnRibbon(72, y)));

    const std::string id = std::to_string(mBend);
    EXPECT_EQ(mHost.mCalls,
              (std::vector<std::string>{"begin " + id, Perform("0.625000"), Perform("0.500000"), "end " + id}));
    EXPECT_FLOAT_EQ(mController->GetParamValue(mBend), 0.5f);

    ASSERT_TRUE(mRibbon->isTimerRunning());
    mRibbon->timerCallback();
    EXPECT_TRUE(NearColour(At(103, y), Colour("KNOB_TRACK"))) << "a second after the last change the cursor is gone";
}

TEST_F(ProductRibbonTest, HostAutomationOfPitchBendShowsTheCursor)
{
    ASSERT_EQ(mController->setParamNormalized(mBend, 0.75), Steinberg::kResultOk);
    ASSERT_TRUE(mRibbon->IsCursorShown());
    const int y = Pixels("KEYS_TOP") + Pixels("KEYS_H") / 2;
    // No touch: 0.75 is the end of the travel, 112 px into the ribbon.
    EXPECT_TRUE(NearColour(At(Pixels("GAP") + 112 + 4, y), Colour("ACCENT")));
    EXPECT_TRUE(NearColour(At(Pixels("GAP") + 60, y), Colour("KNOB_TRACK")));
}
} // namespace
#endif
