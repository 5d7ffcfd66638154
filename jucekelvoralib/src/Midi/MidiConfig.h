#pragma once

// One named MIDI configuration: which controllers, RPNs and NRPNs drive which parameters,
// with a reverse index from parameter to key. A value type.

#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace JuceKelvoraLib
{
struct MidiCCAssignment
{
    uint32_t mParamId = 0xFFFFFFFFu;
    int32_t mRelative = 0;
    uint8_t mMin = 0;
    uint8_t mMax = 127;
    int32_t mTakeoverMode = e_none;
};

struct MidiParamNumberAssignment
{
    bool mSendByAction = false;
    uint32_t mParamId = 0xFFFFFFFFu;
};

struct MidiParamAssignmentRef
{
    enum Kind : int32_t
    {
        kCC = 0,
        kRPN = 1,
        kNRPN = 2,
    };
    int32_t mKey = -1;
    int32_t mKind = kCC;
};

class MidiConfig
{
public:
    static constexpr size_t kNameCapacity = 128;

    MidiConfig();
    explicit MidiConfig(const std::string& name) : MidiConfig() { SetName(name); }

    // Cut to 127 bytes.
    void SetName(const std::string& name);
    std::string GetName() const { return std::string(mName.data()); }
    bool HasName() const { return mName[0] != '\0'; }
    bool NameEquals(const std::string& name) const { return name == mName.data(); }

    // Empties the name and the maps; the modified flag stays.
    void Reset();
    void AssignCC(int32_t controller, int32_t channel, uint32_t paramId);
    void RemoveCCAssignment(int32_t controller, int32_t channel);
    void RemoveParamNumberAssignment(int32_t number, int32_t channel, bool nrpn);
    // Assigns a parameter number (RPN or NRPN), removing the parameter's previous assignment.
    void AssignParamNumber(int32_t number, int32_t channel, uint32_t paramId, bool nrpn, bool sendByAction);
    // Ends rounded to 0..127; nothing without an entry.
    void SetAssignmentRange(int32_t controller, int32_t channel, float lower, float upper);
    // Whether those writes would change the entry: false without one.
    bool ChangesRange(int32_t controller, int32_t channel, float lower, float upper) const;
    bool ChangesRelative(int32_t controller, int32_t channel, bool relative) const;
    // A CC assignment only: controller = key mod 130, channel = key / 130; -1 otherwise.
    bool FindControllerForParam(uint32_t paramId, int32_t& controller, int32_t& channel) const;
    // The assigned entry of a CC key, null when absent or unassigned.
    const MidiCCAssignment* FindCC(int32_t key) const;
    MidiCCAssignment* FindCC(int32_t key);
    // Makes room for the counts of a configuration about to be read.
    void Reserve(size_t cc, size_t rpn, size_t nrpn);

    std::array<char, kNameCapacity> mName;
    std::unordered_map<int32_t, MidiCCAssignment> mCCAssignments;
    std::unordered_map<int32_t, MidiParamNumberAssignment> mRPNAssignments;
    std::unordered_map<int32_t, MidiParamNumberAssignment> mNRPNAssignments;
    std::unordered_map<uint32_t, MidiParamAssignmentRef> mParamAssignments;
    bool mModified = false;

private:
    // Removes whatever the parameter holds now (its reverse entry stays, key -1).
    void RemovePrevious(uint32_t paramId);
};
} // namespace JuceKelvoraLib
