// The window's callbacks' boundary.

#include "jucekelvoralib/src/sounddesign/Views/StatusBoundary.h"

#include "jucekelvoralib/src/Support/FailureOf.h"

#include <optional>
#include <string>

namespace JuceKelvoraLib::SoundDesignManager
{
bool GuardWithStatus(SoundDesignerModeController& controller, const juce::Component& component, const char* where,
                     FunctionRef call)
{
    // The name first: the call may free the component.
    const std::string owner = component.getName().toStdString();
    const std::optional<std::string> failure = FailureOf(call);
    if (!failure)
        return true;
    CSingleton<CLog>::Instance()->Log("gui", CLog::kError, owner + " " + where + ": " + *failure);
    controller.SetStatus(*failure, SoundDesignerModeController::kStatusError);
    // The bar shows the status at its ticks, which a notification starts.
    LoggedFailureOf(owner, where, [&] { controller.NotifyStateChanged(); });
    return false;
}
} // namespace JuceKelvoraLib::SoundDesignManager
