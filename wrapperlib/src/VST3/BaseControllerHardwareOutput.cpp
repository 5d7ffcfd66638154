// What the controller sends back to the hardware keyboard: the values of the parameters its
// description lists, when the keyboard asks for them, and the parameter a learned control
// moved, on keyboards that show values.

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ControllerValuesSender.h"

#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/widgets/MessageManager.h"
#include "jucekelvoralib/src/widgets/Tooltip.h"

#include "basictools/Log.h"

namespace WrapperLib
{
namespace
{
// The description is a file: a walk stops here.
constexpr size_t kMaxOutputEntries = 1024;
} // namespace

void BaseController::SendValuesToHardware()
{
    const OutputMidiManager::SControllerRecord* record =
        mOutputMidiManager.FindController(mOutputMidiManager.GetCurrentController());
    if (record == nullptr)
        return;
    const std::vector<OutputMidiManager::SOutputEntry>& all = record->mOutputEntries;
    if (all.size() > kMaxOutputEntries)
        CLog::Instance()->Log("midi", CLog::kError, "SendValuesToMIDIController: ", record->mName, " lists ", all.size(),
                              " output entries, only the first ", kMaxOutputEntries, " are sent");
    std::vector<OutputMidiManager::SOutputEntry> sent;
    for (size_t i = 0; i < all.size() && i < kMaxOutputEntries; ++i)
    {
        const OutputMidiManager::SOutputEntry& entry = all[i];
        // Only values of the main slot's parameters go out.
        if ((entry.mKind == 0 || entry.mKind == 1) && GetParamIdSlot(entry.mParamId) == 0 &&
            LookUpParam(entry.mParamId) != nullptr)
            sent.push_back(entry);
    }
    if (mValuesSender == nullptr)
        mValuesSender = std::make_unique<ControllerValuesSender>([this](const OutputMidiManager::SOutputEntry& entry) {
            if (LookUpParam(entry.mParamId) != nullptr)
                mOutputMidiManager.ExecuteAction(entry, GetParamValue(entry.mParamId));
        });
    mValuesSender->Start(std::move(sent));
}

void BaseController::ShowLearnedChangeOnHardware(uint32_t target, float value)
{
    const OutputMidiManager::SControllerRecord* record =
        mOutputMidiManager.FindController(mOutputMidiManager.GetCurrentController());
    if (record == nullptr || !record->mDisplayValues)
        return;
    // The keyboard's own display shows the value: the editors' tooltips keep quiet.
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        if (JucedUIBuilder* builder = GetUIBuilder(slot))
        {
            if (JuceKelvoraLib::ParamTooltipManager* tooltips = builder->GetParamTooltipManager())
            {
                tooltips->mEnabled = false;
                tooltips->HideTooltip(0);
            }
            if (auto* messages = dynamic_cast<JuceKelvoraLib::MessageManagerControlled*>(builder->GetMessageManager()))
                messages->OnParameterTouched(nullptr);
        }
    mHardwareDisplay.OnParamChanged(static_cast<int32_t>(target), value);
}
} // namespace WrapperLib
