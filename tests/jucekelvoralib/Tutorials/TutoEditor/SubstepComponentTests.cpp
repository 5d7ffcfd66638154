/*
 * Drives SubstepComponent, the row that edits one substep of the current step, through its
 * widgets, and checks the result mostly in the controller's steps. Each test builds the editor and
 * loads a file before a row is made, since a row finds its substep by index. Text edits and button
 * clicks travel through the message queue, so the tests pump messages before they look; style
 * changes are sent synchronously. Removing a substep shifts the indices after it, so the removal
 * test registers an observer that makes all rows anew.
 */
#include "TutoEditorTestSupport.h"

#include "Waits.h"

#include "jucekelvoralib/src/Tutorials/TutoEditor/SubstepComponent.h"

namespace TutoEditorTest
{
namespace
{
using JuceKelvoraLib::TutoEditor::SubstepComponent;

// The step editor's part: one row per substep of the current step, all replaced at each update.
class SubstepRows : public TutoCompObserver
{
public:
    explicit SubstepRows(TutoEditorController& controller) : mController(controller) {}
    void Update() override
    {
        // The old rows go first, as their indices may no longer match the substeps.
        mRows.clear();
        const TutoStep* step = mController.GetCurrentStep();
        // With no current step the loop does not run and the list stays empty.
        for (size_t i = 0; step != nullptr && i < step->substeps.size(); ++i)
            mRows.push_back(std::make_unique<SubstepComponent>(static_cast<int>(i), &mController, 800, 60));
        // Lets a test wait for the next rebuild.
        ++mUpdates;
    }
    // Borrowed, so the controller has to outlive this observer.
    TutoEditorController& mController;
    std::vector<std::unique_ptr<SubstepComponent>> mRows;
    int mUpdates = 0;
};

// The texts spell their own indices, so a text tells which substep is left. The styles load as 1,
// 2 and 7.
const std::string kThreeTexts =
    Screen("t", "", R"(<body style="header" text="zero"/><body style="body" text="one"/><body style="tips" text="two"/>)");

class SubstepComponentTest : public EditorTest
{
protected:
    // Needs a loaded tutorial with at least one step, as front() on an empty list is undefined.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const TutoSubstep& substep : mController->GetSteps().front().substeps)
            texts.push_back(substep.text);
        return texts;
    }
};

TEST_F(SubstepComponentTest, TheRowLaysOutItsEditorStyleBoxAndRemoveButton)
{
    BuildEditor({{"texts", kThreeTexts}});
    Load("texts");
    SubstepComponent row(1, mController.get(), 800, 60);
    EXPECT_EQ(row.getName(), "Substep 1");
    // Of the 800 pixels the editor takes 600, the style box the next 100 and the button the last
    // 50, with a gap of 50 before it. Box and button are 30 high, centred in 60: (60 - 30) / 2 =
    // 15.
    EXPECT_EQ(row.GetEditor().getBounds(), Rect(0, 0, 600, 60));
    EXPECT_EQ(row.GetStyleBox().getBounds(), Rect(600, 15, 100, 30));
    EXPECT_EQ(row.GetRemoveButton().getBounds(), Rect(750, 15, 50, 30));
    EXPECT_EQ(row.GetRemoveButton().findColour(juce::TextButton::buttonColourId), juce::Colour(0xFF8B0000));
    EXPECT_EQ(row.GetEditor().getText(), "one");
    EXPECT_TRUE(row.GetEditor().isMultiLine());
    EXPECT_EQ(row.GetStyleBox().getSelectedId(), 2);

    // The ids start at 1, because JUCE keeps 0 for "nothing selected".
    std::vector<std::string> items;
    for (int i = 0; i < row.GetStyleBox().getNumItems(); ++i)
        items.push_back(std::to_string(row.GetStyleBox().getItemId(i)) + " " +
                        row.GetStyleBox().getItemText(i).toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"1 header", "2 body", "3 header2", "4 body2", "5 header3", "6 body3",
                                               "7 tips"}));
    // x 725 lies in the gap between the style box, which ends at 700, and the button, which starts
    // at 750, so the pixel is the row's own background.
    const juce::Image image = row.createComponentSnapshot({0, 0, 800, 60}, true, 1.0f);
    EXPECT_EQ(image.getPixelAt(725, 5), juce::Colours::white);
}

