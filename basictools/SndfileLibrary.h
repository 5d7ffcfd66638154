#pragma once

#include "basictools/DynamicLibrary.h"
#include "basictools/SndfileApi.h"

#include <functional>
#include <string>
#include <vector>

// The sound-file library, loaded at run time and called through these function objects.
// It is taken from the installation's shared folders or, failing those, from the system by
// its soname; never from the working folder, whose code would then run inside the host.
class SndfileLibrary
{
public:
    static const char* const kLibraryFileName;

    // The process-wide loader, loaded by the first call; a failed load is tried again by
    // the next call. Throws std::runtime_error when the library cannot be loaded.
    static SndfileLibrary& Instance();

    // The installation's folders, then the system's copy.
    SndfileLibrary();
    // These folders only, in order (a test points the loader at a folder of its own).
    explicit SndfileLibrary(const std::vector<std::string>& folders);

    SndfileLibrary(const SndfileLibrary&) = delete;
    SndfileLibrary& operator=(const SndfileLibrary&) = delete;

    // Where the installation may keep its copy, earliest first: next to the data folder
    // (or, with none set, in the binary base folder's "data"), in the binary base folder
    // and in the shared-data root. Folders that are not absolute are left out.
    static std::vector<std::string> InstallationFolders(const std::string& dataFolder,
                                                        const std::string& binaryBaseFolder,
                                                        const std::string& programDataRoot);

    // The first folder holding the library file; empty when none does.
    static std::string FindLibraryFolder(const std::vector<std::string>& folders);

    // What was loaded: a path, or the soname for the system's copy.
    const std::string& GetLibraryPath() const { return mLibraryPath; }

    // Empty when the library lacks the entry point; calling it then throws
    // std::bad_function_call.
    std::function<SNDFILE*(const char*, int, SF_INFO*)> mSfOpen;
    std::function<int(SNDFILE*)> mSfClose;
    std::function<sf_count_t(SNDFILE*, float*, sf_count_t)> mSfReadfFloat;
    std::function<sf_count_t(SNDFILE*, sf_count_t, int)> mSfSeek;
    std::function<const char*(SNDFILE*)> mSfStrerror;
    std::function<void(SNDFILE*)> mSfWriteSync;
    std::function<sf_count_t(SNDFILE*, const float*, sf_count_t)> mSfWritefFloat;
    std::function<SF_CHUNK_ITERATOR*(SNDFILE*, const SF_CHUNK_INFO*)> mSfGetChunkIterator;
    std::function<int(const SF_CHUNK_ITERATOR*, SF_CHUNK_INFO*)> mSfGetChunkSize;
    std::function<int(const SF_CHUNK_ITERATOR*, SF_CHUNK_INFO*)> mSfGetChunkData;
    std::function<SNDFILE*(SF_VIRTUAL_IO*, int, SF_INFO*, void*)> mSfOpenVirtual;
    std::function<int(SNDFILE*, int, void*, int)> mSfCommand;
    std::function<sf_count_t(SNDFILE*, short*, sf_count_t)> mSfReadfShort;

private:
    void Load(const std::string& path);

    template <class Signature>
    void Resolve(std::function<Signature>& entry, const char* name)
    {
        if (void* address = mLibrary.GetFunction(name))
            entry = reinterpret_cast<Signature*>(address);
    }

    DynamicLibrary mLibrary;
    std::string mLibraryPath;
};
