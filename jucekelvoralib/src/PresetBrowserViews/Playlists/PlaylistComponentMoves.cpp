// Deleting, moving and copying the rows of the playlist view. The work is captured as file
// paths and playlist names, never as row numbers: every step reloads and renumbers the rows.

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace JuceKelvoraLib
{
namespace
{
// Works out where dragged rows may land, then carries out the move, copy or delete on the
// playlists. GetItemIndexAt turns a point into a row, and GetInsertIndexAt turns that into a
// target: the row to insert after, -1 for above everything, -2 for a refused drop. MoveItems
// captures sources and target at once and posts RunMoveTask or RunCopyTask to the message thread,
// where both are looked up again. Deletion waits for the popup's Ok button before DeleteCaptured
// runs. These steps hold a safe pointer to the view and test it after calls that change the
// playlists, before touching members again.
void PostTask(PlaylistComponent& view, std::function<void(PlaylistComponent&)> task)
{
    // The pointer turns null when the view is deleted, so a task still queued at that moment is
    // dropped instead of running on a dead view.
    juce::Component::SafePointer<PlaylistComponent> self(&view);
    juce::MessageManager::callAsync([self, task = std::move(task)] {
        if (self != nullptr)
            task(*self);
    });
}

// Expects ascending rows, which the std::set behind them provides: {4, 5, 6} is a run, {4, 6} is
// not. An empty list also counts as a run, so the caller tests for that before it uses front() and
// back().
bool IsRun(const std::vector<int>& rows)
{
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i] != rows[i - 1] + 1)
            return false;
    return true;
}
} // namespace

// Returns the row under the point. With upperHalfBefore the answer is the row to insert after: for
// a row at y 60 with height 20, y 65 gives the row before it and y 72 the row itself. The upper
// half of row 0 therefore gives -1, the same value as a point that hits no row.
int PlaylistComponent::GetItemIndexAt(int x, int y, bool upperHalfBefore) const
{
    if (mItems.empty())
        return -1;
    bool first = true;
    int previousBottom = 0;
    int lastBottom = 0;
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        const EditableButton* item = mItems[i].get();
        if (item == nullptr || !item->isVisible())
            continue;
        const juce::Rectangle<int> bounds = item->getBounds();
        // The gap above an item belongs to that item, so a point between two rows still finds one.
        // The first visible item has no such gap, and a point above it finds nothing.
        const int top = first ? bounds.getY() : previousBottom;
        first = false;
        previousBottom = lastBottom = bounds.getBottom();
        if (x >= bounds.getX() && x < bounds.getRight() && y >= top && y < bounds.getBottom())
        {
            const int row = static_cast<int>(i);
            return upperHalfBefore && y < bounds.getY() + bounds.getHeight() / 2 ? row - 1 : row;
        }
    }
    // Below the last visible item, or past the bottom of the view, the point means the end of the
    // list, whatever its x.
    if (y >= getHeight() || y >= lastBottom)
        return GetItemCount() - 1;
    return -1;
}

int PlaylistComponent::GetInsertIndex(const juce::DragAndDropTarget::SourceDetails& details, const std::set<int>& rows,
                                      bool copy) const
{
    return GetInsertIndexAt(details.localPosition, rows, copy);
}

