#pragma once

#include "enginelib/src/Params/ParamValue.h"

#include <cstdint>
#include <string>

namespace WrapperLib
{
class BaseParameter;
class IParamListener;

// One parameter of a plug-in instance, host-visible or internal. Used on the message
// thread only, except ReadPublishedFloat.
class ParamInterface
{
public:
    virtual ~ParamInterface() = default;

    // A listener already present is not added twice. Listeners are not owned.
    virtual void AddListener(IParamListener* listener) = 0;
    // False, after a warning, when the listener was not registered.
    virtual bool RemoveListener(IParamListener* listener) = 0;
    virtual const ParamValue& GetValue() = 0;
    virtual const std::string& GetName() const = 0;
    virtual uint32_t GetId() const = 0;
    virtual float GetDefaultValue() const = 0;
    virtual bool HasItems() const = 0;
    virtual int32_t GetItemCount() const = 0;
    // Tells every listener the current value.
    virtual void NotifyListeners(int32_t source) = 0;
    // The controller's listener registration goes through these two.
    virtual void AttachListener(IParamListener* listener) = 0;
    virtual bool DetachListener(IParamListener* listener) = 0;
    virtual void SetValue(const ParamValue& value, int32_t source) = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetDefaultValue(float value) = 0;
    // Tells every listener the given value; the stored value is not touched.
    virtual void NotifyListenersWithValue(const ParamValue& value, int32_t source) = 0;
    // Any thread: the float last published for the audio side, read without touching the
    // parameter object; false for a data value or a parameter that publishes none.
    virtual bool ReadPublishedFloat(float& out) const
    {
        (void)out;
        return false;
    }
    // The controller's own kind of parameter, which stores values and keeps the changed flag;
    // nullptr for any other. Every value of a load asks: a virtual call, not a dynamic_cast.
    virtual BaseParameter* AsBaseParameter() { return nullptr; }
};
} // namespace WrapperLib
