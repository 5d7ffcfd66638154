#pragma once

// The note curve's stored form: 384 little-endian bytes (a count, 32 x, 32 y, 31 bends) that
// come from presets and host states, so they are decoded field by field and checked.

#include <cstddef>
#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
struct SNoteCurveData
{
    static constexpr int kMaxPoints = 32;
    static constexpr size_t kBytes = 384;

    int32_t nbPoints = 2;
    float x[kMaxPoints] = {};
    float y[kMaxPoints] = {};
    float bend[kMaxPoints - 1] = {};
};
static_assert(sizeof(SNoteCurveData) == SNoteCurveData::kBytes, "the stored record is 384 bytes");

namespace NoteCurveData
{
// The record of exactly 384 bytes; false (record untouched) for any other size. The count
// is limited to 2 … maxPoints (repaired is set when it was below 2), non-finite numbers
// become 0, x and y are limited to 0 … 1 and bends to −maxBend … maxBend.
bool Decode(const void* bytes, uint64_t size, int maxPoints, float maxBend, SNoteCurveData& record, bool& repaired);
void Encode(const SNoteCurveData& record, unsigned char (&bytes)[SNoteCurveData::kBytes]);
} // namespace NoteCurveData
} // namespace JuceKelvoraLib
