// The status bar's ticks and paint.

#include "jucekelvoralib/src/sounddesign/Views/BottomInfoBar.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// Used by the layout and by the progress fill, so that full progress ends where CANCEL begins,
// give or take a pixel of rounding.
constexpr float kLabelShare = 0.75f;
constexpr float kFontHeight = 20.0f;

// A kind without a colour of its own gives back the colour passed in, so the bar stays on the
// colour of the last message that had one.
juce::Colour KindColour(int kind, juce::Colour unchanged)
{
    switch (kind)
    {
    case SoundDesignerModeController::kStatusError:
        return juce::Colour(0xFFFF0000);
    case SoundDesignerModeController::kStatusSuccess:
        return juce::Colour(0xFF008000);
    case SoundDesignerModeController::kStatusBusy:
        return juce::Colour(0xFFFFA500);
    default:
        return unchanged;
    }
}
} // namespace

BottomInfoBar::BottomInfoBar(SoundDesignerModeController& controller)
    : juce::Component("Sound design status bar"), mController(&controller), mCancelButton("CANCEL")
{
    mLabel.setText("Please select a Pack and press Validate", juce::dontSendNotification);
    mLabel.setJustificationType(juce::Justification::centred);
    mLabel.setFont(juce::Font(kFontHeight, juce::Font::plain));
    mLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    mCancelButton.setColour(juce::TextButton::buttonColourId, mProgressColour);
    mCancelButton.setColour(juce::TextButton::buttonOnColourId, mProgressColour);
    mCancelButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    mCancelButton.setLookAndFeel(&mLookAndFeel);
    mCancelButton.addListener(this);
    addAndMakeVisible(mLabel);
    addChildComponent(mCancelButton);
    // Registered after the children are set up, because a notification runs OnStateChanged, which
    // shows and places them.
    mController->AddObserver(this);
}

BottomInfoBar::~BottomInfoBar()
{
    // A tick or a notification would use the label and the button, so both sources are cut off
    // before the members are destroyed.
    stopTimer();
    mController->RemoveObserver(this);
    mCancelButton.removeListener(this);
}

// With CANCEL, a width of 400 gives the label 300 and the button 100 from x = 300. Both widths are
// truncated, so 401 gives 300 and 100 again and leaves one pixel uncovered.
void BottomInfoBar::PlaceChildren(bool withCancel)
{
    const int w = getWidth();
    const int h = getHeight();
    if (!withCancel)
    {
        mLabel.setBounds(0, 0, w, h);
        return;
    }
    const int split = static_cast<int>(kLabelShare * static_cast<float>(w));
    mLabel.setBounds(0, 0, split, h);
    mCancelButton.setBounds(split, 0, static_cast<int>((1.0f - kLabelShare) * static_cast<float>(w)), h);
}

void BottomInfoBar::OnStateChanged(const int& /*activeTab*/)
{
    // Shown on each notification, even with no task running; the first idle tick hides it again.
    mCancelButton.setVisible(true);
    PlaceChildren(true);
    mFade = 0.0f;
    startTimer(kTickMs);
}

void BottomInfoBar::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] { Tick(); });
}

void BottomInfoBar::Tick()
{
    // The status is polled here, not pushed. Once the timer has stopped, a new status text appears
    // only after a notification has restarted it.
    const SoundDesignerModeController::SStatus status = mController->GetStatus();
    mLabel.setText(juce::String(status.mText), juce::dontSendNotification);
    mMessageColour = KindColour(status.mKind, mMessageColour);
    const int state = mController->GetTaskState();
    if (state == SoundDesignerModeController::kTaskFinished)
        // Idle again, the job's commit and one notification, which restarts this bar's fade.
        mController->CompleteFinishedTask();
    else if (state != SoundDesignerModeController::kTaskRunning)
    {
        mCancelButton.setVisible(false);
        PlaceChildren(false);
        // Steps of 0.0075 reach 0.75 after about 100 idle ticks, nominally 0.3 s. The fade then
        // jumps to 1, which paints plain black, and the timer rests until the next notification.
        mFade += kFadeStep;
        if (mFade >= kFadeEnd)
        {
            mFade = 1.0f;
            stopTimer();
        }
    }
    repaint();
}

void BottomInfoBar::buttonClicked(juce::Button* button)
{
    if (button == &mCancelButton)
        mController->RequestCancel();
}

void BottomInfoBar::paint(juce::Graphics& g)
{
    if (mController->GetTaskState() != SoundDesignerModeController::kTaskRunning)
    {
        // Black over the opaque message colour at the fade's opacity; exact at both ends.
        g.fillAll(mMessageColour.interpolatedWith(juce::Colours::black, mFade));
        return;
    }
    g.fillAll(juce::Colours::black);
    const float span = kLabelShare * static_cast<float>(getWidth());
    // At a width of 400 the span is 300, so a progress of 0.5 fills 150 pixels. The clamp keeps a
    // progress outside 0 to 1 from painting under CANCEL or giving a negative width.
    const int filled = std::clamp(juce::roundToInt(span * static_cast<float>(mController->GetProgress())), 0,
                                  juce::roundToInt(span));
    g.setColour(mProgressColour);
    g.fillRect(0, 0, filled, getHeight());
}

void BottomInfoBar::resized()
{
    PlaceChildren(mController->GetTaskState() == SoundDesignerModeController::kTaskRunning);
}
} // namespace JuceKelvoraLib::SoundDesignManager
