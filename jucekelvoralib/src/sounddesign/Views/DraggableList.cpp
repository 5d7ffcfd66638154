// The featured tab's lists: counts, drop marker, drops, removal and loading.

#include "jucekelvoralib/src/sounddesign/Views/DraggableList.h"

#include "jucekelvoralib/src/sounddesign/Views/StatusBoundary.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include <algorithm>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// The component ID that marks the list whose drops and removals are refused while a task is busy.
constexpr const char* kSourceListId = "Source";

std::string CountLine(int count, const std::string& key)
{
    return std::to_string(count) + " " + key + "\n";
}

// Three lines in a font 15 pixels high give 45; the newline that ends the last CountLine adds no
// height.
int LinesHeight(const juce::Label& label, size_t lines)
{
    return static_cast<int>(static_cast<float>(lines) * label.getFont().getHeight());
}

// The preset's file into part 0, as the browser loads it.
void LoadIntoFirstPart(SoundDesignerModeController& controller, const PresetDataId& preset)
{
    PresetBrowserController& browser = BrowserControllerOf(*controller.mPresetManager);
    browser.LoadPresetFile(0, browser.FindPresetFilePath(preset, true), true);
}

// A row selected in the list and present in its vector, or -1.
int SelectedRowIn(const juce::ListBox& list, const std::vector<PresetDataId>& presets)
{
    const int row = list.getSelectedRow(0);
    return row >= 0 && static_cast<size_t>(row) < presets.size() ? row : -1;
}

bool IsSource(const juce::Component& list)
{
    return list.getComponentID() == kSourceListId;
}
} // namespace

// --- InfoFeatured

InfoFeatured::InfoFeatured(SoundDesignerModeController& controller) : juce::Component("Info"), mController(controller)
{
    // Has to come first: the lines and the label height below are made from the type counts it
    // fills in.
    Reset();
    mTypeLabel.setText({}, juce::dontSendNotification);
    mTypeLabel.setJustificationType(juce::Justification::top);
    std::string lines;
    for (const auto& [type, count] : mTypeCounts)
        lines += CountLine(count, type);
    mTypeLabel.setText(juce::String(lines), juce::dontSendNotification);
    // The height set here lasts, because resized() gives the type label a new width but hands its
    // own height back to it.
    mTypeLabel.setSize(mTypeLabel.getWidth(), LinesHeight(mTypeLabel, mTypeCounts.size()));
    addAndMakeVisible(mTypeLabel);
    addAndMakeVisible(mDesignerLabel);
}

// Each listed type starts at 0 and so shows a line even without presets, while a designer gets a
// line once a preset of theirs is counted. The labels keep their old text until the update methods
// run.
void InfoFeatured::Reset()
{
    mTypeCounts.clear();
    mDesignerCounts.clear();
    for (const auto& entry : kPresetTypes)
        mTypeCounts[entry.first] = 0;
}

void InfoFeatured::UpdateTypeLabel()
{
    std::string lines;
    for (const auto& [type, count] : mTypeCounts)
        lines += CountLine(count, type);
    mTypeLabel.setText(juce::String(lines), juce::dontSendNotification);
    resized();
}

void InfoFeatured::UpdateDesignerLabel()
{
    std::string lines;
    // Each line goes in front of the earlier ones, so the designers appear in the reverse of the
    // container's order.
    for (const auto& [designer, count] : mDesignerCounts)
        lines = CountLine(count, designer) + lines;
    mDesignerLabel.setText(juce::String(lines), juce::dontSendNotification);
    resized();
    // Sent last, when text and layout already match the counts. CountAdded and CountRemoved both
    // end here, so a status set before calling them goes out with this one notification.
    mController.NotifyStateChanged();
}

void InfoFeatured::CountAdded(const PresetDataId& preset)
{
    ++mTypeCounts[preset.mType];
    UpdateTypeLabel();
    // A designer not seen before gets an entry that starts at 0 and becomes 1 here.
    ++mDesignerCounts[preset.mSoundDesigner];
    UpdateDesignerLabel();
}

