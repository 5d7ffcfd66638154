// The product's parameters in the scratch bundle, and the controller that holds them.

#include "ProductController.h"
#include "FuzzSupport.h"
#include "ScratchBundle.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include "wrapperlib/src/actions/ActionDescription.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#ifndef VEXO_FUZZ_RESOURCES
#error "VEXO_FUZZ_RESOURCES names the product's resources folder"
#endif

namespace VexoFuzz
{
namespace
{
std::string ProductDescription()
{
    std::ifstream file(std::string(VEXO_FUZZ_RESOURCES) + "/Vexo V.xml", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A stream that failed to open reads as empty without throwing, so this one test covers both a
    // missing and an empty description.
    if (text.empty())
        std::abort();
    return text;
}
} // namespace

void LoadProductParameters()
{
    // The static's initialiser does the work, so later calls return at once. It either yields true
    // or aborts, so no caller goes on without the descriptors.
    static const bool loaded = [] {
        ResetScratchBundle();
        const std::string path = WriteScratchFile(std::string(kResources) + "Vexo V.xml", ProductDescription());
        WrapperLib::ContentLoader loader(0, {});
        if (loader.Load(path, "fuzz host") != Kelvora::MultiThreadLoader::kLoaded)
            std::abort();
        return true;
    }();
    (void)loaded;
}

// LoadProductParameters must have run before, because the parameters are built from the descriptor
// tables it fills.
ActionsController::ActionsController()
{
    GetSlots()[0].mInstrumentIndex = JuceKelvoraLib::kThisInstrumentId;
    if (!CreateAndAddAllParameters(0, 0))
        std::abort();
    // The host parameters are walked by index but held by id; an index without info is skipped.
    for (Steinberg::int32 index = 0; index < getParameterCount(); ++index)
    {
        Steinberg::Vst::ParameterInfo info{};
        if (getParameterInfo(index, info) == Steinberg::kResultOk)
            Hold(FindParam(info.id));
    }
    // The slot's internal parameters are recorded from its own list, so TakeActionsDown restores
    // them as well.
    for (const auto& parameter : GetSlots()[0].mInternalParameters)
        Hold(parameter.get());
}

void ActionsController::TakeActionsDown()
{
    // The actions go before any value is put back, so none of them is still in the slot when the
    // values below change.
    WrapperLib::ActionDescription::SSlotActions& actions = GetSlots()[0].mActions;
    // Last first, as the controller empties a slot.
    while (!actions.mActions.empty())
        actions.mActions.pop_back();
    actions.mSamplesManager.reset();
    for (const SHeld& held : mHeld)
    {
        // Only what differs is written: a default held as 0.5 and now 0.2 is set to 0.5 again, an
        // unchanged one is left alone. The default comes before the value, so the value has the
        // last word.
        if (held.mParameter->GetDefaultValue() != held.mDefault)
            SetParamDefaultValue(held.mParameter->GetId(), held.mDefault);
        if (!(held.mParameter->GetValue() == held.mValue))
            SetParamValue(WrapperLib::kSourceProgrammatic, held.mParameter->GetId(), held.mValue);
    }
}

// Null is ignored, so a failed FindParam needs no check by the caller. The pointer is not owned:
// the parameter must live as long as this controller uses mHeld.
void ActionsController::Hold(WrapperLib::ParamInterface* parameter)
{
    if (parameter != nullptr)
        mHeld.push_back({parameter, parameter->GetValue(), parameter->GetDefaultValue()});
}
} // namespace VexoFuzz
