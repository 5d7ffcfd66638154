/*
 * Builds a function generator from a layout element and lets a JUCE timer step it. Create checks
 * the settings and starts the timer; from then on each tick picks a value from the step counter
 * and hands it to Write, which sets the first bound parameter. When a second parameter is bound,
 * each tick first derives the period from it again. The step, the steps per period and the last
 * value carry over between ticks, so a tick depends on the ones before it.
 */
#include "jucekelvoralib/src/actions/dispatchers/FunctionGenerator.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/actions/ActionParameters.h"
#include "jucekelvoralib/src/actions/ActionAttributes.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
constexpr float kTwoPi = 6.2831855f;
// The order must match GeneratorFunction, because FunctionOf turns the position into the enum
// value: "sine" at position 3 becomes kSine.
constexpr std::array<const char*, 8> kFunctionNames{"square",    "linear",      "exponential", "sine",
                                                     "cosine",    "pure-sine",   "pure-cosine", "random"};

int RequiredTime(const XmlTools::Node* element, const char* attribute)
{
    return ActionAttributes::ReadInt(ActionAttributes::Required(element, attribute), attribute, ActionAttributes::kMaxTimeMs);
}

GeneratorFunction FunctionOf(const std::string& text)
{
    for (size_t i = 0; i < kFunctionNames.size(); ++i)
        if (text == kFunctionNames[i])
            return static_cast<GeneratorFunction>(i);
    throw CException("Invalid function type : " + text, __FILE__, __LINE__);
}

// Rounded down to whole steps: 1000 ms at 30 ms per step gives 33. The increment must not be zero,
// which the constructor ensures by raising it to at least 1.
int StepsPerPeriod(int functionTime, int incrementTime)
{
    return static_cast<int>(std::floor(static_cast<double>(functionTime) / static_cast<double>(incrementTime)));
}

IPresetManager::IUndoSystem* UndoOf(IParameterControllerGenerator* generator)
{
    // A missing generator, preset manager or undo system all end in null, and Write then leaves
    // recording alone.
    IPresetManager* presets = generator != nullptr ? generator->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}
} // namespace

FunctionGenerator* FunctionGenerator::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    const std::vector<uint32_t> ids = ActionParameters::ReadParamList(element, name, shared);
    SSettings settings;
    settings.mIncrementTime = RequiredTime(element, "increment-time");
    settings.mFunctionTime = RequiredTime(element, "function-time");
    // Below one millisecond the steps per period divide by zero.
    if (settings.mIncrementTime < 1 || settings.mIncrementTime >= settings.mFunctionTime / 2)
        throw CException("Invalid increment time for this action", __FILE__, __LINE__);
    settings.mFunction = FunctionOf(ValueOf(ActionAttributes::Required(element, "function-type")));
    if (const XmlTools::Attribute* reverse = Own(element, "reverse"))
        settings.mReverse = XmlTools::GetBoolAttribute(reverse, LayoutXml::NameOf(element));
    if (const XmlTools::Attribute* maxTime = Own(element, "max-time"))
        settings.mMaxTime = ActionAttributes::ReadInt(maxTime, "max-time", ActionAttributes::kMaxTimeMs);
    // Checked for the default maximum too. It keeps the span from one step to the maximum from
    // going negative in UpdatePeriodFromTimeParameter.
    if (settings.mMaxTime < settings.mIncrementTime)
        throw CException("Invalid max time for this action", __FILE__, __LINE__);
    // Giving "min-val" makes "max-val" mandatory. Without "min-val" the bounds stay at 0 and 1.
    if (const XmlTools::Attribute* minValue = Own(element, "min-val"))
    {
        float low = ActionAttributes::ReadFloat(minValue, "min-val");
        float high = ActionAttributes::ReadFloat(ActionAttributes::Required(element, "max-val"), "max-val");
        if (high < low)
            throw CException("Invalid range : min is higher than max", __FILE__, __LINE__);
        settings.mMinValue = low <= 0.0f ? 0.0f : low;
        settings.mMaxValue = high >= 1.0f ? 1.0f : high;
    }
    // The constructor throws for more than two parameters, so the timer starts only once the
    // object is complete.
    auto generator = std::make_unique<FunctionGenerator>(name, shared.mBuilder, ids, settings);
    generator->startTimer(generator->mIncrementTime);
    return generator.release();
}

