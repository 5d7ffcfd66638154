#pragma once

// The next commit of one connection fails, as a full disk or a lost lock makes it fail: the
// connection's commit hook, from the SQLite library the browser loaded, answers "not
// committed" once (SQLite then rolls the transaction back); `passing` commits first go through.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <dlfcn.h>

#include <atomic>

namespace CoreTest
{
class FailingNextCommit
{
public:
    explicit FailingNextCommit(JuceKelvoraLib::Database& database, int passing = 0)
        : mHandle(database.GetHandle()), mPassing(passing)
    {
        void* library = dlopen(JuceKelvoraLib::Database::kSystemLibraryName, RTLD_LAZY | RTLD_NOLOAD);
        if (library != nullptr)
            mHook = reinterpret_cast<HookSetter>(dlsym(library, "sqlite3_commit_hook"));
        if (library != nullptr)
            dlclose(library);
        if (mHook != nullptr && mHandle != nullptr)
            mHook(mHandle, &FailOnce, this);
    }
    ~FailingNextCommit()
    {
        if (mHook != nullptr && mHandle != nullptr)
            mHook(mHandle, nullptr, nullptr);
    }
    bool IsSet() const { return mHook != nullptr && mHandle != nullptr; }
    bool HasFired() const { return !mArmed.load(); }

private:
    using HookSetter = void* (*)(sqlite3*, int (*)(void*), void*);
    static int FailOnce(void* self)
    {
        auto* failing = static_cast<FailingNextCommit*>(self);
        if (failing->mPassing.fetch_sub(1) > 0)
            return 0;
        return failing->mArmed.exchange(false) ? 1 : 0;
    }

    sqlite3* mHandle;
    HookSetter mHook = nullptr;
    std::atomic<int> mPassing;
    std::atomic<bool> mArmed{true};
};
} // namespace CoreTest
