#pragma once

// The log's copies into the database file during a long series of commits (the library
// scan's batches), on a thread and a connection of their own: a copy syncs the log and the
// file, and the writer's next batches need not wait for that. While it lives the other
// connections of this process leave the copies to it (Database::LogCopiesTaken).

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace JuceKelvoraLib
{
class ScanCheckpointer
{
public:
    // Opens nothing yet; the connection is made on the thread at the first request.
    ScanCheckpointer(std::string path, SDatabaseOptions options);
    // Waits for a copy under way.
    ~ScanCheckpointer();
    ScanCheckpointer(const ScanCheckpointer&) = delete;
    ScanCheckpointer& operator=(const ScanCheckpointer&) = delete;

    // A copy of what the log holds now; requests made while one runs make one more copy.
    // False when the thread or its connection could not be had (the caller copies itself).
    bool Request();
    // No copy asked for or under way.
    bool IsIdle();

private:
    void Run();

    std::string mPath;
    SDatabaseOptions mOptions;
    Database::LogCopiesTaken mCopiesTaken;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mRequested = false;
    bool mCopying = false;
    bool mStopping = false;
    bool mFailed = false;
    std::thread mThread;
};
} // namespace JuceKelvoraLib
