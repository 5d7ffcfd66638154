#pragma once

// A host that holds a lock for the whole of each of its state and parameter calls into the
// plug-in, as some Linux hosts do, and whose component handler takes the same lock: a plug-in
// that calls the handler back inside one of those calls would freeze such a host. Here the
// handler only tries the lock, so the test fails with the call's name instead of hanging.

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace DemoHost
{
// Non-recursive: the thread that holds it cannot take it again. A std::mutex's try_lock by its
// own holder is undefined, so the flag is the lock.
class NonRecursiveLock
{
public:
    void lock()
    {
        while (!try_lock())
            std::this_thread::yield();
    }
    bool try_lock()
    {
        bool expected = false;
        return mHeld.compare_exchange_strong(expected, true);
    }
    void unlock() { mHeld.store(false); }

private:
    std::atomic<bool> mHeld{false};
};

// The host's component handler: what the plug-in told it, and what it told inside the host's
// own calls (each a failure).
class LockingComponentHandler final : public Steinberg::Vst::IComponentHandler
{
public:
    // One host call, the lock held throughout.
    template <class Call>
    Steinberg::tresult HostCall(const char* name, Call&& call)
    {
        const std::lock_guard<NonRecursiveLock> held(mLock);
        mCallName = name;
        const Steinberg::tresult result = call();
        mCallName.clear();
        return result;
    }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        Enter("beginEdit(" + std::to_string(id) + ")");
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        if (Enter("performEdit(" + std::to_string(id) + ")"))
            mEdits.emplace_back(id, value);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        Enter("endEdit(" + std::to_string(id) + ")");
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        if (Enter("restartComponent(" + std::to_string(flags) + ")"))
            mRestarts.push_back(flags);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    size_t ValuesChangedCount() const
    {
        return static_cast<size_t>(std::count_if(mRestarts.begin(), mRestarts.end(), [](Steinberg::int32 flags) {
            return (flags & Steinberg::Vst::kParamValuesChanged) != 0;
        }));
    }

    // Callbacks made while a host call held the lock: "restartComponent(4) inside setState".
    std::vector<std::string> mInsideCalls;
    std::vector<Steinberg::int32> mRestarts;
    std::vector<std::pair<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue>> mEdits;

private:
    bool Enter(const std::string& what)
    {
        if (!mLock.try_lock())
        {
            mInsideCalls.push_back(what + " inside " + mCallName);
            return false;
        }
        mLock.unlock();
        return true;
    }

    NonRecursiveLock mLock;
    std::string mCallName;
};
} // namespace DemoHost
