#pragma once

// The real plug-in in process: the product's description and processor library installed
// in a temporary bundle, a controller initialised and set up for processing as a host does,
// and blocks played through it.

#include "ControllerTestSupport.h"

#include "../../enginelib/KelvoraProcessor/Vst3ProcessDataFakes.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include "base/source/fobject.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace PresetPluginTest
{
class PluginController : public ControllerTest::ProbeController
{
public:
    // While set, every parameter change throws: a load that fails half-way.
    bool mThrowOnChange = false;

    int32_t SetParamValue(int32_t source, uint32_t paramId, const WrapperLib::ParamValue& value) override
    {
        if (mThrowOnChange)
            throw std::runtime_error("parameter change refused");
        return BaseController::SetParamValue(source, paramId, value);
    }

    // What went straight to a slot's processor by name, with whether the slot was held
    // against processing and the value of mWatchedId at that moment.
    struct SProcessorSend
    {
        uint32_t mSlot = 0;
        std::string mName;
        float mValue = 0.0f;
        bool mLocked = false;
        float mWatched = -1.0f;
    };
    std::vector<SProcessorSend> mProcessorSends;
    uint32_t mWatchedId = 0;

    bool SendToSlotProcessor(uint32_t slot, const std::string& processorName, float value) override
    {
        WrapperLib::PlugInsManager* host = GetPlugInsManager();
        // State 2: the message thread holds the slot, the audio side stays out.
        const bool locked = host != nullptr && slot < host->GetSlotCount() && host->GetSlotState(slot).load() == 2;
        mProcessorSends.push_back({slot, processorName, value, locked, GetParamValue(mWatchedId)});
        return BaseController::SendToSlotProcessor(slot, processorName, value);
    }

    const WrapperLib::OutputHWDisplay& HardwareDisplay() const { return GetHardware().GetHardwareDisplay(); }
    WrapperLib::PresetManager& Presets() { return static_cast<WrapperLib::PresetManager&>(*GetPresetManager()); }
    bool IsApplyingState() const { return GetHostState().IsApplying(); }
};

#if defined(VEXO_TEST_INSTALLATION_DIR)
// Controller: the class the fixture starts (the product's controller in the product's tests).
template <class Controller>
class PluginFixtureOf : public ControllerTest::ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        Configure("LogInRelease 1\ninit notice\npreset debug\ninternal error\n");
        ResetRegistries();
        namespace fs = std::filesystem;
        const fs::path resources = mDir.File(mResources);
        fs::create_directories(resources);
        fs::copy(VEXO_TEST_INSTALLATION_DIR, resources, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* file : {"Vexo V_gui.xml", "Vexo V_actions.xml"})
            fs::copy_file(fs::path(VEXO_RESOURCES_DIR) / file, resources / file, fs::copy_options::overwrite_existing);
        PrepareResources(resources.string());

        mController = NewController();
        mController->LocateDescriptionFiles("Vexo V.so");
        ASSERT_EQ(mController->initialize(mContext.get()), Steinberg::kResultOk) << LoggedText();
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kBlock, 48000.0};
        ASSERT_EQ(mController->setupProcessing(setup), Steinberg::kResultOk);
        ASSERT_EQ(mController->setActive(true), Steinberg::kResultOk);
        ASSERT_EQ(mController->setProcessing(true), Steinberg::kResultOk);
    }

    void TearDown() override
    {
        if (mController != nullptr)
        {
            mController->setProcessing(false);
            mController->setActive(false);
            mController->terminate();
            mController->release();
        }
        ResetRegistries();
        ControllerFixture::TearDown();
    }

    // The whole log, to tell why a start failed.
    std::string LoggedText() const
    {
        std::string text;
        for (const std::string& line : SinkLines())
            text += line + "\n";
        return text;
    }

    // Called once the installation is in place, before the controller starts.
    virtual void PrepareResources(const std::string& /*resources*/) {}
    // The controller the fixture starts.
    virtual Controller* NewController() { return new Controller; }

    static void ResetRegistries()
    {
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
    }

    // Plays one block, with a note on at its start when asked and the host's values of
    // parameters (id, normalised) at its start; the peak of its output.
    float PlayBlock(bool noteOn, const std::vector<std::pair<uint32_t, double>>& hostValues = {})
    {
        Vst3Fake::ProcessCall call(kBlock);
        for (const auto& [id, value] : hostValues)
            call.mParams.Add(id, {{0, value}});
        if (noteOn)
            call.mEvents.mEvents.push_back(Vst3Fake::EventList::NoteOn(0, 60, 1.0f, 0));
        EXPECT_EQ(mController->process(call.mData), Steinberg::kResultOk);
        float peak = 0.0f;
        for (size_t channel = 0; channel < 2; ++channel)
            for (float sample : call.mOutputs.Channel(0, channel))
                peak = std::max(peak, std::fabs(sample));
        return peak;
    }

    // The audio thread of the stress tests: 64-sample blocks with the host's automation of
    // two macros (and a note now and then), at least `minimum` blocks and on until the
    // message thread is done. At a host's pace (64 samples last 1.45 ms at 44.1 kHz): every
    // block's played values are drained on the message thread, each one publication of the
    // mappings, which an unpaced loop outruns under the thread sanitizer.
    void PlayMacroBlocks(uint32_t first, uint32_t second, int minimum, const std::atomic<bool>& editsDone,
                         std::atomic<int>& played, int& blocks)
    {
        constexpr Steinberg::int32 kMacroBlock = 64;
        Vst3Fake::ProcessCall call(kMacroBlock);
        for (int block = 0; block < minimum || !editsDone.load(); ++block, ++blocks)
        {
            call.mParams.mQueues.clear();
            call.mEvents.mEvents.clear();
            const double position = static_cast<double>(block % 100) / 100.0;
            call.mParams.Add(first, {{0, position}, {kMacroBlock / 3, 1.0 - position}, {kMacroBlock - 1, position}});
            if (block % 3 == 0)
                call.mParams.Add(second, {{0, 1.0 - position}});
            if (block % 40 == 0)
                call.mEvents.mEvents.push_back(Vst3Fake::EventList::NoteOn(0, 60, 0.8f, 0));
            if (mController->process(call.mData) == Steinberg::kResultOk)
                played.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Whether every processor slot is free for the audio side.
    bool NoSlotLocked()
    {
        WrapperLib::PlugInsManager& host = *mController->GetPlugInsManager();
        for (uint32_t slot = 0; slot < host.GetSlotCount(); ++slot)
            if (host.GetSlotState(slot).load() != 0 || host.GetLockRequest(slot).load())
                return false;
        return true;
    }

    std::string WritePresetFile(const std::string& name, JuceKelvoraLib::PresetData preset)
    {
        const std::string path = mDir.File("presets/" + name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream stream(path, std::ios::binary);
        JuceKelvoraLib::SavePresetDataToStream(stream, preset);
        return path;
    }

    uint32_t IdOf(const std::string& name) const
    {
        uint32_t id = 0;
        EXPECT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(0, name, id)) << name;
        return id;
    }

    static constexpr Steinberg::int32 kBlock = 512;
    Steinberg::IPtr<Steinberg::FObject> mContext = Steinberg::owned(new Steinberg::FObject);
    Controller* mController = nullptr;
};
class PluginFixture : public PluginFixtureOf<PluginController>
{
};
#endif
} // namespace PresetPluginTest
