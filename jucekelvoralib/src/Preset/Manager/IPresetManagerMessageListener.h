#pragma once

// Carries the preset manager's events to the message thread: a posted message names the
// event kind, and its delivery calls the manager's listeners.

#include <juce_events/juce_events.h>

#include <cstdint>

namespace JuceKelvoraLib
{
class IPresetManager;

class IPresetManagerMessageListener : public juce::MessageListener
{
public:
    class Message : public juce::Message
    {
    public:
        explicit Message(int32_t kind) : mKind(kind) {}

        const int32_t mKind;
    };

    explicit IPresetManagerMessageListener(IPresetManager& manager) : mManager(manager) {}

    // Messages of another type are ignored.
    void handleMessage(const juce::Message& message) override;

private:
    IPresetManager& mManager;
};
} // namespace JuceKelvoraLib
