#pragma once

// Where two saved states part, with some text either side: what a failing byte-for-byte
// comparison of states reports.

#include <string>

namespace TestSupport
{
// Empty for the same bytes.
inline std::string FirstDifference(const std::string& before, const std::string& after)
{
    if (before == after)
        return {};
    size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at])
        ++at;
    const size_t from = at < 40 ? 0 : at - 40;
    return "at byte " + std::to_string(at) + ": \"" + before.substr(from, 100) + "\" then \"" +
           after.substr(from, 100) + "\"";
}
} // namespace TestSupport
