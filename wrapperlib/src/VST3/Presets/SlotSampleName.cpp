/*
 * Looks up the slot's samples manager and lets it turn the value's raw bytes into a sample name.
 */
#include "wrapperlib/src/VST3/Presets/SlotSampleName.h"

#include "enginelib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/Presets/PresetSamples.h"

#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

namespace WrapperLib
{
std::string SlotSampleName(const IPresetSampleSlots& slots, int32_t slot, const ParamValue& value)
{
    // The sign is checked before the cast: -1 would become slot 4294967295.
    if (slot < 0 || !value.IsData())
        return std::string();
    const JuceKelvoraLib::ISamplesManager* manager = slots.GetSlotSamplesManager(static_cast<unsigned>(slot));
    if (manager == nullptr)
        return std::string();
    const void* bytes = nullptr;
    uint64_t size = 0;
    value.GetDataPointer(bytes, size);
    return manager->GetSampleName(bytes, size);
}
} // namespace WrapperLib
