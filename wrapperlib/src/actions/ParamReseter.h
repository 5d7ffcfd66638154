#pragma once

#include "wrapperlib/src/actions/ActionTools.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace WrapperLib
{
using ValueResets = std::vector<std::pair<uint32_t, float>>;
using DataResets = std::vector<std::pair<uint32_t, std::vector<uint8_t>>>;

// The resets of one item of the source parameter.
struct ParamResetGroup
{
    std::string name;
    ValueResets valueResets;
    DataResets dataResets;
};

// Puts groups of parameters back to fixed values when a discrete source parameter takes
// another item ("param_reseter"): first the resets of the item shown, then the common ones.
class ParamReseter : public IParamAction
{
public:
    static std::unique_ptr<IParamAction> Create(const void* node, const std::string& name,
                                                ParamIdFromName paramIdFromName,
                                                IBaseController* controller,
                                                JuceKelvoraLib::DeclarativeUI::SShared& shared);

    ParamReseter(ValueResets valueResets, DataResets dataResets, uint32_t srcParamId,
                 std::vector<ParamResetGroup> groups, bool bypassOnUndoRedo,
                 IBaseController* controller);

    void ParamChangedNotification(uint32_t paramId, const ParamValue& value,
                                  int32_t source) override;

private:
    bool IsPassive(int32_t source) const;
    void Apply(const ValueResets& valueResets, const DataResets& dataResets, int32_t source);
    void Apply(uint32_t paramId, const ParamValue& value, int32_t source);

    ValueResets mValueResets;
    DataResets mDataResets;
    uint32_t mSrcParamId;
    float mLastSrcValue = -1.0f;
    std::vector<ParamResetGroup> mGroups;
    bool mBypassOnUndoRedo;
    IBaseController* mController;
    ActionTools::ParamSubscriptions mSubscriptions;
};
} // namespace WrapperLib
