// The content's layout, the toolbar's halves, its pack box and the jobs its two controls start,
// the tabs' codes and the validation button, and the stand-in pages.

#include "SoundDesignViewsSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace
{
using namespace SoundDesignViewsTest;
using TestWaits::PollUntil;

// Builds the window's content and works its toolbar and tabs, checking the layout, the code of the
// tab in front and the tasks that the pack box and the button start. The content has to exist
// before GiveValidationJob, Observe or Mode is used, as all three reach through it. A task shows
// in an observer's running notifications, and EndTask waits for its end and then delivers the
// completion held in mQueue. Teardown goes the other way: observers, then the content, then the
// browser.
class ToolbarTest : public ViewsFixture
{
protected:
    // The validation run as a job that counts its runs, and the snapshots it was made with.
    void GiveValidationJob()
    {
        // The outer function is called with the snapshot to make the job, and the inner one is the
        // job itself. The run counter is atomic so that a job may raise it from another thread.
        mContent->GetToolbar().SetValidationJob([this](SPackSnapshot snapshot) {
            mValidationSnapshots.push_back(snapshot.mPack);
            return [this](SJob&) { ++mValidationRuns; };
        });
    }
    // The tasks started since the call: notifications made while a task runs.
    size_t TasksStarted(const RecordingObserver& observer) const
    {
        size_t count = 0;
        // A task that notified twice while running would count twice, so the checks for 1 also
        // cover the number of notifications.
        for (const SSeen& seen : observer.mSeen)
            count += seen.mCall == "state" && seen.mState == Controller::kTaskRunning ? 1 : 0;
        return count;
    }
    void EndTask()
    {
        // The finished state comes first and the completion is delivered after it; only then is
        // the controller idle and ready for another task.
        ASSERT_TRUE(PollUntil([&] { return Mode().GetTaskState() == Controller::kTaskFinished; }));
        ASSERT_TRUE(mQueue.DeliverAfterJoin());
    }
    static std::vector<std::string> Items(const juce::ComboBox& box)
    {
        std::vector<std::string> items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.push_back(std::to_string(box.getItemId(i)) + " " + box.getItemText(i).toStdString());
        return items;
    }

    std::vector<std::string> mValidationSnapshots;
    std::atomic<int> mValidationRuns{0};
};

TEST_F(ToolbarTest, TheContentLaysOutToolbarTabsAndBar)
{
    ContentWindow& content = MakeContent();
    content.setSize(800, 640);
    EXPECT_EQ(content.GetToolbar().getBounds(), juce::Rectangle<int>(0, 0, 800, 20));
    // The tabs get what the other two leave: 640 - 20 - 26 = 594.
    EXPECT_EQ(content.GetTabs().getBounds(), juce::Rectangle<int>(0, 20, 800, 594));
    EXPECT_EQ(content.GetBar().getBounds(), juce::Rectangle<int>(0, 614, 800, 26));
}

TEST_F(ToolbarTest, TheToolbarSplitsIntoBoxAndButtonAndPaintsNothing)
{
    ToolbarSoundDesigner& toolbar = MakeContent().GetToolbar();
    // An odd width shows the rounding: each half gets 401 / 2 = 200, and the last column belongs
    // to neither.
    toolbar.setSize(401, 20);
    EXPECT_EQ(toolbar.GetPackBox().getBounds(), juce::Rectangle<int>(0, 0, 200, 20));
    EXPECT_EQ(toolbar.GetValidateButton().getBounds(), juce::Rectangle<int>(200, 0, 200, 20));
    const juce::Image image = PaintOf(toolbar);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}

TEST_F(ToolbarTest, TheTabInFrontSetsTheCodeAndTheValidationButton)
{
    const struct
    {
        std::vector<std::string> mSequence;
        int mCode;
        bool mVisible;
    } cases[] = {
        {{"Validation"}, 0, true},
        {{"Featured"}, 1, false},
        {{"Utilities"}, 2, false},
        {{"Export"}, 3, false},
        {{"Export", "Leveling"}, 3, false},
        {{"Validation", "Leveling"}, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mSequence.back() + " after " + c.mSequence.front());
        MakeContent();
        GiveValidationJob();
        // The first page came in front when it was added.
        EXPECT_EQ(mContent->GetToolbar().GetValidateButton().getButtonText(), "Validate/Refresh");
        // Another page goes in front first, since JUCE does nothing when the tab already in front
        // is selected, and the sequence's first step would then prove nothing.
        ShowTab(c.mSequence.front() == "Validation" ? "Featured" : "Validation");
        for (const std::string& name : c.mSequence)
            ShowTab(name);
        EXPECT_EQ(Mode().mActiveTab, c.mCode);
        juce::TextButton& button = mContent->GetToolbar().GetValidateButton();
        EXPECT_EQ(button.isVisible(), c.mVisible);
        if (c.mVisible)
        {
            EXPECT_EQ(button.getButtonText(), "Validate/Refresh");
        }
    }
    // On the Leveling page reached from the Validation page a press starts a run.
    InstallBrowser();
    // The last case's content is still in place here, with "Leveling" in front and the code 0.
    mValidationRuns = 0;
    mContent->GetToolbar().buttonClicked(&mContent->GetToolbar().GetValidateButton());
    EndTask();
    EXPECT_EQ(mValidationRuns, 1);
}

TEST_F(ToolbarTest, TheButtonRunsTheValidationOnTheValidationTabAlone)
{
    WritePreset("P", "One");
    InstallBrowser();
    MakeContent();
    // The content gives the pack's validation run.
    EXPECT_TRUE(mContent->GetToolbar().GetValidateButton().isEnabled());
    GiveValidationJob();
    EXPECT_TRUE(mContent->GetToolbar().GetValidateButton().isEnabled());
    mBrowser->Categories().SetSelectedPacks({"P"});
    RecordingObserver& observer = Observe("o");

    ToolbarSoundDesigner& toolbar = mContent->GetToolbar();
    toolbar.buttonClicked(&toolbar.GetValidateButton());
    EndTask();
    EXPECT_EQ(mValidationRuns, 1);
    EXPECT_EQ(mValidationSnapshots, std::vector<std::string>{"P"});
    EXPECT_EQ(TasksStarted(observer), 1u);

    ShowTab("Export");
    // Calling buttonClicked directly gets past the button being hidden on this page, so it is the
    // toolbar's own handler that has to start nothing.
    toolbar.buttonClicked(&toolbar.GetValidateButton());
    EXPECT_EQ(Mode().GetTaskState(), Controller::kTaskIdle);
    EXPECT_EQ(mValidationRuns, 1);
    EXPECT_EQ(TasksStarted(observer), 1u);
}

TEST_F(ToolbarTest, ThePackBoxOffersEveryPackOfTheInstrumentThenTheResultList)
{
    InstallBrowser();
    MakeContent();
    ComboBoxSoundDesigner& box = mContent->GetToolbar().GetPackBox();
    box.Refill();
    // Without any pack the fixed last entry is the only one and takes the id 1.
    EXPECT_EQ(Items(box), std::vector<std::string>{"1 Result List"});

    // The content works on the manager's browser, so it goes before the browser is taken away and
    // a new one installed.
    mContent.reset();
    mManager.SetPresetBrowserController(nullptr);
    // The packs are written out of order and in mixed case; the box must sort them as A, b, c
    // without regard to case.
    for (const char* pack : {"b", "A", "c"})
        WritePreset(pack, std::string("In ") + pack);
    SPresetFields other;
    other.mInstrument = 13;
    // This pack lies in another instrument's folder and must not appear in the box.
    WritePreset("Other", "Elsewhere", other, PresetsFolder() + "/" + GetInstrumentFullName(13));
    InstallBrowser();
    MakeContent();
    ComboBoxSoundDesigner& filled = mContent->GetToolbar().GetPackBox();
    filled.Refill();
    EXPECT_EQ(Items(filled), (std::vector<std::string>{"1 A", "2 b", "3 c", "4 Result List"}));
}

TEST_F(ToolbarTest, APressOnThePackBoxWithoutABrowserShowsTheErrorAndGoesNoFurther)
{
    MakeContent();
    ComboBoxSoundDesigner& box = mContent->GetToolbar().GetPackBox();
    box.setSize(200, 20);
    // A left press at (10, 10), inside the 200 x 20 box, made by hand because no real mouse takes
    // part.
    const juce::MouseEvent press(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, 10.0f},
                                 juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &box, &box,
                                 juce::Time::getCurrentTime(), {10.0f, 10.0f}, juce::Time::getCurrentTime(), 1, false);
    EXPECT_NO_THROW(box.mouseDown(press));
    const Controller::SStatus status = Mode().GetStatus();
    EXPECT_EQ(status.mText, "The preset Browser Controller hasn't been created yet");
    EXPECT_EQ(status.mKind, Controller::kStatusError);
    EXPECT_EQ(LinesWith("The preset Browser Controller hasn't been created yet"), 1u);
    // The press stops at the error, so the box is not filled, not even with "Result List".
    EXPECT_EQ(box.getNumItems(), 0);
}

