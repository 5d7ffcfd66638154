// The Utilities page: its layout and look, the parameter row's two modes, the instrument
// check, and what its buttons start on the current preset list.

#include "SoundDesignViewsSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/sounddesign/Views/TabUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
using namespace SoundDesignViewsTest;

// Drives the Utilities page through its controls and checks what reaches the controller, the
// browser and the preset files. A test usually writes presets, installs the browser, selects a
// pack, makes the page and then clicks by calling buttonClicked. Operations that run as a task
// need Drain after the click, because their completion waits in mQueue until it is delivered. The
// instrument check, the reset of the result list and a refused value are read straight after the
// click.
class TabUtilsTest : public ViewsFixture
{
protected:
    void TearDown() override
    {
        // The page works on *mMode, so it is destroyed before the base fixture's teardown starts.
        mTab.reset();
        ViewsFixture::TearDown();
    }
    TabUtils& MakeTab()
    {
        // A controller that the test has already made is kept, along with the observers on it.
        if (mMode == nullptr)
            MakeMode();
        mTab = std::make_unique<TabUtils>(*mMode);
        // The layout test counts on this size: its rows of 10 and its line at y = 40 follow from
        // the height of 320.
        mTab->setSize(800, 320);
        return *mTab;
    }
    // The result list's rows: presets of the instruments given, in order.
    void ListInstruments(const std::vector<int32_t>& instruments)
    {
        // Only the path of each row is filled in, so what the instrument check finds can only come
        // from the file behind that path.
        std::vector<PresetBrowserEntry> rows;
        for (size_t i = 0; i < instruments.size(); ++i)
        {
            SPresetFields fields;
            fields.mInstrument = instruments[i];
            PresetBrowserEntry row;
            // The index keeps the names apart when an instrument repeats: 0, 5, 5 gives P0_0, P1_5
            // and P2_5.
            row.filePath = WritePreset("Listed", "P" + std::to_string(i) + "_" + std::to_string(instruments[i]), fields);
            rows.push_back(row);
        }
        // The rows replace the model's entries directly, without a search by the browser.
        mBrowser->GetModel().mEntries = rows;
    }
    void Click(juce::Button& button) { mTab->buttonClicked(&button); }
    void Drain()
    {
        // The task has to reach its finished state before the completion is delivered. A failed
        // ASSERT leaves only this helper, so the calling test still runs on to its own checks.
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return mMode->GetTaskState() == Controller::kTaskFinished; }));
        ASSERT_TRUE(mQueue.DeliverAfterJoin());
    }
    Controller::SStatus Status() const { return mMode->GetStatus(); }

    std::unique_ptr<TabUtils> mTab;
};

TEST_F(TabUtilsTest, ATabThreeHundredTwentyHighHasRowsOfTenAndTheLineAtTheInstrumentRow)
{
    TabUtils& tab = MakeTab();
    EXPECT_EQ(tab.GetAffixEditor().getBounds(), juce::Rectangle<int>(160, 0, 240, 10));
    EXPECT_EQ(tab.GetInstrumentBox().getBounds(), juce::Rectangle<int>(400, 40, 320, 10));
    // The label is 14 high instead of 10, so the row below it starts at 80 + 14 = 94.
    EXPECT_EQ(tab.GetParameterLabel().getBounds(), juce::Rectangle<int>(0, 80, 800, 14));
    EXPECT_EQ(tab.GetCheckButton().getBounds(), juce::Rectangle<int>(0, 94, 80, 10));
    EXPECT_EQ(tab.GetResetResultListButton().getBounds(), juce::Rectangle<int>(640, 94, 80, 10));
    const juce::Image painted = PaintOf(tab);
    // 320 / 8 = 40, the top of the instrument box; five pixels higher the plain page colour shows.
    const int lineY = tab.getHeight() / 8;
    EXPECT_EQ(painted.getPixelAt(400, lineY), juce::Colours::white);
    EXPECT_EQ(painted.getPixelAt(400, lineY - 5), juce::Colour(TabUtils::kBackgroundColour));
    EXPECT_EQ(tab.GetCheckButton().findColour(juce::TextButton::buttonColourId), juce::Colour(0xFF47464D));
    EXPECT_EQ(tab.GetResetResultListButton().findColour(juce::TextButton::buttonColourId), juce::Colour(0xFFFFA500));
    EXPECT_EQ(tab.GetGetSetButton().findColour(juce::TextButton::buttonColourId), juce::Colour(0xFF008000));
}

