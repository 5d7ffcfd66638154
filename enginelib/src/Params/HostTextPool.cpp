/*
 * Packs the titles and units of a descriptor list into one array of UTF-16 units, without
 * terminators, and records where each text starts. At rebuilds a text's length from the next
 * start, so title and unit must be appended in strict turn.
 */
#include "enginelib/src/Params/HostTextPool.h"

#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/Utf16Text.h"

#include <algorithm>

namespace WrapperLib
{
const std::string& HostUnitsOf(const std::string& unit)
{
    // Static because a reference is returned; when the unit is returned as it stands, the caller's
    // own string must stay alive.
    static const std::string kSeconds("s");
    static const std::string kMilliseconds("ms");
    if (unit.size() >= 4 && unit[1] == '-' && unit.compare(0, 4, "s-ms") == 0)
        return kSeconds;
    if (unit.size() >= 4 && unit[2] == '-' && unit.compare(0, 4, "ms-s") == 0)
        return kMilliseconds;
    return unit;
}

HostTextPool::HostTextPool(const std::vector<ParamDescriptor>& descriptors)
{
    size_t bytes = 0;
    for (const ParamDescriptor& descriptor : descriptors)
        bytes += std::min(descriptor.mDisplayName.size(), kHostTextUnits - 1) +
                 std::min(HostUnitsOf(descriptor.mUnit).size(), kHostTextUnits - 1);
    // UTF-8 never needs more UTF-16 units than it has bytes, a replaced byte included.
    mUnits.reserve(bytes);
    mTitleStarts.reserve(descriptors.size());
    mUnitStarts.reserve(descriptors.size());
    for (const ParamDescriptor& descriptor : descriptors)
    {
        // Descriptors "Gain"/"dB" and "Time"/"s-ms" give title starts 0 and 6, unit starts 4 and
        // 10, and 11 units in all.
        mTitleStarts.push_back(static_cast<uint32_t>(mUnits.size()));
        Append(descriptor.mDisplayName);
        mUnitStarts.push_back(static_cast<uint32_t>(mUnits.size()));
        Append(HostUnitsOf(descriptor.mUnit));
    }
}

void HostTextPool::Append(const std::string& text)
{
    const size_t length = std::min(text.size(), kHostTextUnits - 1);
    // Tests only the part that is kept, so a non-ASCII byte past the cut still allows the plain
    // copy, one unit per byte.
    const bool ascii = std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
    {
        mUnits.insert(mUnits.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
        return;
    }
    // Anything else takes the host-text conversion itself, so that cuts and replacements match.
    char16_t widened[kHostTextUnits];
    CopyUtf8ToHostText(text, widened);
    mUnits.insert(mUnits.end(), widened, widened + HostTextLength(widened, kHostTextUnits));
}
} // namespace WrapperLib
