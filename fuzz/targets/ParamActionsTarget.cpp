// The parameter-action description of a slot ("_actions.xml") and one file it includes
// ("included_actions.xml", after the part separator), built into a controller that holds the
// product's own parameters (resources/Vexo V.xml), so that the actions meet real parameters:
// discrete and continuous ones, data parameters, the macros' mapping parameters.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/actions/ActionDescription.h"
#include "wrapperlib/src/actions/ActionIncludes.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "enginelib/src/Params/ParamValue.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include "basictools/Resources.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef VEXO_FUZZ_RESOURCES
#error "VEXO_FUZZ_RESOURCES names the product's resources folder"
#endif

namespace VexoFuzz
{
namespace
{
const char* const kResources = "Vexo V.vst3/Contents/Resources/";

std::string ProductDescription()
{
    std::ifstream file(std::string(VEXO_FUZZ_RESOURCES) + "/Vexo V.xml", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text.empty())
        std::abort();
    return text;
}

// Lays the product's description out in the scratch bundle and reads it into the process's
// descriptor tables, once; each controller then builds its parameters from them. The tables
// start empty: a process that runs several targets (the fuzz benchmark) may hold another
// target's description, and a second description is not read into a filled table.
void LoadProductParameters()
{
    static const bool loaded = [] {
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
        CSingleton<Kelvora::Resources>::DeleteInstance();
        Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
        resources.InitPaths(ScratchFolder() + "Vexo V.vst3/Contents/x86_64-linux/Vexo V.so");
        resources.SetResourcesFolder(ScratchFolder() + kResources);
        const std::string path = WriteScratchFile(std::string(kResources) + "Vexo V.xml", ProductDescription());
        WrapperLib::ContentLoader loader(0, {});
        if (loader.Load(path, "fuzz host") != Kelvora::MultiThreadLoader::kLoaded)
            std::abort();
        return true;
    }();
    (void)loaded;
}

// One controller with the product's parameters for the whole run: making one costs the
// 2000-odd host parameters of the main slot, too slow to repeat for every input. Each input's
// actions are taken down after it, and every parameter's value and default put back as they
// were, so that every input meets the same controller.
class ActionsController : public WrapperLib::BaseController
{
public:
    ActionsController()
    {
        GetSlots()[0].mInstrumentIndex = JuceKelvoraLib::kThisInstrumentId;
        if (!CreateAndAddAllParameters(0, 0))
            std::abort();
        for (Steinberg::int32 index = 0; index < getParameterCount(); ++index)
        {
            Steinberg::Vst::ParameterInfo info{};
            if (getParameterInfo(index, info) == Steinberg::kResultOk)
                Hold(FindParam(info.id));
        }
        for (const auto& parameter : GetSlots()[0].mInternalParameters)
            Hold(parameter.get());
    }

    void TakeActionsDown()
    {
        WrapperLib::ActionDescription::SSlotActions& actions = GetSlots()[0].mActions;
        // Last first, as the controller empties a slot.
        while (!actions.mActions.empty())
            actions.mActions.pop_back();
        actions.mSamplesManager.reset();
        for (const SHeld& held : mHeld)
        {
            if (held.mParameter->GetDefaultValue() != held.mDefault)
                SetParamDefaultValue(held.mParameter->GetId(), held.mDefault);
            if (!(held.mParameter->GetValue() == held.mValue))
                SetParamValue(WrapperLib::kSourceProgrammatic, held.mParameter->GetId(), held.mValue);
        }
    }

private:
    struct SHeld
    {
        WrapperLib::ParamInterface* mParameter;
        WrapperLib::ParamValue mValue;
        float mDefault;
    };

    void Hold(WrapperLib::ParamInterface* parameter)
    {
        if (parameter != nullptr)
            mHeld.push_back({parameter, parameter->GetValue(), parameter->GetDefaultValue()});
    }

    std::vector<SHeld> mHeld;
};
} // namespace

int ParamActions(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    LoadProductParameters();
    static ActionsController* controller = new ActionsController();
    const std::vector<std::string> parts = SplitParts(data, size, 2);
    const std::string path = WriteScratchFile(std::string(kResources) + "Vexo V_actions.xml", parts[0]);
    WriteScratchFile(std::string(kResources) + "included_actions.xml", parts.size() > 1 ? parts[1] : std::string());
    try
    {
        WrapperLib::ActionDescription::CreateAndAddAllParamActions(*controller, 0, "", path);
    }
    catch (const WrapperLib::ActionDescription::IncludeRefused&)
    {
        // A refused include leaves none of the build's actions.
        if (!controller->GetSlots()[0].mActions.mActions.empty())
            std::abort();
    }
    catch (const std::exception&)
    {
    }
    controller->TakeActionsDown();
    return 0;
}
} // namespace VexoFuzz
