// The host state through the controller's setState, as a host hands over a project's bytes.
// A state that is refused must leave the state the controller holds as it was; one that is
// taken must come back from getState in a form that setState takes again.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace VexoFuzz
{
namespace
{
std::string KnownState()
{
    JuceKelvoraLib::PresetData preset;
    preset.mId.mName = "Known";
    preset.mId.mPack = "User";
    preset.mValues = {{"Volume", 0.25f}, {"Cutoff", 0.75f}};
    std::ostringstream text;
    JuceKelvoraLib::SavePresetDataToStream(text, preset);
    return text.str();
}

std::string GetState(WrapperLib::BaseController& controller)
{
    Steinberg::MemoryStream stream;
    if (controller.getState(&stream) != Steinberg::kResultOk)
        std::abort();
    return std::string(stream.getData(), static_cast<size_t>(stream.getSize()));
}

Steinberg::tresult SetState(WrapperLib::BaseController& controller, const std::string& bytes)
{
    Steinberg::MemoryStream stream(const_cast<char*>(bytes.data()), static_cast<Steinberg::TSize>(bytes.size()));
    return controller.setState(&stream);
}

// One controller for the whole run, holding the known state until an input replaces it.
WrapperLib::BaseController& Controller(std::string& held)
{
    static WrapperLib::BaseController* controller = [&] {
        auto* made = new WrapperLib::BaseController();
        if (SetState(*made, KnownState()) != Steinberg::kResultOk)
            std::abort();
        return made;
    }();
    if (held.empty())
        held = GetState(*controller);
    return *controller;
}
} // namespace

int HostState(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    static std::string held;
    WrapperLib::BaseController& controller = Controller(held);
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (SetState(controller, input) != Steinberg::kResultOk)
    {
        if (GetState(controller) != held)
            std::abort();
        return 0;
    }
    const std::string taken = GetState(controller);
    if (size > 0 && SetState(controller, taken) != Steinberg::kResultOk)
        std::abort();
    // Back to the known state, so that every input meets the same controller.
    if (SetState(controller, KnownState()) != Steinberg::kResultOk || GetState(controller) != held)
        std::abort();
    return 0;
}
} // namespace VexoFuzz
