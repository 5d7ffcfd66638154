/*
 * Keeps two sets of parameter values and data blocks and exchanges them on request. Create works
 * out which parameter ids take part, and the constructor gives each a place in a current and an
 * other map with the same keys. OnParamValueChanged keeps the current maps up to date,
 * onAllGUILoaded fills both sides once the interface is ready, and the slots then call
 * SwitchStates and DuplicateCurrentState. mSwitching separates the action's own writes from
 * outside changes, and a request made while the history records adds one step to it.
 */
#include "jucekelvoralib/src/actions/localpresets/ABComparison.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Exception.h"

#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr uint32_t kInternalBase = 0x80000000u;

bool IsData(IParameterController& controller)
{
    return controller.IsDataParameter() || controller.HasVariableSizeData();
}

// Parameters that the state of a sound leaves out (bit 3 alone of 0xB) or that are marked
// for no comparison stay as they are when the states switch.
bool IsCompared(IParameterControllerGenerator& generator, uint32_t id)
{
    std::unique_ptr<IParameterController> controller(generator.CreateParameterController(id, nullptr, nullptr));
    // Only bits 0, 1 and 3 of the flags count: 0x8 and 0xC are left out, 0x9 is compared because
    // bit 0 is set as well. An id without a controller is left out too.
    return controller != nullptr && (controller->GetDescriptorFlags() & 0xBu) != 0x8u &&
           !controller->IsExcludedFromComparison();
}
} // namespace

ABComparison* ABComparison::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    // Keyed by parameter name, so the order in the layout is free and a name given twice keeps the
    // last id.
    std::map<std::string, uint32_t> named;
    if (const XmlTools::Attribute* single = LayoutXml::Own(element, "param"))
    {
        const SParameterAttribute read = ParametersAttributes::ReadParamAttribute(element, name, single, shared);
        named[read.mName] = read.mParamId;
    }
    UIBuilderUtils::ForEachChildNamed(element, shared, "multiple_params", [&](const XmlTools::Node* child) {
        const XmlTools::Attribute* param = LayoutXml::Own(child, "param");
        XmlTools::RequireAttribute(param, __FILE__, __LINE__, "param", "");
        const SParameterAttribute read = ParametersAttributes::ReadParamAttribute(child, name, param, shared);
        named[read.mName] = read.mParamId;
    });
    const auto lastVst = named.find("LastVSTParam");
    const auto lastInternal = named.find("LastInternalParam");
    const auto abView = named.find("ABView");
    if (lastVst == named.end() || lastInternal == named.end() || abView == named.end())
        throw CException("[AB Comparison] last VST, last Internal, AB View, and preset loading params must be defined.",
                         __FILE__, __LINE__);

    const bool internal = (lastInternal->second & kInternalBase) != 0;
    // Counted in 64 bits, since the highest 32-bit id plus 1 would wrap to 0. With a last VST id
    // of 99 and a last internal id of 0x80000009 the sum is 100 + 10 = 110.
    const uint64_t candidates = uint64_t{lastVst->second} + 1 +
                                (internal ? uint64_t{lastInternal->second} - kInternalBase + 1 : 0);
    // Checked before the loops: the limit bounds their run time and keeps the 32-bit id of the
    // first one from wrapping past its end condition.
    if (candidates > kMaxComparedParams)
        throw CException("[AB Comparison] " + std::to_string(candidates) + " parameters to compare, at most " +
                             std::to_string(kMaxComparedParams),
                         __FILE__, __LINE__);
    if (shared.mBuilder == nullptr)
        throw CException("[AB Comparison] no parameter controller generator", __FILE__, __LINE__);
    std::vector<uint32_t> compared;
    for (uint32_t id = 0; id <= lastVst->second; ++id)
        if (IsCompared(*shared.mBuilder, id))
            compared.push_back(id);
    if (internal)
        for (uint64_t id = kInternalBase; id <= lastInternal->second; ++id)
            if (IsCompared(*shared.mBuilder, static_cast<uint32_t>(id)))
                compared.push_back(static_cast<uint32_t>(id));
    // Has to come last: the constructor takes the final id as ABView and creates no stored state
    // for that place.
    compared.push_back(abView->second);
    return new ABComparison(name, shared.mBuilder, compared);
}

ABComparison::ABComparison(const std::string& name, IParameterControllerGenerator* generator,
                           const std::vector<uint32_t>& comparedIds)
    : IViewControlled(generator, comparedIds, nullptr), ISmartComponentListener(name)
{
    // The slots run inside the emitting widget's callbacks: nothing may leave them.
    RegisterSlot("SwitchStates", e_void_void, SlotOf<e_void_void>([this] {
                     LoggedFailureOf(GetListenerName(), "SwitchStates", [&] { SwitchStates(); });
                 }));
    RegisterSlot("DuplicateState", e_void_void, SlotOf<e_void_void>([this] {
                     LoggedFailureOf(GetListenerName(), "DuplicateState", [&] { DuplicateCurrentState(); });
                 }));
    RegisterSignal("StartSwitchingStates", e_void_int, &mStartSwitchingStates);
    mABViewId = comparedIds.back();
    mControllers.reserve(mControlledParams.size());
    for (const SControlledParam& param : mControlledParams)
        mControllers.emplace(param.mParamId, param.mController);
    for (size_t i = 0; i + 1 < mControlledParams.size(); ++i)
    {
        const SControlledParam& param = mControlledParams[i];
        if (IsData(*param.mController))
        {
            mCurrentData[param.mParamId];
            mOtherData[param.mParamId];
        }
        else
        {
            // Placeholder until onAllGUILoaded reads the parameter. Both branches create the key
            // on both sides, which lets SwitchStates pair the maps by id.
            mCurrentValues[param.mParamId] = 0.0f;
            mOtherValues[param.mParamId] = param.mController->GetValue();
        }
    }
}

