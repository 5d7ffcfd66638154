// Dragging in the playlist view: its own rows are moved, presets dragged from another preset
// list become copies in a playlist, and the view hands the presets of its selection to other
// drop targets. While a drag hovers, the highlighted header tells which playlist a drop
// fills and the line tells where the items go.

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

namespace JuceKelvoraLib
{
// A drag begun in this view counts as a move of rows only while mCacheFilled is unset. Once it is
// set, the same drag is handled as a preset drag: PresetSourceOf returns this view itself and the
// drop adds copies instead of moving rows.
bool PlaylistComponent::IsOwnDrag(const SourceDetails& details) const
{
    return details.sourceComponent.get() == this && !mCacheFilled;
}

IPresetDragSource* PlaylistComponent::PresetSourceOf(const SourceDetails& details) const
{
    if (IsOwnDrag(details))
        return nullptr;
    // The source pointer is null once its component is deleted during the drag, and the cast then
    // gives null as it does for a component of another class. Callers treat both as nothing to
    // drop.
    return dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
}

bool PlaylistComponent::isInterestedInDragSource(const SourceDetails& details)
{
    juce::Component* source = details.sourceComponent.get();
    if (source == nullptr)
        return false;
    // Must come before the description test below, which would refuse this view's own rows because
    // they carry kDragDescription.
    if (source == this)
        return true;
    if (dynamic_cast<IPresetDragSource*>(source) == nullptr)
        return false;
    // Rows of another playlist view would be moved out of it; only other lists are taken.
    return details.description.toString().toStdString() != kDragDescription;
}

// Needs a valid playlist index, which both callers check first. With a limit of 10 and 8 presets
// held, a count of 2 is taken (10 <= 10) and 3 is refused. The drop fits as a whole or not at all.
bool PlaylistComponent::CanTakePresets(int32_t playlist, int count) const
{
    const size_t held = mController.GetPlaylist(playlist).mPresets.size();
    // The sign is tested before the cast, since a negative count would turn into a huge unsigned
    // number. The limit is held at 0 or more for the same reason.
    return count >= 0 && held + static_cast<size_t>(count) <=
                             static_cast<size_t>(std::max(0, mController.GetMaxPresetsPerPlaylist()));
}

void PlaylistComponent::HideDraggingLine()
{
    if (mDraggingLine->isVisible())
        mDraggingLine->CloseComponent(std::string());
}

void PlaylistComponent::RepaintDropTarget(int previousTarget)
{
    // Called at every pointer move: only the two rows whose highlight changed are repainted.
    if (previousTarget == mDropTargetRow)
        return;
    // Either row can be -1, which stands for no target, so a missing item is skipped.
    for (int row : {previousTarget, mDropTargetRow})
        if (EditableButton* item = GetItem(row))
        {
            RefreshItemState(row);
            repaint(item->getBounds());
        }
}

// Only shows what a drop would do: it sets the highlight and the line and changes no playlist.
// itemDropped works out its target again from the drop's own position, so nothing decided here is
// carried over.
void PlaylistComponent::itemDragMove(const SourceDetails& details)
{
    RebuildIfFailed("itemDragMove", [&] {
        if (IsOwnDrag(details))
        {
            // The result is the row after which the rows would go: -2 hides the line, -1 means
            // before the first row and draws it at the top, and a real row draws it at that row's
            // bottom edge.
            const int target = GetInsertIndex(details, mSelection, false);
            if (target == -2)
                HideDraggingLine();
            else if (target == -1)
                ShowDraggingLine(0);
            else if (const EditableButton* item = GetItem(target))
                ShowDraggingLine(item->getBottom());
        }
        else if (IPresetDragSource* source = PresetSourceOf(details))
        {
            const int count = source->CountDraggedPresets();
            // Also a row to insert after: the upper half of row 3 gives 2, its lower half gives 3.
            // That is why the line is drawn at the top of row + 1 below.
            const int row = GetItemIndexAt(details.localPosition.x, details.localPosition.y, true);
            const int previousTarget = mDropTargetRow;
            bool accepted = false;
            if (row < 0)
                mDropTargetRow = -1;
            else
            {
                const int32_t playlist = mController.GetPlaylistOfRow(row);
                accepted = playlist >= 0 && CanTakePresets(playlist, count);
                // The header is highlighted, not the row under the pointer: over row 5 of a
                // playlist whose header is row 3, the target is 3.
                mDropTargetRow = accepted ? mController.FindHeaderRow(playlist) : -1;
            }
            RepaintDropTarget(previousTarget);
            if (accepted)
            {
                if (const EditableButton* next = GetItem(row + 1))
                    ShowDraggingLine(next->getY());
                else if (!mItems.empty())
                    ShowDraggingLine(mItems.back()->getBottom());
            }
            else if (mController.GetPlaylistCount() == 0)
                // A drop makes the first playlist.
                ShowDraggingLine(0);
            else
            {
                mDropTargetRow = -1;
                RepaintDropTarget(previousTarget);
                HideDraggingLine();
            }
        }
        // Runs for refused positions too, so the user can scroll on to a playlist that takes the
        // drop. The position is in this view's coordinates and has to be converted first.
        if (mZoomable != nullptr)
        {
            const juce::Point<int> at = mZoomable->getLocalPoint(this, details.localPosition);
            mZoomable->AutoScroll(at.y);
        }
    });
}

void PlaylistComponent::itemDragExit(const SourceDetails& /*details*/)
{
    RebuildIfFailed("itemDragExit", [&] {
        mDropTargetRow = -1;
        RefreshItemStates();
        HideDraggingLine();
        // A drag that left or dropped scrolls no more.
        if (mZoomable != nullptr)
            mZoomable->StopAutoScroll();
        repaint();
    });
}

void PlaylistComponent::itemDropped(const SourceDetails& details)
{
    // The steps below can end with this view deleted, so the clean-up at the end goes through this
    // pointer. It stands outside the guarded call and therefore also runs after a failure or an
    // early return.
    juce::Component::SafePointer<juce::Component> self(this);
    RebuildIfFailed("itemDropped", [&] {
        if (!mItemDropped.Emit(*this))
            return;
        if (IsOwnDrag(details))
        {
            const int target = GetInsertIndex(details, mSelection, false);
            // Only -2 means refused; -1 is a valid target, in front of the first row. MoveItems
            // posts the work, so the rows have not moved yet when this returns.
            if (target != -2)
                MoveItems(target, mSelection, false, false);
        }
        else if (IPresetDragSource* source = PresetSourceOf(details))
            DropPresets(*source, details);
    });
    // The highlight and the line go however the drop ended.
    if (self != nullptr)
        itemDragExit(details);
}

void PlaylistComponent::DropPresets(IPresetDragSource& source, const SourceDetails& details)
{
    // Creating a playlist, the popup and adding presets can each run code that deletes a
    // component. source is part of sourceComponent, so it may be used only while that pointer is
    // set.
    juce::Component::SafePointer<juce::Component> self(this);
    juce::Component::SafePointer<juce::Component> sourceComponent(details.sourceComponent.get());
    const int count = source.CountDraggedPresets();
    int row = GetItemIndexAt(details.localPosition.x, details.localPosition.y, true);
    if (mController.GetPlaylistCount() == 0)
    {
        if (!mController.CreateUntitledPlaylist() || self == nullptr)
            return;
        // Row 0 is the new playlist's header.
        ++row;
    }
    // Checked against the controller's rows, which the look-ups below use, and not against the
    // items on screen.
    if (row < 0 || row >= mController.GetRowCount())
        return;
    const int32_t playlist = mController.GetPlaylistOfRow(row);
    const int32_t header = mController.FindHeaderRow(playlist);
    if (playlist < 0 || header < 0)
        return;
    // The number of presets that stay in front of the new ones. With the header at row 4, a drop
    // after row 6 gives 2, so the first copy becomes the third preset; a drop right after the
    // header gives 0.
    const int32_t position = row - header;
    if (!CanTakePresets(playlist, count))
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kWarning,
                                          "Cannot add " + std::to_string(count) + "preset on playlist " +
                                              std::to_string(playlist) + " because it already has " +
                                              std::to_string(mController.GetPlaylist(playlist).mPresets.size()) +
                                              " presets.");
        // The drop ends here: the user is told which limit it met.
        ShowMessage("Add to " + mController.GetPlaylistNoun(false), mController.MakeFullPlaylistText(playlist));
        return;
    }
    OpenPopupPresetDuplication();
    if (self == nullptr || sourceComponent == nullptr)
        return;
    std::vector<PresetData> presets;
    // Presets already cached for this drag are taken over without reading files. The cache is
    // cleared straight after the move, so that no later drop finds the emptied list.
    if (source.mCacheFilled)
    {
        presets = std::move(source.mCachedPresets);
        source.ClearCachedPresets();
    }
    else
        presets = source.GetDraggedPresets();
    // The copies are written, checked and registered by the controller alone.
    mController.AddPresetsToPlaylist(presets, playlist, position);
    if (self != nullptr)
        repaint();
}

