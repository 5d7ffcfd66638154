// The hardware keyboard's preset rows through the product's own preset browser: the encoder
// moves the pending entry, the buttons load it or step to the next preset, the category
// buttons switch the browsing mode and pick a type, and the display shows what they did.

#include "PresetPluginTestSupport.h"
#include "ControllersDescriptionFiles.h"

#include "wrapperlib/src/VST3/Parts/HardwareDisplayName.h"
#include "wrapperlib/src/VST3/Parts/HardwarePresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/PresetFileReader.h"
#include "tests/support/HeldScanReader.h"
#include "tests/support/Waits.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;

namespace
{
namespace fs = std::filesystem;
using WrapperLib::HardwarePresetBrowserController;

// Every text handed to the keyboard's display.
class DisplayRecordingController : public PluginController
{
public:
    // Records first and then forwards, so the display parameter is still written. Shown()
    // therefore tells how often the display was written, while Display() tells what it holds now.
    void ShowHardwareDisplayText(const std::string& text) override
    {
        mShown.push_back(text);
        PluginController::ShowHardwareDisplayText(text);
    }
    std::vector<std::string> mShown;
};

class HardwarePresetBrowsingTest : public PluginFixture
{
protected:
    PluginController* NewController() override { return new DisplayRecordingController; }
    // The unchecked cast relies on NewController: an override in a derived fixture must also
    // return a DisplayRecordingController or a class derived from it.
    std::vector<std::string>& Shown() { return static_cast<DisplayRecordingController&>(*mController).mShown; }

    void SetUp() override
    {
        PluginFixture::SetUp();
        // A fatal failure in the base's SetUp returns from that function only, so it is checked
        // here before mController is used.
        if (HasFatalFailure())
            return;
        auto* browser = dynamic_cast<HardwarePresetBrowserController*>(&mController->Presets().GetPresetBrowserController());
        ASSERT_NE(browser, nullptr) << "the product's browser serves the hardware";
        mBrowser = browser;
        // The presets are listed some time after the start. Each round prepares the model again
        // before counting, and the tests begin once there are three entries to step through.
        ASSERT_TRUE(TestWaits::PumpUntil([&] {
            mBrowser->PrepareForReading();
            return mBrowser->GetModel().mEntries.size() >= 3;
        })) << LoggedText();
    }

    // Three presets in the user's folder, registered by the start's update.
    void PrepareResources(const std::string& /*resources*/) override
    {
        const std::string own = JuceKelvoraLib::GetUserPresetsFolder() + "/" +
                                JuceKelvoraLib::GetInstrumentFullName(JuceKelvoraLib::kThisInstrumentId) + "/User/Mine/";
        fs::create_directories(own);
        for (const char* name : {"Round Bass", "Slow Pad", "Glass Lead"})
        {
            JuceKelvoraLib::PresetData preset;
            preset.mId.mName = name;
            preset.mId.mPack = "Mine";
            preset.mId.mInstrumentIndex = static_cast<int32_t>(JuceKelvoraLib::kThisInstrumentId);
            preset.mId.mType = "Bass";
            ASSERT_TRUE(JuceKelvoraLib::WritePresetFile(own + name, preset));
        }
    }

    // Goes in as a parameter change, so the tests cover the way from the parameter to the browser
    // instead of calling the browser directly.
    void Press(const std::string& row, float value) { mController->SetParamValue(5, IdOf(row), value); }
    uint32_t IdOf(const std::string& name)
    {
        // Stays 0 when the name is unknown. The failure is recorded and the test goes on, since a
        // fatal assertion cannot be used in a function that returns a value.
        uint32_t id = 0;
        EXPECT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(0, name, id)) << name;
        return id;
    }
    // The display parameter holds 32 bytes: two full lines lose the last character.
    static std::string Held(const std::string& text) { return text.substr(0, 32); }
    std::string Display() const
    {
        return mController->GetHardware().GetHardwareDisplay().GetTopLine() + "\n" + mController->GetHardware().GetHardwareDisplay().GetBottomLine();
    }
    // A negative index, such as Pending() without a pending entry, becomes a huge size_t and makes
    // at() throw.
    const JuceKelvoraLib::PresetBrowserEntry& Entry(int32_t index) const
    {
        return mBrowser->GetModel().mEntries.at(static_cast<size_t>(index));
    }
    int32_t Pending() const { return mBrowser->GetModel().mPendingIndex; }
    int32_t Count() const { return static_cast<int32_t>(mBrowser->GetModel().mEntries.size()); }
    // A load ends after the press has returned, so this pumps until the model names the preset. It
    // compares the name alone, which is enough because the three test presets have different
    // names.
    bool Loaded(const std::string& name)
    {
        return TestWaits::PumpUntil([&] { return mBrowser->GetModel().mCurrentPresetId.mName == name; });
    }

    HardwarePresetBrowserController* mBrowser = nullptr;
};

