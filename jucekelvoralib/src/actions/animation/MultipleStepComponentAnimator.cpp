/*
 * Builds a step animator from an XML element and drives it from a timer. Create collects the steps
 * of the listed components; a run then begins through a slot or a parameter change, and both
 * routes lead to Start. Start sets up or turns round entries in mRunning, and Tick advances them
 * until none is running, then reports the end through signals. mSteps is the lasting description,
 * while mRunning holds the state of the current run. The maps use raw component pointers as keys,
 * so ForgetDeleted has to come before a pass that dereferences them.
 */
#include "jucekelvoralib/src/actions/animation/MultipleStepComponentAnimator.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/actions/ActionAttributes.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::NameOf;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
// A missing attribute counts as 0, so a step needs to name just the values that differ from zero.
// The text is evaluated as an expression with the shared constants.
float FractionOf(const XmlTools::Node* step, const char* attribute, const SShared& shared)
{
    const XmlTools::Attribute* value = Own(step, attribute);
    return value == nullptr ? 0.0f : static_cast<float>(evaluate(ValueOf(value), shared.mConstants));
}

// Attributes that are left out keep the defaults of AnimatorStep: linear easing, drawn as an
// image, not brought to the front.
AnimatorStep ReadStep(const XmlTools::Node* step, const SShared& shared)
{
    AnimatorStep read;
    read.initial = {FractionOf(step, "initial-pos-x", shared), FractionOf(step, "initial-pos-y", shared),
                    FractionOf(step, "initial-width", shared), FractionOf(step, "initial-height", shared)};
    read.final = {FractionOf(step, "final-pos-x", shared), FractionOf(step, "final-pos-y", shared),
                  FractionOf(step, "final-width", shared), FractionOf(step, "final-height", shared)};
    // Longer steps would only never visibly move.
    read.timeMs = std::clamp(ActionAttributes::ReadFloat(Own(step, "time-ms"), "time-ms"), 0.0f,
                             MultipleStepComponentAnimator::kMaxStepMs);
    if (const XmlTools::Attribute* easing = Own(step, "easing"))
        read.easing = EasingTypeFromName(ValueOf(easing));
    if (const XmlTools::Attribute* image = Own(step, "draw-as-image"))
        read.drawAsImage = XmlTools::ParseBool(ValueOf(image), NameOf(step), "draw-as-image");
    if (const XmlTools::Attribute* front = Own(step, "to-front"))
        read.toFront = XmlTools::GetBoolAttribute(front, NameOf(step));
    return read;
}

// Cuts towards zero instead of rounding, as AdvanceComponent does with its end points, so an
// instant placement and an animated run aim at the same pixel: 99.9 becomes 99 in both.
juce::Rectangle<int> Truncated(const juce::Rectangle<float>& r)
{
    return {static_cast<int>(r.getX()), static_cast<int>(r.getY()), static_cast<int>(r.getWidth()),
            static_cast<int>(r.getHeight())};
}
} // namespace

