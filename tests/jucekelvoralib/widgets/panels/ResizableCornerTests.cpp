// The resize grip: a drag resizes the panel from its top-left corner within the limits of the
// layout, the render scale and the screens, keeps the aspect ratio when asked, and the grip
// follows the panel's corner.
#include "../controls/StripWidgetTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/IDisplayList.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "jucekelvoralib/src/widgets/panels/ResizableCornerComponent.h"

#include <gtest/gtest.h>

namespace
{
using JuceKelvoraLib::ResizableCornerComponent;
using JuceKelvoraLib::DeclarativeUI::SDisplay;
using StripTest::PointerAt;

class FakeScreens : public JuceKelvoraLib::DeclarativeUI::IDisplayList
{
public:
    std::vector<SDisplay> GetDisplays() const override { return mDisplays; }
    // One display of 1280 x 1024 at scale 1 by default. Tests may replace the list after the grip
    // is made, because the grip holds a pointer to this object.
    std::vector<SDisplay> mDisplays{{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 1.0}};
};

// Records the grip's drawing calls.
class RecordingLook : public juce::LookAndFeel_V4
{
public:
    void drawCornerResizer(juce::Graphics&, int w, int h, bool overOrDragging, bool dragging) override
    {
        // An idle grip gives "16x16"; the suffixes " over" and " dragging" are added for the two
        // states.
        mCalls.push_back(std::to_string(w) + "x" + std::to_string(h) + (overOrDragging ? " over" : "") +
                         (dragging ? " dragging" : ""));
    }
    std::vector<std::string> mCalls;
};

class GripTest : public StripTest::StripFixture
{
protected:
    // A 400 x 200 panel at the screen's top with a 16 x 16 grip in its corner.
    ResizableCornerComponent& MakeGrip(const std::string& attributes)
    {
        // Each call starts with a fresh panel, so a test can try several attribute sets without
        // carrying over an earlier size.
        mPanel = std::make_unique<JuceKelvoraLib::DeclarativeUI::ViewComp>("panel");
        mPanel->setBounds(0, 0, 400, 200);
        mGrip = MakeNamed<ResizableCornerComponent>("<resizablecornercomponent " + attributes + "/>",
                                                    &ResizableCornerComponent::Create, "g", 16, 16);
        mPanel->addAndMakeVisible(*mGrip);
        mGrip->AttachToOpenGLRenderState();
        mGrip->UpdateAfterChildrenLoading();
        mGrip->SetDisplayList(&mScreens);
        return *mGrip;
    }

    // One press and drag by (dx, dy); the panel's size after it.
    juce::Rectangle<int> DragBy(float dx, float dy)
    {
        const juce::ModifierKeys left = ButtonTest::LeftButton();
        // The events carry the press point 8, 8, the middle of the grip, so the distance dragged
        // is exactly dx, dy.
        mGrip->mouseDown(PointerAt(*mGrip, left, 8, 8, 8, 8));
        mGrip->mouseDrag(PointerAt(*mGrip, left, 8, 8, 8 + dx, 8 + dy));
        mGrip->mouseUp(PointerAt(*mGrip, {}, 8, 8, 8 + dx, 8 + dy));
        return mPanel->getBounds();
    }

    void TearDown() override
    {
        // The grip goes before the panel that holds it, and both before the base fixture.
        mGrip.reset();
        mPanel.reset();
        StripTest::StripFixture::TearDown();
    }

    FakeScreens mScreens;
    std::unique_ptr<JuceKelvoraLib::DeclarativeUI::ViewComp> mPanel;
    std::unique_ptr<ResizableCornerComponent> mGrip;
};

TEST_F(GripTest, TheModesAndTheMinimumWidthShapeTheDrag)
{
    MakeGrip("mode=\"vertical\"");
    EXPECT_EQ(DragBy(120, 30), juce::Rectangle<int>(0, 0, 400, 230)) << "vertical never changes the width";

    MakeGrip("min-width=\"300\"");
    // 400 - 250 would be 150, so the minimum of 300 takes over.
    EXPECT_EQ(DragBy(-250, 0).getWidth(), 300);
    mPanel->setBounds(0, 0, 600, 200);
    mPanel->GetRenderState().mRenderScale = 1.5f;
    // 600 - 400 = 200 is below the scaled minimum of 300 x 1.5 = 450.
    EXPECT_EQ(DragBy(-400, 0).getWidth(), 450) << "scaled by the render scale";
}

TEST_F(GripTest, UniformKeepsTheAspectRatio)
{
    MakeGrip("mode=\"uniform\"");
    // The side with the larger relative change leads: 100 of 400 is 25%, 10 of 200 only 5%, so the
    // height follows to 250. In the second drag the height leads with 50%, and the width becomes
    // 600.
    EXPECT_EQ(DragBy(100, 10), juce::Rectangle<int>(0, 0, 500, 250));
    mPanel->setBounds(0, 0, 400, 200);
    EXPECT_EQ(DragBy(10, 100), juce::Rectangle<int>(0, 0, 600, 300));
}

TEST_F(GripTest, TheScreensLimitTheHeightAndAPanelBelowThemKeepsItsMinimum)
{
    MakeGrip("min-height=\"50\"");
    mScreens.mDisplays = {{{0, 0, 1280, 100}, {0, 0, 1280, 100}, 1.0}};
    EXPECT_EQ(DragBy(0, 500).getHeight(), 100) << "the lowest display ends 100 px below the panel's top";

    mPanel->setBounds(0, 0, 400, 200);
    // This display ends at -100 + 50 = -50, above the panel's top at 0, so the room left is
    // negative.
    mScreens.mDisplays = {{{0, -100, 1280, 50}, {0, -100, 1280, 50}, 1.0}};
    EXPECT_EQ(DragBy(0, 300).getHeight(), 50) << "no room below: the minimum height";
    // The upper limit must not fall below the lower one, or no height could satisfy both.
    EXPECT_GE(mGrip->GetConstraints().mMaxHeight, mGrip->GetConstraints().mMinHeight);
}

TEST_F(GripTest, TheGripFollowsThePanelsCornerAndIsDrawnByTheLookAndFeel)
{
    MakeGrip("");
    mPanel->setSize(500, 300);
    // The corner is at 500, 300, and the 16 px grip sits inside it: 500 - 16 = 484 and 300 - 16 =
    // 284. No drag is needed, a plain resize moves it.
    EXPECT_EQ(mGrip->getBounds(), juce::Rectangle<int>(484, 284, 16, 16));

    RecordingLook look;
    mGrip->setLookAndFeel(&look);
    (void)mGrip->createComponentSnapshot(mGrip->getLocalBounds(), true, 1.0f);
    // The look is a local that dies before the grip, so the grip has to let go of it first.
    mGrip->setLookAndFeel(nullptr);
    EXPECT_EQ(look.mCalls, std::vector<std::string>{"16x16"});
}

TEST_F(GripTest, NegativeLimitsCountAsZeroAndMalformedOnesFailTheBuild)
{
    MakeGrip("min-width=\"-40\"");
    // 400 - 1000 is negative and stops at 0, the value that -40 was turned into.
    EXPECT_EQ(DragBy(-1000, 0).getWidth(), 0);
    // Trailing characters after the digits are rejected, not dropped to read 12.
    EXPECT_THROW(MakeGrip("min-width=\"12x\""), CException);
}
} // namespace
