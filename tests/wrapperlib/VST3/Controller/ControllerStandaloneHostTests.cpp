// The standalone host application's two ways in: it hears which hardware controller is in
// use, and it connects MIDI devices and asks for the remote console; and a loading slot
// keeps the edited preset unmodified.
#include "ControllerParametersTestSupport.h"
#include "ControllersDescriptionFiles.h"

#include "wrapperlib/src/Remote/RemoteController.h"

#include "Waits.h"
#include "basictools/ipc/SocketClient.h"
#include "platform/vst3/IStandaloneHostBridge.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
class RecordingHost : public IStandaloneHost
{
public:
    void OnPlugInNotification(int32_t kind, const char* text) override
    {
        mNotices.push_back(std::to_string(kind) + " " + (text != nullptr ? text : "(null)"));
    }
    std::vector<std::string> mNotices;
};

// Every console made and freed in one journal, by console number.
class RecordingConsole : public RemoteController
{
public:
    RecordingConsole(IConsoleHost* host, const std::string& channel, int number, std::vector<std::string>& journal)
        : RemoteController(host, channel), mNumber(number), mJournal(journal)
    {
        mJournal.push_back("make " + std::to_string(mNumber) + " on " + GetChannel() +
                           (IsRunning() ? " serving" : " idle"));
    }
    ~RecordingConsole() override { mJournal.push_back("free " + std::to_string(mNumber)); }

private:
    int mNumber;
    std::vector<std::string>& mJournal;
};

