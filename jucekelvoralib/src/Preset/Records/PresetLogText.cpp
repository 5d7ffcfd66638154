/*
 * Flattens a preset identity into labelled text for the log, with the characteristics first joined
 * into "group,value|value;" pieces and placed between square brackets at the end.
 */
#include "jucekelvoralib/src/Preset/Records/PresetLogText.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include "basictools/StringUtils.h"

namespace JuceKelvoraLib
{
std::string ToLogString(const PresetDataId& id)
{
    std::string characteristics;
    for (const auto& [group, values] : id.mCharacteristics)
        characteristics += group + "," + stlutils::join(values.begin(), values.end(), "|") + ";";
    // A negative index never reaches the catalogue lookup, and the text after "i : " is then
    // empty.
    const std::string instrument =
        id.mInstrumentIndex >= 0 ? GetInstrumentName(static_cast<InstrumentId>(id.mInstrumentIndex))
                                 : std::string();
    return "p : " + id.mName + " sd : " + id.mSoundDesigner + " pk : " + id.mPack + " i : " +
           instrument + " t : " + id.mType + " st : " + id.mSubtype +
           " m : " + (id.mMode == 0 ? "Single" : "Multi") + " c : [" + characteristics + "]";
}
} // namespace JuceKelvoraLib
