/*
 * Tests fill the owner with parameters and descriptors by id, the manager looks them up through
 * the owner interface, and what the manager sends back is counted or listed in public fields for
 * the tests to read. An id that was never added gives null as a parameter and a shared default as
 * a descriptor. The pointers and references handed out lead into the owner's own maps, so the
 * owner has to outlive their users.
 */
#pragma once

// A plug-in controller as the output manager sees it: a few parameters and their descriptors.

#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "enginelib/src/Params/BaseParameter.h"
#include "enginelib/src/Params/ParamDescriptor.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MidiTest
{
// A parameter with its name and items, holding the float 0.
class PlainParam : public WrapperLib::BaseParameter
{
public:
    PlainParam(uint32_t id, const std::string& name, const std::vector<std::string>& items)
        : BaseParameter(id, name, !items.empty(), items, "", 0.0f)
    {
    }
    const WrapperLib::ParamValue& GetValue() override { return mValue; }
    void SetValue(const WrapperLib::ParamValue& value, int32_t) override { mValue = value; }

private:
    WrapperLib::ParamValue mValue;
};

class OwnerFake : public WrapperLib::IOutputMidiOwner
{
public:
    void AddParam(uint32_t id, const std::string& name, const std::vector<std::string>& items = {})
    {
        // Adding an id again frees the earlier parameter, and a pointer from LookUpParam to it is
        // then dangling.
        mParams[id] = std::make_unique<PlainParam>(id, name, items);
    }
    // A linear mapping over min..max; the scale factor of the RPN senders.
    void AddDescriptor(uint32_t id, float min, float max, float rpnScale = 1.0f, bool flipped = false)
    {
        WrapperLib::ParamDescriptor& descriptor = mDescriptors[id];
        descriptor.mMapping = Kelvora::MappingTools::PotardMapping(1, -1, min, max, 1.0f, 0.5f);
        // Set after the line above, since that assignment replaces the whole mapping.
        descriptor.mMapping.flipped = flipped;
        descriptor.mRpnScaleFactor = rpnScale;
    }

    WrapperLib::ParamInterface* LookUpParam(uint32_t paramId) const override
    {
        const auto found = mParams.find(paramId);
        return found != mParams.end() ? found->second.get() : nullptr;
    }
    const WrapperLib::ParamDescriptor& GetParamDescriptor(uint32_t paramId) const override
    {
        const auto found = mDescriptors.find(paramId);
        return found != mDescriptors.end() ? found->second : mDefault;
    }
    // The instance's own mapping where one is set, else the descriptor's.
    const Kelvora::MappingTools::PotardMapping& GetParamMapping(uint32_t paramId) const override
    {
        const auto own = mOwnMappings.find(paramId);
        return own != mOwnMappings.end() ? own->second : GetParamDescriptor(paramId).mMapping;
    }
    void SendValuesToHardware() override { ++mValueWalks; }
    bool IsLoadingOrBusy() const override { return mBusy; }
    uint32_t GetFirstMidiCcHelperIndex() const override { return mFirstHelper; }
    void SetParamNormalizedFromDevice(uint32_t index, double value) override
    {
        // The thread is asked during the call itself; afterwards the list could no longer tell
        // where a change was delivered.
        mDeviceChanges.push_back({index, value, juce::MessageManager::getInstance()->isThisTheMessageThread()});
    }

    struct SDeviceChange
    {
        uint32_t mIndex;
        double mValue;
        bool mOnMessageThread;
    };

    std::map<uint32_t, Kelvora::MappingTools::PotardMapping> mOwnMappings;
    int mValueWalks = 0;
    bool mBusy = false;
    // Control numbers are counted from here: with 5000, Control Change 74 arrives in
    // mDeviceChanges as index 5074.
    uint32_t mFirstHelper = 0xFFFFFFFFu;
    std::vector<SDeviceChange> mDeviceChanges;

private:
    std::map<uint32_t, std::unique_ptr<PlainParam>> mParams;
    std::map<uint32_t, WrapperLib::ParamDescriptor> mDescriptors;
    WrapperLib::ParamDescriptor mDefault;
};
} // namespace MidiTest
