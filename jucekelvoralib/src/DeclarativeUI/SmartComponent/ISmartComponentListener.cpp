#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener::~ISmartComponentListener()
{
    StopObservingAllBut(nullptr);
}

void ISmartComponentListener::StopObservingAllBut(const SmartComponent* kept)
{
    // RemoveListener edits the set: walk a copy.
    const std::vector<SmartComponent*> components(mObservedComponents.begin(), mObservedComponents.end());
    for (SmartComponent* component : components)
        if (component != kept)
            component->RemoveListener(this);
}

bool ISmartComponentListener::Guarded(const char* where, FunctionRef call) const
{
    // The name first: the call may free the listener.
    const std::string owner = mListenerName;
    return !LoggedFailureOf(owner, where, call);
}
} // namespace JuceKelvoraLib::DeclarativeUI
