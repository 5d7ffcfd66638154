// The host state of an installed bundle, saved by one instance and restored into another as
// a host does when it reopens a project: both the component and the controller get it.
#include "BundleInstance.h"

#include "../wrapperlib/VST3/StateStreamFakes.h"

#include <gmock/gmock.h>

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using StateFakes::MemoryStream;

namespace
{
// Checks that a state saved by one plug-in instance comes back in another, through the VST3 calls,
// through the VST2 chunk and under hosts whose name changes the handling. The VST3 tests set a
// parameter through the controller queried from a component, take the bytes with GetState and feed
// them to an instance through in-memory streams. The VST2 test goes through the effect's
// dispatcher, with the callback below as the host. Instances in one test share the fixture's
// folders and log, so the order in which they are made, changed and ended is part of what is
// tested.
intptr_t Vst2Host(Vst2::Effect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == Vst2::kHostVersion ? 2400 : 0;
}

// Puts eight bytes together lowest first, whatever the machine's own byte order: 2C 01 followed by
// six zeros gives 0x2C + (0x01 << 8) = 300. The cast to uint8 comes first because a signed char of
// 0x80 or more would otherwise fill the higher bits with ones. The caller must know that offset +
// 8 bytes exist, as operator[] does not check.
int64 LittleEndianLength(const std::string& chunk, size_t offset)
{
    uint64 bits = 0;
    for (size_t i = 0; i < 8; ++i)
        bits |= static_cast<uint64>(static_cast<uint8>(chunk[offset + i])) << (8 * i);
    return static_cast<int64>(bits);
}

// The effect hands out a pointer and returns the size, and the bytes are copied at once so that
// the result does not depend on how long the effect keeps its buffer. A null pointer or a size of
// 0 or less gives an empty string.
std::string GetChunk(Vst2::Effect* effect)
{
    void* data = nullptr;
    const intptr_t size = effect->dispatcher(effect, Vst2::kEffGetChunk, 0, 0, &data, 0.0f);
    return data == nullptr || size <= 0 ? std::string() : std::string(static_cast<const char*>(data), size);
}

// Takes the chunk by value because the dispatcher wants a pointer to non-const data; the caller's
// string stays as it was and can be compared afterwards. The tests expect 1 for a chunk that was
// taken and 0 for one that was refused.
intptr_t SetChunk(Vst2::Effect* effect, std::string chunk)
{
    return effect->dispatcher(effect, Vst2::kEffSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data(), 0.0f);
}

class BundleStateTest : public BundleTest::InstalledBundle
{
protected:
    // Searches by index but returns the id, since the two need not be equal. A title that is not
    // found marks the test as failed and gives id 0, so the caller still runs on.
    static ParamID FindParameter(IEditController& controller, const std::string& title)
    {
        for (int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            ParameterInfo info{};
            controller.getParameterInfo(i, info);
            if (BundleTest::Utf8(info.title) == title)
                return info.id;
        }
        ADD_FAILURE() << title;
        return 0;
    }

    static std::string GetState(IComponent& component)
    {
        MemoryStream stream;
        // EXPECT, not ASSERT: GoogleTest's fatal assertions return without a value and so do not
        // compile in a function that returns a string.
        EXPECT_EQ(component.getState(&stream), kResultOk);
        return stream.Bytes();
    }

    // The states of an instance of its own, one with each value of "Cutoff"; empty on failure.
    std::vector<std::string> StatesWithCutoff(const std::vector<double>& values)
    {
        std::vector<std::string> states;
        IComponent* saver = CreateInstance();
        if (saver == nullptr || saver->initialize(&mHost) != kResultOk)
        {
            ADD_FAILURE() << Log();
            return states;
        }
        IPtr<IEditController> controller = Query<IEditController>(saver);
        const ParamID cutoff = FindParameter(*controller, "Cutoff");
        // One instance takes the values in turn, so states[i] is saved right after values[i] was
        // set: {0.25, 0.75} gives two states in that order.
        for (double value : values)
        {
            EXPECT_EQ(controller->setParamNormalized(cutoff, value), kResultOk);
            states.push_back(GetState(*saver));
        }
        // Dropped before terminate() and release(), or this smart pointer would still hold a
        // reference to the instance after them.
        controller = nullptr;
        saver->terminate();
        saver->release();
        return states;
    }

