// The image-sequence animation: frames shown tick by tick from files of a temporary resources
// tree, opacity fades along easing curves, the visibility requests it holds back or lets
// through, the toggle runs of a button, and the settings a layout may get wrong.

#include "ActionsTestSupport.h"
#include "DispatchersTestSupport.h"

#include "jucekelvoralib/src/actions/animation/Animation.h"
#include "jucekelvoralib/src/actions/animation/Easing.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace
{
using namespace ActionTest;
using JuceKelvoraLib::Animation;
using ::testing::HasSubstr;

// Must match the nb-step in kFrameSet. Eleven frames have ten gaps, hence 500 / 10 = 50 ms between
// ticks.
constexpr int kFrames = 11;

// Frame n (from 1) of anim/glow is this solid colour.
uint32_t FrameColour(int n)
{
    // Each frame can be told from one pixel: frame 1 has red 20 and blue 235, frame 11 red 220 and
    // blue 35. Green is always 0, unlike in the background colour. The byte range holds up to n =
    // 12; frame 13 would need red 260.
    return 0xFF000000u | (static_cast<uint32_t>(n * 20) << 16) | static_cast<uint32_t>(255 - n * 20);
}

// Ticks are made by calling timerCallback directly, so a run advances exactly as far as a test
// asks.
class AnimationTest : public ActionTestBase
{
protected:
    // The frame files must exist before an animation is created, because creation itself refuses a
    // missing one.
    void SetUp() override
    {
        ActionTestBase::SetUp();
        for (int n = 1; n <= kFrames; ++n)
            WritePng("anim/glow" + std::to_string(n) + ".png", juce::Colour(FrameColour(n)));
        RecordingComponent& component = Make("A");
        component.setBounds(0, 0, 8, 8);
        component.SetBgColour(juce::Colour(kBackground));
    }

    void WritePng(const std::string& relative, juce::Colour colour)
    {
        const std::filesystem::path path(ResourceFile(relative));
        // The stream needs the folder to be there; on later calls it already exists, which is no
        // error.
        std::filesystem::create_directories(path.parent_path());
        juce::Image image(juce::Image::ARGB, 4, 4, true);
        // One solid colour over the whole image, so scaling it to the component leaves the sampled
        // pixel unchanged.
        image.clear(image.getBounds(), colour);
        juce::FileOutputStream stream{juce::File(path.string())};
        ASSERT_TRUE(stream.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
    }

    // Without a component the animation is attached to "A". The caller owns the result, and a test
    // that wants a second animation on "A" destroys the first one before building it.
    std::unique_ptr<Animation> Build(const std::string& attributes, SmartComponent* component = nullptr)
    {
        Element xml("<animation component=\"A\" " + attributes + "/>");
        auto animation = std::unique_ptr<Animation>(
            Animation::Create(xml.Root(), "anim1", component != nullptr ? component : &A(), mShared));
        // mNowMs is in milliseconds while the clock counts nanoseconds, hence the factor.
        animation->SetClock([this] { return mNowMs * 1000000; });
        // There is a single log, so a second Build in the same test replaces the one that listened
        // to the earlier animation.
        mSignals = std::make_unique<SignalLog>(mEvents);
        for (const char* signal : {"AnimationStarted", "AnimationLastStep", "AnimationEnded"})
            mSignals->Listen(*animation, signal);
        return animation;
    }
    // When nothing is thrown this returns "no exception", which matches none of the expected
    // messages, so an accepted mistake fails the test.
    std::string BuildError(const std::string& attributes, SmartComponent* component = nullptr)
    {
        return Thrown([&] { Build(attributes, component); });
    }
    SmartComponent& A() { return *mShared.mComponents.at("A"); }
    // Paints the component and reads a pixel in its middle, so the tests judge what is drawn
    // rather than what is stored.
    uint32_t Shown() { return A().createComponentSnapshot(A().getLocalBounds()).getPixelAt(4, 4).getARGB(); }
    int StoredOpacity() { return static_cast<int>(std::lround(A().getAlpha() * 255.0f)); }
    // Swapping empties the log, so each check sees only the events since the one before.
    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> taken;
        taken.swap(mEvents);
        return taken;
    }

    static constexpr uint32_t kBackground = 0xFF102030u;
    // Ends with a space so that further attributes can be appended directly.
    static constexpr const char* kFrameSet = R"(img-path="anim/glow" time-ms="500" nb-step="11" )";
    // Stays 0 in all tests but the real-time one: the other runs advance by counting ticks,
    // whatever the clock says.
    int64_t mNowMs = 0;
    std::unique_ptr<SignalLog> mSignals;
};

// The first frame is drawn as soon as the run starts, ten ticks bring the other ten, and the
// eleventh ends the run, so the last frame also stays for a full 50 ms.
TEST_F(AnimationTest, ARunShowsEachFrameAtEqualIntervalsAndEndsOneIntervalAfterTheLast)
{
    auto animation = Build(std::string(kFrameSet) + R"(type="show" trig-even-on-first-time="1")");
    // The hide is not of the animated type and passes at once; it is there so that the next line
    // is a real change to visible.
    A().setVisible(false);
    A().setVisible(true);
    EXPECT_EQ(animation->getTimerInterval(), 50);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"AnimationStarted"}));
    EXPECT_EQ(Shown(), FrameColour(1));
    for (int frame = 1; frame < kFrames; ++frame)
    {
        animation->timerCallback();
        EXPECT_EQ(Shown(), FrameColour(frame + 1)) << frame;
        // The last-step signal comes with the tick that draws frame 11, one tick before the ended
        // signal.
        if (frame == kFrames - 1)
            EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"AnimationLastStep"}));
    }
    EXPECT_TRUE(TakeEvents().empty());
    animation->timerCallback();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"AnimationEnded"}));
    EXPECT_FALSE(animation->isTimerRunning());
    EXPECT_EQ(Shown(), kBackground) << "the normal background, not the last frame";
    EXPECT_TRUE(A().isVisible());
}