TEST_F(ToolbarTest, ChoosingTheResultListSelectsNoPackAndCollectsOnTheFirstTwoTabs)
{
    WritePreset("P", "One");
    const struct
    {
        const char* mTab;
        size_t mCollections;
    } cases[] = {{"Validation", 1}, {"Featured", 1}, {"Utilities", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mTab);
        // Each case starts afresh, and the order counts: the observers go before the content they
        // watch, and the content before the browser.
        mViewObservers.clear();
        mContent.reset();
        mManager.SetPresetBrowserController(nullptr);
        InstallBrowser();
        MakeContent();
        mBrowser->Categories().SetSelectedPacks({"P"});
        ShowTab(c.mTab);
        // The observer is made after the tab change, so it sees only what the choice in the box
        // starts.
        RecordingObserver& observer = Observe("o");
        ComboBoxSoundDesigner& box = mContent->GetToolbar().GetPackBox();
        box.Refill();
        box.setText("Result List", juce::sendNotificationSync);
        // Choosing the result list leaves one empty pack name selected, not an empty list of
        // names.
        EXPECT_EQ(mBrowser->Categories().GetSelectedPacks(), std::vector<std::string>{""});
        EXPECT_EQ(TasksStarted(observer), c.mCollections);
        // On "Utilities" no task starts, and waiting for the end of one would fail.
        if (c.mCollections != 0)
            EndTask();
    }
}