    // What a host does with a saved project: the component's state, then the controller's.
    static void Restore(IComponent& component, IEditController& controller, const std::string& bytes)
    {
        MemoryStream forComponent(bytes);
        EXPECT_EQ(component.setState(&forComponent), kResultOk);
        MemoryStream forController(bytes);
        EXPECT_EQ(controller.setComponentState(&forController), kResultOk);
        // setComponentState may have read the stream to its end or left it untouched, depending on
        // the host. Going back to the start lets setState see the whole state in both cases.
        forController.seek(0, IBStream::kIBSeekSet, nullptr);
        EXPECT_EQ(controller.setState(&forController), kResultOk);
    }
};

TEST_F(BundleStateTest, AStateSavedByOneInstanceRestoresAnotherAndComesBackByteForByte)
{
    IComponent* first = CreateInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->initialize(&mHost), kResultOk) << Log();
    IPtr<IEditController> firstController = Query<IEditController>(first);
    const ParamID cutoff = FindParameter(*firstController, "Cutoff");
    ASSERT_EQ(firstController->setParamNormalized(cutoff, 0.25), kResultOk);
    const std::string saved = GetState(*first);
    ASSERT_FALSE(saved.empty());

    IComponent* second = CreateInstance();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->initialize(&mHost), kResultOk) << Log();
    IPtr<IEditController> secondController = Query<IEditController>(second);
    Restore(*second, *secondController, saved);
    // The id was looked up in the first instance, so this also relies on parameter ids being the
    // same in every instance.
    EXPECT_NEAR(secondController->getParamNormalized(cutoff), 0.25, 1e-6);

    const std::string once = GetState(*second);
    EXPECT_EQ(once, saved);
    // The controller's own getState has to give the same bytes as the component's, since a host
    // may save either.
    MemoryStream fromController;
    EXPECT_EQ(secondController->getState(&fromController), kResultOk);
    EXPECT_EQ(fromController.Bytes(), once);
    Restore(*second, *secondController, once);
    EXPECT_EQ(GetState(*second), once);

    for (IComponent* component : {first, second})
        EXPECT_EQ(component->terminate(), kResultOk);
    firstController = nullptr;
    secondController = nullptr;
    first->release();
    second->release();
}

// "Input Level" is automatable: the host's state brings back the value the song had, whatever
// another instance left in the preferences since.
TEST_F(BundleStateTest, InputLevelIsRestoredFromTheStateNotFromThePreferences)
{
    IComponent* first = CreateInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->initialize(&mHost), kResultOk) << Log();
    IPtr<IEditController> firstController = Query<IEditController>(first);
    const ParamID input = FindParameter(*firstController, "Input Level");
    ASSERT_EQ(firstController->setParamNormalized(input, 0.6), kResultOk);
    const std::string saved = GetState(*first);
    // Changed after the state was taken, so that the state (0.6) and the last value used (0.2)
    // differ. With equal values the checks below could not tell which source was read.
    ASSERT_EQ(firstController->setParamNormalized(input, 0.2), kResultOk);
    // The first instance is gone before the second is made, so 0.2 can reach the second only
    // through something kept outside the instance.
    EXPECT_EQ(first->terminate(), kResultOk);
    firstController = nullptr;
    first->release();

    IComponent* second = CreateInstance();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->initialize(&mHost), kResultOk) << Log();
    IPtr<IEditController> secondController = Query<IEditController>(second);
    // A new instance starts from the machine's last value...
    EXPECT_NEAR(secondController->getParamNormalized(input), 0.2, 1e-6);
    // ...and the song's state brings back its own.
    Restore(*second, *secondController, saved);
    EXPECT_NEAR(secondController->getParamNormalized(input), 0.6, 1e-6);
    EXPECT_EQ(second->terminate(), kResultOk);
    secondController = nullptr;
    second->release();
}

