#include "basictools/ipc/xpclite/OrphanThreads.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Kelvora::IPC::XpcLite::OrphanThreads
{
namespace
{
struct SOrphan
{
    std::thread mThread;
    EndedFlag mEnded;
};

// The static's destructor joins what is left when the library is unloaded or the process
// exits, before the code those threads run is gone.
struct SOrphanage
{
    std::mutex mMutex;
    std::vector<SOrphan> mOrphans;

    ~SOrphanage()
    {
        Join(false);
        // Only the exiting thread itself can be left, when a step of its own ends the process.
        for (SOrphan& orphan : mOrphans)
            orphan.mThread.detach();
    }

    void Join(bool endedOnly)
    {
        std::vector<SOrphan> joining;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            const auto self = std::this_thread::get_id();
            const auto keep = std::stable_partition(mOrphans.begin(), mOrphans.end(), [&](const SOrphan& orphan) {
                return orphan.mThread.get_id() == self || (endedOnly && !orphan.mEnded->load());
            });
            std::move(keep, mOrphans.end(), std::back_inserter(joining));
            mOrphans.erase(keep, mOrphans.end());
        }
        // Outside the lock: a thread still running may adopt another of its own on its way out.
        for (SOrphan& orphan : joining)
            orphan.mThread.join();
    }
};

SOrphanage& Orphanage()
{
    static SOrphanage orphanage;
    return orphanage;
}
} // namespace

EndedFlag MakeEndedFlag()
{
    // The orphanage is made before the first thread that may be handed to it, so that it is
    // destroyed after every owner that could still hand one over.
    Orphanage();
    return std::make_shared<std::atomic<bool>>(false);
}

void Adopt(std::thread thread, EndedFlag ended)
{
    if (!thread.joinable())
        return;
    SOrphanage& orphanage = Orphanage();
    std::lock_guard<std::mutex> lock(orphanage.mMutex);
    orphanage.mOrphans.push_back({std::move(thread), std::move(ended)});
}

void JoinEnded()
{
    Orphanage().Join(true);
}

size_t Count()
{
    SOrphanage& orphanage = Orphanage();
    std::lock_guard<std::mutex> lock(orphanage.mMutex);
    return orphanage.mOrphans.size();
}
} // namespace Kelvora::IPC::XpcLite::OrphanThreads