void InfoFeatured::CountRemoved(const PresetDataId& preset)
{
    --mTypeCounts[preset.mType];
    UpdateTypeLabel();
    // A designer whose last preset goes loses the entry, so the line disappears and the label
    // shrinks; a type keeps its entry and shows 0.
    if (--mDesignerCounts[preset.mSoundDesigner] <= 0)
        mDesignerCounts.erase(preset.mSoundDesigner);
    UpdateDesignerLabel();
}

int InfoFeatured::DesignerLabelHeight() const
{
    return LinesHeight(mDesignerLabel, mDesignerCounts.size());
}

void InfoFeatured::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::white);
    g.drawRect(getLocalBounds(), 1);
}

void InfoFeatured::resized()
{
    mTypeLabel.setBounds(0, 0, getWidth(), mTypeLabel.getHeight());
    mDesignerLabel.setBounds(0, mTypeLabel.getBottom(), getWidth(), DesignerLabelHeight());
}

// --- DraggableListBox

DraggableListBox::DraggableListBox(SoundDesignerModeController& controller, InfoFeatured& info)
    : juce::ListBox({}, nullptr), mController(controller), mInfo(info)
{
    setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
}

// Null when there is no model or one of another class, which the callers test for.
DraggableListBoxModel* DraggableListBox::GetDraggableModel() const
{
    return dynamic_cast<DraggableListBoxModel*>(getModel());
}

// Snaps the drag position to a row boundary. With five rows of 20 and no scrolling, y = 47 first
// goes to 60; that is 13 away, more than half a row, so it falls back to 40 and the marker top is
// 37. At y = 50 the distance is exactly 10, so 60 stays and the top is 57.
int DraggableListBox::DropMarkerTop() const
{
    const int r = getRowHeight();
    const DraggableListBoxModel* model = GetDraggableModel();
    const int total = model != nullptr ? static_cast<int>(model->GetPresets().size()) * r : 0;
    // A drag below the last row counts as one at its lower edge: with five rows of 20, y = 130
    // becomes 100.
    const int y = std::min(mDragY, total);
    double fraction = 0.0;
    if (const juce::Viewport* viewport = getViewport())
    {
        const juce::Component* content = viewport->getViewedComponent();
        const int contentHeight = content != nullptr ? content->getHeight() : 0;
        // The fraction stays 0 when the content fits, which also keeps the divisor above zero.
        if (contentHeight > viewport->getHeight())
            fraction = static_cast<double>(viewport->getViewPositionY()) /
                       static_cast<double>(contentHeight - viewport->getHeight());
    }
    const int scroll = static_cast<int>((total - getHeight()) * fraction);
    // Just the part of a row left over from the scroll offset is taken off the boundary. A row
    // height of 0 would make the remainder a division by zero.
    const int m = r == 0 ? 0 : scroll % r;
    int boundary = y;
    // Integer division rounds toward zero. For a positive y one row is added to reach the boundary
    // below; for a negative y the result is already rounded up, as -7 / 20 gives 0.
    if (r != 0 && y % r != 0)
        boundary = (y / r + (y > 0 ? 1 : 0)) * r;
    if (boundary - y > r / 2)
        boundary -= r;
    return static_cast<int>(boundary - m - 2.5);
}

void DraggableListBox::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(kBackgroundColour));
    if (!mShowDropMarker)
        return;
    g.setColour(juce::Colours::white);
    g.fillRect(0, DropMarkerTop(), getWidth(), kMarkerHeight);
}

// The first position of a drag is the reference, and the marker shows once the pointer is more
// than half a row away from it. With rows of 20 and a start at 50, that means above 60 or below
// 40. Drop also reads mDragY, so the last tracked position decides where the row lands.
void DraggableListBox::TrackDrag(int y)
{
    if (mIsFirstDragMove)
    {
        mDragStartY = y;
        mIsFirstDragMove = false;
    }
    mDragY = y;
    const int half = getRowHeight() / 2;
    mShowDropMarker = y > mDragStartY + half || y < mDragStartY - half;
    repaint();
}

// Makes the next TrackDrag take a new start position. Runs when a drag leaves the list and at each
// return of Drop.
void DraggableListBox::ResetDrag()
{
    mIsFirstDragMove = true;
    mShowDropMarker = false;
    repaint();
}