TEST_F(ToolbarTest, ChoosingAPackCollectsItsPresetsIntoTheLoadedList)
{
    for (const char* name : {"One", "Two"})
        WritePreset("P", name);
    InstallBrowser();
    MakeContent();
    ComboBoxSoundDesigner& box = mContent->GetToolbar().GetPackBox();
    box.Refill();
    // The synchronous notification runs the box's handler before setText returns, so the selected
    // pack can be read at once, while the loaded presets are there only after EndTask.
    box.setText("P", juce::sendNotificationSync);
    EXPECT_EQ(mBrowser->Categories().GetSelectedPacks(), std::vector<std::string>{"P"});
    EndTask();
    ASSERT_EQ(Mode().mLoadedPresets.size(), 2u);
    EXPECT_EQ(Mode().mLoadedPresets[0].mName, "One");
    EXPECT_EQ(Mode().GetStatus().mText, "Selected presets from P");
}

TEST_F(ToolbarTest, TheFivePagesComeInOrderOnThePageColour)
{
    MakeContent();
    const juce::StringArray names = mContent->GetTabs().getTabNames();
    EXPECT_EQ(names, juce::StringArray({"Validation", "Featured", "Utilities", "Leveling", "Export"}));
    // Every page paints the page colour but "Featured", which shows the tab's colour.
    mContent->setSize(480, 896);
    for (int i = 0; i < names.size(); ++i)
    {
        if (names[i] == "Featured")
            continue;
        juce::Component* page = mContent->GetTabs().getTabContentComponent(i);
        // The page gets a size of its own so that the image is not empty and (50, 50) lies within
        // it.
        page->setSize(100, 100);
        EXPECT_EQ(PaintOf(*page).getPixelAt(50, 50), juce::Colour(0xFF27272D)) << names[i];
    }
}
} // namespace
