/*
 * Assembles a 14-bit parameter message one controller at a time, holding -1 for a byte that has
 * not arrived. ProcessController stores the bytes and returns true on the data entry high byte
 * that completes a message; GetMessage then builds the result from the stored bytes and leaves
 * them unchanged.
 */
#include "enginelib/src/KelvoraProcessor/ProcessData/MidiRpn.h"

namespace WrapperLib
{
namespace
{
// Controller values are 7-bit; anything wider keeps its low byte as the wire would.
int8_t DataByte(uint32_t value)
{
    return static_cast<int8_t>(static_cast<uint8_t>(value));
}
} // namespace

bool MidiRPN::ProcessController(uint32_t controller, uint32_t value, int32_t channel)
{
    // Value bytes received on another channel must not complete a message on this one.
    if (channel != mChannel)
    {
        ResetValue();
        mChannel = channel;
    }
    switch (controller)
    {
    case kNrpnMsb:
    case kRpnMsb:
        mParamMsb = DataByte(value);
        mIsNrpn = controller == kNrpnMsb;
        // A value belongs to the parameter number it followed, so a new number byte drops it.
        ResetValue();
        return false;
    case kNrpnLsb:
    case kRpnLsb:
        mParamLsb = DataByte(value);
        mIsNrpn = controller == kNrpnLsb;
        ResetValue();
        return false;
    case kDataEntryLsb:
        mValueLsb = DataByte(value);
        return false;
    case kDataEntryMsb:
        mValueMsb = DataByte(value);
        // The low byte must come first: 38 then 6 completes, 6 then 38 does not. The bytes stay
        // afterwards, so another 6 alone completes again with the same low byte.
        return mParamMsb >= 0 && mParamLsb >= 0 && mValueMsb >= 0 && mValueLsb >= 0;
    default:
        return false;
    }
}

bool MidiRPN::GetMessage(RpnMessage& out) const
{
    // High byte 1 and low byte 2 give 1 * 128 + 2 = 130.
    out.mParamNumber = static_cast<uint16_t>(static_cast<uint8_t>(mParamMsb) * 128u +
                                             static_cast<uint8_t>(mParamLsb));
    out.mValue = static_cast<uint16_t>(static_cast<uint8_t>(mValueMsb) * 128u +
                                       static_cast<uint8_t>(mValueLsb));
    out.mIsNrpn = mIsNrpn;
    out.mChannel = mChannel;
    return mParamMsb >= 0 && mValueMsb >= 0;
}

void MidiRPN::ResetValue()
{
    mValueMsb = -1;
    mValueLsb = -1;
}

void MidiRPN::Reset()
{
    mParamMsb = -1;
    mParamLsb = -1;
    mIsNrpn = false;
}
} // namespace WrapperLib