// Returns the row after which the dragged rows would go, -1 for the very top, or -2 when the drop
// is refused. It changes nothing, so it can be asked at any point of a drag.
int PlaylistComponent::GetInsertIndexAt(juce::Point<int> position, const std::set<int>& rows, bool copy) const
{
    int target = GetItemIndexAt(position.x, position.y, true);
    const int32_t targetPlaylist = mController.GetPlaylistOfRow(target);
    const int count = mController.GetRowCount();
    std::vector<int> presets;
    std::vector<int> headers;
    for (int row : rows)
        if (row >= 0 && row < count)
            (mController.mRows[static_cast<size_t>(row)].mIsPlaylist ? headers : presets).push_back(row);

    // A preset needs a playlist to live in, so presets cannot go above the first header. Playlists
    // can.
    bool ok = target != -1 || presets.empty();
    if (targetPlaylist >= 0)
    {
        // Only presets that add to the target playlist count against its limit. A copy adds all of
        // them, while a move adds just those from other playlists: with a limit of 10 and 9
        // presets there, one preset from elsewhere fits, two are refused, and reordering inside
        // the playlist is still possible.
        const size_t incoming =
            copy ? presets.size()
                 : static_cast<size_t>(std::count_if(presets.begin(), presets.end(), [&](int row) {
                       return mController.GetPlaylistOfRow(row) != targetPlaylist;
                   }));
        ok = ok && mController.GetPlaylist(targetPlaylist).mPresets.size() + incoming <=
                       static_cast<size_t>(std::max(0, mController.GetMaxPresetsPerPlaylist()));
    }
    else
        ok = ok && presets.empty();
    // A copy is never a drop in place, so the tests below, which look for moves without effect, do
    // not concern it.
    if (copy)
        return ok ? target : -2;
    if (headers.empty())
    {
        // A block dropped onto itself leaves everything in place.
        if (!presets.empty() && IsRun(presets) && presets.front() - 1 <= target && target <= presets.back())
            ok = false;
        return ok ? target : -2;
    }
    // A mix of presets and playlists keeps the row found: the presets need the exact place, and
    // RunMoveTask puts the playlists after the one that holds it.
    if (!presets.empty())
        return ok ? target : -2;

    // Playlists land on a playlist boundary: before the block under the point or after it.
    if (target >= 0)
    {
        // The middle of the target's block decides the side. With headers at rows 4 and 8 and the
        // block from y 100 to y 200, y 140 gives row 3, before the block, and y 160 gives row 7,
        // its last row. For the last playlist there is no next header, and the end of the list is
        // used.
        const int header = mController.FindHeaderRow(targetPlaylist);
        const int next = mController.FindHeaderRow(targetPlaylist + 1);
        const EditableButton* headerItem = GetItem(header);
        const EditableButton* nextItem = GetItem(next);
        const int blockEnd = nextItem != nullptr ? nextItem->getY() : mItems.back()->getBottom();
        const int headerTop = headerItem != nullptr ? headerItem->getY() : 0;
        if (position.y < headerTop / 2 + blockEnd / 2)
            target = header - 1;
        else
            target = next >= 0 ? next - 1 : GetItemCount() - 1;
    }
    // Neighbouring playlists have consecutive indexes even though their header rows are apart, so
    // the indexes are compared here and not the rows.
    bool consecutive = true;
    const int32_t firstPlaylist = mController.GetPlaylistOfRow(headers.front());
    for (size_t k = 0; k < headers.size(); ++k)
        consecutive = consecutive &&
                      mController.GetPlaylistOfRow(headers[k]) == firstPlaylist + static_cast<int32_t>(k);
    if (consecutive)
    {
        // Neighbouring playlists dropped next to or inside their own block would not move. With
        // headers 4 and 8 dragged and the next header at 12, targets 3 to 11 are refused. When no
        // playlist follows, after is negative and every target from first - 1 on is refused.
        const int first = headers.front();
        const int after = mController.FindHeaderRow(mController.GetPlaylistOfRow(headers.back()) + 1);
        if (target >= first - 1 && !(after >= 0 && target >= after))
            ok = false;
    }
    return ok ? target : -2;
}

// Splits the rows into playlist names and preset paths, each list in row order, which later
// becomes the order of insertion. Rows outside the current range are skipped.
PlaylistComponent::SCaptured PlaylistComponent::Capture(const std::set<int>& rows) const
{
    SCaptured captured;
    const int count = mController.GetRowCount();
    for (int row : rows)
    {
        if (row < 0 || row >= count)
            continue;
        const SPlaylistRow& record = mController.mRows[static_cast<size_t>(row)];
        if (record.mIsPlaylist)
            captured.mNames.push_back(record.mPlaylist.mName);
        else
            captured.mPaths.push_back(record.mPreset.mFilePath);
    }
    return captured;
}

