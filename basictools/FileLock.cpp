/*
 * Opens or creates the lock file and holds an exclusive flock on its descriptor until the object
 * is destroyed; a negative mDescriptor means that the lock is not held.
 */
#include "basictools/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

ScopedFileLock::ScopedFileLock(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error is not examined: if the folder is still missing, open fails and decides.
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    mDescriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file another user made: reading is enough to lock it.
    if (mDescriptor < 0)
        mDescriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (mDescriptor < 0)
        return;
    int locked = -1;
    do
        locked = ::flock(mDescriptor, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
    {
        ::close(mDescriptor);
        mDescriptor = -1;
    }
}

ScopedFileLock::~ScopedFileLock()
{
    // Closing the descriptor releases the lock; the lock file itself stays on disk.
    if (mDescriptor >= 0)
        ::close(mDescriptor);
}
