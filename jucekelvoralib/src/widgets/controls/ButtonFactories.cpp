// The registry's factories of the buttons, panels, windows and small displays.

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/panels/AboutPanel.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/widgets/controls/CircularButton.h"
#include "jucekelvoralib/src/widgets/displays/CpuMeter.h"
#include "jucekelvoralib/src/widgets/panels/KTopLevelComponent.h"
#include "jucekelvoralib/src/widgets/panels/KWindow.h"
#include "jucekelvoralib/src/widgets/panels/OpenGLRenderedSmartComponent.h"
#include "jucekelvoralib/src/widgets/controls/WindowResizerButton.h"

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateButton(const SWidgetArgs& args)
{
    return Button::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateButtonControlled(const SWidgetArgs& args)
{
    return ButtonControlled::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}

SmartComponent* CreateWindowResizerButton(const SWidgetArgs& args)
{
    return WindowResizerButton::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateWindowResizerButtonControlled(const SWidgetArgs& args)
{
    return WindowResizerButtonControlled::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager,
                                                 *args.mShared);
}

SmartComponent* CreateCircularButton(const SWidgetArgs& args)
{
    return CircularButton::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}

SmartComponent* CreateKTopLevelComponent(const SWidgetArgs& args)
{
    return KTopLevelComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateKWindow(const SWidgetArgs& args)
{
    return KWindow::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateAboutPanel(const SWidgetArgs& args)
{
    return new AboutPanel(args.mComponentName);
}

SmartComponent* CreateCpuMeter(const SWidgetArgs& args)
{
    return CpuMeter::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateOpenGLRenderedSmartComponent(const SWidgetArgs& args)
{
    return new OpenGLRenderedSmartComponent(args.mComponentName);
}

bool OpenIfAboutPanel(SmartComponent* component)
{
    auto* panel = dynamic_cast<AboutPanel*>(component);
    if (panel == nullptr)
        return false;
    panel->OpenComponent(std::string());
    return true;
}
} // namespace JuceKelvoraLib::DeclarativeUI
