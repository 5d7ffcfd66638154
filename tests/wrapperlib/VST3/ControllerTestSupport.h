#pragma once

// Controller tests: a plug-in installed as a bundle in a temporary folder (the resource
// folders derived from its binary), the logger writing to a sink, and a controller that
// counts its destructions.

#include "CoreTestSupport.h"
#include "tests/support/Waits.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ControllerTest
{
class ProbeController : public WrapperLib::BaseController
{
public:
    explicit ProbeController(int* destroyed = nullptr) : mDestroyed(destroyed) {}
    ~ProbeController() override
    {
        if (mDestroyed != nullptr)
            ++*mDestroyed;
    }

    using BaseController::mPlugView;

private:
    int* mDestroyed;
};

class ControllerFixture : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\ndescription debug\ninit debug\nexit debug\ninternal debug\n"
                  "parameters debug\n");
        CSingleton<Resources>::DeleteInstance();
        CSingleton<Resources>::Instance()->InitPaths(mBinary);
    }

    void TearDown() override
    {
        CSingleton<Resources>::DeleteInstance();
        LogTest::TearDown();
    }

    // Writes a file below the temporary folder.
    void Place(const std::string& relative, const std::string& text = "<rootnode/>")
    {
        const std::string path = mDir.File(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CoreTest::WriteFile(path, text);
    }

    // The sink's lines that contain text.
    std::vector<std::string> Logged(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.File("xdg")};
    const std::string mBundle = "Plug-Ins/Vexo V.vst3";
    const std::string mBinary = mDir.File(mBundle + "/Contents/x86_64-linux/Vexo V.so");
    // Relative to the temporary folder, with the trailing "/".
    const std::string mResources = mBundle + "/Contents/Resources/";
};
} // namespace ControllerTest

// --- Message-listener tests: a controller with its listener, whose parameter changes and
// preset applications are recorded, and whose reserved parameters and slot parameters the
// test provides.

#include "wrapperlib/src/VST3/Controller/BaseControllerMessageListener.h"

#include "enginelib/src/Params/BaseParameter.h"
#include "enginelib/src/Params/IParamListener.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"

#include <juce_events/juce_events.h>

#include <map>
#include <stdexcept>

namespace ControllerTest
{
// The text of the out-of-range error the call throws, "" when it throws none.
template <class Call>
std::string OutOfRangeText(Call call)
{
    try
    {
        call();
    }
    catch (const std::out_of_range& error)
    {
        return error.what();
    }
    return "";
}

// A parameter that keeps its value and nothing else.
class PlainParameter : public WrapperLib::BaseParameter
{
public:
    PlainParameter(uint32_t id, const std::string& name) : BaseParameter(id, name, false, {}, "", 0.0f) {}
    const WrapperLib::ParamValue& GetValue() override { return mValue; }
    void SetValue(const WrapperLib::ParamValue& value, int32_t /*source*/) override { mValue = value; }
};

struct SNotification
{
    uint32_t mId;
    int32_t mSource;
    bool operator==(const SNotification& other) const { return mId == other.mId && mSource == other.mSource; }
};

class NotificationRecorder : public WrapperLib::IParamListener
{
public:
    void ParamChangedNotification(uint32_t paramId, const WrapperLib::ParamValue& /*value*/, int32_t source) override
    {
        mCalls.push_back({paramId, source});
    }
    std::vector<SNotification> mCalls;
};

// Records what the controller tells the host: edits and restarts. Lives on the stack, so
// it counts no references.
class HostRecorder : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Vst::IComponentHandler::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            *obj = this;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        mCalls.push_back("begin " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        mCalls.push_back("perform " + std::to_string(id) + " " + std::to_string(value));
        return mAnswer;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        mCalls.push_back("end " + std::to_string(id));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        mRestarts.push_back(flags);
        return Steinberg::kResultOk;
    }

    std::vector<std::string> mCalls;
    std::vector<Steinberg::int32> mRestarts;
    Steinberg::tresult mAnswer = Steinberg::kResultOk; // what performEdit answers
};
using RestartRecorder = HostRecorder;

class MessageProbeController : public ProbeController
{
public:
    struct SChange
    {
        int32_t mSource;
        uint32_t mId;
        WrapperLib::ParamValue mValue;
        bool mOnMessageThread;
    };
    struct SApplication
    {
        const JuceKelvoraLib::PresetData* mPreset;
        bool mFlag;
        bool mSelectionSuspended;
    };

    MessageProbeController()
    {
        GetMessaging().Start();
    }

    int32_t SetParamValue(int32_t source, uint32_t paramId, const WrapperLib::ParamValue& value) override
    {
        mChanges.push_back({source, paramId, value, juce::MessageManager::existsAndIsCurrentThread()});
        return 0;
    }
    WrapperLib::ParamInterface* GetReservedInternalParam(int32_t index, int32_t slot) override
    {
        const auto found = mReserved.find(index);
        if (slot != 0 || found == mReserved.end())
            throw std::out_of_range("ParamInterface for reserved internal " + std::to_string(index) + " not found");
        return found->second;
    }
    bool setStateFromPresetData(const JuceKelvoraLib::PresetData& preset, bool flag) override
    {
        mApplications.push_back({&preset, flag, GetParamMappingMgr().IsPartSelectionSuspended()});
        if (mFailApplication)
            throw std::runtime_error("broken preset data");
        return true;
    }

    using BaseController::mHostName;
    using BaseController::mInitPreset;
    using BaseController::mSampleRateWarningNotNeeded;

    std::vector<SChange> mChanges;
    std::vector<SApplication> mApplications;
    std::map<int32_t, WrapperLib::ParamInterface*> mReserved;
    bool mFailApplication = false;
};

class MessagesFixture : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        Configure("LogInRelease 1\ndescription debug\ninit debug\ninternal debug\nparameters debug\n"
                  "message debug\nstate debug\npreset debug\ngui debug\n");
        // The controller's descriptor view keeps the address of table 0.
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
        mController = new MessageProbeController;
    }

    void TearDown() override
    {
        mController->release();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
        ControllerFixture::TearDown();
    }

    static WrapperLib::InstrumentParamDesc& Table(uint32_t instrument)
    {
        WrapperLib::InstrumentParamDescArray::Instance()->EnsureCount(instrument + 1);
        return WrapperLib::InstrumentParamDescArray::Instance()->At(instrument);
    }

    // Appends a descriptor to the table; the slot-local index.
    static uint32_t AddDescriptor(WrapperLib::InstrumentParamDesc& table, const std::string& name, uint64_t flags,
                                  bool isVst, WrapperLib::ItemList* items = nullptr)
    {
        WrapperLib::ParamDescriptor descriptor;
        descriptor.mName = name;
        descriptor.mDisplayName = name;
        descriptor.mFlags = flags;
        descriptor.mItemList = items;
        descriptor.mHasItems = items != nullptr;
        if (isVst)
        {
            table.AddVstParamDescriptor(descriptor);
            return table.GetVstParamCount() - 1;
        }
        table.AddInternalParamDescriptor(descriptor);
        return table.GetInternalParamCount() - 1;
    }

    MessageProbeController* mController = nullptr;
};
} // namespace ControllerTest
