// The parameter actions of the description and the binding of a slot to its processor.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "jucekelvoralib/src/SampleBrowser/ISampleMissingPopup.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "wrapperlib/src/actions/SamplesManager.h"

#include "basictools/Log.h"

#include <stdexcept>

namespace WrapperLib
{
namespace
{
// The selection bits of CheckBinding: which values a slot's processor is sent.
constexpr uint32_t kSelectSavedInState = 0;
constexpr uint32_t kSelectSavedInPreset = 1;
const char* const kNotesOffNames[] = {"VST3_CtrlAllNotesOff", "VST3_CtrlAllSoundsOff"};
} // namespace

void BaseController::CreateAndAddAllParamActions(uint32_t slot, const std::string& baseName)
{
    ActionDescription::CreateAndAddAllParamActions(*this, slot, baseName, mActionsXML);
}

bool BaseController::CheckBindingAndInitCaches(uint32_t slot)
{
    if (mPlugInsManager == nullptr || slot >= kSlotCount)
        return true;
    // A host state brings the values it saved, a preset those the preset saved.
    const uint32_t selection = mRestoringState ? kSelectSavedInState : kSelectSavedInPreset;
    // A part's load holds only the part while slot 0 plays on and reads the part's caches:
    // they are published for the audio side. Slot 0's load holds every slot: in place.
    auto checkSlot = [&](uint32_t checked, bool publish) {
        const bool bound = mPlugInsManager->CheckBinding(checked, selection);
        if (mProcessDataManager != nullptr)
        {
            if (publish)
                mProcessDataManager->PublishSlotParamCache(checked);
            else
                mProcessDataManager->InitSlotParamCache(checked);
        }
        return bound;
    };

    if (slot != 0)
        return mSlots[slot].mInstrumentIndex == 0 || checkSlot(slot, true);
    // The main slot stands for every populated slot; a failure does not stop the others.
    bool allBound = true;
    for (uint32_t checked = 0; checked < kSlotCount; ++checked)
        if (mSlots[checked].mInstrumentIndex != 0)
            allBound = checkSlot(checked, false) && allBound;
    return allBound;
}

void BaseController::PulseNotesOff(uint32_t slot)
{
    if (mPlugInsManager == nullptr || slot >= kSlotCount)
        return;
    auto pulse = [this](uint32_t pulsed) {
        InstrumentParamDesc* table = GetSlotParamDesc(pulsed);
        if (table == nullptr)
            return;
        for (const char* name : kNotesOffNames)
        {
            const auto id = table->GetParamIdByName(name);
            if (!id)
                continue;
            const std::string& processorName = table->GetDescriptor(*id).mProcessorParamName;
            if (SendToSlotProcessor(pulsed, processorName, 1.0f))
                SendToSlotProcessor(pulsed, processorName, 0.0f);
        }
    };
    if (slot != 0)
    {
        if (mSlots[slot].mInstrumentIndex != 0)
            pulse(slot);
        return;
    }
    for (uint32_t pulsed = 0; pulsed < kSlotCount; ++pulsed)
        if (mSlots[pulsed].mInstrumentIndex != 0)
            pulse(pulsed);
}

bool BaseController::SendToSlotProcessor(uint32_t slot, const std::string& processorName, float value)
{
    return mPlugInsManager != nullptr && mPlugInsManager->SendValueByName(slot, processorName, value);
}

void BaseController::BuildActionsNode(uint32_t slot, const XmlTools::Node* node,
                                      JuceKelvoraLib::DeclarativeUI::SShared& shared)
{
    if (slot >= kSlotCount)
        throw std::out_of_range("BuildActionsNode: slot " + std::to_string(slot));
    ActionDescription::SSlotActions& actions = mSlots[slot].mActions;
    // The samples manager is made for the instrument the slot holds now.
    actions.mInstrumentIndex = static_cast<int32_t>(mSlots[slot].mInstrumentIndex);
    ActionDescription::BuildActionsNode(*this, slot, actions, node, shared);
}

void BaseController::CreateParamAction(std::unique_ptr<IParamAction>& /*out*/, uint32_t /*slot*/,
                                       const XmlTools::Node* /*node*/,
                                       JuceKelvoraLib::DeclarativeUI::SShared& /*shared*/,
                                       const ParamIdFromName& /*paramIdFromName*/)
{
    // The framework knows no further action: the product's controller adds its own.
}

std::unique_ptr<JuceKelvoraLib::ISamplesManager> BaseController::CreateSamplesManager(
    const XmlTools::Node* node, const std::string& name, const ParamIdFromName& paramIdFromName,
    int32_t instrumentIndex, bool /*flag*/)
{
    return SamplesManager::Create(node, name, paramIdFromName, this, instrumentIndex);
}

void BaseController::RegisterSamplesManagers()
{
    // The sample widgets hear the states even when the layout has no popup.
    if (JuceKelvoraLib::ISampleMissingPopup* popup = GetSampleMissingPopup())
        for (SControllerSlot& slot : mSlots)
            if (slot.mActions.mSamplesManager != nullptr)
                popup->AddSamplesManager(slot.mActions.mSamplesManager.get());
    for (SControllerSlot& slot : mSlots)
        if (slot.mActions.mSamplesManager != nullptr)
            slot.mActions.mSamplesManager->RefreshSampleStates();
}
} // namespace WrapperLib