std::vector<PresetData> PlaylistComponent::GetDraggedPresets()
{
    std::vector<PresetData> presets;
    // The set is ordered, which gives the presets in row order. Header rows are passed over, so a
    // selected playlist does not bring its presets along, and rows beyond the controller's current
    // ones are skipped.
    for (int row : mSelection)
    {
        if (row < 0 || row >= mController.GetRowCount() || mController.mRows[static_cast<size_t>(row)].mIsPlaylist)
            continue;
        const int32_t playlist = mController.GetPlaylistOfRow(row);
        const int32_t position = mController.GetPresetPositionOfRow(row);
        if (playlist < 0 || playlist >= mController.GetPlaylistCount() || position < 0)
            continue;
        const std::vector<SPlaylistPreset>& entries = mController.mPlaylists[static_cast<size_t>(playlist)].mPresets;
        if (static_cast<size_t>(position) >= entries.size())
            continue;
        const std::string& path = entries[static_cast<size_t>(position)].mFilePath;
        PresetData preset;
        // A file that fails is logged and the others still go, so the result can be shorter than
        // the count the drop was checked with, and still fits.
        if (ReadPresetFile(path, preset, true, false, true))
            presets.push_back(std::move(preset));
        else
            CSingleton<CLog>::Instance()->Log("internal", CLog::kError, "Preset " + path + " could not be read");
    }
    return presets;
}
} // namespace JuceKelvoraLib
