#pragma once

// One kind of findings on the Validation page: a folding group with its title, a list of one
// row per finding, a "Fix" on each row and "Fix All" for a fixable kind. Each group and row
// keeps its own copies of its findings; a fix starts from the row's copy.

#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
class GroupPresetToValidate;
class TabPresetValidator;

// The text of a finding's row: a press selects its row as a list-box press does, a double
// click loads the finding's preset into part 0.
class CustomLabelListener : public juce::Label
{
public:
    CustomLabelListener(SoundDesignerModeController& controller, GroupPresetToValidate& group);

    void Show(int row, const PresetCheckResult& result);
    void mouseDown(const juce::MouseEvent& event) override;

    int GetRow() const { return mRow; }
    const std::string& GetPath() const { return mPath; }

private:
    SoundDesignerModeController& mController;
    GroupPresetToValidate& mGroup;
    int mRow = 0;
    std::string mPath;
};

class LinePresetToValidate : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int kFixButtonWidth = 30;
    static constexpr juce::uint32 kFixColour = 0xFF47464D;

    LinePresetToValidate(const PresetCheckResult& result, int row, GroupPresetToValidate& group, bool fixable);
    ~LinePresetToValidate() override;

    // The row shows another finding (the list recycles it).
    void Show(int row, const PresetCheckResult& result);
    void SetSelected(bool selected);

    void resized() override;
    void buttonClicked(juce::Button* button) override;

    CustomLabelListener& GetLabel() { return mLabel; }
    // Null for a kind that is not fixable.
    juce::TextButton* GetFixButton() { return mFixable ? &mFixButton : nullptr; }
    const PresetCheckResult& GetResult() const { return mResult; }

private:
    SDLookAndFeel mLookAndFeel;
    PresetCheckResult mResult;
    GroupPresetToValidate& mGroup;
    bool mFixable;
    CustomLabelListener mLabel;
    juce::TextButton mFixButton;
};

class GroupPresetToValidate : public juce::Component, public juce::ListBoxModel, public juce::Button::Listener
{
public:
    static constexpr int kHeaderHeight = 20;
    static constexpr int kBottomMargin = 5;
    static constexpr int kRowHeight = 25;
    static constexpr int kIndent = 12;
    static constexpr int kFixAllWidth = 40;
    static constexpr juce::uint32 kBackgroundColour = 0xFF27272D;
    static constexpr juce::uint32 kOutlineColour = 0xFF808080;

    // width and available: the tab's width less 30 and half its height.
    GroupPresetToValidate(const std::string& title, const std::vector<PresetCheckResult>& results, bool fixable,
                          SoundDesignerModeController& controller, TabPresetValidator& tab, int width, int available);
    ~GroupPresetToValidate() override;

    void resized() override;
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    void buttonClicked(juce::Button* button) override;

    // "Fix All": every finding of the group fixed, then one status and notification.
    void FixAll();
    // Refused, with the busy status, while a task runs.
    void Fix(PresetCheckResult& result);
    // The fix buttons follow the task: disabled while one runs.
    void SetActionsEnabled(bool enabled);

    std::function<void()> mOnResize;

    SoundDesignerModeController& GetController() { return mController; }
    juce::ListBox& GetListBox() { return mListBox; }
    juce::ToggleButton& GetCollapseButton() { return mCollapseButton; }
    // Null unless the group has one.
    juce::TextButton* GetFixAllButton() { return mHasFixAll ? &mFixAllButton : nullptr; }
    const juce::Label& GetTitleLabel() const { return mTitleLabel; }
    const std::vector<PresetCheckResult>& GetResults() const { return mGroupResults; }

private:
    void ToggleFolded();

    SDLookAndFeel mLookAndFeel;
    TabPresetValidator& mTab;
    bool mFixable;
    bool mHasFixAll;
    bool mActionsEnabled = true;
    SoundDesignerModeController& mController;
    std::vector<PresetCheckResult> mGroupResults;
    juce::ListBox mListBox;
    int mExpandedHeight = 0;
    juce::ToggleButton mCollapseButton;
    juce::TextButton mFixAllButton;
    juce::Label mTitleLabel;
};
} // namespace JuceKelvoraLib::SoundDesignManager
