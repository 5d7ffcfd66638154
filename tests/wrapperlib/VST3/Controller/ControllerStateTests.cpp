// The host state of the real plug-in in process: what getState writes, what setState
// brings back, and the states that must leave the current sound alone.

#include "ArchiveClaims.h"
#include "PresetPluginTestSupport.h"
#include "StateStreamFakes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;
using StateFakes::MemoryStream;

namespace
{
class ControllerStateTest : public PluginFixture
{
protected:
    static JuceKelvoraLib::PresetData Preset(const std::string& name, float volume, float cutoff)
    {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "User Pack";
        preset.mId.mInstrumentIndex = 51;
        preset.mValues = {{"Volume", volume}, {"Cutoff", cutoff}, {"Resonance", 0.35f}, {"Release", 0.55f}};
        return preset;
    }

    // Loads a preset file through the preset manager's loader, as the browser does.
    void LoadFile(const JuceKelvoraLib::PresetData& preset)
    {
        JuceKelvoraLib::PresetLoader& loader = *mController->Presets().GetPresetLoader();
        ASSERT_EQ(loader.InitPresetToLoad(0, WritePresetFile(preset.mId.mName, preset), false),
                  JuceKelvoraLib::PresetLoader::kPrepared);
        loader.LoadPendingPreset();
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    }

    std::string GetState()
    {
        MemoryStream stream;
        EXPECT_EQ(mController->getState(&stream), Steinberg::kResultOk);
        return stream.Bytes();
    }

    Steinberg::tresult SetState(const std::string& bytes)
    {
        MemoryStream stream(bytes);
        const Steinberg::tresult result = mController->setState(&stream);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading() && !mController->IsApplyingState(); }));
        return result;
    }

    void SetValue(const std::string& name, float value)
    {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf(name), WrapperLib::ParamValue(value));
    }

    float Value(const std::string& name) { return mController->GetParamValue(IdOf(name)); }
    const JuceKelvoraLib::IPresetManager::SPresetState& Edited() { return mController->Presets().GetEditedPreset(); }
};

TEST_F(ControllerStateTest, ARoundTripBringsBackTheValuesTheNameAndTheModifiedFlagAndIsStable)
{
    ASSERT_NO_FATAL_FAILURE(LoadFile(Preset("Bright", 0.3f, 0.6f)));
    SetValue("Cutoff", 0.8f);
    ASSERT_TRUE(Edited().mModified);
    const std::string saved = GetState();

    // Another sound in between, as when the host reopens the project later.
    ASSERT_NO_FATAL_FAILURE(LoadFile(Preset("Dark", 0.9f, 0.1f)));
    ASSERT_FALSE(Edited().mModified);
    ASSERT_EQ(SetState(saved), Steinberg::kResultOk);

    EXPECT_FLOAT_EQ(Value("Volume"), 0.3f);
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.8f);
    EXPECT_FLOAT_EQ(Value("Resonance"), 0.35f);
    EXPECT_EQ(Edited().mPreset.mId.mName, "Bright");
    EXPECT_EQ(Edited().mPreset.mId.mPack, "User Pack");
    EXPECT_TRUE(Edited().mModified);

    const std::string again = GetState();
    EXPECT_EQ(again, saved);
    ASSERT_EQ(SetState(again), Steinberg::kResultOk);
    EXPECT_EQ(GetState(), again);
    // The component and the controller calls answer alike.
    EXPECT_EQ(GetState(), again);
}

TEST_F(ControllerStateTest, AnUnmodifiedPresetComesBackCleanAndAnUnnamedOneAsState)
{
    ASSERT_NO_FATAL_FAILURE(LoadFile(Preset("Bright", 0.3f, 0.6f)));
    const std::string clean = GetState();
    SetValue("Cutoff", 0.8f);
    ASSERT_EQ(SetState(clean), Steinberg::kResultOk);
    EXPECT_FALSE(Edited().mModified);
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.6f);

    // Before any preset has a name the state is called "STATE" in the pack "STATE".
    JuceKelvoraLib::PresetData unnamed;
    mController->Presets().SetEditedPresetId(JuceKelvoraLib::PresetDataId());
    MemoryStream stream;
    ASSERT_EQ(mController->getState(&stream), Steinberg::kResultOk);
    std::istringstream text(stream.Bytes());
    JuceKelvoraLib::LoadPresetDataFromStream(unnamed, text);
    EXPECT_EQ(unnamed.mId.mName, "STATE");
    EXPECT_EQ(unnamed.mId.mPack, "STATE");
    EXPECT_EQ(unnamed.mId.mMetadata.at("__STATE__RESERVED__MODIFIED"), "0");
}