TEST_F(HardwarePresetBrowsingTest, TheEncoderMovesThePendingEntryAndThePressLoadsIt)
{
    const int32_t before = Pending();
    Press("Browse Preset", 65.0f / 127.0f);
    const int32_t moved = Pending();
    ASSERT_GE(moved, 0);
    // Without an earlier pending entry any valid index will do. Otherwise the step is exactly one
    // and wraps: of three entries, index 2 is followed by 0.
    EXPECT_EQ(moved, before < 0 ? moved : (before + 1) % Count());
    EXPECT_EQ(Display(), Held(mBrowser->GetBrowseDisplayText(mBrowser->GetInstrumentName(Entry(moved).id), Entry(moved).id.mName)));
    EXPECT_NEAR(mController->GetParamValue(IdOf("Browse Preset")), 0.503937f, 1e-6f) << "back at its centre";

    // The centre and zero are no steps.
    for (const float still : {0.5f, 0.0f})
    {
        // A marker text: whatever the browser wrote would replace it, so finding it again shows
        // that nothing was written.
        mController->GetHardware().GetHardwareDisplay().SetDisplayText("unchanged\n");
        Press("Browse Preset", still);
        EXPECT_EQ(Pending(), moved) << still;
        EXPECT_EQ(Display(), "unchanged\n") << still;
    }

    Press("Validate Preset", 1.0f);
    ASSERT_TRUE(Loaded(Entry(moved).id.mName));
    Press("Validate Preset", 0.0f);
    EXPECT_EQ(Display(), Held(mBrowser->GetCurrentPresetDisplayText()));
}

TEST_F(HardwarePresetBrowsingTest, NextPresetLoadsTheFollowingEntryAndItsReleaseOnlyLetsGo)
{
    Press("Browse Preset", 65.0f / 127.0f);
    Press("Validate Preset", 1.0f);
    const int32_t first = Pending();
    // Waits for the load to end, so that Next Preset has a known preset to start from.
    ASSERT_TRUE(Loaded(Entry(first).id.mName));

    Press("Next Preset", 1.0f);
    // The first navigation switch follows the button: on from the press until the release below.
    EXPECT_TRUE(mBrowser->GetNavigationSwitches()[0]);
    EXPECT_EQ(Display(), Held(WrapperLib::FormatPresetNameForDisplay(mBrowser->GetCurrentDisplayEntry())));
    EXPECT_TRUE(Loaded(Entry((first + 1) % Count()).id.mName));

    mController->GetHardware().GetHardwareDisplay().SetDisplayText("unchanged\n");
    Press("Next Preset", 0.0f);
    EXPECT_FALSE(mBrowser->GetNavigationSwitches()[0]);
    EXPECT_EQ(Display(), "unchanged\n");
    // A release that stepped as well would lead to the entry at first + 2.
    EXPECT_EQ(mBrowser->GetModel().mCurrentPresetId.mName, Entry((first + 1) % Count()).id.mName);
}

TEST_F(HardwarePresetBrowsingTest, TheCategoryButtonsSwitchTheModeAndPickAType)
{
    Shown().clear();
    Press("Active Filter Category", 1.0f);
    EXPECT_TRUE(mBrowser->IsCategoryMode());
    // Compares the whole list, so a second write fails even if it repeats the same text.
    EXPECT_EQ(Shown(), std::vector<std::string>{WrapperLib::FormatPresetNameForDisplay(mBrowser->GetCurrentDisplayEntry())})
        << "written once";

    Shown().clear();
    Press("Active Filter Preset", 1.0f);
    EXPECT_FALSE(mBrowser->IsCategoryMode());
    ASSERT_EQ(Shown().size(), 1u) << "written once";
    // rfind with position 0 can match only at the start, so this tests that the text begins with
    // the title, a colon, a new line and a space.
    EXPECT_EQ(Shown()[0].rfind(mBrowser->GetDisplayTitle("") + ":\n ", 0), 0u) << Shown()[0];

    JuceKelvoraLib::SmartFilledController& types = *mBrowser->Categories().GetFilterControllers()[1];
    // The number over 128 tells the button and its direction together: 2 is a release and 3 the
    // press of the second button. The release comes first, while no type is selected, so a wrong
    // selection would show.
    Press("Select TastroTwo Filter", 2.0f / 128.0f);
    EXPECT_FALSE(types.HasSelection()) << "a release";
    Press("Select TastroTwo Filter", 3.0f / 128.0f);
    EXPECT_EQ(types.mSelectedValues.size(), 1u) << "the second button's type";
}