TEST_F(TabUtilsTest, TheSetOperatorsFreeTheValueAndTheGetOperatorsRestrictItAgain)
{
    TabUtils& tab = MakeTab();
    juce::TextEditor& value = tab.GetValueEditor();
    // Inserted text passes the editor's input filter as typing does, so the letters are dropped
    // and 0.5 stays.
    value.insertTextAtCaret("ab0.5");
    EXPECT_EQ(value.getText(), "0.5");
    tab.GetOperatorBox().setSelectedId(8, juce::sendNotificationSync);
    EXPECT_EQ(tab.GetGetSetButton().getButtonText(), "SET");
    value.insertTextAtCaret(" Warm");
    EXPECT_EQ(value.getText(), "0.5 Warm");
    tab.GetOperatorBox().setSelectedId(4, juce::sendNotificationSync);
    EXPECT_EQ(tab.GetGetSetButton().getButtonText(), "GET");
    // Going back to a get operator leaves the text already there alone; the filter acts on new
    // input only, so of "x1" just the 1 arrives.
    EXPECT_EQ(value.getText(), "0.5 Warm");
    value.insertTextAtCaret("x1");
    EXPECT_EQ(value.getText(), "0.5 Warm1");
}

TEST_F(TabUtilsTest, GetWithAValueThatIsNoFloatTellsWrongValueOnceAndStartsNothing)
{
    WritePreset("Mine", "A", {});
    InstallBrowser();
    mBrowser->Categories().SetSelectedPacks({"Mine"});
    TabUtils& tab = MakeTab();
    // One text has a second point, one is empty, and 1e39 is more than a float can hold (about
    // 3.4e38).
    for (const char* text : {"1.2.3", "", "1e39"})
    {
        SCOPED_TRACE(text);
        RecordingObserver& observer = AddObserver(text);
        // setText does not go through the input filter, so the click meets exactly this text.
        tab.GetValueEditor().setText(text, false);
        Click(tab.GetGetSetButton());
        EXPECT_EQ(Status().mText, "Wrong value");
        EXPECT_EQ(Status().mKind, Controller::kStatusError);
        EXPECT_EQ(mMode->GetTaskState(), Controller::kTaskIdle);
        size_t told = 0;
        // Counts the state notifications carrying the error; each case has an observer of its own,
        // so the count starts at zero.
        for (const SSeen& seen : observer.mSeen)
            told += seen.mCall == "state" && seen.mText == "Wrong value" ? 1 : 0;
        EXPECT_EQ(told, 1u);
    }
}

TEST_F(TabUtilsTest, TheCheckFindsOneInstrumentOrNot)
{
    const struct
    {
        std::vector<int32_t> mInstruments;
        // The order matters: an instrument of 0 at the front agrees with the 5s after it, while a
        // 0 after a 5 counts as a difference. An empty list passes.
        bool mSame;
    } cases[] = {{{0, 5, 5}, true}, {{5, 0}, false}, {{5, 7}, false}, {{}, true}};
    InstallBrowser();
    TabUtils& tab = MakeTab();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mInstruments.size());
        ListInstruments(c.mInstruments);
        Click(tab.GetCheckButton());
        EXPECT_EQ(mMode->mSameInstrument, c.mSame);
        EXPECT_FALSE(mMode->mHostMulti);
        EXPECT_EQ(Status().mText, c.mSame ? "All presets shared the same instrument"
                                          : "All presets doesnt share the same instrument");
        EXPECT_EQ(Status().mKind, c.mSame ? Controller::kStatusSuccess : Controller::kStatusError);
    }
}

TEST_F(TabUtilsTest, ACheckOfHostMultisSetsBothFlagsAndAMixedListClearsOnlyTheFirst)
{
    InstallBrowser();
    TabUtils& tab = MakeTab();
    ListInstruments({60, 60});
    Click(tab.GetCheckButton());
    EXPECT_TRUE(mMode->mSameInstrument);
    EXPECT_TRUE(mMode->mHostMulti);
    ListInstruments({60, 5});
    Click(tab.GetCheckButton());
    EXPECT_FALSE(mMode->mSameInstrument);
    // A check that finds different instruments leaves mHostMulti as the check before set it, so
    // the flag says something about the current list only while mSameInstrument is true.
    EXPECT_TRUE(mMode->mHostMulti);
}

