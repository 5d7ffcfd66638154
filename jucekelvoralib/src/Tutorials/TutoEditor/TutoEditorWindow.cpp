/*
 * Builds the content of the tutorial editor's window and keeps its list of steps in line with the
 * controller's model. ContentWindow registers the step editor and then itself as observers; its
 * Update discards the list items, builds new ones from the controller's steps and lays everything
 * out. Button clicks go to the controller inside the click guard. TutoEditorWindow holds both the
 * controller and the content, and the content has to be destroyed first because its destructor
 * still calls the controller.
 */
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorWindow.h"

#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoStepItem.h"

#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoClickGuard.h"

#include <stdexcept>

namespace JuceKelvoraLib::TutoEditor
{
ContentWindow::ContentWindow(TutoEditorController* controller)
    : mController(controller), mToolbar(controller, this), mStepEditor(controller)
{
    // The step editor follows the model before the list does.
    mController->AddObserver(&mStepEditor);
    mNewStepButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kGreen));
    mNewStepButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(kGreen));
    for (juce::TextButton* button : {&mMoveUpButton, &mMoveDownButton})
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(kDarkBlue));
    mViewport.setViewedComponent(&mStepList, false);
    mViewport.setScrollBarThickness(5);
    addAndMakeVisible(mToolbar);
    addAndMakeVisible(mStepEditor);
    addAndMakeVisible(mViewport);
    for (juce::TextButton* button : {&mNewStepButton, &mMoveUpButton, &mMoveDownButton})
    {
        button->setLookAndFeel(&mLookAndFeel);
        addAndMakeVisible(button);
        button->addListener(this);
    }
    mController->AddObserver(this);
    mStepEditor.Update();
}

ContentWindow::~ContentWindow()
{
    // Both observers leave before anything is torn down, so no notification can reach a panel that
    // is being destroyed.
    mController->RemoveObserver(this);
    mController->RemoveObserver(&mStepEditor);
    mStepList.removeAllChildren();
    mItems.clear();
    for (juce::TextButton* button : {&mNewStepButton, &mMoveUpButton, &mMoveDownButton})
        button->setLookAndFeel(nullptr);
}

// The pointers are borrowed from mItems and dangle after the next Update, which destroys every
// item.
std::vector<TutoStepItem*> ContentWindow::GetItems() const
{
    std::vector<TutoStepItem*> items;
    for (const std::unique_ptr<TutoStepItem>& item : mItems)
        items.push_back(item.get());
    return items;
}

void ContentWindow::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
}

void ContentWindow::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    mToolbar.setBounds(0, 0, w / 3, 30);
    mStepCount = static_cast<int32_t>(mController->GetSteps().size());
    mViewport.setBounds(0, 30, w / 3 - 20, h - 60);
    mStepList.setBounds(0, 30, w / 3 - 40, static_cast<int>(static_cast<double>(mStepCount) * kItemHeight));
    // The count comes from the model and the items from the last Update, so a resize between the
    // two can find fewer items than steps; the second bound covers that.
    for (int i = 0; i < mStepCount && static_cast<size_t>(i) < mItems.size(); ++i)
        mItems[static_cast<size_t>(i)]->setBounds(20, kItemHeight * i, w / 3 - 60, kItemHeight);
    // At a width of 900 each button is 900 / 9 - 20 = 80 wide, and the three start at 20, 100 and
    // 180, inside the left third of 300.
    const int buttonWidth = w / 9 - 20;
    int k = 0;
    for (juce::TextButton* button : {&mNewStepButton, &mMoveUpButton, &mMoveDownButton})
        button->setBounds(20 + (k++) * buttonWidth, h - 30, buttonWidth, 30);
    mStepEditor.setBounds(w / 3, 0, static_cast<int>(static_cast<float>(w) * 0.6666667f), h);
}

void ContentWindow::buttonClicked(juce::Button* button)
{
    GuardTutoClick(mToolbar.GetNameLabel(), "step list", [this, button] {
        if (button == &mNewStepButton)
        {
            mController->AddStep();
            Update();
        }
        else if (button == &mMoveUpButton)
            mController->MoveStepUp();
        else if (button == &mMoveDownButton)
            mController->MoveStepDown();
    });
}

void ContentWindow::Update()
{
    mStepList.removeAllChildren();
    mItems.clear();
    // The current step is recognised by its index, while the number shown is the place in the
    // list: the third step is "Step 3" whatever its index is.
    const TutoStep* current = mController->GetCurrentStep();
    int number = 1;
    for (const TutoStep& step : mController->GetSteps())
    {
        auto item = std::make_unique<TutoStepItem>(mController, number, step.title, step.index,
                                                   current != nullptr && step.index == current->index);
        item->setName("Step " + juce::String(number));
        mStepList.addAndMakeVisible(item.get());
        mItems.push_back(std::move(item));
        ++number;
    }
    resized();
}

void ContentWindow::SetStepsVisible(bool visible)
{
    mStepEditor.setVisible(visible);
    mStepList.setVisible(visible);
    mViewport.setVisible(visible);
}

// A null build context throws while mController is being initialised, before the content exists.
// mContent takes the controller's address, so mController has to stay declared before it.
TutoEditorWindow::TutoEditorWindow(IPresetManager& presetManager, TutorialAction* tutorialAction,
                                   TutoZoneSelection* zoneSelection, DeclarativeUI::SShared* shared,
                                   bool notAlwaysOnTop)
    : ClosableToolWindow("Tutorial Editor", juce::Colour(kWindowColour), juce::DocumentWindow::allButtons),
      mController(&presetManager, tutorialAction, zoneSelection,
                  shared != nullptr ? *shared : throw std::invalid_argument("Tutorial editor: no build context")),
      mContent(&mController)
{
    // The content is a member, so the window must not delete it.
    setContentNonOwned(&mContent, false);
    setAlwaysOnTop(!notAlwaysOnTop);
    setResizable(true, true);
}

TutoEditorWindow::~TutoEditorWindow()
{
    // Detaches the content while it still exists; the members are destroyed only after this body.
    clearContentComponent();
}
} // namespace JuceKelvoraLib::TutoEditor
