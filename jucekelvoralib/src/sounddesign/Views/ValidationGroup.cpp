// A kind's group, its rows and their text.

#include "jucekelvoralib/src/sounddesign/Views/ValidationGroup.h"

#include "jucekelvoralib/src/sounddesign/Views/StatusBoundary.h"
#include "jucekelvoralib/src/sounddesign/Views/TabPresetValidator.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace JuceKelvoraLib::SoundDesignManager
{
// --- CustomLabelListener

CustomLabelListener::CustomLabelListener(SoundDesignerModeController& controller, GroupPresetToValidate& group)
    : mController(controller), mGroup(group)
{
}

// Runs from the row's constructor and again on each reuse of the row, so the row number and path
// always belong to the finding on display; mouseDown relies on both.
void CustomLabelListener::Show(int row, const PresetCheckResult& result)
{
    mRow = row;
    mPath = result.mTargetPath;
    setText(juce::String(result.mMessage), juce::dontSendNotification);
}

void CustomLabelListener::mouseDown(const juce::MouseEvent& event)
{
    // The label spans the whole row and takes the press itself, so the selection has to be passed
    // on to the list box. The last argument, false, marks this as the press and not the release.
    GuardWithStatus(mController, *this, "mouseDown", [&] {
        mGroup.GetListBox().selectRowsBasedOnModifierKeys(mRow, event.mods, false);
        // The first click of a double click has already selected the row. A third quick click
        // counts as 3, so it does not load the preset again.
        if (event.getNumberOfClicks() == 2)
            BrowserControllerOf(*mController.mPresetManager).LoadPresetFile(0, mPath, true);
    });
}

// --- LinePresetToValidate

LinePresetToValidate::LinePresetToValidate(const PresetCheckResult& result, int row, GroupPresetToValidate& group,
                                           bool fixable)
    : mResult(result), mGroup(group), mFixable(fixable), mLabel(group.GetController(), group)
{
    // The label is filled from the row's own copy, not from the argument.
    mLabel.Show(row, mResult);
    addAndMakeVisible(mLabel);
    // For a kind that is not fixable the button is never set up or added, resized leaves it
    // without bounds, and GetFixButton returns null.
    if (!mFixable)
        return;
    mFixButton.setButtonText("Fix");
    mFixButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kFixColour));
    mFixButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    mFixButton.setLookAndFeel(&mLookAndFeel);
    mFixButton.addListener(this);
    addAndMakeVisible(mFixButton);
}

LinePresetToValidate::~LinePresetToValidate()
{
    // Detaches the look-and-feel while both it and the button still exist. For a row that is not
    // fixable none was set, and the call changes nothing.
    mFixButton.setLookAndFeel(nullptr);
}

void LinePresetToValidate::Show(int row, const PresetCheckResult& result)
{
    // Only the finding changes on reuse. Whether the row is fixable holds for the whole group, and
    // the caller, refreshComponentForRow, sets the button's enabled state and the selection colour
    // afterwards.
    mResult = result;
    mLabel.Show(row, mResult);
}

void LinePresetToValidate::SetSelected(bool selected)
{
    // The text must contrast with what paintListBoxItem puts behind it: white for a selected row,
    // the dark list background otherwise.
    mLabel.setColour(juce::Label::textColourId, selected ? juce::Colours::black : juce::Colours::white);
}

void LinePresetToValidate::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The label takes the full width and the button lies over its right end, in front because it
    // was added later. With integer division a 25 pixel row gives the button y = 1 and height 25 -
    // 3 = 22.
    mLabel.setBounds(0, 0, w, h);
    if (mFixable)
        mFixButton.setBounds(w - kFixButtonWidth, h / 16, kFixButtonWidth, h - h / 8);
}

void LinePresetToValidate::buttonClicked(juce::Button* button)
{
    // The page is rebuilt later, not inside this click: the row outlives it.
    if (button == &mFixButton)
        mGroup.Fix(mResult);
}

