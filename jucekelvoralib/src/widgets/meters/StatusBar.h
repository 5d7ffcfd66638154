#pragma once

// Bars that show the progress of a long task: "statusbar" hosts a JUCE progress bar,
// "progressbar" paints its own horizontal fill, "circularstatusbar" a ring. A value within
// 0..1 is the part done; any other value means busy with an unknown amount left. Each bar
// hides its display again on timer 0; the self-painted bars poll their source on timer 1.
// The parameter-bound variants are in StatusBarControlled.h.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class IStatusBar : public DeclarativeUI::SmartComponent, public juce::MultiTimer
{
public:
    static constexpr int kHideTimer = 0;
    static constexpr int kPollTimer = 1;

    explicit IStatusBar(const std::string& name);
    ~IStatusBar() override;

    // The drawable's background only: its foreground colour is the fill, painted by the bars.
    void PaintBackground(juce::Graphics& graphics) override;
    virtual void Hide();
    virtual bool IsActive() const = 0;
    void timerCallback(int timerId) override;
    // Shows the value progress points to (read again while the display runs), as a
    // percentage or as the status text.
    virtual void Show(const double* progress, bool showPercentage, const std::string& status) = 0;

    // Shows the bar's own value.
    void SetProgress(double value, bool showPercentage);

    double GetProgress() const { return mProgress; }
    const std::string& GetStatusText() const { return mStatusText; }
    // How often the hide timer was started (a running one is never restarted).
    int GetHideTimerStarts() const { return mHideTimerStarts; }

protected:
    // Runs a toolkit callback: what it throws is logged under "gui" and goes no further.
    void Guarded(const char* where, FunctionRef call);
    void StartHideTimer(int milliseconds);

    double mProgress = 0;
    std::string mStatusText;

private:
    // Timer 0's own action, which the bars' timer callbacks reach.
    void OnHideTimer();

    int mHideTimerStarts = 0;
};

// A JUCE progress bar as its only child while a display runs.
class StatusBar : public IStatusBar
{
public:
    explicit StatusBar(const std::string& name);
    ~StatusBar() override;

    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    void Hide() override;
    bool IsActive() const override { return mJuceProgressBar != nullptr; }
    void Show(const double* progress, bool showPercentage, const std::string& status) override;

    juce::ProgressBar* GetJuceProgressBar() const { return mJuceProgressBar.get(); }

private:
    void DeleteJuceProgressBar();

    std::unique_ptr<juce::ProgressBar> mJuceProgressBar;
};

// The self-painted bars: they keep the source and follow it on timer 1 while that is needed.
class IPollingStatusBar : public IStatusBar
{
public:
    explicit IPollingStatusBar(const std::string& name);

    void visibilityChanged() override;
    void Hide() override;
    bool IsActive() const override { return mActive; }
    void timerCallback(int timerId) override;
    void Show(const double* progress, bool showPercentage, const std::string& status) override;

    void SetConcatenatePercentAndStatus(bool concatenate) { mConcatenatePercentAndStatus = concatenate; }
    bool GetConcatenatePercentAndStatus() const { return mConcatenatePercentAndStatus; }
    int GetPollingIntervalMs() const { return mPollingIntervalMs; }

    // "50%" for 0.5: round(value x 100) with halves away from zero, no locale.
    static std::string PercentText(double value);
    static bool IsWithinRange(double value) { return value >= 0.0 && value <= 1.0; }

protected:
    // The value the display shows now; 0 without a source.
    double SourceValue() const { return mProgressSource != nullptr ? *mProgressSource : 0.0; }
    bool IsRunning() const { return mActive && mProgressSource != nullptr; }

    const double* mProgressSource = nullptr;
    double mLastProgress = 0;
    bool mActive = false;
    bool mShowPercentage = false;
    bool mConcatenatePercentAndStatus = false;
    int mPollingIntervalMs = 100;

private:
    void Poll();
    void SetPercentageText(double value, const std::string& status);
    // A source the bar does not own changes by itself; a busy value animates.
    bool NeedsPolling() const;
};

class ProgressBar : public IPollingStatusBar
{
public:
    // Microseconds of a monotonic clock; the busy sweep's position comes from it.
    using Clock = std::function<int64_t()>;
    // A block of 40 % of the width crosses the bar once in this time.
    static constexpr int64_t kSweepPeriodUs = 2000000;

    explicit ProgressBar(const std::string& name);

    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);
    // The high-resolution ticks in microseconds.
    static int64_t SystemMicroseconds();

    void PaintBackground(juce::Graphics& graphics) override;

    void SetFullHide(bool fullHide) { mFullHide = fullHide; }
    bool GetFullHide() const { return mFullHide; }
    void SetClock(Clock clock) { mClock = std::move(clock); }

    // The fill's left and right edges for a value on a bar of that width at that instant.
    static juce::Range<float> FillOf(double value, float width, int64_t microseconds);

private:
    void PaintFill(juce::Graphics& graphics);

    bool mFullHide = false;
    Clock mClock = &ProgressBar::SystemMicroseconds;
};

class CircularStatusBar : public IPollingStatusBar
{
public:
    explicit CircularStatusBar(const std::string& name);

    // Reads the required "radius" and "thickness" before the parameters.
    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    void PaintBackground(juce::Graphics& graphics) override;

    // Unscaled pixels.
    void SetRadius(float radius) { mRadius = radius; }
    float GetRadius() const { return mRadius; }
    void SetThickness(float thickness) { mThickness = thickness; }
    float GetThickness() const { return mThickness; }

private:
    float mRadius = 0;
    float mThickness = 1.0f;
};
} // namespace JuceKelvoraLib
