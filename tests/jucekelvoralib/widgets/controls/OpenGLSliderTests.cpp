// The OpenGL ring knob: the position and angles it draws, worked out without OpenGL, then its
// pixels in a real context (Mesa under Xvfb): arc, track, gap, pointer, middle dot, the
// MIDI-learn tint and frame, and a render that reads only what the message thread handed it.
#include "ClassicSliderTestSupport.h"
#include "../panels/OpenGLFrameHost.h"

#include "../../../support/DisplayLock.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"
#include "jucekelvoralib/src/widgets/controls/OpenGLSlider.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>

using namespace ClassicSliderSupport;
using JuceKelvoraLib::OpenGLSlider;
using JuceKelvoraLib::SOpenGLKnobAngles;

namespace
{
constexpr float kKnobTestPi = 3.14159265358979323846f;
constexpr uint32_t kKnobParam = 1;
constexpr uint32_t kKnobFiveValues = 2;
constexpr uint32_t kKnobOneValue = 3;
const juce::Colour kKnobTrack(0xFF252525u);
const juce::Colour kKnobGap(0xFF373737u);
const juce::Colour kKnobDisc(0xFFFFFFFFu);

// A knob the frame host can attach, optionally drawn over a white square.
class HostedKnob : public OpenGLSlider
{
public:
    using OpenGLSlider::OpenGLSlider;

    // Builds a HostedKnob rather than the base type, step by step: the parameter is resolved, the
    // attributes are loaded, the knob is constructed from both, and FinishKnob completes it.
    // FinishKnob needs the finished object and the same name, "K".
    static std::unique_ptr<HostedKnob> Make(const XmlTools::Node* node, JuceKelvoraLib::IMidiAssignmentManager* midi,
                                            JuceKelvoraLib::DeclarativeUI::SShared& shared)
    {
        namespace PA = JuceKelvoraLib::DeclarativeUI::ParametersAttributes;
        const JuceKelvoraLib::SParameterAttribute params = PA::ReadMultiParam(node, "K", shared, "param");
        const SSliderAttribute attributes = LoadAttributes(node, shared);
        auto knob = std::make_unique<HostedKnob>("K", attributes, shared.mBuilder, params.mParamId);
        knob->FinishKnob(node, "K", attributes, params, midi, shared);
        return knob;
    }
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
    void RenderOpenGLWithinParentContext() override
    {
        using namespace juce::gl;
        if (mWhiteUnder)
        {
            // The projection lives in this block alone, so it is undone before the base class
            // draws the knob over the square.
            JuceKelvoraLib::GLUtils::ScopedWidgetOrtho ortho(mSide, mSide, 10.0);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            glBegin(GL_QUADS);
            glVertex2f(0.0f, 0.0f);
            glVertex2f(0.0f, static_cast<float>(mSide));
            glVertex2f(static_cast<float>(mSide), static_cast<float>(mSide));
            glVertex2f(static_cast<float>(mSide), 0.0f);
            glEnd();
        }
        OpenGLSlider::RenderOpenGLWithinParentContext();
    }

    // Atomic because a test sets it while the render may read it from another thread.
    std::atomic<bool> mWhiteUnder{false};
    // Has to match the size given to the frame host, 128 in these tests, for the white square to
    // reach the edges.
    int mSide = 128;
};

class OpenGLSliderTest : public ClassicSliderFixture
{
protected:
    void SetUp() override
    {
        ClassicSliderFixture::SetUp();
        // Three kinds of parameter: a continuous one, one with five values and one with a single
        // value, which has no range to divide by.
        Param(kKnobParam, "Cutoff", 0.25f);
        Param(kKnobFiveValues, "Mode", 0.99f, 5);
        Param(kKnobOneValue, "Single", 0.7f, 1);
    }
    std::unique_ptr<OpenGLSlider> Knob(const std::string& attributes, int w = 128, int h = 128)
    {
        // A rotary slider without a strip says so with a count of 0.
        return Build<OpenGLSlider>("<opengl_knob image-nb=\"0\" " + attributes + "/>", w, h, &OpenGLSlider::Create);
    }
};

class OpenGLSliderPixelTest : public OpenGLSliderTest
{
protected:
    std::unique_ptr<HostedKnob> Hosted(const std::string& attributes)
    {
        const SliderTest::XmlNode xml("<opengl_knob image-nb=\"0\" param=\"Cutoff\" disc_color=\"FFFFFFFF\" " + attributes + "/>");
        return HostedKnob::Make(xml.Root(), &mLearnManager, mBuilder->Shared());
    }
    // The frame's pixel at (x, y), y counted up from the bottom as OpenGL counts it.
    static juce::Colour Up(const juce::Image& frame, int x, int y)
    {
        // Images count rows from the top, so in a frame 128 high y = 5 reads row 122.
        return frame.getPixelAt(x, frame.getHeight() - 1 - y);
    }
    // A frame of the knob after its state is handed to the render.
    juce::Image FrameOf(OpenGLFrameHost::GLHost& host)
    {
        host.mReadWholeFrame = true;
        // The first valid frame is taken and thrown away, since it may have been drawn before the
        // test's last change. The frame after it is the one returned.
        EXPECT_TRUE(host.FrameUntil([&] { return host.TakeFrame().isValid(); }));
        // One more, drawn after every state change the test made.
        EXPECT_TRUE(host.Frame());
        return host.TakeFrame();
    }