// On the keyboard with the filter encoder, the preset encoder walks the categories while
// they are shown.
TEST_F(HardwarePresetBrowsingTest, TheFilterEncoderModelsPresetEncoderWalksTheCategoriesInCategoryMode)
{
    // The description is loaded before the init that names it. From then on the keyboard counts as
    // a model with the filter encoder, which the walk through the categories depends on.
    ASSERT_TRUE(ControllersTest::Load(mController->GetHardware().GetOutputMidiManager(), mDir, ControllersTest::Named({"Tastro Two"})));
    mController->GetHardware().GetOutputMidiManager().SendControllerInit("Tastro Two");
    Press("Active Filter Category", 1.0f);
    // Taken after the mode switch, so the comparison below covers the encoder's step alone.
    const int32_t pending = Pending();
    Press("Browse Preset", 65.0f / 127.0f);
    const JuceKelvoraLib::BrowseNode* node = mBrowser->GetCurrentBrowseNode();
    ASSERT_NE(node, nullptr);
    // The first step forward lands on index 0, not 1, since no category was highlighted before it.
    EXPECT_EQ(node->currentIndex, 0) << "the first category highlighted";
    EXPECT_EQ(Pending(), pending) << "no preset moved";
    EXPECT_EQ(Display(), Held(WrapperLib::FormatPresetNameForDisplay(mBrowser->GetCurrentDisplayEntry())));
}
// Gives the browser a reader that holds the scan until Open() is called, so a test can act while
// the library is still unlisted.
class FirstStartController : public DisplayRecordingController
{
public:
    // Shared by the browser's options and the test, which opens the same reader that the scan is
    // waiting on.
    const std::shared_ptr<TestScans::HeldScanReader> mScanReader = std::make_shared<TestScans::HeldScanReader>();

protected:
    void AdjustPresetBrowserOptions(JuceKelvoraLib::SBrowserControllerOptions& options) override
    {
        options.mReader = mScanReader;
    }
};

// A first start: the library's update has not listed the presets when the keyboard's Next
// Preset comes. The step waits for the lists and loads what it would have loaded on them.
class HardwareBrowsingAtFirstStartTest : public HardwarePresetBrowsingTest
{
protected:
    PluginController* NewController() override { return new FirstStartController; }
    TestScans::HeldScanReader& Scan() { return *static_cast<FirstStartController&>(*mController).mScanReader; }

    // Calls PluginFixture::SetUp directly. The parent's SetUp waits for three entries, which
    // cannot appear while the scan is held.
    void SetUp() override
    {
        PluginFixture::SetUp();
        if (HasFatalFailure())
            return;
        mBrowser = dynamic_cast<HardwarePresetBrowserController*>(&mController->Presets().GetPresetBrowserController());
        ASSERT_NE(mBrowser, nullptr);
    }
    void TearDown() override
    {
        // A test that stops early may leave the scan held, so it is let go before the controller
        // is torn down. The controller can be null if the setup failed.
        if (mController != nullptr)
            Scan().Open();
        HardwarePresetBrowsingTest::TearDown();
    }
};

TEST_F(HardwareBrowsingAtFirstStartTest, NextPresetBeforeTheLibraryIsListedLoadsOnceItIs)
{
    ASSERT_EQ(Count(), 0) << "the update has listed nothing yet";
    // The instrument plays one of the presets the update is about to list.
    JuceKelvoraLib::PresetData playing;
    const std::string own = JuceKelvoraLib::GetUserPresetsFolder() + "/" +
                            JuceKelvoraLib::GetInstrumentFullName(JuceKelvoraLib::kThisInstrumentId) + "/User/Mine/";
    // Read straight from the file, because the browser has no entry to offer yet.
    ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(own + "Slow Pad", playing, true, false, true));
    ASSERT_TRUE(mController->Presets().Load(playing, 0));
    // The load has to end before the press, so that "Slow Pad" is the preset Next starts from.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    // Once the reader is holding, the empty list below comes from the held scan and not from an
    // update that has yet to begin.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Scan().IsHolding(); })) << "the update's scan reads the presets";
    ASSERT_EQ(Count(), 0) << "still nothing listed";

    // Press and release both come before the lists, so the waiting step has to survive the
    // release.
    Press("Next Preset", 1.0f);
    Press("Next Preset", 0.0f);
    // The library's update goes on only now, after the keyboard's press.
    Scan().Open();
    // Waits for the update's end as well as the count, so that the indices below are taken from a
    // finished list.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Count() == 3 && !mBrowser->UpdateTask().HasUpdateTask(); })) << LoggedText();
    // Next goes from the preset that plays, as it would have on a listed library.
    int32_t from = -1;
    // Looked up by name, so the test does not depend on how the list is sorted. With "Slow Pad" at
    // 2 of three, the expected entry is 0.
    for (int32_t i = 0; i < Count(); ++i)
        if (Entry(i).id.mName == "Slow Pad")
            from = i;
    ASSERT_NE(from, -1);
    const std::string expected = Entry((from + 1) % Count()).id.mName;
    ASSERT_TRUE(Loaded(expected)) << "Next led to \"" << mBrowser->GetModel().mCurrentPresetId.mName << "\"";
    // The browser's model and the preset the controller edits must agree on the result.
    EXPECT_EQ(mController->Presets().GetEditedPreset().mPreset.mId.mName, expected);

    // Once listed, a step applies at once as before.
    Press("Next Preset", 1.0f);
    // One step from where the waiting one ended. Had that step stayed queued and run again, the
    // result would be a different entry.
    EXPECT_TRUE(Loaded(Entry((from + 2) % Count()).id.mName));
}
} // namespace
#endif
