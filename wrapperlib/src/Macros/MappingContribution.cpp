/*
 * Shapes a mappable's value through its envelope, scales it by the signed amount, and clips a
 * target's base plus its contributions to 0 .. 1.
 */
#include "wrapperlib/src/Macros/MappingContribution.h"

#include <algorithm>

namespace WrapperLib
{
size_t ActiveSteps(float steps, size_t points)
{
    // Guards the points - 1 below, which would wrap for zero.
    if (points == 0)
        return 0;
    // Clamped before the conversion: a huge or negative steps value converts safely.
    const float scaled = std::clamp(FiniteOr(steps, 0.0f) * static_cast<float>(points), 0.0f,
                                    static_cast<float>(points - 1));
    return static_cast<size_t>(scaled);
}

float MappingContributionOf(float amount, float mappableValue, const SEnvelopeValues& envelope, bool isSwitch)
{
    const float bip = 2.0f * FiniteOr(amount, 0.5f) - 1.0f;
    const float s = FiniteOr(mappableValue, 0.0f);
    const size_t points = std::min(envelope.mCount, kMaxEnvelopePoints);
    const size_t k = ActiveSteps(envelope.mSteps, points);
    const auto x = [&envelope](size_t i) { return FiniteOr(envelope.mX[i], 0.0f); };
    const auto y = [&envelope](size_t i) { return FiniteOr(envelope.mY[i], 0.0f); };
    // A value outside the active segments passes unshaped. With points (0, 0) and (0.5, 1), one
    // active step, s = 0.25 and amount 0.75, the result is 0.5 x 0.5 = 0.25.
    float result = s;
    for (size_t i = 0; i < k; ++i)
    {
        const float x0 = x(i);
        const float x1 = x(i + 1);
        if (x0 <= s && s < x1 && x0 != x1)
            result = isSwitch ? y(i) : y(i) + (s - x0) * (y(i + 1) - y(i)) / (x1 - x0);
    }
    // The segments exclude their upper end, so a full value takes the last active point here.
    if (s == 1.0f && points > 0)
        result = y(k);
    return result * bip;
}

float MappingTotalOf(float base, float contributions)
{
    const float safeBase = FiniteOr(base, 0.0f);
    const float sum = safeBase + contributions;
    if (sum != sum)
        return std::clamp(safeBase, 0.0f, 1.0f);
    return std::max(std::min(sum, 1.0f), 0.0f);
}
} // namespace WrapperLib
