#pragma once

// MIDI learn as the rest of the plug-in sees it: the configuration manager's operations and
// the ten that only the plug-in controller can answer (its reserved parameters and names).

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager : public MidiConfigManager
{
public:
    ~IMidiAssignmentManager() override = default;

    virtual bool IsAfterTouchController(int32_t controller) = 0;
    virtual bool IsPitchBendController(int32_t controller) = 0;
    // True only for 16 channels of 130 controllers.
    virtual bool CheckAssignmentConfig(unsigned channelCount, unsigned controllersPerChannel) = 0;
    // "MIDI Assign" is above 0.
    virtual bool IsMidiAssignOn() = 0;
    virtual void SetMidiAssignOn(bool on) = 0;
    // 0xFFFFFFFF when none is selected.
    virtual uint32_t GetParamIdSelectedForMidiCCAssignment() = 0;
    virtual void SetParamIdSelectedForMidiCCAssignment(uint32_t paramId) = 0;
    virtual uint32_t GetMidiAssignParamId() = 0;
    virtual uint32_t GetMidiAssignmentChangedParamId() = 0;
    virtual std::string GetParamName(uint32_t paramId) = 0;
};
} // namespace JuceKelvoraLib
