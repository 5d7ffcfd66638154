#pragma once

#include "wrapperlib/src/actions/ActionTools.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vexo
{
// Keeps the unison voice count at or below the poly voice count ("polyconstrainer"):
// raising unison above poly raises poly, lowering poly below unison lowers unison. A switch
// parameter above 0.5 suspends the rule. Parameters, in order: unison, poly, switch.
class PolyConstrainer : public WrapperLib::IParamAction
{
public:
    static std::unique_ptr<WrapperLib::IParamAction> Create(const void* node, const std::string& name,
                                                            WrapperLib::ParamIdFromName paramIdFromName,
                                                            WrapperLib::IBaseController* controller,
                                                JuceKelvoraLib::DeclarativeUI::SShared& shared);

    PolyConstrainer(WrapperLib::IBaseController* controller, std::vector<uint32_t> paramIds,
                    int32_t maxUnisonVoices, std::vector<int32_t> voiceCounts);

    void ParamChangedNotification(uint32_t paramId, const WrapperLib::ParamValue& value,
                                  int32_t source) override;

    int32_t GetUnisonVoices() const { return mUnisonVoices; }
    int32_t GetPolyVoices() const { return mPolyVoices; }

private:
    void RaisePoly(int32_t source);
    // The count at index, limited to the last entry; the current count for an empty list
    // or a negative index.
    int32_t CountAt(int32_t index, int32_t current) const;
    // The normalised value that selects count among the first steps entries of the list.
    float NormalizedFor(int32_t count, int32_t steps) const;

    int32_t mMaxUnisonVoices = 8;
    int32_t mUnisonVoices = 1;
    int32_t mPolyVoices = 1;
    WrapperLib::IBaseController* mController;
    bool mSuspended = false;
    bool mSkipNextUnisonChange = true;
    std::vector<uint32_t> mParamIds;
    std::vector<int32_t> mVoiceCounts;
    WrapperLib::ActionTools::ParamSubscriptions mSubscriptions;
};
} // namespace Vexo
