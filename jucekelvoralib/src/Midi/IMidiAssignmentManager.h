#pragma once

namespace JuceKelvoraLib
{
// The plug-in's MIDI-learn service, as far as parameter-bound code asks it.
class IMidiAssignmentManager
{
public:
    virtual ~IMidiAssignmentManager() = default;
    // True while "MIDI Assign" is on.
    virtual bool IsMidiAssignModeOn() = 0;
};
} // namespace JuceKelvoraLib