// Throws CException when the root or a listed component is unknown. The result has been released
// from its unique_ptr, so the receiver has to own it.
MultipleStepComponentAnimator* MultipleStepComponentAnimator::Create(const XmlTools::Node* element,
                                                                     const std::string& name, SShared& shared)
{
    // Without a component attribute the step fractions are measured against this one.
    SmartComponent* root = shared.mRootComponent;
    if (const XmlTools::Attribute* component = Own(element, "component"))
    {
        const auto found = shared.mComponents.find(ValueOf(component));
        if (found == shared.mComponents.end() || found->second == nullptr)
            throw CException("The Animator root component " + ValueOf(component) + " has not been found.", __FILE__,
                             __LINE__);
        root = found->second;
    }
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(element, name, shared);
    IParameterControllerGenerator* generator = shared.mBuilder;
    // Held by a unique_ptr because the loop below can throw on an unknown title; the half-built
    // animator is then destroyed and not leaked. An empty id list means there is a single
    // parameter, which the shorter constructor takes as the disable parameter.
    std::unique_ptr<MultipleStepComponentAnimator> animator(
        params.mParamIds.empty()
            ? new MultipleStepComponentAnimator(name, root, generator, params.mParamId)
            : new MultipleStepComponentAnimator(name, root, generator, params.mParamIds, params.mParamNames));
    if (const XmlTools::Attribute* oneWay = Own(element, "is-one-way"))
        animator->mIsOneWay = XmlTools::GetBoolAttributeWithConstants(oneWay, NameOf(element), shared.mConstants);

    for (XmlTools::NamedChildIterator child(element, "smartcomponent"), end; child != end; ++child)
    {
        const XmlTools::Node* node = child.Get();
        const std::string title =
            UIBuilderUtils::GetRequiredStringAttribute("title", node, nullptr, shared.mStringConstants, name);
        const auto found = shared.mComponents.find(title);
        if (found == shared.mComponents.end() || found->second == nullptr)
            throw CException("[MultipleStepComponentAnimator] Unknown component " + title, "Create", __LINE__);
        std::vector<AnimatorStep> steps;
        // A step without time-ms is dropped here, so init-step counts just the steps that have
        // one.
        for (XmlTools::NamedChildIterator step(node, "step"), stepEnd; step != stepEnd; ++step)
            if (Own(step.Get(), "time-ms") != nullptr)
                steps.push_back(ReadStep(step.Get(), shared));
        // Called with an empty list too, which leaves an entry for the warning below to find.
        animator->AddSteps(found->second, steps);
        // The range check works in size_t but the store is unsigned, so the value is capped before
        // the cast. With a 64-bit size_t, 4294967296 would otherwise wrap to 0 and pick the first
        // step; capped, it is far past the last step and onAllGUILoaded ignores it.
        if (Own(node, "init-step") != nullptr)
            animator->SetStepOnLoad(found->second, static_cast<unsigned>(std::min<size_t>(
                                                       UIBuilderUtils::CheckAttributeRange<size_t>(
                                                           "init-step", node, nullptr, 0, shared.mConstants, SIZE_MAX),
                                                       UINT_MAX)));
    }
    // The warning comes first, while the empty entries still exist; the next loop removes them.
    for (const auto& [component, animated] : animator->mSteps)
        if (animated.steps.empty())
            CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "MultipleStepComponentAnimator ", name,
                                              ": component ", component->getName().toStdString(),
                                              " has no step with time-ms and is never animated");
    // Entries without steps must go because NextStep reads steps.front() without a check. Taking
    // the iterator from erase keeps the loop valid after a removal.
    for (auto it = animator->mSteps.begin(); it != animator->mSteps.end();)
        it = it->second.steps.empty() ? animator->mSteps.erase(it) : std::next(it);
    return animator.release();
}

// With a single parameter there is no position input: mPositionParamId stays at -1 and runs come
// from the slots.
MultipleStepComponentAnimator::MultipleStepComponentAnimator(const std::string& name, SmartComponent* root,
                                                             IParameterControllerGenerator* generator,
                                                             uint32_t paramId)
    : ISmartComponentListener(name), IViewControlled(generator, paramId, nullptr), mRoot(root),
      mDisableParamId(static_cast<int32_t>(paramId))
{
    Register();
}

MultipleStepComponentAnimator::MultipleStepComponentAnimator(const std::string& name, SmartComponent* root,
                                                             IParameterControllerGenerator* generator,
                                                             const std::vector<uint32_t>& paramIds,
                                                             const std::vector<std::string>& paramNames)
    : ISmartComponentListener(name), IViewControlled(generator, paramIds, nullptr), mRoot(root)
{
    // Roles are found by text inside the parameter name. Disable is tested first, so a name
    // holding both words becomes the disable parameter, and a later match replaces an earlier one.
    // The double bound stops at the shorter list when ids and names differ in number.
    for (size_t i = 0; i < paramIds.size() && i < paramNames.size(); ++i)
    {
        if (paramNames[i].find("Disable") != std::string::npos)
            mDisableParamId = static_cast<int32_t>(paramIds[i]);
        else if (paramNames[i].find("Position") != std::string::npos)
            mPositionParamId = static_cast<int32_t>(paramIds[i]);
    }
    Register();
}

