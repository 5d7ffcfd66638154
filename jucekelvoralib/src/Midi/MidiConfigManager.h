#pragma once

#include "Midi/IMidiAssignmentManager.h"

namespace JuceKelvoraLib
{
// The MIDI controller configurations and their learn assignments, the base through which
// the plug-in controller serves MIDI learn. A new manager has no configuration loaded and
// every learn table unassigned.
class MidiConfigManager : public IMidiAssignmentManager
{
public:
    ~MidiConfigManager() override = default;
};
} // namespace JuceKelvoraLib