TEST_F(TabUtilsTest, TheInstrumentBoxNamesEachEntryAndSetsTheChosenIndex)
{
    WritePreset("Mine", "A", {});
    WritePreset("Mine", "B", {});
    InstallBrowser();
    mBrowser->Categories().SetSelectedPacks({"Mine"});
    TabUtils& tab = MakeTab();
    juce::ComboBox& box = tab.GetInstrumentBox();
    std::vector<int> ids;
    for (int i = 0; i < box.getNumItems(); ++i)
    {
        // An item's id is the instrument's index plus 1, as JUCE keeps the id 0 for "nothing
        // selected"; the ids 2 to 61 therefore stand for the indices 1 to 60.
        const int id = box.getItemId(i);
        ids.push_back(id);
        EXPECT_EQ(box.getItemText(i).toStdString(), GetInstrumentName(static_cast<InstrumentId>(id - 1)));
    }
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), 2);
    EXPECT_EQ(ids.back(), 61);
    EXPECT_EQ(box.getItemText(0), "Quodeck");
    // The first and last entries bear the same name, so only their ids tell them apart.
    EXPECT_EQ(box.getItemText(box.getNumItems() - 1), "Quodeck");

    // The selection is made silently: the operation takes the instrument from the box when the
    // button is clicked.
    box.setSelectedId(61, juce::dontSendNotification);
    Click(tab.GetSetInstrumentButton());
    Drain();
    // The change also moves the files: the pack is looked for under the folder of instrument 60,
    // and the index inside each file must agree.
    const std::string moved =
        PresetsFolder() + "/" + GetInstrumentFullName(static_cast<InstrumentId>(60)) + "/User/Mine";
    for (const char* name : {"A", "B"})
    {
        PresetData preset;
        ASSERT_TRUE(ReadPresetFile(moved + "/" + name, preset, false, false, true)) << name;
        EXPECT_EQ(preset.mId.mInstrumentIndex, 60);
    }
    EXPECT_EQ(Status().mText, "Instrument ID changed to Quodeck - Please reload the bank");
}

TEST_F(TabUtilsTest, ResetRlReloadsTheSelectedPackAndFillsTheBasePresets)
{
    WritePreset("Mine", "Bass", {});
    WritePreset("Mine", "Arp", {});
    InstallBrowser();
    mBrowser->Categories().SetSelectedPacks({"Mine"});
    TabUtils& tab = MakeTab();
    RecordingObserver& observer = AddObserver("o");
    Click(tab.GetResetResultListButton());
    EXPECT_EQ(Status().mText, "Selected Pack Mine");
    EXPECT_EQ(mBrowser->Categories().GetSelectedPacks(), std::vector<std::string>{"Mine"});
    ASSERT_EQ(tab.GetBasePresetBox().getNumItems(), 2);
    // "Bass" was written first, yet "Arp" leads the box: the entries are sorted by name, with ids
    // counting from 1.
    EXPECT_EQ(tab.GetBasePresetBox().getItemText(0), "Arp");
    EXPECT_EQ(tab.GetBasePresetBox().getItemId(1), 2);
    EXPECT_FALSE(observer.mSeen.empty());
}

TEST_F(TabUtilsTest, TheButtonsStartTheirOperationsWithTheInputsOfTheClick)
{
    WritePreset("Mine", "BASS", {});
    InstallBrowser();
    mBrowser->Categories().SetSelectedPacks({"Mine"});
    TabUtils& tab = MakeTab();
    const std::string folder = OwnFolder() + "/User/Mine";
    Click(tab.GetFormatNameButton());
    Drain();
    EXPECT_TRUE(std::filesystem::exists(folder + "/Bass"));

    tab.GetAffixEditor().setText("Old ", false);
    Click(tab.GetAffixButton());
    // The editor changes after the click but before the completion is delivered; the file named
    // "Old Bass" shows that the affix was read at the click.
    tab.GetAffixEditor().setText("Other ", false);
    Drain();
    EXPECT_TRUE(std::filesystem::exists(folder + "/Old Bass"));
    EXPECT_EQ(Status().mText, "Affix Changed");
}

TEST_F(TabUtilsTest, GetFiltersTheListIntoTheBrowserAndTheExportFolder)
{
    SPresetFields fields;
    fields.mValues = {{"Cutoff", 0.6f}};
    const std::string high = WritePreset("Mine", "High", fields);
    fields.mValues = {{"Cutoff", 0.2f}};
    WritePreset("Mine", "Low", fields);
    InstallBrowser();
    mBrowser->Categories().SetSelectedPacks({"Mine"});
    const std::string folder = mDir.File("export");
    std::filesystem::create_directories(folder);
    // The export goes to the folder this preference names, which the test has created beforehand.
    mManager.mPreferences[JuceKelvoraLib::kPrefSoundDesignExportFolderPath] = folder;
    TabUtils& tab = MakeTab();
    tab.GetParameterEditor().GetTextEditor().setText("Cutoff", false);
    // With this operator and the value 0.5, the preset at 0.6 is kept and the one at 0.2 is left
    // out.
    tab.GetOperatorBox().setSelectedId(4, juce::sendNotificationSync);
    tab.GetValueEditor().setText("0.5", false);
    Click(tab.GetGetSetButton());
    Drain();
    // The file is named after the parameter and holds a heading and one line for each match.
    std::ifstream file(folder + "/Cutoff.csv");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "Preset,Value\n" + mBrowser->GetModel().mEntries.at(0).filePath + ",0.6\n");
    // The matches replace the browser's list, so "Low" is gone from it although its file was never
    // touched.
    ASSERT_EQ(mBrowser->GetModel().mEntries.size(), 1u);
    EXPECT_EQ(mBrowser->GetModel().mEntries[0].id.mName, "High");
    EXPECT_EQ(Status().mText, "1 presets match. See the result list");
}
} // namespace