// Accepts a target as GetInsertIndexAt returns it: -1 is a real place at the top, anything lower
// is a refusal and does nothing. Sources and target are both captured here, before the task is
// queued. refillClipboard has an effect only for a copy.
void PlaylistComponent::MoveItems(int targetRow, const std::set<int>& rows, bool copy, bool refillClipboard)
{
    if (targetRow < -1)
        return;
    const SCaptured captured = Capture(rows);
    if (copy)
        PostTask(*this, [target = CapturePasteTarget(targetRow), captured, refillClipboard](PlaylistComponent& view) {
            view.RebuildIfFailed("copy task", [&] { view.RunCopyTask(target, captured, refillClipboard); });
        });
    else
        // The rows may change before the task runs: it finds its target again by the playlist and
        // the preset, as the copy does.
        PostTask(*this, [target = CapturePasteTarget(targetRow), beforeAll = targetRow < 0, captured](
                            PlaylistComponent& view) {
            view.RebuildIfFailed("move task", [&] {
                // A drop at the top captures an empty target, which FindTargetRow would answer
                // with -2 as if the playlist were gone. beforeAll keeps the two cases apart.
                const int row = beforeAll ? -1 : view.FindTargetRow(target);
                if (row < -1)
                {
                    CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "PlaylistComponent",
                                                      "Move: the playlist " + target.mPlaylistName +
                                                          " is gone, nothing moved");
                    return;
                }
                view.RunMoveTask(row, captured, view.mController.GetPlaylistOfRow(row));
            });
        });
}

// Turns a captured target back into a current row: the playlist's header if no preset was
// captured, else the preset's row. Returns -2 when no playlist has that name, a value distinct
// from -1, the top of the list.
int PlaylistComponent::FindTargetRow(const SPasteTarget& target) const
{
    const int header = target.mHasPlaylist ? FindHeaderOfPlaylistNamed(target.mPlaylistName) : -1;
    if (header < 0)
        return -2;
    if (target.mPresetPath.empty())
        return header;
    // The preset's row in that playlist; a preset gone meanwhile: the playlist's last row.
    int row = header + 1;
    const int count = mController.GetRowCount();
    for (; row < count && !mController.mRows[static_cast<size_t>(row)].mIsPlaylist; ++row)
        if (mController.mRows[static_cast<size_t>(row)].mPreset.mFilePath == target.mPresetPath)
            return row;
    // The loop stopped on the next header or past the last row, so one less is the playlist's last
    // preset, or its header when it is empty.
    return row - 1;
}

