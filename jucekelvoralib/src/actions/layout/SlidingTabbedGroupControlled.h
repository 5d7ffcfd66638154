#pragma once

// A parameter-bound tabbed group whose pages slide: when the parameter selects another tab,
// the shown page slides out while the new one slides in from the side, along an easing
// curve, paced by the group's own timer; pages that can blur get a motion blur that follows
// their speed. The timer runs only while a slide runs.

#include "jucekelvoralib/src/actions/animation/Easing.h"
#include "jucekelvoralib/src/actions/layout/TabbedGroupControlled.h"

#include <juce_events/juce_events.h>

namespace JuceKelvoraLib
{
class SlidingTabbedGroupControlled : public TabbedGroupControlled, public juce::Timer
{
public:
    static constexpr int kTimerIntervalMs = 50;
    // Longer slides make no sense, and the step count of a huge expression would overflow.
    static constexpr int kMaxTimeMs = 600000;

    static SlidingTabbedGroupControlled* Create(const XmlTools::Node* element, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    SlidingTabbedGroupControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 uint32_t paramId);
    ~SlidingTabbedGroupControlled() override;

    // Both arguments give way to the parameter's tab, which the pages slide to; the first
    // selection shows it at once. The group follows the parameter even when asked not to.
    void SetSelectedIndex(int index, bool byClick) override;
    void InitFromXml(const XmlTools::Node* element, const std::string& name, DeclarativeUI::SShared& shared) override;
    void RefreshFromParameter() override;
    // One step of the slide.
    void timerCallback() override;

    bool IsSliding() const { return isTimerRunning(); }
    int GetCurrentIdx() const { return mCurrentIdx; }
    int GetTargetIdx() const { return mTargetIdx; }
    int GetNbSteps() const { return mNbSteps; }

private:
    void Step();
    void PlacePages(float eased);
    // For pages that can blur: mode 0 off, 1 along x, 2 along y.
    static void Blur(DeclarativeUI::SmartComponent* page, int mode, float amount);

    int mTimerIntervalMs = kTimerIntervalMs;
    int mTimeMs = 0;
    int mNbSteps = 1;
    EasingType mEasing = kLinear;
    int mCurrentIdx = 0;
    int mTargetIdx = 0;
    int mStep = 0;
    float mLastEased = 0.0f;
    bool mSlideFromLeft = true;
    bool mStarted = false;
    bool mCircularOrder = false;
    bool mHorizontalSliding = false;
};
} // namespace JuceKelvoraLib
