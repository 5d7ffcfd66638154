#pragma once

namespace JuceKelvoraLib
{
class ISamplesManager;

// The editor's missing-sample popup, as far as the action framework reaches it.
class ISampleMissingPopup
{
public:
    virtual ~ISampleMissingPopup() = default;
    // Registers a samples manager; one already registered is ignored. Not owned.
    virtual void AddSamplesManager(ISamplesManager* samplesManager) = 0;
    // Forgets a samples manager before it is destroyed; an unknown one is ignored.
    virtual void RemoveComponent(ISamplesManager* samplesManager) = 0;
};
} // namespace JuceKelvoraLib
