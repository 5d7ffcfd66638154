/*
 * Copies the write-ahead log into the database from a background thread with its own connection.
 * Request raises a flag and wakes Run, which takes the flag, copies with the mutex released and
 * waits again. The mutex guards the four flags, but Request and the destructor touch mThread
 * without it, so those two must not overlap.
 */
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanCheckpointer.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"

#include <system_error>

namespace JuceKelvoraLib
{
ScanCheckpointer::ScanCheckpointer(std::string path, SDatabaseOptions options)
    : mPath(std::move(path)), mOptions(std::move(options)), mCopiesTaken(mPath)
{
    // The writer's connection has checked the file already.
    mOptions.mCheckIntegrity = false;
}

ScanCheckpointer::~ScanCheckpointer()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_one();
    if (mThread.joinable())
        mThread.join();
}

bool ScanCheckpointer::Request()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // A failed open shows up here on a later call, because the call that starts the thread
        // does not wait for the connection.
        if (mFailed)
            return false;
        mRequested = true;
    }
    if (!mThread.joinable())
    {
        try
        {
            mThread = std::thread([this] { Run(); });
        }
        catch (const std::system_error&)
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mFailed = true;
            return false;
        }
    }
    mWake.notify_one();
    return true;
}

bool ScanCheckpointer::IsIdle()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return !mRequested && !mCopying;
}

void ScanCheckpointer::Run()
{
    std::unique_ptr<Database> database;
    try
    {
        database = std::make_unique<Database>(mPath, mOptions);
    }
    catch (const std::exception& error)
    {
        LogDatabase(CLog::kWarning, "The scan's log copies run on the writer: ", error.what());
    }
    if (database == nullptr || !database->IsLoaded())
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFailed = true;
        return;
    }
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;)
    {
        mWake.wait(lock, [this] { return mRequested || mStopping; });
        // Stopping wins over a pending request, which is then dropped.
        if (mStopping)
            return;
        // Cleared before the copy, so a request made during it leads to another round; mCopying
        // rises under the same lock, so IsIdle sees no gap between the two.
        mRequested = false;
        mCopying = true;
        lock.unlock();
        // Passive: the writer goes on appending to the log meanwhile.
        database->CheckpointWal(SQLITE_CHECKPOINT_PASSIVE);
        lock.lock();
        mCopying = false;
    }
}
} // namespace JuceKelvoraLib
