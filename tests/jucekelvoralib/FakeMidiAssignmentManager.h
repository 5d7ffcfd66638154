/*
 * Answers the queries of the MIDI assignment interface with constants and discards what its
 * setters are given, so a widget under test meets the same state whatever it did before.
 */
#pragma once

// A MIDI-assignment listener for widget tests: a real configuration manager whose
// controller-only answers are fixed.

#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"

namespace UiTest
{
class FakeMidiAssignmentManager : public JuceKelvoraLib::IMidiAssignmentManager
{
public:
    bool IsAfterTouchController(int32_t) override { return false; }
    bool IsPitchBendController(int32_t) override { return false; }
    bool CheckAssignmentConfig(unsigned, unsigned) override { return true; }
    bool IsMidiAssignOn() override { return false; }
    // Nothing is stored: IsMidiAssignOn still answers false after a call with true.
    void SetMidiAssignOn(bool) override {}
    uint32_t GetParamIdSelectedForMidiCCAssignment() override { return 0xFFFFFFFFu; }
    void SetParamIdSelectedForMidiCCAssignment(uint32_t) override {}
    uint32_t GetMidiAssignParamId() override { return 0xFFFFFFFFu; }
    uint32_t GetMidiAssignmentChangedParamId() override { return 0xFFFFFFFFu; }
    std::string GetParamName(uint32_t) override { return {}; }
};
} // namespace UiTest