    // As a member of the fixture, the lock is held from before SetUp until after TearDown, so it
    // covers the whole life of a test's window and context.
    HostFakes::DisplayLock mLock;
};
} // namespace

TEST_F(OpenGLSliderTest, TheDisplayPositionIsTheClassicSlidersLimitedToTheRange)
{
    struct Case
    {
        std::string mAttributes;
        float mValue;
        float mPosition;
    };
    // With five values the steps are a quarter apart, and 0.99 lands on the last, 1. A single
    // value shows 0 whatever is stored, and reverse turns 0.25 into 0.75. Infinity gives 0 like
    // NaN; it is not limited to 1.
    for (const Case& c : {
             Case{R"(param="Cutoff")", 0.25f, 0.25f},
             Case{R"(param="Mode")", 0.99f, 1.0f},
             Case{R"(param="Single")", 0.7f, 0.0f},
             Case{R"(param="Cutoff" style-reverse="1")", 0.25f, 0.75f},
             Case{R"(param="Cutoff")", std::numeric_limits<float>::quiet_NaN(), 0.0f},
             Case{R"(param="Cutoff")", std::numeric_limits<float>::infinity(), 0.0f},
         })
    {
        const uint32_t id = c.mAttributes.find("Mode") != std::string::npos     ? kKnobFiveValues
                            : c.mAttributes.find("Single") != std::string::npos ? kKnobOneValue
                                                                                 : kKnobParam;
        // The value goes in before the knob is built, because the position is taken at
        // construction and no notification follows here.
        mModel.mParams[id].mValue = c.mValue;
        auto knob = Knob(c.mAttributes);
        EXPECT_FLOAT_EQ(knob->GetRenderedPosition(), c.mPosition) << c.mAttributes << " " << c.mValue;
    }
    // A change of the parameter reaches the render at its notification.
    mModel.mParams[kKnobParam].mValue = 0.25f;
    auto knob = Knob(R"(param="Cutoff")");
    mModel.mParams[kKnobParam].mValue = 0.5f;
    // The model already says 0.5, but the knob keeps the position it last worked out until it is
    // notified. The render depends on this: it draws a stored position, not the live model.
    EXPECT_FLOAT_EQ(knob->GetRenderedPosition(), 0.25f);
    knob->OnParamValueChanged(kKnobParam);
    EXPECT_FLOAT_EQ(knob->GetRenderedPosition(), 0.5f);
    EXPECT_TRUE(knob->IsOpenGLRendered());
}

TEST_F(OpenGLSliderTest, BipolarIsAnExpressionTrueWhenNotZero)
{
    // The value is read as a number, so "0.0" is false and "2" is true; a comparison with the text
    // "0" or "1" would get both wrong. Without the attribute the knob is not bipolar.
    EXPECT_FALSE(Knob(R"(param="Cutoff" bipolar="0.0")")->mBipolar);
    EXPECT_TRUE(Knob(R"(param="Cutoff" bipolar="2")")->mBipolar);
    EXPECT_FALSE(Knob(R"(param="Cutoff")")->mBipolar);
    EXPECT_EQ(Knob(R"(param="Cutoff" disc_color="FF102030")")->mDiscColour.getARGB(), 0xFF102030u);
}

