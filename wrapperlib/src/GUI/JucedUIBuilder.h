#pragma once

// The UI builder the plug-in uses: parameter names of the layout resolve to the instance's
// parameter ids, bound widgets get GUI parameter controllers, and the plug-in-level widgets
// "param-selector", "macro-content-panel", "macro-range-display" and "midi-port-choice" are
// built here.

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;
class IPresetManager;
} // namespace JuceKelvoraLib

namespace WrapperLib
{
class IMidiPortChoice;
class IParamManager;
class InstrumentParamDescProxy;
class ParamMappingMgr;

// What the builder takes from the plug-in controller. The controller's library sits above this
// one, so the controller hands its parts (GetUIBuilderParts, beside the controller) rather than
// itself.
struct SUIBuilderParts
{
    IParamManager* mParamManager = nullptr;
    InstrumentParamDescProxy* mDescriptors = nullptr;
    ParamMappingMgr* mMappingManager = nullptr;
    JuceKelvoraLib::IPresetManager* mPresetManager = nullptr;
    JuceKelvoraLib::IMidiAssignmentManager* mMidiAssignmentManager = nullptr;
    IMidiPortChoice* mMidiPorts = nullptr;
};

class JucedUIBuilder : public JuceKelvoraLib::DeclarativeUI::UIBuilder
{
public:
    // Slot ids are slot * kSlotIdStride + the slot-local id.
    static constexpr uint32_t kSlotIdStride = 60000;

    JucedUIBuilder(const SUIBuilderParts& parts, int32_t slotIndex,
                   JuceKelvoraLib::DeclarativeUI::SmartComponent* rootComponent);
    ~JucedUIBuilder() override;

    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t paramId, JuceKelvoraLib::DeclarativeUI::SmartComponent* owner,
        JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override;
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t paramId) override;
    // Writes "param.txt" in the user's desktop folder: one line per parameter of the slot, then
    // its value names. A developer's request; a missing folder is silent.
    void DumpParametersInfos(bool includeMidiCCHelpers) override;
    JuceKelvoraLib::DeclarativeUI::SmartComponent* CreateCustomWidget(const XmlTools::Node* element,
                                                                      const std::string& componentName) override;
    void* CreateCustomObject(const XmlTools::Node* element, const std::string& name, bool& handled) override;
    uint32_t GetParamIdFromName(const std::string& componentName, const std::string& paramName,
                                bool& isInternal) override;

    // The dump's text, as DumpParametersInfos writes it.
    std::string ParametersInfosText(bool includeMidiCCHelpers);

protected:
    // The browser's instruments (the layout's "database" node, checked against the catalogue
    // at start) as catalogue keys; false while the preset manager has no browser.
    bool GetPresetStateInstruments(std::vector<std::string>& entries) override;

private:
    IParamManager* mParamManager;
    InstrumentParamDescProxy* mParamDescriptors;
    ParamMappingMgr* mMappingManager;
    IMidiPortChoice* mMidiPorts;
    const uint32_t mSlotIndex;
};
} // namespace WrapperLib
