#pragma once

// The actions under test: recording targets with one slot per call signature, recording
// sources with one signal per signature, a build context the test fills, and calls of an
// object's slots by name.

#include "../DeclarativeUI/DeclarativeUITestSupport.h"
#include "../UiTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace DispatchersTest
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;

using Calls = std::vector<std::string>;

// The names of the recording slots and signals, by signature ("" for value 7, a signal only).
inline const char* SignatureName(FunctionType type)
{
    static const char* const kNames[kFunctionTypeCount] = {
        "void", "int", "int_int", "int_float", "string", "string_string", "string_int", "string_int_int",
        "double", "double_double", "double_int"};
    return kNames[type];
}

template <class... Args>
std::string Describe(const std::string& owner, const std::string& slot, const Args&... values)
{
    std::ostringstream text;
    text << owner << '.' << slot << '(';
    bool first = true;
    ((text << (first ? "" : ",") << values, first = false), ...);
    text << ')';
    return text.str();
}

// Registers one recording slot per signature under its signature's name ("int", "string_int"
// ...); each call appends "<owner>.<slot>(<arguments>)" to the shared list.
template <class Owner>
void RegisterRecordingSlots(Owner& owner, const std::string& ownerName, Calls& calls)
{
    for (int type = 0; type < kFunctionTypeCount; ++type)
    {
        if (type == e_void_string_int_int)
            continue;
        VisitFunctionType(type, [&](auto kind) {
            constexpr FunctionType kType = decltype(kind)::value;
            const std::string slot = SignatureName(kType);
            owner.RegisterSlot(slot, kType, SlotOf<kType>([&calls, ownerName, slot](auto... values) {
                                   calls.push_back(Describe(ownerName, slot, values...));
                               }));
        });
    }
}

// An action target and signal source: recording slots, and one signal per signature under
// the same names.
class RecordingTarget : public ISmartComponentListener, public Slots, public Signals
{
public:
    RecordingTarget(const std::string& name, Calls& calls) : ISmartComponentListener(name)
    {
        RegisterRecordingSlots(*this, name, calls);
        RegisterSignals(std::make_integer_sequence<int, kFunctionTypeCount>{});
    }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}

    template <FunctionType kType, class... Args>
    void Emit(Args&&... values)
    {
        std::get<kType>(mSignals)(std::forward<Args>(values)...);
    }

private:
    template <int... kIndex>
    void RegisterSignals(std::integer_sequence<int, kIndex...>)
    {
        (RegisterSignal(SignatureName(FunctionType(kIndex)), FunctionType(kIndex), &std::get<kIndex>(mSignals)), ...);
    }
    std::tuple<SignalOf<e_void_void>, SignalOf<e_void_int>, SignalOf<e_void_int_int>, SignalOf<e_void_int_float>,
               SignalOf<e_void_string>, SignalOf<e_void_string_string>, SignalOf<e_void_string_int>,
               SignalOf<e_void_string_int_int>, SignalOf<e_void_double>, SignalOf<e_void_double_double>,
               SignalOf<e_void_double_int>>
        mSignals;
};

// A built component with the same recording slots.
class RecordingComponent : public SmartComponent
{
public:
    RecordingComponent(const std::string& name, Calls& calls) : SmartComponent(name)
    {
        RegisterRecordingSlots(*this, name, calls);
    }
};

// An action that has neither slots nor signals.
class BareAction : public ISmartComponentListener
{
public:
    using ISmartComponentListener::ISmartComponentListener;
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
};

// Calls the named slot of an object with the given arguments; fails the test when the slot
// is missing or of another signature.
template <FunctionType kType, class... Args>
void Invoke(Slots& owner, const std::string& name, Args&&... values)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(owner.GetSlot(name, entry)) << name;
    ASSERT_EQ(entry.type, kType) << name;
    boost::any_cast<SlotOf<kType>>(entry.object)(std::forward<Args>(values)...);
}

inline std::set<std::string> SlotNames(Slots& owner, const std::vector<std::string>& candidates)
{
    std::set<std::string> found;
    for (const std::string& name : candidates)
    {
        SignalSlotEntry entry;
        if (owner.GetSlot(name, entry))
            found.insert(name);
    }
    return found;
}

// The build context of the actions: the test enters targets into it.
class ActionTest : public UiTest::JuceUiTest
{
protected:
    // An action target entered among the built actions.
    RecordingTarget& Target(const std::string& name)
    {
        mTargets.push_back(std::make_unique<RecordingTarget>(name, mCalls));
        mShared.mActions[name] = mTargets.back().get();
        return *mTargets.back();
    }

    // A component target entered among the built components.
    RecordingComponent& Component(const std::string& name)
    {
        mComponents.push_back(std::make_unique<RecordingComponent>(name, mCalls));
        mShared.mComponents[name] = mComponents.back().get();
        return *mComponents.back();
    }

    // The texts logged at that category and level, in order.
    std::vector<std::string> LoggedTexts(const std::string& category, const std::string& level) const
    {
        std::vector<std::string> texts;
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == category && line.mLevel == level)
                texts.push_back(line.mText);
        return texts;
    }

    // The calls recorded since the last look, which are then forgotten.
    Calls TakeCalls()
    {
        Calls taken;
        taken.swap(mCalls);
        return taken;
    }

    Calls mCalls;
    SShared mShared;
    std::vector<std::unique_ptr<RecordingTarget>> mTargets;
    std::vector<std::unique_ptr<RecordingComponent>> mComponents;
};
} // namespace DispatchersTest
