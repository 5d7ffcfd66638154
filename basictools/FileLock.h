#pragma once

// An advisory lock on a file of its own, which the processes that share a file take around
// each read-modify-write of it. It is an flock lock, held by the open file: two holders in one
// process exclude each other too, and the kernel drops the lock of a process that dies.

#include <string>

class ScopedFileLock
{
public:
    // Waits until the lock is held; creates the lock file (and its folder) when missing. Not
    // held when the lock file can be neither opened nor made.
    explicit ScopedFileLock(const std::string& path);
    ~ScopedFileLock();
    ScopedFileLock(const ScopedFileLock&) = delete;
    ScopedFileLock& operator=(const ScopedFileLock&) = delete;

    bool IsHeld() const { return mDescriptor >= 0; }

private:
    int mDescriptor = -1;
};
