#pragma once

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace WrapperLib
{
// A borrowed callable of two pointers: passing a lambda costs no allocation, which the audio
// thread cannot afford. The callable must outlive the call it is passed to.
template <class Signature>
class CallableRef;

template <class Result, class... Args>
class CallableRef<Result(Args...)>
{
public:
    template <class Callable,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, CallableRef>>>
    CallableRef(Callable&& callable) noexcept
        : mObject(const_cast<void*>(static_cast<const void*>(std::addressof(callable))))
        , mCall([](void* object, Args... args) -> Result {
            return (*static_cast<std::remove_reference_t<Callable>*>(object))(
                std::forward<Args>(args)...);
        })
    {
    }

    Result operator()(Args... args) const { return mCall(mObject, std::forward<Args>(args)...); }

private:
    void* mObject;
    Result (*mCall)(void*, Args...);
};

// The current value of a processor parameter, for a parameter that has no earlier point.
using ParameterValueReader = CallableRef<float(uint32_t index)>;
// Runs the processor on one internal block and returns its result.
using BlockProcessor = CallableRef<bool(Processor::KelvoraProcessData& block)>;
} // namespace WrapperLib
