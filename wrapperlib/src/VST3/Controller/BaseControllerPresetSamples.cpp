// The controller's services to presets that leave or enter the system with their samples,
// and the hardware keyboard's display.

#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/VST3/Parts/HardwareDisplayName.h"
#include "wrapperlib/src/VST3/Presets/PresetSamples.h"
#include "wrapperlib/src/VST3/Presets/SlotSampleName.h"

#include "jucekelvoralib/src/SampleBrowser/ISampleExportService.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

namespace WrapperLib
{
namespace
{
// The slots' instruments and samples managers as the controller holds them now.
class ControllerSampleSlots : public IPresetSampleSlots
{
public:
    // Keeps a reference to the controller's array and copies nothing, so an adapter must not
    // outlive the controller. The methods below build one for each call, which costs little and
    // shows the slots as they are at that moment.
    ControllerSampleSlots(const std::array<BaseController::SControllerSlot, BaseController::kSlotCount>& slots)
        : mSlots(slots)
    {
    }
    int32_t GetSlotInstrument(unsigned slot) const override
    {
        // A slot past the end reads as instrument 0 here and as a null samples manager in the next
        // method, never as an out-of-range access.
        return slot < mSlots.size() ? static_cast<int32_t>(mSlots[slot].mInstrumentIndex) : 0;
    }
    const JuceKelvoraLib::ISamplesManager* GetSlotSamplesManager(unsigned slot) const override
    {
        // The slot keeps ownership: the raw pointer is good only while the slot holds this
        // manager, and it can be null.
        return slot < mSlots.size() ? mSlots[slot].mActions.mSamplesManager.get() : nullptr;
    }

private:
    const std::array<BaseController::SControllerSlot, BaseController::kSlotCount>& mSlots;
};

} // namespace

void BaseController::InstallSampleNameReader()
{
    // The adapter is built inside the lambda, so a name read after a slot changed its instrument
    // follows the new one. The lambda captures this: the reader must not be called once the
    // controller is gone.
    mMappingManager.SetSampleNameReader([this](int32_t slot, const ParamValue& value) {
        return SlotSampleName(ControllerSampleSlots(mSlots), slot, value);
    });
}

void BaseController::ShowHardwareDisplayText(const std::string& text)
{
    mHardware.ShowDisplayText(text);
}

bool BaseController::GetSampleExportInfo(int32_t instrument, JuceKelvoraLib::SampleExportInfo& info)
{
    const ControllerSampleSlots slots(mSlots);
    return PresetSamples(slots, mOwnSampleExportService).GetSampleExportInfo(instrument, info);
}

void BaseController::ExportPresetSamples(JuceKelvoraLib::PresetData& preset,
                                         std::vector<JuceKelvoraLib::FileToExport>& files, bool inApp)
{
    const ControllerSampleSlots slots(mSlots);
    // Preset and file list go on by reference, so changes made to them reach the caller directly;
    // there is no result to check.
    PresetSamples(slots, mOwnSampleExportService).ExportPresetSamples(preset, files, inApp);
}

std::string BaseController::ImportPresetSamples(JuceKelvoraLib::PresetData& preset,
                                                std::vector<JuceKelvoraLib::FileToImport>& files, bool ignored)
{
    const ControllerSampleSlots slots(mSlots);
    return PresetSamples(slots, mOwnSampleExportService).ImportPresetSamples(preset, files, ignored);
}
} // namespace WrapperLib
