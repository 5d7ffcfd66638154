#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace WrapperLib
{
struct ParamDescriptor;

// A text already in the host's UTF-16 form: the units without their terminator (at most 127).
struct SWidenedText
{
    const char16_t* mUnits;
    uint32_t mLength;
};

// What the host is shown of one host parameter before an instance changes it: its title and
// its units, widened once.
struct SWidenedHostTexts
{
    SWidenedText mTitle;
    SWidenedText mUnits;
};

// Time units are shown to the host in the unit the value is stored in: "s-ms" as "s", "ms-s"
// as "ms", any other unit as it stands. A reference, never a copy.
const std::string& HostUnitsOf(const std::string& unit);

// The host texts of every descriptor of a host-parameter list, widened once per process: each
// instance copies them instead of converting thousands of names again. The list must not grow
// or change its texts while the pool is in use.
class HostTextPool
{
public:
    explicit HostTextPool(const std::vector<ParamDescriptor>& descriptors);

    size_t GetCount() const { return mTitleStarts.size(); }
    // The texts of the descriptor at index (below GetCount()).
    SWidenedHostTexts At(size_t index) const
    {
        const uint32_t titleStart = mTitleStarts[index];
        const uint32_t unitStart = mUnitStarts[index];
        const uint32_t end =
            index + 1 < mTitleStarts.size() ? mTitleStarts[index + 1] : static_cast<uint32_t>(mUnits.size());
        return {{mUnits.data() + titleStart, unitStart - titleStart}, {mUnits.data() + unitStart, end - unitStart}};
    }

private:
    void Append(const std::string& text);

    std::vector<char16_t> mUnits;
    // Per descriptor: where the title starts, then where the units start; each ends where
    // the next begins.
    std::vector<uint32_t> mTitleStarts;
    std::vector<uint32_t> mUnitStarts;
};
} // namespace WrapperLib
