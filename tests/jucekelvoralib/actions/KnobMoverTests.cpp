// Stand-ins drawn like the real widgets (strip frames by position, a fader's single image,
// nothing once the widget is gone) and the show and hide sweeps of the knob mover: its steps
// and signals, its tick interval, a stop and restart, its build errors, and a container or
// knob deleted before the action.

#include "ActionsTestSupport.h"
#include "LayoutActionsTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/actions/animation/FakeComponents.h"
#include "jucekelvoralib/src/actions/animation/KnobMover.h"
#include "jucekelvoralib/src/widgets/sliders/IClassicSliderLook.h"

#include <juce_graphics/juce_graphics.h>

namespace
{
using namespace LayoutActionsTest;
using DispatchersTest::Invoke;
using JuceKelvoraLib::FakeComponent;
using JuceKelvoraLib::FakeSlider;
using JuceKelvoraLib::IClassicSliderLook;
using JuceKelvoraLib::KelvoraImageManager;
using JuceKelvoraLib::KnobMover;
using JuceKelvoraLib::DeclarativeUI::e_void_void;
namespace LayoutXml = JuceKelvoraLib::DeclarativeUI::LayoutXml;

// A knob as the animations read it.
class TestKnob : public SmartComponent, public IClassicSliderLook
{
public:
    // The values are set by the caller, so a test can give the knob any position, image count or
    // style without a parameter behind it.
    TestKnob(const std::string& name, float value, int imageNb, int style)
        : SmartComponent(name), mValue(value), mImageNb(imageNb), mStyle(style)
    {
    }
    float GetDisplayValue() const override { return mValue; }
    int GetImageNb() const override { return mImageNb; }
    int GetStyle() const override { return mStyle; }

