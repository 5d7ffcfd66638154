#pragma once

// The lists of the "Featured" tab: a list of presets that is a drop target, its rows that are
// drag sources, its model over a vector it does not own, and the panel that counts what a list
// gained and lost per preset type and per sound designer. Lists are told apart by their
// component ID ("Source", "Featured", "Candidate").

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
class InfoFeatured : public juce::Component
{
public:
    explicit InfoFeatured(SoundDesignerModeController& controller);

    // Every catalogue type at 0, no designer; the labels are left as they are.
    void Reset();
    // "count type\n" per type, ascending.
    void UpdateTypeLabel();
    // "count designer\n" per designer, descending; then the controller's observers are told.
    void UpdateDesignerLabel();
    // The preset's type and designer counted up by one, both labels rebuilt.
    void CountAdded(const PresetDataId& preset);
    // Counted down: a type stays (also at 0), a designer at 0 goes; both labels rebuilt.
    void CountRemoved(const PresetDataId& preset);
    // What the two labels need, one above the other.
    int GetLabelsHeight() const { return mTypeLabel.getHeight() + DesignerLabelHeight(); }

    void paint(juce::Graphics& g) override;
    void resized() override;

    const std::map<std::string, int>& GetTypeCounts() const { return mTypeCounts; }
    const std::map<std::string, int>& GetDesignerCounts() const { return mDesignerCounts; }
    const juce::Label& GetTypeLabel() const { return mTypeLabel; }
    const juce::Label& GetDesignerLabel() const { return mDesignerLabel; }

private:
    int DesignerLabelHeight() const;

    SoundDesignerModeController& mController;
    std::map<std::string, int> mTypeCounts;
    juce::Label mTypeLabel;
    std::map<std::string, int> mDesignerCounts;
    juce::Label mDesignerLabel;
};

class DraggableListBoxModel;

class DraggableListBox : public juce::ListBox, public juce::AsyncUpdater, public juce::DragAndDropTarget
{
public:
    static constexpr const char* kDragDescription = "DraggableListBoxItem";
    static constexpr juce::uint32 kBackgroundColour = 0xFF27272D;
    static constexpr int kMarkerHeight = 5;

    DraggableListBox(SoundDesignerModeController& controller, InfoFeatured& info);

    void paint(juce::Graphics& g) override;
    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    bool shouldDrawDragImageWhenOver() override { return true; }
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    void handleAsyncUpdate() override;

    // The status and the counts of a row about to be removed.
    void NotifyPresetRemoved(const PresetDataId& preset);

    // Null until a draggable model is set.
    DraggableListBoxModel* GetDraggableModel() const;
    SoundDesignerModeController& GetController() { return mController; }
    bool IsDropMarkerShown() const { return mShowDropMarker; }
    int GetDragStartY() const { return mDragStartY; }
    // The top of the marker's bar in the list's coordinates.
    int DropMarkerTop() const;

private:
    void TrackDrag(int y);
    void ResetDrag();
    void Drop(const SourceDetails& details);

    bool mIsFirstDragMove = true;
    bool mShowDropMarker = false;
    int mDragStartY = 0;
    int mDragY = 0;
    SoundDesignerModeController& mController;
    InfoFeatured& mInfo;
};

class DraggableListBoxItem : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr juce::uint32 kFrameColour = 0xFF555555;
    static constexpr int kRemoveButtonWidth = 20;

    DraggableListBoxItem(DraggableListBox& owner, std::vector<PresetDataId>& presets, int row);
    ~DraggableListBoxItem() override;

    void SetRow(int row);
    int GetRow() const { return mRow; }
    DraggableListBox& GetOwnerList() { return mOwnerList; }
    // Null when the row lies outside its vector (the vector shrank during a drag).
    const PresetDataId* GetPreset() const;
    juce::TextButton& GetRemoveButton() { return mRemoveButton; }

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    SDLookAndFeel mLookAndFeel;
    DraggableListBox& mOwnerList;
    std::vector<PresetDataId>& mPresets;
    int mRow;
    juce::MouseCursor mSavedCursor;
    juce::TextButton mRemoveButton;
};

class DraggableListBoxModel : public juce::ListBoxModel, public juce::Timer
{
public:
    static constexpr juce::uint32 kSelectedColour = 0xFF47464D;
    static constexpr int kLoadTimerMs = 33;

    DraggableListBoxModel(DraggableListBox& listBox, std::vector<PresetDataId>& presets);

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    void returnKeyPressed(int lastRowSelected) override;
    void timerCallback() override;

    std::vector<PresetDataId>& GetPresets() { return mPresets; }
    const std::vector<PresetDataId>& GetPresets() const { return mPresets; }

private:
    DraggableListBox& mListBox;
    std::vector<PresetDataId>& mPresets;
};
} // namespace JuceKelvoraLib::SoundDesignManager