// Both constructors end here, so the signal and slot names do not depend on how the object was
// built. The animate slot turns values of 2 and more into 1: 5 plays forward just as 1 does, and 0
// plays backward.
void MultipleStepComponentAnimator::Register()
{
    RegisterSignal("mscompanim_isrunning", e_void_int, &mIsRunningSignal);
    RegisterSignal("mscompanim_ended", e_void_void, &mEndedSignal);
    RegisterSignal("mscompanim_direction", e_void_int, &mDirectionSignal);
    RegisterSlot("animate", e_void_int, SlotOf<e_void_int>([this](int value) {
                     Guarded("animate", [&] { Start(value < 2 ? value : 1); });
                 }));
    RegisterSlot("animateVoid", e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("animateVoid", [&] { Start(1); });
                 }));
}

// Touches no component: they may be gone already.
MultipleStepComponentAnimator::~MultipleStepComponentAnimator()
{
    // Stopped here because the Timer base is destroyed after the members that a tick reads.
    stopTimer();
}

// Appends and does not replace, so a component listed twice gets both step lists joined in order.
void MultipleStepComponentAnimator::AddSteps(SmartComponent* component, const std::vector<AnimatorStep>& steps)
{
    SAnimated& animated = mSteps[component];
    animated.component = component;
    animated.steps.insert(animated.steps.end(), steps.begin(), steps.end());
}

void MultipleStepComponentAnimator::SetStepOnLoad(SmartComponent* component, unsigned index)
{
    // The index is not checked yet, as more steps may follow; onAllGUILoaded compares it with the
    // final count.
    mStepOnLoad[component] = index;
}

// Also false for a component that has finished its own steps while others still move: its entry
// stays in mRunning with running cleared.
bool MultipleStepComponentAnimator::IsRunning(const SmartComponent* component) const
{
    // The map key is a non-const pointer; the cast serves the lookup and changes nothing.
    const auto found = mRunning.find(const_cast<SmartComponent*>(component));
    return found != mRunning.end() && found->second.running;
}

void MultipleStepComponentAnimator::ForgetDeleted()
{
    // The SafePointer inside mSteps turns null when its component is destroyed, while the raw keys
    // keep the old address. Those keys are used here for erasing and are not dereferenced. The
    // mSteps entry goes last because its iterator supplies the key for the other two maps.
    for (auto it = mSteps.begin(); it != mSteps.end();)
    {
        if (it->second.component != nullptr)
        {
            ++it;
            continue;
        }
        mRunning.erase(it->first);
        mStepOnLoad.erase(it->first);
        it = mSteps.erase(it);
    }
}

// With a root of 800 by 600, the fractions 0.25, 0.5, 0.125, 0.25 give x 200, y 300, width 100 and
// height 150. A deleted root gives an empty rectangle at the origin.
juce::Rectangle<float> MultipleStepComponentAnimator::Pixels(const juce::Rectangle<float>& fractions) const
{
    const SmartComponent* root = mRoot.getComponent();
    const auto W = static_cast<float>(root == nullptr ? 0 : root->getWidth());
    const auto H = static_cast<float>(root == nullptr ? 0 : root->getHeight());
    return {fractions.getX() * W, fractions.getY() * H, fractions.getWidth() * W, fractions.getHeight() * H};
}

void MultipleStepComponentAnimator::Place(SmartComponent* component, const juce::Rectangle<int>& bounds)
{
    component->setBounds(bounds);
    // A later relayout of the root keeps the animated bounds.
    if (SmartComponent* root = mRoot.getComponent(); root != nullptr && root->FindRelativeEntry(component) != nullptr)
        root->UpdateChildRelativeBounds(component, bounds);
}

// Puts the components in their opening places. The init-step places come first and the position
// parameter then overrides them. A one-way animator whose parameter is below one half moves
// nothing in that second part, so there the init-step places remain.
void MultipleStepComponentAnimator::onAllGUILoaded()
{
    ForgetDeleted();
    for (const auto& [key, index] : mStepOnLoad)
    {
        const auto animated = mSteps.find(key);
        // Skips components that Create removed for having no steps, and indexes past the last
        // step.
        if (animated == mSteps.end() || index >= animated->second.steps.size())
            continue;
        Place(key, Truncated(Pixels(animated->second.steps[index].initial)));
    }
    if (mPositionParamId != -1)
    {
        // Acting as disabled turns this first update into an instant placement, so nothing slides
        // while the interface opens. The earlier value is put back because the disable parameter
        // may already have set it.
        const bool disabled = mDisabled;
        mDisabled = true;
        OnParamValueChanged(static_cast<uint32_t>(mPositionParamId));
        mDisabled = disabled;
    }
}

