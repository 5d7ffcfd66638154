// An installed bundle initialised and terminated as a host does: what the host sees, what
// reaches the processor, and how failures end.
#include "BundleInstance.h"
#include "HostParameterIds.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using ::testing::HasSubstr;

namespace
{
// Takes the fixed-size name arrays that the VST3 info structs hold; they decay to the pointer the
// conversion reads up to its terminator.
std::string Utf8Name(const String128 name)
{
    return BundleTest::Utf8(name);
}

// Adds one helper for playing audio to the installed bundle. The fixture's TearDown drops the
// factory and the module but no instance, so each test terminates and releases what it created.
class BundleInitializeTest : public BundleTest::InstalledBundle
{
protected:
    // One block of 512 samples at 48 kHz with a constant host input; the output's peak.
    static float PlayOneBlock(IComponent& component, float input)
    {
        // Holds a reference of its own until the helper returns, so it is gone before the caller
        // releases the component.
        IPtr<IAudioProcessor> processor = Query<IAudioProcessor>(&component);
        ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
        // VST3 wants this order: setup while the component is inactive, then activation, then
        // processing.
        EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
        EXPECT_EQ(component.setActive(true), kResultOk);
        EXPECT_EQ(processor->setProcessing(true), kResultOk);
        // The outputs start as silence, so a processor that writes nothing gives a peak of exactly
        // 0.
        std::vector<float> left(512, 0.0f), right(512, 0.0f), inLeft(512, input), inRight(512, input);
        float* outputs[2] = {left.data(), right.data()};
        float* inputs[2] = {inLeft.data(), inRight.data()};
        AudioBusBuffers outBus{};
        outBus.numChannels = 2;
        outBus.channelBuffers32 = outputs;
        AudioBusBuffers inBus{};
        inBus.numChannels = 2;
        inBus.channelBuffers32 = inputs;
        // Starts without events or parameter changes: no note is played, and the level the
        // processor uses is the one initialize left it with.
        ProcessData data;
        data.numSamples = 512;
        data.numOutputs = 1;
        data.outputs = &outBus;
        data.numInputs = 1;
        data.inputs = &inBus;
        EXPECT_EQ(processor->process(data), kResultOk);
        // Undone in reverse order, so the component is inactive again when the caller terminates
        // it.
        processor->setProcessing(false);
        component.setActive(false);
        float peak = 0.0f;
        // The left channel stands for both, as both inputs carry the same constant.
        for (float sample : left)
            peak = std::max(peak, std::fabs(sample));
        return peak;
    }
};

// Reads everything through interfaces queried from the one component, as a host does after
// initialize. The ids and names are what saved projects refer to, so a changed expectation here is
// a change for existing users.
TEST_F(BundleInitializeTest, TheHostSeesTheDescriptionsParametersUnitsProgramsAndBuses)
{
    IComponent* component = CreateInstance();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(&mHost), kResultOk) << Log();

