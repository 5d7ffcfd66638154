/*
 * Drives a PlugInHandler over a fake processor and judges it by three traces: the calls recorded
 * in mCalls, the logged lines and the samples left in the output buffers. A test picks the
 * processor's version with Build, then goes through Initialize and SetUpProcessing before it hands
 * over blocks. The version decides the path of the audio: version 2 and direct handlers pass host
 * blocks straight on, while versions 3 and 4 get blocks of their own internal size. Other tests
 * cover parameters, failed starts, termination, logging and dump files.
 */
#include "HandlerTestSupport.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <memory>

using namespace HandlerTest;
using testing::ElementsAre;
using WrapperLib::PlugInHandler;

namespace
{
class ProcessorHandlerTest : public ::HandlerTest::HandlerTest
{
protected:
    // A handler over a fresh processor of the given version; the processor stays reachable
    // through mProcessor while the handler lives.
    void Build(uint32_t version, std::vector<SFakeParam> params = Params("p", 3))
    {
        mProcessor = MakeProcessor(std::move(params));
        mProcessor->mInfo.mVersion = version;
        // The factory is a local that is gone when Build returns, so the handler has to get what
        // it needs from it during construction.
        FakeFactory factory(mProcessor);
        // Assigning here destroys the handler of an earlier Build, but only after the new one
        // exists. Calls made by the old handler's destructor therefore land in mCalls after any
        // clear done before Build.
        mHandler = std::make_unique<PlugInHandler>("synth", &factory);
    }

    bool InitAndSetUp(bool direct = false)
    {
        // Set-up is not tried when Initialize fails. With direct set, the handler is asked to
        // bypass the internal block size.
        return mHandler->Initialize(0, direct) && mHandler->SetUpProcessing({48000.0f});
    }

    // A host block of n samples with two output channels.
    Processor::KelvoraProcessData Block(int32_t samples)
    {
        // The fill value -5 is neither the silence (0) nor the ones that the tests expect, so a
        // sample nobody wrote stands out.
        for (std::vector<float>& channel : mOutput)
            channel.assign(static_cast<std::size_t>(samples), -5.0f);
        // The pointers are taken after assign, which may move the storage. For the same reason a
        // block from an earlier call must not be used once Block has run again.
        mOutputPointers = {mOutput[0].data(), mOutput[1].data()};
        Processor::KelvoraProcessData block{};
        block.mTransport.mSampleRate = 48000.0f;
        block.mTransport.mTempo = 120.0f;
        block.mTransportV3 = block.mTransport;
        block.mOutputs = mOutputPointers.data();
        block.mOutputNumber = 2;
        block.mSampleNumber = samples;
        return block;
    }

    std::vector<std::string> CallsOf(const std::string& operation) const
    {
        // The name is repeated once per matching call, so the size of the result is the number of
        // calls.
        std::vector<std::string> found;
        for (const std::string& name : Operations())
            if (name == operation)
                found.push_back(name);
        return found;
    }

