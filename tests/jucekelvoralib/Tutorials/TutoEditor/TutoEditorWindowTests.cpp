/*
 * Checks the window's content: the panel layout, the step list with its items, the buttons below
 * it and the close button. Most tests load a tutorial straight through the controller, whose
 * notification makes the content rebuild its items, and then compare those items with the
 * controller's steps. Items hold a view of the model, so they are fetched again after a change and
 * not kept across it.
 */
#include "TutoEditorWindowFixture.h"

namespace TutoEditorTest
{
namespace
{
using JuceKelvoraLib::TutoEditor::TutoStepItem;
using Rect = juce::Rectangle<int>;

class TutoEditorWindowTest : public WindowTest
{
protected:
    // Paints the component and its children into an image and reads one pixel, in the component's
    // own coordinates. Each call paints afresh, so it shows the state at that moment.
    juce::Colour PixelAt(juce::Component& component, int x, int y)
    {
        const juce::Image image = component.createComponentSnapshot(component.getLocalBounds());
        return image.getPixelAt(x, y);
    }
};

TEST_F(TutoEditorWindowTest, TheContentLaysOutItsPanelsInThirdsNeedsDisplay)
{
    OpenWindow({{"Intro", Screen("A")}});
    ASSERT_TRUE(Controller().LoadTutorialFile(TutorialPath("Intro")));
    // At 900 by 600 the left third is 300 wide. The list keeps 540 of the height, after 30 for the
    // toolbar and 30 for the buttons, and the three buttons of 80 match the item width of 240.
    EXPECT_EQ(Toolbar().getBounds(), Rect(0, 0, 300, 30));
    EXPECT_EQ(Content().GetViewport().getBounds(), Rect(0, 30, 280, 540));
    EXPECT_EQ(StepEditor().getBounds(), Rect(300, 0, 600, 600));
    ASSERT_EQ(Content().GetItems().size(), 1u);
    EXPECT_EQ(Content().GetItems()[0]->getBounds(), Rect(20, 0, 240, 35));
    EXPECT_EQ(Content().GetNewStepButton().getBounds(), Rect(20, 570, 80, 30));
    EXPECT_EQ(Content().GetMoveUpButton().getBounds(), Rect(100, 570, 80, 30));
    EXPECT_EQ(Content().GetMoveDownButton().getBounds(), Rect(180, 570, 80, 30));

    // The content's background below the list, the panels' own above.
    EXPECT_EQ(PixelAt(Content(), 150, 300), juce::Colour(ContentWindow::kBackgroundColour));
    EXPECT_EQ(PixelAt(Content(), 600, 300), juce::Colour(TutoStepEditor::kBackgroundColour));
    EXPECT_EQ(PixelAt(Content(), Toolbar().GetNameLabel().getX() + 2, 2),
              juce::Colour(TutoEditorToolbar::kBackgroundColour));
}

TEST_F(TutoEditorWindowTest, ItemsNumberTheStepsInListOrderAndSelectOnlyTheCurrentNeedsDisplay)
{
    OpenWindow({{"Intro", Screen("A") + Screen("B") + Screen("C")}});
    ASSERT_TRUE(Controller().LoadTutorialFile(TutorialPath("Intro")));
    // Stored indices 0, 3 and 5, whatever the list order.
    auto step = Controller().GetSteps().begin();
    for (const int index : {0, 3, 5})
        (step++)->index = index;
    // SelectStep takes the stored index, not the place in the list: 3 belongs to B, which is
    // second and so is labelled "Step 2: ".
    Controller().SelectStep(3);

    std::vector<std::string> labels;
    std::vector<bool> selected;
    for (TutoStepItem* item : Content().GetItems())
    {
        labels.push_back(item->GetNumberLabel().getText().toStdString());
        selected.push_back(item->IsSelected());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Step 1: ", "Step 2: ", "Step 3: "}));
    EXPECT_EQ(selected, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Content().GetStepList().getHeight(), 3 * 35);
}

TEST_F(TutoEditorWindowTest, ItemsShowTitlesCutToFiftyCharactersOnOneLineNeedsDisplay)
{
    const std::string accents = [] {
        std::string text;
        // The character takes two bytes in UTF-8, so the text is 60 characters in 120 bytes. The
        // cut must count characters: 50 of them make 100 bytes, whereas a cut at 50 bytes would
        // leave 25.
        for (int i = 0; i < 60; ++i)
            text += "\xC3\xA9";
        return text;
    }();
    // The line feed is written as a character reference, which the parser turns into a real line
    // break inside the title.
    OpenWindow({{"Intro", Screen(std::string(60, 'x')) + Screen("a&#10;b") + Screen(accents)}});
    ASSERT_TRUE(Controller().LoadTutorialFile(TutorialPath("Intro")));
    std::vector<juce::String> shown;
    for (TutoStepItem* item : Content().GetItems())
        shown.push_back(item->GetTitleLabel().getText());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], juce::String(std::string(50, 'x')));
    EXPECT_EQ(shown[1], "ab");
    EXPECT_EQ(shown[2].length(), 50);
    EXPECT_EQ(shown[2].getNumBytesAsUTF8(), 100u);
}

TEST_F(TutoEditorWindowTest, StepButtonsActOnTheModelAndNewStepNeedsALoadedTutorialNeedsDisplay)
{
    OpenWindow({{"Intro", Screen("A") + Screen("B")}});
    Press(Content().GetNewStepButton());
    EXPECT_TRUE(Controller().GetSteps().empty());
    EXPECT_TRUE(Content().GetItems().empty());

    ASSERT_TRUE(Controller().LoadTutorialFile(TutorialPath("Intro")));
    Press(Content().GetNewStepButton());
    // The new step goes in after the current one, A, rather than at the end, and becomes current
    // itself, so the move buttons act on it next.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "No Title", "B"}));
    Press(Content().GetMoveUpButton());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"No Title", "A", "B"}));
    Press(Content().GetMoveDownButton());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "No Title", "B"}));
    ASSERT_EQ(Content().GetItems().size(), 3u);
    EXPECT_TRUE(Content().GetItems()[1]->IsSelected());

    // An item's "Remove" takes its own step away while its click runs.
    Press(Content().GetItems()[1]->GetRemoveButton());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Content().GetItems().size(), 2u);
}

TEST_F(TutoEditorWindowTest, TheCloseButtonRunsOnlyTheActionItIsGivenNeedsDisplay)
{
    OpenWindow({});
    EXPECT_EQ(mWindow->getName(), "Tutorial Editor");
    EXPECT_FALSE(mWindow->isAlwaysOnTop());
    EXPECT_TRUE(mWindow->isResizable());
    mWindow->closeButtonPressed();
    // Without an action the press leaves the window open; whoever owns the window has to supply
    // the closing.
    EXPECT_TRUE(mWindow->isOnDesktop());
    int closed = 0;
    mWindow->SetCloseAction([&closed] { ++closed; });
    mWindow->closeButtonPressed();
    EXPECT_EQ(closed, 1);
}
} // namespace
} // namespace TutoEditorTest
