#pragma once

// The pack validation run: every preset of the pack chosen at the click is read, its file
// header checked, its metadata, comment spelling and sound-design rules checked, and the pack
// given a verdict in the status line. The run writes no file.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib::SoundDesignManager
{
// The header of the archives this program writes, up to the record's class version.
constexpr const char* kPresetHeaderStart = "22 serialization::archive 10 0 ";

// "Factory" or "User", the pack and the name joined by "/", as the preset tree places them;
// the names as they are, also where they could not be a path.
std::string PresetRelativePath(const PresetDataId& id);

// Reads at most the first 32 bytes of the file: a first line that does not begin with
// kPresetHeaderStart gives a kind-26 error, a file that cannot be opened a kind-22 error. The
// answer is the digit at position 31 (the record's class version), -1 when there is none.
int CheckPresetHeader(PresetCheckResultContainer& errors, const std::string& path, int32_t presetIndex);

// The run over the snapshot's presets. Its findings go into containers of its own; the commit
// (also after a cancel) makes them the controller's mErrors and mWarnings under mMutex, so the
// views never read containers the worker is filling. The controller's spell checker, when it
// has one, checks the comments.
SoundDesignerModeController::Job ValidatePack(SoundDesignerModeController& controller, SPackSnapshot snapshot);
} // namespace JuceKelvoraLib::SoundDesignManager