TEST_F(BundleStateTest, TheVst2ChunkHoldsTheStateTwiceBehindTwoLittleEndianLengthsThenTheProgram)
{
    // Loads the module; the VST3 instance itself is not needed.
    IComponent* unused = CreateInstance();
    ASSERT_NE(unused, nullptr);
    unused->release();
    auto main = mModule->Find<BundleTest::Vst2MainProc>("VSTPluginMain");
    ASSERT_NE(main, nullptr);
    Vst2::Effect* first = main(&Vst2Host);
    Vst2::Effect* second = main(&Vst2Host);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    const std::string chunk = GetChunk(first);
    // Must come before the two lengths are read, as they take up bytes 0 to 15.
    ASSERT_GT(chunk.size(), 16u);
    const int64 component = LittleEndianLength(chunk, 0);
    const int64 controller = LittleEndianLength(chunk, 8);
    ASSERT_GT(component, 0);
    // Then the current program: "Prog" and a little-endian 32-bit number.
    EXPECT_EQ(static_cast<int64>(chunk.size()), 16 + component + controller + 8);
    // The two states lie one after the other from byte 16. With lengths of 300 each, the first is
    // at 16 to 315, the second at 316 to 615, and the program's 8 bytes bring the chunk to 624.
    EXPECT_EQ(chunk.substr(16, static_cast<size_t>(component)),
              chunk.substr(16 + static_cast<size_t>(component), static_cast<size_t>(controller)));
    // The explicit length keeps the four zero bytes; without it the string would end after "Prog".
    EXPECT_EQ(chunk.substr(chunk.size() - 8), std::string("Prog\0\0\0\0", 8));

    // From the first restore on, the chunk comes back byte for byte.
    EXPECT_EQ(SetChunk(second, chunk), 1);
    const std::string restored = GetChunk(second);
    EXPECT_EQ(SetChunk(second, restored), 1);
    EXPECT_EQ(GetChunk(second), restored);

    // A chunk's program comes back; an older chunk, without one, loads at program 0.
    std::string atFive = restored;
    // The last four bytes are the program number, lowest byte first, so the byte at size - 4 turns
    // 0 into 5.
    atFive[atFive.size() - 4] = '\x05';
    EXPECT_EQ(SetChunk(second, atFive), 1);
    EXPECT_EQ(second->dispatcher(second, Vst2::kEffGetProgram, 0, 0, nullptr, 0.0f), 5);
    EXPECT_EQ(GetChunk(second), atFive);
    // Cuts off exactly the 8 bytes of the program. The effect is at program 5 by now, so the 0
    // read next shows that the load resets it and does not just leave it alone.
    EXPECT_EQ(SetChunk(second, restored.substr(0, restored.size() - 8)), 1);
    EXPECT_EQ(second->dispatcher(second, Vst2::kEffGetProgram, 0, 0, nullptr, 0.0f), 0);

    // Lengths that run past the chunk, and a chunk shorter than its lengths, are refused.
    std::string damaged = restored;
    // Byte 7 is the highest byte of the first length, so the length becomes at least 0x7F << 56:
    // still positive as a signed number, but far beyond the chunk.
    damaged[7] = '\x7f';
    EXPECT_EQ(SetChunk(second, damaged), 0);
    // 12 bytes hold the first length and only half of the second.
    EXPECT_EQ(SetChunk(second, restored.substr(0, 12)), 0);
    // Takes away the program and one byte more, so the second state is one byte shorter than its
    // length says.
    EXPECT_EQ(SetChunk(second, restored.substr(0, restored.size() - 9)), 0);
    // None of the three refused loads may have changed anything, neither the state nor program 0.
    EXPECT_EQ(GetChunk(second), restored);

    EXPECT_EQ(first->dispatcher(first, Vst2::kEffClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(second->dispatcher(second, Vst2::kEffClose, 0, 0, nullptr, 0.0f), 1);
}

TEST_F(BundleStateTest, TheAaxWrapperSendsEveryStateTwiceAndOnlyTheSecondIsApplied)
{
    // Taken under the ordinary host, before the wrapper's name and the new log settings come into
    // play.
    const std::vector<std::string> states = StatesWithCutoff({0.25});
    ASSERT_EQ(states.size(), 1u);
    const std::string& saved = states[0];

    BundleTest::TestHostApplication wrapper("Kelvora AAX Wrapper");
    // Written before the instance is made, so that the "state" lines at notice level reach the log
    // file read at the end.
    CoreTest::WriteFile(mResources + "/log.conf",
                        "OutputFile " + mLogFile + "\nExtendedFilename 0\nLogInRelease 1\nstate notice\n");
    IComponent* component = CreateInstance();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(&wrapper), kResultOk) << Log();
    IPtr<IEditController> controller = Query<IEditController>(component);
    const ParamID cutoff = FindParameter(*controller, "Cutoff");
    const double before = controller->getParamNormalized(cutoff);
    // The starting value must be clearly away from 0.25, or an ignored state and an applied one
    // would look the same below.
    ASSERT_GT(std::fabs(before - 0.25), 0.1);
    // The same bytes are sent twice, each time in a fresh stream. Both calls report success, but
    // the first must leave the old value and only the second brings 0.25.
    for (double expected : {before, 0.25})
    {
        MemoryStream stream(saved);
        EXPECT_EQ(component->setState(&stream), kResultOk);
        EXPECT_NEAR(controller->getParamNormalized(cutoff), expected, 1e-6);
    }
    // Shows that the first state was skipped on purpose and did not just fail to load.
    EXPECT_THAT(Log(), ::testing::HasSubstr("[PROTOOLS] Do not process this state (aax send states in double)"));
    controller = nullptr;
    component->terminate();
    component->release();
}

TEST_F(BundleStateTest, OutsideItsOneHostTheComponentStateCallReadsNothing)
{
    // The same wrapper name as in the test that runs as "Reflow", so here the name of the running
    // program makes the difference.
    BundleTest::TestHostApplication wrapper("VST3-AU Wrapper");
    IComponent* component = CreateInstance();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(&wrapper), kResultOk) << Log();
    IPtr<IEditController> controller = Query<IEditController>(component);
    MemoryStream garbage("not a state");
    EXPECT_EQ(controller->setComponentState(&garbage), kResultOk);
    // Starts at -1, so that the 0 expected below can only come from tell(); it shows that no byte
    // was read, although the call reported success.
    int64 position = -1;
    garbage.tell(&position);
    EXPECT_EQ(position, 0);
    controller = nullptr;
    component->terminate();
    component->release();
}

