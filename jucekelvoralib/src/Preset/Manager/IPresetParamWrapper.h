#pragma once

// The bridge through which the preset manager moves values between a preset record and
// the live parameters, and asks about parameters. The manager knows parameters only
// through it. Every operation runs on the message thread; the selected mode holds until
// the next mode operation, so a load and a capture must not interleave.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetParamWrapper
{
public:
    virtual ~IPresetParamWrapper() = default;

    // The modes: which flag bits a parameter needs to be listed by GetParameterIds, and the
    // change source of the writes. Clearing lists nothing and keeps the source.
    virtual void ClearParameterFilter() = 0;
    // "savedinstate", as a restored host state (source 1).
    virtual void SelectStateParameters() = 0;
    // "savedinpreset", as a preset load (source 4).
    virtual void SelectPresetParametersForLoad() = 0;
    // "savedinpreset", as a preset capture (source 4).
    virtual void SelectPresetParametersForCapture() = 0;
    // "savedinpreset", as a programmatic change (source 2).
    virtual void SelectPresetParameters() = 0;
    // "midiassignable", as a programmatic change (source 2).
    virtual void SelectMidiAssignableParameters() = 0;

    // Re-expresses, in place, the stored value of a parameter that an older instrument
    // version saved in today's terms.
    virtual void ConvertVersionedValue(PresetData& preset, unsigned paramId) = 0;
    // Whole-preset conversion of a slot; answers whether it changed the preset.
    virtual bool ConvertPresetVersion(PresetData& preset, unsigned slot) = 0;
    // Writes one parameter from the preset (its default when the preset lacks it).
    virtual void ApplyParameterFromPreset(const PresetData& preset, unsigned paramId) = 0;
    // Around a load's writes of the ids in that order, the preset unchanged meanwhile: a
    // wrapper may find the values of all of them at once.
    virtual void BeginApplying(const PresetData& /*preset*/, const std::vector<unsigned>& /*ids*/) {}
    virtual void EndApplying() {}
    // Records one parameter's current value in the preset, or removes it when it need not
    // be stored.
    virtual void StoreParameterInPreset(PresetData& preset, unsigned paramId) = 0;

    virtual std::string GetParamDisplayName(unsigned paramId) = 0;
    virtual std::string GetParamName(unsigned paramId) = 0;
    // -1 when the parameter belongs to no single.
    virtual int GetParamSingleId(unsigned paramId) = 0;
    // The ids of the slot (0: every slot in use) whose flags hold the whole filter:
    // internal parameters (bit 31 set) first, then host parameters, each in index order.
    virtual std::vector<unsigned> GetParameterIds(unsigned slot) = 0;
    // The version text of an instrument; empty when it is unknown (index 0 included). An
    // empty answer must not replace a version a record already carries: the record would
    // then count as saved by 0.0.0 and have its values converted again on every load.
    virtual std::string GetInstrumentVersion(unsigned instrumentIndex) = 0;
};
} // namespace JuceKelvoraLib
