#pragma once

// A callable passed down for the length of one call, seen through two pointers: none of the
// copies, managers and type records that std::function makes for every lambda it holds.

#include <type_traits>
#include <utility>

namespace JuceKelvoraLib
{
class FunctionRef
{
public:
    template <class Call, class = std::enable_if_t<!std::is_same_v<std::decay_t<Call>, FunctionRef>>>
    FunctionRef(Call&& call) // NOLINT: stands in for a callable argument
        : mObject(const_cast<void*>(static_cast<const void*>(&call))),
          mInvoke([](void* object) { (*static_cast<std::remove_reference_t<Call>*>(object))(); })
    {
    }
    void operator()() const { mInvoke(mObject); }

private:
    void* mObject;
    void (*mInvoke)(void*);
};
} // namespace JuceKelvoraLib