TEST_F(SubstepComponentTest, EditsGoStraightIntoTheSubstep)
{
    BuildEditor({{"texts", kThreeTexts}});
    Load("texts");
    SubstepComponent row(1, mController.get(), 800, 60);
    // Handles whatever building the row has queued, so that the wait below ends on the edit
    // itself.
    ASSERT_TRUE(TestWaits::PumpQueued());
    // One letter in two UTF-8 bytes: it has to survive the way through juce::String and back.
    row.GetEditor().setText(juce::String::fromUTF8("caf\xC3\xA9"), true);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Texts()[1] != "one"; }));
    EXPECT_EQ(Texts()[1], "caf\xC3\xA9");
    row.GetStyleBox().setSelectedId(5, juce::sendNotificationSync);
    EXPECT_EQ(mController->GetSteps().front().substeps[1].style, 5);
}

TEST_F(SubstepComponentTest, RemoveTakesOutItsSubstepAndTheRowsAreRebuilt)
{
    BuildEditor({{"texts", kThreeTexts}});
    SubstepRows rows(*mController);
    // Added before the load, so that the load itself builds the three rows.
    mController->AddObserver(&rows);
    Load("texts");
    ASSERT_EQ(rows.mRows.size(), 3u);
    const int updates = rows.mUpdates;
    // triggerClick only posts the click; nothing is removed until messages are pumped.
    rows.mRows[1]->GetRemoveButton().triggerClick();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return rows.mUpdates > updates; }));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"zero", "two"}));
    ASSERT_EQ(rows.mRows.size(), 2u);
    EXPECT_EQ(rows.mRows[0]->GetIndex(), 0);
    // The substep "two" had index 2 and moves down to 1.
    EXPECT_EQ(rows.mRows[1]->GetIndex(), 1);
    EXPECT_EQ(rows.mRows[1]->GetEditor().getText(), "two");
    // The observer is a local that goes before the fixture's controller, which must not keep a
    // pointer to it.
    mController->RemoveObserver(&rows);
}

TEST_F(SubstepComponentTest, TypingWithNothingLoadedChangesNothing)
{
    BuildEditor({{"texts", kThreeTexts}, {"bad", "<screen"}});
    Load("texts");
    // Built while a step exists; the failed load then takes the substep away from under the row.
    SubstepComponent row(0, mController.get(), 800, 60);
    EXPECT_FALSE(mController->LoadTutorialFile(TutorialPath("bad")));
    row.GetEditor().setText("typed", true);
    row.GetStyleBox().setSelectedId(7, juce::sendNotificationSync);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_TRUE(mController->GetSteps().empty());
    EXPECT_FALSE(mController->IsLoaded());
}

TEST_F(SubstepComponentTest, ATitleOrImageBlockKeepsItsStyleWhenItsRowIsBuilt)
{
    BuildEditor({{"image", Screen("t", "", R"(<body style="image" text="a.png"/><body style="title" text="T"/>)")}});
    Load("image");
    SubstepComponent image(0, mController.get(), 800, 60);
    SubstepComponent title(1, mController.get(), 800, 60);
    // The box offers ids 1 to 7 only, so image (8) and title (0) show as no selection. That 0 must
    // not be written back as a style, which would turn the image into a title.
    EXPECT_EQ(image.GetStyleBox().getSelectedId(), 0);
    // Gives a queued change from either box the chance to arrive before the styles are checked.
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(mController->GetSteps().front().substeps[0].style, 8);
    EXPECT_EQ(mController->GetSteps().front().substeps[1].style, 0);
    EXPECT_TRUE(mController->SaveTutorial());
    EXPECT_NE(CoreTest::ReadFile(TutorialPath("image")).find("style=\"image\""), std::string::npos);
}
} // namespace
} // namespace TutoEditorTest
