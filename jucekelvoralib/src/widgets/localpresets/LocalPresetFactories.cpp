// The registry's factories of the local preset browsers and the preset strip.

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetComboboxBrowserControlled.h"
#include "jucekelvoralib/src/widgets/localpresets/MsegPresetBrowser.h"

namespace JuceKelvoraLib::DeclarativeUI
{
// The shared state is dereferenced unchecked, so args.mShared must not be null. The caller owns
// the returned component.
SmartComponent* CreateLocalPresetComboboxBrowser(const SWidgetArgs& args)
{
    return LocalPresetComboboxBrowser::Create(args.mElement, args.mComponentName, *args.mShared);
}

// Throws instead of returning null when the element names no parameter with items, so a caller has
// to expect an exception here.
SmartComponent* CreateLocalPresetComboboxBrowserControlled(const SWidgetArgs& args)
{
    return LocalPresetComboboxBrowserControlled::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateMsegPresetBrowser(const SWidgetArgs& args)
{
    return MsegPresetBrowser::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
