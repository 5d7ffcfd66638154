#pragma once

// Named signals and slots of XML-built objects, and the connector that joins a signal of one
// object to a slot of another by name once their call signatures agree.

#include <boost/any.hpp>
// GCC 12 warns falsely about boost::optional inside the slot groups (seen with sanitizers).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>
#pragma GCC diagnostic pop

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
// The call signatures of signals and slots; stored and compared as their values.
enum FunctionType
{
    e_void_void = 0,
    e_void_int = 1,
    e_void_int_int = 2,
    e_void_int_float = 3,
    e_void_string = 4,
    e_void_string_string = 5,
    e_void_string_int = 6,
    e_void_string_int_int = 7,
    e_void_double = 8,
    e_void_double_double = 9,
    e_void_double_int = 10,
};

constexpr int kFunctionTypeCount = 11;

// The enumerators' names, for messages.
extern const std::array<const char*, kFunctionTypeCount> kFunctionTypeNames;

// The one table of signatures: every signature-dependent operation goes through it.
template <FunctionType kType>
struct FunctionSignature;
template <> struct FunctionSignature<e_void_void> { using Type = void(); };
template <> struct FunctionSignature<e_void_int> { using Type = void(int); };
template <> struct FunctionSignature<e_void_int_int> { using Type = void(int, int); };
template <> struct FunctionSignature<e_void_int_float> { using Type = void(int, float); };
template <> struct FunctionSignature<e_void_string> { using Type = void(const std::string&); };
template <> struct FunctionSignature<e_void_string_string> { using Type = void(const std::string&, const std::string&); };
template <> struct FunctionSignature<e_void_string_int> { using Type = void(const std::string&, int); };
template <> struct FunctionSignature<e_void_string_int_int> { using Type = void(const std::string&, int, int); };
template <> struct FunctionSignature<e_void_double> { using Type = void(double); };
template <> struct FunctionSignature<e_void_double_double> { using Type = void(double, double); };
template <> struct FunctionSignature<e_void_double_int> { using Type = void(double, int); };

// Default policies of the library: optional_last_value<void>, int groups, boost::function slots.
template <class Sig>
using Signal = boost::signals2::signal<Sig>;
template <class Sig>
using Slot = std::function<Sig>;

template <FunctionType kType>
using SignalOf = Signal<typename FunctionSignature<kType>::Type>;
template <FunctionType kType>
using SlotOf = Slot<typename FunctionSignature<kType>::Type>;

namespace Detail
{
template <class Visitor, int... kIndex>
bool VisitFunctionType(int type, Visitor&& visitor, std::integer_sequence<int, kIndex...>)
{
    bool handled = false;
    ((type == kIndex ? (visitor(std::integral_constant<FunctionType, FunctionType(kIndex)>{}), handled = true)
                     : false),
     ...);
    return handled;
}
} // namespace Detail

// Calls visitor(std::integral_constant<FunctionType, type>) for a value in range; false otherwise.
template <class Visitor>
bool VisitFunctionType(int type, Visitor&& visitor)
{
    return Detail::VisitFunctionType(type, std::forward<Visitor>(visitor),
                                     std::make_integer_sequence<int, kFunctionTypeCount>{});
}

// One registered signal (a pointer to the owner's signal, not owned) or slot (a copy of the
// callable).
struct SignalSlotEntry
{
    std::string name;
    FunctionType type = e_void_void;
    boost::any object;
};

class Signals;
class Slots;

// Identifies one connection; ordered by the owners' addresses, then the names.
struct SignalConnectionKey
{
    Signals* mSignalOwner = nullptr;
    std::string mSignalName;
    Slots* mSlotOwner = nullptr;
    std::string mSlotName;

    bool operator<(const SignalConnectionKey& other) const;
};

using SignalConnectionMap = std::map<SignalConnectionKey, boost::signals2::connection>;

// The named signals an object can emit, and the connections made from them.
class Signals
{
public:
    Signals() = default;
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;
    // Frees the tables; the signals belong to the owner and nothing is disconnected here.
    virtual ~Signals();

    // The first registration of a name wins; the caller passes the type matching Sig.
    template <class Sig>
    void RegisterSignal(const std::string& name, FunctionType type, Signal<Sig>* signal)
    {
        if (mSignals.count(name) != 0)
        {
            WarnSecondRegistration(name);
            return;
        }
        mSignals.emplace(name, SignalSlotEntry{name, type, boost::any(signal)});
    }

