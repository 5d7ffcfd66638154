#include "src/widgets/CombFilterScreen.h"

#include "src/widgets/FilterResponses.h"

#include <algorithm>

namespace JuceKelvoraLib::Vexo
{
CombFilterScreen::CombFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<uint32_t>& paramIds, const std::vector<std::string>& roleNames,
                                   bool withQ)
    : IFilterScreen(name, generator, paramIds, roleNames), mWithQ(withQ)
{
    const size_t count = std::min(paramIds.size(), roleNames.size());
    for (size_t i = 0; i < count; ++i)
    {
        const std::string& role = roleNames[i];
        if (role == "Freq")
            mFreqParamId = paramIds[i];
        else if (role == "Gain")
            mGainParamId = paramIds[i];
        else if (role == "Freq_Cont")
            mFreqContParamId = paramIds[i];
        else if (role == "Gain_Cont")
            mGainContParamId = paramIds[i];
        else if (role == "FeedFwd")
            mFeedFwdParamId = paramIds[i];
    }
    mFreqMapping = MappingOf(mFreqContParamId, mFreqParamId);
    mGainMapping = MappingOf(mGainContParamId, mGainParamId);
}

void CombFilterScreen::UpdateFilterParam(uint32_t paramId, bool& changed)
{
    if (paramId != mFreqParamId && paramId != mGainParamId && paramId != mFeedFwdParamId)
        return;
    const float value = GetParamController(paramId)->GetValue();
    if (paramId == mFreqParamId)
    {
        const float frequency = mFreqMapping.ToPlain(value);
        if (frequency != mCombFrequency)
        {
            mCombFrequency = frequency;
            changed = true;
        }
    }
    else if (paramId == mGainParamId)
    {
        const float gain = mWithQ ? value * 0.99f : mGainMapping.ToPlain(value);
        if (gain != mGain)
        {
            mGain = gain;
            changed = true;
        }
    }
    else
    {
        const bool feedForward = value > 0.5f;
        if (feedForward != mFeedForward)
        {
            mFeedForward = feedForward;
            changed = true;
        }
    }
}

void CombFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& decibels)
{
    decibels.resize(frequencies.size());
    ComputeCombResponse(mFeedForward, mGain, mCombFrequency, frequencies.data(), decibels.data(), frequencies.size());
}
} // namespace JuceKelvoraLib::Vexo
