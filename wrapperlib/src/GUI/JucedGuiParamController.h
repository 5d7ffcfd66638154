#pragma once

#include "wrapperlib/src/GUI/GuiParamController.h"
#include "enginelib/src/Params/ParamDescriptor.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
class IViewControlled;
}

namespace WrapperLib
{
class InstrumentParamDescProxy;
class ParamInterface;
class IParamMappingQueries;

// The GUI parameter controller of one (view, parameter) pair: answers the widget's questions,
// performs its edits through the manager, hands changes made elsewhere back to the view and
// keeps the widget's MIDI-learn and mapping overlay up to date from the state parameters.
// What the instance changed about the parameter (display name, mapping, unit) is read from
// the slot view's overrides before the shared descriptor.
class JucedGuiParamController : public GuiParamController,
                                public JuceKelvoraLib::IParameterController
{
public:
    // descriptor is never null; descriptors (the instance's slot view) may be null, and then
    // only the descriptor is read.
    JucedGuiParamController(IParamManager* manager, uint32_t paramId,
                            JuceKelvoraLib::DeclarativeUI::SmartComponent* component,
                            JuceKelvoraLib::DeclarativeUI::IViewControlled* view,
                            const ParamDescriptor* descriptor, IParamMappingQueries* mappingMgr,
                            const InstrumentParamDescProxy* descriptors = nullptr);
    ~JucedGuiParamController() override;

    void ParamChangedNotification(uint32_t paramId, const ParamValue& value,
                                  int32_t source) override;
    void OnValueChanged(const ParamValue& value) override;
    void OnValueShown(const ParamValue& value) override;

    float GetValue() override;
    void GetData(const void*& outBytes, uint64_t& outSize) override;
    std::string GetDataAsString() override;
    bool HasName() const override { return !mDescriptor->mName.empty(); }
    bool HasItems() const override { return mDescriptor->mHasItems; }
    int32_t GetItemCount() const override;
    int32_t GetItemIndex() override;
    bool IsResetable() const override { return mDescriptor->mResetable; }
    float GetDefaultValue() override;
    int32_t GetProcessorParamIndex() const override { return mDescriptor->mProcessorParamIndex; }
    const std::string& GetName() const override { return mDescriptor->mName; }
    const std::string& GetDisplayName() override;
    std::string GetDefaultDisplayName() const override;
    std::string GetValueText() override;
    const std::string& GetDescription() const override { return mDescriptor->mTextDesc; }
    const std::string& GetUnit() const override;
    std::vector<std::string> GetItems() const override { return mDescriptor->GetItemTexts(); }
    const MappingTools::PotardMapping& GetMapping() const override;
    bool IsMidiAssignable() const override;
    std::string GetMidiPrefixName() const override { return mDescriptor->mMidiPrefixName; }
    bool IsMappable() const override { return mDescriptor->mMappable; }
    bool IsMacroAssignable() const override { return mDescriptor->IsAutomatable(); }
    // The test the mapping mode's click applies: an automatable host parameter that drives
    // at most one mapping itself.
    bool IsMapTarget() const override;
    bool IsPresetRelevant() const override;
    bool IsHostOrSaved() const override;
    // Saved unless the descriptor marks it only as not setting the modified flag.
    bool IsSavable() const override { return IsPresetRelevant(); }
    bool IsBypass() const override;
    bool IsDataParameter() const override { return mDescriptor->mDefaultValue.IsData(); }
    uint64_t GetDataSize() const override { return mDescriptor->mDefaultValue.GetSize(); }
    uint64_t GetDescriptorFlags() const override { return mDescriptor->mFlags; }
    bool HasVariableSizeData() const override { return (mDescriptor->mFlags & WrapperLib::kVariableSize) != 0; }
    bool IsStreamParameter() const override { return mDescriptor->mIsStream; }
    FeedbackRingBuffer* GetFeedbackStream() override;
    bool BeginEdit() override;
    bool EndEdit() override;
    bool SelectForMidiAssignment(bool unselect, bool flag) override;
    void SetData(const void* bytes, uint32_t size, bool notify) override;
    void SetValue(float value, bool notify) override;
    bool IsSelectedForMidiAssignment() override;
    void ClearMidiAssignmentSelection() override;

    // Re-binds the controller to another parameter; the state-parameter subscriptions made
    // at construction stay as they are.
    void ChangeParamId(uint32_t newParamId, const ParamDescriptor* newDescriptor);

    uint32_t GetParamId() const { return GuiParamController::mParamId; }

private:
    // One state parameter this controller listens to; null when not subscribed.
    struct SStateParam
    {
        ParamInterface* mParam = nullptr;
        uint32_t mId = kInvalidParamId;
    };

    void Subscribe(SStateParam& state, ParamInterface* param);
    void UnsubscribeAll();
    void OnStateParamChanged(uint32_t paramId, const ParamValue& value, bool mapped,
                             uint32_t mappedId);
    void OnMidiAssignmentChanged(const ParamValue& value, bool mapped, uint32_t mappedId);
    void OnMacroAssignedChanged(const ParamValue& value);
    void CopyLinkedValueToActiveParams(uint32_t paramId, const ParamValue& value);
    // "MapAssignModeOn" of slot 0 exists and is on.
    bool IsMapAssignModeOn();
    // Ends every edit still open on the current id.
    void EndOpenEdits();
    // Runs a call into the view from a parameter notification: a throw is logged and stays
    // here, so the notifying parameter and this registration are left as they were.
    template <class Call>
    void CallView(const char* where, Call&& call);

    JuceKelvoraLib::DeclarativeUI::IViewControlled* mView;
    // Edits begun and not yet ended: the host never sees an end without its begin, nor a
    // begin left open when the controller goes.
    int mOpenEdits = 0;
    const ParamDescriptor* mDescriptor;
    IParamMappingQueries* mMappingMgr;
    const InstrumentParamDescProxy* mDescriptors;

    SStateParam mMidiAssign;
    SStateParam mSelectedForMidiCC;
    SStateParam mMidiAssignmentChanged;
    SStateParam mMapAssignModeOn;
    SStateParam mMapAssignTarget;
    SStateParam mMacroAssignedChanged;
};
} // namespace WrapperLib