TEST_F(ControllerStateTest, WhileAStateWaitsForTheMessageThreadGetStateWritesThatState)
{
    ASSERT_NO_FATAL_FAILURE(LoadFile(Preset("Bright", 0.3f, 0.6f)));
    const std::string bright = GetState();
    ASSERT_NO_FATAL_FAILURE(LoadFile(Preset("Dark", 0.9f, 0.1f)));

    // From the host's own thread: the state is applied later, on the message thread.
    Steinberg::tresult result = Steinberg::kResultFalse;
    std::thread host([&] {
        MemoryStream stream(bright);
        result = mController->setState(&stream);
    });
    host.join();
    ASSERT_EQ(result, Steinberg::kResultOk);
    ASSERT_EQ(Edited().mPreset.mId.mName, "Dark");
    const std::string pending = GetState();

    // A damaged state that follows leaves the waiting one whole.
    std::thread damaged([&] {
        MemoryStream stream(bright.substr(0, bright.size() / 2));
        result = mController->setState(&stream);
    });
    damaged.join();
    EXPECT_EQ(result, Steinberg::kResultFalse);
    EXPECT_EQ(GetState(), pending);

    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Edited().mPreset.mId.mName == "Bright" && !mController->IsPresetLoading(); }));
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.6f);
    EXPECT_EQ(pending, GetState());
}

struct SBadState
{
    const char* mName;
    std::string (*mMake)(const std::string& good);
    Steinberg::tresult mResult;
    const char* mLogged;
};

void PrintTo(const SBadState& test, std::ostream* out) { *out << test.mName; }

class BadStateTest : public ControllerStateTest, public ::testing::WithParamInterface<SBadState>
{
};

TEST_P(BadStateTest, LeavesTheCurrentSoundAndPresetAsTheyAre)
{
    Configure("LogInRelease 1\ninit notice\npreset debug\nstate info\ninternal error\n");
    ASSERT_NO_FATAL_FAILURE(LoadFile(Preset("Bright", 0.3f, 0.6f)));
    const std::string good = GetState();
    ASSERT_NO_FATAL_FAILURE(LoadFile(Preset("Dark", 0.9f, 0.1f)));
    SetValue("Cutoff", 0.2f);

    EXPECT_EQ(SetState(GetParam().mMake(good)), GetParam().mResult);
    EXPECT_FLOAT_EQ(Value("Volume"), 0.9f);
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.2f);
    EXPECT_EQ(Edited().mPreset.mId.mName, "Dark");
    EXPECT_TRUE(Edited().mModified);
    EXPECT_FALSE(Logged(GetParam().mLogged).empty()) << GetParam().mLogged;
    // What the host saves next is still the current sound.
    JuceKelvoraLib::PresetData written;
    std::istringstream text(GetState());
    JuceKelvoraLib::LoadPresetDataFromStream(written, text);
    EXPECT_EQ(written.mId.mName, "Dark");
    EXPECT_FLOAT_EQ(written.mValues.at("Cutoff"), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(
    States, BadStateTest,
    ::testing::Values(
        SBadState{"empty", [](const std::string&) { return std::string(); }, Steinberg::kResultOk, "Size null"},
        SBadState{"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); },
                  Steinberg::kResultFalse, "assert fail  => "},
        SBadState{"garbage", [](const std::string&) { return std::string("not an archive at all"); },
                  Steinberg::kResultFalse, "assert fail  => "},
        // A text length far beyond the bytes that follow: refused before anything is allocated.
        SBadState{"huge length",
                  [](const std::string& good) {
                      const size_t name = good.find(" 6 Bright");
                      // A state the test cannot damage is read, and the test fails.
                      if (name == std::string::npos)
                          return good;
                      return good.substr(0, name) + " 4000000000 Bright" + good.substr(name + 9);
                  },
                  Steinberg::kResultFalse, "assert fail  => "},
        // Two million slots claimed within a 2 MB state: ends in the reader's error, the
        // slots never allocated up front.
        SBadState{"claimed slots",
                  [](const std::string&) { return CoreTest::PresetClaimingSlots("Bright", 2000000, 2 << 20); },
                  Steinberg::kResultFalse, "assert fail  => "}),
    [](const ::testing::TestParamInfo<SBadState>& info) {
        std::string name = info.param.mName;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(ControllerStateTest, AStreamThatStopsTakingBytesIsAFailedSave)
{
    ASSERT_NO_FATAL_FAILURE(LoadFile(Preset("Bright", 0.3f, 0.6f)));
    const std::string full = GetState();
    for (size_t limit : {size_t(0), size_t(1), full.size() / 2, full.size() - 1})
    {
        MemoryStream stream({}, limit);
        EXPECT_EQ(mController->getState(&stream), Steinberg::kResultFalse) << limit;
    }
    EXPECT_FALSE(Logged("error while writing in IBstream").empty());
    MemoryStream exact({}, full.size());
    EXPECT_EQ(mController->getState(&exact), Steinberg::kResultOk);
    EXPECT_EQ(exact.Bytes(), full);
}
// Hosts keep these bytes in their sessions: what getState writes for a new instance and for an
// edited preset stays the same byte for byte, whatever makes writing it cheaper.
TEST_F(ControllerStateTest, GetStateWritesTheBytesStoredSessionsHold)
{
    const char* data = std::getenv("VEXO_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const std::string folder = std::string(data) + "/wrapperlib/VST3/data/State/";
    const std::string fresh = GetState();
    ASSERT_NO_FATAL_FAILURE(LoadFile(Preset("Bright", 0.3f, 0.6f)));
    SetValue("Cutoff", 0.8f);
    SetValue("Volume", 1.0f / 3.0f);
    const std::string edited = GetState();
    EXPECT_EQ(fresh, CoreTest::ReadFile(folder + "new-instance.state"));
    EXPECT_EQ(edited, CoreTest::ReadFile(folder + "edited-preset.state"));
}
} // namespace
#endif
