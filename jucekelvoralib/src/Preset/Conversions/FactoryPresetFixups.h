#pragma once

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <string>

namespace JuceKelvoraLib
{
class PresetParamAccess;

// Words that the parameter names of three instruments carry.
inline constexpr const char* kFixupVoiceWord = "Engine";    // instrument 26
inline constexpr const char* kFixupEnvelopeWord = "Motion"; // instrument 27
inline constexpr const char* kFixupPedalWord = "Stomp";     // instrument 59

// Whether factory presets of the instrument get fix-ups.
bool HasFactoryPresetFixups(InstrumentId instrument);

// Patches what the factory presets of the instrument lack; nothing for other instruments.
void ApplyFactoryPresetFixups(InstrumentId instrument, PresetParamAccess& params);
} // namespace JuceKelvoraLib
