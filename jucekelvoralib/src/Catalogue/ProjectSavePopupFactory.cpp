// The project save popup's factory: its partner, the project panel, is a browser view, which
// the dialogs below the browser cannot name.

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/dialogs/ProjectSavePopup.h"

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateProjectSavePopup(const SWidgetArgs& args)
{
    return ProjectSavePopup::Create(args.mElement, args.mComponentName, *args.mShared,
                                    [](const SmartComponent& panel) { return dynamic_cast<const IProjectView*>(&panel) != nullptr; });
}
} // namespace JuceKelvoraLib::DeclarativeUI
