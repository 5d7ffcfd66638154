#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"

#include "jucekelvoralib/src/Catalogue/CatalogueRows.h"
#include "jucekelvoralib/src/Catalogue/WidgetClasses.h"

namespace JuceKelvoraLib::Catalogue
{
const DeclarativeUI::ElementTable& BuiltInElements()
{
    using namespace DeclarativeUI;
    static const ElementTable table = [] {
        SElementHooks hooks;
        hooks.mIsSliderElementName = &DeclarativeUI::IsSliderElementName;
        hooks.mCreateSlider = &CreateSliderView;
        hooks.mOpenIfAboutPanel = &OpenIfAboutPanel;
        hooks.mFocusIfSearchBar = &FocusIfSearchBar;
        hooks.mConnectConverterSource = &ConnectConverterSource;
        hooks.mConnectConverterDestination = &ConnectConverterDestination;
        hooks.mBuildTabbedGroup = &BuildTabbedGroup;
        hooks.mBuildSharedComponent = &BuildSharedWidgets;
        return ElementTable(BuiltInWidgetRows(), BuiltInActionRows(), hooks);
    }();
    return table;
}
} // namespace JuceKelvoraLib::Catalogue