// Moves the presets one at a time, then the playlists. target is the row to insert after and
// follows each placed preset, so the captured order is kept. Sources are searched again on each
// pass because the previous move has shifted rows.
void PlaylistComponent::RunMoveTask(int targetRow, const SCaptured& captured, int targetPlaylist)
{
    juce::Component::SafePointer<juce::Component> self(this);
    int target = targetRow;
    for (const std::string& path : captured.mPaths)
    {
        const int source = mController.FindPresetRowByPath(path);
        if (source < 0)
            continue;
        // The preset already sits right after the target: nothing to move, but the next one must
        // go after it.
        if (source == target + 1)
        {
            ++target;
            continue;
        }
        const int32_t from = mController.GetPlaylistOfRow(source);
        const int32_t to = mController.GetPlaylistOfRow(target);
        if (from < 0 || to < 0)
            continue;
        const int32_t fromIndex = source - mController.FindHeaderRow(from) - 1;
        // The place counts from the header, after the target preset. Within one playlist a preset
        // taken from above closes its gap first, hence the 1 less: with the header at row 0,
        // moving row 1 after row 3 goes from index 0 to index 2.
        const int32_t toIndex = target - mController.FindHeaderRow(to) - (from == to && source <= target ? 1 : 0);
        mController.MovePreset(from, fromIndex, to, toIndex);
        if (self == nullptr)
            return;
        // A preset from below pushes the rows down and lands on target + 1. One from above leaves
        // a gap that closes, so it ends up on target itself and the number stays right.
        if (source > target)
            ++target;
    }
    int32_t after = targetPlaylist;
    for (const std::string& name : captured.mNames)
    {
        int32_t from = -1;
        for (size_t i = 0; i < mController.mPlaylists.size() && from < 0; ++i)
            if (mController.mPlaylists[i].mName == name)
                from = static_cast<int32_t>(i);
        if (from < 0 || from == after)
            continue;
        // after is the index of the playlist to follow. From below, the place is after + 1:
        // playlist 3 behind playlist 1 goes to 2. From above, the removal shifts the others down:
        // playlist 0 behind playlist 2 goes to 2. With after at -1 the place is 0.
        const int32_t to = from > after ? after + 1 : after;
        if (from != to && from < mController.GetPlaylistCount() && to >= 0 && to < mController.GetPlaylistCount())
        {
            MovePlaylist(from, to);
            if (self == nullptr)
                return;
        }
        if (after < from)
            ++after;
    }
}

// Expects two different indexes, both in range, which RunMoveTask checks. Returns false if a
// database step fails; the playlists are reloaded only after a successful commit, and the next
// lookup by name depends on that reload.
bool PlaylistComponent::MovePlaylist(int32_t from, int32_t to)
{
    Database& database = mController.GetDatabase();
    const int64_t instrument = std::atoll(mController.GetInstrumentId().c_str());
    std::string key;
    // The key is read before anything shifts: after the first update a neighbour carries the old
    // idx, and only key_id still identifies the moved playlist.
    if (database.ExecuteText("SELECT key_id FROM Playlists WHERE idx = ? AND instrument_id = ?", &key,
                             {static_cast<int64_t>(from), instrument}) != 0 ||
        key.empty())
        return false;
    // The shift and the placing go together: a half-done move would leave two playlists
    // with the same idx.
    Database::Transaction transaction(database);
    if (!transaction.IsOpen())
        return false;
    // The playlists between the two places close up by one. From 1 to 3, idx 2 and 3 become 1 and
    // 2 and the moved one takes 3; from 3 to 1, idx 1 and 2 become 2 and 3 and it takes 1. The
    // range values are bound lower idx first in both cases.
    const char* shift = from < to ? "UPDATE Playlists SET idx = idx - 1 WHERE idx > ? AND idx <= ? AND instrument_id = ?"
                                  : "UPDATE Playlists SET idx = idx + 1 WHERE idx >= ? AND idx < ? AND instrument_id = ?";
    const SqlValues range = from < to ? SqlValues{static_cast<int64_t>(from), static_cast<int64_t>(to), instrument}
                                      : SqlValues{static_cast<int64_t>(to), static_cast<int64_t>(from), instrument};
    if (database.executeValues(shift, range, nullptr, nullptr) != 0 ||
        database.executeValues("UPDATE Playlists SET idx = ? WHERE key_id = ?",
                               {static_cast<int64_t>(to), static_cast<int64_t>(std::atoll(key.c_str()))}, nullptr,
                               nullptr) != 0 ||
        transaction.Commit() != 0)
        return false;
    mController.LoadPlaylists();
    return true;
}

// Returns the first header from the top whose name matches exactly, case included, or -1.
int PlaylistComponent::FindHeaderOfPlaylistNamed(const std::string& name) const
{
    for (size_t row = 0; row < mController.mRows.size(); ++row)
        if (mController.mRows[row].mIsPlaylist && mController.mRows[row].mPlaylist.mName == name)
            return static_cast<int>(row);
    return -1;
}

