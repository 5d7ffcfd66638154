/*
 * Converts the note curve between its in-memory record and a fixed byte layout. Both directions
 * use the same offsets and go through the same word order, so what Encode writes, Decode reads on
 * any machine. Decode also brings each number into range, which lets its callers index and compute
 * with the record directly.
 */
#include "jucekelvoralib/src/widgets/curves/NoteCurveData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace JuceKelvoraLib::NoteCurveData
{
namespace
{
// The offsets come to 4, 132 and 260, and 31 bends of 4 bytes end exactly at 384. Changing
// kMaxPoints changes the stored form.
constexpr size_t kXOffset = 4;
constexpr size_t kYOffset = kXOffset + 4 * SNoteCurveData::kMaxPoints;
constexpr size_t kBendOffset = kYOffset + 4 * SNoteCurveData::kMaxPoints;

// The byte order of the record is little-endian whatever the machine's.
uint32_t ReadWord(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void WriteWord(uint32_t word, unsigned char* at)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(word >> (8 * i));
}

float ReadFloat(const unsigned char* at, float low, float high)
{
    const uint32_t word = ReadWord(at);
    float value = 0.0f;
    // Copying the bits avoids reading an integer through a float pointer. The finite test must
    // come before the clamp, which would let a NaN through.
    std::memcpy(&value, &word, sizeof value);
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}

void WriteFloat(float value, unsigned char* at)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    WriteWord(word, at);
}
} // namespace

bool Decode(const void* bytes, uint64_t size, int maxPoints, float maxBend, SNoteCurveData& record, bool& repaired)
{
    repaired = false;
    if (bytes == nullptr || size != SNoteCurveData::kBytes)
        return false;
    const auto* data = static_cast<const unsigned char*>(bytes);
    // Read as signed, so a count with its top bit set is negative and ends up as 2 with repaired
    // set. A count that is too high is cut without that flag: 40 with maxPoints at 16 gives 16.
    const auto count = static_cast<int32_t>(ReadWord(data));
    repaired = count < 2;
    const int limit = std::clamp(maxPoints, 2, SNoteCurveData::kMaxPoints);
    record.nbPoints = std::clamp(count, 2, limit);
    // All 32 points are decoded, including those beyond nbPoints.
    for (int i = 0; i < SNoteCurveData::kMaxPoints; ++i)
    {
        record.x[i] = ReadFloat(data + kXOffset + 4 * static_cast<size_t>(i), 0.0f, 1.0f);
        record.y[i] = ReadFloat(data + kYOffset + 4 * static_cast<size_t>(i), 0.0f, 1.0f);
    }
    for (int i = 0; i + 1 < SNoteCurveData::kMaxPoints; ++i)
        record.bend[i] = ReadFloat(data + kBendOffset + 4 * static_cast<size_t>(i), -maxBend, maxBend);
    return true;
}

void Encode(const SNoteCurveData& record, unsigned char (&bytes)[SNoteCurveData::kBytes])
{
    std::memset(bytes, 0, sizeof bytes);
    WriteWord(static_cast<uint32_t>(record.nbPoints), bytes);
    for (int i = 0; i < SNoteCurveData::kMaxPoints; ++i)
    {
        WriteFloat(record.x[i], bytes + kXOffset + 4 * static_cast<size_t>(i));
        WriteFloat(record.y[i], bytes + kYOffset + 4 * static_cast<size_t>(i));
    }
    for (int i = 0; i + 1 < SNoteCurveData::kMaxPoints; ++i)
        WriteFloat(record.bend[i], bytes + kBendOffset + 4 * static_cast<size_t>(i));
}
} // namespace JuceKelvoraLib::NoteCurveData