TEST_F(AnimationTest, ReverseNumbersTheFramesBackwards)
{
    auto animation = Build(std::string(kFrameSet) + R"(type="show" reverse="1")");
    // Steps count from 0 and files from 1: step 0 holds file 11, step 3 file 8 and step 10 file 1.
    for (int k : {0, 3, 10})
        EXPECT_EQ(A().GetImage(animation->FrameRoleName(k)).getPixelAt(1, 1).getARGB(), FrameColour(kFrames - k)) << k;
    // The role name joins the title, the attribute's name and the step, not the number of the
    // file.
    EXPECT_EQ(animation->FrameRoleName(3), "anim1img-path3");
}

TEST_F(AnimationTest, AHideWaitsForTheLastFrameWhileTheOpacityFadesOut)
{
    auto animation = Build(R"(time-ms="500" nb-step="11" type="hide" alpha-fading="1")");
    // Uses up the first request, which is not animated here, so that the hide further down is the
    // one that runs.
    A().setVisible(false);
    EXPECT_FALSE(A().isVisible()) << "the first request passes unanimated";
    A().setVisible(true);
    EXPECT_TRUE(A().isVisible());
    EXPECT_FALSE(animation->isTimerRunning());

    A().setVisible(false);
    EXPECT_TRUE(A().isVisible());
    EXPECT_EQ(StoredOpacity(), 255);
    for (int frame = 1; frame < kFrames; ++frame)
    {
        animation->timerCallback();
        // The expected value repeats the float division before the double product, because some
        // steps fall next to a half: step 3 gives 0.7 x 255 = 178.5, where the type used decides
        // the rounding.
        EXPECT_EQ(StoredOpacity(),
                  juce::roundToInt(static_cast<double>(1.0f - static_cast<float>(frame) / 10.0f) * 255.0))
            << frame;
        EXPECT_TRUE(A().isVisible()) << frame;
    }
    // The eleventh tick ends the run and only now carries out the hide that was held back.
    animation->timerCallback();
    EXPECT_FALSE(A().isVisible());
}

