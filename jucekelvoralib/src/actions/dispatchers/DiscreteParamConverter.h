#pragma once

// A discrete converter whose index is a discrete parameter's current item: it emits the
// entry of that item when the parameter changes, and its slots select an item. The second
// form binds two parameters and emits the first integer of the entry the first selects with
// the second integer of the entry the second selects.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/actions/dispatchers/DiscreteSignalConverter.h"

namespace JuceKelvoraLib
{
class DiscreteParamConverter : public DeclarativeUI::IViewControlled, public DiscreteSignalConverter
{
public:
    static DiscreteParamConverter* Create(const XmlTools::Node* element, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    DiscreteParamConverter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           uint32_t paramId, EType type, const std::vector<SChildInfo>& table);
    DiscreteParamConverter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           uint32_t paramId, uint32_t secondParamId, EType type, const std::vector<SChildInfo>& table);

    void OnParamValueChanged(uint32_t paramId) override;
    void onAllGUILoaded() override;

    // Selects that item of each bound parameter that has it, with notification.
    void SetParamValue(int index);
    void ConvertAndSignalParam();

    void SetSignalOnParamChanged(bool on) { mSignalOnParamChanged = on; }

private:
    // Fills an empty "int" or "string" table from the parameter, checks the parameters and
    // registers the slots.
    void CompleteAndCheck();
    int CurrentIndex(uint32_t paramId);

    bool mTwoParams;
    bool mSignalOnParamChanged = true;
};
} // namespace JuceKelvoraLib
