/*
 * Declares the step animator with the two records it works on. AnimatorStep is the fixed
 * description in fractions, and RunningStep is the live copy in pixels with its own time count;
 * NextStep turns the first into the second. Three maps keyed by component hold the steps, the run
 * state and the load positions, and a deleted component has to leave them together. A single timer
 * serves all components of a run.
 */
#pragma once

// Moves and resizes components along a sequence of steps, forward or backward: each step has a
// start and an end rectangle (fractions of a root component's size), a duration and an easing
// curve. A position parameter (at or above one half: the end side) or the slots start a run; a
// disable parameter makes every move happen at once. Components deleted meanwhile are skipped.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/actions/animation/Easing.h"
#include "jucekelvoralib/src/actions/layout/LayoutMoves.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class IParameterControllerGenerator;
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

// The rectangles stay in fractions until the step begins, so a root resized between steps is
// followed.
struct AnimatorStep
{
    juce::Rectangle<float> initial;
    juce::Rectangle<float> final;
    // ReadStep limits this to the range from 0 to kMaxStepMs.
    float timeMs = 0.0f;
    EasingType easing = kLinear;
    // Taken from the first step when a run starts and ends; on later steps it has no effect.
    bool drawAsImage = true;
    bool toFront = false;
};

// A default-built value means not running, and NextStep relies on that to finish a component.
struct RunningStep
{
    int index = 0;
    int direction = 0;
    juce::Rectangle<float> start{-1.0f, -1.0f, -1.0f, -1.0f};
    juce::Rectangle<float> target{-1.0f, -1.0f, -1.0f, -1.0f};
    float duration = 0.0f;
    EasingType easing = kLinear;
    // In nanoseconds from mClock; 0 means that this step has not been ticked.
    int64_t lastTick = 0;
    // Milliseconds spent in the current step, mirrored against duration when the run turns round.
    double elapsed = 0.0;
    bool running = false;
};

class MultipleStepComponentAnimator : public DeclarativeUI::ISmartComponentListener,
                                      public DeclarativeUI::Slots,
                                      public DeclarativeUI::Signals,
                                      public DeclarativeUI::IViewControlled,
                                      public juce::Timer
{
public:
    // One tick each 40 ms gives about 25 updates a second.
    static constexpr int kTickMs = 40;
    // Ten minutes.
    static constexpr float kMaxStepMs = 600000.0f;

    static MultipleStepComponentAnimator* Create(const XmlTools::Node* element, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    MultipleStepComponentAnimator(const std::string& name, DeclarativeUI::SmartComponent* root,
                                  DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId);
    // Ids and names are matched by position in their lists.
    MultipleStepComponentAnimator(const std::string& name, DeclarativeUI::SmartComponent* root,
                                  DeclarativeUI::IParameterControllerGenerator* generator,
                                  const std::vector<uint32_t>& paramIds, const std::vector<std::string>& paramNames);
    ~MultipleStepComponentAnimator() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override;
    void timerCallback() override;
    void OnParamValueChanged(uint32_t paramId) override;

    // Steps of one component, in document order; a component without steps is not kept.
    void AddSteps(DeclarativeUI::SmartComponent* component, const std::vector<AnimatorStep>& steps);
    // The index counts from 0, and one past the last step is ignored at load.
    void SetStepOnLoad(DeclarativeUI::SmartComponent* component, unsigned index);
    // A one-way animator ignores requests with direction 0.
    void SetOneWay(bool oneWay) { mIsOneWay = oneWay; }
    // The clock must count nanoseconds and must not return 0, as that value marks an unset
    // lastTick.
    void SetClock(NanoClock clock) { mClock = std::move(clock); }
    int32_t GetDisableParamId() const { return mDisableParamId; }
    int32_t GetPositionParamId() const { return mPositionParamId; }
    bool IsRunning(const DeclarativeUI::SmartComponent* component) const;

private:
    // Keeps a SafePointer beside the steps because the raw map key cannot tell that its component
    // has gone.
    struct SAnimated
    {
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> component;
        std::vector<AnimatorStep> steps;
    };
    void Register();
    // Direction 1 plays forward, 0 backward.
    void Start(int direction);
    void StartComponent(DeclarativeUI::SmartComponent* component, SAnimated& animated, int direction);
    // Pass -1 to begin forward and the number of steps to begin backward.
    void NextStep(DeclarativeUI::SmartComponent* component, const SAnimated& animated, int direction, int index);
    void AdvanceComponent(DeclarativeUI::SmartComponent* component, RunningStep& state, int64_t now);
    void Tick();
    juce::Rectangle<float> Pixels(const juce::Rectangle<float>& fractions) const;
    void Place(DeclarativeUI::SmartComponent* component, const juce::Rectangle<int>& bounds);
    // Drops the entries of components deleted meanwhile.
    void ForgetDeleted();

    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mIsRunningSignal;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mEndedSignal;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mDirectionSignal;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mRoot;
    // The value -1 means that there is no such parameter.
    int32_t mDisableParamId = -1;
    int32_t mPositionParamId = -1;
    bool mDisabled = false;
    bool mIsOneWay = false;
    // Stays true until a position update has been carried out, so the first one places the
    // components even when it equals mPosition.
    bool mForceUpdate = true;
    bool mPosition = false;
    // Finished components keep their entry until the others are done too.
    std::map<DeclarativeUI::SmartComponent*, RunningStep> mRunning;
    std::map<DeclarativeUI::SmartComponent*, SAnimated> mSteps;
    std::map<DeclarativeUI::SmartComponent*, unsigned> mStepOnLoad;
    NanoClock mClock = &SteadyNanos;
};
} // namespace JuceKelvoraLib
