#pragma once

// The controller's part in moving sample files with presets: it knows which instruments its
// slots hold and which samples manager each slot owns.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/SampleBrowser/SampleExportInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ISampleExportService;
class ISamplesManager;
} // namespace JuceKelvoraLib

namespace WrapperLib
{
// The controller's three slot records (0 main instrument, 1 and 2 parts), as far as
// samples go.
class IPresetSampleSlots
{
public:
    virtual ~IPresetSampleSlots() = default;

    virtual int32_t GetSlotInstrument(unsigned slot) const = 0;
    // Null for a slot whose instrument uses no samples.
    virtual const JuceKelvoraLib::ISamplesManager* GetSlotSamplesManager(unsigned slot) const = 0;
};

class PresetSamples
{
public:
    PresetSamples(const IPresetSampleSlots& slots, JuceKelvoraLib::ISampleExportService& service);

    // The sample description of an instrument: from the live manager of the slot that holds
    // it, else from the instrument's "_actions.xml". False when there is none.
    bool GetSampleExportInfo(int32_t instrument, JuceKelvoraLib::SampleExportInfo& info) const;

    // Both do nothing for an instrument without a sample description. The import gives the
    // folder the remaining files belong below: the description's samples folder, else "".
    void ExportPresetSamples(JuceKelvoraLib::PresetData& preset,
                             std::vector<JuceKelvoraLib::FileToExport>& files, bool inApp) const;
    std::string ImportPresetSamples(JuceKelvoraLib::PresetData& preset,
                                    std::vector<JuceKelvoraLib::FileToImport>& files, bool ignored) const;

private:
    bool ReadDescriptionFile(int32_t instrument, JuceKelvoraLib::SampleExportInfo& info) const;

    const IPresetSampleSlots& mSlots;
    JuceKelvoraLib::ISampleExportService& mService;
};
} // namespace WrapperLib