    IPtr<IEditController> controller = Query<IEditController>(component);
    ASSERT_TRUE(controller);
    std::set<std::string> titles;
    std::vector<BundleTest::SHostRow> rows;
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
        titles.insert(Utf8Name(info.title));
        // Keeps id, title and the automation flag of each parameter in the order of the index, for
        // the comparison with the committed list.
        rows.push_back({info.id, Utf8Name(info.title), (info.flags & ParameterInfo::kCanAutomate) != 0});
    }
    // A set counts a title as 0 or 1, so this shows that the name is present, not that it is
    // unique.
    for (const char* name : {"Volume", "Waveform", "Cutoff", "Release", "Input Level", "Meter"})
        EXPECT_EQ(titles.count(name), 1u) << name;
    // Host parameters of the main slot are numbered from 0 in description order: the ids that
    // configurations and automation hold stay those of the committed list.
    std::string error;
    // Parse problems come back in error, which is checked first so that a broken list is reported
    // as such and not as changed ids.
    const std::vector<BundleTest::SListedRow> listed =
        BundleTest::ReadHostIdList(CoreTest::ReadFile(BundleTest::CommittedHostIdListPath()), error);
    ASSERT_EQ(error, "");
    // A list that parsed to nothing would give the comparison no committed rows to hold the
    // parameters to.
    ASSERT_FALSE(listed.empty());
    EXPECT_THAT(BundleTest::HostIdChanges(rows, listed), ::testing::IsEmpty());

    IPtr<IUnitInfo> units = Query<IUnitInfo>(component);
    ASSERT_TRUE(units);
    ASSERT_EQ(units->getUnitCount(), 2);
    UnitInfo root{}, program{};
    units->getUnitInfo(0, root);
    units->getUnitInfo(1, program);
    EXPECT_EQ(Utf8Name(root.name), "Root");
    EXPECT_EQ(Utf8Name(program.name), "Program");
    // The unit points at the list by its id, and the same 0 is passed as the list id to
    // getProgramName below.
    EXPECT_EQ(program.programListId, 0);
    ASSERT_EQ(units->getProgramListCount(), 1);
    ProgramListInfo list{};
    units->getProgramListInfo(0, list);
    EXPECT_EQ(Utf8Name(list.name), "ProgramList");
    ASSERT_EQ(list.programCount, 128);
    String128 name{};
    // Indexes count from 0 and names from 1: index 0 is "ProgramChange1" and index 127, the last
    // of 128, is "ProgramChange128".
    units->getProgramName(0, 0, name);
    EXPECT_EQ(Utf8Name(name), "ProgramChange1");
    units->getProgramName(0, 127, name);
    EXPECT_EQ(Utf8Name(name), "ProgramChange128");

    ASSERT_EQ(component->getBusCount(kAudio, kOutput), 1);
    BusInfo bus{};
    component->getBusInfo(kAudio, kOutput, 0, bus);
    EXPECT_EQ(Utf8Name(bus.name), "Stereo Out");
    EXPECT_EQ(bus.channelCount, 2);
    ASSERT_EQ(component->getBusCount(kEvent, kInput), 1);
    component->getBusInfo(kEvent, kInput, 0, bus);
    EXPECT_EQ(Utf8Name(bus.name), "Midi In");
    // The reference processor takes input channels, and declares no side chain.
    ASSERT_EQ(component->getBusCount(kAudio, kInput), 1);
    component->getBusInfo(kAudio, kInput, 0, bus);
    EXPECT_EQ(Utf8Name(bus.name), "Stereo In");

    // Both pointers hold references to the plug-in. They are dropped first, or the release below
    // could not return 0.
    controller = nullptr;
    units = nullptr;
    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(component->release(), 0u);
    EXPECT_THAT(Log(), HasSubstr("JUCE SHUTDOWN GUI 0 instance"));
}

// The reference processor's waveforms and unison voices are lists: hosts show their names.
TEST_F(BundleInitializeTest, TheHostShowsTheNamesOfTheWaveformsAndTheUnisonVoices)
{
    IComponent* component = CreateInstance();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(&mHost), kResultOk) << Log();
    IPtr<IEditController> controller = Query<IEditController>(component);
    struct SCase
    {
        const char* mTitle;
        std::vector<std::string> mTexts;
    };
    const SCase cases[] = {{"Waveform", {"Saw", "Square", "Triangle", "Additive"}}, {"Unison", {"1", "2", "3", "4"}}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mTitle);
        ParameterInfo info{};
        // Leaves info at the matching parameter. Without a match it holds the last one read, and
        // the title check after the loop fails.
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            controller->getParameterInfo(i, info);
            if (Utf8Name(info.title) == c.mTitle)
                break;
        }
        ASSERT_EQ(Utf8Name(info.title), c.mTitle);
        // VST3 counts steps, not entries: a list of four texts has 3 steps.
        ASSERT_EQ(info.stepCount, 3);
        for (size_t item = 0; item < c.mTexts.size(); ++item)
        {
            String128 text{};
            // Normalised values run from 0 to 1, so item / 3 gives 0, 0.33, 0.67 and 1; for the
            // waveform, item 2 is "Triangle".
            ASSERT_EQ(controller->getParamStringByValue(info.id, static_cast<double>(item) / 3.0, text), kResultOk);
            EXPECT_EQ(Utf8Name(text), c.mTexts[item]);
        }
    }
    controller = nullptr;
    EXPECT_EQ(component->terminate(), kResultOk);
    component->release();
}

TEST_F(BundleInitializeTest, APreferenceValueReachesTheProcessorBeforeTheFirstBlock)
{
    // Without the preference the input is not heard: "Input Level" starts at 0.
    {
        IComponent* component = CreateInstance();
        ASSERT_NE(component, nullptr);
        ASSERT_EQ(component->initialize(&mHost), kResultOk) << Log();
        EXPECT_EQ(PlayOneBlock(*component, 0.5f), 0.0f);
        // Ended before the preference file is written below, because terminate writes that file
        // itself and would replace the test's value.
        component->terminate();
        component->release();
    }
    std::filesystem::create_directories(UserFile("tmp"));
    // Must be in place before initialize, which is where the value is expected to be taken up; no
    // parameter change is sent later.
    CoreTest::WriteFile(UserFile("tmp/plugin.pref.xml"),
                        "<?xml version=\"1.0\"?>\n<rootnode><param name=\"Input Level\" value=\"1.0\"/></rootnode>\n");
    IComponent* component = CreateInstance();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(&mHost), kResultOk) << Log();
    // The constant 0.5 at level 1.0 should come out near 0.5, against exactly 0 above. The bound
    // of 0.4 leaves some tolerance.
    EXPECT_GT(PlayOneBlock(*component, 0.5f), 0.4f);
    component->terminate();
    component->release();
    // Terminate writes the preference back.
    EXPECT_THAT(CoreTest::ReadFile(UserFile("tmp/plugin.pref.xml")), HasSubstr("name=\"Input Level\""));
}