// Walks up from the row to the nearest header and keeps its name, and the preset's path if the row
// is a preset. A row out of range leaves the target without a playlist, which stands for the top
// of the list.
PlaylistComponent::SPasteTarget PlaylistComponent::CapturePasteTarget(int targetRow) const
{
    SPasteTarget target;
    if (targetRow < 0 || targetRow >= mController.GetRowCount())
        return target;
    for (int row = targetRow; row >= 0 && !target.mHasPlaylist; --row)
    {
        const SPlaylistRow& record = mController.mRows[static_cast<size_t>(row)];
        if (!record.mIsPlaylist)
            continue;
        target.mHasPlaylist = true;
        target.mPlaylistName = record.mPlaylist.mName;
    }
    const SPlaylistRow& record = mController.mRows[static_cast<size_t>(targetRow)];
    if (target.mHasPlaylist && !record.mIsPlaylist)
        target.mPresetPath = record.mPreset.mFilePath;
    return target;
}

// Inserts the presets into the target playlist, then creates each copied playlist behind it.
// Without a target playlist the presets are skipped and the playlists start at index 0. If the
// target playlist is gone, it stops before any change.
void PlaylistComponent::RunCopyTask(const SPasteTarget& target, const SCaptured& captured, bool refill)
{
    juce::Component::SafePointer<juce::Component> self(this);
    int32_t targetPlaylist = -1;
    if (target.mHasPlaylist)
    {
        const int header = FindHeaderOfPlaylistNamed(target.mPlaylistName);
        if (header < 0)
        {
            CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "PlaylistComponent",
                                              "Paste: the playlist " + target.mPlaylistName +
                                                  " is gone, nothing pasted");
            return;
        }
        targetPlaylist = mController.GetPlaylistOfRow(header);
    }
    if (!captured.mPaths.empty() && targetPlaylist >= 0)
    {
        // After the target preset; a target preset gone meanwhile: at the playlist's end.
        int32_t position = 0;
        if (!target.mPresetPath.empty())
        {
            const int row = mController.FindPresetRowByPath(target.mPresetPath);
            // The path may now be found in another playlist, where its mIdx would say nothing
            // about this one, so -1 is used then. A target preset with mIdx 2 gives position 3; a
            // header as target keeps position 0, the start.
            position = row >= 0 && mController.GetPlaylistOfRow(row) == targetPlaylist
                           ? mController.mRows[static_cast<size_t>(row)].mPreset.mIdx + 1
                           : -1;
        }
        mController.DropInConcert(captured.mPaths, targetPlaylist, position);
        if (self == nullptr)
            return;
    }
    int32_t after = targetPlaylist;
    bool failed = false;
    for (const std::string& name : captured.mNames)
    {
        const int header = FindHeaderOfPlaylistNamed(name);
        if (header < 0)
            continue;
        // The paths are copied out before CreatePlaylist, because the record they come from lives
        // in mRows.
        std::vector<std::string> paths;
        for (const SPlaylistPreset& preset : mController.mRows[static_cast<size_t>(header)].mPlaylist.mPresets)
            paths.push_back(preset.mFilePath);
        const int32_t at = after + 1;
        if (mController.CreatePlaylist(name, at, true))
        {
            if (self == nullptr)
                return;
            mController.DropInConcert(paths, at, -1);
            if (self == nullptr)
                return;
            // Moves on only after a success, so a failed playlist leaves no hole: behind playlist
            // 1, copies go to 2 and 3, and if the first fails the second takes 2. Failures are
            // gathered into one message after the loop.
            after = at;
        }
        else
            failed = true;
        if (self == nullptr)
            return;
    }
    if (failed)
        ShowMessage("Copy/Paste Error", "An error occured while copying playlists.");
    if (!refill)
        return;
    // The clipboard holds row numbers, and the insertions have shifted them, so the sources are
    // looked up again. Those no longer found are left out.
    for (const std::string& path : captured.mPaths)
        if (const int row = mController.FindPresetRowByPath(path); row >= 0)
            mClipboard.insert(row);
    for (const std::string& name : captured.mNames)
        if (const int header = FindHeaderOfPlaylistNamed(name); header >= 0)
            mClipboard.insert(header);
}

