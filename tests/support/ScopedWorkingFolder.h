#pragma once

// Moves the process into a folder for a scope: what a host started elsewhere gives the
// plug-in as its working folder.

#include <filesystem>
#include <string>

namespace TestSupport
{
class ScopedWorkingFolder
{
public:
    explicit ScopedWorkingFolder(const std::string& folder) : mPrevious(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingFolder() { std::filesystem::current_path(mPrevious); }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::filesystem::path mPrevious;
};
} // namespace TestSupport
