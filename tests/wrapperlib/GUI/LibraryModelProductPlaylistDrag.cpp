// The playlist view's moves as a user drags them: the entry's row alone selected (by command
// clicks, which load nothing), then dropped on the view at the row it is to follow.

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"

#include <set>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
void CommandClick(JuceKelvoraLib::PlaylistComponent& view, int row)
{
    if (JuceKelvoraLib::EditableButton* item = view.GetItem(row))
        view.onSmartComponentClicked(item, LeftClickAt(*item, item->getLocalBounds().getCentre().toFloat(),
                                                       juce::ModifierKeys(juce::ModifierKeys::commandModifier)));
}
} // namespace

bool LibraryModelProduct::DragEntryRow(int row, int afterRow)
{
    JuceKelvoraLib::PlaylistComponent* view = PlaylistView();
    if (view == nullptr || row < 0 || afterRow < 0 || row >= view->GetItemCount() || afterRow >= view->GetItemCount())
        return false;
    const std::set<int> selected = view->GetSelection();
    for (const int other : selected)
        if (other != row)
            CommandClick(*view, other);
    if (view->GetSelection().count(row) == 0)
        CommandClick(*view, row);
    if (view->GetSelection() != std::set<int>{row} || view->GetItem(afterRow) == nullptr)
        return false;
    // The lower half of a row: the drop goes after it.
    const juce::Rectangle<int> target = view->GetItem(afterRow)->getBounds();
    view->itemDropped(juce::DragAndDropTarget::SourceDetails(
        juce::var(JuceKelvoraLib::PlaylistComponent::kDragDescription), view,
        {target.getCentreX(), target.getCentreY() + target.getHeight() / 4}));
    // The move the drop posted.
    return TestWaits::PumpQueued() && WaitUntilSettled();
}

bool LibraryModelProduct::MoveEntry(size_t playlist, size_t entry, size_t toPlaylist)
{
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    const int32_t from = playlists.FindHeaderRow(playlists.GetPlaylist(static_cast<int32_t>(playlist)).mIdx);
    const int32_t to = playlists.FindHeaderRow(playlists.GetPlaylist(static_cast<int32_t>(toPlaylist)).mIdx);
    const size_t before = playlists.GetPlaylist(static_cast<int32_t>(toPlaylist)).mPresets.size();
    // Onto the other playlist's last row: it goes to its end.
    return from >= 0 && to >= 0 && DragEntryRow(from + 1 + static_cast<int>(entry), to + static_cast<int>(before)) &&
           playlists.GetPlaylist(static_cast<int32_t>(toPlaylist)).mPresets.size() == before + 1;
}

bool LibraryModelProduct::Reorder(size_t playlist, size_t from, size_t to)
{
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    const int32_t header = playlists.FindHeaderRow(playlists.GetPlaylist(static_cast<int32_t>(playlist)).mIdx);
    if (header < 0)
        return false;
    // Dropped in place, it stays.
    if (from == to)
        return true;
    // After the entry that will stand before it: down past the entry now at its new place, up
    // after the one before that place (the header for the first).
    const int afterRow = to > from ? header + 1 + static_cast<int>(to) : header + static_cast<int>(to);
    return DragEntryRow(header + 1 + static_cast<int>(from), afterRow);
}
} // namespace LibraryModel
#endif
