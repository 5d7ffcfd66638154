#pragma once

// Threads whose owner was destroyed on the thread itself (a queue released by its own step, a
// connection released on its own input/output thread). A thread cannot join itself, so its
// owner hands it over here instead of detaching it: it is joined by the next owner that is
// created or destroyed on another thread once it has ended, and at the latest when the library
// that runs it is unloaded or the process exits, so that no thread of this layer ever runs on
// in code that is gone.

#include <atomic>
#include <memory>
#include <thread>

namespace Kelvora::IPC::XpcLite::OrphanThreads
{
// What a thread sets as its very last step: after it, a join waits for nothing but its exit.
using EndedFlag = std::shared_ptr<std::atomic<bool>>;
EndedFlag MakeEndedFlag();

// Called on `thread` itself, by its owner's destructor.
void Adopt(std::thread thread, EndedFlag ended);
// Joins the adopted threads that have ended; on an adopted thread it leaves that one alone.
void JoinEnded();
// How many adopted threads are not joined yet.
size_t Count();
} // namespace Kelvora::IPC::XpcLite::OrphanThreads
