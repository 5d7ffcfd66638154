/*
 * Applies, merges and describes the recorded changes. A parameter change replays its old or new
 * value through the controller's parameter manager as a complete edit, and rebuilds its
 * description whenever its values change. The base class refuses merging, so a kind of change that
 * does not override it stays a separate entry.
 */
#include "wrapperlib/src/Undo/UndoableChange.h"

#include "wrapperlib/src/Undo/IUndoController.h"

#include "enginelib/src/Params/BaseParameter.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/NumberText.h"
#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/VstParam.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <algorithm>
#include <cstring>

namespace WrapperLib
{
namespace
{
constexpr size_t kMaxHostTextLength = 128;

// The host parameter's own text, narrowed to 8-bit characters.
std::string HostText(const VstParam& param, float normalized)
{
    Steinberg::Vst::String128 wide{};
    param.toString(normalized, wide);
    std::string text;
    // The length limit ends the scan when the text fills the whole buffer and has no terminator.
    for (size_t i = 0; i < kMaxHostTextLength && wide[i] != 0; ++i)
        text += static_cast<char>(wide[i]);
    return text;
}
} // namespace

bool UndoableChange::MergeWith(const UndoableChange*)
{
    return false;
}

bool UndoableChange::IsNoOp() const
{
    return false;
}

ParameterUndoableChange::ParameterUndoableChange(uint32_t paramId, const ParamValue& oldValue,
                                                 const ParamValue& newValue,
                                                 IUndoController* controller)
    : mParamId(paramId), mOldValue(oldValue), mNewValue(newValue), mController(controller)
{
    // Needs mController and mParamId set, and a parameter the manager can already find, because
    // its name is read here.
    UpdateDescription();
}

bool ParameterUndoableChange::Apply(const ParamValue& value)
{
    IParamManager& manager = mController->GetParamManager();
    // Begin and end bracket the value so that it arrives as one finished edit.
    manager.BeginParamEdit(kSourceProgrammatic, mParamId);
    manager.SetParamValue(kSourceProgrammatic, mParamId, ParamValue(value));
    manager.EndParamEdit(kSourceProgrammatic, mParamId);
    // There may be no preset manager; the value is set all the same.
    if (JuceKelvoraLib::IPresetManager* presets = mController->GetPresetManager())
        presets->AnnounceEditedPresetForSlot(-1);
    return true;
}

bool ParameterUndoableChange::Redo()
{
    return Apply(mNewValue);
}

bool ParameterUndoableChange::Undo()
{
    return Apply(mOldValue);
}

bool ParameterUndoableChange::MergeWith(const UndoableChange* newer)
{
    const auto* change = dynamic_cast<const ParameterUndoableChange*>(newer);
    // The cast also gives null for another kind of change or a null pointer, so those are refused
    // as well.
    if (change == nullptr || change->mParamId != mParamId)
        return false;
    // mOldValue stays, so undo returns to the start of the whole series: 0.2 to 0.5 absorbing 0.5
    // to 0.8 becomes 0.2 to 0.8. Absorbing 0.5 to 0.2 instead leaves 0.2 to 0.2, which IsNoOp
    // reports and the transaction drops.
    mNewValue = change->mNewValue;
    UpdateDescription();
    return true;
}

bool ParameterUndoableChange::IsNoOp() const
{
    // Float against float and data against data, as the values compare.
    return mOldValue == mNewValue;
}

std::string ParameterUndoableChange::ValueText(const ParamValue& value) const
{
    const float normalized = value.GetFloat();
    const ParamDescriptor& descriptor = mController->GetParamDescriptors().GetDescriptorFromParamId(mParamId);
    if (descriptor.mHasItems)
    {
        const std::vector<std::string>& items = descriptor.GetItemTexts();
        if (items.empty())
            return {};
        const int32_t count = static_cast<int32_t>(items.size());
        // The normalized range is split evenly among the items: with 4 items 0.5 gives index 2,
        // while 1.0 gives 4 and is clamped to 3.
        const int32_t index = std::clamp(static_cast<int32_t>(normalized * static_cast<float>(count)), 0, count - 1);
        return items[static_cast<size_t>(index)];
    }
    if (IsInternalParamId(mParamId))
    {
        const std::string text = FloatToFixedText(normalized);
        // Internal parameters show three characters fewer than the fixed text.
        return text.substr(0, text.size() - 3);
    }
    ParamInterface* param = mController->GetParamManager().GetParamInterface(mParamId);
    const auto* host = dynamic_cast<const VstParam*>(param);
    // Also taken when the manager has no such parameter, since the cast of null is null.
    if (host == nullptr)
        return FloatToFixedText(normalized);
    std::string text = HostText(*host, normalized);
    if (!host->GetUnit().empty())
        text += " " + host->GetUnit();
    return text;
}

void ParameterUndoableChange::UpdateDescription()
{
    const std::string& name = mController->GetParamManager().GetParamInterface(mParamId)->GetName();
    // The old value's kind decides for both; data has no readable text, so only the name is shown.
    if (!mOldValue.IsFloat())
    {
        mDescription = name + " modified";
        return;
    }
    mDescription = name + " : " + ValueText(mOldValue) + " --> " + ValueText(mNewValue);
}

LambdaUndoableChange::LambdaUndoableChange(std::function<bool()> redo, std::function<bool()> undo,
                                           const std::string& description)
    : mRedo(std::move(redo)), mUndo(std::move(undo))
{
    // Set in the body because the member belongs to the base class and cannot be in this
    // initializer list.
    mDescription = description;
}
} // namespace WrapperLib
