/*
 * Turns the values of the type, family and slope parameters into a filter response curve. The
 * constructor binds parameter ids to roles, UpdateFilterParam stores each new item index and
 * reports whether the curve changed, and ComputeResponse draws from a snapshot that
 * GetResponseSettings builds out of this state and the cutoff and resonance. Type writes family
 * and slope too, so the last parameter to arrive decides them.
 */
#include "src/widgets/MultiModeBiquadScreen.h"

#include <algorithm>
#include <array>

namespace JuceKelvoraLib::Vexo
{
namespace
{
// Per type index less one: the family of types 1 to 10 and the slope of types 1 to 13 (the
// one-pole type 4 keeps the slope, so its entry is never read).
constexpr std::array<int32_t, 10> kFamilyOfType = {0, 0, 0, 3, 1, 1, 1, 2, 2, 2};
constexpr std::array<int32_t, 13> kSlopeOfType = {0, 1, 2, 1, 0, 1, 2, 0, 1, 2, 0, 1, 2};
} // namespace

MultiModeBiquadScreen::MultiModeBiquadScreen(const std::string& name,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             const std::vector<uint32_t>& paramIds,
                                             const std::vector<std::string>& roleNames, bool withQ)
    : IFilterScreen(name, generator, paramIds, roleNames),
      mQMapping(4, -1, 0.1f, 15.0f, 5.0f, 0.5f),
      mWithQ(withQ)
{
    // The shorter list sets the limit, so an id without a role, or a role without an id, is
    // skipped. If a role occurs twice, its last id wins.
    const size_t count = std::min(paramIds.size(), roleNames.size());
    for (size_t i = 0; i < count; ++i)
    {
        const std::string& role = roleNames[i];
        if (role == "Type")
            mTypeParamId = paramIds[i];
        else if (role == "Slope")
            mSlopeParamId = paramIds[i];
        else if (role == "Family")
            mFamilyParamId = paramIds[i];
    }
}

// `changed` is only ever raised here, never cleared, so one flag can gather the result of several
// calls.
void MultiModeBiquadScreen::UpdateFilterParam(uint32_t paramId, bool& changed)
{
    if (paramId != mTypeParamId && paramId != mFamilyParamId && paramId != mSlopeParamId)
        return;
    const int32_t index = GetParamController(paramId)->GetItemIndex();
    if (paramId == mTypeParamId)
    {
        // A repeat of the current type stops here, so a family or slope set since by its own
        // parameter is kept.
        if (index == mType)
            return;
        mType = index;
        // Types count from 1. Type 6 gives k = 5, hence family 1 and slope 1; type 12 is past the
        // family table and becomes a notch with slope 1; type 0 gives k = -1, a notch that keeps
        // its slope.
        const int32_t k = index - 1;
        mFamily = k >= 0 && k < static_cast<int32_t>(kFamilyOfType.size()) ? kFamilyOfType[static_cast<size_t>(k)]
                                                                            : kFamilyNotch;
        if (k >= 0 && k < static_cast<int32_t>(kSlopeOfType.size()) && k != 3)
            mSlope = kSlopeOfType[static_cast<size_t>(k)];
        changed = true;
    }
    else if (paramId == mFamilyParamId)
    {
        // The item index is stored as the family number itself, so the order of the items must
        // match the family constants.
        if (index != mFamily)
        {
            mFamily = index;
            changed = true;
        }
    }
    else if (index != mSlope)
    {
        mSlope = index;
        changed = true;
    }
}

SMultiModeResponse MultiModeBiquadScreen::GetResponseSettings() const
{
    SMultiModeResponse settings;
    settings.mType = mType;
    settings.mFamily = mFamily;
    settings.mSlope = mSlope;
    settings.mCutoff = mCutoff;
    // Going through the normalised position makes the result independent of the plain range that
    // mResonanceMapping uses.
    settings.mQ = mWithQ ? mResonance : mQMapping.ToPlain(mResonanceMapping.ToNormalized(mResonance));
    return settings;
}

void MultiModeBiquadScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& decibels)
{
    decibels.resize(frequencies.size());
    ComputeMultiModeResponse(GetResponseSettings(), frequencies.data(), decibels.data(), frequencies.size());
}
} // namespace JuceKelvoraLib::Vexo
