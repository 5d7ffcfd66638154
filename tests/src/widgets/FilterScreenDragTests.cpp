// Dragging on a filter screen with synthetic mouse events: the 16-pixel threshold, the axis
// lock and its hysteresis, the edit per pixel and its limits, the gesture around a drag, and
// an axis whose role the layout left unbound.

#include "ProductWidgetTestSupport.h"

#include "src/widgets/CombFilterScreen.h"
#include "src/widgets/MultiModeBiquadScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace ProductWidgetTest
{
namespace
{
using JuceKelvoraLib::Vexo::CombFilterScreen;
using JuceKelvoraLib::Vexo::IFilterScreen;
using JuceKelvoraLib::Vexo::MultiModeBiquadScreen;

// Halfway up the range, which leaves room to drag either way without meeting a limit.
constexpr float kStart = 0.5f;
// Change per dragged pixel: the full range takes 750 pixels, so 10 pixels move a value from 0.5 to
// about 0.5133.
constexpr float kStep = 1.0f / 750.0f;

// Mouse handlers are called directly with made-up events, and results are read from what the
// generator recorded: the writes, the value and the begin and end of gestures.
class FilterScreenDragTest : public UiTest::JuceUiTest
{
protected:
    // A release puts the shared pointer back where the drag began: window tests of other
    // processes must not have it moved under them.
    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        // Taken after the base set-up and given back before the base tear-down, so the lock covers
        // the whole test body.
        mDisplay.emplace();
    }
    void TearDown() override
    {
        mDisplay.reset();
        UiTest::JuceUiTest::TearDown();
    }

    std::unique_ptr<IFilterScreen> Screen(std::vector<uint32_t> ids, std::vector<std::string> roles)
    {
        // Only the bound parameters are set to kStart, so a test that needs another start value
        // must set it after this call.
        for (uint32_t id : ids)
            mGenerator.mParams[id].mValue = kStart;
        auto screen = std::make_unique<MultiModeBiquadScreen>("filter", &mGenerator, ids, roles, true);
        screen->setSize(200, 100);
        return screen;
    }
    std::unique_ptr<IFilterScreen> Full()
    {
        return Screen({kCutoff, kResonance, kCutoffCont, kResonanceCont},
                      {"Cutoff", "Resonance", "Cutoff_Cont", "Resonance_Cont"});
    }
    void Down(IFilterScreen& screen, float x, float y)
    {
        // Kept because every later event of the same drag also reports where the button went down.
        mDown = {x, y};
        screen.mouseDown(Mouse(screen, x, y, x, y));
    }
    // x and y are positions within the screen, not distances; the screen works out the movement
    // from one event to the next.
    void Drag(IFilterScreen& screen, float x, float y) { screen.mouseDrag(Mouse(screen, x, y, mDown.x, mDown.y)); }
    // The release is reported at the press point, not at the last drag position, and no test
    // expects it to edit a value.
    void Up(IFilterScreen& screen) { screen.mouseUp(Mouse(screen, mDown.x, mDown.y, mDown.x, mDown.y)); }
    const std::vector<float>& Writes(uint32_t id) { return mGenerator.mParams[id].mWrites; }
    float Value(uint32_t id) { return mGenerator.mParams[id].mValue; }

    Generator mGenerator;
    juce::Point<float> mDown;
    std::optional<UiTest::DisplayLock> mDisplay;
};

TEST_F(FilterScreenDragTest, MovesUnderSixteenPixelsChangeNothingAndThePastOneLocksTheAxis)
{
    auto screen = Full();
    Down(*screen, 100, 50);
    // 15 pixels on both axes is about 21 along the diagonal and still locks nothing, so the
    // threshold applies to each axis separately.
    Drag(*screen, 115, 35);
    Drag(*screen, 85, 65);
    EXPECT_FALSE(screen->IsDragHorizontal());
    EXPECT_FALSE(screen->IsDragVertical());
    for (uint32_t id : {kCutoff, kResonance, kCutoffCont, kResonanceCont})
        EXPECT_TRUE(Writes(id).empty()) << id;

    // dx is exactly 16 here, which is enough; dy is 10 and stays below the threshold.
    Drag(*screen, 116, 60);
    EXPECT_TRUE(screen->IsDragHorizontal());
    ASSERT_EQ(Writes(kCutoffCont).size(), 1u);
    EXPECT_FLOAT_EQ(Writes(kCutoffCont)[0], kStart) << "locking sets the unchanged value";
    // Movement counts from the locking event at 116, not from the press at 100, so this is 10
    // steps and not 26.
    Drag(*screen, 126, 60);
    EXPECT_FLOAT_EQ(Value(kCutoffCont), kStart + 10 * kStep);
    Drag(*screen, 116, 60);
    EXPECT_FLOAT_EQ(Value(kCutoffCont), kStart) << "back to where it started";
    EXPECT_TRUE(Writes(kResonanceCont).empty());
    EXPECT_TRUE(Writes(kCutoff).empty()) << "the shown parameter is never dragged";
    Up(*screen);
    EXPECT_FALSE(screen->IsDragHorizontal());
    // Three events past the threshold still make a single gesture: it is opened once and closed by
    // the release.
    EXPECT_EQ(mGenerator.mParams[kCutoffCont].mGestures, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(FilterScreenDragTest, TheLockedAxisIsFavouredByItsHysteresis)
{
    auto screen = Full();
    // Horizontal lock: dx 5, dy 6 stays horizontal (5 >= 6 - 1).
    Down(*screen, 100, 50);
    // This event only locks. The next one is judged by its distance from here, (120, 50) to (125,
    // 56).
    Drag(*screen, 120, 50);
    Drag(*screen, 125, 56);
    EXPECT_TRUE(screen->IsDragHorizontal());
    EXPECT_FLOAT_EQ(Value(kCutoffCont), kStart + 5 * kStep);
    EXPECT_TRUE(Writes(kResonanceCont).empty());
    // dx 1, dy 6: now vertical, moving down lowers the value.
    Drag(*screen, 126, 62);
    // 1 is less than 6 - 1, so the lock changes over in mid-drag, and this same event already
    // edits the resonance.
    EXPECT_TRUE(screen->IsDragVertical());
    EXPECT_FLOAT_EQ(Value(kResonanceCont), kStart - 6 * kStep);
    Up(*screen);

    // Vertical lock: dx 7, dy 6 stays vertical (7 < 6 + 2); up raises the value.
    mGenerator.mParams[kResonanceCont].mValue = kStart;
    // The first half lowered the value by six steps, so it was reset above to make the next
    // expectation start from kStart.
    Down(*screen, 100, 50);
    Drag(*screen, 100, 30);
    EXPECT_TRUE(screen->IsDragVertical());
    Drag(*screen, 107, 24);
    EXPECT_TRUE(screen->IsDragVertical());
    EXPECT_FLOAT_EQ(Value(kResonanceCont), kStart + 6 * kStep);
    // dx 8, dy 6: horizontal.
    Drag(*screen, 115, 18);
    // 8 is no longer less than 6 + 2, so equality is where the vertical lock gives way.
    EXPECT_TRUE(screen->IsDragHorizontal());
    Up(*screen);
}

TEST_F(FilterScreenDragTest, AReleasePutsThePointerBackWhereTheDragBegan)
{
    // The parent supplies an offset, so the test can tell a position in the screen component from
    // one in the outer coordinates. It is declared first and therefore outlives its child.
    juce::Component parent;
    parent.setBounds(0, 0, 400, 300);
    auto screen = Full();
    parent.addChildComponent(*screen);
    screen->setTopLeftPosition(30, 40);
    std::vector<juce::Point<int>> moves;
    // Takes the place of moving the real pointer and records each requested position.
    screen->SetPointerMover([&](juce::Point<int> position) { moves.push_back(position); });
    Down(*screen, 100.4f, 50.6f);
    Drag(*screen, 180, 50);
    Drag(*screen, 260, 90);
    EXPECT_TRUE(moves.empty()) << "the pointer is left alone while dragging";
    Up(*screen);
    // (100.4 + 30, 50.6 + 40) is (130.4, 90.6), which rounds to (130, 91).
    EXPECT_EQ(moves, (std::vector<juce::Point<int>>{{130, 91}})) << "the rounded press point, on the screen";
}

TEST_F(FilterScreenDragTest, EditsStayWithinZeroAndOne)
{
    auto screen = Full();
    mGenerator.mParams[kCutoffCont].mValue = 0.99f;
    Down(*screen, 10, 50);
    // The first 20 pixels only lock. The next 160 would take 0.99 to about 1.2, and the 1090 back
    // would take 1 to about -0.45; both results are cut to the range.
    Drag(*screen, 30, 50);
    Drag(*screen, 190, 50);
    EXPECT_FLOAT_EQ(Value(kCutoffCont), 1.0f);
    Drag(*screen, -900, 50);
    EXPECT_FLOAT_EQ(Value(kCutoffCont), 0.0f);
    Up(*screen);
}

TEST_F(FilterScreenDragTest, AnAxisWhoseRoleIsUnboundDoesNotDrag)
{
    // No Resonance_Cont: the lookup would otherwise fall back to the first bound parameter.
    auto screen = Screen({kCutoff, kResonance, kCutoffCont}, {"Cutoff", "Resonance", "Cutoff_Cont"});
    Down(*screen, 100, 50);
    Drag(*screen, 100, 20);
    Drag(*screen, 100, 0);
    // The axis still locks vertically without a parameter behind it; only the edit and its gesture
    // are left out.
    EXPECT_TRUE(screen->IsDragVertical());
    for (uint32_t id : {kCutoff, kResonance, kCutoffCont})
    {
        EXPECT_TRUE(Writes(id).empty()) << id;
        EXPECT_TRUE(mGenerator.mParams[id].mGestures.empty()) << id;
    }
    Up(*screen);
    // The horizontal axis still drags.
    Down(*screen, 100, 50);
    // The new press starts with no lock, so the earlier vertical drag has no influence on this
    // one.
    Drag(*screen, 130, 50);
    Drag(*screen, 140, 50);
    EXPECT_FLOAT_EQ(Value(kCutoffCont), kStart + 10 * kStep);
    Up(*screen);
}

TEST_F(FilterScreenDragTest, TheCombDragsItsFrequencyAndGain)
{
    // Cutoff_Cont and Resonance_Cont are bound too, so the test would notice if the comb dragged
    // the multimode screen's roles.
    for (uint32_t id : {kCutoff, kFreqCont, kGainCont, kCutoffCont, kResonanceCont})
        mGenerator.mParams[id].mValue = kStart;
    CombFilterScreen screen("comb", &mGenerator, {kCutoff, kFreqCont, kGainCont, kCutoffCont, kResonanceCont},
                            {"Cutoff", "Freq_Cont", "Gain_Cont", "Cutoff_Cont", "Resonance_Cont"}, false);
    screen.setSize(200, 100);
    Down(screen, 100, 50);
    Drag(screen, 120, 50);
    Drag(screen, 130, 50);
    Up(screen);
    // A second press gives the vertical axis its own lock. Moving from 30 to 20 is upwards and
    // raises the gain by ten steps.
    Down(screen, 100, 50);
    Drag(screen, 100, 30);
    Drag(screen, 100, 20);
    Up(screen);
    EXPECT_FLOAT_EQ(Value(kFreqCont), kStart + 10 * kStep);
    EXPECT_FLOAT_EQ(Value(kGainCont), kStart + 10 * kStep);
    EXPECT_TRUE(Writes(kCutoffCont).empty());
    EXPECT_TRUE(Writes(kResonanceCont).empty());
}
} // namespace
} // namespace ProductWidgetTest