FunctionGenerator::FunctionGenerator(const std::string& name, IParameterControllerGenerator* generator,
                                     const std::vector<uint32_t>& paramIds, const SSettings& settings)
    : IViewControlled(generator, paramIds, nullptr),
      ISmartComponentListener(name),
      mGenerator(generator),
      mParamIds(paramIds),
      mIncrementTime(std::max(1, settings.mIncrementTime)),
      mFunctionTime(settings.mFunctionTime),
      mMaxTime(settings.mMaxTime),
      mReverse(settings.mReverse),
      mMinValue(settings.mMinValue),
      mMaxValue(settings.mMaxValue),
      mConfiguredFunction(settings.mFunction),
      mActiveFunction(settings.mFunction),
      mCurrentValue(settings.mReverse ? settings.mMaxValue : settings.mMinValue),
      mRandom([] { return juce::Random::getSystemRandom().nextFloat(); })
{
    if (mParamIds.size() > 2)
        throw CException("Too many parameters attached to this function, only 2 parameters can be used", __FILE__,
                         __LINE__);
    // The period has to be settled before the steps are counted, otherwise the first count would
    // use the layout's function time instead of the second parameter.
    if (mParamIds.size() == 2)
        UpdatePeriodFromTimeParameter();
    mStepsPerPeriod = StepsPerPeriod(mFunctionTime, mIncrementTime);
}

FunctionGenerator::~FunctionGenerator()
{
    // Stopped while the members still exist; the Timer base's own destructor runs only after they
    // are gone.
    stopTimer();
}

void FunctionGenerator::UpdatePeriodFromTimeParameter()
{
    const float v = GetParamController(mParamIds[1])->GetValue();
    // A higher value means a shorter period. With a 20 ms increment and a maximum of 10000 ms, 0
    // gives 10000 ms, 0.5 gives 5010 ms and 1 gives 20 ms, which is 500, 250 and 1 steps. Callers
    // make sure that a second id exists.
    mFunctionTime = static_cast<int>(static_cast<float>(mIncrementTime) +
                                     (1.0f - v) * static_cast<float>(mMaxTime - mIncrementTime));
}

// Gives the value that opens a new period in place of step 0. For sine and cosine it equals
// ValueAt(0): the midpoint and the upper bound.
float FunctionGenerator::StartValue() const
{
    switch (mActiveFunction)
    {
    case GeneratorFunction::kSquare:
        return mCurrentValue == mMinValue ? mMaxValue : mMinValue;
    case GeneratorFunction::kSine:
        return (mMaxValue - mMinValue) * 0.5f + mMinValue;
    case GeneratorFunction::kCosine:
        return mMaxValue;
    default:
        return mReverse ? mMaxValue : mMinValue;
    }
}

