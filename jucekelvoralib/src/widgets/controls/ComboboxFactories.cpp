// The registry's factories of the combo boxes.

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/controls/Combobox.h"
#include "jucekelvoralib/src/widgets/controls/ComboboxCustom.h"

namespace JuceKelvoraLib::DeclarativeUI
{
// args.mShared must point to a live object, since it is dereferenced here.
SmartComponent* CreateCombobox(const SWidgetArgs& args)
{
    return Combobox::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}

// Create gives up its unique_ptr, so the caller owns the box; a panel that cannot be found throws
// CException.
SmartComponent* CreateComboboxCustom(const SWidgetArgs& args)
{
    return ComboboxCustom::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
