/*
 * Turns a frame count, given as a number or found at the end of a file name, into a capped
 * int32_t. CountFromName parses the name and passes the result through CheckFrameCount, so both
 * sources obey one limit.
 */
#include "jucekelvoralib/src/widgets/sliders/StripFrameCount.h"

#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"
#include "basictools/XmlTools.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace JuceKelvoraLib::SliderViews
{
// 1024 passes and 1025 throws. Low values are raised to the int32_t minimum, so the cast cannot
// wrap a large negative count into a positive one.
int32_t CheckFrameCount(int64_t count, const std::string& attribute, const std::string& component)
{
    if (count > kMaxStripFrames)
        throw CException(component + ": " + attribute + " too big (" + std::to_string(count) + ", at most " +
                             std::to_string(kMaxStripFrames) + ").",
                         kErrorSource, __LINE__);
    // A count below 1 draws nothing, however far below.
    return static_cast<int32_t>(std::max<int64_t>(count, std::numeric_limits<int32_t>::min()));
}

int32_t CountFromName(const std::string& path, const std::string& attribute, const std::string& component)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot inside a directory name, as in "a.b/knob_32", is not an extension.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = hasExtension ? path.substr(0, dot) : path;
    const size_t underscore = base.rfind('_');
    const std::string digits = underscore == std::string::npos ? base : base.substr(underscore + 1);
    // strtoll would skip leading spaces; this test refuses them.
    const bool startsWell =
        !digits.empty() && ((digits[0] >= '0' && digits[0] <= '9') || digits[0] == '-' || digits[0] == '+');
    if (startsWell)
    {
        // strtoll sets errno on failure but does not reset it on success.
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(digits.c_str(), &end, 10);
        // The whole rest must be a number: "32x" counts as no number.
        if (*end == '\0' && end != digits.c_str())
        {
            // Out of range reads as the extreme, which the cap refuses.
            if (errno == ERANGE && value > 0)
                throw CException(component + ": " + attribute + " too big (" + digits + ", at most " +
                                     std::to_string(kMaxStripFrames) + ").",
                                 kErrorSource, __LINE__);
            if (errno != ERANGE)
                return CheckFrameCount(value, attribute, component);
        }
    }
    XmlTools::RequireAttribute(nullptr, kErrorSource, __LINE__, attribute, component);
    return 0;
}
} // namespace JuceKelvoraLib::SliderViews
