// The XY pin: its place in its pad shows both values, a drag writes them from the place, and on
// screen a parameter change after the first placement glides the pin over "time-ms".

#include "XYTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/widgets/xy/XYParameterPin.h"


namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::XYParameterPin;
using namespace XYTest;

namespace
{
// The pad is a plain parent that the test owns next to the pin, as the pin's place only has a
// meaning inside a parent. Time comes from mNow, so a glide advances only when a test moves the
// clock and calls the timer by hand.
class XYParameterPinTest : public XYFixture
{
protected:
    void SetUp() override
    {
        XYFixture::SetUp();
        mWidgetName = "P";
    }
    void TearDown() override
    {
        if (mPad != nullptr)
        {
            // The pin is detached from the pad before either is destroyed, and both are gone
            // before the base fixture tears down.
            mPad->removeFromDesktop();
            mPad->removeAllChildren();
        }
        mPin.reset();
        mPad.reset();
        XYFixture::TearDown();
    }

    // A pin of 20 x 20 in a pad of the given size.
    XYParameterPin& MakePin(const std::string& attributes = "", int padWidth = 200, int padHeight = 100)
    {
        // Each call replaces pad and pin, so references from an earlier call end here.
        mPad = std::make_unique<UI::SmartComponent>("Pad");
        mPad->setBounds(0, 0, padWidth, padHeight);
        mPin = Make<XYParameterPin>("<xyparameterpin " + attributes + ">" + TwoParams() + "</xyparameterpin>",
                                    &XYParameterPin::Create, 20, 20);
        mPad->addAndMakeVisible(*mPin);
        // The lambda reads mNow at each call, so a test moves the pin's time just by changing the
        // member.
        mPin->SetClock([this] { return mNow; });
        return *mPin;
    }
    void Set(float x, float y)
    {
        // The values go straight into the model and leave no "set" line in the log. Announcing X
        // alone is enough for the pin to take up both axes.
        Param(kX).mValue = x;
        Param(kY).mValue = y;
        mPin->OnParamValueChanged(kX);
    }
    bool Open() { return ShowOnDesktop(*mPad, *mPin); }

    std::unique_ptr<UI::SmartComponent> mPad;
    std::unique_ptr<XYParameterPin> mPin;
    int64_t mNow = 1000;
};
} // namespace

TEST_F(XYParameterPinTest, TheValuesPlaceThePinInItsPad)
{
    const struct
    {
        float mX;
        float mY;
        juce::Point<int> mPlace;
    } cases[] = {{0.5f, 0.5f, {90, 40}}, {1.0f, 0.0f, {180, 80}}, {0.0f, 1.0f, {0, 0}}};
    // The travel is the pad's size less the pin's, here 180 x 80, and Y runs upwards: 0.5 and 0.5
    // give (90, 40), while Y 0 puts the pin at the bottom, at 80.
    for (const auto& c : cases)
    {
        XYParameterPin& pin = MakePin();
        Set(c.mX, c.mY);
        EXPECT_EQ(pin.getPosition(), c.mPlace) << c.mX << ", " << c.mY;
        EXPECT_EQ(pin.getWidth(), 20);
    }
}

TEST_F(XYParameterPinTest, ADragWritesBothValuesClampedToThePad)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    XYParameterPin& pin = MakePin(R"(time-ms="200")");
    Set(0.0f, 0.5f);
    ASSERT_EQ(pin.getPosition(), juce::Point<int>(0, 40));
    Model().Take();
    // Event positions are relative to the pin, so this moves it 300 to the right; x is held at the
    // travel of 180, which is X = 1. Y has not moved but is written all the same: 1 - 40 / 80 =
    // 0.5.
    PressAndDrag(pin, left, 5, 5, 305, 5);
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"set 1 1", "set 2 0.5"})) << "no notification, no gesture";
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(180, 40)) << "placed at once despite the glide time";

    // The pin is 205 higher than its y of 40 would allow, so it stops at the top edge.
    PressAndDrag(pin, left, 5, 5, 5, -200);
    EXPECT_FLOAT_EQ(Param(kY).mValue, 1.0f);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(180, 0));
}

TEST_F(XYParameterPinTest, UnderAPlainComponentThePinTravelsInThatComponent)
{
    // A plain 100 x 100 pad inside a 400 x 400 smart one: the pin's place and drag follow the
    // pad it sits in, not its smart ancestor.
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    XYParameterPin& pin = MakePin("", 400, 400);
    juce::Component plain;
    plain.setBounds(0, 0, 100, 100);
    mPad->addAndMakeVisible(plain);
    pin.setSize(10, 10);
    // Adding the pin here takes it out of mPad, its parent until now.
    plain.addAndMakeVisible(pin);
    Set(0.5f, 0.5f);
    // The travel in the plain pad is 90, so the pin's corner is at (45, 45). Measured against the
    // 400 x 400 ancestor the centre would be at 200.
    EXPECT_EQ(pin.getBounds().getCentre(), juce::Point<int>(50, 50));

    Model().Take();
    // Moves the pin by exactly what is left to the right edge: 100 - 55 = 45, to x 90 of a travel
    // of 90.
    PressAndDrag(pin, left, 5, 5, 5 + 100 - pin.getRight(), 5);
    EXPECT_EQ(pin.getRight(), plain.getWidth());
    EXPECT_FLOAT_EQ(Param(kX).mValue, 1.0f);
    // The plain pad is local and goes at the end of the test, while the pin lives on in the
    // fixture until TearDown.
    plain.removeChildComponent(&pin);
}

