#pragma once

#include <cstdint>
#include <string>

namespace WrapperLib
{
// A description version: three numbers, ordered lexicographically.
struct Version
{
    Version() = default;
    Version(int32_t major, int32_t minor, int32_t bugfix);
    // "major.minor.bugfix"; missing or non-numeric parts read as 0, a fourth part is
    // ignored, and no text is rejected.
    explicit Version(const std::string& text);

    bool operator<(const Version& other) const;
    bool operator==(const Version& other) const;
    bool operator!=(const Version& other) const { return !(*this == other); }

    // The version parsed from text is below version.
    static bool IsOlderThan(const std::string& text, const Version& version);
    static bool IsOlderThan(const std::string& text, const std::string& versionText);

    int32_t mMajor = 0;
    int32_t mMinor = 0;
    int32_t mBugfix = 0;
};
} // namespace WrapperLib