void DraggableListBox::itemDragEnter(const SourceDetails& details)
{
    TrackDrag(details.localPosition.y);
}

void DraggableListBox::itemDragMove(const SourceDetails& details)
{
    TrackDrag(details.localPosition.y);
}

void DraggableListBox::itemDragExit(const SourceDetails&)
{
    ResetDrag();
}

void DraggableListBox::itemDropped(const SourceDetails& details)
{
    // Lets in nothing but list rows. Drop dereferences the same cast without a test, so this one
    // has to stay in front of it.
    if (dynamic_cast<DraggableListBoxItem*>(details.sourceComponent.get()) == nullptr)
        return;
    GuardWithStatus(mController, *this, "itemDropped", [&] { Drop(details); });
}

// A row from another list is copied into this one unless it is already there, and stays in its own
// list. A row of this list is moved to its new place, with the counts and the status left alone.
void DraggableListBox::Drop(const SourceDetails& details)
{
    auto& item = *dynamic_cast<DraggableListBoxItem*>(details.sourceComponent.get());
    DraggableListBoxModel* model = GetDraggableModel();
    const PresetDataId* source = item.GetPreset();
    // A row whose vector shrank during the drag (the pack selection replaced "Source").
    if (model == nullptr || source == nullptr)
    {
        ResetDrag();
        return;
    }
    std::vector<PresetDataId>& presets = model->GetPresets();
    // The running pack selection's commit would overwrite the loaded list.
    if (IsSource(*this) && mController.RefusedWhileBusy())
    {
        ResetDrag();
        return;
    }
    // The index of the row in front of which the item goes; the row count stands for the end of
    // the list.
    const int insertion = getInsertionIndexForPosition(0, mDragY);
    if (item.GetOwnerList().getComponentID() != getComponentID())
    {
        // Copied because CountAdded notifies observers, which may reload the vector that source
        // points into.
        const PresetDataId preset = *source;
        if (std::find(presets.begin(), presets.end(), preset) != presets.end())
        {
            mController.SetStatus(preset.mName + " is already in list", SoundDesignerModeController::kStatusError);
            mController.NotifyStateChanged();
        }
        else
        {
            presets.push_back(preset);
            mController.SetStatus("Added " + preset.mName, SoundDesignerModeController::kStatusSuccess);
            mInfo.CountAdded(preset);
            resized();
            // The new preset sits at the end and is rotated into place: D dropped at 1 on A, B, C
            // gives A, B, C, D and then A, D, B, C. The clamp turns an index past the last element
            // into the last one, where the rotation changes nothing.
            const size_t to = static_cast<size_t>(std::clamp(insertion, 0, static_cast<int>(presets.size()) - 1));
            std::rotate(presets.begin() + static_cast<std::ptrdiff_t>(to), presets.end() - 1, presets.end());
        }
    }
    else
    {
        const int from = item.GetRow();
        const auto at = [&](int index) { return presets.begin() + index; };
        // With A, B, C, D, moving row 0 to insertion index 3 gives B, C, A, D, and moving row 3 to
        // index 1 gives A, D, B, C. An index equal to the row or one above it names the place the
        // row already has, so neither branch runs.
        if (from < insertion - 1)
            std::rotate(at(from), at(from) + 1, at(std::min(insertion, static_cast<int>(presets.size()))));
        else if (from > insertion)
            std::rotate(at(insertion), at(from), at(from) + 1);
    }
    // updateContent may delete or reassign row components, among them the one being dropped, so it
    // waits for the message loop and runs from handleAsyncUpdate after this drop has returned.
    triggerAsyncUpdate();
    ResetDrag();
}

void DraggableListBox::handleAsyncUpdate()
{
    updateContent();
}

// The status is set first because CountRemoved ends in the notification that announces it. Pass a
// copy, not an element of the list's vector: an observer may reload that vector during the call.
void DraggableListBox::NotifyPresetRemoved(const PresetDataId& preset)
{
    mController.SetStatus("Removed " + preset.mName, SoundDesignerModeController::kStatusSuccess);
    mInfo.CountRemoved(preset);
}

