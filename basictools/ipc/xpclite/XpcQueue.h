#pragma once

// A serial queue: one worker thread runs the queued steps one at a time, first in, first out.
// The worker starts with the queue and ends once the last handle is gone and every step
// queued before has run; it is joined then, by the thread that let the last handle go or, when
// that was the worker itself, by OrphanThreads. A step that throws is dropped; the queue keeps
// running.

#include <functional>
#include <memory>
#include <string>

namespace Kelvora::IPC::XpcLite
{
class XpcQueue
{
public:
    using Step = std::function<void()>;

    static std::shared_ptr<XpcQueue> Create(std::string label);
    ~XpcQueue();
    XpcQueue(const XpcQueue&) = delete;
    XpcQueue& operator=(const XpcQueue&) = delete;

    void Async(Step step);
    // Runs the step on the queue and returns after it; on the queue's own worker it runs at
    // once, since waiting there for a later step could never end.
    void Sync(const Step& step);
    // Whether the calling thread is this queue's worker.
    bool IsCurrent() const;
    const std::string& GetLabel() const;

private:
    struct SCore;
    explicit XpcQueue(std::string label);
    std::shared_ptr<SCore> mCore;
};
using XpcQueuePtr = std::shared_ptr<XpcQueue>;
} // namespace Kelvora::IPC::XpcLite
