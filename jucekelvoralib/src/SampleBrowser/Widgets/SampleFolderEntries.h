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
} // namespace JuceKelvoraLib::SampleFolders
