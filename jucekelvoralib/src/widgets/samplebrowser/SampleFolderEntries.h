#pragma once

// What the sample lists read of a folder: its direct entries only (no recursion, links not
// walked into), read in error_code form so that a folder that cannot be listed yields what
// was read before the failure instead of an exception in a click.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace JuceKelvoraLib::SampleFolders
{
struct SListing
{
    std::vector<std::filesystem::directory_entry> mEntries;
    // Set when the listing stopped early.
    std::error_code mError;
};

SListing ListDirectEntries(const std::filesystem::path& folder);

// Logs "Failed to list sample folder: <path>: <description>" under "sample".
void LogListingFailure(const std::filesystem::path& folder, const std::error_code& error);

// ListDirectEntries, a failure logged with LogListingFailure.
std::vector<std::filesystem::directory_entry> ListOrLog(const std::filesystem::path& folder);

// One plain path component: not empty, not "." or "..", without "/".
bool IsPlainComponent(const std::string& name);

// Logs "Invalid sample bank name: <name>" under "sample".
void LogInvalidBankName(const std::string& name);

// The entry `path` itself (a file, or a link to one, never the link's target) may go: it sits
// directly in `bank`, and the folder that holds it really lies inside `root`. A file of a bank
// reached through a link lies elsewhere and is not the samples folder's to delete.
bool IsRemovableEntry(const std::filesystem::path& path, const std::filesystem::path& bank,
                      const std::filesystem::path& root);
} // namespace JuceKelvoraLib::SampleFolders