    float mValue;
    int mImageNb;
    int mStyle;
};

// Gives each strip frame its own colour, so that one pixel tells which frame was drawn. Red is
// three times the frame number and fits a byte up to frame 85, which covers the 64 frames used
// here: frame 33 gives (99, 189, 231) and frame 43 gives (129, 169, 45).
juce::Colour FrameColour(int frame)
{
    return juce::Colour(static_cast<juce::uint8>(frame * 3), static_cast<juce::uint8>(255 - frame * 2),
                        static_cast<juce::uint8>(frame * 7 % 256));
}

class KnobMoverTest : public LayoutActionsTestBase
{
protected:
    void SetUp() override
    {
        LayoutActionsTestBase::SetUp();
        // Each test starts without a manager left by the previous one, and so without the images
        // it held.
        KelvoraImageManager::DeleteInstance();
    }
    void TearDown() override
    {
        // The manager goes before the cache is emptied: releaseUnusedImages drops just the images
        // that nobody else references, so those still held by the manager would stay.
        KelvoraImageManager::DeleteInstance();
        juce::ImageCache::releaseUnusedImages();
        LayoutActionsTestBase::TearDown();
    }
    // The asserts return from this helper alone, so a failed write marks the test as failed but
    // the caller runs on.
    void WritePng(const std::string& file, juce::Colour colour, int w, int h) const
    {
        juce::Image image(juce::Image::ARGB, w, h, true);
        image.clear(image.getBounds(), colour);
        juce::File target(mDir.Path() + "/" + file);
        // FileOutputStream appends to a file that exists, so an old image has to be deleted or the
        // new one would land behind it.
        target.deleteFile();
        juce::FileOutputStream stream(target);
        ASSERT_TRUE(stream.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
    }
    // Writes knob1.png, knob2.png and so on, numbered from 1. The tests load the strip under the
    // plain name knob.png, without a number.
    void WriteStrip(int frames) const
    {
        for (int frame = 1; frame <= frames; ++frame)
            WritePng("knob" + std::to_string(frame) + ".png", FrameColour(frame), 8, 8);
    }
    // Components "Box" (the container), knobs "K" and "D", a plain "Plain", then the action.
    bool BuildMover(const std::string& mover, float value = 0.8f)
    {
        // This replaces the builder, so it has to come before the widget factory is set; a factory
        // given to the previous builder would be lost with it.
        NewModelBuilder();
        mLayout->mCustomWidget = [value](const XmlTools::Node* element, const std::string& name) -> SmartComponent* {
            if (LayoutXml::NameOf(element) != "testknob")
                return nullptr;
            // The knob claims 64 images but has none loaded yet. A test that looks at pixels must
            // write the strip and call SetImageStrip on the knob itself.
            return new TestKnob(name, value, 64, IClassicSliderLook::kRotary);
        };
        return Build(R"(<components x="0" y="0" w="PW" h="PH">)" + Box("Box", 0, 0, 400, 200) +
                     R"(<testknob title="K" x="10" y="20" w="64" h="64"/><testknob title="D" x="100" y="20" w="64" h="64"/>)" +
                     Box("Plain", 200, 20, 50, 30) + "</components><actions>" + mover + "</actions>");
    }
    // Needs a successful build: the cast result is dereferenced at once, so the tests assert
    // BuildMover first.
    KnobMover& Mover() const { return *dynamic_cast<KnobMover*>(mLayout->FindAction("M")); }
    void Listen()
    {
        // The log listens to one mover object. A rebuild creates another, so Listen has to be
        // called again after each BuildMover.
        mLog.Listen(Mover(), "AnimationEnded");
        mLog.Listen(Mover(), "AnimationLastStep");
    }
    // Renders the component and its visible children into an image of its own size, so no window
    // is needed. The coordinates are relative to that component.
    static juce::Colour PixelOf(juce::Component& component, int x, int y)
    {
        return component.createComponentSnapshot(component.getLocalBounds()).getPixelAt(x, y);
    }
    // The title "M" is the one Mover() looks up, and the container is the "Box" that BuildMover
    // declares.
    static std::string Element(const std::string& attributes, const std::string& children)
    {
        return R"(<knob-mover title="M" component="Box" )" + attributes + ">" + children + "</knob-mover>";
    }
};

TEST_F(KnobMoverTest, ARotaryStandInDrawsTheFrameOfItsPosition)
{
    WriteStrip(64);
    TestKnob knob("K", 0.0f, 64, IClassicSliderLook::kRotary);
    knob.setSize(64, 64);
    ASSERT_TRUE(knob.SetImageStrip("image", mDir.Path() + "/knob.png"));
    FakeSlider fake(&knob);
    fake.setSize(64, 64);
    EXPECT_EQ(fake.getName(), "Fake K");
    struct SCase
    {
        float mValue;
        int mFrame;
    };
    // The expected frames fit 1 + floor(value * 64), limited to 64: 0.5 gives 33, 0.99 gives 63.36
    // and so 64, and 1.0 would give 65 without the limit.
    for (const SCase each : {SCase{0.5f, 33}, SCase{1.0f, 64}, SCase{0.0f, 1}, SCase{0.99f, 64}})
    {
        fake.mCurrentValue = each.mValue;
        EXPECT_EQ(PixelOf(fake, 32, 32), FrameColour(each.mFrame)) << each.mValue;
    }
}

TEST_F(KnobMoverTest, AVerticalFaderStandInDrawsItsSingleImageAlongItsHeight)
{
    // The image is 20 x 10 and the fader 40 wide, so it is drawn at twice its size, 40 x 20.
    WritePng("fader.png", juce::Colours::red, 20, 10);
    TestKnob fader("F", 0.0f, 0, IClassicSliderLook::kVerticalFader);
    fader.setSize(40, 200);
    ASSERT_TRUE(fader.SetImage("image", mDir.Path() + "/fader.png", true));
    FakeSlider fake(&fader);
    fake.setSize(40, 200);
    for (const float v : {0.0f, 0.25f, 1.0f})
    {
        fake.mCurrentValue = v;
        const juce::Image shot = fake.createComponentSnapshot(fake.getLocalBounds());
        // The drawn image is 20 high in a fader of 200, which leaves 180 of travel, with value 1
        // at the top: 0 gives 180, 0.25 gives 135 and 1 gives 0.
        const int top = static_cast<int>(180.0f * (1.0f - v));
        EXPECT_EQ(shot.getPixelAt(20, top + 1), juce::Colours::red) << v;
        // Column 35 and row top + 18 both lie outside the unscaled 20 x 10 image, so red here
        // shows that it was enlarged in both directions.
        EXPECT_EQ(shot.getPixelAt(35, top + 18), juce::Colours::red) << v;
        // Just below the drawn image nothing may be painted. At value 0 this is row 201, outside
        // the snapshot, where getPixelAt returns a transparent colour.
        EXPECT_EQ(shot.getPixelAt(20, top + 21).getAlpha(), 0) << v;
        // At value 1 the image touches the top edge and there is no row above it to look at.
        if (top > 1)
            EXPECT_EQ(shot.getPixelAt(20, top - 2).getAlpha(), 0) << v;
    }
}

TEST_F(KnobMoverTest, AStandInWhoseWidgetIsGoneDrawsNothing)
{
    WriteStrip(2);
    auto knob = std::make_unique<TestKnob>("K", 1.0f, 2, IClassicSliderLook::kRotary);
    ASSERT_TRUE(knob->SetImageStrip("image", mDir.Path() + "/knob.png"));
    auto plain = std::make_unique<SmartComponent>("P");
    FakeSlider fakeKnob(knob.get());
    FakeComponent fakePlain(plain.get());
    fakeKnob.setSize(16, 16);
    fakePlain.setSize(16, 16);
    fakeKnob.mCurrentValue = 1.0f;
    // Drawing is checked while the knob still lives; otherwise the empty pixels below could simply
    // mean that the strip had never loaded.
    EXPECT_EQ(PixelOf(fakeKnob, 8, 8), FrameColour(2));
    knob.reset();
    plain.reset();
    EXPECT_EQ(fakeKnob.GetSlider(), nullptr);
    EXPECT_EQ(PixelOf(fakeKnob, 8, 8).getAlpha(), 0);
    EXPECT_EQ(PixelOf(fakePlain, 8, 8).getAlpha(), 0);
}

// Drives the sweep by calling timerCallback directly instead of waiting for the timer. With N
// steps the animation ends on the Nth tick, and the last-step signal comes one tick earlier, so a
// sweep of one step sends no such signal.
TEST_F(KnobMoverTest, StepsSignalsAndPositionsOfASweep)
{
    struct SCase
    {
        const char* mSteps;
        const char* mType;
        std::vector<float> mValues;
        std::vector<std::string> mEventsPerTick;
    };
    // The knob stands at 0.8 and the sweep runs between that and the middle, 0.5. Two steps move
    // by 0.3 / 2 = 0.15, four steps by 0.075. The end position itself is not among the values:
    // hiding in four steps leaves the knob at 0.575 before the final tick.
    const SCase cases[] = {
        {"1", "show", {0.5f}, {"AnimationEnded"}},
        {"2", "show", {0.5f, 0.65f}, {"AnimationLastStep", "AnimationEnded"}},
        {"4", "hide", {0.8f, 0.725f, 0.65f, 0.575f}, {"", "", "AnimationLastStep", "AnimationEnded"}},
    };
    for (const SCase& each : cases)
    {
        ASSERT_TRUE(BuildMover(Element(std::string("time-ms=\"100\" nb-step=\"") + each.mSteps + "\" type=\"" +
                                           each.mType + "\"",
                                       R"(<knob title="K"/>)")))
            << Error();
        Listen();
        Invoke<e_void_void>(Mover(), "StartAnimation");
        FakeSlider& fake = *Mover().GetFakeSliders().front();
        EXPECT_TRUE(Find("Box")->isVisible());
        for (size_t tick = 0; tick < each.mEventsPerTick.size(); ++tick)
        {
            // The position is read before the tick, so entry 0 is where StartAnimation put the
            // knob and entry 1 is the result of the first tick.
            if (tick < each.mValues.size())
                EXPECT_NEAR(fake.mCurrentValue, each.mValues[tick], 1e-5f) << each.mSteps << " tick " << tick;
            Mover().timerCallback();
            const std::vector<std::string> events = TakeEvents();
            const std::string seen = events.empty() ? "" : events.front();
            EXPECT_EQ(seen, each.mEventsPerTick[tick]) << each.mSteps << " tick " << tick;
        }
        // The container is hidden at the end of a show sweep as well as of a hide sweep. The
        // counter is back at 0, so another start would run all the steps.
        EXPECT_FALSE(Find("Box")->isVisible()) << each.mSteps;
        EXPECT_FALSE(Mover().isTimerRunning()) << each.mSteps;
        EXPECT_EQ(Mover().GetStepCounter(), 0);
    }
}

// With five items the value picks an index from 0 to 4, and the position is that index over 4.
// Inverting counts from the other end: 0.75 is index 3, which becomes 1, so 0.25. The middle item
// stays where it is.
TEST(ClassicKnobPosition, ADiscreteKnobStandsOnItsItem)
{
    struct SCase
    {
        float mValue;
        bool mInverted;
        float mPosition;
    };
    // Five items: the third (value 0.5) and the fourth (value 0.75).
    for (const SCase each : {SCase{0.5f, false, 0.5f}, SCase{0.5f, true, 0.5f}, SCase{0.75f, false, 0.75f},
                             SCase{0.75f, true, 0.25f}, SCase{1.0f, false, 1.0f}, SCase{0.0f, true, 1.0f}})
        EXPECT_FLOAT_EQ(JuceKelvoraLib::ClassicKnobPosition(each.mValue, 5, 5, each.mInverted), each.mPosition)
            << each.mValue << " " << each.mInverted;
    // Without items the value passes through unchanged. A single item stands at 0, since there is
    // no range of items minus one to divide by.
    EXPECT_FLOAT_EQ(JuceKelvoraLib::ClassicKnobPosition(0.3f, 0, 0, false), 0.3f);
    EXPECT_FLOAT_EQ(JuceKelvoraLib::ClassicKnobPosition(0.9f, 1, 1, false), 0.0f);
}

TEST_F(KnobMoverTest, ADiscreteKnobSweepsToItsItemsPosition)
{
    NewModelBuilder();
    mLayout->mCustomWidget = [](const XmlTools::Node* element, const std::string& name) -> SmartComponent* {
        if (LayoutXml::NameOf(element) != "testknob")
            return nullptr;
        // The fourth of five items, inverted.
        return new TestKnob(name, JuceKelvoraLib::ClassicKnobPosition(0.75f, 5, 5, true), 64,
                            IClassicSliderLook::kRotary);
    };
    // The knob reports 0.25, the inverted position of the fourth item, and the sweep has to aim at
    // that instead of the raw value 0.75.
    ASSERT_TRUE(Build(R"(<components x="0" y="0" w="PW" h="PH">)" + Box("Box", 0, 0, 400, 200) +
                      R"(<testknob title="K" x="10" y="20" w="64" h="64"/></components><actions>)" +
                      Element(R"(time-ms="100" nb-step="4" type="show")", R"(<knob title="K"/>)") + "</actions>"))
        << Error();
    Invoke<e_void_void>(Mover(), "StartAnimation");
    EXPECT_FLOAT_EQ(Mover().GetFakeSliders().front()->mTargetValue, 0.25f);
}

TEST_F(KnobMoverTest, TheTickIntervalIsTheTimeOverTheSteps)
{
    // The division drops the remainder: 100 ms over 30 steps is 3.33 and gives 3.
    for (const auto& [time, steps, interval] : {std::tuple{"300", "10", 30}, std::tuple{"100", "30", 3}})
    {
        ASSERT_TRUE(BuildMover(Element(std::string("time-ms=\"") + time + "\" nb-step=\"" + steps + "\" type=\"show\"",
                                       R"(<knob title="K"/>)")))
            << Error();
        // A JUCE timer reports an interval of 0 until it runs, so the sweep has to be started
        // before the interval is read.
        Invoke<e_void_void>(Mover(), "StartAnimation");
        EXPECT_EQ(Mover().getTimerInterval(), interval) << time;
    }
}

TEST_F(KnobMoverTest, AStopKeepsTheCountSoARestartHasOnlyTheStepsLeft)
{
    ASSERT_TRUE(BuildMover(Element(R"(time-ms="100" nb-step="10" type="show")", R"(<knob title="K"/>)"))) << Error();
    Listen();
    Invoke<e_void_void>(Mover(), "StartAnimation");
    for (int i = 0; i < 3; ++i)
        Mover().timerCallback();
    Invoke<e_void_void>(Mover(), "StopAnimation");
    EXPECT_FALSE(Mover().isTimerRunning());
    // Stopping leaves the container on screen; it is the final tick that hides it.
    EXPECT_TRUE(Find("Box")->isVisible());
    Invoke<e_void_void>(Mover(), "StartAnimation");
    int animated = 0;
    // Three of the ten steps are spent, so seven remain. The limit of 20 keeps a sweep that never
    // hides its container from looping forever.
    while (Find("Box")->isVisible() && animated < 20)
    {
        Mover().timerCallback();
        ++animated;
    }
    EXPECT_EQ(animated, 7);
    EXPECT_EQ(TakeEvents().back(), "AnimationEnded");
}

TEST_F(KnobMoverTest, APlainComponentFadesInOverTheShowSweep)
{
    ASSERT_TRUE(BuildMover(Element(R"(time-ms="100" nb-step="4" type="show")", R"(<smartcomponent title="Plain"/>)")))
        << Error();
    FakeComponent& fake = *Mover().GetFakeComponents().front();
    EXPECT_EQ(fake.getBounds(), Find("Plain")->getBounds());
    EXPECT_EQ(fake.getParentComponent(), Find("Box"));
    Invoke<e_void_void>(Mover(), "StartAnimation");
    EXPECT_FLOAT_EQ(fake.getAlpha(), 0.0f);
    Mover().timerCallback();
    Mover().timerCallback();
    // Two ticks into a sweep of four steps the alpha is one quarter, not one half. The tolerance
    // is needed because JUCE keeps a component's alpha in eight bits, so 0.25 reads back as about
    // 0.251.
    EXPECT_NEAR(fake.getAlpha(), 0.25f, 0.01f);
}

TEST_F(KnobMoverTest, BuildErrors)
{
    struct SCase
    {
        const char* mAttributes;
        const char* mChildren;
        const char* mError;
    };
    // The type is matched with its case, so "Show" is refused. "Plain" exists but is no slider,
    // and the button element names the real knob K, so it is the element name that fails. A step
    // count of 0 is refused at build time, before a time could be divided by it.
    const SCase cases[] = {
        {R"(time-ms="100" nb-step="4" type="Show")", "",
         "Invalid type for knob mover: valid types are 'show' and 'hide'."},
        {R"(time-ms="100" nb-step="4" type="show")", R"(<knob title="Plain"/>)",
         "The child component Plain is not a slider."},
        {R"(time-ms="100" nb-step="4" type="show")", R"(<knob title="Nowhere"/>)",
         "The child component Nowhere has not been found."},
        {R"(time-ms="100" nb-step="4" type="show")", R"(<button title="K"/>)", "[Fake Animator] Unknown node button"},
        {R"(time-ms="100" nb-step="0" type="show")", "", "Invalid nb-step for knob mover M"},
        {R"(time-ms="100" type="show")", "", "nb-step"},
    };
    for (const SCase& each : cases)
    {
        EXPECT_FALSE(BuildMover(Element(each.mAttributes, each.mChildren))) << each.mError;
        // Looks for the text anywhere in the error, since the message may carry more around it.
        EXPECT_NE(Error().find(each.mError), std::string::npos) << Error();
    }
}

TEST_F(KnobMoverTest, AContainerOrKnobDeletedFirstIsNeverTouched)
{
    // The sweep has four steps and gets four ticks in all: one with everything in place, one
    // without the knob and two without the container, so even the final step runs on a container
    // that is gone.
    ASSERT_TRUE(BuildMover(Element(R"(time-ms="100" nb-step="4" type="hide")", R"(<knob title="K"/>)"))) << Error();
    Invoke<e_void_void>(Mover(), "StartAnimation");
    Mover().timerCallback();
    // The root is fetched while Box still exists, because it is needed to remove both the knob and
    // Box.
    SmartComponent* root = Find("Box")->FindSmartComponentParent();
    root->RemoveChildWithRelativeBounds(Find("K"));
    EXPECT_EQ(Mover().GetFakeSliders().front()->GetSlider(), nullptr);
    Mover().timerCallback();
    root->RemoveChildWithRelativeBounds(Find("Box"));
    EXPECT_EQ(Mover().GetContainer(), nullptr);
    Mover().timerCallback();
    Mover().timerCallback();
    // A fresh start and the destruction of the action must also cope with the missing container.
    Invoke<e_void_void>(Mover(), "StartAnimation");
    DestroyAction("M");
}

TEST_F(KnobMoverTest, ASnapshotShowsTheStandInsDuringARunAndNothingAfterIt)
{
    WriteStrip(64);
    ASSERT_TRUE(BuildMover(Element(R"(time-ms="100" nb-step="3" type="show")", R"(<knob title="K"/>)"), 1.0f)) << Error();
    ASSERT_TRUE(Find("K")->SetImageStrip("image", mDir.Path() + "/knob.png"));
    SmartComponent& root = *Find("Box")->FindSmartComponentParent();
    // The real knob itself paints nothing here: what shows is the stand-in.
    Invoke<e_void_void>(Mover(), "StartAnimation");
    // The pixel (42, 52) is the centre of the knob in root coordinates: 10 + 32 and 20 + 32. The
    // sweep from 0.5 to 1 in three steps begins at frame 33 and stands at 0.667 after one tick;
    // 0.667 * 64 is 42.7, so frame 43.
    EXPECT_EQ(PixelOf(root, 42, 52), FrameColour(33));
    Mover().timerCallback();
    EXPECT_EQ(PixelOf(root, 42, 52), FrameColour(43));
    Mover().timerCallback();
    Mover().timerCallback();
    EXPECT_FALSE(Find("Box")->isVisible());
    EXPECT_NE(PixelOf(root, 42, 52), FrameColour(43));
}
} // namespace
