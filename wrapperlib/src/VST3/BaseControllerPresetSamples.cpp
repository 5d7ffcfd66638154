// The controller's services to presets that leave or enter the system with their samples,
// and the hardware keyboard's display.

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/HardwareDisplayName.h"
#include "wrapperlib/src/VST3/PresetSampleFiles.h"
#include "wrapperlib/src/VST3/PresetSamples.h"
#include "wrapperlib/src/VST3/SlotSampleName.h"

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
    ControllerSampleSlots(const std::array<BaseController::SControllerSlot, BaseController::kSlotCount>& slots)
        : mSlots(slots)
    {
    }
    int32_t GetSlotInstrument(unsigned slot) const override
    {
        return slot < mSlots.size() ? static_cast<int32_t>(mSlots[slot].mInstrumentIndex) : 0;
    }
    const JuceKelvoraLib::ISamplesManager* GetSlotSamplesManager(unsigned slot) const override
    {
        return slot < mSlots.size() ? mSlots[slot].mActions.mSamplesManager.get() : nullptr;
    }

private:
    const std::array<BaseController::SControllerSlot, BaseController::kSlotCount>& mSlots;
};

// Where imported samples of this installation go; "" before initialisation.
std::string SamplesFolder(const std::string& dataFolder)
{
    return dataFolder.empty() ? std::string() : dataFolder + "/Samples";
}
} // namespace

void BaseController::InstallSampleNameReader()
{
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
    PresetSampleFiles files(SamplesFolder(mDataFolder));
    const ControllerSampleSlots slots(mSlots);
    return PresetSamples(slots, mSampleExportService != nullptr ? *mSampleExportService : files)
        .GetSampleExportInfo(instrument, info);
}

void BaseController::ExportPresetSamples(JuceKelvoraLib::PresetData& preset,
                                         std::vector<JuceKelvoraLib::FileToExport>& files, bool inApp)
{
    PresetSampleFiles service(SamplesFolder(mDataFolder));
    const ControllerSampleSlots slots(mSlots);
    PresetSamples(slots, mSampleExportService != nullptr ? *mSampleExportService : service)
        .ExportPresetSamples(preset, files, inApp);
}

void BaseController::ImportPresetSamples(JuceKelvoraLib::PresetData& preset,
                                         std::vector<JuceKelvoraLib::FileToImport>& files, bool ignored)
{
    PresetSampleFiles service(SamplesFolder(mDataFolder));
    const ControllerSampleSlots slots(mSlots);
    PresetSamples(slots, mSampleExportService != nullptr ? *mSampleExportService : service)
        .ImportPresetSamples(preset, files, ignored);
}
} // namespace WrapperLib
