/*
 * Reads one level of a folder into a list sorted by name. A folder that cannot be opened ends in a
 * CException, whereas a single entry whose status cannot be read is just left out.
 */
#include "jucekelvoralib/src/widgets/keyboards/KeyFolder.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib::KeyFolder
{
namespace
{
constexpr const char* kPlace = "jucekelvoralib/src/widgets/keyboards/KeyFolder";
} // namespace

std::vector<SEntry> List(const std::string& folder, const std::string& kind, const std::string& name)
{
    namespace fs = std::filesystem;
    const auto fail = [&](const std::error_code& error, int line) {
        throw CException(kind + " " + name + ": cannot list " + folder + ": " + error.message(), kPlace, line);
    };
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        fail(error, __LINE__);
    std::vector<SEntry> entries;
    int seen = 0;
    for (const fs::directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            fail(error, __LINE__);
        // Counts what is looked at, links and special files included, so the 1025th entry ends the
        // scan even when fewer were kept; those kept are still sorted and returned.
        if (++seen > kMaxEntries)
        {
            CLog::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ List ] ", kind, " ", name, ": more than ",
                                  kMaxEntries, " entries in ", folder, ", the rest is not read");
            break;
        }
        // symlink_status: a link is never followed out of the folder.
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        if (statusError)
            continue;
        if (fs::is_regular_file(status) || fs::is_directory(status))
            entries.push_back({it->path().filename().string(), fs::is_directory(status)});
    }
    // Plain character order, not numeric: "key_10" comes before "key_2", so callers must take
    // numbers from the names, not from the order.
    std::sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) { return a.mName < b.mName; });
    return entries;
}
} // namespace JuceKelvoraLib::KeyFolder
