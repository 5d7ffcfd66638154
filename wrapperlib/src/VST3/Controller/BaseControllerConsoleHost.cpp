// What the remote console reaches of the controller: the descriptors of this instance, the
// parameters' values, the stand-alone host's MIDI and the preset browser.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "wrapperlib/src/Remote/IConsoleHost.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

namespace WrapperLib
{
// Its descriptor lookup and SetParamValue are the controller's own.
struct BaseController::ConsoleHostHooks final : BaseController::Hooks, IConsoleHost
{
    // Only a reference is kept, so these hooks must be destroyed before the controller they point
    // to.
    explicit ConsoleHostHooks(BaseController& owner) : mOwner(owner) {}

    bool FindParamIdByPrefixedName(std::string_view name, uint32_t& outId) const override
    {
        return mOwner.mDescProxy.FindParamIdByPrefixedName(name, outId);
    }

    bool FindParamIdByName(uint32_t slot, std::string_view name, uint32_t& outId) const override
    {
        return mOwner.mDescProxy.FindParamIdByName(slot, name, outId);
    }

    const ParamDescriptor& GetDescriptorFromParamId(uint32_t paramId) const override
    {
        return mOwner.GetDescriptorFromParamId(paramId);
    }

    const MappingTools::PotardMapping& GetParamMapping(uint32_t paramId) const override
    {
        return mOwner.mDescProxy.GetParamMapping(paramId);
    }

    const InstrumentParamDesc& GetInstrumentParamDesc(uint32_t slot) const override
    {
        return mOwner.mDescProxy.GetInstrumentParamDesc(slot);
    }

    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        // Off the message thread the value goes straight to the controller, with no gesture around
        // it.
        if (!IsOnMessageThread())
            return mOwner.SetParamValue(source, paramId, value);
        // A console's set is a user's edit: the host hears it inside a gesture of its own.
        mOwner.BeginParamEdit(source, paramId);
        // The result is held back so that the gesture closes before it is returned: a set that
        // reports an error still gets its EndParamEdit.
        const int32_t result = mOwner.SetParamValue(source, paramId, value);
        mOwner.EndParamEdit(source, paramId);
        return result;
    }

    ParamValue GetCurrentParamValue(uint32_t paramId) const override
    {
        ParamInterface* parameter = mOwner.LookUpParam(paramId);
        // An id without a parameter is no error here: the caller gets a value made from a null
        // pointer and size 0, and has to expect it.
        if (parameter == nullptr)
            return ParamValue(nullptr, 0);
        return parameter->GetValue();
    }

    bool IsStandaloneHostAttached() const override { return mOwner.mHardware.GetHost() != nullptr; }

    void SendMidiToStandaloneHost(const uint8_t* bytes, size_t size) override
    {
        mOwner.mHardware.SendMidiToHost(bytes, size);
    }

    JuceKelvoraLib::IRemoteConsoleLookups* GetConsolePresetBrowser() override
    {
        // Both tests come before the getter, whose result is used at once. Null tells the console
        // that there is no browser to look into.
        if (mOwner.mPresetManager == nullptr || !mOwner.mPresetManager->HasPresetBrowserController())
            return nullptr;
        return mOwner.mPresetManager->GetPresetBrowserController().GetConsoleLookups();
    }

    BaseController& mOwner;
};

// Handed out as the base Hooks, so the struct stays private to this source; HooksAs turns it back
// into the interface.
std::unique_ptr<BaseController::Hooks> BaseController::NewConsoleHostHooks(BaseController& owner)
{
    return std::make_unique<ConsoleHostHooks>(owner);
}

// Asks through the hooks, so the controller and the console get the same answer. mConsoleHostHooks
// has to be filled before the call.
bool BaseController::IsStandaloneHostAttached() const
{
    return HooksAs<IConsoleHost>(mConsoleHostHooks).IsStandaloneHostAttached();
}
} // namespace WrapperLib
