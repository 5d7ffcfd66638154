// The change road's step into the mapping manager: a changed parameter that drives mappings,
// sets a mapping's amount, base, total or range, or names a macro, tells the manager. Values
// that came from a load, from the state or from the manager itself never go back to it.

#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/Params/IParamManager.h"

namespace WrapperLib
{
bool BaseController::UpdateMappings(int32_t source, uint32_t paramId, const ParamDescriptor& descriptor,
                                    const ParamValue& value)
{
    if (source == kSourceState || source == kSourcePresetLoad || source == kSourceShowOnly ||
        source == kSourceMappingTarget || source == kSourceMacro)
        return source != kSourceShowOnly;
    if (descriptor.mMappable)
    {
        if (descriptor.mNbMapping == 1)
            mMappingManager.OnSingleMappingSourceChanged(source, paramId, value);
        else
            mMappingManager.OnMultiMappingSourceChanged(source, paramId, value);
    }
    if (descriptor.mIsMappingAmountParam || descriptor.mIsMappingAmountEnvParam)
        mMappingManager.OnMappingAmountChanged(source, paramId, value);
    uint32_t target = 0;
    if (descriptor.mIsMappingBaseValueParam &&
        mMappingManager.FindMappingTarget(descriptor.mMappableParamName, descriptor.mMappingIndex, target))
        mMappingManager.OnBaseValueChanged(source, target, value);
    if (descriptor.mIsMappingTotalValueParam &&
        mMappingManager.FindMappingTarget(descriptor.mMappableParamName, descriptor.mMappingIndex, target))
    {
        ParamValue copy(value);
        ChangeRoad(source, target, copy);
    }
    if (descriptor.mIsMappingMinValueParam || descriptor.mIsMappingMaxValueParam)
        mMappingManager.UpdateMappingRange(descriptor.mMappingIndex, -1);
    if (descriptor.mIsMacroNameParam)
        mMappingManager.UpdateMacroName(paramId);
    return true;
}
} // namespace WrapperLib
