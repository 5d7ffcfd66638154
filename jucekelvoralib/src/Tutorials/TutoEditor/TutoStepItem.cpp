/*
 * Builds and paints one row and turns its clicks into calls on the controller. The row listens to
 * itself as well as to its remove button, so both clicks arrive in buttonClicked, which tells them
 * apart by pointer. Selection is fixed at construction, while the mouse callbacks toggle hovering
 * and ask for the repaint that shows it.
 */
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoStepItem.h"

#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorController.h"

#include "jucekelvoralib/src/Support/FailureOf.h"

#include <algorithm>

namespace JuceKelvoraLib::TutoEditor
{
TutoStepItem::TutoStepItem(TutoEditorController* controller, int number, const std::string& title, int stepIndex,
                           bool selected)
    : mController(controller), mStepIndex(stepIndex), mSelected(selected)
{
    mNumberLabel.setText("Step " + juce::String(number) + ": ", juce::dontSendNotification);
    mTitleLabel.setText(ShownTitle(title), juce::dontSendNotification);
    for (juce::Label* label : {&mNumberLabel, &mTitleLabel})
    {
        // Clicks on the text fall through to the row; a label that took them would leave dead
        // spots in the area that selects the step.
        label->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*label);
    }
    mRemoveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kRemoveColour));
    mRemoveButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(kRemoveColour));
    mRemoveButton.setLookAndFeel(&mLookAndFeel);
    mRemoveButton.addListener(this);
    addAndMakeVisible(mRemoveButton);
    addListener(this);
}

TutoStepItem::~TutoStepItem()
{
    mRemoveButton.setLookAndFeel(nullptr);
}

juce::String TutoStepItem::ShownTitle(const std::string& title)
{
    // The cut comes before the removal, so line feeds count toward the limit: a 60 character title
    // with one line feed among its first 50 shows 49 characters.
    return juce::String::fromUTF8(title.c_str()).substring(0, kTitleCharacters).removeCharacters("\n");
}

void TutoStepItem::mouseEnter(const juce::MouseEvent& event)
{
    juce::ToggleButton::mouseEnter(event);
    mHovered = true;
    repaint();
}

void TutoStepItem::mouseExit(const juce::MouseEvent& event)
{
    juce::ToggleButton::mouseExit(event);
    mHovered = false;
    repaint();
}

void TutoStepItem::paintButton(juce::Graphics& g, bool, bool)
{
    g.fillAll(mBackgroundColour);
    const juce::Rectangle<int> whole(0, 0, getWidth(), getHeight());
    if (mHovered)
    {
        g.setColour(mHoverColour);
        g.fillRect(whole);
    }
    if (mSelected)
    {
        g.setColour(mSelectedColour);
        g.drawRect(whole, 2);
    }
}

void TutoStepItem::resized()
{
    const int width = getWidth();
    // Centres the 20 pixel line: a row 50 high gives y = 15, one 45 high gives 12.5, truncated to
    // 12.
    const int y = static_cast<int>((getHeight() - 20) * 0.5);
    mNumberLabel.setBounds(20, y, 50, 20);
    // The title takes half the row up to 400 pixels: 300 in a row of 600, 400 from 800 on.
    mTitleLabel.setBounds(90, y, std::min(static_cast<int>(width * 0.5), 400), 20);
    mRemoveButton.setBounds(width - 70, y, 50, 20);
}

void TutoStepItem::buttonClicked(juce::Button* button)
{
    // The controller's observers delete this item: nothing of it is touched after the call.
    TutoEditorController* controller = mController;
    const int index = mStepIndex;
    const bool remove = button == &mRemoveButton;
    if (controller == nullptr || (!remove && button != this))
        return;
    LoggedFailureOf("TutoStepItem", "buttonClicked", [controller, index, remove] {
        if (remove)
            controller->RemoveStep(index);
        else
            controller->SelectStep(index);
    });
}
} // namespace JuceKelvoraLib::TutoEditor
