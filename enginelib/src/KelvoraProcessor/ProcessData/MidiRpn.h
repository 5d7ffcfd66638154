#pragma once

#include "basictools/math/mapping/PotardMapping.h"

#include <cstdint>

namespace WrapperLib
{
struct ParamDescriptor;

// One completed (N)RPN: the 14-bit parameter number and value of a channel.
struct RpnMessage
{
    uint16_t mParamNumber = 0;
    uint16_t mValue = 0;
    bool mIsNrpn = false;
    int32_t mChannel = -1;
};

// Collects the controller sequence of a registered or non-registered parameter number
// (101/100 or 99/98, then data entry 38 and 6) and tells when a 14-bit message is complete.
class MidiRPN
{
public:
    static constexpr uint32_t kNrpnMsb = 99;
    static constexpr uint32_t kNrpnLsb = 98;
    static constexpr uint32_t kRpnMsb = 101;
    static constexpr uint32_t kRpnLsb = 100;
    static constexpr uint32_t kDataEntryMsb = 6;
    static constexpr uint32_t kDataEntryLsb = 38;

    virtual ~MidiRPN() = default;

    // True when a data-entry high byte completes a message.
    bool ProcessController(uint32_t controller, uint32_t value, int32_t channel);
    // True when both high bytes are valid.
    bool GetMessage(RpnMessage& out) const;
    void ResetValue();
    // Forgets the parameter number; the data-entry bytes stay.
    void Reset();

private:
    int8_t mParamMsb = 0;
    int8_t mParamLsb = 0;
    int8_t mValueMsb = 0;
    int8_t mValueLsb = 0;
    int32_t mChannel = -1;
    bool mIsNrpn = false;
};

// Converts between a signed 7- or 14-bit controller value (two's complement over range:
// the upper half is negative) and a parameter's normalised value.
class MidiRelativeControl
{
public:
    static constexpr uint32_t kRange14Bit = 16384;
    static constexpr uint32_t kRange7Bit = 128;

    // False for a value outside the range; normalised is then left alone. The mapping is the
    // instance's own (its override first, InstrumentParamDescProxy::GetParamMappingForAudio on
    // the audio side); the forms without it use the shared descriptor's.
    static bool DecodeDelta(uint32_t value, const ParamDescriptor& d, const MappingTools::PotardMapping& mapping,
                            float& normalised, uint32_t range);
    static bool DecodeDelta(uint32_t value, const ParamDescriptor& d, float& normalised,
                            uint32_t range);
    // False for a normalised value outside 0..1; value is then left alone.
    static bool EncodeDelta(const ParamDescriptor& d, const MappingTools::PotardMapping& mapping, uint16_t& value,
                            uint32_t range, float normalised);
    static bool EncodeDelta(const ParamDescriptor& d, uint16_t& value, uint32_t range,
                            float normalised);
};
} // namespace WrapperLib