    FakeProcessor* mProcessor = nullptr;
    std::unique_ptr<PlugInHandler> mHandler;
    std::vector<float> mOutput[2];
    // The block only borrows this array through mOutputs, so it has to outlive Block. Tests can
    // also change an entry after the block is built.
    std::vector<float*> mOutputPointers;
};

TEST_F(ProcessorHandlerTest, VersionTwoIsAskedItsBlockSizeButRunsDirect)
{
    Build(2);
    ASSERT_TRUE(InitAndSetUp());
    EXPECT_EQ(mHandler->GetProcessorInfo().mVersion, 2u);
    // The size is asked for and logged as 256, yet it does not shape the processing below.
    EXPECT_THAT(CallsOf("proc.GetBlockSize"), testing::SizeIs(1));
    EXPECT_TRUE(WasLogged("Changed rebufferized buffer size to 256 samples"));
    EXPECT_TRUE(WasLogged("SetUpProcessing to audio engine, samplerate=48000"));

    Processor::KelvoraProcessData block = Block(100);
    EXPECT_TRUE(mHandler->Process(&block));
    EXPECT_EQ(mCalls.back().mOperation, "proc.Process");
    // The host's 100 samples arrive in one piece, not gathered into 256.
    EXPECT_EQ(mCalls.back().mIndex, 100);
}

TEST_F(ProcessorHandlerTest, DirectProcessingHidesTheVersion)
{
    Build(4);
    ASSERT_TRUE(InitAndSetUp(true));
    // Version 4 is reported as 0 when direct is set, which is also why no block size is asked and
    // the plain Process operation is used.
    EXPECT_EQ(mHandler->GetProcessorInfo().mVersion, 0u);
    EXPECT_TRUE(CallsOf("proc.GetBlockSize").empty());
    Processor::KelvoraProcessData block = Block(64);
    EXPECT_TRUE(mHandler->Process(&block));
    EXPECT_EQ(mCalls.back().mOperation, "proc.Process");
}

TEST_F(ProcessorHandlerTest, VersionFourFindsItsBlockSizeInItsOwnRecord)
{
    Build(4);
    mProcessor->mBlockSizeAnswer = 300;
    ASSERT_TRUE(InitAndSetUp());
    Processor::ProcessorInfo written{};
    // The record lies at a fixed byte offset inside the processor object. Copying the bytes out
    // avoids reading the object through a pointer of an unrelated type.
    std::memcpy(&written, reinterpret_cast<const uint8_t*>(mProcessor) + Processor::kHostInfoV4Offset,
                Processor::kInfoBytesV4);
    EXPECT_EQ(written.mBlockSize, 300u);
    EXPECT_EQ(written.mVersion, 4u);
    EXPECT_EQ(mHandler->GetEffectiveBlockSize(), 300u);
}

TEST_F(ProcessorHandlerTest, BlockSizesBelow4096AndAboveZeroAreAccepted)
{
    struct SCase
    {
        uint32_t mSize;
        bool mAccepted;
        const char* mMessage;
    };
    // The cases sit on both sides of each bound: 1 and 4095 pass, 0 and 4096 are refused, so the
    // upper limit itself is excluded.
    const SCase cases[] = {
        {4095, true, "Changed rebufferized buffer size to 4095 samples"},
        {1, true, "Changed rebufferized buffer size to 1 samples"},
        {4096, false, "New buffer size (4096) is bigger than max allowed (4096)"},
        {0, false, "New buffer size (0) is smaller than min allowed (1)"},
    };
    for (const SCase& c : cases)
    {
        // Clearing first keeps the set-up calls of the previous size out of the count below.
        mCalls.clear();
        Build(4);
        mProcessor->mBlockSizeAnswer = c.mSize;
        ASSERT_TRUE(mHandler->Initialize(0, false));
        EXPECT_EQ(mHandler->SetUpProcessing({44100.0f}), c.mAccepted) << c.mSize;
        EXPECT_TRUE(WasLogged(c.mMessage)) << c.mMessage;
        // A refused size never reaches the processor's set-up.
        EXPECT_EQ(CallsOf("proc.SetUp").size(), c.mAccepted ? 1u : 0u) << c.mSize;
    }
}

TEST_F(ProcessorHandlerTest, RebufferedBlocksReachTheProcessorOneInternalBlockLate)
{
    Build(4);
    ASSERT_TRUE(InitAndSetUp());
    // Block refills the output buffers on its next call, so the samples are copied out after each
    // round.
    std::vector<float> samples;
    for (int i = 0; i < 2; ++i)
    {
        Processor::KelvoraProcessData block = Block(512);
        ASSERT_TRUE(mHandler->Process(&block));
        samples.insert(samples.end(), mOutput[1].begin(), mOutput[1].end());
    }
    // Two host blocks of 512 make 1024 samples, which is four internal blocks of 256.
    EXPECT_THAT(CallsOf("proc.ProcessBlockV4"), testing::SizeIs(4));
    EXPECT_TRUE(CallsOf("proc.Process").empty());
    // The first internal block is silence; the processor writes ones from then on.
    EXPECT_EQ(samples[0], 0.0f);
    // The delay is one internal block: samples 0 to 255 are silent, and the first processed sample
    // comes out at 256.
    EXPECT_EQ(samples[255], 0.0f);
    EXPECT_EQ(samples[256], 1.0f);
    EXPECT_EQ(samples[1023], 1.0f);
}

TEST_F(ProcessorHandlerTest, VersionThreeUsesItsOwnBlockOperation)
{
    Build(3);
    ASSERT_TRUE(InitAndSetUp());
    // With 256 samples the host block fills exactly one internal block, hence a single call.
    Processor::KelvoraProcessData block = Block(256);
    ASSERT_TRUE(mHandler->Process(&block));
    EXPECT_THAT(CallsOf("proc.ProcessBlockV3"), testing::SizeIs(1));
}

TEST_F(ProcessorHandlerTest, MissingOutputChannelProcessesNothing)
{
    Build(4);
    ASSERT_TRUE(InitAndSetUp());
    Processor::KelvoraProcessData block = Block(512);
    // The block's mOutputs points at this same array, so clearing the entry now changes the block
    // already built.
    mOutputPointers[1] = nullptr;
    EXPECT_FALSE(mHandler->Process(&block));
    // This is the second kind of missing output, the whole pointer array instead of one channel,
    // and it has its own message.
    block.mOutputs = nullptr;
    EXPECT_FALSE(mHandler->Process(&block));
    EXPECT_TRUE(CallsOf("proc.ProcessBlockV4").empty());
    EXPECT_TRUE(WasLogged("Output channel 1 empty (2 should have been allocated)"));
    EXPECT_TRUE(WasLogged("Ctor failed or no output channel"));
}

TEST_F(ProcessorHandlerTest, MessagePacketsGoInAsDataBeforeTheBlock)
{
    Build(4);
    ASSERT_TRUE(InitAndSetUp());
    char bytes[5] = "abcd";
    // The array has five bytes with its terminator, but the packet announces four. The checks
    // below find 2 as the recorded index and 4 as the recorded value.
    Processor::MessagePacket message{2, {}, 4, bytes};
    Processor::KelvoraProcessData block = Block(256);
    block.mMessagePackets = &message;
    block.mMessagePacketNumber = 1;
    ASSERT_TRUE(mHandler->Process(&block));
    auto data = std::find_if(mCalls.begin(), mCalls.end(),
                             [](const SCall& call) { return call.mOperation == "proc.SetParameterData"; });
    auto run = std::find_if(mCalls.begin(), mCalls.end(),
                            [](const SCall& call) { return call.mOperation == "proc.ProcessBlockV4"; });
    ASSERT_NE(data, mCalls.end());
    EXPECT_EQ(data->mIndex, 2);
    EXPECT_EQ(data->mValue, 4.0f);
    // Positions in mCalls are the order of the calls, so the smaller distance means that the data
    // went in before the audio was processed.
    EXPECT_LT(data - mCalls.begin(), run - mCalls.begin());
}

TEST_F(ProcessorHandlerTest, DuplicateDeclarationsLetTheLaterWin)
{
    // Both clashes meet here. The name gain is declared at idx 0 and 1, and the later one answers
    // for the name. Id 1 is then used by gain at idx 1 and by pan at idx 2, so pan takes over that
    // id and two infos remain, for ids 0 and 1.
    Build(2, {{"gain", 0, 0}, {"gain", 1, 0}, {"pan", 1, 5}});
    ASSERT_TRUE(mHandler->Initialize(0, false));
    uint32_t index = 99;
    ASSERT_TRUE(mHandler->GetProcessorParamIndex("gain", index));
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(WasLogged("Duplicate param name: gain, idx: 1, paramId:1"));
    EXPECT_TRUE(WasLogged("Duplicate param id: 1 for param: pan, idx: 2"));
    ASSERT_EQ(mHandler->GetParamInfos().size(), 2u);
    EXPECT_STREQ(mHandler->GetParamInfos().at(1).mName, "pan");
    EXPECT_EQ(mHandler->GetParamInfos().at(1).mValuesNb, 5u);
    // The reserved fields come back as the handler preset them.
    EXPECT_EQ(mHandler->GetParamInfos().at(0).mLibraryValue1, 1.0f);
    EXPECT_EQ(mHandler->GetParamInfos().at(0).mReserved1, 1);
}

TEST_F(ProcessorHandlerTest, NoParametersIsReportedButAccepted)
{
    Build(2, {});
    EXPECT_TRUE(mHandler->Initialize(0, false));
    const std::vector<std::string> asserts = LoggedStartingWith("assert fail  => ");
    // One report is expected. Its beginning and end are compared separately because the text after
    // the plus sign is not pinned down here.
    ASSERT_EQ(asserts.size(), 1u);
    EXPECT_THAT(asserts[0], testing::StartsWith("assert fail  => inProcessor.GetInfo().mParameterNumber != 0\n"
                                                "at file : PlugInHandler +"));
    EXPECT_THAT(asserts[0], testing::EndsWith("\nERROR : inProcessor.GetInfo().mParameterNumber empty !"));
}

TEST_F(ProcessorHandlerTest, FailedStartLeavesNothingStarted)
{
    Build(2);
    // Idx 0 is still answered and idx 1 is refused, so Initialize breaks off halfway. It then has
    // to undo its work: the processor is terminated once and no index remains.
    mProcessor->mRefuseInfoAt = 1;
    EXPECT_FALSE(mHandler->Initialize(0, false));
    EXPECT_TRUE(WasLogged("ERROR : Processor Parameters info can not be accessed for idx 1"));
    EXPECT_FALSE(mHandler->IsInitialized());
    EXPECT_TRUE(mHandler->GetParamIndices().empty());
    EXPECT_THAT(CallsOf("proc.Terminate"), testing::SizeIs(1));
    EXPECT_FALSE(mHandler->SetParameterValue(0, 0.5f));

    // Build destroys the first handler after this clear. The empty Terminate list below thus shows
    // two things: a processor whose own initialisation failed is not terminated, and neither is
    // the earlier one for a second time.
    mCalls.clear();
    Build(2);
    mProcessor->mInitializeResult = false;
    EXPECT_FALSE(mHandler->Initialize(0, false));
    EXPECT_TRUE(WasLogged("Processor init failed"));
    EXPECT_TRUE(CallsOf("proc.Terminate").empty());

    // Without a factory there is no processor, and the three operations fail with a message each
    // instead of reaching through a null pointer.
    PlugInHandler empty("none", nullptr);
    EXPECT_FALSE(empty.Initialize(0, false));
    EXPECT_TRUE(WasLogged("Processor has not been initialized"));
    EXPECT_FALSE(empty.SetUpProcessing({44100.0f}));
    EXPECT_TRUE(WasLogged("PlugInHandler : audio engine not yet initialized"));
    EXPECT_FALSE(empty.Terminate());
    EXPECT_TRUE(WasLogged("ERROR : Handler is not initialized, always call initialize first"));
}

TEST_F(ProcessorHandlerTest, ParameterOperationsNeedAnInitialisedHandler)
{
    Build(2);
    float value = 0.0f;
    uint32_t size = 3;
    EXPECT_FALSE(mHandler->SetParameterValue(1, 0.5f));
    EXPECT_FALSE(mHandler->GetParameterValue(1, &value));
    // The refusal happens in the handler, so the processor never sees the call.
    EXPECT_TRUE(CallsOf("proc.SetParameterValue").empty());

    ASSERT_TRUE(mHandler->Initialize(0, false));
    EXPECT_TRUE(mHandler->SetParameterValue(1, 0.5f));
    EXPECT_TRUE(mHandler->GetParameterValue(1, &value));
    // The value read back is 0.25 although 0.5 was just set, so it comes from the processor's
    // answer and not from something the handler remembered.
    EXPECT_EQ(value, 0.25f);
    EXPECT_TRUE(mHandler->SetParameterData(2, "abc", &size));
    // The float merely lends its memory as a byte buffer; the size starts at 3, within its four
    // bytes.
    EXPECT_TRUE(mHandler->GetParameterData(2, &value, &size));
    // The four successful operations leave one record each, so the fourth from the end is the
    // SetParameterValue call.
    EXPECT_EQ(mCalls[mCalls.size() - 4].mIndex, 1);
    EXPECT_EQ(mCalls[mCalls.size() - 4].mValue, 0.5f);
}

TEST_F(ProcessorHandlerTest, RefusedTerminateKeepsTheHandlerInitialised)
{
    Build(4);
    ASSERT_TRUE(InitAndSetUp());
    mProcessor->mTerminateResult = false;
    // A refusal changes nothing in the handler: it stays initialised and keeps its indices, so
    // Terminate can be tried again.
    EXPECT_FALSE(mHandler->Terminate());
    EXPECT_TRUE(mHandler->IsInitialized());
    EXPECT_FALSE(mHandler->GetParamIndices().empty());

    mProcessor->mTerminateResult = true;
    EXPECT_TRUE(mHandler->Terminate());
    EXPECT_FALSE(mHandler->IsInitialized());
    EXPECT_TRUE(mHandler->GetParamIndices().empty());
    // It may be started again.
    EXPECT_TRUE(mHandler->Initialize(0, false));
    mCalls.clear();
    // Destroying an initialised handler terminates the processor before releasing it. After this
    // line mProcessor points to nothing usable.
    mHandler.reset();
    EXPECT_THAT(Operations(), ElementsAre("proc.Terminate", "proc.Release"));
    EXPECT_TRUE(WasLogged("Dtor (call terminate) for plugins synth..."));
}

TEST_F(ProcessorHandlerTest, ProcessorMessagesKeepTheirText)
{
    Build(2);
    // Only 2 and 1 have levels of their own; 0 and an unlisted number such as 7 both end up as
    // notice.
    const std::pair<int, const char*> cases[] = {{2, "error"}, {1, "warning"}, {0, "notice"}, {7, "notice"}};
    for (const auto& [severity, level] : cases)
    {
        // The log is emptied first, so the single line found afterwards comes from this call.
        TakeLogged();
        mHandler->Log("from the engine", severity);
        const std::vector<DescTest::SLogLine> lines = TakeLogged();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].mCategory, "external");
        EXPECT_EQ(lines[0].mLevel, level) << severity;
        EXPECT_EQ(lines[0].mMessage, "from the engine");
    }
}

