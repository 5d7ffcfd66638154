#pragma once

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamValue.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include "jucekelvoralib/src/DeclarativeUI/IUIHost.h"

#include "basictools/XmlTools.h"
#include "basictools/math/mapping/PotardMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class IPresetManager;
class ISampleMissingPopup;
class ISamplesManager;
namespace DeclarativeUI
{
struct SShared;
}
} // namespace JuceKelvoraLib

namespace WrapperLib
{
class InstrumentParamDescProxy;
class UndoSystem;

// The controller's services that the parameter actions and the action description reader
// use, beyond the parameter-bound operations of IParamManager; a built editor sees the
// controller only as its UI host. Message thread only.
class IBaseController : public IParamManager, public JuceKelvoraLib::DeclarativeUI::IUIHost
{
public:
    ~IBaseController() override = default;

    // Finds the description files named after the plug-in's base file name (extension
    // dropped): name + ".xml", "_actions.xml", "_gui.xml" and the hardware-controller file.
    virtual void LocateDescriptionFiles(const std::string& name) = 0;

    // Whether a stand-alone host application has attached itself through the bridge.
    virtual bool IsStandaloneHostAttached() const { return false; }

    // This instance's view of the descriptor tables; every action looks descriptors up here.
    virtual InstrumentParamDescProxy& GetDescProxy() = 0;
    // Null while the controller has none.
    virtual UndoSystem* GetUndoSystem() = 0;

    // The step SetParamValue runs before storing a value: records the change for undo under
    // the given source when recording applies. force != 0 skips the busy/enabled/restoring
    // tests.
    virtual void ExecuteSpecialCommand(int32_t source, uint32_t paramId, const ParamValue& value,
                                       int32_t force) = 0;
    // A programmatic change (source 2) an action makes for the user on the message thread,
    // such as a reset: a target that a macro drives takes it as its new base, as it takes the
    // user's own edit, or the macro's next move would bring the old value back.
    virtual int32_t SetParamValueForUser(uint32_t paramId, const ParamValue& value)
    {
        return SetParamValue(kSourceProgrammatic, paramId, value);
    }

    // The controller's parameters-modifier part: the current value as a float (data gives 0
    // after a log line), and as bytes (size 0 and null for an unknown id).
    virtual float GetParamValue(uint32_t paramId) = 0;
    virtual void GetParamData(uint32_t paramId, uint64_t& size, const void*& data,
                              bool& modified) = 0;

    // A fresh change-source number, from the counter RegisterController uses.
    virtual int32_t NewSourceId() = 0;

    // The preset manager reports a preset load; false when the controller has none.
    virtual bool IsPresetManagerLoading() const = 0;
    // False while the host's initialize runs: no change reaches a processor or the host then.
    virtual bool IsInitialized() const { return true; }
    // For actions that follow whole presets; null while the controller has none.
    virtual JuceKelvoraLib::IPresetManager* GetPresetManager() { return nullptr; }
    // The slot's interface (editor or instrument view) is being built.
    virtual bool IsBuildingInterface(uint32_t slot) const = 0;

    // What one instance shows of a parameter. The descriptor tables are shared by every
    // instance of the process and read by the audio thread, so the name, mapping and unit are
    // kept as this instance's overrides in the descriptor view (SetNameOverride,
    // SetMappingOverride, SetUnitOverride) and in the parameter object; the shared
    // descriptor is never rewritten. Renaming a host parameter of an initialised controller
    // tells the host that titles changed.
    virtual void SetParamName(uint32_t paramId, const std::string& name) = 0;
    virtual void SetParamDefaultValue(uint32_t paramId, float value) = 0;
    virtual void SetParamMapping(uint32_t paramId, const MappingTools::PotardMapping& mapping) = 0;
    virtual void SetParamUnit(uint32_t paramId, const std::string& unit) = 0;

    // Building the actions of the action description (ActionDescription.h holds the shared
    // reading). slot * 60000 + the slot-local id of a name, or 0xFFFFFFFF.
    virtual ParamIdFromName GetFunParamNameToId(uint32_t slot) = 0;
    // Builds the actions declared by the node's children into the slot; reached again for
    // included files.
    virtual void BuildActionsNode(uint32_t slot, const XmlTools::Node* node,
                                  JuceKelvoraLib::DeclarativeUI::SShared& shared) = 0;
    // The product's factory for element names the framework does not know; leaves out empty
    // when it does not know the name either.
    virtual void CreateParamAction(std::unique_ptr<IParamAction>& out, uint32_t slot,
                                   const XmlTools::Node* node,
                                   JuceKelvoraLib::DeclarativeUI::SShared& shared,
                                   const ParamIdFromName& paramIdFromName) = 0;
    // The slot's samples manager from a "samplesmanager" element.
    virtual std::unique_ptr<JuceKelvoraLib::ISamplesManager> CreateSamplesManager(
        const XmlTools::Node* node, const std::string& name, const ParamIdFromName& paramIdFromName,
        int32_t instrumentIndex, bool flag) = 0;
    // The editor's missing-sample popup; null while it does not exist.
    virtual JuceKelvoraLib::ISampleMissingPopup* GetSampleMissingPopup() = 0;
};
} // namespace WrapperLib
