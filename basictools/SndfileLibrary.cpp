/*
 * Finds the sound-file library, loads it and binds its entry points to function objects. The
 * process-wide instance asks Resources for the installation's folders, takes the first that holds
 * the library file and otherwise lets the system loader search by soname. Loading happens in the
 * constructor, so folders set in Resources afterwards have no effect on a loaded library.
 */
#include "basictools/SndfileLibrary.h"

#include "basictools/Resources.h"

#include <stdexcept>
#include <sys/stat.h>

const char* const SndfileLibrary::kLibraryFileName = "libsndfile.so.1";

namespace
{
bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A folder below base, kept only when base is absolute: an empty or relative base would
// point into the working folder or the file-system root.
void AddBelow(std::vector<std::string>& folders, const std::string& base, const std::string& below)
{
    if (!base.empty() && base[0] == '/')
        folders.push_back(base + below);
}
} // namespace

SndfileLibrary& SndfileLibrary::Instance()
{
    // The language lets one thread run this initialisation while others wait.
    static SndfileLibrary library;
    return library;
}

SndfileLibrary::SndfileLibrary()
{
    const Resources& resources = *Resources::Instance();
    const std::string folder = FindLibraryFolder(InstallationFolders(
        resources.GetResourcesFolder(), resources.GetBinaryBaseFolder(), resources.GetProgramDataRoot()));
    // A bare soname makes the system loader search its own folders only.
    Load(folder.empty() ? std::string(kLibraryFileName) : folder + "/" + kLibraryFileName);
}

SndfileLibrary::SndfileLibrary(const std::vector<std::string>& folders)
{
    const std::string folder = FindLibraryFolder(folders);
    // No fallback to the system's copy here: the caller's folders are the whole search.
    if (folder.empty())
        throw std::runtime_error("ERROR : unable to find libsndfile folder");
    Load(folder + "/" + kLibraryFileName);
}

std::vector<std::string> SndfileLibrary::InstallationFolders(const std::string& dataFolder,
                                                             const std::string& binaryBaseFolder,
                                                             const std::string& programDataRoot)
{
    std::vector<std::string> folders;
    // Both /opt/k/data/ and /opt/k/data lead to /opt/k/Shared. The data/Shared fallback is for an
    // unset data folder only; a relative one is dropped by AddBelow() without it.
    if (!dataFolder.empty())
        AddBelow(folders, dataFolder, dataFolder.back() == '/' ? "../Shared" : "/../Shared");
    else
        AddBelow(folders, binaryBaseFolder, "/data/Shared");
    AddBelow(folders, binaryBaseFolder, "/Shared");
    AddBelow(folders, programDataRoot, "/Kelvora/Shared");
    return folders;
}

std::string SndfileLibrary::FindLibraryFolder(const std::vector<std::string>& folders)
{
    // Checks presence only; a file that exists but cannot be loaded makes Load() throw, and later
    // folders are not tried.
    for (const std::string& folder : folders)
        if (FileExists(folder + "/" + kLibraryFileName))
            return folder;
    return std::string();
}

void SndfileLibrary::Load(const std::string& path)
{
    if (!mLibrary.Load(path.c_str(), false))
        throw std::runtime_error("ERROR : unable to load libsndfile at " + path + ": " + mLibrary.GetLastError());
    mLibraryPath = path;
    // A missing entry point does not fail the load; its function object stays empty, which
    // SndfileHandle::LastErrorText() tests before calling.
    Resolve(mSfOpen, "sf_open");
    Resolve(mSfClose, "sf_close");
    Resolve(mSfReadfFloat, "sf_readf_float");
    Resolve(mSfSeek, "sf_seek");
    Resolve(mSfStrerror, "sf_strerror");
    Resolve(mSfWriteSync, "sf_write_sync");
    Resolve(mSfWritefFloat, "sf_writef_float");
    Resolve(mSfGetChunkIterator, "sf_get_chunk_iterator");
    Resolve(mSfGetChunkSize, "sf_get_chunk_size");
    Resolve(mSfGetChunkData, "sf_get_chunk_data");
    Resolve(mSfOpenVirtual, "sf_open_virtual");
    Resolve(mSfCommand, "sf_command");
    Resolve(mSfReadfShort, "sf_readf_short");
}
