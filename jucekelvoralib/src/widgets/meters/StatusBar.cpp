/*
 * Implements the shared base of the progress displays and the bar that hosts a JUCE progress bar.
 * Showing creates a child bound to a caller's double; hiding destroys it. A delayed hide runs from
 * the hide timer through the guarded callback into the virtual Hide, so each kind of bar tears
 * down its own display.
 */
#include "jucekelvoralib/src/widgets/meters/StatusBar.h"

#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <optional>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

IStatusBar::IStatusBar(const std::string& name) : SmartComponent(name)
{
}

IStatusBar::~IStatusBar()
{
    stopTimer(kHideTimer);
    stopTimer(kPollTimer);
}

void IStatusBar::PaintBackground(juce::Graphics& graphics)
{
    KDrawable::PaintBackground(graphics, false, false, juce::Colour(kUnsetColour), mBackgroundGradient);
}

void IStatusBar::Hide()
{
    // JUCE timers repeat until stopped, so without this the hide would fire again at every
    // interval.
    stopTimer(kHideTimer);
}

void IStatusBar::timerCallback(int timerId)
{
    if (timerId == kHideTimer)
        OnHideTimer();
}

void IStatusBar::OnHideTimer()
{
    Guarded("hide timer", [&] { Hide(); });
}

void IStatusBar::SetProgress(double value, bool showPercentage)
{
    mProgress = value;
    // The display is handed the address of the member, not a copy, so it keeps reading whatever
    // mProgress holds later.
    Show(&mProgress, showPercentage, "");
}

void IStatusBar::StartHideTimer(int milliseconds)
{
    // A countdown under way keeps its deadline; repeated calls do not postpone the hide.
    if (isTimerRunning(kHideTimer))
        return;
    ++mHideTimerStarts;
    // 0 or less: the next tick.
    startTimer(kHideTimer, std::max(milliseconds, 1));
}

void IStatusBar::Guarded(const char* where, FunctionRef call)
{
    const std::optional<std::string> failure = FailureOf(call);
    if (failure)
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, getName().toStdString() + " " + where + ": " + *failure);
}

StatusBar::StatusBar(const std::string& name) : IStatusBar(name)
{
}

StatusBar::~StatusBar()
{
    DeleteJuceProgressBar();
}

void StatusBar::DeleteJuceProgressBar()
{
    if (mJuceProgressBar == nullptr)
        return;
    removeChildComponent(mJuceProgressBar.get());
    mJuceProgressBar.reset();
}

void StatusBar::Hide()
{
    IStatusBar::Hide();
    DeleteJuceProgressBar();
}

void StatusBar::Show(const double* progress, bool showPercentage, const std::string& status)
{
    if (progress == nullptr)
        return;
    if (mJuceProgressBar != nullptr)
    {
        // A hide still pending for the old display would otherwise take down the new one.
        stopTimer(kHideTimer);
        DeleteJuceProgressBar();
    }
    // The JUCE bar only reads the value, on its own timer, for as long as it lives.
    mJuceProgressBar = std::make_unique<juce::ProgressBar>(*const_cast<double*>(progress));
    if (GetForegroundColour().getARGB() != kUnsetColour)
        mJuceProgressBar->setColour(juce::ProgressBar::foregroundColourId, GetForegroundColour());
    // Setting a text turns off JUCE's own percentage, so the status is passed on only when no
    // percentage is wanted.
    if (!showPercentage)
        mJuceProgressBar->setTextToDisplay(juce::String::fromUTF8(status.data(), static_cast<int>(status.size())));
    mJuceProgressBar->setBounds(0, 1, getWidth() - 1, getHeight() - 2);
    addAndMakeVisible(mJuceProgressBar.get());
}
} // namespace JuceKelvoraLib