// A private $XDG_RUNTIME_DIR for the channel, given back when the test ends.
class ScopedRuntimeFolder
{
public:
    explicit ScopedRuntimeFolder(const std::string& path) : mPath(path)
    {
        std::filesystem::create_directory(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        if (const char* saved = std::getenv("XDG_RUNTIME_DIR"))
            mSaved = saved;
        ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    }
    ~ScopedRuntimeFolder()
    {
        if (mSaved)
            ::setenv("XDG_RUNTIME_DIR", mSaved->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
    std::optional<std::string> mSaved;
};

class StandaloneHostTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        static int count = 0;
        LoaderTest::SDescription description;
        description.mVst += "<param name=\"Cutoff\" defaultvalnorm=\"0.25\"/>";
        const std::string path = mDir.File("standalone-" + std::to_string(++count) + ".xml");
        CoreTest::WriteFile(path, description.Text());
        WrapperLib::ContentLoader loader(0, {"None", "Tastro Two", "Keystep"});
        ASSERT_EQ(loader.Load(path, "test host"), 1);
        mController = new ParamsController;
        ASSERT_TRUE(mController->CreateAndAddAllParameters(0, 0));
        ASSERT_TRUE(ControllersTest::Load(
            mController->GetHardware().GetOutputMidiManager(), mDir,
            "<controller name=\"Tastro Two\" midiname=\"Tastro Two MIDI\" midiname=\"Tastro Two DIN\"/>"
            "<controller name=\"Keystep\" midiname=\"Keystep 37\"/>"));
        mController->SubscribeReservedParameters(true);
    }

    void TearDown() override
    {
        if (mController != nullptr)
        {
            mController->SubscribeReservedParameters(false);
            mController->DetachHost();
        }
        ParametersFixture::TearDown();
    }

    RecordingHost mHost;
    // Outlives the controller, whose console writes to it when it goes.
    std::vector<std::string> mJournal;
};

TEST_F(StandaloneHostTest, AConsoleRequestFreesTheOldConsoleBeforeTheNewOneBindsTheChannel)
{
    const ScopedRuntimeFolder runtime(mDir.File("runtime"));
    std::vector<std::string>& journal = mJournal;
    int made = 0;
    mController->GetHardware().SetRemoteControllerFactory([&journal, made](IConsoleHost* host, const std::string& channel) mutable {
        return std::make_unique<RecordingConsole>(host, channel, ++made, journal);
    });
    mController->GetHardware().OnStandaloneHostEvent(IStandaloneHostListener::kStartRemoteConsole, nullptr);
    mController->GetHardware().OnStandaloneHostEvent(IStandaloneHostListener::kStartRemoteConsole, "");
    EXPECT_THAT(journal, testing::ElementsAre("make 1 on Vexo V.control serving", "free 1",
                                              "make 2 on Vexo V.control serving"));
    ASSERT_NE(mController->GetHardware().GetRemoteController(), nullptr);
    EXPECT_TRUE(mController->GetHardware().GetRemoteController()->IsRunning());
}

TEST_F(StandaloneHostTest, AConnectedDeviceSelectsItsControllerWhichTheHostHearsOnlyFromOthers)
{
    mController->AttachHost(&mHost);
    EXPECT_TRUE(mHost.mNotices.empty()) << "no controller known yet";

    // Devices nobody knows, empty and missing names change nothing.
    for (const char* device : {"Unknown Pad", "", static_cast<const char*>(nullptr)})
        mController->GetHardware().OnStandaloneHostEvent(IStandaloneHostListener::kDeviceConnected, device);
    const uint32_t controller = IdOf("MIDI Controller");
    EXPECT_FLOAT_EQ(mController->GetParamValue(controller), 0.5f);

    mController->GetHardware().OnStandaloneHostEvent(IStandaloneHostListener::kDeviceConnected, "Keystep 37");
    EXPECT_FLOAT_EQ(mController->GetParamValue(controller), 1.0f) << "item 2 of 3";
    EXPECT_EQ(mController->GetHardware().GetOutputMidiManager().GetCurrentController(), "Keystep");
    EXPECT_TRUE(mHost.mNotices.empty()) << "the host's own choice is not echoed";

    // A choice from the editor is announced, with the first device name of its controller.
    mController->SetParamValue(10, controller, 0.5f);
    EXPECT_EQ(mController->GetHardware().GetOutputMidiManager().GetCurrentController(), "Tastro Two");
    EXPECT_THAT(mHost.mNotices, testing::ElementsAre("1 Tastro Two MIDI"));

    // A host attached later hears the controller in use at once.
    RecordingHost later;
    mController->AttachHost(&later);
    EXPECT_THAT(later.mNotices, testing::ElementsAre("1 Tastro Two MIDI"));
}

TEST_F(StandaloneHostTest, WhileASlotLoadsNoChangeMarksTheEditedPresetModified)
{
    mController->SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
    const uint32_t cutoff = IdOf("Cutoff");
    mController->SetSlotLoading(1, true);
    mController->SetParamValue(kSourceProgrammatic, cutoff, 0.6f);
    EXPECT_FALSE(mController->GetPresetManager()->GetEditedPreset().mModified);

    mController->SetSlotLoading(1, false);
    mController->SetParamValue(kSourceProgrammatic, cutoff, 0.7f);
    EXPECT_TRUE(mController->GetPresetManager()->GetEditedPreset().mModified);
}

TEST_F(StandaloneHostTest, WithoutAConsoleRequestNoChannelIsOpened)
{
    const ScopedRuntimeFolder runtime(mDir.File("runtime"));
    mController->AttachHost(&mHost);
    mController->GetHardware().OnStandaloneHostEvent(IStandaloneHostListener::kDeviceConnected, "Keystep 37");
    EXPECT_EQ(mController->GetHardware().GetRemoteController(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(runtime.Path() + "/Kelvora"));
}
} // namespace

namespace
{
// The stand-alone host as an outside program sees the controller: through the bridge it asks
// for, and through the console's channel.
class StandaloneBridgeTest : public StandaloneHostTest
{
protected:
    Vexo::IStandaloneHostBridge* Bridge()
    {
        void* object = nullptr;
        EXPECT_EQ(mController->queryInterface(Vexo::IStandaloneHostBridge::iid, &object), Steinberg::kResultOk);
        mController->release(); // the query's reference; the fixture keeps its own
        return static_cast<Vexo::IStandaloneHostBridge*>(object);
    }
    // The reply, with the message loop running while the client waits for it.
    std::pair<int32_t, std::string> Ask(Kelvora::IPC::SocketClient& client, const std::string& line)
    {
        EXPECT_FALSE(client.SendMessageWithReply(line, true));
        auto answer = std::async(std::launch::async, [&client] {
            std::string reply;
            const int32_t code = client.WaitForReply(reply).GetCode();
            return std::make_pair(code, reply);
        });
        EXPECT_TRUE(TestWaits::PumpUntil(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return answer.get();
    }
};

TEST_F(StandaloneBridgeTest, TheBridgesConsoleAnswersOnTheChannel)
{
    const ScopedRuntimeFolder runtime(mDir.File("runtime"));
    Vexo::IStandaloneHostBridge* bridge = Bridge();
    ASSERT_NE(bridge, nullptr);
    bridge->attachStandaloneHost(&mHost);
    EXPECT_TRUE(mController->IsStandaloneHostAttached());
    // Outside input: unknown kinds and a device without a name do nothing.
    const std::string controllerBefore = mController->GetHardware().GetOutputMidiManager().GetCurrentController();
    bridge->sendStandaloneHostEvent(7, "Keystep 37");
    bridge->sendStandaloneHostEvent(IStandaloneHostListener::kDeviceConnected, nullptr);
    EXPECT_EQ(mController->GetHardware().GetRemoteController(), nullptr);
    EXPECT_EQ(mController->GetHardware().GetOutputMidiManager().GetCurrentController(), controllerBefore);

    bridge->sendStandaloneHostEvent(IStandaloneHostListener::kStartRemoteConsole, nullptr);
    ASSERT_NE(mController->GetHardware().GetRemoteController(), nullptr);
    Kelvora::IPC::SocketClient client("test", RemoteController::kDefaultChannel, nullptr, 30000, true);
    const auto [code, reply] = Ask(client, "get Cutoff");
    EXPECT_EQ(code, 0);
    // The frame drops the reply's final line feed.
    std::string direct = mController->GetHardware().GetRemoteController()->ExecuteCommand("get Cutoff");
    direct.pop_back();
    EXPECT_EQ(reply, direct);
    EXPECT_NE(reply.find(" (0.250000)"), std::string::npos) << reply;

    // A second request replaces the console; a new client reaches the new one.
    bridge->sendStandaloneHostEvent(IStandaloneHostListener::kStartRemoteConsole, "");
    Kelvora::IPC::SocketClient second("test 2", RemoteController::kDefaultChannel, nullptr, 30000, true);
    EXPECT_EQ(Ask(second, "set Cutoff 0.5n").second, "\"Cutoff\" -> 0.500000n");
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Cutoff")), 0.5f);
    bridge->attachStandaloneHost(nullptr);
    EXPECT_FALSE(mController->IsStandaloneHostAttached());
}

// The bridge a host keeps is the controller's: the host's references count on the controller,
// and asking the bridge for another interface gives what the controller gives.
TEST_F(StandaloneBridgeTest, TheBridgeHoldsTheControllerAndLeadsBackToIt)
{
    Vexo::IStandaloneHostBridge* bridge = Bridge();
    ASSERT_NE(bridge, nullptr);
    const Steinberg::uint32 held = bridge->addRef();
    EXPECT_EQ(mController->addRef(), held + 1);
    EXPECT_EQ(bridge->release(), held);
    EXPECT_EQ(mController->release(), held - 1);

    for (const Steinberg::FUID* iid : {&Steinberg::FUnknown::iid, &Steinberg::Vst::IMidiMapping::iid})
    {
        void* throughBridge = nullptr;
        void* direct = nullptr;
        ASSERT_EQ(bridge->queryInterface(*iid, &throughBridge), Steinberg::kResultOk);
        ASSERT_EQ(mController->queryInterface(*iid, &direct), Steinberg::kResultOk);
        EXPECT_EQ(throughBridge, direct);
        mController->release();
        mController->release();
    }
    void* again = nullptr;
    ASSERT_EQ(bridge->queryInterface(Vexo::IStandaloneHostBridge::iid, &again), Steinberg::kResultOk);
    EXPECT_EQ(again, bridge);
    bridge->release();
}

TEST_F(StandaloneBridgeTest, AControllerThatGoesWhileAClientWaitsLeavesItANoConnection)
{
    const ScopedRuntimeFolder runtime(mDir.File("runtime"));
    mController->GetHardware().OnStandaloneHostEvent(IStandaloneHostListener::kStartRemoteConsole, nullptr);
    Kelvora::IPC::SocketClient client("test", RemoteController::kDefaultChannel, nullptr, 30000, true);
    ASSERT_FALSE(client.SendMessageWithReply("set Cutoff 0.5n", true));
    // The message loop does not run: the command waits, and the controller goes on this thread.
    mController->SubscribeReservedParameters(false);
    mController->release();
    mController = nullptr;
    std::string reply;
    EXPECT_EQ(client.WaitForReply(reply).GetCode(), Kelvora::IPC::IPCErrorCode::kNoConnection);
}
} // namespace
