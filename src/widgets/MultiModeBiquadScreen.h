#pragma once

// The multimode filter's screen: one-pole low- and high-pass, and low-pass, high-pass,
// band-pass and notch from a two-pole section used once, twice or three times. Dragging edits
// the cutoff horizontally and the resonance vertically (the base's continuous roles).
//
// For the UI builder ("filterscreen_multimode"): MultiModeBiquadScreen(name, generator, ids,
// roles, withQ). Roles: those of IFilterScreen and "Type" (its item index picks family and
// slope), "Slope", "Family" (item indexes, for layouts that drive them directly). `withQ` is
// the element's "with-q": the resonance's plain value is then the quality factor itself;
// otherwise its normalised value goes through the exponential 0.1..15 curve.

#include "src/widgets/FilterResponses.h"
#include "src/widgets/IFilterScreen.h"

namespace JuceKelvoraLib::Vexo
{
class MultiModeBiquadScreen : public IFilterScreen
{
public:
    MultiModeBiquadScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          const std::vector<uint32_t>& paramIds, const std::vector<std::string>& roleNames,
                          bool withQ);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& decibels) override;
    void UpdateFilterParam(uint32_t paramId, bool& changed) override;

    // What ComputeResponse draws now: type, family, slope, cutoff and quality factor.
    SMultiModeResponse GetResponseSettings() const;
    int GetType() const { return mType; }
    int GetFamily() const { return mFamily; }
    int GetSlope() const { return mSlope; }
    bool GetWithQ() const { return mWithQ; }

private:
    uint32_t mTypeParamId = kNoParam;
    int32_t mType = 1;
    uint32_t mFamilyParamId = kNoParam;
    int32_t mFamily = kFamilyLowPass;
    uint32_t mSlopeParamId = kNoParam;
    int32_t mSlope = 0;
    MappingTools::PotardMapping mQMapping;
    bool mWithQ = false;
};
} // namespace JuceKelvoraLib::Vexo
