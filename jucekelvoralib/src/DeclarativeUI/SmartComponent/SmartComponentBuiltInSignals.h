#pragma once

// The component's built-in signal objects, created on first request by name.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <map>
#include <memory>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
// Shared ownership: an emission keeps its signal alive even when a slot deletes the component.
struct SmartComponent::SBuiltInSignals
{
    std::map<std::string, std::shared_ptr<SignalOf<e_void_void>>> mVoid;
    std::map<std::string, std::shared_ptr<SignalOf<e_void_int>>> mInt;
    std::map<std::string, std::shared_ptr<SignalOf<e_void_string>>> mString;
};
} // namespace JuceKelvoraLib::DeclarativeUI