// --- GroupPresetToValidate

GroupPresetToValidate::GroupPresetToValidate(const std::string& title, const std::vector<PresetCheckResult>& results,
                                             bool fixable, SoundDesignerModeController& controller,
                                             TabPresetValidator& tab, int width, int available)
    : mTab(tab), mFixable(fixable), mHasFixAll(fixable && results.size() >= 2), mController(controller),
      mGroupResults(results)
{
    // The list box keeps a bare pointer to this group and asks it for the row count and row
    // components, so the destructor has to clear it.
    mListBox.setModel(this);
    mListBox.setOutlineThickness(1);
    mListBox.setColour(juce::ListBox::outlineColourId, juce::Colour(kOutlineColour));
    mListBox.setColour(juce::ListBox::backgroundColourId, juce::Colour(kBackgroundColour));
    mListBox.setRowHeight(kRowHeight);
    mListBox.setMultipleSelectionEnabled(false);
    mListBox.getViewport()->setScrollBarThickness(10);
    addAndMakeVisible(mListBox);

    mCollapseButton.setLookAndFeel(&mLookAndFeel);
    mCollapseButton.addListener(this);
    addAndMakeVisible(mCollapseButton);
    mTitleLabel.setFont(juce::Font(20.0f));
    mTitleLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    mTitleLabel.setText(juce::String(title), juce::dontSendNotification);
    addAndMakeVisible(mTitleLabel);
    // "Fix All" needs at least two findings; a single one has the button on its row.
    if (mHasFixAll)
    {
        mFixAllButton.setButtonText("Fix All");
        mFixAllButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
        mFixAllButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        mFixAllButton.setLookAndFeel(&mLookAndFeel);
        mFixAllButton.addListener(this);
        addAndMakeVisible(mFixAllButton);
    }

    // Ten findings need 250 pixels. With 400 available the group is 5 + 20 + 250 = 275 high and
    // shows them all; with 200 available it is 100 + 5 = 105 high and the list scrolls.
    const int rows = static_cast<int>(mGroupResults.size()) * kRowHeight;
    const int height = rows >= available ? static_cast<int>(available * 0.5f) + kBottomMargin
                                         : kBottomMargin + kHeaderHeight + rows;
    // Comes last because the size change runs resized, which needs the findings and mHasFixAll.
    setSize(width - 20, height);
}

GroupPresetToValidate::~GroupPresetToValidate()
{
    mListBox.setModel(nullptr);
    mCollapseButton.setLookAndFeel(nullptr);
    mFixAllButton.setLookAndFeel(nullptr);
}

void GroupPresetToValidate::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // A 12 pixel button at y = 4 sits in the middle of the 20 pixel header.
    mCollapseButton.setBounds(0, 4, kIndent, kIndent);
    if (mHasFixAll)
        mFixAllButton.setBounds(w - kFixAllWidth, 0, kFixAllWidth, kHeaderHeight);
    // The title ends at w - 68, which leaves it clear of "Fix All", starting at w - 40.
    mTitleLabel.setBounds(kIndent, 0, w - 80, kHeaderHeight);
    // While folded, the list keeps the empty bounds that ToggleFolded gave it.
    if (!mListBox.isVisible())
        return;
    const int rows = static_cast<int>(mGroupResults.size()) * kRowHeight;
    mListBox.setBounds(kIndent, kHeaderHeight, w - kIndent, rows >= h - kHeaderHeight ? h - kHeaderHeight : rows + 2);
}

int GroupPresetToValidate::getNumRows()
{
    return static_cast<int>(mGroupResults.size());
}

// Rows that are not selected paint nothing, so the list's background colour shows through.
void GroupPresetToValidate::paintListBoxItem(int, juce::Graphics& g, int, int, bool selected)
{
    if (selected)
        g.fillAll(juce::Colours::white);
}

