#pragma once

// Drives a parameter from the editor: every tick of its timer writes the next value of a
// periodic function between two bounds, as an edit of its own that stays out of the undo
// history. An optional second parameter chooses the period between one step and "max-time".

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

enum class GeneratorFunction : int
{
    kSquare = 0,
    kLinear,
    kExponential,
    kSine,
    kCosine,
    kPureSine,
    kPureCosine,
    kRandom,
};

class FunctionGenerator : public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Slots,
                          public juce::Timer
{
public:
    // A float in [0, 1), the next of a random sequence.
    using RandomSource = std::function<float()>;

    struct SSettings
    {
        int mIncrementTime = 0;
        int mFunctionTime = 0;
        int mMaxTime = 10000;
        bool mReverse = false;
        float mMinValue = 0.0f;
        float mMaxValue = 1.0f;
        GeneratorFunction mFunction = GeneratorFunction::kSquare;
    };

    // Returns the generator with its timer running.
    static FunctionGenerator* Create(const XmlTools::Node* element, const std::string& name,
                                     DeclarativeUI::SShared& shared);

    FunctionGenerator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<uint32_t>& paramIds, const SSettings& settings);
    ~FunctionGenerator() override;

    // The generator writes; it does not follow the parameter.
    void OnParamValueChanged(uint32_t) override {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    // One step of the function.
    void timerCallback() override;

    // Default: the process-wide random generator.
    void SetRandomSource(RandomSource source) { mRandom = std::move(source); }

    int GetFunctionTime() const { return mFunctionTime; }
    int GetStepsPerPeriod() const { return mStepsPerPeriod; }
    GeneratorFunction GetActiveFunction() const { return mActiveFunction; }
    float GetCurrentValue() const { return mCurrentValue; }

private:
    void UpdatePeriodFromTimeParameter();
    float ValueAt(int step) const;
    float StartValue() const;
    // The value as an edit of its own, with the undo history's recording off around it.
    void Write(float value);

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::vector<uint32_t> mParamIds;
    int mIncrementTime;
    int mFunctionTime;
    int mMaxTime;
    bool mReverse;
    float mMinValue;
    float mMaxValue;
    int mStepsPerPeriod = 0;
    int mStep = 0;
    GeneratorFunction mConfiguredFunction;
    GeneratorFunction mActiveFunction;
    float mCurrentValue;
    RandomSource mRandom;
};
} // namespace JuceKelvoraLib
