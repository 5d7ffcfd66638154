#pragma once

// A host that holds a lock for the whole of each of its state and parameter calls into the
// plug-in, as some Linux hosts do, and whose component handler takes the same lock: a plug-in
// that calls the handler back inside one of those calls would freeze such a host. Here the
// handler only tries the lock, so the test fails with the call's name instead of hanging. Its
// parameter calls are made on its UI thread, where VST3 lets the plug-in tell its edits inside
// them: those calls let edits (begin, perform, end) through the lock, never a restart. It can
// answer each edit as some hosts do, by setting the same value on the controller again. Every
// callback is recorded with the place it came from: inside which of the host's calls, or outside.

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
    Steinberg::tresult HostCall(const char* name, Call&& call, bool editsAllowed = false)
    {
        const std::lock_guard<NonRecursiveLock> held(mLock);
        mCallName = name;
        mEditsAllowed = editsAllowed;
        const Steinberg::tresult result = call();
        mEditsAllowed = false;
        mCallName.clear();
        return result;
    }

    // Each edit answered by setting its value on this controller again, inside the edit.
    void AnswerEditsThrough(Steinberg::Vst::IEditController* controller) { mAnswering = controller; }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        Record("beginEdit(" + std::to_string(id) + ")");
        if (EnterEdit("beginEdit(" + std::to_string(id) + ")"))
            mGestures.push_back("begin " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        Record("performEdit(" + std::to_string(id) + ")");
        if (!EnterEdit("performEdit(" + std::to_string(id) + ")"))
            return Steinberg::kResultOk;
        mEdits.emplace_back(id, value);
        mGestures.push_back("perform " + std::to_string(id));
        // The host's own copy first, then the controller told the same value, still inside.
        if (mAnswering != nullptr && ++mAnswerDepth < 8)
            mAnswering->setParamNormalized(id, value);
        if (mAnswering != nullptr)
            --mAnswerDepth;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        Record("endEdit(" + std::to_string(id) + ")");
        if (EnterEdit("endEdit(" + std::to_string(id) + ")"))
            mGestures.push_back("end " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        Record("restartComponent(" + std::to_string(flags) + ")");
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
    // "begin <id>", "perform <id>", "end <id>" in the order they came.
    std::vector<std::string> mGestures;
    // Every callback and its place, in the order they came: "restartComponent(32) outside",
    // "performEdit(7) inside setParamNormalized".
    std::vector<std::string> mCalls;

private:
    void Record(const std::string& what)
    {
        if (mLock.try_lock())
        {
            mLock.unlock();
            mCalls.push_back(what + " outside");
        }
        else
            mCalls.push_back(what + " inside " + mCallName);
    }

    // An edit inside a parameter call goes through; inside any other call it is a failure.
    bool EnterEdit(const std::string& what) { return mEditsAllowed || Enter(what); }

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
    bool mEditsAllowed = false;
    Steinberg::Vst::IEditController* mAnswering = nullptr;
    int mAnswerDepth = 0;
};
} // namespace DemoHost
