// Processor slots filled from the installation's processor libraries, and the parameters of
// a slot bound to the processor's parameters.
#include "LoaderTestSupport.h"

#include "enginelib/src/KelvoraProcessor/Hosting/IParametersModifier.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"

#include <gmock/gmock.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR) && defined(VEXO_TEST_PROCESSORS_DIR)
namespace LoaderTest
{
namespace
{
using WrapperLib::BuildParamId;
using WrapperLib::InstrumentParamDesc;
using WrapperLib::ParamDescriptor;
using WrapperLib::PlugInsManager;

// The controller's values: every parameter of slot 0 at its default, unless a test sets it.
class FakeController : public WrapperLib::IParametersModifier
{
public:
    // Only slot 0 has a table, the one built from the description the test has loaded; for other
    // slots the manager gets null.
    WrapperLib::InstrumentParamDesc* GetSlotParamDesc(uint32_t slot) override
    {
        return slot == 0 ? &WrapperLib::InstrumentParamDescArray::Instance()->At(0) : nullptr;
    }
    // A value set in mFloats wins over the descriptor's default. The changed flag is optional and
    // comes from mChanged alone, so setting a float does not mark the parameter as changed.
    float GetParamValue(uint32_t paramId, bool* changed) override
    {
        if (changed != nullptr)
            *changed = mChanged.count(paramId) > 0;
        const auto found = mFloats.find(paramId);
        if (found != mFloats.end())
            return found->second;
        return Default(paramId).GetFloat();
    }
    // Passes on the pointer and size that the default value gives; mFloats has no effect here. The
    // size comes as 64 bits and is narrowed to the 32 the interface asks for.
    void GetParamData(uint32_t paramId, uint32_t& size, const void*& data, bool* changed) override
    {
        if (changed != nullptr)
            *changed = mChanged.count(paramId) > 0;
        const WrapperLib::ParamValue& value = Default(paramId);
        uint64_t wide = 0;
        value.GetDataPointer(data, wide);
        size = static_cast<uint32_t>(wide);
    }

    // Both maps are keyed by ids made with BuildParamId, not by a table's local ids.
    std::map<uint32_t, float> mFloats;
    // Having an entry is what counts, not its bool: erase the entry to make a parameter unchanged
    // again.
    std::map<uint32_t, bool> mChanged;

private:
    // The table is indexed by the id without its slot, so the slot part is taken off first. The
    // slot itself is not looked at: every id is answered from slot 0's table.
    const WrapperLib::ParamValue& Default(uint32_t paramId)
    {
        return GetSlotParamDesc(0)
            ->GetDescriptor(WrapperLib::GetSlotLocalParamId(paramId))
            .mDefaultValue;
    }
};

class PlugInsManagerTest : public ContentLoaderTest
{
protected:
    void SetUp() override
    {
        ContentLoaderTest::SetUp();
        Configure("LogInRelease 1\ninternal debug\nparameters debug\ndescription debug\n"
                  "process debug\ninit debug\n");
    }

    void TearDown() override
    {
        // The manager goes before the base class tears down, so that its processors and libraries
        // are released while the fixture's surroundings still stand.
        mManager.reset();
        ContentLoaderTest::TearDown();
    }

    // Reads a description, then points the resources at the test installation, where the
    // processor libraries are.
    void Read(const std::string& path)
    {
        mPath = path;
        ASSERT_EQ(Load(path), 1) << ParseError();
        CSingleton<Kelvora::Resources>::Instance()->SetResourcesFolder(VEXO_TEST_INSTALLATION_DIR);
        mManager = std::make_unique<PlugInsManager>();
        ASSERT_TRUE(mManager->Init(&mController));
    }

    // The product description, copied under a path of this test: a description is parsed
    // once per path and process.
    void ReadProduct()
    {
        Read(Write("Vexo V.xml",
                   CoreTest::ReadFile(std::string(VEXO_TEST_INSTALLATION_DIR) + "/Vexo V.xml")));
    }

    void ReadProcessors(const std::string& processors)
    {
        SDescription description;
        description.mProcessors = processors;
        const std::string path = Write("variant.xml", description.Text());
        Read(path);
    }

    uint32_t ProcessorIndexOf(const std::string& name)
    {
        // An unknown name can come back as 0, which is also a real index; the failed expectation
        // is then the only sign.
        uint32_t index = 0;
        EXPECT_TRUE(mManager->GetHandler(0)->GetProcessorParamIndex(name, index)) << name;
        return index;
    }

