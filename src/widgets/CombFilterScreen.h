#pragma once

// The comb filter's screen: the response of a feed-forward or feedback comb whose notches or
// peaks follow the comb frequency. Dragging edits the frequency horizontally and the gain
// vertically.
//
// For the UI builder ("filterscreen_comb"): CombFilterScreen(name, generator, ids, roles,
// withQ), ids and roles as ReadMultiParam reads them. Roles: those of IFilterScreen and
// "Freq", "Gain" (shown), "Freq_Cont", "Gain_Cont" (dragged), "FeedFwd" (above 0.5:
// feed-forward). `withQ` is the element's "with-q" (looked up on the element, then its
// style): the gain is then the normalised value times 0.99 instead of its mapped value.

#include "src/widgets/IFilterScreen.h"

namespace JuceKelvoraLib::Vexo
{
class CombFilterScreen : public IFilterScreen
{
public:
    CombFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<uint32_t>& paramIds, const std::vector<std::string>& roleNames,
                     bool withQ);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& decibels) override;
    void UpdateFilterParam(uint32_t paramId, bool& changed) override;
    uint32_t GetHorizontalDragParamId() const override { return mFreqContParamId; }
    uint32_t GetVerticalDragParamId() const override { return mGainContParamId; }

    float GetCombFrequency() const { return mCombFrequency; }
    float GetGain() const { return mGain; }
    bool IsFeedForward() const { return mFeedForward; }
    bool GetWithQ() const { return mWithQ; }

private:
    uint32_t mFreqParamId = kNoParam;
    MappingTools::PotardMapping mFreqMapping;
    float mCombFrequency = 0.0f;
    uint32_t mFreqContParamId = kNoParam;
    uint32_t mGainParamId = kNoParam;
    MappingTools::PotardMapping mGainMapping;
    float mGain = 0.0f;
    uint32_t mGainContParamId = kNoParam;
    bool mWithQ = false;
    uint32_t mFeedFwdParamId = kNoParam;
    bool mFeedForward = false;
};
} // namespace JuceKelvoraLib::Vexo
