#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace WrapperLib
{
class BaseController;

// Keeps the maker's hardware controllers in step with the parameters, over their MIDI
// output. Owned by the plug-in controller; no controller description is loaded and no
// output is open until initialisation sets it up.
class OutputMidiManager
{
public:
    explicit OutputMidiManager(BaseController* owner) : mOwner(owner) {}
    virtual ~OutputMidiManager() = default;
    OutputMidiManager(const OutputMidiManager&) = delete;
    OutputMidiManager& operator=(const OutputMidiManager&) = delete;

    BaseController* GetOwner() const { return mOwner; }

    // Until the hardware controllers exist these do nothing, so that the plug-in
    // controller's start-up and shut-down run their whole order.
    static std::vector<std::string> ParseControllerNames(const std::string& /*path*/) { return {}; }
    void LoadControllersFile(const std::string& /*path*/, const std::function<void()>& /*onChanged*/) {}
    template <class Assignments>
    void SelectControllerForPort(Assignments& /*assignments*/)
    {
    }
    void Initialize() {}
    // Empty when no controller is connected.
    std::string DetectConnectedController() { return {}; }
    void Terminate() {}
    void SendControllerInit(const std::string& /*configurationName*/) {}
    // The controller made current when the description is loaded; empty before.
    const std::string& GetDefaultControllerName() const { return mDefaultControllerName; }

    // The known hardware controllers: a name and the device names it shows up under.
    // A parameter the controller's description sends to the hardware; kinds 0 and 1 carry
    // values.
    struct SOutputEntry
    {
        int32_t mKind = 0;
        uint32_t mParamId = 0;
    };
    struct SControllerRecord
    {
        std::string mName;
        std::vector<std::string> mDeviceNames;
        // The hardware shows the values of the parameters its controls move.
        bool mDisplayValues = false;
        std::vector<SOutputEntry> mOutputEntries{};
    };
    // Sends nothing until the hardware controllers exist; the observer (tests) hears each entry.
    using ActionObserver = std::function<void(const SOutputEntry&, float)>;
    void SetActionObserver(ActionObserver observer) { mActionObserver = std::move(observer); }
    void ExecuteAction(const SOutputEntry& entry, float value)
    {
        if (mActionObserver)
            mActionObserver(entry, value);
    }
    void SetControllerRecords(std::vector<SControllerRecord> records) { mRecords = std::move(records); }
    const SControllerRecord* FindController(const std::string& name) const
    {
        for (const SControllerRecord& record : mRecords)
            if (record.mName == name)
                return &record;
        return nullptr;
    }
    // Makes the controller current; its connected device is not known until one connects.
    void SetCurrentController(const std::string& name)
    {
        if (name != mCurrentController)
            mConnectedDevice.clear();
        mCurrentController = name;
    }
    const std::string& GetCurrentController() const { return mCurrentController; }
    // The controller whose device names hold the device becomes current; false when none does.
    bool OnDeviceConnected(const std::string& device)
    {
        for (const SControllerRecord& record : mRecords)
            for (const std::string& name : record.mDeviceNames)
                if (name == device)
                {
                    mCurrentController = record.mName;
                    mConnectedDevice = device;
                    return true;
                }
        return false;
    }
    // The connected device of the current controller, else the first device name of its
    // record, else "".
    std::string GetAnnouncedDeviceName() const
    {
        if (!mConnectedDevice.empty())
            return mConnectedDevice;
        const SControllerRecord* record = FindController(mCurrentController);
        return record != nullptr && !record->mDeviceNames.empty() ? record->mDeviceNames.front() : std::string();
    }

private:
    BaseController* mOwner;
    std::string mDefaultControllerName;
    std::vector<SControllerRecord> mRecords;
    std::string mCurrentController;
    std::string mConnectedDevice;
    ActionObserver mActionObserver;
};
} // namespace WrapperLib
