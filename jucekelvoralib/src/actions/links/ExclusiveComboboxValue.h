#pragma once

// Keeps an item of several list parameters held by at most one of them: an item that one
// parameter holds is disabled in the menus of the listed combo boxes; the items listed as
// non-exclusive stay enabled.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IComboboxItems;

class ExclusiveComboboxValue : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    static ExclusiveComboboxValue* Create(const XmlTools::Node* element, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    ExclusiveComboboxValue(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<uint32_t>& paramIds);
    ~ExclusiveComboboxValue() override;

    void OnParamValueChanged(uint32_t paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

private:
    struct SCombobox
    {
        DeclarativeUI::SmartComponent* mComponent = nullptr;
        IComboboxItems* mItems = nullptr;
    };

    int32_t CurrentItem(uint32_t paramId);

    std::vector<SCombobox> mComboboxes;
    std::set<int32_t> mNonExclusive;
};
} // namespace JuceKelvoraLib