    float ProcessorValue(uint32_t index)
    {
        // Starts at -1 so that a failed read does not pass for a parameter at 0.
        float value = -1.0f;
        EXPECT_TRUE(mManager->GetHandler(0)->GetParameterValue(index, &value));
        return value;
    }

    // Declared before the manager, which is given its address in Read: members are destroyed in
    // reverse order, so the controller is still there while the manager goes.
    FakeController mController;
    std::unique_ptr<PlugInsManager> mManager;
};

TEST_F(PlugInsManagerTest, ProductProcessorLoadsIntoTheMainSlotAndItsParametersBind)
{
    ReadProduct();
    ASSERT_EQ(mManager->GetSlotCount(), 1u);
    ASSERT_TRUE(mManager->LoadPlugInsFactories());
    ASSERT_NE(mManager->GetHandler(0), nullptr);
    EXPECT_TRUE(mManager->GetHandler(0)->IsInitialized());
    EXPECT_EQ(mManager->GetProcessorId(0), 0);
    EXPECT_TRUE(mManager->IsRebindPending(0));

    // The library is taken by its canonical path inside the installation.
    const std::string resolved = "Resolved library path: " +
                                 std::filesystem::canonical(VEXO_TEST_PROCESSORS_DIR).string() +
                                 "/libvexosynth.so";
    EXPECT_TRUE(WasLogged(resolved)) << resolved;

    const uint32_t cutoff = IdOf("Cutoff");
    // Set before the binding, as CheckBinding is what sends the controller's values to the
    // processor.
    mController.mFloats[BuildParamId(0, cutoff, true)] = 0.25f;
    ASSERT_TRUE(mManager->CheckBinding(0, 1));
    EXPECT_TRUE(WasLogged("[XML] Binding between vst3 and engine parameters OK"));
    EXPECT_FALSE(mManager->IsRebindPending(0));

    // Every transmitted parameter is bound to the processor parameter of its name.
    int bound = 0;
    // Descriptors that are not transmitted, or that the processor has no parameter for, are passed
    // over. The lookup goes by mProcessorParamName, not by mName.
    for (const auto* list : {&Table().GetVstParamDescriptors(), &Table().GetInternalParamDescriptors()})
        for (const ParamDescriptor& descriptor : *list)
        {
            uint32_t index = 0;
            if (!descriptor.mTransmittedToProcessor ||
                !mManager->GetHandler(0)->GetProcessorParamIndex(descriptor.mProcessorParamName, index))
                continue;
            EXPECT_EQ(descriptor.mProcessorParamIndex, static_cast<int32_t>(index)) << descriptor.mName;
            ++bound;
        }
    // Without this the test would also pass when the loop had skipped every descriptor.
    EXPECT_GT(bound, 0);

    // The controller's value reached the processor, scaled as a packet scales it.
    Processor::ParameterPacket packet{};
    const ParamDescriptor& descriptor = Table().GetDescriptor(cutoff);
    // The expected number is made by the handler's own scaling, so the check holds whether Cutoff
    // is scaled or passed unchanged.
    ASSERT_TRUE(mManager->GetHandler(0)->CreateParameterPacket(descriptor, packet, 0.25f));
    EXPECT_FLOAT_EQ(ProcessorValue(ProcessorIndexOf(descriptor.mProcessorParamName)), packet.mValue);

    // A second load does nothing.
    TakeLogged();
    EXPECT_TRUE(mManager->LoadPlugInsFactories());
    EXPECT_TRUE(WasLogged("Plugins already loaded, no need to reload"));
}

struct SFailingLibrary
{
    // The name without the platform's prefix and ending: vexosynth_absent is looked for as
    // libvexosynth_absent.so in the libpath folder.
    const char* mLibName;
    std::vector<std::string> mLines;
};

class PlugInsManagerFailureTest : public PlugInsManagerTest,
                                  public ::testing::WithParamInterface<SFailingLibrary>
{
};

TEST_P(PlugInsManagerFailureTest, FailsTheSlotAndLeavesItEmpty)
{
    const SFailingLibrary& library = GetParam();
    ReadProcessors(std::string("<processor instance=\"synth\" libname=\"") + library.mLibName +
                   "\" libpath=\"processors\"/>");
    EXPECT_FALSE(mManager->LoadPlugInsFactories());
    for (const std::string& line : library.mLines)
        EXPECT_TRUE(WasLogged(line)) << line;
    EXPECT_EQ(mManager->GetHandler(0), nullptr);
    EXPECT_EQ(mManager->GetProcessorId(0), -1);
    // Nothing of the library can be put into a slot afterwards.
    EXPECT_FALSE(mManager->InitPlugIns(0, 0, 0));
    EXPECT_EQ(mManager->GetHandler(0), nullptr);
    // Also after a failed first call, a second one does nothing.
    TakeLogged();
    // The result is true although slot 0 is empty, so after a failure the handler has to be
    // checked, not the return value of a repeated call.
    EXPECT_TRUE(mManager->LoadPlugInsFactories());
    EXPECT_TRUE(WasLogged("Plugins already loaded, no need to reload"));
}

const std::string kCouldNotLoad = "could not load the engine \n[LOG] ## processor_name.c_str() = synth";

// Only the absent library is expected to log a path that was not found; for the two others just
// the general message is required, and the slot ends up equally empty.
INSTANTIATE_TEST_SUITE_P(
    Variants, PlugInsManagerFailureTest,
    ::testing::Values(
        SFailingLibrary{"vexosynth_absent",
                        {"unable to find lib: processors/libvexosynth_absent.so", kCouldNotLoad}},
        SFailingLibrary{"vexosynth_nofactory", {kCouldNotLoad}},
        SFailingLibrary{"vexosynth_nullfactory", {kCouldNotLoad}}));

TEST_F(PlugInsManagerTest, ProcessorThatRefusesToStartIsNotKept)
{
    ReadProcessors("<processor instance=\"synth\" libname=\"vexosynth_initfail\" libpath=\"processors\"/>");
    // The failure comes a step later than in the cases above: the message speaks of init, not of
    // load, yet the slot ends up just as empty.
    EXPECT_FALSE(mManager->LoadPlugInsFactories());
    bool logged = false;
    for (const DescTest::SLogLine& line : Logged())
        logged = logged || line.mMessage.rfind("could not init the engine ", 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_EQ(mManager->GetHandler(0), nullptr);
    EXPECT_EQ(mManager->GetProcessorId(0), -1);
    // An empty slot has nothing to bind, which counts as success, so true does not prove that a
    // processor is there.
    EXPECT_TRUE(mManager->CheckBinding(0, 1));
}

TEST_F(PlugInsManagerTest, EmptiedSlotTakesTheProcessorAgain)
{
    ReadProduct();
    ASSERT_TRUE(mManager->LoadPlugInsFactories());
    ASSERT_TRUE(mManager->CheckBinding(0, 1));

    // InitPlugIns takes the processor first and the slot second; processor -1 empties the slot.
    EXPECT_TRUE(mManager->InitPlugIns(-1, 0, 0));
    EXPECT_EQ(mManager->GetHandler(0), nullptr);
    EXPECT_EQ(mManager->GetProcessorId(0), -1);
    EXPECT_TRUE(mManager->CheckBinding(0, 1));

    ASSERT_TRUE(mManager->InitPlugIns(0, 0, PlugInsManager::kLoadKindDirect));
    ASSERT_NE(mManager->GetHandler(0), nullptr);
    EXPECT_TRUE(mManager->GetHandler(0)->IsInitialized());
    // The first binding logged the same line, so the log is emptied to make sure that the line
    // found is from the second.
    TakeLogged();
    EXPECT_TRUE(mManager->CheckBinding(0, 1));
    EXPECT_TRUE(WasLogged("[XML] Binding between vst3 and engine parameters OK"));

    // A new manager loads the libraries afresh once the first has released them.
    mManager = std::make_unique<PlugInsManager>();
    // The assignment above makes the new manager first and then destroys the old one, so by this
    // point only the new one is left to load libraries.
    ASSERT_TRUE(mManager->Init(&mController));
    ASSERT_TRUE(mManager->LoadPlugInsFactories());
    EXPECT_TRUE(mManager->GetHandler(0)->IsInitialized());
    EXPECT_TRUE(mManager->CheckBinding(0, 1));
}

TEST_F(PlugInsManagerTest, SlotAndProcessorIdsAreChecked)
{
    ReadProduct();
    ASSERT_TRUE(mManager->LoadPlugInsFactories());
    TakeLogged();
    // Both ids are wrong and the message names the slot: the slot is checked before the processor.
    EXPECT_FALSE(mManager->InitPlugIns(5, 3, 0));
    EXPECT_TRUE(WasLogged("invalid processor slot id:3"));
    EXPECT_FALSE(mManager->InitPlugIns(0, 1, 0));
    EXPECT_TRUE(WasLogged("invalid processor slot id:1 (mSlotIdToProcessorIdCache Size:1)"));
    EXPECT_FALSE(mManager->InitPlugIns(7, 0, 0));
    EXPECT_TRUE(WasLogged("invalid processorid 7 for mPlugInFactories"));
}

TEST_F(PlugInsManagerTest, TwoProcessorsGiveThreeSlotsAndPartsLoadOnRequest)
{
    ReadProcessors("<processor instance=\"main\" libname=\"vexosynth\" libpath=\"processors\" is_main=\"1\"/>"
                   "<processor instance=\"part\" libname=\"vexosynth_pre\" libpath=\"processors\" is_main=\"0\"/>");
    // The main processor gets slot 0 and the part processor gives slots 1 and 2, so two entries
    // make three slots.
    ASSERT_EQ(mManager->GetSlotCount(), 3u);
    // Loading fills the main slot only. A part slot stays empty until it is asked for, here with
    // processor 1 in slot 1.
    ASSERT_TRUE(mManager->LoadPlugInsFactories());
    EXPECT_NE(mManager->GetHandler(0), nullptr);
    EXPECT_EQ(mManager->GetHandler(1), nullptr);
    ASSERT_TRUE(mManager->InitPlugIns(1, 1, 0));
    ASSERT_NE(mManager->GetHandler(1), nullptr);
    EXPECT_TRUE(mManager->GetHandler(1)->IsInitialized());
    EXPECT_TRUE(mManager->InitPlugIns(-1, 1, 0));
    EXPECT_EQ(mManager->GetHandler(1), nullptr);
}

TEST_F(PlugInsManagerTest, MissingProcessorParameterFailsTheBindingButTheOthersAreSent)
{
    SDescription description;
    description.mVst = kMandatoryControllers +
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.3\"/><param name=\"Nowhere\"/>";
    description.mProcessors =
        "<processor instance=\"synth\" libname=\"vexosynth\" libpath=\"processors\"/>";
    Read(Write("missing.xml", description.Text()));
    ASSERT_TRUE(mManager->LoadPlugInsFactories());
    EXPECT_FALSE(mManager->CheckBinding(0, 1));
    EXPECT_TRUE(WasLogged("[XML] Binding between vst3 and engine parameters FAILED for slot 0"));
    EXPECT_TRUE(WasLogged("param Nowhere not found in the engine " +
                          mManager->GetHandler(0)->GetName() + ". Meaning VST not recognized"));
    const ParamDescriptor& cutoff = Table().GetDescriptor(IdOf("Cutoff"));
    EXPECT_EQ(cutoff.mProcessorParamIndex, static_cast<int32_t>(ProcessorIndexOf("Cutoff")));
    Processor::ParameterPacket packet{};
    // No float is set for Cutoff, so the controller answers with the descriptor's default, the 0.3
    // written above, and that is what has to have arrived.
    ASSERT_TRUE(mManager->GetHandler(0)->CreateParameterPacket(cutoff, packet, 0.3f));
    EXPECT_FLOAT_EQ(ProcessorValue(ProcessorIndexOf("Cutoff")), packet.mValue);
}
TEST_F(PlugInsManagerTest, IgnoreOnLoadIsBoundButNeverSentAndOptimizeLoadSkipsUnchangedValues)
{
    SDescription description;
    description.mVst = kMandatoryControllers +
                       "<param name=\"Cutoff\" ignoreonload=\"1\"/>"
                       "<param name=\"Resonance\" optimizeload=\"1\"/><param name=\"Detune\"/>";
    description.mProcessors =
        "<processor instance=\"synth\" libname=\"vexosynth\" libpath=\"processors\"/>";
    Read(Write("flags.xml", description.Text()));
    ASSERT_TRUE(mManager->LoadPlugInsFactories());
    const uint32_t cutoff = ProcessorIndexOf("Cutoff");
    // Read before the binding, because the processor's own start value is what Cutoff must still
    // have after each resend.
    const float cutoffBefore = ProcessorValue(cutoff);
    const auto packetOf = [&](const std::string& name, float value) {
        Processor::ParameterPacket packet{};
        EXPECT_TRUE(mManager->GetHandler(0)->CreateParameterPacket(Table().GetDescriptor(IdOf(name)),
                                                                   packet, value));
        return packet.mValue;
    };
    const auto hostId = [&](const std::string& name) { return BuildParamId(0, IdOf(name), true); };
    for (const char* name : {"Cutoff", "Resonance", "Detune"})
        mController.mFloats[hostId(name)] = 0.9f;
    // The slot still waits for its first binding, so Resonance is sent although nothing marks it
    // as changed; Cutoff is bound but its 0.9 is held back.
    ASSERT_TRUE(mManager->CheckBinding(0, 1));

    EXPECT_EQ(Table().GetDescriptor(IdOf("Cutoff")).mProcessorParamIndex, static_cast<int32_t>(cutoff));
    EXPECT_FLOAT_EQ(ProcessorValue(cutoff), cutoffBefore);
    EXPECT_FLOAT_EQ(ProcessorValue(ProcessorIndexOf("Resonance")), packetOf("Resonance", 0.9f));

    // Without rebinding only the resend runs: the unchanged optimised value stays.
    for (const char* name : {"Cutoff", "Resonance", "Detune"})
        mController.mFloats[hostId(name)] = 0.1f;
    // Only Detune moves, from 0.9 to 0.1. Resonance keeps 0.9, as optimizeload sends a value on a
    // resend only when the controller reports it as changed, and mChanged is still empty.
    ASSERT_TRUE(mManager->CheckBinding(0, 1));
    EXPECT_FLOAT_EQ(ProcessorValue(cutoff), cutoffBefore);
    EXPECT_FLOAT_EQ(ProcessorValue(ProcessorIndexOf("Resonance")), packetOf("Resonance", 0.9f));
    EXPECT_FLOAT_EQ(ProcessorValue(ProcessorIndexOf("Detune")), packetOf("Detune", 0.1f));

    // With the flag the 0.1 set earlier now goes out; no new float is needed.
    mController.mChanged[hostId("Resonance")] = true;
    ASSERT_TRUE(mManager->CheckBinding(0, 1));
    EXPECT_FLOAT_EQ(ProcessorValue(ProcessorIndexOf("Resonance")), packetOf("Resonance", 0.1f));
}

TEST_F(PlugInsManagerTest, BindingBuildsTheFeedbackRequestsOfTheListenedParameters)
{
    SDescription description;
    description.mVst = kMandatoryControllers + "<param name=\"Cutoff\"/>"
                                               "<param name=\"Meter\" ismetervalue=\"1\" enginelistener=\"1\"/>";
    // Not kept in any saved file: followed only while the editor shows it.
    description.mInternal = "<param name=\"Harmonics\" datasize=\"16\" datainittype=\"byte\" "
                            "datainitval=\"0\" enginelistener=\"1\" savedinstate=\"0\" savedinpreset=\"0\"/>";
    description.mProcessors =
        "<processor instance=\"synth\" libname=\"vexosynth\" libpath=\"processors\"/>";
    Read(Write("listened.xml", description.Text()));
    // Read may have stopped at a failed assertion without creating the manager, and that ends Read
    // only, not this test.
    ASSERT_NE(mManager, nullptr);
    ASSERT_TRUE(mManager->LoadPlugInsFactories());
    ASSERT_TRUE(mManager->CheckBinding(0, 1));

    const std::vector<WrapperLib::SlotFeedbackRequests>& latest = mManager->GetFeedbackBuffer().AcquireLatest();
    ASSERT_EQ(latest.size(), 1u);
    // Meter is the only one followed at all times. Cutoff has no enginelistener and so must be in
    // neither list, which the two sizes check.
    ASSERT_EQ(latest[0].mAlways.size(), 1u);
    EXPECT_EQ(latest[0].mAlways[0].mProcessorParamIndex, ProcessorIndexOf("Meter"));
    ASSERT_EQ(latest[0].mWhileVisible.size(), 1u);
    EXPECT_EQ(latest[0].mWhileVisible[0].mProcessorParamIndex, ProcessorIndexOf("Harmonics"));
    EXPECT_EQ(latest[0].mWhileVisible[0].mValue.GetSize(), 16u);

    // A rebinding starts the lists afresh instead of adding to them.
    ASSERT_TRUE(mManager->InitPlugIns(0, 0, 0));
    ASSERT_TRUE(mManager->CheckBinding(0, 1));
    // Acquired again, because latest was taken before the rebinding. Lists that were added to
    // would hold 2 here.
    EXPECT_EQ(mManager->GetFeedbackBuffer().AcquireLatest()[0].mAlways.size(), 1u);
}
} // namespace
} // namespace LoaderTest
#endif
