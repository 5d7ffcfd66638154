#pragma once

// The slots' preferences: parameters flagged for the user's preferences file take their stored
// values when a slot is set up and are written back at terminate and when one of them changes;
// the main slot's file also keeps a few named settings that are not parameters. Message thread
// only. The object knows of the controller only what its hooks below offer.

#include "enginelib/src/Params/ParamValue.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/Preferences.h"

#include <cstdint>
#include <string>

namespace WrapperLib
{
// What the slot preferences need of their controller.
class ISlotPreferencesHooks
{
public:
    // The slot's preferences (of a slot that exists); null for a part slot without an instrument.
    virtual Preferences* SlotPreferences(uint32_t slot) = 0;
    // The full id of the slot's parameter of that name.
    virtual bool FindSlotParamId(uint32_t slot, const std::string& name, uint32_t& outId) const = 0;
    // A programmatic change, as undo and actions make.
    virtual void SetPreferredValue(uint32_t paramId, const ParamValue& value) = 0;
    // While the controller is not yet initialised the main processor has had no values: the
    // preferences go to it directly too.
    virtual bool MainProcessorNeedsDirectValues() const = 0;
    // False when the processor-slot manager has no slot.
    virtual bool HasMainProcessor() = 0;
    // Straight to the main processor, by the parameter's processor index.
    virtual void SendToMainProcessor(const ParamDescriptor& descriptor, float value) = 0;
    virtual void SendDataToMainProcessor(const ParamDescriptor& descriptor, const uint8_t* data, uint32_t size) = 0;

    // The slot's parameters, internal (host false) or host ones.
    virtual uint32_t PreferenceParamCount(uint32_t slot, bool host) const = 0;
    virtual bool IsPreferenceIndexOutOfRange(uint32_t slot, uint32_t index, bool host) const = 0;
    virtual const ParamDescriptor& PreferenceDescriptor(uint32_t paramId) const = 0;
    // diagnose: a missing parameter is logged.
    virtual bool PreferenceParamExists(uint32_t paramId, bool diagnose) = 0;
    virtual float PreferenceParamValue(uint32_t paramId) = 0;
    // The current raw value; data null when there is none.
    virtual void PreferenceParamData(uint32_t paramId, uint32_t& size, const void*& data) = 0;

protected:
    ~ISlotPreferencesHooks() = default;
};

class ControllerSlotPreferences
{
public:
    explicit ControllerSlotPreferences(ISlotPreferencesHooks& hooks) : mHooks(hooks) {}
    ControllerSlotPreferences(const ControllerSlotPreferences&) = delete;
    ControllerSlotPreferences& operator=(const ControllerSlotPreferences&) = delete;

    // Gives the slot's parameters the values of its loaded preferences.
    void Apply(uint32_t slot);
    // Writes one preference parameter (or, with -1, all of the slot's) and saves the file; true
    // without doing anything for an empty part slot.
    bool Save(uint32_t slot, int32_t paramId);

    // The main slot's named settings that are not parameters; the file is written by the next
    // save.
    bool GetValue(const std::string& name, int32_t& outValue) const;
    bool GetValue(const std::string& name, float& outValue) const;
    bool GetText(const std::string& name, std::string& outText) const;
    void SetValue(const std::string& name, float value);
    void SetText(const std::string& name, const std::string& text);

    // Set once the main slot's file was loaded and applied: terminate saves only then.
    bool IsLoaded() const { return mLoaded; }
    void SetLoaded(bool loaded) { mLoaded = loaded; }

private:
    void SaveOne(Preferences& preferences, uint32_t paramId);
    void SaveAll(uint32_t slot, Preferences& preferences, bool host);

    ISlotPreferencesHooks& mHooks;
    bool mLoaded = false;
};
} // namespace WrapperLib
