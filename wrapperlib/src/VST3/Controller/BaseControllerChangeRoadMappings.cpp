// The change road's step into the mapping manager: a changed parameter that drives mappings,
// sets a mapping's amount, base, total or range, or names a macro, tells the manager. Values
// that came from a load, from the state or from the manager itself never go back to it.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/Params/IParamManager.h"

namespace WrapperLib
{
bool BaseController::UpdateMappings(int32_t source, uint32_t paramId, const ParamDescriptor& descriptor,
                                    const ParamValue& value)
{
    // What the processing path reads changes with these parameters: the outermost change
    // publishes the copy once, a load's quiet values wait for the load's own end.
    if (descriptor.mMappable || descriptor.mIsMappingParam || descriptor.mIsMappingAmountParam ||
        descriptor.mIsMappingAmountEnvParam || descriptor.mIsMappingBaseValueParam)
        mMappingManager.MarkProcessSnapshotDirty();
    if (source == kSourceState || source == kSourcePresetLoad || source == kSourceShowOnly ||
        source == kSourceMappingTarget || source == kSourceMacro)
        return source != kSourceShowOnly;
    // A macro the audio side expands moves its targets where the host plays it: the host's
    // value of it is stored and shown, never expanded a second time here.
    if (source == kSourceHost && descriptor.mMappable && descriptor.mMapAssignable)
        return true;
    const bool drives = descriptor.mMappable || descriptor.mIsMappingAmountParam ||
                        descriptor.mIsMappingAmountEnvParam || descriptor.mIsMappingBaseValueParam ||
                        descriptor.mIsMappingTotalValueParam || descriptor.mIsMappingMinValueParam ||
                        descriptor.mIsMappingMaxValueParam || descriptor.mIsMacroNameParam;
    // A parameter that drives nothing changes nothing the processing path reads: its change
    // publishes only what an earlier quiet change left waiting.
    if (!drives && !mMappingManager.IsProcessSnapshotDirty())
        return true;
    ParamMappingMgr::SnapshotScope snapshot(mMappingManager);
    if (descriptor.mMappable)
    {
        if (descriptor.mNbMapping == 1)
            mMappingManager.OnMappableParamChanged(source, paramId, value);
        else
            mMappingManager.UpdateMappedOfMappable(source, paramId, value);
    }
    if (descriptor.mIsMappingAmountParam || descriptor.mIsMappingAmountEnvParam)
        mMappingManager.UpdateMappedFromAmountParam(source, paramId, value);
    // A negative mapping index names no mapping.
    const uint32_t mappingNumber = static_cast<uint32_t>(descriptor.mMappingIndex);
    uint32_t target = 0;
    if (descriptor.mIsMappingBaseValueParam &&
        mMappingManager.GetMappedParamIdByName(descriptor.mMappableParamName, target, mappingNumber))
        mMappingManager.UpdateMappedBaseValue(source, target, value);
    if (descriptor.mIsMappingTotalValueParam &&
        mMappingManager.GetMappedParamIdByName(descriptor.mMappableParamName, target, mappingNumber))
    {
        ParamValue copy(value);
        ChangeRoad(source, target, copy);
    }
    if (descriptor.mIsMappingMinValueParam || descriptor.mIsMappingMaxValueParam)
        mMappingManager.UpdateMacroMappingRange(source, -1, descriptor.mMappingIndex);
    if (descriptor.mIsMacroNameParam)
        mMappingManager.OnMacroNameChanged(paramId);
    return true;
}
} // namespace WrapperLib
