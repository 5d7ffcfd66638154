#pragma once

// Playlist and project archives come from other users: every entry is checked before anything
// is written, and they are unpacked into a folder of their own.

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
struct SArchiveLimits
{
    uint64_t mMaxEntries = 10000;
    uint64_t mMaxEntryBytes = 64ull << 20;
    uint64_t mMaxTotalBytes = 1ull << 30;
};

// A fresh folder made by mkdtemp in the system's temporary folder, removed with everything
// in it when the guard ends; empty when none could be made.
class ScopedTemporaryFolder
{
public:
    ScopedTemporaryFolder();
    ~ScopedTemporaryFolder();
    ScopedTemporaryFolder(const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator=(const ScopedTemporaryFolder&) = delete;
    const std::string& GetPath() const { return mPath; }

private:
    std::string mPath;
};

// Unpacks the zip at archivePath into folder when every entry lies under the one top folder
// topFolder, names no absolute path, "..", backslash or NUL, is no link, and the counts and
// declared sizes stay within the limits. False (logged under "playlist") for a refused or
// damaged archive; nothing is written for a refused one.
bool UnpackPlaylistArchive(const std::string& archivePath, const std::string& topFolder, const std::string& folder,
                           const SArchiveLimits& limits = {});

// The same checks for a project archive, whose entries share any one top entry. A refused or
// damaged archive removes folder, which is the unpack's own, and throws std::runtime_error
// "Unsafe project archive: " + the entry's name (or "too large", or "damaged").
void UnpackProjectArchive(const std::string& archivePath, const std::string& folder,
                          const SArchiveLimits& limits = {});
} // namespace JuceKelvoraLib