// The one host that gives the component's state apart is known by its program's name as well:
// the test runs itself again as a program of such a name ("Reflow"), and there restores a
// component state, then no state, an empty one and two it cannot read, then the host's state.
TEST_F(BundleStateTest, UnderItsOneHostAnEmptyComponentStateIsTakenAndAnUnreadableOneRefusedInChild)
{
    const char* const kUnderTheHost = "VEXO_TEST_UNDER_COMPONENT_STATE_HOST";
    // Without the variable this is the parent, which starts the child and judges its output; with
    // it, the child skips this block and runs the real checks. The variable also keeps the child
    // from starting a child of its own.
    if (std::getenv(kUnderTheHost) == nullptr)
    {
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
        const std::string host = mDir.File("Reflow");
        std::error_code error;
        // A hard link and not a symbolic one, because /proc/self/exe resolves symbolic links and
        // would show the test binary's own name. Hard links cannot cross file systems, hence the
        // copy as a second try, which sets the same error code again.
        std::filesystem::create_hard_link(self, host, error);
        if (error)
            std::filesystem::copy_file(self, host, error);
        ASSERT_FALSE(error) << error.message();
        CoreTest::ScopedEnv under(kUnderTheHost, std::string("1"));
        juce::ChildProcess child;
        ASSERT_TRUE(child.start(juce::StringArray{juce::String(host), juce::String("--gtest_filter=") +
                                                                          test.test_suite_name() + "." + test.name()}));
        // Reads until the child closes its output and only then waits for its end; a child with a
        // full pipe that nobody reads would never finish.
        const juce::String output = child.readAllProcessOutput();
        ASSERT_TRUE(child.waitForProcessToFinish(60000)) << output;
        EXPECT_EQ(child.getExitCode(), 0u) << output;
        // The exit code alone does not show that the filter matched a test, so the summary line
        // must name exactly one as passed.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output;
        return;
    }

    // From here on this is the child. The two states differ in "Cutoff", 0.25 for the component's
    // and 0.75 for the host's, so the value at the end tells which one won.
    const std::vector<std::string> states = StatesWithCutoff({0.25, 0.75});
    ASSERT_EQ(states.size(), 2u);
    const std::string& component = states[0];
    const std::string& plain = states[1];

    BundleTest::TestHostApplication wrapper("VST3-AU Wrapper");
    IComponent* instance = CreateInstance();
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->initialize(&wrapper), kResultOk) << Log();
    IPtr<IEditController> controller = Query<IEditController>(instance);
    const ParamID cutoff = FindParameter(*controller, "Cutoff");
    MemoryStream given(component);
    ASSERT_EQ(controller->setComponentState(&given), kResultOk);
    // One call of setComponentState: mStream false passes a null pointer in place of the stream,
    // and mWhat names the case when it fails.
    struct SCase
    {
        const char* mWhat;
        bool mStream;
        std::string mBytes;
        tresult mResult;
    };
    const SCase cases[] = {
        {"no stream", false, "", kResultOk},
        {"0 bytes", true, "", kResultOk},
        {"half a state", true, component.substr(0, component.size() / 2), kResultFalse},
        {"another plug-in's", true, "<?xml version=\"1.0\"?><OtherPlugin/>", kResultFalse},
    };
    for (const SCase& each : cases)
    {
        MemoryStream stream(each.mBytes);
        EXPECT_EQ(controller->setComponentState(each.mStream ? &stream : nullptr), each.mResult) << each.mWhat;
    }
    // The component state read first is the one merged into the host's state.
    MemoryStream state(plain);
    ASSERT_EQ(controller->setState(&state), kResultOk);
    // The host's state alone would give 0.75. Getting 0.25 shows that the component's state took
    // precedence and that none of the four calls in between replaced or cleared it.
    EXPECT_NEAR(controller->getParamNormalized(cutoff), 0.25, 1e-6);
    controller = nullptr;
    instance->terminate();
    instance->release();
}

