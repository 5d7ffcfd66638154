// The component flasher: a colour tinted towards the flash colour and faded back, tick by
// tick; colours changed by others mid-flash, several components, deleted components, and the
// rates and names a layout may get wrong.

#include "ActionsTestSupport.h"
#include "DispatchersTestSupport.h"

#include "jucekelvoralib/src/widgets/effects/ComponentFlasher.h"

#include <gmock/gmock.h>

#include <memory>

namespace
{
using namespace ActionTest;
using JuceKelvoraLib::ComponentFlasher;
using ::testing::HasSubstr;

// Written as 0xAARRGGBB and all fully opaque. Alpha thus plays no part in the expected mixes, and
// a channel that differs points to the proportion.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFF0000FFu;

class ComponentFlasherTest : public ActionTestBase
{
protected:
    // Components have to be made before this is called, because Create looks up each child's title
    // and throws when there is none. The parsed element dies on return while the flasher lives on,
    // and the raw pointer from Create is owned from here by the unique_ptr.
    std::unique_ptr<ComponentFlasher> Build(const std::string& attributes, const std::string& children)
    {
        Element xml("<component-flasher " + attributes + ">" + children + "</component-flasher>");
        return std::unique_ptr<ComponentFlasher>(ComponentFlasher::Create(xml.Root(), "F", mShared));
    }
    std::string BuildError(const std::string& attributes, const std::string& children)
    {
        return Thrown([&] { Build(attributes, children); });
    }
    static std::string Child(const std::string& title, const std::string& extra = "")
    {
        // The title goes into the XML unescaped, so it must hold no quotes or markup. The extra
        // text is placed inside the tag as further attributes.
        return "<smartcomponent title=\"" + title + "\" flash-type=\"bg-color\" " + extra + "/>";
    }
    // The colour is set before a flash starts, since that is when the flasher saves the colour it
    // will go back to.
    RecordingComponent& Coloured(const std::string& name, uint32_t argb)
    {
        RecordingComponent& component = Make(name);
        component.SetBgColour(juce::Colour(argb));
        return component;
    }
    static uint32_t Bg(const SmartComponent& component) { return component.GetBgColour().getARGB(); }
    // Expected colours come from JUCE's own interpolation, so its rounding of each channel is part
    // of the expectation instead of being worked out by hand.
    static uint32_t Between(uint32_t from, uint32_t to, float proportion)
    {
        return juce::Colour(from).interpolatedWith(juce::Colour(to), proportion).getARGB();
    }
};

TEST_F(ComponentFlasherTest, StepCountsAndTheTickFollowTheRateAndTheFades)
{
    // Fades are in milliseconds and the rate is in ticks per second. With nothing given, a 1000 ms
    // fade-out at 20 ticks per second makes 20 steps of 50 ms. A 10 ms fade-out is shorter than
    // one tick but still takes 1 step, while a missing fade-in takes none. At 30 ticks per second,
    // "100*2" is evaluated to 200 ms and gives 6 steps, 500 ms gives 15, and the interval 1000 /
    // 30 is cut to 33.
    const struct
    {
        const char* attributes;
        uint32_t fadeIn, fadeOut;
        int intervalMs;
    } cases[] = {
        {"", 0, 20, 50},
        {R"(fade-out="10")", 0, 1, 50},
        {R"(fade-in="100")", 2, 20, 50},
        {R"(refresh-rate="30" fade-in="100*2" fade-out="500")", 6, 15, 33},
    };
    for (const auto& c : cases)
    {
        auto flasher = Build(c.attributes, "");
        EXPECT_EQ(flasher->mFadeInSteps, c.fadeIn) << c.attributes;
        EXPECT_EQ(flasher->mFadeOutSteps, c.fadeOut) << c.attributes;
        EXPECT_EQ(flasher->GetIntervalMs(), c.intervalMs) << c.attributes;
    }
}

TEST_F(ComponentFlasherTest, WithoutFadeInTheFlashStartsAtThePeakAndFadesBackInTwentyTicks)
{
    RecordingComponent& a = Coloured("A", kBlack);
    auto flasher = Build(R"(refresh-rate="20" fade-in="0" fade-out="1000")", Child("A"));
    // With no fade-in steps the peak is written by FlashAll itself, before any tick.
    flasher->FlashAll();
    EXPECT_EQ(Bg(a), kWhite);
    EXPECT_TRUE(flasher->IsFlashing());
    for (int tick = 1; tick <= 20; ++tick)
    {
        flasher->timerCallback();
        // The share of white left is the number of remaining steps times 1/20: tick 5 leaves 15
        // steps, so 0.75. It is written as a product because a float division of the same numbers
        // may round differently and move a channel by one.
        EXPECT_EQ(Bg(a), Between(kBlack, kWhite, (1.0f / 20.0f) * static_cast<float>(20 - tick))) << tick;
    }
    EXPECT_EQ(Bg(a), kBlack);
    // Tick 20 writes proportion 0, which is the original colour, but the flash still counts as
    // running. It takes tick 21 to end it, so a loop meant to outlast a flash needs at least 21
    // ticks here.
    EXPECT_TRUE(flasher->IsFlashing());
    flasher->timerCallback();
    EXPECT_FALSE(flasher->IsFlashing());
    EXPECT_EQ(Bg(a), kBlack);
}

TEST_F(ComponentFlasherTest, AFadeInRisesToThePeakBeforeTheFadeOut)
{
    RecordingComponent& a = Coloured("A", kBlack);
    auto flasher = Build(R"(fade-in="100" flash-color="FFFFFFFF")", Child("A"));
    flasher->FlashAll();
    // A fade-in of 100 ms is 2 steps, so the flash begins at proportion 0 and the colour has not
    // moved yet. Tick 1 gives half, tick 2 the peak, and tick 3 is already the first fade-out
    // step, at 19/20.
    EXPECT_EQ(Bg(a), kBlack);
    flasher->timerCallback();
    const juce::Colour half = a.GetBgColour();
    // Half of 255 is 127.5, so either neighbour is accepted.
    for (juce::uint8 channel : {half.getRed(), half.getGreen(), half.getBlue()})
        EXPECT_TRUE(channel == 127 || channel == 128) << int(channel);
    flasher->timerCallback();
    EXPECT_EQ(Bg(a), kWhite);
    flasher->timerCallback();
    EXPECT_EQ(Bg(a), Between(kBlack, kWhite, (1.0f / 20.0f) * 19.0f));
}

// The alpha of flash-color is the strength of the peak and not a transparency. 80FF0000 has alpha
// 0x80 = 128, so the peak mixes 128/255, about 0.5, of opaque red into the blue.
TEST_F(ComponentFlasherTest, AComponentsOwnFlashColourSetsItsColourAndStrength)
{
    RecordingComponent& a = Coloured("A", kBlue);
    auto flasher = Build("", Child("A", R"(flash-color="80FF0000")"));
    flasher->FlashAll();
    EXPECT_EQ(Bg(a), Between(kBlue, 0xFFFF0000u, 128.0f / 255.0f));
}

TEST_F(ComponentFlasherTest, TheOtherColoursOfAComponentFlashThroughTheirOwnFields)
{
    RecordingComponent& a = Make("A");
    a.SetForegroundColour(juce::Colour(kBlack));
    a.SetTextColour(juce::Colour(kBlack));
    auto flasher = Build("", R"(<smartcomponent title="A" flash-type="fg-color"/>)");
    // B is added in code instead of through a child element, so both ways of registering a
    // component run in one flash. A flashes only its foreground, and its equally black text colour
    // must stay as it was.
    flasher->AddComponent(&Make("B"), ComponentFlasher::kText);
    flasher->FlashAll();
    EXPECT_EQ(a.GetForegroundColour().getARGB(), kWhite);
    EXPECT_EQ(a.GetEnabledTextColour().getARGB(), kBlack);
    SmartComponent& b = *mShared.mComponents.at("B");
    EXPECT_EQ(b.GetEnabledTextColour().getARGB(), kWhite);
    EXPECT_EQ(b.GetTextColour().getARGB(), kWhite) << "the drawn text colour follows";
    flasher->StopFlashing();
    EXPECT_EQ(a.GetForegroundColour().getARGB(), kBlack);
    EXPECT_EQ(b.GetTextDisabledColour().getARGB(), UI::kUnsetColour) << "no flash step left as the disabled colour";
}

TEST_F(ComponentFlasherTest, AColourSetByOthersMidFlashIsLeftAloneUntilTheNextFlash)
{
    RecordingComponent& a = Coloured("A", kBlack);
    auto flasher = Build("", Child("A"));
    flasher->FlashAll();
    flasher->timerCallback();
    a.SetBgColour(juce::Colour(kBlue));
    // 25 ticks outlast the 20 fade-out steps and the closing tick, so blue has to survive the rest
    // of the flash and its end.
    for (int tick = 0; tick < 25; ++tick)
        flasher->timerCallback();
    EXPECT_EQ(Bg(a), kBlue);
    flasher->StopFlashing();
    EXPECT_EQ(Bg(a), kBlue) << "not restored either";

    // The saved colour is taken anew at each start: stopping now gives blue, where the black from
    // the first flash would show a stale save.
    flasher->FlashAll();
    EXPECT_EQ(Bg(a), kWhite);
    flasher->StopFlashing();
    EXPECT_EQ(Bg(a), kBlue) << "the next flash saved the new colour";
}

TEST_F(ComponentFlasherTest, FlashingOneComponentRestoresAnotherMidFlash)
{
    RecordingComponent& a = Coloured("A", kBlack);
    RecordingComponent& b = Coloured("B", kBlue);
    RecordingComponent& stranger = Coloured("C", kBlack);
    auto flasher = Build("", Child("A") + Child("B"));
    // C exists but was not given to this flasher, so the request starts nothing.
    flasher->Flash(&stranger);
    EXPECT_FALSE(flasher->IsFlashing());
    EXPECT_EQ(Bg(stranger), kBlack);

    flasher->Flash(&a);
    flasher->timerCallback();
    // Makes sure A has really left black, at 19/20 of the way to white, so that black after the
    // next call can only come from a restore.
    EXPECT_NE(Bg(a), kBlack);
    flasher->Flash(&b);
    EXPECT_EQ(Bg(a), kBlack);
    EXPECT_EQ(Bg(b), kWhite);
    flasher->timerCallback();
    EXPECT_EQ(Bg(a), kBlack) << "only the flashed one animates";
}

TEST_F(ComponentFlasherTest, TheSlotsFlashEveryComponent)
{
    RecordingComponent& a = Coloured("A", kBlack);
    RecordingComponent& b = Coloured("B", kBlack);
    auto flasher = Build("", Child("A") + Child("B"));
    for (const char* slot : {"FlashComponents", "FlashComponentsInt"})
    {
        // On the second pass this returns both components to black, so the white seen afterwards
        // comes from the slot under test. The value 3 sent to the int slot does not choose a
        // component: both flash, although there are only two.
        flasher->StopFlashing();
        if (std::string(slot) == "FlashComponents")
            DispatchersTest::Invoke<UI::e_void_void>(*flasher, slot);
        else
            DispatchersTest::Invoke<UI::e_void_int>(*flasher, slot, 3);
        EXPECT_EQ(Bg(a), kWhite) << slot;
        EXPECT_EQ(Bg(b), kWhite) << slot;
    }
}

TEST_F(ComponentFlasherTest, ADeletedComponentIsNeverWrittenAgain)
{
    Coloured("A", kBlack);
    RecordingComponent& b = Coloured("B", kBlack);
    auto flasher = Build("", Child("A") + Child("B"));
    flasher->FlashAll();
    // A goes while the flash is running and the flasher still lists it. The ticks, a new flash and
    // the stop each pass over it again, and only B can be checked afterwards, since a write to A
    // would touch freed memory.
    Destroy("A");
    for (int tick = 0; tick < 22; ++tick)
        flasher->timerCallback();
    flasher->FlashAll();
    flasher->StopFlashing();
    EXPECT_EQ(Bg(b), kBlack);
}

TEST_F(ComponentFlasherTest, BadRatesFadesAndNamesAreRefused)
{
    Make("A");
    const struct
    {
        const char* attributes;
        // A std::string and not a pointer, because Child returns a temporary that would be gone
        // before the loop reads it.
        std::string children;
        const char* message;
    } cases[] = {
        {R"(refresh-rate="0")", "", "[ComponentFlasher] F: invalid refresh-rate"},
        {R"(refresh-rate="1001")", "", "[ComponentFlasher] F: invalid refresh-rate"},
        {R"(fade-out="1000000000")", "", "[ComponentFlasher] F: invalid fade-out"},
        {R"(fade-in="0-1")", "", "[ComponentFlasher] F: invalid fade-in"},
        {"", R"(<smartcomponent title="A" flash-type="border"/>)", "Unknown flash-type in component-flasher F: border"},
        {"", Child("Nobody"), "[ComponentFlasher] Unknown component Nobody"},
        {"", R"(<smartcomponent flash-type="bg-color"/>)", "Attribute (title) required not defined"},
        {"", R"(<smartcomponent title="A"/>)", "Attribute (flash-type) required not defined"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(BuildError(c.attributes, c.children), HasSubstr(c.message)) << c.attributes << c.children;
}
} // namespace
