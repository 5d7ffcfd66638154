#include "basictools/ipc/xpclite/XpcQueue.h"

#include "basictools/ipc/xpclite/OrphanThreads.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace Kelvora::IPC::XpcLite
{
struct XpcQueue::SCore
{
    std::string mLabel;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Step> mSteps;
    bool mClosing = false;
    std::thread mWorker;
    const OrphanThreads::EndedFlag mEnded = OrphanThreads::MakeEndedFlag();

    void Run()
    {
        for (;;)
        {
            Step step;
            {
                std::unique_lock<std::mutex> lock(mMutex);
                mChanged.wait(lock, [this] { return mClosing || !mSteps.empty(); });
                if (mSteps.empty())
                    return;
                step = std::move(mSteps.front());
                mSteps.pop_front();
            }
            try
            {
                step();
            }
            catch (...)
            {
                // A step has nobody to report to; the next one runs.
            }
        }
    }
};

namespace
{
thread_local const void* tCurrentQueue = nullptr;
} // namespace

std::shared_ptr<XpcQueue> XpcQueue::Create(std::string label)
{
    return std::shared_ptr<XpcQueue>(new XpcQueue(std::move(label)));
}

XpcQueue::XpcQueue(std::string label) : mCore(std::make_shared<SCore>())
{
    mCore->mLabel = std::move(label);
    OrphanThreads::JoinEnded();
    // The worker owns the core too, so a queue released by one of its own steps ends cleanly.
    std::lock_guard<std::mutex> lock(mCore->mMutex);
    mCore->mWorker = std::thread([core = mCore]() mutable {
        tCurrentQueue = core.get();
        core->Run();
        tCurrentQueue = nullptr;
        const OrphanThreads::EndedFlag ended = core->mEnded;
        core.reset();
        ended->store(true);
    });
}

XpcQueue::~XpcQueue()
{
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mCore->mMutex);
        mCore->mClosing = true;
        worker = std::move(mCore->mWorker);
    }
    mCore->mChanged.notify_all();
    // Released by one of its own steps: the worker runs what is still queued, then ends, and
    // is joined elsewhere.
    if (worker.get_id() == std::this_thread::get_id())
        OrphanThreads::Adopt(std::move(worker), mCore->mEnded);
    else if (worker.joinable())
        worker.join();
    OrphanThreads::JoinEnded();
}

void XpcQueue::Async(Step step)
{
    {
        std::lock_guard<std::mutex> lock(mCore->mMutex);
        mCore->mSteps.push_back(std::move(step));
    }
    mCore->mChanged.notify_one();
}

void XpcQueue::Sync(const Step& step)
{
    if (IsCurrent())
    {
        step();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    Async([&] {
        try
        {
            step();
        }
        catch (...)
        {
        }
        done.set_value();
    });
    finished.wait();
}

bool XpcQueue::IsCurrent() const
{
    return tCurrentQueue == mCore.get();
}

const std::string& XpcQueue::GetLabel() const
{
    return mCore->mLabel;
}
} // namespace Kelvora::IPC::XpcLite
