// What a signal dispatcher's slots do when they are called.

#include "jucekelvoralib/src/actions/dispatchers/SignalDispatcher.h"

#include "basictools/Log.h"

#include <boost/any.hpp>

#include <limits>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Stands for an output that was not computed yet. It is negative, so UpdateLogic has to tell it
// apart from a stored 0; this lets the first evaluation send its result even when that result is
// false.
constexpr int32_t kNoOutputYet = std::numeric_limits<int32_t>::min();

void LogError(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kError, text);
}
} // namespace

// A child whose callable has another signature is skipped, as is a failed type-erased cast
// raised from inside the slot; every other exception of the slot passes on.
template <FunctionType kType, class... Args>
void SignalDispatcher::AnyCastSlot(const ChildTarget& child, Args&&... arguments)
{
    // A gone child keeps its place in mChildren, so the indexes of the other children still fit.
    if (child.mGone)
        return;
    // The children do not change once recorded: the stored callable is called in place.
    const SlotOf<kType>* slot = boost::any_cast<SlotOf<kType>>(&child.mSlot.object);
    // The pointer form of any_cast gives null for another stored type instead of throwing, so a
    // wrong signature ends here and not in the catch below.
    if (slot == nullptr || !*slot)
        return;
    try
    {
        (*slot)(std::forward<Args>(arguments)...);
    }
    catch (const boost::bad_any_cast&)
    {
    }
}

// The arguments go on as lvalues, without std::forward: if they were moved into the first child, a
// later child could receive an emptied string.
template <FunctionType kType, class... Args>
void SignalDispatcher::CallAll(Args&&... arguments)
{
    for (const ChildTarget& child : mChildren)
        AnyCastSlot<kType>(child, arguments...);
}

// Reaches the whole list of children, unlike the slot of the same name, which takes an index and
// calls one child.
void SignalDispatcher::TransfertStringToChildren(const std::string& text)
{
    CallAll<e_void_string>(text);
}

// Gives a pointer into mChildren, or null after logging when the index is negative or past the
// end. Callers test the result, so a bad index costs one log line and no call.
SignalDispatcher::ChildTarget* SignalDispatcher::IndexedChild(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= mChildren.size())
    {
        LogError("The SignalDispatcher " + mListenerName + " doesnt have children index " + std::to_string(index));
        return nullptr;
    }
    return &mChildren[static_cast<size_t>(index)];
}

// In the three Transfert kinds the last int selects the child and is not passed on, so the child's
// signature is one int shorter than the slot's: calling the TransfertIntToChildren slot with (7,
// 2) calls the third child with 7. Other kinds work the opposite way and append a number to what
// the first child receives.
void SignalDispatcher::RecordIndexedSlots()
{
    const std::string& kind = mSlotKind;
    if (kind == "TransfertVoidToChildren")
    {
        RegisterSlot(kind, e_void_int, SlotOf<e_void_int>([this](int index) {
                         if (ChildTarget* child = IndexedChild(index))
                             AnyCastSlot<e_void_void>(*child);
                     }));
        return;
    }
    if (kind == "TransfertIntToChildren")
    {
        RegisterSlot(kind, e_void_int_int, SlotOf<e_void_int_int>([this](int value, int index) {
                         if (ChildTarget* child = IndexedChild(index))
                             AnyCastSlot<e_void_int>(*child, value);
                     }));
        return;
    }
    if (kind == "TransfertStringToChildren")
    {
        RegisterSlot(kind, e_void_string_int, SlotOf<e_void_string_int>([this](const std::string& text, int index) {
                         if (ChildTarget* child = IndexedChild(index))
                             AnyCastSlot<e_void_string>(*child, text);
                     }));
        return;
    }
    // The AddIdx kinds call the first child; without one the call is logged as index 0.
    for (uint32_t i = 0; i < static_cast<uint32_t>(mGeneratedSlotCount); ++i)
    {
        // With a count of 3, Void_AddIdx registers Void_AddIdx_0 to Void_AddIdx_2, and calling
        // Void_AddIdx_2 gives the first child the int 2.
        const std::string name = kind + "_" + std::to_string(i);
        // Captured by value below, since the slot is called after the loop variable has ended.
        const int index = static_cast<int>(i);
        if (kind == "Void_AddIdx")
            RegisterSlot(name, e_void_void, SlotOf<e_void_void>([this, index] {
                             if (ChildTarget* child = IndexedChild(0))
                                 AnyCastSlot<e_void_int>(*child, index);
                         }));
        else if (kind == "String_AddIdx")
            RegisterSlot(name, e_void_string, SlotOf<e_void_string>([this, index](const std::string& text) {
                             if (ChildTarget* child = IndexedChild(0))
                                 AnyCastSlot<e_void_string_int>(*child, text, index);
                         }));
        else
            RegisterSlot(name, e_void_double, SlotOf<e_void_double>([this, index](double x) {
                             if (ChildTarget* child = IndexedChild(0))
                                 AnyCastSlot<e_void_double_int>(*child, x, index);
                         }));
    }
}

