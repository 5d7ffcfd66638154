#pragma once

#include <cstdint>

namespace WrapperLib
{
// The item a normalised value selects in a list of itemCount items: itemCount * value
// truncated, kept within 0 .. itemCount - 1; 0 for an empty list. Compared before any
// conversion, so a value far out of range or NaN cannot reach an undefined cast.
inline int32_t ItemIndexFromNormalized(float normalized, int32_t itemCount)
{
    if (itemCount < 1)
        return 0;
    const float product = static_cast<float>(itemCount) * normalized;
    if (!(product > 0.0f))
        return 0;
    if (product >= static_cast<float>(itemCount - 1))
        return itemCount - 1;
    return static_cast<int32_t>(product);
}
} // namespace WrapperLib