// Angles grow anticlockwise with y pointing up. The sweep starts at 2π/3, 120 degrees, and adds
// 5π/3 to end at 7π/3, which is 420 degrees, or 60 on the circle. The end is not wrapped back
// below 2π, so an arc's start stays below its end. The 60 degrees left over are the gap at the
// top.
TEST_F(OpenGLSliderTest, TheAnglesSweepFiveThirdsOfPiFromTheUpperLeft)
{
    const float start = 2.0f * kKnobTestPi / 3.0f;
    SOpenGLKnobAngles a = OpenGLSlider::AnglesOf(0.0f, false);
    EXPECT_FALSE(a.mHasArc);
    EXPECT_FLOAT_EQ(a.mPointerStart, start);
    // The pointer is 0.04π wide and stays inside the sweep: at 0 it begins at the start angle, at
    // 1 it finishes at the end angle.
    EXPECT_FLOAT_EQ(a.mPointerEnd, start + 0.04f * kKnobTestPi);

    a = OpenGLSlider::AnglesOf(1.0f, false);
    EXPECT_TRUE(a.mHasArc);
    EXPECT_FLOAT_EQ(a.mArcStart, start);
    EXPECT_FLOAT_EQ(a.mArcEnd, 7.0f * kKnobTestPi / 3.0f);
    EXPECT_FLOAT_EQ(a.mPointerStart, 7.0f * kKnobTestPi / 3.0f - 0.04f * kKnobTestPi);
    EXPECT_FLOAT_EQ(a.mPointerEnd, 7.0f * kKnobTestPi / 3.0f);
    EXPECT_FALSE(a.mMiddleDot);

    // Bipolar arcs are measured from the middle of the sweep, 2π/3 + 5π/6 = 3π/2, the bottom of
    // the ring. Exactly there the arc has no length, and the dot marks the middle instead.
    a = OpenGLSlider::AnglesOf(0.5f, true);
    EXPECT_FALSE(a.mHasArc);
    EXPECT_TRUE(a.mMiddleDot);
    // At 0.2 the position angle is 2π/3 + π/3 = π, so the arc runs from π to 3π/2. At 0.8 it is 2π
    // and the arc runs from 3π/2 to 2π: the two ends change roles so that the start remains the
    // smaller.
    a = OpenGLSlider::AnglesOf(0.2f, true);
    EXPECT_TRUE(a.mHasArc);
    EXPECT_FLOAT_EQ(a.mArcStart, start + 0.2f * 5.0f * kKnobTestPi / 3.0f);
    EXPECT_FLOAT_EQ(a.mArcEnd, 1.5f * kKnobTestPi);
    a = OpenGLSlider::AnglesOf(0.8f, true);
    EXPECT_FLOAT_EQ(a.mArcStart, 1.5f * kKnobTestPi);
    EXPECT_FLOAT_EQ(a.mArcEnd, start + 0.8f * 5.0f * kKnobTestPi / 3.0f);

    // NaN has to be caught before the arithmetic, or it would spread into the angles; it is drawn
    // as position 0.
    a = OpenGLSlider::AnglesOf(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_FALSE(a.mHasArc);
    EXPECT_FLOAT_EQ(a.mPointerStart, start);
}

// The ring's centre is (64, 68) and the probes on it lie 44 pixels out. At 0.5 the arc runs from
// 120 to 270 degrees, so the left probe at 180 is in the arc and the right one at 360 is still
// track. The pointer is at the bottom and the gap at the top.
TEST_F(OpenGLSliderPixelTest, TheKnobDrawsItsRingArcGapAndPointerNeedsDisplay)
{
    mModel.mParams[kKnobParam].mValue = 0.5f;
    auto knob = Hosted("");
    OpenGLFrameHost::GLHost host(*knob, 128, 128);
    host.Open();
    const juce::Image frame = FrameOf(host);
    ASSERT_TRUE(frame.isValid());
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 20, 68), kKnobDisc)) << "the value arc";
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 108, 68), kKnobTrack)) << "the track";
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 64, 112), kKnobGap)) << "the top gap";
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 64, 24), kKnobDisc)) << "the pointer";
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 31, 117), kKnobDisc)) << "the start dot";
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 96, 117), kKnobDisc)) << "the end dot";
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 64, 68), juce::Colours::black)) << "the centre";
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 64, 5), juce::Colours::black)) << "no middle dot";
}

// Same value and probes as the test before, but the left probe is now track and the dot below the
// ring is lit, so the bipolar attribute accounts for the difference.
TEST_F(OpenGLSliderPixelTest, BipolarAtTheMiddleDrawsTheDotAndNoArcNeedsDisplay)
{
    mModel.mParams[kKnobParam].mValue = 0.5f;
    auto knob = Hosted(R"(bipolar="1")");
    OpenGLFrameHost::GLHost host(*knob, 128, 128);
    host.Open();
    const juce::Image frame = FrameOf(host);
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 64, 5), kKnobDisc)) << "the middle dot";
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 20, 68), kKnobTrack)) << "no arc";
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 64, 24), kKnobDisc)) << "the pointer";
}

