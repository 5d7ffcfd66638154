#pragma once

// What the library update task tells of its state, as its owner offers it to the views, the
// preset manager and the tests. A base of the owner, so the owner's header lists none of it;
// the owner answers which task it reads.

#include "jucekelvoralib/src/PresetBrowser/Controller/LibraryUpdateTask.h"

#include <chrono>

namespace JuceKelvoraLib
{
class LibraryUpdateCalls
{
public:
    virtual ~LibraryUpdateCalls() = default;

    bool IsIdlePollResting() const { return UpdateTask().IsIdlePollResting(); }
    bool IsWaitingForUpdate() const { return UpdateTask().IsWaitingForUpdate(); }
    bool IsBusy() const { return UpdateTask().IsBusy(); }
    bool IsRefreshRequested() const { return UpdateTask().IsRefreshRequested(); }
    bool HasUpdateTask() const { return UpdateTask().HasUpdateTask(); }
    bool WaitForUpdateTask(std::chrono::milliseconds timeout) const { return UpdateTask().WaitForUpdateTask(timeout); }
    bool IsStopRequested() const { return UpdateTask().IsStopRequested(); }

private:
    virtual const LibraryUpdateTask& UpdateTask() const = 0;
};
} // namespace JuceKelvoraLib
