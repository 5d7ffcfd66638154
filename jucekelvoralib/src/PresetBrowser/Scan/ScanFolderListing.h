#pragma once

// The listing of a scan's pack folders on a few threads at once: each folder's files, their
// canonical paths and their times, one folder a task, so that the stats of a large library
// cost the slowest thread's share instead of the sum.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
struct SListedFile
{
    // The name in its folder, and the canonical path (a linked file's target).
    std::string mName;
    std::string mPath;
    // Whole seconds since 1970, -1 when the time could not be read.
    int64_t mTime = -1;
};

struct SListedFolder
{
    // The folder as walked; its canonical form is filled by the listing.
    std::string mPath;
    std::vector<SListedFile> mFiles;
    // The names of the files a deletion set aside (".name.deleting") and did not remove.
    std::vector<std::string> mSetAside;
};

// Lists the visible regular files (links followed) of every folder, and the set-aside ones, in the order the folder
// gives them, with `threads` threads (the caller's among them; fewer when there are few
// folders), until `stop` is set. The first exception a task throws stops the others and is
// thrown again here once every thread has ended. False when the stop came first.
bool ListPackFolders(std::vector<SListedFolder>& folders, unsigned threads, const std::atomic<bool>& stop);
} // namespace JuceKelvoraLib
