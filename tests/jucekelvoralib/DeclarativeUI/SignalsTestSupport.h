#pragma once

// Owners whose on-demand hooks decline, lie (say yes and register nothing) or create, and
// sample arguments for every call signature.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace SignalsTest
{
using namespace JuceKelvoraLib::DeclarativeUI;

enum class EHook
{
    kDecline,
    kLie,
    kCreate,
};

// Created on demand: the signal "made" of signature void(int) and the slot "made" of void(int).
class Owner : public Signals, public Slots
{
public:
    explicit Owner(EHook hook = EHook::kDecline) : mHook(hook) {}

    bool RegisterSignalImpl(const std::string& name) override
    {
        ++mSignalRequests;
        if (mHook == EHook::kCreate && name == "made")
        {
            RegisterSignal("made", e_void_int, &mMadeSignal);
            return true;
        }
        return mHook == EHook::kLie;
    }

    bool RegisterSlotImpl(const std::string& name) override
    {
        ++mSlotRequests;
        if (mHook == EHook::kCreate && name == "made")
        {
            RegisterSlot("made", e_void_int, SlotOf<e_void_int>([this](int value) { mMadeValues.push_back(value); }));
            return true;
        }
        return mHook == EHook::kLie;
    }

    EHook mHook;
    int mSignalRequests = 0;
    int mSlotRequests = 0;
    SignalOf<e_void_int> mMadeSignal;
    std::vector<int> mMadeValues;
};

template <class T>
T Sample();
template <> inline int Sample<int>() { return 7; }
template <> inline float Sample<float>() { return 2.5f; }
template <> inline double Sample<double>() { return -1.25; }
template <> inline std::string Sample<std::string>() { return "abc"; }

template <class... Args>
std::string Describe(const Args&... values)
{
    std::ostringstream text;
    ((text << values << ';'), ...);
    return text.str();
}

template <class Sig>
struct Call;

// Emits the sample arguments of a signature and records what a slot receives.
template <class... Args>
struct Call<void(Args...)>
{
    static void Emit(Signal<void(Args...)>& signal) { signal(Sample<std::decay_t<Args>>()...); }
    static std::string Expected() { return Describe(Sample<std::decay_t<Args>>()...); }
    static Slot<void(Args...)> Recorder(std::vector<std::string>& calls)
    {
        return [&calls](Args... values) { calls.push_back(Describe(values...)); };
    }
};
} // namespace SignalsTest