// Slots that pass their value to the whole list of children and remember it, so that Reemit can
// send it again. A kind not named here is registered as the double slot.
void SignalDispatcher::RecordSignalAllSlots()
{
    const std::string& kind = mSlotKind;
    // There is no value to remember for this kind, so it leaves before "Reemit" is registered.
    if (kind == "SignalAllVoid")
    {
        RegisterSlot(kind, e_void_void, SlotOf<e_void_void>([this] { CallAll<e_void_void>(); }));
        return;
    }
    if (kind == "SignalAllInt")
        RegisterSlot(kind, e_void_int, SlotOf<e_void_int>([this](int value) {
                         // Stored before the children are called: a child that triggers Reemit
                         // during the call then gets the new value, not the one before it.
                         mLastInt = value;
                         mHasLastValue = true;
                         CallAll<e_void_int>(value);
                     }));
    else if (kind == "SignalAllString")
        RegisterSlot(kind, e_void_string, SlotOf<e_void_string>([this](const std::string& text) {
                         mLastString = text;
                         mHasLastValue = true;
                         CallAll<e_void_string>(text);
                     }));
    else if (kind == "SignalAllDoubleDouble")
        RegisterSlot(kind, e_void_double_double, SlotOf<e_void_double_double>([this](double x, double y) {
                         mLastX = x;
                         mLastY = y;
                         mHasLastValue = true;
                         CallAll<e_void_double_double>(x, y);
                     }));
    else
        RegisterSlot(kind, e_void_double, SlotOf<e_void_double>([this](double x) {
                         mLastDouble = x;
                         mHasLastValue = true;
                         CallAll<e_void_double>(x);
                     }));
    RegisterSlot("Reemit", e_void_void, SlotOf<e_void_void>([this] { Reemit(); }));
}

// Sends the last value again, chosen by the same kinds as in RecordSignalAllSlots. Until a first
// value has come in, it does nothing, so children never see a default.
void SignalDispatcher::Reemit()
{
    if (!mHasLastValue)
        return;
    // Copies: a child may call the dispatcher again and replace the stored value.
    if (mSlotKind == "SignalAllInt")
        CallAll<e_void_int>(int(mLastInt));
    else if (mSlotKind == "SignalAllString")
        CallAll<e_void_string>(std::string(mLastString));
    else if (mSlotKind == "SignalAllDoubleDouble")
        CallAll<e_void_double_double>(double(mLastX), double(mLastY));
    else
        CallAll<e_void_double>(double(mLastDouble));
}

// Registers two slots per input, plain and "Not", and both write the same input. A count of 2 and
// the prefix "And" give And_0, AndNot_0, And_1 and AndNot_1.
void SignalDispatcher::RecordLogicSlots(const std::string& prefix, bool isAnd)
{
    for (uint32_t i = 0; i < static_cast<uint32_t>(mGeneratedSlotCount); ++i)
    {
        RegisterSlot(prefix + "_" + std::to_string(i), e_void_int, SlotOf<e_void_int>([this, i, isAnd](int value) {
                         UpdateLogic(i, value, isAnd);
                     }));
        // The value is inverted before it is stored, so UpdateLogic needs no knowledge of "Not"
        // slots: 0 becomes 1, and a nonzero value becomes 0.
        RegisterSlot(prefix + "Not_" + std::to_string(i), e_void_int,
                     SlotOf<e_void_int>([this, i, isAnd](int value) { UpdateLogic(i, value == 0 ? 1 : 0, isAnd); }));
    }
    // One entry more than there are inputs: the last one holds the previous output. Inputs start
    // at 0, which counts as false.
    mLogicInputs.resize(static_cast<size_t>(mGeneratedSlotCount) + 1, 0);
    mLogicInputs.back() = kNoOutputYet;
}

void SignalDispatcher::UpdateAnd(uint32_t index, int32_t value)
{
    UpdateLogic(index, value, true);
}

void SignalDispatcher::UpdateOr(uint32_t index, int32_t value)
{
    UpdateLogic(index, value, false);
}

