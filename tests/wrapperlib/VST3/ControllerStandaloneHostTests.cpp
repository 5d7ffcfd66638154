// The standalone host application's two ways in: it hears which hardware controller is in
// use, and it connects MIDI devices and asks for the remote console; and a loading slot
// keeps the edited preset unmodified.
#include "ControllerParametersTestSupport.h"
#include "ControllersDescriptionFiles.h"

#include "wrapperlib/src/Remote/RemoteController.h"

#include "jucekelvoralib/src/Preset/IPresetManager.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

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

// Every console start and stop in one journal, by console number.
class RecordingConsole : public RemoteController
{
public:
    RecordingConsole(IConsoleHost* host, const std::string& channel, int number, std::vector<std::string>& journal)
        : RemoteController(host, channel), mNumber(number), mJournal(journal)
    {
    }
    ~RecordingConsole() override
    {
        if (IsRunning())
            RecordingConsole::Stop();
        mJournal.push_back("free " + std::to_string(mNumber));
    }
    bool Start() override
    {
        mJournal.push_back("start " + std::to_string(mNumber) + " on " + GetChannel());
        return RemoteController::Start();
    }
    void Stop() override
    {
        mJournal.push_back("stop " + std::to_string(mNumber));
        RemoteController::Stop();
    }

private:
    int mNumber;
    std::vector<std::string>& mJournal;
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
            mController->GetOutputMidiManager(), mDir,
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

TEST_F(StandaloneHostTest, AConsoleRequestStopsTheOldConsoleBeforeTheNewOneBindsTheChannel)
{
    std::vector<std::string>& journal = mJournal;
    int made = 0;
    mController->SetRemoteControllerFactory([&journal, made](IConsoleHost* host, const std::string& channel) mutable {
        return std::make_unique<RecordingConsole>(host, channel, ++made, journal);
    });
    mController->OnStandaloneHostEvent(IStandaloneHostListener::kStartRemoteConsole, nullptr);
    mController->OnStandaloneHostEvent(IStandaloneHostListener::kStartRemoteConsole, "");
    EXPECT_THAT(journal, testing::ElementsAre("start 1 on Vexo V.control", "stop 1", "start 2 on Vexo V.control",
                                              "free 1"));
    ASSERT_NE(mController->GetRemoteController(), nullptr);
    EXPECT_TRUE(mController->GetRemoteController()->IsRunning());
}

TEST_F(StandaloneHostTest, AConnectedDeviceSelectsItsControllerWhichTheHostHearsOnlyFromOthers)
{
    mController->AttachHost(&mHost);
    EXPECT_TRUE(mHost.mNotices.empty()) << "no controller known yet";

    // Devices nobody knows, empty and missing names change nothing.
    for (const char* device : {"Unknown Pad", "", static_cast<const char*>(nullptr)})
        mController->OnStandaloneHostEvent(IStandaloneHostListener::kDeviceConnected, device);
    const uint32_t controller = IdOf("MIDI Controller");
    EXPECT_FLOAT_EQ(mController->GetParamValue(controller), 0.5f);

    mController->OnStandaloneHostEvent(IStandaloneHostListener::kDeviceConnected, "Keystep 37");
    EXPECT_FLOAT_EQ(mController->GetParamValue(controller), 1.0f) << "item 2 of 3";
    EXPECT_EQ(mController->GetOutputMidiManager().GetCurrentController(), "Keystep");
    EXPECT_TRUE(mHost.mNotices.empty()) << "the host's own choice is not echoed";

    // A choice from the editor is announced, with the first device name of its controller.
    mController->SetParamValue(10, controller, 0.5f);
    EXPECT_EQ(mController->GetOutputMidiManager().GetCurrentController(), "Tastro Two");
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
    const std::string runtime = mDir.File("runtime");
    ASSERT_TRUE(std::filesystem::create_directory(runtime));
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved != nullptr ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    mController->AttachHost(&mHost);
    mController->OnStandaloneHostEvent(IStandaloneHostListener::kDeviceConnected, "Keystep 37");
    EXPECT_EQ(mController->GetRemoteController(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(runtime + "/Kelvora"));
    if (saved != nullptr)
        ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}
} // namespace
