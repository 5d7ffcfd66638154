/*
 * Hands the kind of a delivered message to the manager; dynamic_cast yields null for foreign
 * types, which are dropped.
 */
#include "jucekelvoralib/src/Preset/Manager/IPresetManagerMessageListener.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

namespace JuceKelvoraLib
{
void IPresetManagerMessageListener::handleMessage(const juce::Message& message)
{
    if (const auto* event = dynamic_cast<const Message*>(&message))
        mManager.DeliverListenerMessage(event->mKind);
}
} // namespace JuceKelvoraLib