// Builds the question and hands the captured rows to the Ok button; nothing is deleted here.
// Without a popup to ask with, nothing is deleted at all.
void PlaylistComponent::DeleteCurrentSelection()
{
    SCaptured captured;
    std::set<int32_t> playlists;
    for (int row : mSelection)
        if (row >= 0 && row < mController.GetRowCount() && mController.mRows[static_cast<size_t>(row)].mIsPlaylist)
        {
            playlists.insert(mController.GetPlaylistOfRow(row));
            captured.mNames.push_back(mController.mRows[static_cast<size_t>(row)].mPlaylist.mName);
        }
    // Presets of a playlist that is itself selected go with it, so they are neither captured nor
    // counted. This needs the complete set of selected playlists, hence a second pass. A selected
    // header with two of its presets and one preset from elsewhere asks about 1 playlist and 1
    // Preset.
    for (int row : mSelection)
        if (row >= 0 && row < mController.GetRowCount() && !mController.mRows[static_cast<size_t>(row)].mIsPlaylist &&
            playlists.count(mController.GetPlaylistOfRow(row)) == 0)
            captured.mPaths.push_back(mController.mRows[static_cast<size_t>(row)].mPreset.mFilePath);
    if (captured.mNames.empty() && captured.mPaths.empty())
        return;
    std::string text = "Are you sure you want to delete ";
    if (!captured.mNames.empty())
        text += std::to_string(captured.mNames.size()) + " " + mController.GetPlaylistNoun(captured.mNames.size() > 1);
    if (!captured.mNames.empty() && !captured.mPaths.empty())
        text += " and ";
    if (!captured.mPaths.empty())
        text += std::to_string(captured.mPaths.size()) + (captured.mPaths.size() > 1 ? " Presets" : " Preset");
    text += " ?";
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->ShowInfo();
    mMessagePopup->SetTitleText("Delete");
    mMessagePopup->SetMessage(text);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    juce::Component::SafePointer<PlaylistComponent> self(this);
    mMessagePopup->SetButton(
        0, "Ok",
        [self, captured] {
            if (self != nullptr)
                self->RebuildIfFailed("delete", [&] { self->DeleteCaptured(captured); });
            return true;
        },
        true, true);
    mMessagePopup->OpenComponent(std::string());
}

// Removes the presets first and then the playlists, whose indexes are read only after that
// removal. Names that no longer exist are skipped.
void PlaylistComponent::DeleteCaptured(const SCaptured& captured)
{
    juce::Component::SafePointer<juce::Component> self(this);
    // Only the presets still in a playlist: the removal stops at the first it cannot place.
    std::vector<std::string> paths;
    for (const std::string& path : captured.mPaths)
        if (mController.FindPresetRowByPath(path) >= 0)
            paths.push_back(path);
    if (!paths.empty())
        mController.RemovePresetFromPlaylists(paths);
    if (self == nullptr)
        return;
    // Names, resolved now: the playlists may have been renumbered while the question was open.
    std::vector<int32_t> indices;
    for (const std::string& name : captured.mNames)
        for (const SPlaylist& playlist : mController.mPlaylists)
            if (playlist.mName == name)
            {
                indices.push_back(playlist.mIdx);
                break;
            }
    if (indices.empty())
        return;
    // Sorting through reverse iterators gives descending order, {1, 4, 2} becoming 4, 2, 1: taken
    // in that order, removing one playlist does not renumber those still to come.
    std::sort(indices.rbegin(), indices.rend());
    for (int32_t index : indices)
        CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, "PlaylistComponent",
                                          "Delete Playlist " + std::to_string(index));
    mController.DeletePlaylists(indices);
}
} // namespace JuceKelvoraLib