// The probe is on bare track, where the value arc cannot hide the tint. The tint is mixed half and
// half with the track: blue violet 8A2BE2 over 252525 gives 572883, and red FF0000 gives 921212.
TEST_F(OpenGLSliderPixelTest, MidiLearnTintsTheKnobUnlessAParentIsDisabledNeedsDisplay)
{
    mModel.mParams[kKnobParam].mValue = 0.5f;
    auto knob = Hosted("");
    OpenGLFrameHost::GLHost host(*knob, 128, 128);
    host.Open();
    JuceKelvoraLib::MidiAssignable& learn = knob->GetMidiAssignable(kKnobParam);
    learn.SetMidiLearnMode(true);
    EXPECT_TRUE(PixelChecks::NearColour(Up(FrameOf(host), 108, 68), juce::Colour(0xFF572883u))) << "no CC: blue violet";
    learn.SetAssignedController(7, 0);
    EXPECT_TRUE(PixelChecks::NearColour(Up(FrameOf(host), 108, 68), juce::Colour(0xFF921212u))) << "a CC: red";
    // The parent is disabled, not the knob, while learn mode and the controller stay as set.
    // Enabling the parent must therefore bring the same red back with no further call.
    host.setEnabled(false);
    EXPECT_TRUE(PixelChecks::NearColour(Up(FrameOf(host), 108, 68), kKnobTrack)) << "a disabled parent: no tint";
    host.setEnabled(true);
    EXPECT_TRUE(PixelChecks::NearColour(Up(FrameOf(host), 108, 68), juce::Colour(0xFF921212u)));
    learn.SetMidiLearnMode(false);
    EXPECT_TRUE(PixelChecks::NearColour(Up(FrameOf(host), 108, 68), kKnobTrack)) << "no mode: no tint";
}

TEST_F(OpenGLSliderPixelTest, SelectedForAssignmentTheKnobIsFramedNeedsDisplay)
{
    auto knob = Hosted("");
    // The frame around a selected knob is black, as is the empty background, so it could not be
    // seen without white beneath it.
    knob->mWhiteUnder = true;
    OpenGLFrameHost::GLHost host(*knob, 128, 128);
    host.Open();
    JuceKelvoraLib::MidiAssignable& learn = knob->GetMidiAssignable(kKnobParam);
    learn.SetMidiLearnMode(true);
    juce::Image frame = FrameOf(host);
    // Learn mode alone draws no frame, so the black edges below come from the selection.
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 0, 64), juce::Colours::white)) << "not selected";
    learn.SetSelectedForAssignment(true);
    frame = FrameOf(host);
    // Pixels 0 and 1 on the left show that the line is at least two wide; the others touch the
    // remaining three edges. The white at x = 4 further down bounds its width.
    for (const auto& [x, y] : {std::pair<int, int>{0, 64}, {1, 64}, {127, 64}, {64, 0}, {64, 127}})
        EXPECT_TRUE(PixelChecks::NearColour(Up(frame, x, y), juce::Colours::black)) << x << "," << y;
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 4, 64), juce::Colours::white)) << "only the edges";
}

// A second thread posts 200 changes while frames are being drawn. The changes themselves run on
// the message thread, so the knob is notified there and the render has to work from the state
// handed over.
TEST_F(OpenGLSliderPixelTest, TheRenderReadsOnlyWhatTheMessageThreadHandedItNeedsDisplay)
{
    mModel.mParams[kKnobParam].mValue = 0.0f;
    auto knob = Hosted("");
    OpenGLFrameHost::GLHost host(*knob, 128, 128);
    host.Open();
    std::atomic<int> done{0};
    constexpr int kChanges = 200;
    // A callback runs later than it is posted, so it checks that the knob still exists. A callback
    // that finds it gone does not count itself as done.
    juce::Component::SafePointer<OpenGLSlider> target(knob.get());
    std::thread writer([&] {
        for (int i = 1; i <= kChanges; ++i)
            juce::MessageManager::callAsync([&, i, target] {
                if (target == nullptr)
                    return;
                // The steps before the last stay at or below 6/7, so a final position of 1 can
                // come from nothing but the last change.
                mModel.mParams[kKnobParam].mValue = i == kChanges ? 1.0f : static_cast<float>(i % 7) / 7.0f;
                target->OnParamValueChanged(kKnobParam);
                ++done;
            });
    });
    host.mReadWholeFrame = true;
    // The callbacks refer to locals of this test, such as done, so the test waits until all 200
    // have run before it goes on.
    EXPECT_TRUE(host.FrameUntil([&] { return done.load() == kChanges; }));
    writer.join();
    const juce::Image frame = FrameOf(host);
    EXPECT_FLOAT_EQ(knob->GetRenderedPosition(), 1.0f);
    // This probe sits at 360 degrees, which the arc reaches from position (360 - 120) / 300 = 0.8
    // upwards; at the initial 0 it would show track.
    EXPECT_TRUE(PixelChecks::NearColour(Up(frame, 108, 68), kKnobDisc)) << "the full arc";
}
