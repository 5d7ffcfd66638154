// The note curve's stored record (384 bytes of a preset's or a host state's data parameter) as
// the note curve widget decodes it: the first byte chooses the widget's point limit and bend
// range, the rest is the record. A decoded record holds only what the widget can draw, and
// encoding it gives a record that decodes the same.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/widgets/curves/NoteCurveData.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace VexoFuzz
{
namespace
{
bool Within(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}
} // namespace

int NoteCurve(const uint8_t* data, size_t size)
{
    using JuceKelvoraLib::SNoteCurveData;
    namespace Curve = JuceKelvoraLib::NoteCurveData;
    if (size < 1)
        return 0;
    constexpr float kBends[] = {0.0f, 1.0f, 10.0f, 1e30f};
    const int maxPoints = (data[0] & 0x3f) - 8; // -8 … 55: below, within and above the record's 32
    const float maxBend = kBends[data[0] >> 6];
    SNoteCurveData record;
    bool repaired = false;
    if (!Curve::Decode(data + 1, size - 1, maxPoints, maxBend, record, repaired))
    {
        if (size - 1 == SNoteCurveData::kBytes)
            std::abort();
        return 0;
    }
    const int limit = maxPoints < 2 ? 2 : (maxPoints > SNoteCurveData::kMaxPoints ? SNoteCurveData::kMaxPoints : maxPoints);
    if (record.nbPoints < 2 || record.nbPoints > limit)
        std::abort();
    for (int i = 0; i < SNoteCurveData::kMaxPoints; ++i)
        if (!Within(record.x[i], 0.0f, 1.0f) || !Within(record.y[i], 0.0f, 1.0f))
            std::abort();
    for (int i = 0; i + 1 < SNoteCurveData::kMaxPoints; ++i)
        if (!Within(record.bend[i], -maxBend, maxBend))
            std::abort();
    unsigned char bytes[SNoteCurveData::kBytes];
    Curve::Encode(record, bytes);
    SNoteCurveData again;
    if (!Curve::Decode(bytes, sizeof bytes, maxPoints, maxBend, again, repaired) || repaired ||
        std::memcmp(&again, &record, sizeof record) != 0)
        std::abort();
    return 0;
}
} // namespace VexoFuzz
