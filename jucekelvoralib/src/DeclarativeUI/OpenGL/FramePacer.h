#pragma once

// Paces the OpenGL frames of one context on the message thread: a request reaches the
// context at most once per frame interval, and only while the renderer says a frame is
// wanted; while it does not, the pacer asks again every 50 ms, and a new request asks at once
// (the one that comes when the window is shown, say, need not wait for the next retry).

#include <juce_events/juce_events.h>

#include <functional>

namespace JuceKelvoraLib::DeclarativeUI
{
class FramePacer : private juce::Timer
{
public:
    static constexpr int kDefaultIntervalMs = 2;
    static constexpr int kRetryMs = 50;

    // shouldRender: asked before each frame; trigger: starts one frame.
    FramePacer(std::function<bool()> shouldRender, std::function<void()> trigger);
    ~FramePacer() override;

    void SetFrameInterval(int milliseconds);
    int GetFrameInterval() const { return mIntervalMs; }
    // Message thread.
    void RequestFrame();
    void Cancel();
    bool IsPending() const { return mPending; }
    int GetTriggerCount() const { return mTriggerCount; }

private:
    void timerCallback() override;
    void Schedule();

    std::function<bool()> mShouldRender;
    std::function<void()> mTrigger;
    int mIntervalMs = kDefaultIntervalMs;
    bool mPending = false;
    // The timer runs only to ask again whether a frame is wanted.
    bool mRetrying = false;
    double mLastTriggerMs = -1.0e9;
    int mTriggerCount = 0;
};
} // namespace JuceKelvoraLib::DeclarativeUI
