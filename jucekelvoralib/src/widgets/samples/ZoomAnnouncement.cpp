#include "jucekelvoralib/src/widgets/samples/ZoomAnnouncement.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"

namespace JuceKelvoraLib
{
void AnnounceZoomOnce(juce::Component& owner, bool& toAnnounce, double zoomStart, double zoomEnd,
                      DeclarativeUI::SignalOf<DeclarativeUI::e_void_double_double>& signal)
{
    if (!toAnnounce)
        return;
    toAnnounce = false;
    if (zoomStart == zoomEnd)
        return;
    const double length = zoomEnd - zoomStart;
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        GuardGui(owner, "ZoomChanged", [&] { signal(length, zoomStart); });
        return;
    }
    // The pass takes no lock of the message manager: the slots run on its thread later. The
    // signal is a member of the owner, alive while the owner is.
    juce::MessageManager::callAsync(
        [alive = juce::Component::SafePointer<juce::Component>(&owner), signal = &signal, length, zoomStart] {
            if (alive != nullptr)
                GuardGui(*alive, "ZoomChanged", [&] { (*signal)(length, zoomStart); });
        });
}
} // namespace JuceKelvoraLib
