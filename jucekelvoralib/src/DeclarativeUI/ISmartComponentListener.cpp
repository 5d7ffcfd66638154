/*
 * Detaches a dying listener from each component it observes, so none keeps a dangling pointer to
 * it; the observed components must still be alive at that point.
 */
#include "jucekelvoralib/src/DeclarativeUI/ISmartComponentListener.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener::~ISmartComponentListener()
{
    // RemoveListener edits the set: walk a copy.
    const std::vector<SmartComponent*> components(mObservedComponents.begin(), mObservedComponents.end());
    for (SmartComponent* component : components)
        component->RemoveListener(this);
}
} // namespace JuceKelvoraLib::DeclarativeUI