TEST_F(AnimationTest, OpacityFollowsTheBoundsAndTheEasingOfTheInterpolatedValue)
{
    {
        // The inner scope destroys this animation before the next one is built, so two never act
        // on "A" together. The bounds 0.2 and 0.8 of 255 give the 51 and 204 below.
        auto animation = Build(R"(time-ms="500" nb-step="11" type="show" alpha-begin="0.2" alpha-end="0.8"
                                  trig-even-on-first-time="1")");
        A().setVisible(false);
        A().setVisible(true);
        EXPECT_EQ(StoredOpacity(), 51);
        for (int frame = 1; frame < kFrames; ++frame)
            animation->timerCallback();
        EXPECT_EQ(StoredOpacity(), 204);
    }
    auto eased = Build(R"(time-ms="500" nb-step="11" type="show" alpha-fading="1" easing="OutQuad"
                          trig-even-on-first-time="1")");
    A().setVisible(false);
    A().setVisible(true);
    // Five of ten steps is 0.5 before easing. The curve turns it into 0.75, and 0.75 x 255 =
    // 191.25 is stored as 191, where a linear fade would give about 128.
    for (int frame = 1; frame <= 5; ++frame)
        eased->timerCallback();
    EXPECT_EQ(StoredOpacity(), 191) << "(2 - 0.5) x 0.5 of frame 5";
}

TEST_F(AnimationTest, TheVeryFirstRequestIsAnimatedOnlyWhenAsked)
{
    auto plain = Build(R"(time-ms="500" nb-step="11" type="hide")");
    A().setVisible(false);
    EXPECT_FALSE(plain->isTimerRunning());
    EXPECT_TRUE(TakeEvents().empty());
    plain.reset();

    // Shows "A" before the second animation exists, so the hide that follows is the first request
    // that one sees.
    A().setVisible(true);
    auto eager = Build(R"(time-ms="500" nb-step="11" type="hide" trig-even-on-first-time="1")");
    A().setVisible(false);
    EXPECT_TRUE(eager->isTimerRunning());
    // The run has started, but the component must stay visible until it ends, or its frames could
    // not be seen.
    EXPECT_TRUE(A().isVisible());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"AnimationStarted"}));
}

TEST_F(AnimationTest, WithTrigOnSignalAHideWaitsForTheSlotWhileAShowPasses)
{
    auto animation = Build(R"(time-ms="500" nb-step="11" type="hide" trig-on-signal="1")");
    // This show takes the place of the first request, which would pass without being held back.
    A().setVisible(true);
    A().setVisible(false);
    EXPECT_TRUE(A().isVisible());
    // The hide is only remembered: no timer runs until the slot is called.
    EXPECT_FALSE(animation->isTimerRunning());
    DispatchersTest::Invoke<UI::e_void_void>(*animation, "TrigAnimation");
    EXPECT_TRUE(animation->isTimerRunning());
    for (int tick = 0; tick < kFrames; ++tick)
        animation->timerCallback();
    EXPECT_FALSE(A().isVisible());

    A().setVisible(true);
    EXPECT_TRUE(A().isVisible()) << "showing passes at once";
}

// One tick at 230 ms goes straight from step 0 to step 5, which is file 6. At 500 ms the run is
// over at once, while a run counted in ticks would need 550.
TEST_F(AnimationTest, RealTimeSkipsTheFramesTheClockHasPassed)
{
    auto animation = Build(std::string(kFrameSet) + R"(type="show" real-time="1" trig-even-on-first-time="1")");
    A().setVisible(false);
    A().setVisible(true);
    mNowMs = 230;
    animation->timerCallback();
    EXPECT_EQ(Shown(), FrameColour(6)) << "frame 5 of 11 after 230 of 500 ms";
    mNowMs = 500;
    animation->timerCallback();
    EXPECT_EQ(Shown(), kBackground);
}

TEST_F(AnimationTest, AToggleOfTheRightSideRunsTheFramesWithoutTouchingTheVisibility)
{
    // Declared before the animation, so it is destroyed after it. The fixture's Build is not used,
    // as the test needs no signals and ticks alone drive the run.
    auto button = std::make_unique<JuceKelvoraLib::Button>("Btn", true);
    button->setBounds(0, 0, 8, 8);
    Element xml(std::string("<animation ") + kFrameSet + R"(type="on"/>)");
    std::unique_ptr<Animation> animation(Animation::Create(xml.Root(), "anim1", button.get(), mShared));
    button->SetToggleState(true);
    EXPECT_TRUE(animation->isTimerRunning());
    EXPECT_EQ(button->createComponentSnapshot(button->getLocalBounds()).getPixelAt(4, 4).getARGB(), FrameColour(1));
    for (int tick = 0; tick < kFrames; ++tick)
        animation->timerCallback();
    EXPECT_FALSE(animation->isTimerRunning());
    button->SetToggleState(false);
    EXPECT_FALSE(animation->isTimerRunning()) << "the other side runs nothing";
}

