// The processor libraries loaded the way the host loads them: dlopen from the installation.
#include "HandlerTestSupport.h"

#include "basictools/DynamicLibrary.h"
#include "enginelib/src/KelvoraProcessor/Hosting/MultiProcessorHandler.h"
#include "basictools/Resources.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <dlfcn.h>
#include <unistd.h>

using namespace HandlerTest;
using WrapperLib::PlugInHandler;
using WrapperLib::ProcessorFactoryPair;

namespace
{
namespace fs = std::filesystem;

// Lets a test look at the processor object the handler owns.
class ExposedHandler : public PlugInHandler
{
public:
    using PlugInHandler::PlugInHandler;
    const Processor::IProcessor* GetProcessor() const { return mProcessor; }
};

// Fixture that owns a loaded library together with the factories and the handler made from it.
// Their code lives in the library, so they must be gone before it is unloaded.
class ProcessorLibraryLoadTest : public ::HandlerTest::HandlerTest
{
protected:
    void SetUp() override
    {
        ::HandlerTest::HandlerTest::SetUp();
        // The paths sit in a singleton, so it is recreated here and deleted again in TearDown;
        // otherwise one test's folders would carry over to the next.
        CSingleton<Kelvora::Resources>::DeleteInstance();
        Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
        resources.InitPaths(mDir.File("install/Vexo V.vst3/Contents/x86_64-linux/Vexo V.so"));
        // The plug-in path above lies in the test's own folder, while the resources folder is set
        // to the test installation that the libraries are loaded from.
        resources.SetResourcesFolder(VEXO_TEST_INSTALLATION_DIR);
    }

    void TearDown() override
    {
        // The order matters: destroying the handler calls into the processor, and deleting a
        // factory runs its destructor, both of which need the library's code still mapped.
        // Unloading comes last.
        mHandler.reset();
        for (Processor::IProcessorFactory* factory : {mFactories.first, mFactories.second})
            delete factory;
        // The tests also call TearDown themselves, so the pointers are cleared to keep the next
        // call from deleting them again. Deleting a null factory does nothing.
        mFactories = {nullptr, nullptr};
        mLibrary.Unload();
        CSingleton<Kelvora::Resources>::DeleteInstance();
        ::HandlerTest::HandlerTest::TearDown();
    }

    static std::string PathOf(const std::string& name)
    {
        return std::string(VEXO_TEST_PROCESSORS_DIR) + "/lib" + name + ".so";
    }

    bool Load(const std::string& path)
    {
        // The second factory is the one for the main processor and decides success. The first is
        // null unless the library also brings a pre-processor.
        mFactories = PlugInHandler::LoadPlugIn(mLibrary, path);
        return mFactories.second != nullptr;
    }

    // Blocks of 512 samples with a note at the start of the first; the largest output level.
    float RunBlocks(PlugInHandler& handler, int count)
    {
        const Processor::ProcessorInfo& info = handler.GetProcessorInfo();
        // The count is capped at 2 because just two input buffers exist below.
        const uint32_t inputs = std::min<uint32_t>(info.mInputNumber, 2);
        // Channels 0 and 1 take the output; 2 and 3 stay at zero and serve as silent input.
        std::vector<std::vector<float>> channels(4, std::vector<float>(512, 0.0f));
        float* outputs[2] = {channels[0].data(), channels[1].data()};
        float* inputPointers[2] = {channels[2].data(), channels[3].data()};
        // In MIDI terms 0x90 is a note-on on the first channel, here for key 60 with velocity 100.
        Processor::KelvoraMIDIPacket note{0x90, 60, 100, 0, 0, 3, 0};
        std::vector<Processor::KelvoraMIDIPacket> midiOut(Processor::kMidiOutCapacity);
        float peak = 0.0f;
        for (int b = 0; b < count; ++b)
        {
            Processor::KelvoraProcessData block{};
            block.mTransport = {0, 48000.0f, 120.0f, 0};
            block.mTransportV3 = block.mTransport;
            block.mOutputs = outputs;
            block.mOutputNumber = 2;
            // A processor without inputs gets a null pointer along with the count of zero.
            block.mInputs = inputs != 0 ? inputPointers : nullptr;
            block.mInputNumber = static_cast<int32_t>(inputs);
            block.mSampleNumber = 512;
            block.mMidiPackets = &note;
            // The packet pointer is set for each block, but the count is 1 for the first block
            // only, so the note starts once and is never released.
            block.mMidiPacketNumber = b == 0 ? 1 : 0;
            block.mMidiOutPackets = midiOut.data();
            block.mFeedbackStreams = handler.GetFeedbackBuffers();
            block.mFeedbackNumber = handler.GetFeedbackNumber();
            EXPECT_TRUE(handler.Process(&block)) << "block " << b;
            // The level is measured on the first output channel alone, using the absolute value so
            // that negative swings count too.
            for (float sample : channels[0])
                peak = std::max(peak, std::fabs(sample));
        }
        return peak;
    }

