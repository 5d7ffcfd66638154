/*
 * Turns a control position from 0 to 1 into a time value and back, by straight lines between the
 * points of a rising table. The two classes hold no state: each passes its own table and segment
 * count to the shared helpers, and the inverse also gets the width of one segment. Input outside
 * the range is pinned to the nearer end.
 */
#include "basictools/math/mapping/TimeTableMapping.h"

#include <cstdint>

namespace Kelvora::MappingTools
{
namespace
{
constexpr float kEnvelopeTable[21] = {
    0.0f,          0.000275075639f, 0.00105028879f, 0.00217559841f, 0.00355097651f,
    0.0055015129f, 0.00807722099f,  0.0119282799f,  0.017554827f,   0.0256820619f,
    0.0378354043f, 0.0495386235f,   0.0779714435f,  0.0922503695f,  0.150191307f,
    0.197279245f,  0.298081964f,    0.379829466f,   0.533371687f,   0.685788572f,
    1.0f};

constexpr float kMixerTable[10] = {
    0.0f,          0.00140653912f, 0.00419494137f, 0.00858729146f, 0.0192227028f,
    0.0384207293f, 0.0917951912f,  0.28584823f,    0.552621841f,   1.0f};

// The table holds segments + 1 points, evenly spaced over the travel.
float MapThroughTable(const float* table, int32_t segments, float x)
{
    if (x >= 1.0f)
        return 1.0f;
    // Written as a negation so that not-a-number also ends here and never reaches the integer
    // conversion.
    if (!(x >= 0.0f))
        return 0.0f;
    const float t = x * static_cast<float>(segments);
    const int32_t i = static_cast<int32_t>(t);
    const float f = t - static_cast<float>(i);
    // With the mixer table, x = 0.5 gives t = 4.5, so i = 4, f = 0.5 and a result halfway between
    // 0.0192 and 0.0384, about 0.0288.
    return (1.0f - f) * table[i] + f * table[i + 1];
}

float InverseThroughTable(const float* table, int32_t segments, float step, float y)
{
    if (y >= 1.0f)
        return 1.0f;
    if (!(y >= 0.0f))
        return 0.0f;
    // The segment with table[i] < y <= table[i + 1].
    int32_t i = 0;
    // For y = 0.3 in the mixer table the search stops at i = 7 (0.2858 to 0.5526), and the result
    // is about 7.053 / 9 = 0.784.
    while (i + 1 < segments && table[i + 1] < y)
        ++i;
    return (static_cast<float>(i) + (y - table[i]) / (table[i + 1] - table[i])) * step;
}
} // namespace

float EnveloppeTimeMapping::Map(float x) const
{
    return MapThroughTable(kEnvelopeTable, 20, x);
}

float EnveloppeTimeMapping::InverseMap(float y) const
{
    return InverseThroughTable(kEnvelopeTable, 20, 0.0500000007f, y);
}

float MixerTimeMapping::Map(float x) const
{
    return MapThroughTable(kMixerTable, 9, x);
}

float MixerTimeMapping::InverseMap(float y) const
{
    return InverseThroughTable(kMixerTable, 9, 0.111111112f, y);
}
} // namespace Kelvora::MappingTools
