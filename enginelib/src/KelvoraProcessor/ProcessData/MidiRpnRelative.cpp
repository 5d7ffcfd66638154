#include "enginelib/src/KelvoraProcessor/ProcessData/MidiRpn.h"

#include "enginelib/src/Params/ParamDescriptor.h"

#include <algorithm>
#include <cmath>

namespace WrapperLib
{
bool MidiRelativeControl::DecodeDelta(uint32_t value, const ParamDescriptor& d, float& normalised,
                                      uint32_t range)
{
    return DecodeDelta(value, d, d.mMapping, normalised, range);
}

bool MidiRelativeControl::EncodeDelta(const ParamDescriptor& d, uint16_t& value, uint32_t range,
                                      float normalised)
{
    return EncodeDelta(d, d.mMapping, value, range, normalised);
}

bool MidiRelativeControl::DecodeDelta(uint32_t value, const ParamDescriptor& d,
                                      const MappingTools::PotardMapping& mapping, float& normalised, uint32_t range)
{
    if (value >= range || range < 2)
        return false;
    const uint32_t half = range / 2;
    float x = static_cast<float>(value) / static_cast<float>(half);
    if (value >= half)
        x -= 2.0f;
    x /= d.mRpnScaleFactor;
    // The plain value is clamped into the mapping's range, so what is checked is the
    // position against the positions' own range, never against the plain range ends.
    const float r = mapping.ToNormalized(x);
    if (!(r >= 0.0f && r <= 1.0f))
        return false;
    normalised = r;
    return true;
}

bool MidiRelativeControl::EncodeDelta(const ParamDescriptor& d, const MappingTools::PotardMapping& mapping,
                                      uint16_t& value, uint32_t range, float normalised)
{
    if (!(normalised >= 0.0f && normalised <= 1.0f) || range < 2 || range > 65536)
        return false;
    const uint32_t half = range / 2;
    const float m = mapping.ToPlain(normalised);
    const double magnitude =
        std::fabs(static_cast<double>(m)) * half * static_cast<double>(d.mRpnScaleFactor);
    if (!(magnitude >= 0.0))
        return false;
    // Saturate at the largest number each sign can carry, so that a large positive value
    // never wraps into the negative half and a large negative one never past -1.
    uint32_t v = magnitude >= half ? half : static_cast<uint32_t>(magnitude);
    if (m < 0.0f)
    {
        v = range - v;
        if (v == range)
            v = range - 1;
    }
    else if (v == half)
    {
        v = half - 1;
    }
    value = static_cast<uint16_t>(v);
    return true;
}
} // namespace WrapperLib
