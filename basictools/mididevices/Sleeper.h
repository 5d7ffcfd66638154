#pragma once

// How the device detection waits between its checks. Tests count the waits and return at once.

#include <chrono>
#include <condition_variable>
#include <mutex>

class ISleeper
{
public:
    virtual ~ISleeper() = default;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

// Sleeps on a condition, so that its owner can end every wait at once when it goes.
class InterruptibleSleeper : public ISleeper
{
public:
    void Sleep(std::chrono::milliseconds duration) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mCondition.wait_for(lock, duration, [this] { return mInterrupted; });
    }

    // Every wait from now on returns at once.
    void Interrupt()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mInterrupted = true;
        }
        mCondition.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mCondition;
    bool mInterrupted = false;
};