void MultipleStepComponentAnimator::OnParamValueChanged(uint32_t paramId)
{
    Guarded("OnParamValueChanged", [&] {
        const auto id = static_cast<int32_t>(paramId);
        if (id != mDisableParamId && id != mPositionParamId)
            return;
        IParameterController* controller = GetParamController(paramId);
        // A missing controller reads as 0, which means enabled for the disable parameter and the
        // start side for the position.
        const float v = controller == nullptr ? 0.0f : std::clamp(controller->GetValue(), 0.0f, 1.0f);
        if (id == mDisableParamId)
        {
            mDisabled = v > 0.0f;
            return;
        }
        // The value is reduced to two sides: 0.49 is the start and 0.5 the end. A change within
        // one side starts nothing, except on the first update, when mForceUpdate lets the value
        // through although mPosition may already match it.
        const bool p = v >= 0.5f;
        if (p == mPosition && !mForceUpdate)
            return;
        mPosition = p;
        Start(p ? 1 : 0);
        mForceUpdate = false;
    });
}

// The timer is stopped first, and Tick arms it again if entries remain. A backward request on a
// one-way animator therefore lets a forward run in progress carry on.
void MultipleStepComponentAnimator::Start(int direction)
{
    stopTimer();
    ForgetDeleted();
    for (auto& [key, animated] : mSteps)
        StartComponent(key, animated, direction);
    mDirectionSignal(direction);
    Tick();
}

// Has four outcomes for a component: ignored, placed at once, turned round in mid-step, or started
// afresh.
void MultipleStepComponentAnimator::StartComponent(SmartComponent* component, SAnimated& animated, int direction)
{
    if (direction == 0 && mIsOneWay)
        return;
    if (animated.component == nullptr || animated.steps.empty())
        return;
    if (mDisabled)
    {
        // An instant forward move goes to the end of the last step, a backward one to the start of
        // the first; the steps between are skipped.
        const AnimatorStep& step = direction == 0 ? animated.steps.front() : animated.steps.back();
        if (step.toFront)
            component->toFront(false);
        Place(component, Truncated(Pixels(direction == 0 ? step.initial : step.final)));
        return;
    }
    const auto found = mRunning.find(component);
    if (found != mRunning.end())
    {
        RunningStep& state = found->second;
        if (state.running)
        {
            // Turns round whatever direction was asked for. Swapping the ends and mirroring the
            // time keeps the component in place under linear easing: 100 ms into a 400 ms step is
            // a quarter of the way, and 300 of 400 ms on the swapped path is the same point.
            state.direction = 1 - state.direction;
            std::swap(state.start, state.target);
            state.elapsed = state.duration - state.elapsed;
        }
        return;
    }
    // The first step decides the image mode for the whole run, and NextStep tests the same step
    // when it switches the mode off.
    if (animated.steps.front().drawAsImage)
        component->SetSnapshotMode(true);
    // The index starts one place outside the list so that the first advance lands on a real step:
    // with 3 steps, a backward run passes 3 and gets step 2.
    if (direction != 0)
        NextStep(component, animated, direction, -1);
    else
        NextStep(component, animated, 0, static_cast<int>(animated.steps.size()));
}

// The index is that of the step being left. Going off either end finishes this component;
// otherwise the state is refilled from the next step.
void MultipleStepComponentAnimator::NextStep(SmartComponent* component, const SAnimated& animated, int direction,
                                             int index)
{
    const int next = direction == 1 ? index + 1 : index - 1;
    RunningStep& state = mRunning[component];
    if (next < 0 || next >= static_cast<int>(animated.steps.size()))
    {
        // The fresh state clears running, and just the index and direction survive. The entry is
        // not erased, because the loop in Tick is still standing on it.
        const int keptIndex = state.index;
        const int keptDirection = state.direction;
        state = RunningStep();
        state.index = keptIndex;
        state.direction = keptDirection;
        if (animated.steps.front().drawAsImage)
            component->SetSnapshotMode(false);
        return;
    }
    const AnimatorStep& step = animated.steps[static_cast<size_t>(next)];
    // Pixels are worked out when a step begins, so a root resized during a step takes effect from
    // the next one.
    const juce::Rectangle<float> initial = Pixels(step.initial);
    const juce::Rectangle<float> final = Pixels(step.final);
    if (step.toFront)
        component->toFront(false);
    state.index = next;
    state.direction = direction;
    state.start = direction != 0 ? initial : final;
    state.target = direction != 0 ? final : initial;
    state.duration = step.timeMs;
    state.easing = step.easing;
    // Zero marks a step that has not been ticked. Tick replaces it with the current time, so the
    // wait before that first tick is not counted.
    state.lastTick = 0;
    state.elapsed = 0.0;
    state.running = true;
}

