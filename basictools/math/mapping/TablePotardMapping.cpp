/*
 * Interpolates between evenly spaced table values and searches the same values for the inverse.
 * One kernel serves single values and both block paths. The constructor enforces the strict order
 * that the binary search in InverseMap needs.
 */
#include "basictools/math/mapping/TablePotardMapping.h"

#include "basictools/math/mapping/VectorMath.h"

#include <algorithm>
#include <stdexcept>

namespace Kelvora::MappingTools
{
namespace
{
struct TableKernel
{
    const float* mValues;
    float mLastIndex;

    template <class O>
    typename O::V Apply(typename O::V x) const
    {
        using V = typename O::V;
        // With 10, 20, 40 the last index is 2: x = 0.75 gives t = 1.5, index 1 and fraction 0.5,
        // hence 20 + 20 * 0.5 = 30.
        const V t = O::Mul(VectorMath::ClampUnit<O>(x), O::Set(mLastIndex));
        const typename O::I index = O::Truncate(t);
        const V fraction = O::Sub(t, O::ToFloat(index));
        V at;
        V next;
        O::Gather(mValues, index, at, next);
        return O::Add(at, O::Mul(O::Sub(next, at), fraction));
    }
};
} // namespace

TablePotardMapping::TablePotardMapping(const std::vector<float>& values)
{
    if (values.empty())
        throw std::invalid_argument("TablePotardMapping: empty table.");
    for (size_t i = 1; i < values.size(); ++i)
        if (!(values[i] > values[i - 1]))
            throw std::invalid_argument("TablePotardMapping: table is not striclty increasing.");
    mValues = values;
    // At position 1 the kernel reads one element past the last value.
    mValues.push_back(values.back());
}

float TablePotardMapping::Map(float x) const
{
    return TableKernel{mValues.data(), static_cast<float>(Count() - 1)}
        .Apply<VectorMath::ScalarOps>(x);
}

float TablePotardMapping::InverseMap(float y) const
{
    const uint32_t n = Count();
    // Leaves out the extra copy at the back.
    const auto end = mValues.begin() + n;
    const uint32_t j =
        static_cast<uint32_t>(std::lower_bound(mValues.begin(), end, y) - mValues.begin());
    if (j == 0)
        return 0.0f;
    const float a = mValues[j - 1];
    const float b = mValues[j];
    // In 10, 20, 40 a y of 30 finds j = 2, so (10 + 1 * 20) / (20 * 2) = 0.75. Above the last
    // value b is the copy, and the zero divisor gives infinity.
    return ((y - a) + static_cast<float>(j - 1) * (b - a)) / ((b - a) * static_cast<float>(n - 1));
}

void TablePotardMapping::MapBlockSse(float* values, uint32_t count) const
{
    const TableKernel kernel{mValues.data(), static_cast<float>(Count() - 1)};
    VectorMath::MapGroups<VectorMath::SseOps>(values, count, kernel);
}

void TablePotardMapping::MapBlockScalar(float* values, uint32_t count) const
{
    const TableKernel kernel{mValues.data(), static_cast<float>(Count() - 1)};
    VectorMath::MapGroups<VectorMath::ScalarOps>(values, count, kernel);
}
} // namespace Kelvora::MappingTools
