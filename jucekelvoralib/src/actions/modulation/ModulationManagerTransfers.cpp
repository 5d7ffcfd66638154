// The manager as a hub: a slot of its own forwarded to a slot of every widget of chosen
// groups, and a signal of its own fed by a signal of those widgets, combined by Or or And.

#include "jucekelvoralib/src/actions/modulation/ModulationManager.h"

#include "jucekelvoralib/src/actions/dispatchers/SignalDispatcher.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <boost/any.hpp>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Membership test shared by the three lists below; an empty list of groups selects nothing, so a
// transfer built from it reaches no widget.
bool InGroups(const std::vector<int32_t>& groups, int32_t group)
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The dispatcher's own generated slot, to be called from the manager's.
template <FunctionType kType>
SlotOf<kType> DispatcherSlot(SignalDispatcher& dispatcher, const std::string& name)
{
    SignalSlotEntry entry;
    // The type is compared before the cast, so a slot of another signature ends in the CException
    // below rather than in boost::bad_any_cast.
    if (!dispatcher.GetSlot(name, entry) || entry.type != kType)
        throw CException("ModulationManager: dispatcher slot " + name + " missing", __FILE__, __LINE__);
    return boost::any_cast<SlotOf<kType>>(entry.object);
}
} // namespace

// Takes a snapshot: widgets registered after the call are not part of it. Sources come first, then
// destinations, then the rest, and AddSignalToTransfer numbers its inputs in this order. Entries
// whose widget is null are skipped, and no duplicates are removed across the three lists.
std::vector<SmartComponent*> ModulationManager::ComponentsOfGroups(const std::vector<int32_t>& groups) const
{
    std::vector<SmartComponent*> selected;
    for (const ModulationSourceEntry& record : mSrcs)
        if (record.mTitle.Get() != nullptr && InGroups(groups, record.mGroup))
            selected.push_back(record.mTitle.mComponent.getComponent());
    for (const ModulationDestEntry& record : mDests)
        if (record.mComponent.mComponent != nullptr &&
            std::any_of(record.mGroups.begin(), record.mGroups.end(),
                        [&](int32_t group) { return InGroups(groups, group); }))
            selected.push_back(record.mComponent.mComponent.getComponent());
    for (const ModulationMiscEntry& record : mMiscs)
        if (record.mComponent != nullptr && InGroups(groups, record.mGroup))
            selected.push_back(record.mComponent.getComponent());
    return selected;
}

void ModulationManager::AddSlotToTransfer(const std::string& title, const std::vector<int32_t>& groups,
                                          const std::string& slot, SlotType type)
{
    // Indexed by the value of SlotType, like kSignatures below: both tables must follow the order
    // of the enum, and the switch further down must cover a new entry too.
    static const char* const kKinds[] = {"SignalAllVoid", "SignalAllInt", "SignalAllString"};
    const std::string kind = kKinds[static_cast<int>(type)];
    auto dispatcher = std::make_unique<SignalDispatcher>(mListenerName + "_internal_dispatcher", kind, 0,
                                                         std::vector<std::string>());
    static const FunctionType kSignatures[] = {e_void_void, e_void_int, e_void_string};
    const FunctionType signature = kSignatures[static_cast<int>(type)];
    for (SmartComponent* component : ComponentsOfGroups(groups))
    {
        // A member whose slot of that name takes other arguments is left out, not refused:
        // groups mix kinds of widgets. An unknown slot stays an error of the dispatcher.
        SignalSlotEntry entry;
        if (component->GetSlot(slot, entry) && entry.type != signature)
            continue;
        dispatcher->AddChildTarget(component, component->getName().toStdString(), slot);
    }
    dispatcher->CheckAndRecordSlots();

    switch (type)
    {
    case SlotType::kVoid:
    {
        // The dispatcher's slot carries the name of its kind, here "SignalAllVoid". It is fetched
        // before RegisterSlot, so a missing one throws before anything is registered on the
        // manager. The lambda keeps its own copy of the call and of the title.
        auto call = DispatcherSlot<e_void_void>(*dispatcher, kind);
        RegisterSlot(title, e_void_void,
                     SlotOf<e_void_void>([this, call, title] { Guarded(title.c_str(), [&] { call(); }); }));
        break;
    }
    case SlotType::kInt:
    {
        auto call = DispatcherSlot<e_void_int>(*dispatcher, kind);
        RegisterSlot(title, e_void_int, SlotOf<e_void_int>([this, call, title](int value) {
                         Guarded(title.c_str(), [&] { call(value); });
                     }));
        break;
    }
    case SlotType::kString:
    {
        auto call = DispatcherSlot<e_void_string>(*dispatcher, kind);
        RegisterSlot(title, e_void_string, SlotOf<e_void_string>([this, call, title](const std::string& text) {
                         Guarded(title.c_str(), [&] { call(text); });
                     }));
        break;
    }
    }
    // The manager keeps the dispatcher because the slot registered above calls into it. Moving the
    // unique_ptr does not move the dispatcher itself, so what was taken from it stays valid.
    mDispatchers.push_back(std::move(dispatcher));
}

// Chain built here: a widget's signal enters the combining dispatcher, the dispatcher calls the
// manager's slot called title, and that slot emits the manager's signal of the same title. Calling
// it again with a known title adds another dispatcher that feeds the same signal.
void ModulationManager::AddSignalToTransfer(const std::string& title, const std::vector<int32_t>& groups,
                                            const std::string& signal, SlotType type, const std::string& combine)
{
    if (type != SlotType::kInt)
        throw CException(mListenerName + ": signal \"type\" only supports \"int\".", __FILE__, __LINE__);
    if (combine != "Or" && combine != "And")
        throw CException(mListenerName + ": signal \"combine\" method must be \"Or\" or \"And\".", __FILE__,
                         __LINE__);

    auto found = std::find_if(mTransferSignals.begin(), mTransferSignals.end(),
                              [&](const auto& entry) { return entry.first == title; });
    if (found == mTransferSignals.end())
    {
        // The signal sits on the heap because RegisterSignal and the lambda are given its raw
        // address; a growing list moves the unique_ptr but not the signal.
        mTransferSignals.emplace_back(title, std::make_unique<SignalOf<e_void_int>>());
        found = std::prev(mTransferSignals.end());
        SignalOf<e_void_int>* emitted = found->second.get();
        RegisterSignal(title, e_void_int, emitted);
        RegisterSlot(title, e_void_int, SlotOf<e_void_int>([this, emitted, title](int value) {
                         Guarded(title.c_str(), [&] { (*emitted)(value); });
                     }));
    }

    const std::vector<SmartComponent*> inputs = ComponentsOfGroups(groups);
    auto dispatcher = std::make_unique<SignalDispatcher>(mListenerName + "_internal_dispatcher", combine,
                                                         static_cast<int32_t>(inputs.size()),
                                                         std::vector<std::string>());
    dispatcher->AddChildTarget(this, mListenerName, title);
    dispatcher->CheckAndRecordSlots();
    // Inputs are wired by position: with "And" and three widgets the slots are And_0, And_1 and
    // And_2, matching the count given to the constructor. A widget without a fitting signal is
    // logged and the others are still connected.
    for (size_t i = 0; i < inputs.size(); ++i)
        if (!SignalConnector(inputs[i], dispatcher.get()).Connect(signal, combine + "_" + std::to_string(i)))
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, mListenerName, ": component ",
                                              inputs[i]->getName().toStdString(), " has no int signal ", signal);
    mDispatchers.push_back(std::move(dispatcher));
}
} // namespace JuceKelvoraLib
