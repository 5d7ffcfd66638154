// The "text_tooltip" bubble: wrapped text, its size, and hiding at its own 77 ms checks.
#include "TooltipTestSupport.h"

#include "../../../support/Waits.h"

#include <chrono>
#include <thread>

namespace TipTest
{
namespace
{
using JuceKelvoraLib::Tooltip;
using SmartTest::MouseAt;

class TooltipBubble : public TooltipRig
{
protected:
    void SetUp() override
    {
        // The base goes first because it creates mParent, to which the target is added below.
        TooltipRig::SetUp();
        mBubble = std::make_unique<Tooltip>();
        // The manager gets a raw pointer to the bubble, so the bubble is made before it and
        // outlives it.
        mBubbleTips = std::make_unique<TextTooltipManager>(mBubble.get());
        mTarget = std::make_unique<Tipped>("Tipped", "help");
        mTarget->setBounds(100, 40, 50, 20);
        mParent->addAndMakeVisible(*mTarget);
        mBubbleTips->AddComponent(mTarget.get(), mTarget.get());
    }
    void TearDown() override
    {
        // Reverse order of use: the manager goes while the target it listens to and the bubble it
        // shows still exist.
        mBubbleTips.reset();
        mTarget.reset();
        mBubble.reset();
        TooltipRig::TearDown();
    }

    std::unique_ptr<Tooltip> mBubble;
    std::unique_ptr<TextTooltipManager> mBubbleTips;
    std::unique_ptr<Tipped> mTarget;
};

TEST_F(TooltipBubble, WrapsAt256PixelsAndAdds16EachWay)
{
    // Grows the text to at least 600 pixels in a 14 point font. At 256 pixels a line it cannot fit
    // on one, so the line count below must exceed 1.
    std::string text;
    while (juce::Font(14.0f).getStringWidthFloat(juce::String(text)) < 600.0f)
        text += "wrapped words ";
    mTarget->SetTooltip(text);
    mTarget->mouseEnter(MouseAt(*mTarget, 1, 1));
    ASSERT_TRUE(mBubble->isOnDesktop());
    ASSERT_TRUE(mBubble->isVisible());
    const juce::TextLayout& layout = mBubble->GetLayout();
    EXPECT_LE(layout.getWidth(), 256.0f);
    EXPECT_GT(layout.getNumLines(), 1);
    int width = 0;
    int height = 0;
    mBubble->getContentSize(width, height);
    // The layout's size is cut to a whole number before the 16 is added: a width of 250.7 gives
    // 266.
    EXPECT_EQ(width, static_cast<int>(layout.getWidth()) + 16);
    EXPECT_EQ(height, static_cast<int>(layout.getHeight()) + 16);
}

TEST_F(TooltipBubble, HidingWaitsForTheDelayAndTheNextCheck)
{
    mTarget->mouseEnter(MouseAt(*mTarget, 1, 1));
    ASSERT_TRUE(mBubble->isVisible());
    // Even a delay of 0 hides nothing by itself; the bubble disappears in its own timerCallback(),
    // which the test calls by hand.
    mBubbleTips->HideTooltip(0);
    EXPECT_TRUE(mBubble->isVisible()) << "until the bubble's next check";
    EXPECT_EQ(mBubble->getTimerInterval(), 77);
    mBubble->timerCallback();
    EXPECT_FALSE(mBubble->isVisible());

    mTarget->mouseEnter(MouseAt(*mTarget, 1, 1));
    ASSERT_TRUE(mBubble->isVisible());
    mTarget->mouseExit(MouseAt(*mTarget, 1, 1)); // HideTooltip(50)
    mBubble->timerCallback();
    EXPECT_TRUE(mBubble->isVisible()) << "50 ms have not passed";
    // Waiting for the bubble's own deadline, not for a fixed sleep, ensures that the next check
    // runs when hiding is due.
    const uint32_t due = mBubble->GetHideTime();
    ASSERT_TRUE(TestWaits::WaitUntil([&] { return juce::Time::getMillisecondCounter() >= due; },
                                     [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); },
                                     TestWaits::kDeadline));
    mBubble->timerCallback();
    EXPECT_FALSE(mBubble->isVisible());
}
} // namespace
} // namespace TipTest
