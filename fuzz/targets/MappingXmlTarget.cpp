// The mapping file ("mapping.pref.xml" in the resources folder) as the mapping manager reads
// it at start-up, against a slot of one macro.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParameterDescriptors.h"

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Resources.h"

#include <stdexcept>
#include <string>

namespace VexoFuzz
{
namespace
{
// A controller without parameters: the loading looks its reserved parameters up and finds none.
class NoParameters : public WrapperLib::IParamManager
{
public:
    // A reference has to be returned and there is no object to give, so this throws.
    // std::logic_error derives from std::exception, so the handler around InitializeSlot in
    // MappingXml takes it.
    JuceKelvoraLib::IMidiAssignmentManager& GetMidiAssignmentManager() override { throw std::logic_error("none"); }
    void SetLastSelectedParameterId(uint32_t, bool, bool, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    void ClearSelectedParamIdForMidiAssignment() override {}
    uint32_t MIDICCAssignmentParamChanged() override { return WrapperLib::kInvalidParamId; }
    void BeginParamEdit(int32_t, uint32_t) override {}
    void EndParamEdit(int32_t, uint32_t) override {}
    int32_t SetParamValue(int32_t, uint32_t, const WrapperLib::ParamValue&) override { return 0; }
    void NotifyGuiValueChanged(uint32_t, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    void NotifyGuiBeginEdit(uint32_t, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    void NotifyGuiEndEdit(uint32_t, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    int32_t RegisterController(uint32_t, WrapperLib::IParamListener*) override { return 10; }
    void UnregisterController(uint32_t, WrapperLib::IParamListener*) override {}
    void ChangeRegisteredController(WrapperLib::IParamListener*, uint32_t, uint32_t) override {}
    // A missing parameter is reported by throwing, with the id in the text: id 7 gives
    // "ParamInterface 7 not found".
    WrapperLib::ParamInterface* GetParamInterface(uint32_t id) override
    {
        throw std::out_of_range("ParamInterface " + std::to_string(id) + " not found");
    }
    // Null here, while the lookups on either side throw, so the code under test meets both forms
    // of a missing parameter.
    WrapperLib::ParamInterface* GetInternalParam(int32_t, int32_t) override { return nullptr; }
    WrapperLib::ParamInterface* GetReservedInternalParam(int32_t index, int32_t) override
    {
        throw std::out_of_range("ParamInterface for reserved internal " + std::to_string(index) + " not found");
    }
    bool IsPresetLoading() const override { return false; }
    bool IsRestoringState() const override { return false; }
};

class NoMidiLearn : public JuceKelvoraLib::MidiConfigManager
{
};

// The instrument table of the slot: one macro with two mapping parameters, built once into
// fresh tables (a process that runs several targets, the fuzz benchmark, may hold another
// target's description).
WrapperLib::InstrumentParamDescProxy& Descriptors()
{
    // The lambda runs on the first call only. The proxy is never deleted, so it outlives every
    // manager built on it.
    static WrapperLib::InstrumentParamDescProxy* proxy = [] {
        // The old tables must go before Instance() is called, otherwise the reference below would
        // belong to the description being replaced.
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
        auto& tables = *WrapperLib::InstrumentParamDescArray::Instance();
        tables.EnsureCount(1);
        WrapperLib::InstrumentParamDesc& table = tables.At(0);
        WrapperLib::ParamDescriptor macro;
        macro.mName = "Macro 1";
        macro.mMappable = true;
        // The count matches the two names in the loop below, and mMappingParamName is the first of
        // them. Change the three together.
        macro.mNbMapping = 2;
        macro.mMappingParamName = "Macro1_Mapped1";
        table.AddVstParamDescriptor(macro);
        for (const char* name : {"Macro1_Mapped1", "Macro1_Mapped2"})
        {
            // A new descriptor on each pass, so nothing set for one mapping parameter carries over
            // to the next.
            WrapperLib::ParamDescriptor mapping;
            mapping.mName = name;
            mapping.mIsMappingParam = true;
            table.AddInternalParamDescriptor(mapping);
        }
        return new WrapperLib::InstrumentParamDescProxy(3);
    }();
    return *proxy;
}
} // namespace

int MappingXml(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    // Built once, since the path is the same for every input. Its last part must match the
    // "mapping/" prefix of the file written next.
    static const std::string folder = ScratchFolder() + "mapping";
    WriteScratchFile("mapping/mapping.pref.xml", std::string(reinterpret_cast<const char*>(data), size));
    // The resources folder belongs to a process-wide singleton, so it still points here after this
    // function returns. It has to be set before LoadConfig.
    CSingleton<Resources>::Instance()->SetResourcesFolder(folder);
    NoParameters parameters;
    NoMidiLearn midi;
    WrapperLib::OutputMidiManager output(nullptr);
    JuceKelvoraLib::IPresetManager presets;
    // Declared last and so destroyed first, while the parameters, MIDI configuration and output it
    // was given still exist.
    WrapperLib::ParamMappingMgr manager(parameters, midi, Descriptors(), output);
    // Failures are logged and answered false; nothing may escape.
    manager.LoadConfig(&presets, 51);
    try
    {
        // Takes the same second argument as LoadConfig. It runs whatever LoadConfig answered, so a
        // slot is also initialised after a refused file.
        manager.InitializeSlot(0, 51);
    }
    catch (const std::exception&)
    {
    }
    // Reached after a caught exception too, so a half-initialised slot is also unloaded.
    manager.UnloadConfig();
    return 0;
}
} // namespace VexoFuzz