// With one frame there is no gap to divide the time by, so the interval is the whole 300 ms and a
// single tick ends the run.
TEST_F(AnimationTest, OneFrameIsShownForTheWholeTime)
{
    auto animation = Build(R"(img-path="anim/glow" time-ms="300" nb-step="1" type="show" trig-even-on-first-time="1")");
    A().setVisible(false);
    A().setVisible(true);
    EXPECT_EQ(Shown(), FrameColour(1));
    EXPECT_EQ(animation->getTimerInterval(), 300);
    animation->timerCallback();
    EXPECT_EQ(Shown(), kBackground);
}

TEST_F(AnimationTest, ADeletedComponentStopsTheRun)
{
    auto animation = Build(std::string(kFrameSet) + R"(type="show" trig-even-on-first-time="1")");
    A().setVisible(false);
    A().setVisible(true);
    // From here the animation has lost its component: a late tick and a call to Play must both do
    // nothing, and the timer must not start again.
    Destroy("A");
    EXPECT_FALSE(animation->isTimerRunning());
    animation->timerCallback();
    animation->Play(true);
    EXPECT_FALSE(animation->isTimerRunning());
}

TEST_F(AnimationTest, LayoutMistakesAreRefused)
{
    // Frames 1 to 6 are still there, so the first case shows that the whole sequence is looked up
    // at creation, not just its start.
    std::filesystem::remove(ResourceFile("anim/glow7.png"));
    const struct
    {
        const char* attributes;
        // Compared as a part of the thrown text, so the message may carry more around it.
        const char* message;
    } cases[] = {
        {R"(img-path="anim/glow" time-ms="500" nb-step="11" type="show")",
         "Can't find image anim/glow7.png for animation. "},
        {R"(img-path="../resources/anim/glow" time-ms="500" nb-step="2" type="show")",
         "Can't find image ../resources/anim/glow1.png for animation. "},
        {R"(time-ms="500" nb-step="0" type="show")", "Invalid nb-step for animation anim1"},
        {R"(time-ms="500" nb-step="5000" type="show")", "attribute nb-step too big: 5000 (max 1024)"},
        {R"(time-ms="0" nb-step="5" type="show")", "Invalid time-ms for animation anim1"},
        {R"(time-ms="700000" nb-step="5" type="show")", "attribute time-ms too big: 700000 (max 600000)"},
        {R"(time-ms="500" nb-step="5" type="on")", "anim1 should be a button to have access to type on or off"},
        {R"(time-ms="500" nb-step="5" type="blink")", "Type not known for animation anim1. Enabled are show or hide"},
        {R"(time-ms="500" nb-step="5" type="show" alpha-begin="0,5")", "Invalid number for attribute alpha-begin: 0,5"},
        {R"(time-ms="500" nb-step="5" type="show" alpha-end="inf")", "Invalid number for attribute alpha-end: inf"},
        {R"(time-ms="500" nb-step="5" type="show" loop="yes")", "required 0 or 1"},
        {R"(nb-step="5" type="show")", "Attribute (time-ms) required not defined"},
        {R"(time-ms="500" nb-step="5")", "Attribute (type) required not defined"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(BuildError(c.attributes), HasSubstr(c.message)) << c.attributes;
    // The files exist, but only the resource folders are searched.
    const std::string absolute = ResourceFile("anim/glow");
    // Asks for two frames only, well below the removed seventh, so the absolute path is the sole
    // reason for the refusal.
    EXPECT_THAT(BuildError("img-path=\"" + absolute + R"(" time-ms="500" nb-step="2" type="show")"),
                HasSubstr("Can't find image " + absolute + "1.png for animation. "));
}
} // namespace