    // For an owner about to delete a signal it registered: the name leaves the table and
    // the connections made from it end.
    void UnregisterSignal(const std::string& name);

    // Registers on demand through RegisterSignalImpl; out is untouched on false.
    bool GetSignal(const std::string& name, SignalSlotEntry& out);
    // Raises CException when the signal is neither registered nor creatable.
    FunctionType GetSignalType(const std::string& name);

    std::set<SignalConnectionKey> GetConnectionKeys() const;
    // Only for keys of this object's signals with a slot owner.
    bool DisconnectConnection(const SignalConnectionKey& key);

    // Asked for a name not in the table: an owner that offers it registers it and says true.
    virtual bool RegisterSignalImpl(const std::string& name);

private:
    friend class SignalConnector;

    void WarnSecondRegistration(const std::string& name) const;

    std::unordered_map<std::string, SignalSlotEntry> mSignals;
    SignalConnectionMap mConnections;
};

// The named callables others may connect to.
class Slots
{
public:
    Slots() = default;
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;
    // Ends every connection still made to this object's slots, so that no signal that
    // outlives it calls into freed memory.
    virtual ~Slots();

    template <class Sig>
    void RegisterSlot(const std::string& name, FunctionType type, const Slot<Sig>& slot)
    {
        if (mSlots.count(name) != 0)
        {
            WarnSecondRegistration(name);
            return;
        }
        mSlots.emplace(name, SignalSlotEntry{name, type, boost::any(slot)});
    }

    bool GetSlot(const std::string& name, SignalSlotEntry& out);
    FunctionType GetSlotType(const std::string& name);

    virtual bool RegisterSlotImpl(const std::string& name);

private:
    friend class SignalConnector;

    void WarnSecondRegistration(const std::string& name) const;
    void KeepConnection(const boost::signals2::connection& connection);

    std::unordered_map<std::string, SignalSlotEntry> mSlots;
    // Weak handles of the connections made to these slots; ended ones are dropped as new
    // ones arrive.
    std::vector<boost::signals2::connection> mInboundConnections;
    static constexpr size_t kFirstPrune = 16;
    size_t mPruneAt = kFirstPrune;
};

// Connects and disconnects a named signal of one object and a named slot of another.
// Built on the stack from two live owners; keeps no state between calls.
class SignalConnector
{
public:
    SignalConnector(Signals* signalOwner, Slots* slotOwner);
    virtual ~SignalConnector() = default;

    bool Connect(const std::string& signalName, const std::string& slotName);
    bool Disconnect(const std::string& signalName, const std::string& slotName);
    // Both names found with equal signatures; the entries then hold copies of the registry's.
    bool CheckConnection(const std::string& signalName, const std::string& slotName,
                         SignalSlotEntry& signalEntry, SignalSlotEntry& slotEntry);

private:
    template <FunctionType kType>
    bool ConnectTyped(const SignalSlotEntry& signalEntry, const SignalSlotEntry& slotEntry,
                      SignalConnectionKey key);

    Signals* mSignalOwner;
    Slots* mSlotOwner;
};
} // namespace JuceKelvoraLib::DeclarativeUI

// Each signature's signal is compiled once, in Signals.cpp, not again in every file that holds,
// connects or emits one: its members and the slot list behind them took a fifth of the compile
// time of a batch of the widgets' tests.
#define VEXO_SIGNAL_OF(kType) \
    boost::signals2::signal<JuceKelvoraLib::DeclarativeUI::FunctionSignature<JuceKelvoraLib::DeclarativeUI::kType>::Type>
extern template class VEXO_SIGNAL_OF(e_void_void);
extern template class VEXO_SIGNAL_OF(e_void_int);
extern template class VEXO_SIGNAL_OF(e_void_int_int);
extern template class VEXO_SIGNAL_OF(e_void_int_float);
extern template class VEXO_SIGNAL_OF(e_void_string);
extern template class VEXO_SIGNAL_OF(e_void_string_string);
extern template class VEXO_SIGNAL_OF(e_void_string_int);
extern template class VEXO_SIGNAL_OF(e_void_string_int_int);
extern template class VEXO_SIGNAL_OF(e_void_double);
extern template class VEXO_SIGNAL_OF(e_void_double_double);
extern template class VEXO_SIGNAL_OF(e_void_double_int);
#undef VEXO_SIGNAL_OF
