// The voice modulator: which child a change lights in each mode, how lit children go out,
// and that a hidden modulator leaves its children alone. The modulator shows only in a
// window, so these tests put one on the display.
#include "IndicatorTestSupport.h"

#include "../../../support/DisplayLock.h"

#include "jucekelvoralib/src/widgets/indicators/VoiceModulator.h"

#include <limits>

using IndicatorTest::IndicatorFixture;
using JuceKelvoraLib::VoiceModulator;
namespace UI = JuceKelvoraLib::DeclarativeUI;

namespace
{
// Differs from each child's own colour, so a lit child can be told from one that is out.
constexpr uint32_t kActive = 0xFF00FF00u;

class VoiceModulatorTest : public IndicatorFixture
{
protected:
    // Eight children, each with its own foreground colour 0xFF00000k.
    std::unique_ptr<VoiceModulator> MakeModulator(const std::vector<uint32_t>& ids, bool onScreen = true)
    {
        // The parameters get their names before the modulator is made from their ids.
        for (uint32_t id : ids)
            Param(id).mName = "Voice " + std::to_string(id);
        // The flag chooses the mode: a single id lights a child by its value, several ids stand
        // for one child each.
        auto modulator = std::make_unique<VoiceModulator>("mod", mBuilder.get(), ids, ids.size() > 1,
                                                          juce::Colour(kActive));
        for (int i = 0; i < 8; ++i)
        {
            mChildren.push_back(std::make_unique<UI::SmartComponent>("voice" + std::to_string(i)));
            mChildren.back()->SetForegroundColour(juce::Colour(0xFF000000u + static_cast<uint32_t>(i)));
            mChildren.back()->setBounds(i * 10, 0, 10, 10);
            modulator->addAndMakeVisible(*mChildren.back());
        }
        // Comes after the loop, since the modulator can take stock of its children only once they
        // have been added.
        modulator->UpdateAfterChildrenLoading();
        modulator->setBounds(0, 0, 80, 10);
        // Without a window the modulator does not count as showing, even though setVisible(true)
        // is called on it; the hidden case relies on that.
        if (onScreen)
            modulator->addToDesktop(0);
        modulator->setVisible(true);
        return modulator;
    }
    // The value is stored before the call because the modulator is told only which parameter
    // changed.
    void Change(VoiceModulator& modulator, uint32_t id, float value)
    {
        Param(id).mValue = value;
        modulator.OnParamValueChanged(id);
    }
    static std::vector<int> Lit(const VoiceModulator& modulator)
    {
        std::vector<int> lit;
        for (int i = 0; i < 8; ++i)
            if (modulator.IsLit(i))
                lit.push_back(i);
        return lit;
    }
    // Counts from the front of mChildren, so it reads the first modulator's children if a test
    // makes two.
    uint32_t Colour(int child) const { return mChildren[static_cast<size_t>(child)]->GetForegroundColour().getARGB(); }

    HostFakes::DisplayLock mLock;
    // addAndMakeVisible takes no ownership, so the children live here and outlast a modulator held
    // in a test's local variable.
    std::vector<std::unique_ptr<UI::SmartComponent>> mChildren;
};
} // namespace

// Comparing with a list of one child also proves that each change puts the previous child out. The
// value 1.0 lights the last child, 7, and does not run past the end.
TEST_F(VoiceModulatorTest, OneParameterLightsTheChildAtItsPositionNeedsDisplay)
{
    auto modulator = MakeModulator({1});
    const struct
    {
        float mValue;
        int mChild;
    } cases[] = {{0.0f, 0}, {0.5f, 4}, {1.0f, 7}, {0.3f, 2}};
    for (const auto& c : cases)
    {
        Change(*modulator, 1, c.mValue);
        EXPECT_EQ(Lit(*modulator), std::vector<int>{c.mChild}) << c.mValue;
        EXPECT_EQ(Colour(c.mChild), kActive) << c.mValue;
    }
    EXPECT_TRUE(modulator->isTimerRunning());
    EXPECT_EQ(modulator->getTimerInterval(), VoiceModulator::kLitMs);
}

// The place of the id in the list picks the child: 12 is at index 2 and 19 at index 9, which wraps
// to 9 - 8 = 1. Only a value of 1 lights a child. A lower one puts it out unless it was the last
// lit, and that one waits for the timer.
TEST_F(VoiceModulatorTest, AParameterPerChildLightsItAtOneNeedsDisplay)
{
    auto modulator = MakeModulator({10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    Change(*modulator, 12, 1.0f);
    Change(*modulator, 13, 1.0f);
    EXPECT_EQ(Lit(*modulator), (std::vector<int>{2, 3}));

    Change(*modulator, 12, 0.5f);
    EXPECT_EQ(Lit(*modulator), std::vector<int>{3}) << "another lit child goes out below 1";

    Change(*modulator, 13, 0.5f);
    EXPECT_EQ(Lit(*modulator), std::vector<int>{3}) << "the last lit one only restarts its time";
    EXPECT_EQ(modulator->getTimerInterval(), VoiceModulator::kLitMs);

    Change(*modulator, 19, 1.0f);
    EXPECT_EQ(Lit(*modulator), (std::vector<int>{1, 3})) << "parameter 9 wraps to child 1";
}

// There is one saved colour for all children. Lighting child 2 saves 0xFF000002, lighting child 5
// replaces that with 0xFF000005, and the timer then gives this one to both.
TEST_F(VoiceModulatorTest, TheTimerPutsEveryLitChildOutWithTheSharedSavedColourNeedsDisplay)
{
    auto modulator = MakeModulator({10, 11, 12, 13, 14, 15, 16, 17});
    Change(*modulator, 12, 1.0f);
    Change(*modulator, 15, 1.0f);
    // Called directly in place of waiting for kLitMs; it also has to stop the timer, as nothing is
    // left to put out.
    modulator->timerCallback();
    EXPECT_TRUE(Lit(*modulator).empty());
    EXPECT_FALSE(modulator->isTimerRunning());
    // The colour saved last is child 5's, and both take it.
    EXPECT_EQ(Colour(2), 0xFF000005u);
    EXPECT_EQ(Colour(5), 0xFF000005u);
}

TEST_F(VoiceModulatorTest, AHiddenModulatorOrAValueThatIsNotFiniteChangesNothingNeedsDisplay)
{
    // The same change to 0.5 lights child 4 when the modulator is on the display, as the second
    // half shows.
    auto hidden = MakeModulator({1}, false);
    Change(*hidden, 1, 0.5f);
    EXPECT_TRUE(Lit(*hidden).empty());
    EXPECT_FALSE(hidden->isTimerRunning());
    // MakeModulator appends to mChildren, so the first eight are dropped before the next eight are
    // made.
    mChildren.clear();

    auto modulator = MakeModulator({1});
    Change(*modulator, 1, 0.5f);
    // Child 4 stays lit from the change before: the bad value neither moves the light nor puts it
    // out.
    Change(*modulator, 1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Lit(*modulator), std::vector<int>{4});
    EXPECT_TRUE(LogHas("mod: a value that is not finite is ignored"));
}