TEST_F(ProcessorHandlerTest, DumpsGoToNewFilesUnderTheLogFolder)
{
    namespace fs = std::filesystem;
    Build(2);
    const fs::path before = fs::current_path();
    mHandler->DumpData("0123456789", 10);
    // The text stops at the first zero byte: of the 12 bytes passed, only "first" is found in the
    // file.
    mHandler->DumpData("first\0second", 12);

    std::vector<std::string> files = LoggedStartingWith("Dump data in file ");
    ASSERT_EQ(files.size(), 2u);
    const std::string first = files[0].substr(std::strlen("Dump data in file "));
    const std::string second = files[1].substr(std::strlen("Dump data in file "));
    // Two dumps in quick succession still get different names, so the second does not overwrite
    // the first.
    EXPECT_NE(first, second);
    // No log file: the logger's own folder for bare names.
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(mDir.Path()) / "Desktop");
    EXPECT_THAT(first, testing::EndsWith(".dumplog"));
    EXPECT_EQ(CoreTest::ReadFile(first), "0123456789");
    EXPECT_EQ(CoreTest::ReadFile(second), "first");
    EXPECT_EQ(fs::current_path(), before);

    // No folder to write into: nothing written, the failure told.
    fs::remove_all(fs::path(mDir.Path()) / "Desktop");
    // A plain file now has the folder's name, so no dump can be opened beneath it.
    CoreTest::WriteFile(mDir.File("Desktop"), "a file, not a folder");
    TakeLogged();
    mHandler->DumpData("x", 1);
    EXPECT_THAT(LoggedStartingWith("File failed to open"), testing::SizeIs(1));
    EXPECT_EQ(CoreTest::ReadFile(mDir.File("Desktop")), "a file, not a folder");
}
} // namespace
