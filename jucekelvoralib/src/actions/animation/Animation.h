#pragma once

// Plays a short image sequence on one component, with an optional fade of its opacity, when
// the component is shown or hidden, when a button's toggle state changes, or on the slot
// "TrigAnimation". A hiding run keeps the component visible until its last frame. Frames are
// loaded when the animation is built, so none is read from disk while it plays.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/actions/animation/Easing.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class Animation : public DeclarativeUI::ISmartComponentListener,
                  public DeclarativeUI::Slots,
                  public DeclarativeUI::Signals,
                  public juce::Timer
{
public:
    // Nanoseconds of a steady clock.
    using Clock = std::function<int64_t()>;
    // Each frame is an image held in memory for the life of the editor.
    static constexpr int kMaxSteps = 1024;

    struct SSettings
    {
        int mTimeMs = 0;
        int mNbSteps = 1;
        std::string mType;
        std::string mImgPath;
        std::string mImgExt = ".png";
        bool mReverse = false;
        bool mDrawAsImage = false;
        float mAlphaBegin = -1.0f;
        float mAlphaEnd = -1.0f;
        EasingType mEasing = kLinear;
        bool mTrigOnSignal = false;
        bool mTrigEvenOnFirstTime = false;
        bool mLoop = false;
        bool mRealTime = false;
    };

    static Animation* Create(const XmlTools::Node* element, const std::string& name,
                             DeclarativeUI::SmartComponent* component, DeclarativeUI::SShared& shared);

    Animation(const std::string& name, DeclarativeUI::SmartComponent* component, const SSettings& settings);
    ~Animation() override;

    // The role under which frame k is registered on the component.
    std::string FrameRoleName(int frame) const;
    // Starts a run for that visibility; whether the visibility change that asked may go on.
    bool Play(bool visible);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentButtonStateChanged(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent*) override {}
    bool onSmartComponentVisibilityChanging(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    // One frame.
    void timerCallback() override;

    // Default: the steady clock.
    void SetClock(Clock clock) { mClock = std::move(clock); }
    int GetIntervalMs() const;
    int GetCurrentFrame() const { return mCurrentFrame; }

private:
    void Start();
    void RestartRun();
    int64_t NowMs() const;

    DeclarativeUI::SmartComponent* mComponent;
    SSettings mSettings;
    int64_t mStartTimeMs = 0;
    bool mSeen = false;
    int mCurrentFrame = -1;
    bool mVisible;
    bool mPendingVisible = false;
    Clock mClock;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mStarted;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mEnded;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mLastStep;
};
} // namespace JuceKelvoraLib