TEST_F(XYParameterPinTest, AnAxisWithoutTravelIsNotWritten)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    // The pad is as wide as the pin, so the horizontal travel is 0 and no X can be worked out from
    // a place. Y still has a travel of 80 and is written.
    XYParameterPin& pin = MakePin("", 20, 100);
    Set(0.3f, 0.5f);
    Model().Take();
    PressAndDrag(pin, left, 5, 5, 25, 5);
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"set 2 0.5"}));
    EXPECT_FLOAT_EQ(Param(kX).mValue, 0.3f);
}

TEST_F(XYParameterPinTest, ABadGlideTimeOrOneParameterIsRefused)
{
    // BuildFailure cuts the text at its last opening bracket, so the messages are compared without
    // the code position.
    EXPECT_EQ(BuildFailure<XYParameterPin>(R"(<xyparameterpin time-ms="abc">)" + TwoParams() + "</xyparameterpin>",
                                           &XYParameterPin::Create),
              "xyparameterpin P: time-ms is not a number: abc");
    EXPECT_EQ(BuildFailure<XYParameterPin>(R"(<xyparameterpin param="PX"/>)", &XYParameterPin::Create),
              "xyparameterpin P: 2 parameters expected, got 1");
}

TEST_F(XYParameterPinTest, OnScreenAChangeGlidesAndTheTimerStopsAtTheTargetNeedsDisplay)
{
    XYParameterPin& pin = MakePin(R"(time-ms="200")");
    ASSERT_TRUE(Open());
    // A pin never placed yet, not even by a layout, is placed at once by its first change.
    XYParameterPin unplaced("Q", mBuilder.get(), {kX, kY});
    unplaced.SetGlideTime(200);
    mPad->addAndMakeVisible(unplaced);
    Param(kX).mValue = 1.0f;
    Param(kY).mValue = 0.0f;
    unplaced.OnParamValueChanged(kX);
    // With no size of its own the pin has the whole pad as travel, so X 1 and Y 0 land on the
    // pad's far corner.
    EXPECT_EQ(unplaced.getPosition(), juce::Point<int>(200, 100)) << "the pin is 0 x 0";
    EXPECT_FALSE(unplaced.IsGliding());
    mPad->removeChildComponent(&unplaced);

    Set(0.0f, 1.0f);
    // A jump of 1000 ms is well past the 200 ms glide, so a single timer call brings the pin to
    // its start place. The clock is then set back so that the next glide begins at mNow.
    pin.SetClock([this] { return mNow + 1000; });
    pin.GetGlideTimer()->timerCallback();
    pin.SetClock([this] { return mNow; });
    ASSERT_EQ(pin.getPosition(), juce::Point<int>(0, 0));
    ASSERT_FALSE(pin.IsGliding());

    Set(1.0f, 0.0f);
    EXPECT_TRUE(pin.IsGliding());
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(0, 0)) << "the glide starts where the pin is";
    // 100 of 200 ms covers half the way from (0, 0) to (180, 80).
    mNow += 100;
    pin.GetGlideTimer()->timerCallback();
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(90, 40)) << "half-way at 100 ms";
    mNow += 100;
    pin.GetGlideTimer()->timerCallback();
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(180, 80));
    EXPECT_FALSE(pin.IsGliding()) << "the timer stops at the target";

    Set(0.0f, 1.0f);
    ASSERT_TRUE(pin.IsGliding());
    mPad->removeFromDesktop();
    // The clock has not moved since the glide began, so it is the hidden state and not elapsed
    // time that sends the pin straight to its target.
    pin.GetGlideTimer()->timerCallback();
    EXPECT_FALSE(pin.IsGliding()) << "no glide while nothing shows";
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(0, 0));
}

TEST_F(XYParameterPinTest, OnScreenAZeroOrNegativeGlideTimeNeverGlidesNeedsDisplay)
{
    for (const char* time : {"0", "-50"})
    {
        XYParameterPin& pin = MakePin(std::string("time-ms=\"") + time + "\"");
        ASSERT_TRUE(Open());
        // The first change makes sure the pin has been placed, as a first placement never glides.
        // Only the second one tests the glide time.
        Set(0.0f, 1.0f);
        Set(1.0f, 0.0f);
        EXPECT_FALSE(pin.IsGliding()) << time;
        EXPECT_EQ(pin.getPosition(), juce::Point<int>(180, 80)) << time;
        // The window must be off the desktop before the next MakePin destroys this pad.
        mPad->removeFromDesktop();
    }
}

TEST_F(XYParameterPinTest, AFailingWriteInADragIsLogged)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    XYParameterPin& pin = MakePin();
    Set(0.0f, 0.5f);
    // X is written first, so its exception ends the drag before the pin is moved; otherwise it
    // would be at (20, 40). The drag handler catches it, as an exception must not leave a mouse
    // event.
    Param(kX).mThrows = true;
    EXPECT_NO_THROW(PressAndDrag(pin, left, 5, 5, 25, 5));
    EXPECT_EQ(CountLogged("gui", "error", "P mouseDrag: parameter 1 is gone"), 1);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(0, 40));
}

TEST_F(XYParameterPinTest, ThePinNeverAsksForItsBoundsToBeSaved)
{
    XYParameterPin& pin = MakePin();
    // The request is made explicitly, so the false below is the pin's own answer and not just an
    // unset default.
    pin.SetShouldSaveBounds(true);
    EXPECT_FALSE(pin.ShouldSaveBounds());
    EXPECT_FALSE(pin.GetAttributesMap().GetEntry("should-save-bounds").mGetter(pin).ToBool())
        << "the attribute table answers the same";
}
