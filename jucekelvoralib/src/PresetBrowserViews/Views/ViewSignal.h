#pragma once

// A signal a view owns and registers under its name at construction, so that the layout's
// connections reach it. Emitting tells whether the view survived its slots.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <utility>

namespace JuceKelvoraLib
{
template <DeclarativeUI::FunctionType kType>
class ViewSignal
{
public:
    ViewSignal(DeclarativeUI::Signals& owner, const std::string& name)
        : mSignal(std::make_shared<DeclarativeUI::SignalOf<kType>>())
    {
        owner.RegisterSignal(name, kType, mSignal.get());
    }

    template <class... Args>
    bool Emit(juce::Component& owner, Args&&... args)
    {
        juce::Component::SafePointer<juce::Component> self(&owner);
        // A slot may free the owner and with it this signal.
        const auto signal = mSignal;
        (*signal)(std::forward<Args>(args)...);
        return self != nullptr;
    }

    // Whether the layout connected anything: a menu item that only emits this does nothing
    // without it.
    bool IsConnected() const { return !mSignal->empty(); }

private:
    std::shared_ptr<DeclarativeUI::SignalOf<kType>> mSignal;
};
} // namespace JuceKelvoraLib
