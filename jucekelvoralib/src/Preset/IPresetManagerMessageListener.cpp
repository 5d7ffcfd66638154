/*
 * Takes a message arriving on the message thread and passes its kind to the manager; other message
 * types are ignored.
 */
#include "jucekelvoralib/src/Preset/IPresetManagerMessageListener.h"

#include "jucekelvoralib/src/Preset/IPresetManager.h"

namespace JuceKelvoraLib
{
void IPresetManagerMessageListener::handleMessage(const juce::Message& message)
{
    if (const auto* event = dynamic_cast<const Message*>(&message))
        mManager.DeliverListenerMessage(event->mKind);
}
} // namespace JuceKelvoraLib