TEST_F(BundleInitializeTest, AMissingLibraryFailsAndTheUsersFilesAreKept)
{
    // Changes the temporary copy, and does so before CreateInstance loads the module from it.
    std::filesystem::remove_all(mResources + "/processors");
    std::filesystem::create_directories(UserFile("tmp"));
    // The value 0.7 and the plain text in the MIDI file are kept to compare byte for byte, so a
    // rewrite with other content is noticed.
    const std::string preferences =
        "<?xml version=\"1.0\"?>\n<rootnode><param name=\"Input Level\" value=\"0.7\"/></rootnode>\n";
    CoreTest::WriteFile(UserFile("tmp/plugin.pref.xml"), preferences);
    CoreTest::WriteFile(UserFile("tmp/plugin.prefmidi.xml"), "<rootnode>the user's assignments</rootnode>");

    IComponent* component = CreateInstance();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->initialize(&mHost), kResultFalse);
    EXPECT_THAT(Log(), HasSubstr("mPlugInsManager->LoadPlugInsFactories() failed: BaseController.cpp:"));
    // A host may terminate after a failed initialize, so that call has to succeed as well.
    EXPECT_EQ(component->terminate(), kResultOk);
    component->release();
    // After a successful start terminate writes the preferences. After a failed one it must not,
    // or values that were never loaded would replace the user's.
    EXPECT_EQ(CoreTest::ReadFile(UserFile("tmp/plugin.pref.xml")), preferences);
    EXPECT_EQ(CoreTest::ReadFile(UserFile("tmp/plugin.prefmidi.xml")), "<rootnode>the user's assignments</rootnode>");
}

// Each case damages one description file in a fresh copy of the bundle and expects initialize to
// fail with the reason in the log.
TEST_F(BundleInitializeTest, FailuresOfTheDescriptionsEndInitialize)
{
    struct SCase
    {
        const char* mFile;
        std::string mText; // empty: the file is removed
        const char* mLogged;
    };
    const SCase cases[] = {
        {"Vexo V.xml", "", "the processor description was not found"},
        {"Vexo V_gui.xml", "<rootnode><database instruments=\"Vexo,Nowhere\"/></rootnode>",
         "Error: Unknown instrument name 'Nowhere' in gui xml. "},
    };
    for (const SCase& item : cases)
    {
        SCOPED_TRACE(item.mFile);
        // Unloads the module of the previous case, so that CreateInstance loads again from the new
        // copy. The old bundle goes before SetUp because its copy does not overwrite existing
        // files and would fail on them.
        TearDown();
        std::filesystem::remove_all(mBundle);
        SetUp();
        if (item.mText.empty())
            std::filesystem::remove(mResources + "/" + item.mFile);
        else
            CoreTest::WriteFile(mResources + "/" + item.mFile, item.mText);
        IComponent* component = CreateInstance();
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->initialize(&mHost), kResultFalse);
        EXPECT_THAT(Log(), HasSubstr(item.mLogged));
        EXPECT_EQ(component->terminate(), kResultOk);
        component->release();
    }
}

// Follows the count of running instances through the log: 1, then 2, still 2 after the refused
// call, then 1 and 0.
TEST_F(BundleInitializeTest, TheLastInstanceReleasesTheProcessWideServices)
{
    IComponent* first = CreateInstance();
    IComponent* second = CreateInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->initialize(&mHost), kResultOk) << Log();
    ASSERT_EQ(second->initialize(&mHost), kResultOk) << Log();
    EXPECT_THAT(Log(), HasSubstr("JUCE already initialized, 1 running."));
    // A second initialize is refused and lists the instance no second time.
    EXPECT_EQ(second->initialize(&mHost), kResultFalse);
    // Had the refused initialize been counted, 2 would still be running here instead of 1.
    first->terminate();
    EXPECT_THAT(Log(), HasSubstr("JUCE shutdowned asked, still 1 running."));
    second->terminate();
    EXPECT_THAT(Log(), HasSubstr("JUCE SHUTDOWN GUI 0 instance"));
    // Both releases come after the shutdown message was checked: the services end with the last
    // terminate, not with the last release.
    first->release();
    second->release();
}
} // namespace
