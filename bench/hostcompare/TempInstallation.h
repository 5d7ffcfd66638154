#pragma once

#include <filesystem>
#include <string>

namespace HostCompare
{
// A temporary folder for one run: a copy of the built bundle whose processor library is the
// silent variant and whose description has `extraAutomatable` more automatable host parameters
// (plug-in side only), and the user folders (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME) pointed inside it,
// so that nothing of the user's is read or written. Removed on destruction.
class TempInstallation
{
public:
    TempInstallation(const std::filesystem::path& bundle, const std::filesystem::path& silentProcessor,
                     int extraAutomatable);
    ~TempInstallation();
    TempInstallation(const TempInstallation&) = delete;
    TempInstallation& operator=(const TempInstallation&) = delete;

    // Empty when the installation is complete; else why not.
    const std::string& Error() const { return mError; }
    const std::filesystem::path& Bundle() const { return mBundle; }

private:
    std::filesystem::path mRoot;
    std::filesystem::path mBundle;
    std::string mError;
};
} // namespace HostCompare
