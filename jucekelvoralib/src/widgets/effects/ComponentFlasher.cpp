/*
 * Tints registered components towards a flash colour and back, one step per timer tick.
 * AddComponent fills the table; a flash runs StartPhase, which restores tinted colours and sets
 * the first step, then StartOne for the components to flash, then the timer. From there
 * timerCallback counts the step up through the fade in and down through the fade out. Phase and
 * step belong to the flasher, not to a record, so all components in a flash move together.
 */
#include "jucekelvoralib/src/widgets/effects/ComponentFlasher.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"

#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

ComponentFlasher::ComponentFlasher(const std::string& name, const ComponentFlasherAttributes& attributes)
    : ISmartComponentListener(name), ComponentFlasherAttributes(attributes)
{
    RegisterSlot("FlashComponents", e_void_void,
                 SlotOf<e_void_void>([this] { Guarded("FlashComponents", [&] { FlashAll(); }); }));
    RegisterSlot("FlashComponentsInt", e_void_int, SlotOf<e_void_int>([this](int) {
                     Guarded("FlashComponentsInt", [&] { FlashAll(); });
                 }));
}

// The listener base leaves the components still in the table; no colour is restored.
ComponentFlasher::~ComponentFlasher()
{
    // Stopped before the members go, because a tick walks mComponents.
    stopTimer();
}

juce::Colour ComponentFlasher::ReadColour(const SmartComponent& component, int flashType)
{
    switch (flashType)
    {
    case kBackground:
        return component.GetBgColour();
    case kForeground:
        return component.GetForegroundColour();
    case kText:
        return component.GetEnabledTextColour();
    default:
        // WriteColour ignores the same unknown types, so a record with one never changes a colour;
        // it only causes repaints.
        return juce::Colour(kOwnColour);
    }
}

void ComponentFlasher::WriteColour(SmartComponent& component, int flashType, juce::Colour colour)
{
    switch (flashType)
    {
    case kBackground:
        component.SetBgColour(colour);
        break;
    case kForeground:
        component.SetForegroundColour(colour);
        break;
    case kText:
    {
        // The first text colour a component gets also becomes its disabled one: a flash
        // step must not stay behind as that.
        const juce::Colour disabled = component.GetTextDisabledColour();
        component.SetTextColour(colour);
        if (disabled.getARGB() == kUnsetColour)
            component.SetTextDisabledColour(disabled);
        break;
    }
    default:
        break;
    }
    component.repaint();
}

void ComponentFlasher::AddComponent(SmartComponent* component, int flashType, juce::Colour colour)
{
    if (component == nullptr)
        return;
    SFlashedComponent& record = mComponents[component];
    record.mFlashType = flashType;
    if (colour.getARGB() == kOwnColour)
    {
        record.mFlashColour = mFlashColour;
        record.mAlpha = mFlashAlpha;
    }
    else
    {
        // The colour's alpha is split off as the strength: 0x80FF0000 becomes opaque red with
        // mAlpha 128/255, about 0.5.
        record.mAlpha = static_cast<float>(colour.getAlpha()) / 255.0f;
        record.mFlashColour = colour.withAlpha(static_cast<juce::uint8>(0xFF));
    }
    // Only a first value: StartOne reads the colour again at each flash, so one set after
    // registration is the one returned to.
    record.mSavedColour = record.mLastColour = ReadColour(*component, flashType);
    record.mChanged = false;
    component->AddListener(this);
}

int ComponentFlasher::GetIntervalMs() const
{
    // A directly built flasher may carry a zero rate; it ticks at the fastest rate instead.
    const float rate = static_cast<float>(std::max(1u, mRefreshRate));
    // 20 ticks a second give 50 ms. A rate of 3000 would truncate to 0, so 1 ms is the floor.
    return std::max(1, static_cast<int>(1000.0f / rate));
}

juce::Colour ComponentFlasher::StepColour(const SFlashedComponent& record, uint32_t total) const
{
    // With mAlpha 0.5 and 20 steps, step 20 gives 0.5, step 10 gives 0.25 and step 0 the saved
    // colour. The test for 0 avoids a division by zero.
    const float proportion =
        total == 0 ? record.mAlpha : record.mAlpha * (1.0f / static_cast<float>(total)) * static_cast<float>(mCurrentStep);
    return record.mSavedColour.interpolatedWith(record.mFlashColour, proportion);
}

void ComponentFlasher::Write(SmartComponent& component, SFlashedComponent& record, juce::Colour colour)
{
    record.mLastColour = colour;
    WriteColour(component, record.mFlashType, colour);
}

void ComponentFlasher::StartPhase()
{
    // Restoring comes first, otherwise StartOne would read a half-faded tint and save it as the
    // component's own colour.
    StopFlashing();
    if (mFadeInSteps != 0)
    {
        mFadingIn = true;
        mCurrentStep = 0;
    }
    else
    {
        mFadingIn = false;
        mCurrentStep = mFadeOutSteps;
    }
}

void ComponentFlasher::StartOne(SmartComponent& component, SFlashedComponent& record)
{
    record.mSavedColour = ReadColour(component, record.mFlashType);
    record.mChanged = true;
    Write(component, record, StepColour(record, mFadingIn ? mFadeInSteps : mFadeOutSteps));
}

void ComponentFlasher::FlashAll()
{
    StartPhase();
    for (auto& [component, record] : mComponents)
        StartOne(*component, record);
    startTimer(GetIntervalMs());
}

void ComponentFlasher::Flash(SmartComponent* component)
{
    // Looked up before StartPhase, so an unregistered pointer is neither dereferenced nor able to
    // disturb a running flash.
    const auto found = mComponents.find(component);
    if (found == mComponents.end())
        return;
    StartPhase();
    StartOne(*component, found->second);
    startTimer(GetIntervalMs());
}

void ComponentFlasher::StopFlashing()
{
    stopTimer();
    mCurrentStep = 0;
    for (auto& [component, record] : mComponents)
        if (record.mChanged)
            WriteColour(*component, record.mFlashType, record.mSavedColour);
}

void ComponentFlasher::timerCallback()
{
    // With 2 steps in and 2 out, StartPhase leaves step 0, ticks show 1 and 2, the next turns
    // round and shows 1 at once, then 0; one more tick stops the timer.
    uint32_t total = mFadeOutSteps;
    bool advanced = false;
    if (mFadingIn)
    {
        if (mCurrentStep < mFadeInSteps)
        {
            ++mCurrentStep;
            total = mFadeInSteps;
            advanced = true;
        }
        else
        {
            mFadingIn = false;
            mCurrentStep = mFadeOutSteps;
        }
    }
    if (!advanced)
    {
        if (mCurrentStep == 0)
        {
            stopTimer();
            return;
        }
        --mCurrentStep;
    }
    for (auto& [component, record] : mComponents)
    {
        if (!record.mChanged)
            continue;
        // Someone else set the colour meanwhile: theirs wins until the next flash.
        if (ReadColour(*component, record.mFlashType) != record.mLastColour)
        {
            record.mChanged = false;
            continue;
        }
        Write(*component, record, StepColour(record, total));
        // The saved colour is back, so the record is released; a later StopFlashing then leaves
        // alone a colour set after the flash.
        if (!mFadingIn && mCurrentStep == 0)
            record.mChanged = false;
    }
}

void ComponentFlasher::onSmartComponentDeleted(SmartComponent* component)
{
    // Without this the next tick would write to a destroyed component.
    mComponents.erase(component);
}
} // namespace JuceKelvoraLib