// --- DraggableListBoxItem

DraggableListBoxItem::DraggableListBoxItem(DraggableListBox& owner, std::vector<PresetDataId>& presets, int row)
    : mOwnerList(owner), mPresets(presets), mRow(row), mRemoveButton("x")
{
    mRemoveButton.setButtonText("x");
    mRemoveButton.setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    mRemoveButton.setColour(juce::TextButton::buttonOnColourId, juce::Colours::white);
    mRemoveButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    mRemoveButton.setColour(juce::TextButton::textColourOnId, juce::Colour(DraggableListBoxModel::kSelectedColour));
    mRemoveButton.addListener(this);
    mRemoveButton.setLookAndFeel(&mLookAndFeel);
    // A click on the button leaves the keyboard focus alone, so the list can go on receiving its
    // keys.
    mRemoveButton.setWantsKeyboardFocus(false);
    addAndMakeVisible(mRemoveButton);
}

DraggableListBoxItem::~DraggableListBoxItem()
{
    // The button lets go of mLookAndFeel before the members are destroyed, whatever order they are
    // declared in.
    mRemoveButton.setLookAndFeel(nullptr);
}

// Row components are reused, and name and type are looked up by row number at paint time, so a new
// number and a repaint are enough.
void DraggableListBoxItem::SetRow(int row)
{
    mRow = row;
    repaint();
}

// Null once the vector has become too short for this row. The pointer holds only until the vector
// next changes, so copy the preset before anything that may notify or edit.
const PresetDataId* DraggableListBoxItem::GetPreset() const
{
    return mRow >= 0 && static_cast<size_t>(mRow) < mPresets.size() ? &mPresets[static_cast<size_t>(mRow)] : nullptr;
}

void DraggableListBoxItem::mouseEnter(const juce::MouseEvent&)
{
    mSavedCursor = getMouseCursor();
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

void DraggableListBoxItem::mouseExit(const juce::MouseEvent&)
{
    setMouseCursor(mSavedCursor);
}

void DraggableListBoxItem::mouseDown(const juce::MouseEvent& event)
{
    GuardWithStatus(mOwnerList.GetController(), mOwnerList, "mouseDown", [&] {
        // The first press selects the row, and the second press of a double-click also loads it.
        // The row is then read back from the list and checked against the vector, so a stale row
        // loads nothing.
        mOwnerList.selectRow(mRow, false, true);
        if (event.getNumberOfClicks() != 2)
            return;
        const int row = SelectedRowIn(mOwnerList, mPresets);
        if (row >= 0)
            LoadIntoFirstPart(mOwnerList.GetController(), mPresets[static_cast<size_t>(row)]);
    });
}

void DraggableListBoxItem::mouseDrag(const juce::MouseEvent&)
{
    // Without a drag container among the parents no drag starts. This component goes along as the
    // source, which itemDropped casts back to a row.
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this))
        container->startDragging(juce::var(DraggableListBox::kDragDescription), this, juce::ScaledImage(), false);
}

void DraggableListBoxItem::paint(juce::Graphics& g)
{
    const PresetDataId* preset = GetPreset();
    // A row of 200 by 30 gets a frame of 194 by 24, with the text 3 pixels inside it at left and
    // right. The lower bound of 0 keeps tiny rows from giving negative sizes.
    const int inner = std::max(0, getWidth() - 6);
    const int innerHeight = std::max(0, getHeight() - 6);
    g.setColour(juce::Colour(kFrameColour));
    g.drawRect(3, 3, inner, innerHeight, 1);
    if (preset == nullptr)
        return;
    g.setColour(juce::Colours::white);
    const juce::Rectangle<int> text(6, 3, std::max(0, inner - 6), innerHeight);
    g.drawText(juce::String(preset->mName), text, juce::Justification::topLeft, true);
    g.drawText(juce::String(preset->mType), text, juce::Justification::bottomRight, true);
}

void DraggableListBoxItem::resized()
{
    // Just the upper half, so the preset type drawn at the bottom right stays visible and a press
    // there still reaches the row.
    mRemoveButton.setBounds(getWidth() - kRemoveButtonWidth, 0, kRemoveButtonWidth, getHeight() / 2);
}

