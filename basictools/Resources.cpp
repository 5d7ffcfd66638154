/*
 * Builds and searches an ordered list of folders in which run-time files are looked up, and
 * derives the product name and installation folder from the path of the running image. The
 * constructor settles the data root and product name; the folder list is filled later, at the
 * latest by the first lookup or added folder that finds it empty. Lookups try the resources
 * folder, then the list front to back, and the first existing path wins. The list and the
 * resources folder are shared between threads under mPathsMutex, and searches work on copies, so
 * that lock is not held during disk access.
 */
#include "basictools/Resources.h"

#include "basictools/Log.h"
#include "basictools/PathTools.h"

#include <algorithm>
#include <sys/stat.h>

#if defined(VEXO_DEV_RESOURCE_FOLDERS) && VEXO_DEV_RESOURCE_FOLDERS
#define VEXO_SEARCH_DEV_FOLDERS 1
#else
#define VEXO_SEARCH_DEV_FOLDERS 0
#endif

namespace Kelvora
{
namespace
{
const char* const kCategory = "description";
const char* const kResourcesSubfolder = "resources/";
// This image shares the product folder of its successor.
const char* const kRenamedImageName = "Quodeck 3";
const char* const kRenamedProductName = "Quodeck 4";
// The folder the image lies in inside a plug-in bundle.
const std::string kBundleBinaryFolder = "Contents/x86_64-linux";

CLog& Logger()
{
    return *CLog::Instance();
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string WithTrailingSlash(const std::string& folder)
{
    // An empty folder stays empty, since adding a slash would turn "not set" into the file-system
    // root.
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

std::string LastComponent(const std::string& path)
{
    return PathTools::GetFileName(PathTools::RemoveTrailingSeparators(path));
}

std::string ImageBaseName(const std::string& binaryPath)
{
    return PathTools::RemoveExtension(PathTools::GetFileName(binaryPath));
}

// Compares the running image, not the path a Resources object was built with, and accepts the name
// with or without a "lib" prefix.
bool IsRunningImageNamed(const char* name)
{
    const std::string baseName = ImageBaseName(PathTools::GetCurrentBinaryPath());
    return baseName == name || baseName == std::string("lib") + name;
}
} // namespace

Resources::Resources() : Resources(PathTools::GetCurrentBinaryPath())
{
}

Resources::Resources(const std::string& binaryPath)
{
    if (PathTools::GetSpecialFolder(0, mProgramDataRoot))
        Logger().Log(kCategory, CLog::kInfo, "[CONF] ProgramData Path : ", mProgramDataRoot);
    else
        Logger().Log(kCategory, CLog::kError, "[CONF] ProgramData not found - Path : ", mProgramDataRoot);
    // Later code appends "/Kelvora/" itself, so the root is kept without a trailing separator.
    mProgramDataRoot = PathTools::RemoveTrailingSeparators(mProgramDataRoot);

    Logger().Log(kCategory, CLog::kNotice, "[CONF] GetDyLibFullPath filename:", binaryPath);
    if (binaryPath.empty())
    {
        Logger().Log(kCategory, CLog::kNotice, "[CONF] DyLibFullPath not found - Path : ", binaryPath);
        return;
    }
    // P.so gives P. The name becomes part of the product data path, so renaming the image changes
    // which data folder is searched.
    mProductName = ImageBaseName(binaryPath);
    if (mProductName == kRenamedImageName)
        mProductName = kRenamedProductName;
    Logger().Log(kCategory, CLog::kNotice, "[CONF] productname:", mProductName);
}

bool Resources::InitPaths()
{
    // Callers on several threads may each find the list empty: one of them fills it.
    const std::lock_guard<std::mutex> fill(mFillMutex);
    // GetFolders() locks mPathsMutex, so the order is mFillMutex, then mPathsMutex; a caller must
    // hold neither, as std::mutex is not recursive.
    if (!GetFolders().empty())
        return true;
    return InitPaths(PathTools::GetCurrentBinaryPath());
}

// Appends without looking at what the list already holds, so a second call repeats the entries.
// Folder entries end in a slash because lookups join folder and name directly, and their order is
// their search priority.
bool Resources::InitPaths(const std::string& binaryPath)
{
    std::vector<std::string> added;
    auto append = [&added](const std::string& entry, const char* logText) {
        added.push_back(entry);
        if (logText != nullptr)
            Logger().Log(kCategory, CLog::kNotice, logText, entry);
    };

    // Only folders the image's path names: an unknown image location, or a parent beyond its
    // path (the root, or above it), would turn a derived folder into one at the file-system
    // root, outside the installation. parents[n] is empty for those.
    std::string parents[7];
    // For /opt/k/data/P.vst3/Contents/x86_64-linux/P.so, parents[1] is the x86_64-linux folder,
    // [2] is Contents, [3] is P.vst3, [4] is /opt/k/data and [6] is /opt.
    parents[0] = binaryPath;
    for (int level = 1; level < 7; ++level)
        parents[level] = PathTools::GetParentPath(parents[level - 1]);
    auto has = [&parents](int level) { return !parents[level].empty(); };

    if (has(1))
    {
        const std::string binaryFolder = parents[1] + "/";
        append(binaryFolder, "[CONF] Get Current Binary Folder absolute path:");
        append(binaryFolder + kResourcesSubfolder, nullptr);
    }
    if (has(4))
    {
        const std::string bundleHolder = parents[4] + "/";
        append(bundleHolder, "[CONF] Get Current Bundle absolute path:");
        append(bundleHolder + kResourcesSubfolder, nullptr);
    }
    if (has(2))
    {
        const std::string bundleResources = parents[2] + "/Resources/";
        append(bundleResources, "[CONF] Get Current Bundle Resources path:");
        append(bundleResources + kResourcesSubfolder, nullptr);
    }
    // A working copy's data folder seen from a binary six levels inside it, after the installed
    // folders.
    if (has(6))
        append(parents[6] + "/data/resources/", "[CONF] Get Working copy resources folder:");
#if VEXO_SEARCH_DEV_FOLDERS
    append(std::string(VEXO_SOURCE_DIR) + "/resources/", "[CONF] Get Working copy resources folder:");
    // A developer's build also takes names as given, relative to the working folder. The
    // installed bundle never does: where the host was started would pick the installation.
    append(std::string(), nullptr);
#endif
    if (has(3))
        append(parents[3] + "/data/resources/", "[CONF] Get Working copy resources folder:");

    const std::string productData = mProgramDataRoot + "/Kelvora/" + mProductName + "/";
    append(productData, "[CONF] Get Program Data Product Absolute path:");
    append(productData + kResourcesSubfolder, nullptr);
    // The entries go in as one block, so another thread sees the list without them or with all of
    // them. Appending keeps folders already present ahead.
    const std::lock_guard<std::mutex> lock(mPathsMutex);
    mFolders.insert(mFolders.end(), added.begin(), added.end());
    return true;
}

bool Resources::FindFile(const std::string& name, std::string& folder, bool warnIfMissing,
                         const std::string& resourcesFolder, const std::vector<std::string>& folders)
{
    const int missLevel = warnIfMissing ? CLog::kWarning : CLog::kInfo;
    if (!name.empty() && (name[0] == '~' || name[0] == '/'))
    {
        // The name is complete by itself; an empty folder lets FindFilePath() build folder + name
        // unchanged.
        folder.clear();
        if (PathExists(name))
            return true;
        Logger().Log(kCategory, missLevel, "[CONF] File not found: ", name);
        return false;
    }

    // No resources folder set: nothing to try (the bare name would be resolved against the
    // working folder).
    if (!resourcesFolder.empty() && PathExists(resourcesFolder + name))
    {
        folder = resourcesFolder;
        Logger().Log(kCategory, CLog::kInfo, "[CONF] File found on ", resourcesFolder + name);
        return true;
    }

    std::string report;
    for (const std::string& entry : folders)
    {
        const std::string candidate = entry + name;
        if (PathExists(candidate))
        {
            folder = entry;
            Logger().Log(kCategory, CLog::kInfo, "[CONF] File found on ", candidate);
            return true;
        }
        report += candidate + "\n";
    }
    // On this path folder keeps the caller's value, and the log shows each candidate from the list
    // on its own line.
    Logger().Log(kCategory, missLevel, "[CONF] File not found on ", report);
    return false;
}

bool Resources::FindFile(const std::string& name, std::string& folder, bool warnIfMissing)
{
    if (GetFolders().empty())
        InitPaths();
    return FindFile(name, folder, warnIfMissing, GetResourcesFolder(), GetFolders());
}

bool Resources::FindFilePath(const std::string& name, std::string& path, bool warnIfMissing)
{
    std::string folder;
    if (!FindFile(name, folder, warnIfMissing))
        return false;
    path = folder + name;
    return true;
}

void Resources::AddNewResourcesPath(const std::string& folder)
{
    Logger().Log(kCategory, CLog::kInfo, "AddNewResourcesPath : ", folder);
    // The fixed folders must be in first: once this entry makes the list non-empty, InitPaths()
    // would return early and they would be missing.
    if (GetFolders().empty())
        InitPaths();
    if (folder.empty())
        return;
    const std::string entry = WithTrailingSlash(folder);
    const std::lock_guard<std::mutex> lock(mPathsMutex);
    // A folder added again moves to the front instead of appearing twice: adding B/ to A/, B/
    // gives B/, A/.
    const auto existing = std::find(mFolders.begin(), mFolders.end(), entry);
    if (existing != mFolders.end())
        mFolders.erase(existing);
    mFolders.insert(mFolders.begin(), entry);
    mResourcesFolder = entry;
}

// Changes only the folder tried first; the list stays as it is. An empty folder switches that
// first step off.
void Resources::SetResourcesFolder(const std::string& folder)
{
    const std::string entry = WithTrailingSlash(folder);
    const std::lock_guard<std::mutex> lock(mPathsMutex);
    mResourcesFolder = entry;
}

std::vector<std::string> Resources::GetFolders() const
{
    const std::lock_guard<std::mutex> lock(mPathsMutex);
    return mFolders;
}

std::string Resources::GetResourcesFolder() const
{
    const std::lock_guard<std::mutex> lock(mPathsMutex);
    return mResourcesFolder;
}

// Returns the resources folder, not mProgramDataRoot; the result is empty, with an error logged,
// while none is set.
std::string Resources::GetProgramDataPath() const
{
    std::string folder = GetResourcesFolder();
    if (folder.empty())
        Logger().Log(kCategory, CLog::kError, "Resources Folder not yet defined");
    return folder;
}

std::string Resources::GetBinaryBaseFolder() const
{
    return GetBinaryBaseFolder(PathTools::GetCurrentBinaryPath());
}

std::string Resources::GetBinaryBaseFolder(const std::string& binaryPath)
{
    std::string folder = PathTools::GetParentPath(binaryPath);
    // The bundle folders are peeled off first: /opt/k/data/P.vst3/Contents/x86_64-linux becomes
    // /opt/k/data, and the data step below then gives /opt/k.
    if (folder.size() > kBundleBinaryFolder.size() && EndsWith(folder, kBundleBinaryFolder))
    {
        for (int level = 0; level < 3; ++level)
            folder = PathTools::GetParentPath(folder);
    }
    if (LastComponent(folder) == "data")
        return PathTools::GetParentPath(folder);
    // Any other layout is taken as two levels below the base: a binary in /opt/k/a/b gives /opt/k.
    return PathTools::GetParentPath(PathTools::GetParentPath(folder));
}

std::string Resources::GetBinaryBaseParentFolder() const
{
    return PathTools::GetParentPath(GetBinaryBaseFolder());
}

// The result tells whether path lies directly in a folder named data: /opt/k/data/f gives /opt/k
// and true, /opt/k/bin/f gives /opt/k/bin and false.
bool Resources::GetFolderAboveData(const std::string& path, std::string& folder)
{
    const std::string parent = PathTools::GetParentPath(path);
    if (LastComponent(parent) == "data")
    {
        folder = PathTools::GetParentPath(parent);
        return true;
    }
    folder = parent;
    return false;
}

bool Resources::SearchesDevelopmentFolders()
{
    return VEXO_SEARCH_DEV_FOLDERS != 0;
}

bool Resources::IsWrapperLibTestBinary() const
{
    return IsRunningImageNamed("wrapperlibtests");
}

bool Resources::IsKelvoraLibTestBinary() const
{
    return IsRunningImageNamed("jucekelvoralibtests");
}
std::string UserDataFolder()
{
    const Resources& resources = *CSingleton<Resources>::Instance();
    std::string root;
    if (!PathTools::GetSpecialFolder(0, root))
        return "";
    root = PathTools::RemoveTrailingSeparators(root);
    // Tested after stripping, so an empty root cannot yield a path starting at /Kelvora.
    if (root.empty() || resources.GetProductName().empty())
        return "";
    return root + "/Kelvora/" + resources.GetProductName();
}
} // namespace Kelvora