    // Members are destroyed in reverse order, so mHandler goes before mLibrary. The raw factory
    // pointers have no such protection and rely on TearDown.
    DynamicLibrary mLibrary;
    ProcessorFactoryPair mFactories{nullptr, nullptr};
    std::unique_ptr<PlugInHandler> mHandler;
    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.File("share")};
};

TEST_F(ProcessorLibraryLoadTest, EveryVariantLoadsSetsUpAndSounds)
{
    struct SCase
    {
        const char* mLibrary;
        uint32_t mVersion; // as the handler sees it
        bool mWithPreProcessor;
        const char* mBlockSizeLine; // null when the block size is not asked
    };
    // A null line stands for version 0, which is never asked for its block size. The others must
    // log the size they run with at 48000 Hz.
    const SCase cases[] = {
        {"vexosynth", 5, false, "Changed rebufferized buffer size to 64 samples"},
        {"vexosynth_v0", 0, false, nullptr},
        {"vexosynth_v2", 2, false, "Changed rebufferized buffer size to 64 samples"},
        {"vexosynth_v3", 3, false, "Changed rebufferized buffer size to 64 samples"},
        {"vexosynth_v4", 4, false, "Changed rebufferized buffer size to 64 samples"},
        {"vexosynth_v5", 5, false, "Changed rebufferized buffer size to 64 samples"},
        {"vexosynth_pre", 4, true, "Changed rebufferized buffer size to 64 samples"},
        {"vexosynth_block4095", 4, false, "Changed rebufferized buffer size to 4095 samples"},
    };
    // Versions from 3 on run 20 blocks of 512, or 10240 samples. Even after a delay of 4095
    // samples, 6145 remain in which the note can be heard. The lower versions have no such delay
    // and run 4 blocks.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mLibrary);
        // Several variants log the same texts, so the lines of the previous one must be dropped
        // for the checks to mean anything.
        TakeLogged();
        ASSERT_TRUE(Load(PathOf(c.mLibrary)));
        EXPECT_EQ(mFactories.first != nullptr, c.mWithPreProcessor);
        EXPECT_TRUE(WasLogged(" -- Version : 1.1.1"));
        EXPECT_TRUE(WasLogged(" -- Vendor  : Kelvora"));
        EXPECT_TRUE(WasLogged(" -- Name    : Vexo V"));
        // The logged path is the canonical one, with links resolved, so the expected text is built
        // in the same way.
        EXPECT_TRUE(WasLogged("Resolved library path: " + fs::canonical(PathOf(c.mLibrary)).string()));

        mHandler = WrapperLib::CreatePlugInHandler(mFactories.second->mName, mFactories);
        // The kind of handler follows from the pair: a pre-processor factory gives a
        // MultiPlugInHandler, and without one the cast yields null.
        EXPECT_EQ(dynamic_cast<WrapperLib::MultiPlugInHandler*>(mHandler.get()) != nullptr,
                  c.mWithPreProcessor);
        ASSERT_TRUE(mHandler->Initialize(0, false));
        EXPECT_TRUE(WasLogged("Vexo V processor ready"));
        ASSERT_TRUE(mHandler->SetUpProcessing({48000.0f}));
        EXPECT_EQ(mHandler->GetProcessorInfo().mVersion, c.mVersion);
        if (c.mBlockSizeLine != nullptr)
        {
            EXPECT_TRUE(WasLogged(c.mBlockSizeLine));
        }
        else
        {
            EXPECT_TRUE(LoggedStartingWith("Changed rebufferized buffer size").empty());
        }
        // Long enough for the largest internal block to come out.
        EXPECT_GT(RunBlocks(*mHandler, c.mVersion >= 3 ? 20 : 4), 0.01f);
        EXPECT_TRUE(mHandler->Terminate());
        // Running both by hand gives the next variant a fresh library, factory pair and resources.
        // The closing SetUp also leaves a valid state for the TearDown that the test framework
        // calls at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(ProcessorLibraryLoadTest, VersionFourAndFiveFindTheirBlockSizeInTheirObject)
{
    // The record sits at a different offset in each of the two versions, so the offset travels
    // with the library name.
    const std::pair<const char*, std::size_t> cases[] = {{"vexosynth_v4", Processor::kHostInfoV4Offset},
                                                         {"vexosynth_v5", Processor::kHostInfoV5Offset}};
    for (const auto& [library, offset] : cases)
    {
        SCOPED_TRACE(library);
        ASSERT_TRUE(Load(PathOf(library)));
        auto handler = std::make_unique<ExposedHandler>("Vexo V", mFactories.second);
        ASSERT_TRUE(handler->Initialize(0, false));
        // The rate is 144000 Hz, for which 256 is expected below, whereas the same libraries log
        // 64 at 48000 Hz. The answer thus depends on the rate given at set-up.
        ASSERT_TRUE(handler->SetUpProcessing({96000.0f * 1.5f}));
        Processor::ProcessorInfo written{};
        // The number of bytes differs by version as well; whatever is not copied keeps the zeros
        // set above.
        std::memcpy(&written, reinterpret_cast<const uint8_t*>(handler->GetProcessor()) + offset,
                    Processor::InfoBytesForVersion(handler->GetProcessorInfo().mVersion));
        EXPECT_EQ(written.mBlockSize, 256u);
        EXPECT_EQ(handler->GetEffectiveBlockSize(), 256u);
        // This handler is a local that TearDown does not know, so it must be destroyed before the
        // factory is deleted and the library unloaded.
        handler.reset();
        TearDown();
        SetUp();
    }
}

TEST_F(ProcessorLibraryLoadTest, FaultyLibrariesFailWithTheirMessage)
{
    // The stages stand in the order in which they are reached. With kAccepted nothing fails, and
    // the duplicate is merely logged.
    enum EStage { kLoad, kInit, kSetUp, kAccepted };
    struct SCase
    {
        const char* mLibrary;
        EStage mStage; // where it fails
        std::string mMessage;
    };
    const SCase cases[] = {
        {"vexosynth_nofactory", kLoad, "Factory Create Error : "},
        {"vexosynth_nullfactory", kLoad, "ERROR : Factory could not be created"},
        {"vexosynth_initfail", kInit, "Processor init failed"},
        {"vexosynth_infofail", kInit, "ERROR : Processor Parameters info can not be accessed for idx 2"},
        {"vexosynth_block4096", kSetUp, "New buffer size (4096) is bigger than max allowed (4096)"},
        {"vexosynth_dupnames", kAccepted, "Duplicate param name: "},
        {"vexosynth_dupids", kAccepted, "Duplicate param id: "},
        {"does_not_exist", kLoad, "Library not found - Path = " + PathOf("does_not_exist")},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mLibrary);
        TakeLogged();
        const bool loaded = Load(PathOf(c.mLibrary));
        // A case must fail at its own stage and pass the earlier ones. For instance,
        // vexosynth_block4096 loads and initialises, and is refused by SetUpProcessing.
        EXPECT_EQ(loaded, c.mStage != kLoad);
        if (loaded)
        {
            mHandler = WrapperLib::CreatePlugInHandler("Vexo V", mFactories);
            const bool initialised = mHandler->Initialize(0, false);
            EXPECT_EQ(initialised, c.mStage != kInit);
            EXPECT_EQ(mHandler->IsInitialized(), initialised);
            if (!initialised)
            {
                // A failed start must not leave a partly filled table, as with vexosynth_infofail,
                // which breaks off at idx 2.
                EXPECT_TRUE(mHandler->GetParamIndices().empty());
            }
            else
            {
                EXPECT_EQ(mHandler->SetUpProcessing({48000.0f}), c.mStage != kSetUp);
            }
        }
        else
        {
            // Nothing of a refused library stays loaded.
            EXPECT_FALSE(mLibrary.IsLoaded());
            EXPECT_EQ(mFactories.first, nullptr);
        }
        // The message is wanted exactly once, so a failure reported twice also fails the test.
        EXPECT_THAT(LoggedStartingWith(c.mMessage), testing::SizeIs(1));
        TearDown();
        SetUp();
    }
}