void DraggableListBoxItem::buttonClicked(juce::Button* button)
{
    if (button != &mRemoveButton)
        return;
    // Fetched from the row up front, because updateContent needs the list at a point where the row
    // may be gone.
    DraggableListBox& owner = mOwnerList;
    GuardWithStatus(owner.GetController(), owner, "buttonClicked", [&] {
        const PresetDataId* preset = GetPreset();
        // The busy test applies to "Source" alone, so rows of another list can be removed while a
        // task runs.
        if (preset == nullptr || (IsSource(owner) && owner.GetController().RefusedWhileBusy()))
            return;
        // The observers told below may reload the list, and the reload may delete this row:
        // nothing of it is used after the first notification.
        std::vector<PresetDataId>& presets = mPresets;
        const auto row = static_cast<std::ptrdiff_t>(mRow);
        const PresetDataId removed = *preset;
        owner.NotifyPresetRemoved(removed);
        presets.erase(presets.begin() + row);
        owner.updateContent();
    });
}

// --- DraggableListBoxModel

DraggableListBoxModel::DraggableListBoxModel(DraggableListBox& listBox, std::vector<PresetDataId>& presets)
    : mListBox(listBox), mPresets(presets)
{
}

int DraggableListBoxModel::getNumRows()
{
    return static_cast<int>(mPresets.size());
}

// Draws nothing but the highlight; the row component above it draws frame and texts and leaves its
// background clear, so the highlight shows through.
void DraggableListBoxModel::paintListBoxItem(int, juce::Graphics& g, int, int, bool selected)
{
    if (selected)
        g.fillAll(juce::Colour(kSelectedColour));
}

// juce::ListBox passes in the component it had for the row, to be reused or deleted here, and owns
// the one returned. A row past the end gets none.
juce::Component* DraggableListBoxModel::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    if (row < 0 || static_cast<size_t>(row) >= mPresets.size())
    {
        delete existing;
        return nullptr;
    }
    if (auto* item = dynamic_cast<DraggableListBoxItem*>(existing))
    {
        item->SetRow(row);
        return item;
    }
    // Here existing is null or of another class; deleting null does nothing.
    delete existing;
    return new DraggableListBoxItem(mListBox, mPresets, row);
}

void DraggableListBoxModel::returnKeyPressed(int)
{
    SoundDesignerModeController& controller = mListBox.GetController();
    GuardWithStatus(controller, mListBox, "returnKeyPressed", [&] {
        const int row = SelectedRowIn(mListBox, mPresets);
        if (row < 0)
            return;
        PresetBrowserController& browser = BrowserControllerOf(*controller.mPresetManager);
        // Looked up before the notification, since observers may change the vector that the row
        // number refers to.
        const std::string path = browser.FindPresetFilePath(mPresets[static_cast<size_t>(row)], true);
        controller.SetStatus("Loading Preset", SoundDesignerModeController::kStatusBusy);
        controller.NotifyStateChanged();
        browser.LoadPresetFile(0, path, true);
        // The load may still be going on when LoadPresetFile returns, so the timer polls for its
        // end. Pressing return again restarts the same timer.
        startTimer(kLoadTimerMs);
    });
}

void DraggableListBoxModel::timerCallback()
{
    SoundDesignerModeController& controller = mListBox.GetController();
    GuardWithStatus(controller, mListBox, "timerCallback", [&] {
        // Still loading: the timer keeps running and asks again at the next tick.
        if (controller.mPresetManager->IsPresetLoading())
            return;
        // Stopped before the notification, so one load gives one "Preset Loaded".
        stopTimer();
        juce::Component::unfocusAllComponents();
        // Brings the keyboard back to the list, so that the next preset can be chosen and loaded
        // by key.
        mListBox.grabKeyboardFocus();
        controller.SetStatus("Preset Loaded", SoundDesignerModeController::kStatusSuccess);
        controller.NotifyStateChanged();
    });
}
} // namespace JuceKelvoraLib::SoundDesignManager