// The list hands over existing and takes ownership of what is returned, so a component that is not
// returned must be deleted here. A row past the end gives null.
juce::Component* GroupPresetToValidate::refreshComponentForRow(int row, bool selected, juce::Component* existing)
{
    if (row < 0 || static_cast<size_t>(row) >= mGroupResults.size())
    {
        delete existing;
        return nullptr;
    }
    const PresetCheckResult& result = mGroupResults[static_cast<size_t>(row)];
    // The cast also gives null when existing is null; the delete below is then a no-op.
    auto* line = dynamic_cast<LinePresetToValidate*>(existing);
    if (line != nullptr)
        line->Show(row, result);
    else
    {
        delete existing;
        line = new LinePresetToValidate(result, row, *this, mFixable);
    }
    // Rows are created and reused as the list scrolls, possibly during a task, so each takes the
    // current state that SetActionsEnabled stored.
    if (juce::TextButton* fix = line->GetFixButton())
        fix->setEnabled(mActionsEnabled);
    line->SetSelected(selected);
    // A selection change refreshes the rows, which is how the tab learns of it. Any later refresh
    // of a selected row calls this again for the same selection.
    if (selected)
        mTab.DeselectOtherGroups(this);
    return line;
}

void GroupPresetToValidate::buttonClicked(juce::Button* button)
{
    if (button == &mCollapseButton)
        ToggleFolded();
    else if (mHasFixAll && button == &mFixAllButton)
        FixAll();
}

void GroupPresetToValidate::ToggleFolded()
{
    if (mListBox.isVisible())
    {
        // The height is saved before the group shrinks, and the list is hidden before setSize, so
        // that resized returns early and leaves the list empty.
        mExpandedHeight = getHeight();
        mListBox.setVisible(false);
        mListBox.setBounds(kIndent, kHeaderHeight, 0, 0);
        setSize(getWidth(), kHeaderHeight);
    }
    else
    {
        mListBox.setVisible(true);
        const int rows = static_cast<int>(mGroupResults.size()) * kRowHeight;
        if (rows >= getHeight() - 30)
        {
            mListBox.setBounds(kIndent, kHeaderHeight, getWidth() - kIndent, mExpandedHeight - 30);
            setSize(getWidth(), mExpandedHeight);
        }
        else
        {
            mListBox.setSize(mListBox.getWidth(), rows);
            setSize(getWidth(), rows + 30);
        }
        // Settles the list's final bounds. For a group 275 high with ten rows, the 245 pixel list
        // set above becomes 252, the rows plus 2.
        resized();
    }
    // Called once the new size is in place, so the callback can read the final height. It may be
    // unset.
    if (mOnResize)
        mOnResize();
    repaint();
}

void GroupPresetToValidate::Fix(PresetCheckResult& result)
{
    GuardWithStatus(mController, *this, "Fix", [&] {
        if (!mController.RefusedWhileBusy())
            mController.FixPreset(result, true);
    });
}

void GroupPresetToValidate::FixAll()
{
    GuardWithStatus(mController, *this, "FixAll", [&] {
        if (mController.RefusedWhileBusy())
            return;
        // The fix works on a local copy, so the findings the rows are drawn from stay as they are.
        std::vector<PresetCheckResult> copies = mGroupResults;
        mController.FixResults(copies);
    });
}

// The flag serves rows that get their component later, in refreshComponentForRow; the loop reaches
// those that have one now. A row scrolled out of view has none, the cast gives null and it is
// skipped.
void GroupPresetToValidate::SetActionsEnabled(bool enabled)
{
    mActionsEnabled = enabled;
    mFixAllButton.setEnabled(enabled);
    for (int row = 0; row < getNumRows(); ++row)
        if (auto* line = dynamic_cast<LinePresetToValidate*>(mListBox.getComponentForRowNumber(row)))
            if (juce::TextButton* fix = line->GetFixButton())
                fix->setEnabled(enabled);
}
} // namespace JuceKelvoraLib::SoundDesignManager