float FunctionGenerator::ValueAt(int step) const
{
    const float lo = mMinValue;
    const float hi = mMaxValue;
    // At least 1, because a period shorter than the increment counts zero steps and both divisions
    // below need a divisor. With bounds 0.2 and 0.8 and four steps, step 1 gives 0.35 for linear,
    // 0.65 for linear reversed, 0.8 for sine and 0.5 for cosine.
    const float n = static_cast<float>(std::max(1, mStepsPerPeriod));
    const float t = static_cast<float>(step) / n;
    const float a = static_cast<float>(step) * kTwoPi / n;
    switch (mActiveFunction)
    {
    case GeneratorFunction::kSquare:
        // The step plays no part: the value flips on each tick, so a full square cycle lasts two
        // increments whatever the function time is.
        return mCurrentValue == lo ? hi : lo;
    case GeneratorFunction::kLinear:
        return mReverse ? hi + (lo - hi) * t : lo + (hi - lo) * t;
    case GeneratorFunction::kExponential:
    {
        // The curve approaches its end without reaching it: between 0 and 1 it stands at about
        // 0.918 halfway and 0.993 at the last step.
        const float e = std::exp(-5.0f * t);
        return std::clamp(mReverse ? lo + (hi - lo) * e : lo + (hi - lo) * (1.0f - e), lo, hi);
    }
    case GeneratorFunction::kSine:
        return (lo + hi + (hi - lo) * std::sin(a)) * 0.5f;
    case GeneratorFunction::kCosine:
        return (lo + hi + (hi - lo) * std::cos(a)) * 0.5f;
    case GeneratorFunction::kPureSine:
        // Only the distance between the bounds counts: 0.2 and 0.8 give a swing from -0.6 to 0.6.
        return (hi - lo) * std::sin(a);
    case GeneratorFunction::kPureCosine:
        return (hi - lo) * std::cos(a);
    case GeneratorFunction::kRandom:
        return lo + (hi - lo) * mRandom();
    }
    return lo;
}

void FunctionGenerator::timerCallback()
{
    Guarded("timerCallback", [&] {
        // The step counter is kept when the period changes. If it stands at 300 and the period
        // drops from 500 to 250 steps, this tick already starts a new period.
        if (mParamIds.size() == 2)
        {
            UpdatePeriodFromTimeParameter();
            mStepsPerPeriod = StepsPerPeriod(mFunctionTime, mIncrementTime);
            // One step cannot draw a curve, so the output alternates between the bounds. The
            // configured function is kept apart so that it returns once the period is long enough
            // again.
            mActiveFunction = mStepsPerPeriod > 1 ? mConfiguredFunction : GeneratorFunction::kSquare;
        }
        float value = 0.0f;
        // With four steps the first cycle evaluates steps 0 to 4. The sixth tick takes StartValue
        // as step 0 of the next cycle and goes on with step 1.
        if (mStep > mStepsPerPeriod)
        {
            value = StartValue();
            mStep = 1;
        }
        else
        {
            value = ValueAt(mStep);
            ++mStep;
        }
        // Written as computed: the pure functions swing around 0 and the parameter keeps its
        // own range; only the exponential curve clamps itself.
        mCurrentValue = value;
        Write(mCurrentValue);
    });
}

void FunctionGenerator::Write(float value)
{
    // Turns the history's recording off for its life and puts it back as it found it.
    struct SRecordingOff
    {
        // Only a system that was recording is remembered, so one that was already off is not
        // switched on at the end.
        explicit SRecordingOff(IPresetManager::IUndoSystem* undo)
            : mUndo(undo != nullptr && undo->IsEnabled() ? undo : nullptr)
        {
            if (mUndo != nullptr)
                mUndo->SetEnabled(false);
        }
        ~SRecordingOff()
        {
            if (mUndo != nullptr)
                mUndo->SetEnabled(true);
        }
        IPresetManager::IUndoSystem* mUndo;
    };
    // Ties the end of the edit to the scope, so BeginEdit is matched by EndEdit even when the
    // write throws.
    struct SEdit
    {
        explicit SEdit(IParameterController* controller) : mController(controller) { mController->BeginEdit(); }
        ~SEdit() { mController->EndEdit(); }
        IParameterController* mController;
    };
    // The order of these two objects matters: they are destroyed in reverse, so the edit ends
    // while recording is still off.
    const SRecordingOff recordingOff(UndoOf(mGenerator));
    const SEdit edit(GetParamController(mParamIds[0]));
    SetParamValueById(mParamIds[0], true, value);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateFunctionGenerator(const SActionArgs& args)
{
    return FunctionGenerator::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
