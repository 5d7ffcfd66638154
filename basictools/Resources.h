#pragma once

#include "basictools/Singleton.h"

#include <mutex>
#include <string>
#include <vector>

namespace Kelvora
{
// Finds the files the plug-in reads at run time: the resources folder first, then the
// folders added by the UI builder, then folders derived from the plug-in image's location
// (only those its path names, none at the root) and the shared-data root. Never the working
// folder: where the host was started must not pick the installation (a developer's build,
// VEXO_DEV_RESOURCE_FOLDERS, also takes names relative to it).
class Resources : public CSingleton<Resources>
{
public:
    Resources();
    // For a given image path in place of the running one.
    explicit Resources(const std::string& binaryPath);
    ~Resources() override = default;

    // Fills the list with the fixed folders derived from the running image when it is still
    // empty, once however many threads call at the same time; returns true.
    bool InitPaths();
    // The same, derived from the image at binaryPath.
    bool InitPaths(const std::string& binaryPath);

    // Looks name up in resourcesFolder, then in folders; folder receives where it was found.
    static bool FindFile(const std::string& name, std::string& folder, bool warnIfMissing,
                         const std::string& resourcesFolder, const std::vector<std::string>& folders);
    // The same over this instance's resources folder and list, filling the list first.
    bool FindFile(const std::string& name, std::string& folder, bool warnIfMissing);
    // As FindFile, but path receives folder + name.
    bool FindFilePath(const std::string& name, std::string& path, bool warnIfMissing);

    void AddNewResourcesPath(const std::string& folder);
    void SetResourcesFolder(const std::string& folder);

    std::string GetProgramDataPath() const;
    const std::string& GetProgramDataRoot() const { return mProgramDataRoot; }
    const std::string& GetProductName() const { return mProductName; }
    // Copies: the builder adds folders on the message thread while the browser's scan and the
    // audio side's loaders look files up on theirs.
    std::vector<std::string> GetFolders() const;
    std::string GetResourcesFolder() const;

    // The folder of the installation (or working copy) that holds the binary.
    std::string GetBinaryBaseFolder() const;
    static std::string GetBinaryBaseFolder(const std::string& binaryPath);
    std::string GetBinaryBaseParentFolder() const;
    static bool GetFolderAboveData(const std::string& path, std::string& folder);

    // Whether this build also searches the source tree's resources folder.
    static bool SearchesDevelopmentFolders();

    bool IsWrapperLibTestBinary() const;
    bool IsKelvoraLibTestBinary() const;

private:
    std::string mProgramDataRoot;
    std::string mProductName;
    std::mutex mFillMutex;          // held while InitPaths() fills the list
    mutable std::mutex mPathsMutex; // guards the two below
    std::vector<std::string> mFolders;
    std::string mResourcesFolder;
};

// The user's folder of this product ($XDG_DATA_HOME/Kelvora/<product>, the data home read
// anew): every file the plug-in writes for the user lies below it, never in the installation
// (which may be shared or read-only). Empty when the data home or the product is unknown.
std::string UserDataFolder();
} // namespace Kelvora

using Kelvora::Resources;