// Returns a copy, so the stored state does not depend on the controller's own buffer. A null
// pointer gives an empty vector.
std::vector<uint8_t> ABComparison::ReadData(uint32_t paramId)
{
    const void* bytes = nullptr;
    uint64_t size = 0;
    Controller(paramId)->GetData(bytes, size);
    if (bytes == nullptr)
        return {};
    const auto* begin = static_cast<const uint8_t*>(bytes);
    return std::vector<uint8_t>(begin, begin + size);
}

void ABComparison::OnParamValueChanged(uint32_t paramId)
{
    // While switching, the values written are those of the other state. Recording them would
    // overwrite the current side before the swap, and the state being left would be lost.
    if (mSwitching)
        return;
    const auto value = mCurrentValues.find(paramId);
    if (value != mCurrentValues.end())
    {
        value->second = Controller(paramId)->GetValue();
        return;
    }
    const auto data = mCurrentData.find(paramId);
    if (data != mCurrentData.end())
        data->second = ReadData(paramId);
}

// Both states start as the loaded sound; opening the editor is no step of the history.
void ABComparison::onAllGUILoaded()
{
    for (const auto& entry : Values(mCurrentValues))
        OnParamValueChanged(entry.first);
    for (const auto& entry : Data(mCurrentData))
        OnParamValueChanged(entry.first);
    CopyCurrentToOther();
}

IPresetManager::IUndoSystem* ABComparison::RecordingHistory() const
{
    IPresetManager* presets = mGenerator != nullptr ? mGenerator->GetPresetManager() : nullptr;
    IPresetManager::IUndoSystem* history = presets != nullptr ? presets->GetUndoSystem() : nullptr;
    if (history == nullptr || !history->IsEnabled() || history->IsBusy())
        return nullptr;
    return history;
}

void ABComparison::SwitchStates()
{
    IPresetManager::IUndoSystem* history = RecordingHistory();
    if (history != nullptr)
    {
        std::weak_ptr<ABComparison*> token = mToken;
        // Serves undo and redo alike, because switching twice restores the start. During replay
        // the history is busy, so the nested call records nothing. ABView is flipped here, 0 to 1
        // or 1 to 0, since SwitchStates has no step that toggles it.
        auto again = [token] {
            if (const std::shared_ptr<ABComparison*> alive = token.lock())
            {
                ABComparison& self = **alive;
                self.SwitchStates();
                self.SetParamValueById(self.mABViewId, false, 1.0f - self.GetParamValue(self.mABViewId));
            }
            return true;
        };
        history->AddLambdaChange(again, again, "Switch A / B");
        // Recording stops only after the step is added, so that the writes below belong to that
        // one step. Both exits turn it on again.
        history->SetEnabled(false);
    }

    mStartSwitchingStates(1);
    mSwitching = true;
    try
    {
        // The switch is one touch of each value it changes.
        std::vector<uint32_t> changed;
        // Only values that differ are written: with 0.2 current and 0.7 stored, the controller
        // gets 0.7 and the swap leaves 0.2 on the other side.
        for (const auto& [id, value] : mOtherValues)
            if (value != mCurrentValues[id])
                changed.push_back(id);
        WriteInOwnGestures(changed, [&] {
            for (uint32_t id : changed)
                Controller(id)->SetValue(mOtherValues[id], false);
        });
        mCurrentValues.swap(mOtherValues);
        for (auto& [id, bytes] : mOtherData)
        {
            Controller(id)->SetData(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
            // The bytes go to the controller first. The swap then makes them the current block and
            // keeps the previous one for the way back.
            mCurrentData[id].swap(bytes);
        }
    }
    catch (...)
    {
        // The switch ends for its listeners also when it failed.
        mSwitching = false;
        // A null history was not recording from the start, and its state then stays as it was
        // found.
        if (history != nullptr)
            history->SetEnabled(true);
        mStartSwitchingStates(0);
        throw;
    }
    mSwitching = false;
    mStartSwitchingStates(0);
    if (history != nullptr)
        history->SetEnabled(true);
}

void ABComparison::DuplicateCurrentState()
{
    if (IPresetManager::IUndoSystem* history = RecordingHistory())
    {
        std::weak_ptr<ABComparison*> token = mToken;
        // Added before the copy, because the undo step captures the other side as it is now, by
        // value. Redo repeats the copy and records nothing, the history being busy.
        history->AddLambdaChange(
            [token] {
                if (const std::shared_ptr<ABComparison*> alive = token.lock())
                    (*alive)->DuplicateCurrentState();
                return true;
            },
            [token, values = mOtherValues, data = mOtherData] {
                if (const std::shared_ptr<ABComparison*> alive = token.lock())
                {
                    (*alive)->mOtherValues = values;
                    for (const auto& [id, bytes] : data)
                        (*alive)->mOtherData[id] = bytes;
                }
                return true;
            },
            "Duplicate A / B");
    }
    CopyCurrentToOther();
}

// Values come from the current map, which follows the changes, while data blocks are read anew
// from the controllers and not taken from mCurrentData.
void ABComparison::CopyCurrentToOther()
{
    mOtherValues = mCurrentValues;
    for (auto& [id, bytes] : mOtherData)
        bytes = ReadData(id);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateABComparison(const SActionArgs& args)
{
    return ABComparison::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
