#pragma once

// The remote console's narrow way into the plug-in: the descriptors, the values, the
// stand-alone host's MIDI and the preset browser. The controller implements it; tests fake it.

#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/ParamValue.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/IRemoteConsoleLookups.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace WrapperLib
{
class IConsoleHost
{
public:
    virtual ~IConsoleHost() = default;

    // Descriptors. "_Slot<n>_<name>" reaches slot n; the id is a full one.
    virtual bool FindParamIdByPrefixedName(std::string_view name, uint32_t& outId) const = 0;
    // The slot-local id (bit 31 for an internal parameter).
    virtual bool FindParamIdByName(uint32_t slot, std::string_view name, uint32_t& outId) const = 0;
    virtual const ParamDescriptor& GetDescriptorFromParamId(uint32_t paramId) const = 0;
    // The instance's own mapping of the parameter (a layout may change it): the console's
    // ranges and values go through it.
    virtual const MappingTools::PotardMapping& GetParamMapping(uint32_t paramId) const
    {
        return GetDescriptorFromParamId(paramId).mMapping;
    }
    // Throws std::out_of_range for a missing or empty slot.
    virtual const InstrumentParamDesc& GetInstrumentParamDesc(uint32_t slot) const = 0;

    // The change road, with the console's source 2.
    virtual int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) = 0;
    // A host parameter's float; an internal one's stored bytes (no bytes when no parameter
    // has the id).
    virtual ParamValue GetCurrentParamValue(uint32_t paramId) const = 0;

    virtual bool IsStandaloneHostAttached() const = 0;
    // One whole MIDI message for the stand-alone host.
    virtual void SendMidiToStandaloneHost(const uint8_t* bytes, size_t size) = 0;

    // The preset manager's browser, null while there is none.
    virtual JuceKelvoraLib::IRemoteConsoleLookups* GetConsolePresetBrowser() = 0;
};
} // namespace WrapperLib
