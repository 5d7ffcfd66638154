#pragma once

// Preset text archives whose element counts claim far more than their bytes hold, made from
// genuine saved archives with one count raised.

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <sstream>
#include <string>

namespace CoreTest
{
// A saved preset named `name` with one slot identity whose count now claims `claim`
// identities, and a text value of paddingBytes that keeps the claim within the bytes left.
// Empty when the saved form did not hold the expected slot list.
inline std::string PresetClaimingSlots(const std::string& name, size_t claim, size_t paddingBytes)
{
    static const std::string kMarker = "SLOT-MARKER";
    JuceKelvoraLib::PresetData preset;
    preset.mId.mName = name;
    preset.mSlotIds.resize(1);
    preset.mSlotIds[0].mName = kMarker;
    preset.mStringValues["Padding"] = std::string(paddingBytes, 'x');
    std::ostringstream out;
    JuceKelvoraLib::SavePresetDataToStream(out, preset);
    std::string text = out.str();
    // The slot list: its count, the item version, then the first identity's name.
    const size_t marker = text.find(" " + std::to_string(kMarker.size()) + " " + kMarker);
    if (marker == std::string::npos)
        return {};
    const size_t itemVersion = text.rfind(' ', marker - 1);
    const size_t count = itemVersion == std::string::npos ? std::string::npos : text.rfind(' ', itemVersion - 1);
    if (count == std::string::npos || text.substr(count + 1, itemVersion - count - 1) != "1")
        return {};
    text.replace(count + 1, itemVersion - count - 1, std::to_string(claim));
    return text;
}
} // namespace CoreTest
