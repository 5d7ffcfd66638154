/*
 * Keeps the name tables of signals and slots and joins them by name. A lookup that misses asks the
 * owner's virtual Register...Impl to register the name and then searches again. SignalConnector
 * checks both names and their types, turns the run-time type into a template argument, and
 * connects. Each connection is then held in two places: in the signal owner's map under its full
 * key, for disconnecting by name, and in the slot owner's list, which the slot owner's destructor
 * disconnects.
 */
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <tuple>

namespace JuceKelvoraLib::DeclarativeUI
{
// Indexed by the value of FunctionType, so the order here must follow the enumerators: entry 4 is
// the name of e_void_string.
const std::array<const char*, kFunctionTypeCount> kFunctionTypeNames = {
    "e_void_void",         "e_void_int",           "e_void_int_int",   "e_void_int_float",
    "e_void_string",       "e_void_string_string", "e_void_string_int", "e_void_string_int_int",
    "e_void_double",       "e_void_double_double", "e_void_double_int",
};

namespace
{
const char* const kInternal = "internal";
const char* const kDescription = "description";
// The location that the registry's exceptions name.
const char* const kUnitPath = "jucekelvoralib/src/DeclarativeUI/Signals";

// The fixed source positions of the registry's and the connector's messages; log readers
// and tools search for these texts.
enum MessageLine
{
    kLineSlotNotCreated = 32,
    kLineSlotNeverHappens = 38,
    kLineSlotType = 60,
    kLineSignalType = 80,
    kLineSignalNotCreated = 91,
    kLineSignalNeverHappens = 97,
    kLineSignalMissing = 127,
    kLineSlotMissing = 131,
    kLineTypesDiffer = 136,
    kLineConnectType = 194,
    kLineDisconnectType = 250,
};

CLog& Logger()
{
    return *CLog::Instance();
}

template <class... Args>
void LogAt(const char* category, int level, int line, const char* function, const Args&... values)
{
    Logger().Log(category, level, "Signals:", line, " [ ", function, " ] ", values...);
}

const char* TypeName(FunctionType type)
{
    const int index = static_cast<int>(type);
    return index >= 0 && index < kFunctionTypeCount ? kFunctionTypeNames[index] : "???";
}

// The registry's lookup with on-demand registration, shared by signals and slots.
template <class Table, class Register>
bool LookUp(Table& table, const std::string& name, SignalSlotEntry& out, Register registerImpl,
            const char* function, const char* kind, int notCreatedLine, int neverLine)
{
    auto found = table.find(name);
    if (found == table.end())
    {
        // The callback has to insert the entry and also return true. A false return ends the
        // lookup with a warning, a true return without an entry ends it with an error.
        if (!registerImpl(name))
        {
            LogAt(kInternal, CLog::kWarning, notCreatedLine, function, "this ", kind,
                  " has not been created: ", name);
            return false;
        }
        // The first iterator was the end of the table and registration may have rehashed it, so
        // the name is searched afresh.
        found = table.find(name);
        if (found == table.end())
        {
            LogAt(kInternal, CLog::kError, neverLine, function, "SHOULD NEVER HAPPEN - this ", kind,
                  " is not registered: ", name);
            return false;
        }
    }
    out = found->second;
    return true;
}
} // namespace

bool SignalConnectionKey::operator<(const SignalConnectionKey& other) const
{
    // The comparison runs in this sequence: signal owner, signal name, slot owner, slot name.
    // Records of one signal are therefore neighbours in the map.
    return std::tie(mSignalOwner, mSignalName, mSlotOwner, mSlotName) <
           std::tie(other.mSignalOwner, other.mSignalName, other.mSlotOwner, other.mSlotName);
}

Signals::~Signals() = default;

bool Signals::RegisterSignalImpl(const std::string&)
{
    return false;
}

void Signals::WarnSecondRegistration(const std::string& name) const
{
    Logger().Log(kInternal, CLog::kWarning, "[RegisterSignal] signal is registered for the second time : ",
                 name);
}

bool Signals::GetSignal(const std::string& name, SignalSlotEntry& out)
{
    return LookUp(
        mSignals, name, out, [this](const std::string& n) { return RegisterSignalImpl(n); }, "GetSignal",
        "signal", kLineSignalNotCreated, kLineSignalNeverHappens);
}

FunctionType Signals::GetSignalType(const std::string& name)
{
    SignalSlotEntry entry;
    // Asking for the type can register the signal as a side effect, since the lookup goes through
    // GetSignal.
    if (!GetSignal(name, entry))
        throw CException("this signal is not registered: " + name, kUnitPath, kLineSignalType);
    return entry.type;
}

void Signals::UnregisterSignal(const std::string& name)
{
    mSignals.erase(name);
    for (auto record = mConnections.begin(); record != mConnections.end();)
    {
        if (record->first.mSignalName == name)
        {
            // Erasing the record alone would leave the slot connected, because a boost connection
            // handle does not disconnect when it is destroyed. The slot owner's copy of the handle
            // then reports an ended connection and goes at a later prune.
            record->second.disconnect();
            record = mConnections.erase(record);
        }
        else
            ++record;
    }
}

std::set<SignalConnectionKey> Signals::GetConnectionKeys() const
{
    // The result is a copy, so a caller can walk it while calling DisconnectConnection, which
    // erases from the map.
    std::set<SignalConnectionKey> keys;
    for (const auto& record : mConnections)
        keys.insert(record.first);
    return keys;
}

bool Signals::DisconnectConnection(const SignalConnectionKey& key)
{
    // The slot owner is dereferenced by the connector's lookup, so it must still be alive; only
    // null is caught here.
    if (key.mSignalOwner != this || key.mSlotOwner == nullptr)
        return false;
    SignalConnector connector(this, key.mSlotOwner);
    return connector.Disconnect(key.mSignalName, key.mSlotName);
}

Slots::~Slots()
{
    for (boost::signals2::connection& connection : mInboundConnections)
        connection.disconnect();
}

bool Slots::RegisterSlotImpl(const std::string&)
{
    return false;
}

void Slots::WarnSecondRegistration(const std::string& name) const
{
    Logger().Log(kInternal, CLog::kWarning, "[RegisterSlot] slot is registered for the second time : ", name);
}

bool Slots::GetSlot(const std::string& name, SignalSlotEntry& out)
{
    return LookUp(
        mSlots, name, out, [this](const std::string& n) { return RegisterSlotImpl(n); }, "GetSlot", "slot",
        kLineSlotNotCreated, kLineSlotNeverHappens);
}

FunctionType Slots::GetSlotType(const std::string& name)
{
    SignalSlotEntry entry;
    if (!GetSlot(name, entry))
        throw CException("this slot is not registered: " + name, kUnitPath, kLineSlotType);
    return entry.type;
}

void Slots::KeepConnection(const boost::signals2::connection& connection)
{
    // Ended handles are dropped each time the list has doubled, so keeping one costs O(1)
    // on average however many connections are made and ended.
    if (mInboundConnections.size() >= mPruneAt)
    {
        mInboundConnections.erase(std::remove_if(mInboundConnections.begin(), mInboundConnections.end(),
                                                 [](const boost::signals2::connection& c) { return !c.connected(); }),
                                  mInboundConnections.end());
        // With 16 live handles the next call drops none and raises the threshold to 32. Had 10 of
        // them ended, 6 would stay and the threshold would remain 16.
        mPruneAt = std::max<size_t>(kFirstPrune, 2 * mInboundConnections.size());
    }
    mInboundConnections.push_back(connection);
}

SignalConnector::SignalConnector(Signals* signalOwner, Slots* slotOwner)
    : mSignalOwner(signalOwner), mSlotOwner(slotOwner)
{
}

bool SignalConnector::CheckConnection(const std::string& signalName, const std::string& slotName,
                                      SignalSlotEntry& signalEntry, SignalSlotEntry& slotEntry)
{
    // The signal is looked up first, so when the slot is missing or the types differ signalEntry
    // is already filled although the result is false. Either lookup may register its name on
    // demand.
    if (!mSignalOwner->GetSignal(signalName, signalEntry))
    {
        LogAt(kDescription, CLog::kError, kLineSignalMissing, "CheckConnection", "The signal ", signalName,
              " does not exist in this component");
        return false;
    }
    if (!mSlotOwner->GetSlot(slotName, slotEntry))
    {
        LogAt(kDescription, CLog::kError, kLineSlotMissing, "CheckConnection", "The slot ", slotName,
              " does not exist in this component");
        return false;
    }
    // Types must be identical; there is no conversion, so an e_void_int signal is refused for an
    // e_void_double slot.
    if (signalEntry.type == slotEntry.type)
        return true;
    LogAt(kDescription, CLog::kError, kLineTypesDiffer, "CheckConnection", "The signal type ",
          TypeName(signalEntry.type), " is not compatible with the slot type ", TypeName(slotEntry.type));
    return false;
}

template <FunctionType kType>
bool SignalConnector::ConnectTyped(const SignalSlotEntry& signalEntry, const SignalSlotEntry& slotEntry,
                                   SignalConnectionKey key)
{
    // A stored object of another type raises boost::bad_any_cast, which leaves Connect.
    SignalOf<kType>* signal = boost::any_cast<SignalOf<kType>*>(signalEntry.object);
    if (signal == nullptr)
    {
        Logger().Log(kInternal, CLog::kError, "[SignalConnector::Connect] any_cast<boost::signals2::signal<??? *> failed ");
        return false;
    }
    SlotOf<kType> slot = boost::any_cast<SlotOf<kType>>(slotEntry.object);
    // Calling an empty std::function throws std::bad_function_call, so an empty slot is refused
    // now instead of failing at the first emission.
    if (!slot)
    {
        Logger().Log(kInternal, CLog::kError, "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed ");
        return false;
    }
    SignalConnectionMap& connections = mSignalOwner->mConnections;
    // The signal itself would accept the same slot twice and call it twice per emission. The key
    // check must therefore come before connect.
    if (connections.count(key) != 0)
    {
        Logger().Log(kInternal, CLog::kError, "[SignalConnector::Connect] connection already exists ",
                     key.mSignalName);
        return false;
    }
    const boost::signals2::connection connection = signal->connect(slot);
    // The key is moved away here, so nothing below may read it.
    connections.emplace(std::move(key), connection);
    mSlotOwner->KeepConnection(connection);
    return true;
}

bool SignalConnector::Connect(const std::string& signalName, const std::string& slotName)
{
    SignalSlotEntry signalEntry;
    SignalSlotEntry slotEntry;
    if (!CheckConnection(signalName, slotName, signalEntry, slotEntry))
        return false;
    SignalConnectionKey key{mSignalOwner, signalName, mSlotOwner, slotName};
    bool connected = false;
    // The visitor runs only for the matching enumerator: type 4 calls ConnectTyped with
    // e_void_string. The result leaves through connected, while known tells whether the type was
    // in range at all.
    const bool known = VisitFunctionType(signalEntry.type, [&](auto type) {
        connected = ConnectTyped<decltype(type)::value>(signalEntry, slotEntry, key);
    });
    if (!known)
    {
        LogAt(kDescription, CLog::kError, kLineConnectType, "Connect", "This signal type does not exist");
        return false;
    }
    return connected;
}

bool SignalConnector::Disconnect(const std::string& signalName, const std::string& slotName)
{
    SignalSlotEntry signalEntry;
    SignalSlotEntry slotEntry;
    if (!CheckConnection(signalName, slotName, signalEntry, slotEntry))
        return false;
    // The empty visitor does nothing; the call serves as a range check on the stored type.
    if (!VisitFunctionType(signalEntry.type, [](auto) {}))
    {
        LogAt(kDescription, CLog::kError, kLineDisconnectType, "Disconnect", "This signal type does not exist");
        return false;
    }
    SignalConnectionMap& connections = mSignalOwner->mConnections;
    // The key must match the one built in Connect in all four parts. Because CheckConnection ran
    // before, both names must still be found in their registries for a disconnect to get this far.
    const auto record = connections.find(SignalConnectionKey{mSignalOwner, signalName, mSlotOwner, slotName});
    if (record == connections.end())
    {
        Logger().Log(kInternal, CLog::kError, "[SignalConnector::Disconnect] connection does not exist ",
                     signalName);
        return false;
    }
    // Disconnect comes before the erase, which would destroy the map's handle without ending the
    // connection.
    record->second.disconnect();
    connections.erase(record);
    return true;
}
} // namespace JuceKelvoraLib::DeclarativeUI

// The signals of the eleven signatures, declared extern in the header.
#define VEXO_SIGNAL_OF(kType) \
    boost::signals2::signal<JuceKelvoraLib::DeclarativeUI::FunctionSignature<JuceKelvoraLib::DeclarativeUI::kType>::Type>
// Each extern declaration in the header needs its definition in this list, or users of that signal
// fail to link. A new signature also needs its enumerator, its FunctionSignature, its name in
// kFunctionTypeNames and a higher kFunctionTypeCount.
template class VEXO_SIGNAL_OF(e_void_void);
template class VEXO_SIGNAL_OF(e_void_int);
template class VEXO_SIGNAL_OF(e_void_int_int);
template class VEXO_SIGNAL_OF(e_void_int_float);
template class VEXO_SIGNAL_OF(e_void_string);
template class VEXO_SIGNAL_OF(e_void_string_string);
template class VEXO_SIGNAL_OF(e_void_string_int);
template class VEXO_SIGNAL_OF(e_void_string_int_int);
template class VEXO_SIGNAL_OF(e_void_double);
template class VEXO_SIGNAL_OF(e_void_double_double);
template class VEXO_SIGNAL_OF(e_void_double_int);
#undef VEXO_SIGNAL_OF