TEST_F(BundleStateTest, DebugCopiesOfTheStatesAreWrittenOnlyWhenStateLogsAtDebug)
{
    // The pass without debug output must come first: files written by the other pass would still
    // be there and break the checks that they do not exist.
    for (const bool debug : {false, true})
    {
        CoreTest::WriteFile(mResources + "/log.conf", "OutputFile " + mLogFile + "\nLogInRelease 1\n" +
                                                          (debug ? "state debug\n" : "state info\n"));
        IComponent* component = CreateInstance();
        ASSERT_NE(component, nullptr);
        ASSERT_EQ(component->initialize(&mHost), kResultOk) << Log();
        const std::string saved = GetState(*component);
        MemoryStream stream(saved);
        EXPECT_EQ(component->setState(&stream), kResultOk);
        EXPECT_EQ(std::filesystem::exists(UserFile("debug_getStateController.bin")), debug);
        EXPECT_EQ(std::filesystem::exists(UserFile("debug_setStateControllerIBStream1.bin")), debug);
        EXPECT_EQ(std::filesystem::exists(UserFile("debug_setStateController1.bin")), debug);
        if (debug)
        {
            EXPECT_EQ(CoreTest::ReadFile(UserFile("debug_setStateControllerIBStream1.bin")), saved);
        }
        component->terminate();
        component->release();
    }
}
} // namespace
