// The blurable component: its states and clicks without a context, then its blurred snapshot in
// a real OpenGL context (Mesa under Xvfb): each mode's blur along its axis, the two passes'
// amounts and placement, the upload again after the context is replaced.

#include "../panels/OpenGLFrameHost.h"

#include "UiTestSupport.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/widgets/effects/BlurableComponent.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace BlurableComponentTest
{
namespace
{
using namespace juce::gl;
using JuceKelvoraLib::BlurableComponent;
using JuceKelvoraLib::DeclarativeUI::OpenGLRenderState;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using OpenGLFrameHost::GLHost;

// Checks a blurable component in two settings: its visible state, clicks and stored amounts with
// no OpenGL context, and the pixels of frames drawn through a real one. Both settings use a probe
// subclass that fills itself black and holds children drawing white lines, so the brightness of a
// pixel tells how far the white has spread. The probe also records, during rendering, what the
// blur programs were given. In both settings SetBlur comes first and UpdateSnapshots after it; the
// frame tests then wait for the host to draw.
constexpr int kSize = 100;

// White lines on a transparent child.
class Lines : public SmartComponent
{
public:
    explicit Lines(std::vector<juce::Rectangle<int>> lines) : SmartComponent("Lines"), mLines(std::move(lines)) {}
    // Nothing is filled under the lines, so the black of the parent shows between them both on
    // screen and in the snapshot.
    void PaintBackground(juce::Graphics& graphics) override
    {
        graphics.setColour(juce::Colours::white);
        for (const juce::Rectangle<int>& line : mLines)
            graphics.fillRect(line);
    }

private:
    std::vector<juce::Rectangle<int>> mLines;
};

// Black, 100 x 100; its snapshot hook and the blur programs' amounts watched.
class Blurable : public BlurableComponent
{
public:
    Blurable() : BlurableComponent("Blurable") { setSize(kSize, kSize); }
    void Attach(OpenGLRenderState* state) { mOpenGLRenderState = state; }
    void PaintBackground(juce::Graphics& graphics) override { graphics.fillAll(juce::Colours::black); }
    // Registers the child twice: AddChildWithRelativeBounds puts it in the list that
    // ChildrenVisible walks, and addAndMakeVisible puts it in JUCE's tree, which paints it but
    // takes no ownership of a raw pointer. The child covers the whole parent, so line coordinates
    // are also parent and frame coordinates.
    Lines* Add(std::vector<juce::Rectangle<int>> lines)
    {
        auto* child = new Lines(std::move(lines));
        child->setBounds(0, 0, kSize, kSize);
        AddChildWithRelativeBounds(child);
        addAndMakeVisible(child);
        return child;
    }
    void UpdateSnapshots() override
    {
        // Taking the snapshot paints components, which belongs on the message thread. A call from
        // another thread is counted here and checked by the test body afterwards.
        if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++mOffThreadUpdates;
        ++mUpdates;
        BlurableComponent::UpdateSnapshots();
    }
    // The base draws first, so the uniforms read afterwards hold what this frame used. The queries
    // have to stay in this callback because they need the context to be current; the test body
    // reads only the stored results.
    void RenderOpenGLWithinParentContext() override
    {
        BlurableComponent::RenderOpenGLWithinParentContext();
        mFirstBlurSize = BlurSizeOf(kBlurX);
        mSecondBlurSize = BlurSizeOf(kBlurY);
        // glIsTexture answers for the current context only, so a name left over from a deleted
        // context does not count merely because its number is not kNotCreated.
        mPassTextureIsTexture = GetPassTexture() != kNotCreated && glIsTexture(GetPassTexture());
    }
    // Reads the amount back from the program itself, which keeps its uniform values after the
    // draw. A result of -1 means that the program or the uniform was not found, and cannot be
    // mistaken for the 1, 5 or 9 the tests expect.
    float BlurSizeOf(int index) const
    {
        juce::OpenGLShaderProgram* program = mOpenGLRenderState->GetShaderProgram(index);
        if (program == nullptr)
            return -1.0f;
        const GLint location = glGetUniformLocation(program->getProgramID(), "blurSize");
        GLfloat value = -1.0f;
        // The location is -1 when the linked program has no active uniform of that name, and
        // querying it would raise an OpenGL error.
        if (location >= 0)
            glGetUniformfv(program->getProgramID(), location, &value);
        return value;
    }
    // Atomic because the render callback writes such values while the test body reads them from
    // its own thread.
    std::atomic<int> mUpdates{0};
    std::atomic<int> mOffThreadUpdates{0};
    std::atomic<float> mFirstBlurSize{-1.0f};
    std::atomic<float> mSecondBlurSize{-1.0f};
    std::atomic<bool> mPassTextureIsTexture{false};
};

// Asks for each child's own visible flag, not whether it is showing, so it works without a window.
// With no children the answer is true.
bool ChildrenVisible(const SmartComponent& component)
{
    for (size_t i = 0; i < component.GetRelativeChildCount(); ++i)
        if (!component.GetChildWithRelativeBoundsAt(i)->isVisible())
            return false;
    return true;
}

std::pair<bool, bool> Clicks(const juce::Component& component)
{
    bool own = false;
    bool children = false;
    component.getInterceptsMouseClicks(own, children);
    return {own, children};
}

class BlurableStatesTest : public UiTest::JuceUiTest
{
};

TEST_F(BlurableStatesTest, OnWaitsForTheSnapshotThenHidesTheChildrenAndOffGivesEverythingBack)
{
    Blurable blur;
    blur.Add({{50, 0, 1, kSize}});
    // An uneven pair, so that giving back the saved setting (true, false) can be told from falling
    // back to (true, true).
    blur.setInterceptsMouseClicks(true, false);
    blur.SetBlur(BlurableComponent::kBlurHorizontal, 10.0f);
    EXPECT_TRUE(blur.IsSnapshotPending()) << "waiting";
    EXPECT_TRUE(ChildrenVisible(blur));
    EXPECT_EQ(Clicks(blur), std::make_pair(false, false));

    blur.UpdateSnapshots();
    EXPECT_FALSE(blur.IsSnapshotPending()) << "blurred";
    EXPECT_FALSE(ChildrenVisible(blur));
    ASSERT_TRUE(blur.GetBlurSnapshot().isValid());
    // White at x 50 shows that the children were painted into the snapshot before they were
    // hidden; afterwards it would have been black, as at x 40.
    EXPECT_EQ(blur.GetBlurSnapshot().getPixelAt(50, 10).getARGB(), 0xFFFFFFFFu) << "taken with the children";
    EXPECT_EQ(blur.GetBlurSnapshot().getPixelAt(40, 10).getARGB(), 0xFF000000u);

    blur.SetBlur(BlurableComponent::kBlurVertical, 4.0f);
    EXPECT_FALSE(blur.IsSnapshotPending()) << "another mode keeps the snapshot";
    EXPECT_FLOAT_EQ(blur.GetBlurAmount(), 4.0f);

    // The 99 differs from the stored 4, so the last check would notice an amount taken over with
    // off.
    blur.SetBlur(BlurableComponent::kBlurOff, 99.0f);
    EXPECT_TRUE(ChildrenVisible(blur)) << "off";
    EXPECT_EQ(Clicks(blur), std::make_pair(true, false)) << "as before the blur";
    EXPECT_FLOAT_EQ(blur.GetBlurAmount(), 4.0f) << "the amount given with off is not stored";
}

TEST_F(BlurableStatesTest, OffOnANeverBlurredComponentGivesItAndItsChildrenTheClicks)
{
    Blurable blur;
    Lines* child = blur.Add({});
    // Clicks and visibility start opposite to what is expected. No blur has saved a setting here,
    // so off has to set both to their open state itself.
    blur.setInterceptsMouseClicks(false, false);
    child->setVisible(false);
    blur.SetBlur(BlurableComponent::kBlurOff, 0.0f);
    EXPECT_EQ(Clicks(blur), std::make_pair(true, true));
    EXPECT_TRUE(child->isVisible());
}

TEST_F(BlurableStatesTest, OffWhileTheSnapshotIsPendingKeepsTheChildrenAtTheNextFrame)
{
    Blurable blur;
    blur.Add({});
    blur.SetBlur(BlurableComponent::kBlurBoth, 6.0f);
    blur.SetBlur(BlurableComponent::kBlurOff, 0.0f);
    // The request was withdrawn before this call, so the call must neither take a picture nor hide
    // the children.
    blur.UpdateSnapshots();
    EXPECT_TRUE(ChildrenVisible(blur));
    EXPECT_FALSE(blur.GetBlurSnapshot().isValid()) << "no snapshot was taken";
}

TEST_F(BlurableStatesTest, AnAnimationBlursThroughTheModeNumberAndAnUnknownNumberChangesNothing)
{
    Blurable blur;
    JuceKelvoraLib::IBlurable& animated = blur;
    animated.SetBlur(2, 5.0f);
    EXPECT_EQ(blur.GetBlurMode(), BlurableComponent::kBlurVertical);
    EXPECT_FLOAT_EQ(blur.GetBlurAmount(), 5.0f);
    // The amount 9 differs from the stored 5, so a call that rejected the mode but still took the
    // amount would show up.
    for (int unknown : {4, -1})
        animated.SetBlur(unknown, 9.0f);
    EXPECT_EQ(blur.GetBlurMode(), BlurableComponent::kBlurVertical);
    EXPECT_FLOAT_EQ(blur.GetBlurAmount(), 5.0f);
    animated.SetBlur(0, 0.0f);
    EXPECT_EQ(blur.GetBlurMode(), BlurableComponent::kBlurOff);
}

TEST_F(BlurableStatesTest, AmountsAreClampedAndANonFiniteOneChangesNothing)
{
    Blurable blur;
    blur.SetBlur(BlurableComponent::kBlurHorizontal, 1.0e9f);
    EXPECT_FLOAT_EQ(blur.GetBlurAmount(), BlurableComponent::kMaxBlurAmount);
    blur.SetBlur(BlurableComponent::kBlurHorizontal, -3.0f);
    EXPECT_FLOAT_EQ(blur.GetBlurAmount(), 0.0f);
    // NaN compares false with every bound, so clamping alone cannot be relied on to stop it. The
    // call also asks for another mode, to show that the whole call is dropped and not just its
    // amount.
    blur.SetBlur(BlurableComponent::kBlurBoth, std::numeric_limits<float>::quiet_NaN());
    blur.SetBlur(BlurableComponent::kBlurBoth, std::numeric_limits<float>::infinity());
    EXPECT_EQ(blur.GetBlurMode(), BlurableComponent::kBlurHorizontal);
    EXPECT_FLOAT_EQ(blur.GetBlurAmount(), 0.0f);
}

TEST_F(BlurableStatesTest, ItHasOpenGLContentAloneOrWhenAChildHasSome)
{
    Blurable blur;
    EXPECT_TRUE(blur.HasOpenGLContent()) << "without children: its own";
    blur.Add({});
    EXPECT_FALSE(blur.HasOpenGLContent()) << "a child without any";
    auto* inner = new BlurableComponent("inner");
    blur.AddChildWithRelativeBounds(inner);
    // addChildComponent leaves the child hidden, and the blurable parent counts it all the same.
    // The plain component below ignores its hidden child until it is made visible.
    blur.addChildComponent(inner);
    EXPECT_TRUE(blur.HasOpenGLContent()) << "a child with some, visible or not";

    SmartComponent plain("plain");
    plain.setSize(10, 10);
    auto* hidden = new BlurableComponent("hidden");
    plain.AddChildWithRelativeBounds(hidden);
    plain.addChildComponent(hidden);
    EXPECT_FALSE(plain.HasOpenGLContent()) << "the base asks its visible children only";
    hidden->setVisible(true);
    EXPECT_TRUE(plain.HasOpenGLContent());
}

class BlurableFrameTest : public UiTest::JuceUiTest
{
protected:
    // The blur turned on, its snapshot taken on the message thread as the frame pacer takes
    // it, then the frame.
    juce::Image Frame(BlurableComponent::EBlurMode mode, float amount)
    {
        mBlur.SetBlur(mode, amount);
        mBlur.UpdateSnapshots();
        return NextFrame();
    }
    // Uses EXPECT because a gtest ASSERT can only return from a void function; a missing frame is
    // reported and the image is still returned.
    juce::Image NextFrame()
    {
        EXPECT_TRUE(mHost.Frame()) << "no OpenGL frame came";
        return mHost.TakeFrame();
    }
    // Only black and white are drawn, so the red channel alone gives the brightness.
    static int Red(const juce::Image& frame, int x, int y) { return frame.getPixelAt(x, y).getRed(); }

    // Members are destroyed in reverse order: the host goes first, while the component it shows
    // still exists, and the display lock is released last.
    UiTest::DisplayLock mDisplayLock;
    Blurable mBlur;
    GLHost mHost{mBlur, kSize, kSize};
};

TEST_F(BlurableFrameTest, AHorizontalBlurSpreadsAVerticalLineAndKeepsAHorizontalOneThinNeedsDisplay)
{
    mBlur.Add({{50, 0, 1, kSize}, {0, 80, kSize, 1}});
    mHost.mReadWholeFrame = true;
    mHost.Open();
    const juce::Image frame = Frame(BlurableComponent::kBlurHorizontal, 10.0f);
    EXPECT_EQ(mBlur.mOffThreadUpdates.load(), 0);
    // Both points lie 5 px from the line at x 50. They must receive some white, yet less than
    // half, because one white column is shared out over the blur's width.
    for (const int x : {45, 55})
    {
        EXPECT_GT(Red(frame, x, 50), 0) << x;
        EXPECT_LT(Red(frame, x, 50), 128) << x;
    }
    EXPECT_EQ(Red(frame, 36, 50), 0) << "beyond the blur's reach";
    // At x 20 the vertical line is 30 px away and adds nothing; along its own row the horizontal
    // line is averaged with white only, so it stays bright.
    EXPECT_GT(Red(frame, 20, 80), 200) << "the horizontal line";
    EXPECT_EQ(Red(frame, 20, 78), 0) << "stays one pixel high";
    EXPECT_EQ(Red(frame, 20, 82), 0);
    EXPECT_FALSE(mBlur.getChildComponent(0)->isVisible()) << "only the blurred snapshot is shown";
}

TEST_F(BlurableFrameTest, AVerticalBlurSpreadsAlongYNeedsDisplay)
{
    mBlur.Add({{50, 0, 1, kSize}, {0, 50, kSize, 1}});
    mHost.mReadWholeFrame = true;
    mHost.Open();
    const juce::Image frame = Frame(BlurableComponent::kBlurVertical, 10.0f);
    for (const int y : {45, 55})
    {
        EXPECT_GT(Red(frame, 20, y), 0) << y;
        EXPECT_LT(Red(frame, 20, y), 128) << y;
    }
    EXPECT_EQ(Red(frame, 20, 36), 0);
    // Thirty rows above the horizontal line, the vertical one is averaged along its own length and
    // keeps its brightness.
    EXPECT_GT(Red(frame, 50, 20), 200) << "the vertical line";
    EXPECT_EQ(Red(frame, 48, 20), 0) << "stays one pixel wide";
}

TEST_F(BlurableFrameTest, TheTwoPassesBlurHalfAlongXThenAllAlongYUprightAndInPlaceNeedsDisplay)
{
    // A vertical line in the top 30 rows only.
    mBlur.Add({{50, 0, 1, 30}});
    mHost.mReadWholeFrame = true;
    mHost.Open();
    const juce::Image frame = Frame(BlurableComponent::kBlurBoth, 8.0f);
    // The first pass gets half the amount plus one, 8 / 2 + 1 = 5, and the second the whole amount
    // plus one, 8 + 1 = 9.
    EXPECT_FLOAT_EQ(mBlur.mFirstBlurSize.load(), 5.0f);
    EXPECT_FLOAT_EQ(mBlur.mSecondBlurSize.load(), 9.0f);
    EXPECT_GT(Red(frame, 50, 10), Red(frame, 49, 10)) << "the line stays at x 50";
    EXPECT_GT(Red(frame, 50, 10), Red(frame, 51, 10));
    EXPECT_GT(Red(frame, 48, 10), 0) << "blurred along x";
    // Turned upside down, the top 30 rows would land on rows 70 to 99 and light this pixel.
    EXPECT_EQ(Red(frame, 50, 70), 0) << "upright: nothing at the bottom";
    // The line's last row is 29, so row 33 is four below it; nine taps centred on a pixel reach
    // four to each side.
    EXPECT_GT(Red(frame, 50, 33), 0) << "blurred along y below its end";
}

TEST_F(BlurableFrameTest, AnAmountOfZeroIsOneTapNoBlurNeedsDisplay)
{
    mBlur.Add({{50, 0, 1, kSize}});
    mHost.mReadWholeFrame = true;
    mHost.Open();
    const juce::Image frame = Frame(BlurableComponent::kBlurHorizontal, 0.0f);
    // 0 + 1 = 1: a single tap reads the pixel itself, so the neighbours at 49 and 51 stay fully
    // black.
    EXPECT_FLOAT_EQ(mBlur.mFirstBlurSize.load(), 1.0f);
    EXPECT_GT(Red(frame, 50, 50), 250);
    EXPECT_EQ(Red(frame, 49, 50), 0);
    EXPECT_EQ(Red(frame, 51, 50), 0);
}

TEST_F(BlurableFrameTest, ANewContextShowsTheBlurAgainWithNamesOfItsOwnNeedsDisplay)
{
    mBlur.Add({{50, 0, 1, kSize}});
    mHost.mReadWholeFrame = true;
    mHost.Open();
    const juce::Image first = Frame(BlurableComponent::kBlurBoth, 10.0f);
    // Asserted because two black frames would also be equal, and the comparison after the
    // reopening would then prove nothing.
    ASSERT_GT(Red(first, 47, 50), 0);
    EXPECT_TRUE(mBlur.mPassTextureIsTexture.load());
    mHost.Close();
    EXPECT_EQ(mBlur.GetPassTexture(), BlurableComponent::kNotCreated) << "deleted with the context";
    EXPECT_EQ(mBlur.GetPassFrameBuffer(), BlurableComponent::kNotCreated);

    // Cleared while no context is open; otherwise the true from the first context would satisfy
    // the last check.
    mBlur.mPassTextureIsTexture = false;
    mHost.Open();
    // The test asks for a frame without another SetBlur or UpdateSnapshots call, so the picture
    // has to come from the snapshot kept across the two contexts.
    const juce::Image again = NextFrame();
    EXPECT_EQ(Red(again, 47, 50), Red(first, 47, 50)) << "the snapshot uploaded again";
    EXPECT_EQ(Red(again, 50, 50), Red(first, 50, 50));
    EXPECT_TRUE(mBlur.mPassTextureIsTexture.load()) << "a pass texture made in the new context";
}
} // namespace
} // namespace BlurableComponentTest