// Stores one input, combines them again and calls the children only when the output changes. It
// needs the array built by RecordLogicSlots and an index below the input count, since the entry
// after the inputs is the output. With And and two inputs, setting input 0 to 1 sends 0 as the
// first output; setting input 1 to 1 then sends 1; repeating either sends nothing.
void SignalDispatcher::UpdateLogic(uint32_t index, int32_t value, bool isAnd)
{
    const size_t inputs = mLogicInputs.size() - 1;
    mLogicInputs[index] = value;
    // The neutral start of the fold: true for and, false for or. An input counts as true only
    // above 0.
    bool result = isAnd;
    for (size_t i = 0; i < inputs; ++i)
        result = isAnd ? (result && mLogicInputs[i] > 0) : (result || mLogicInputs[i] > 0);

    const int32_t previous = mLogicInputs[inputs];
    if (result && previous > 0)
        return;
    // A repeated false is dropped, but the first one passes because the stored output is still
    // kNoOutputYet.
    if (!result && previous <= 0 && previous != kNoOutputYet)
        return;
    // Written before the children are called, so that a child feeding back into an input is
    // compared with the new output.
    mLogicInputs[inputs] = result ? 1 : 0;
    // And and Or report both changes as 1 or 0. Other kinds call children without an argument, and
    // only when the output turns true.
    if (mSlotKind == "And" || mSlotKind == "Or")
        CallAll<e_void_int>(result ? 1 : 0);
    else if (result)
        CallAll<e_void_void>();
}

// Translates an index through mMappedArguments; mapped is written only when the result is true.
// With the table {2, -1, 0}, index 0 gives 2, index 1 is dropped without a log, and index 3 is
// logged as out of range.
bool SignalDispatcher::Reindex(int32_t index, int32_t& mapped)
{
    const bool inArguments = index >= 0 && static_cast<size_t>(index) < mMappedArguments.size();
    if (inArguments && mMappedArguments[static_cast<size_t>(index)] < 0)
        return false;
    // The test for children belongs here because the slots take mChildren.front() right after a
    // true result.
    if (!inArguments || mChildren.empty())
    {
        LogError("Index " + std::to_string(index) + " out of range for SignalDispatcher " + mListenerName +
                 (mSlotKind == "ReindexInt1" ? " in Reindex_IdxFirst mode." : " in Reindex mode."));
        return false;
    }
    mapped = static_cast<int32_t>(mMappedArguments[static_cast<size_t>(index)]);
    return true;
}

// These slots call the first child with the index replaced and the other argument unchanged.
// ReindexInt1 has the index first and ReindexInt2 has it second, and the child receives the same
// order.
void SignalDispatcher::RecordReindexSlots()
{
    const std::string& kind = mSlotKind;
    if (kind == "ReindexVoid")
        RegisterSlot(kind, e_void_int, SlotOf<e_void_int>([this](int index) {
                         int32_t mapped = 0;
                         if (Reindex(index, mapped))
                             AnyCastSlot<e_void_int>(mChildren.front(), mapped);
                     }));
    else if (kind == "ReindexInt1")
        RegisterSlot(kind, e_void_int_int, SlotOf<e_void_int_int>([this](int index, int value) {
                         int32_t mapped = 0;
                         if (Reindex(index, mapped))
                             AnyCastSlot<e_void_int_int>(mChildren.front(), mapped, value);
                     }));
    else if (kind == "ReindexInt2")
        RegisterSlot(kind, e_void_int_int, SlotOf<e_void_int_int>([this](int value, int index) {
                         int32_t mapped = 0;
                         if (Reindex(index, mapped))
                             AnyCastSlot<e_void_int_int>(mChildren.front(), value, mapped);
                     }));
    else
        RegisterSlot(kind, e_void_string_int,
                     SlotOf<e_void_string_int>([this](const std::string& text, int index) {
                         int32_t mapped = 0;
                         if (Reindex(index, mapped))
                             AnyCastSlot<e_void_string_int>(mChildren.front(), text, mapped);
                     }));
}

// Drops the arguments and calls a child that takes none. The first three kinds read
// mChildren.front() when called, so a child must be recorded by then.
void SignalDispatcher::RecordDropSlots()
{
    const std::string& kind = mSlotKind;
    if (kind == "DropInt")
        RegisterSlot(kind, e_void_int,
                     SlotOf<e_void_int>([this](int) { AnyCastSlot<e_void_void>(mChildren.front()); }));
    else if (kind == "DropIntInt")
        RegisterSlot(kind, e_void_int_int,
                     SlotOf<e_void_int_int>([this](int, int) { AnyCastSlot<e_void_void>(mChildren.front()); }));
    else if (kind == "DropString")
        RegisterSlot(kind, e_void_string, SlotOf<e_void_string>([this](const std::string&) {
                         AnyCastSlot<e_void_void>(mChildren.front());
                     }));
    else
        // One registration per child: the registry keeps the first and warns for the others.
        for (size_t i = 0; i < mChildren.size(); ++i)
            RegisterSlot(kind, e_void_string_int, SlotOf<e_void_string_int>([this, i](const std::string&, int) {
                             AnyCastSlot<e_void_void>(mChildren[i]);
                         }));
}
} // namespace JuceKelvoraLib
