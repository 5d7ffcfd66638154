#include "basictools/math/mapping/VuMeterMapping.h"

#include <cmath>

namespace Kelvora::MappingTools
{
namespace
{
// One straight piece of the law: meter = slope * log10(amplitude) + offset, for meter
// values above meterFloor, the meter value at the piece's lowest amplitude amplitudeFloor.
struct Piece
{
    float amplitudeFloor;
    float meterFloor;
    float slope;
    float offset;
};

// From the loudest piece down; the amplitude floors are 10^-1 .. 10^-3.5 in single precision.
constexpr Piece kPieces[] = {
    {0.100000001f, 0.5f, 0.5f, 1.0f},     {0.0316227749f, 0.3f, 0.4f, 0.9f},
    {0.00999999978f, 0.15f, 0.3f, 0.75f}, {0.00316227763f, 0.075f, 0.15f, 0.45f},
    {0.00100000005f, 0.05f, 0.05f, 0.2f}, {0.000316227757f, 0.0f, 0.1f, 0.35f},
};

// log10 of the quietest amplitude that still moves the meter.
constexpr float kQuietestLog = -3.5f;
} // namespace

float PpmPosition(float amplitude)
{
    for (const Piece& piece : kPieces)
        if (amplitude > piece.amplitudeFloor)
            return piece.slope * std::log10(amplitude) + piece.offset;
    return 0.0f;
}

float VuMeterMapping::Map(float x) const
{
    const float meter = 1.0f - x;
    for (const Piece& piece : kPieces)
        if (meter > piece.meterFloor)
            return -((meter - piece.offset) / piece.slope) / 3.0f;
    return -kQuietestLog / 3.0f;
}

float VuMeterMapping::InverseMap(float y) const
{
    return 1.0f - PpmPosition(std::pow(10.0f, -3.0f * y));
}
} // namespace Kelvora::MappingTools
