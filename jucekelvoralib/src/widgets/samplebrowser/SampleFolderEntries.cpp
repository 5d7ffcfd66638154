/*
 * Lists folders through error codes and decides which names and files the sample browser may act
 * on. ListOrLog wraps ListDirectEntries for callers that only want the entries, so a failed
 * listing ends up in the log.
 */
#include "jucekelvoralib/src/widgets/samplebrowser/SampleFolderEntries.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

namespace JuceKelvoraLib::SampleFolders
{
SListing ListDirectEntries(const std::filesystem::path& folder)
{
    SListing listing;
    std::filesystem::directory_iterator entry(folder, listing.mError);
    // A failed constructor leaves no entries; a failed increment stops the loop and keeps those
    // already read.
    for (; !listing.mError && entry != std::filesystem::directory_iterator(); entry.increment(listing.mError))
        listing.mEntries.push_back(*entry);
    return listing;
}

void LogListingFailure(const std::filesystem::path& folder, const std::error_code& error)
{
    CSingleton<CLog>::Instance()->Log("sample", CLog::kError, "Failed to list sample folder: ", folder.string(), ": ",
                                      error.message());
}

std::vector<std::filesystem::directory_entry> ListOrLog(const std::filesystem::path& folder)
{
    SListing listing = ListDirectEntries(folder);
    if (listing.mError)
        LogListingFailure(folder, listing.mError);
    // A member is not moved out implicitly, so std::move avoids copying the vector.
    return std::move(listing.mEntries);
}

bool IsPlainComponent(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool IsRemovableEntry(const std::filesystem::path& path, const std::filesystem::path& bank,
                      const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (path.empty() || error || !(fs::is_regular_file(status) || fs::is_symlink(status)))
        return false;
    // The parent is resolved, not the path, since canonical would follow a link in the last
    // component.
    const fs::path folder = fs::canonical(path.parent_path(), error);
    if (error || folder != fs::canonical(bank, error) || error)
        return false;
    const fs::path base = fs::canonical(root, error);
    if (error)
        return false;
    // Compared component by component: with root /s, /s/Drums passes, /s2/Drums differs at s2, and
    // /s itself fails because nothing follows the root.
    const auto [baseEnd, folderEnd] = std::mismatch(base.begin(), base.end(), folder.begin(), folder.end());
    return baseEnd == base.end() && folderEnd != folder.end();
}

void LogInvalidBankName(const std::string& name)
{
    CSingleton<CLog>::Instance()->Log("sample", CLog::kError, "Invalid sample bank name: ", name);
}
} // namespace JuceKelvoraLib::SampleFolders
