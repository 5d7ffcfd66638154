#pragma once

// A component held through one of its interfaces: null once the component is deleted, as the
// toolkit's safe pointer is for the component itself.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

namespace JuceKelvoraLib::DeclarativeUI
{
template <class Interface>
class SafeInterfacePointer
{
public:
    SafeInterfacePointer() = default;
    // An object that is no component is held as null.
    SafeInterfacePointer& operator=(Interface* object)
    {
        mComponent = dynamic_cast<juce::Component*>(object);
        mInterface = mComponent == nullptr ? nullptr : object;
        return *this;
    }

    Interface* getComponent() const { return mComponent == nullptr ? nullptr : mInterface; }
    Interface* operator->() const { return getComponent(); }
    bool operator==(std::nullptr_t) const { return getComponent() == nullptr; }
    bool operator!=(std::nullptr_t) const { return getComponent() != nullptr; }

private:
    juce::Component::SafePointer<juce::Component> mComponent;
    Interface* mInterface = nullptr;
};
} // namespace JuceKelvoraLib::DeclarativeUI
