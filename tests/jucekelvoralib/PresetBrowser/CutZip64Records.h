#pragma once

// Archives whose end cuts off a ZIP64 end record's size field, which the zip library reads as
// the size it allocates (up to hundreds of gigabytes): the eight inputs of 8 to 10 bytes the
// project archive's fuzzer stopped on, and a valid archive followed by the record's signature
// and 0, 4 or 6 bytes of its field. Each reader runs in a child, so that a reader that does
// allocate shows as growth and cannot take the test process with it.

#include "CoreTestSupport.h"
#include "PeakMemory.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace CutZip64Records
{
// What the refusal names.
inline constexpr const char* kNamed = "the archive's end cuts off the size of a ZIP64 end record";
// A refused archive's reader holds little more than its bytes; the bomb it refuses would take
// gigabytes. The address sanitizer's allocator maps and shadows fresh regions megabytes at a
// time, so its first allocations in the child alone can reach 8 MiB.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr size_t kGrowthLimit = 32u << 20;
#else
inline constexpr size_t kGrowthLimit = 8u << 20;
#endif

struct SCase
{
    std::string mLabel;
    std::string mBytes;
};

inline std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

inline std::vector<SCase> Cases(const std::string& validArchive)
{
    std::vector<SCase> cases;
    for (const char* hex : {"504b060600504b0606", "504b0606044b062a0600", "504b06060000ff0073", "504b060600504b060600",
                            "504b06064c50543700", "504b0606ffffff63", "504b0606faffffff", "504b06060000292f0000"})
        cases.push_back({hex, FromHex(hex)});
    for (size_t kept : {0, 4, 6})
        cases.push_back({"a valid archive, then a signature and " + std::to_string(kept) + " bytes of its size",
                         validArchive + std::string("PK\x06\x06", 4) + std::string(kept, '\xff')});
    return cases;
}

struct SReaderRun
{
    CoreTest::SChildRun mRun;
    std::string mReport; // what the reader's work wrote in the child
};

// Runs read in a child; its answer, the child's report, comes back through a file.
inline SReaderRun RunReader(const std::string& reportPath, const std::function<std::string()>& read)
{
    std::error_code ignored;
    std::filesystem::remove(reportPath, ignored);
    SReaderRun result;
    result.mRun = CoreTest::RunInChild([&] {
        CoreTest::WriteFile(reportPath, read());
        return 0;
    });
    if (std::filesystem::exists(reportPath, ignored))
        result.mReport = CoreTest::ReadFile(reportPath);
    return result;
}
} // namespace CutZip64Records
