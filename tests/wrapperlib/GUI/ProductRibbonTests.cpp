// The product's pitch ribbon, built from "Vexo V_gui.xml" against the real controller: at the
// left of the keyboard strip under its name, its track shows the centre mark at rest; a drag
// bends the host's pitch bend from the touch as one gesture that ends back at the centre, and
// the cursor shows the bend while it moves.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/controls/Ribbon.h"

#include "PixelChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::Ribbon;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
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
    EXPECT_EQ(mRibbon->getBounds(), juce::Rectangle<int>(Pixels("GAP"), Pixels("RIBBON_TOP"), Pixels("RIBBON_W"),
                                                         Pixels("RIBBON_H")));
    EXPECT_EQ(mRibbon->GetTravel(), 112);
    const int y = Pixels("RIBBON_TOP") + Pixels("RIBBON_H") / 2;
    EXPECT_EQ(y, 630);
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

// The editor closed in the middle of a bend: the host's pitch bend goes back to the centre and
// the gesture ends, as on a release.
TEST_F(ProductRibbonTest, ClosingTheEditorMidBendReturnsThePitchToTheCentre)
{
    const int y = Pixels("RIBBON_TOP") + Pixels("RIBBON_H") / 2;
    mRibbon->mouseDown(ProductLayoutSupport::PressEvent(*mRibbon, OnRibbon(72, y), OnRibbon(72, y)));
    mRibbon->mouseDrag(ProductLayoutSupport::PressEvent(*mRibbon, OnRibbon(100, y), OnRibbon(72, y)));
    ASSERT_FLOAT_EQ(mController->GetParamValue(mBend), 0.625f);
    mRibbon = nullptr;
    mBuilder.reset();
    mRoot.reset();
    EXPECT_FLOAT_EQ(mController->GetParamValue(mBend), 0.5f);
    const std::string id = std::to_string(mBend);
    EXPECT_EQ(mHost.mCalls,
              (std::vector<std::string>{"begin " + id, Perform("0.625000"), Perform("0.500000"), "end " + id}));
}

// At rest, no cursor: the track, its centre mark where the cursor stands for no bend, and the
// ribbon's name above it.
TEST_F(ProductRibbonTest, AtRestTheTrackShowsItsCentreMarkUnderItsName)
{
    ASSERT_FALSE(mRibbon->IsCursorShown());
    const juce::Image editor = mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f);
    const int left = Pixels("GAP");
    const int top = Pixels("RIBBON_TOP");
    const int w = Pixels("RIBBON_W");
    const int h = Pixels("RIBBON_H");
    // The cursor's middle at no bend: half the travel plus half the cursor.
    const int centre = left + mRibbon->GetTravel() / 2 + (w - mRibbon->GetTravel()) / 2;
    EXPECT_EQ(centre, left + w / 2);
    for (const int y : {top + 1, top + h / 2, top + h - 2})
    {
        EXPECT_TRUE(NearColour(editor.getPixelAt(centre, y), Colour("INK_LABEL"))) << "the mark at y " << y;
        EXPECT_TRUE(NearColour(editor.getPixelAt(centre - 1, y), Colour("INK_LABEL"))) << "two pixels wide";
        EXPECT_TRUE(NearColour(editor.getPixelAt(centre + 2, y), Colour("KNOB_TRACK"))) << "the track beside it";
        EXPECT_TRUE(NearColour(editor.getPixelAt(left + 4, y), Colour("KNOB_TRACK")));
    }
    // The name's ink in its line above the track, none of it over the track.
    SmartComponent* label = mBuilder->FindComponent("Label_Pitch");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Pitch");
    const juce::Rectangle<int> line(left, Pixels("KEYS_TOP"), w, Pixels("RIBBON_CAPTION_H"));
    EXPECT_EQ(mRoot->getLocalArea(label, label->getLocalBounds()), line);
    int ink = 0;
    for (int y = line.getY(); y < line.getBottom(); ++y)
        for (int x = line.getX(); x < line.getRight(); ++x)
            ink += NearColour(editor.getPixelAt(x, y), Colour("INK_LABEL"), 40) ? 1 : 0;
    EXPECT_GT(ink, 10);
    EXPECT_LT(line.getBottom(), top) << "the name clear of the track";
}

TEST_F(ProductRibbonTest, HostAutomationOfPitchBendShowsTheCursor)
{
    ASSERT_EQ(mController->setParamNormalized(mBend, 0.75), Steinberg::kResultOk);
    ASSERT_TRUE(mRibbon->IsCursorShown());
    const int y = Pixels("RIBBON_TOP") + Pixels("RIBBON_H") / 2;
    // No touch: 0.75 is the end of the travel, 112 px into the ribbon.
    EXPECT_TRUE(NearColour(At(Pixels("GAP") + 112 + 4, y), Colour("ACCENT")));
    EXPECT_TRUE(NearColour(At(Pixels("GAP") + 30, y), Colour("KNOB_TRACK")));
}
} // namespace
#endif
