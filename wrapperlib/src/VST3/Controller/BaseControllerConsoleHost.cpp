// What the remote console reaches of the controller: the descriptors of this instance, the
// parameters' values, the stand-alone host's MIDI and the preset browser.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace WrapperLib
{
bool BaseController::FindParamIdByPrefixedName(std::string_view name, uint32_t& outId) const
{
    return mDescProxy.FindParamIdByPrefixedName(name, outId);
}

bool BaseController::FindParamIdByName(uint32_t slot, std::string_view name, uint32_t& outId) const
{
    return mDescProxy.FindParamIdByName(slot, name, outId);
}

const InstrumentParamDesc& BaseController::GetInstrumentParamDesc(uint32_t slot) const
{
    return mDescProxy.GetInstrumentParamDesc(slot);
}

ParamValue BaseController::GetCurrentParamValue(uint32_t paramId) const
{
    ParamInterface* parameter = LookUpParam(paramId);
    if (parameter == nullptr)
        return ParamValue(nullptr, 0);
    return parameter->GetValue();
}

bool BaseController::IsStandaloneHostAttached() const
{
    return mHardware.GetHost() != nullptr;
}

void BaseController::SendMidiToStandaloneHost(const uint8_t* bytes, size_t size)
{
    mHardware.SendMidiToHost(bytes, size);
}

JuceKelvoraLib::IRemoteConsoleLookups* BaseController::GetConsolePresetBrowser()
{
    if (mPresetManager == nullptr || !mPresetManager->HasPresetBrowserController())
        return nullptr;
    return dynamic_cast<JuceKelvoraLib::PresetBrowserController*>(&mPresetManager->GetPresetBrowserController());
}
} // namespace WrapperLib