void MultipleStepComponentAnimator::AdvanceComponent(SmartComponent* component, RunningStep& state, int64_t now)
{
    // The clock gives nanoseconds and elapsed is in milliseconds: a difference of 40000000 adds
    // 40.
    state.elapsed += static_cast<double>((now - state.lastTick) / 1000000);
    state.lastTick = now;
    if (state.start.getX() != state.target.getX() || state.start.getY() != state.target.getY())
    {
        const auto D = static_cast<int>(state.duration);
        // A duration under 1 ms becomes 0 and jumps straight to the target, which also avoids a
        // division by zero.
        const float t = D == 0 ? 1.0f : std::min(1.0f, static_cast<float>(state.elapsed) / static_cast<float>(D));
        const float k = ApplyEasing(state.easing, t);
        // Works in whole pixels and does not pass the end even if the curve does. From 10 to 20
        // with k at 0.25 the result is 12.5, cut to 12; from 20 to 10 it is 17.5, cut to 17.
        const auto along = [k](float from, float to) {
            const auto s = static_cast<int>(from);
            const auto e = static_cast<int>(to);
            const auto v = static_cast<int>(static_cast<float>(e - s) * k + static_cast<float>(s));
            return e >= s ? std::min(v, e) : std::max(v, e);
        };
        const juce::Rectangle<int> bounds(along(state.start.getX(), state.target.getX()),
                                          along(state.start.getY(), state.target.getY()),
                                          along(state.start.getWidth(), state.target.getWidth()),
                                          along(state.start.getHeight(), state.target.getHeight()));
        Place(component, bounds);
        component->repaint();
    }
    // Equality still counts as running: an 80 ms step ticked at 0, 40 and 80 ms ends on the tick
    // after those. A zero duration ends on its first tick.
    if (state.duration != 0.0f && state.elapsed <= state.duration)
        return;
    const auto animated = mSteps.find(component);
    if (animated != mSteps.end())
        NextStep(component, animated->second, state.direction, state.index);
}

void MultipleStepComponentAnimator::timerCallback()
{
    Guarded("timerCallback", [&] { Tick(); });
}

// Called directly by Start as well as by the timer, so a run shows its first position without
// waiting a period. With nothing to run it returns without signals; the disabled branch does reach
// them, so an instant placement also reports its end.
void MultipleStepComponentAnimator::Tick()
{
    if (mDisabled)
    {
        stopTimer();
    }
    else
    {
        if (mRunning.empty())
            return;
        ForgetDeleted();
        const int64_t now = mClock();
        // NextStep writes to mRunning during this loop, but under a key that already exists, so no
        // element is added or removed.
        for (auto& [component, state] : mRunning)
        {
            if (state.lastTick == 0)
                state.lastTick = now;
            // A finished entry only waits for the others.
            if (state.running)
                AdvanceComponent(component, state, now);
            // The signal goes out for each entry on each tick, so receivers have to accept
            // repeated ones.
            startTimer(kTickMs);
            mIsRunningSignal(1);
        }
        // Shorter sequences wait for the longest one, and the end is reported once for the whole
        // run.
        if (std::any_of(mRunning.begin(), mRunning.end(), [](const auto& entry) { return entry.second.running; }))
            return;
        // Cleared before the signals, so a new run started from the ended signal finds no old
        // entries.
        mRunning.clear();
        stopTimer();
    }
    mIsRunningSignal(0);
    mEndedSignal();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Adapts Create to the action factory signature; args.mShared is dereferenced and must not be
// null.
ISmartComponentListener* CreateMultipleStepComponentAnimator(const SActionArgs& args)
{
    return MultipleStepComponentAnimator::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