TEST_F(ProcessorLibraryLoadTest, LibrariesLoadOnlyFromInsideTheInstallation)
{
    const std::string reference = PathOf("vexosynth");
    fs::create_directories(mDir.File("outside"));
    const std::string copy = mDir.File("outside/libvexosynth.so");
    // The copy has the same content as the library that loads elsewhere, which leaves its location
    // as the reason for the refusal.
    fs::copy_file(reference, copy);
    EXPECT_FALSE(Load(copy));
    EXPECT_TRUE(WasLogged("Library outside the installation folders - Path = " + fs::canonical(copy).string()));
    EXPECT_FALSE(mLibrary.IsLoaded());

    // A link inside the installation's folders to a library outside counts as outside.
    const std::string link = std::string(VEXO_TEST_PROCESSORS_DIR) + "/liblinked_" +
                             std::to_string(::getpid()) + ".so";
    fs::create_symlink(copy, link);
    EXPECT_FALSE(Load(link));
    // The folder is shared with the other tests, so the link is removed at once.
    fs::remove(link);

    // Relative names are never looked up in the working folder.
    const fs::path previous = fs::current_path();
    // From this folder the relative names below do lead to an existing library, so the refusal
    // comes from the name being relative.
    fs::current_path(VEXO_TEST_INSTALLATION_DIR);
    TakeLogged();
    EXPECT_FALSE(Load("processors/libvexosynth.so"));
    EXPECT_FALSE(Load("./processors/libvexosynth.so"));
    // The working folder belongs to the whole process and is put back before the result is
    // checked.
    fs::current_path(previous);
    EXPECT_THAT(LoggedStartingWith("Library not found - Path = "), testing::SizeIs(2));

    // A library object that holds a library lets it go before loading afresh.
    const std::string earlier = PathOf("vexosynth_v2");
    // This loads through the library object directly, without factories, so that it already holds
    // something when LoadPlugIn receives it.
    ASSERT_TRUE(mLibrary.Load(earlier.c_str(), false));
    ASSERT_TRUE(Load(reference));
    // With RTLD_NOLOAD dlopen loads nothing and returns a handle only for a library that is still
    // resident. Null therefore proves that the earlier one was really unloaded.
    EXPECT_EQ(dlopen(earlier.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
}
} // namespace
