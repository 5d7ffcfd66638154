#pragma once

// What the modulation manager sees of a modulation destination, found on a component by
// dynamic_cast: the indexes of the entries it rebinds to the selected source's amount and
// activation parameters, the one it watches for the assignment, the destination's index,
// the amount that means "no modulation", and the switch of the modulation display.

#include <cstdint>

namespace JuceKelvoraLib
{
class ModulationManagerDest
{
public:
    virtual int32_t GetModAmountParamIdx() const = 0;
    // -1 when the destination has no activation parameter.
    virtual int32_t GetModActivatedParamIdx() const = 0;
    virtual int32_t GetAssignedParamIdx() const = 0;
    // Called once, with the destination's place among the manager's destinations.
    virtual void SetDestIndex(uint64_t index) = 0;
    virtual float GetNeutralAmount() const = 0;
    // True once the amount (and activation) entries are bound to the selected source; false
    // when no source is selected.
    virtual void SetHasModulation(bool on) = 0;

protected:
    // The manager never owns or deletes a destination.
    ~ModulationManagerDest() = default;
};
} // namespace JuceKelvoraLib
