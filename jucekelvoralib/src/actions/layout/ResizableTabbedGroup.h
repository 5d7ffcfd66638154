#pragma once

// A tabbed group whose base component follows the size of the page it selects.

#include "jucekelvoralib/src/actions/layout/ResizableTabbedGroupBase.h"
#include "jucekelvoralib/src/actions/layout/TabbedGroup.h"

namespace JuceKelvoraLib
{
class ResizableTabbedGroup : public TabbedGroup, public ResizableTabbedGroupBase
{
public:
    // Reads the group's attributes; the base is set apart (SetBaseComponent or a layout's
    // base attributes).
    static ResizableTabbedGroup* Create(const XmlTools::Node* element, const std::string& name,
                                        DeclarativeUI::SShared& shared);

    explicit ResizableTabbedGroup(const std::string& name);

    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void SetSelectedIndex(int index, bool byClick) override;
    void SetToggle(bool on) override;
};
} // namespace JuceKelvoraLib
