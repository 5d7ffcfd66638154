// The playlist view's deletions as a user makes them: a right click on the row (it selects the
// row and opens the row menu), "Delete" chosen through the menu seam, and the question's Ok.

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"

#include "tests/support/RecordingMenuPresenter.h"

#include <set>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
// Press position and time are the event's own, with one click and no drag, so this stands for a
// click in place at the component's centre.
juce::MouseEvent RightClickOn(juce::Component& component)
{
    const juce::Point<float> at = component.getLocalBounds().getCentre().toFloat();
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, at, now, 1, false);
}
} // namespace

// The row counts the view's rows from the top, playlist headers included, so one path serves both
// entries and whole playlists. False comes back as soon as the view, the menu or the popup is not
// as expected.
bool LibraryModelProduct::DeleteRowThroughMenu(int row)
{
    JuceKelvoraLib::PlaylistComponent* view = PlaylistView();
    JuceKelvoraLib::MessagePopup* popup = Popup();
    if (view == nullptr || popup == nullptr || row < 0 || row >= view->GetItemCount() || view->GetItem(row) == nullptr)
        return false;
    // Rows selected before leave the selection by a command click (which loads nothing): the
    // menu acts on the selection.
    const std::set<int> selected = view->GetSelection();
    // The loop runs over a copy of the selection, since each click changes the view's own set.
    for (const int other : selected)
        if (other != row && view->GetItem(other) != nullptr)
            view->onSmartComponentClicked(
                view->GetItem(other),
                LeftClickAt(*view->GetItem(other), view->GetItem(other)->getLocalBounds().getCentre().toFloat(),
                            juce::ModifierKeys(juce::ModifierKeys::commandModifier)));
    // The presenter has to be in place before the right click, which is what fills its items.
    auto menu = std::make_shared<MenuTest::RecordingPresenter>();
    view->SetMenuPresenter(menu);
    view->onSmartComponentClicked(view->GetItem(row), RightClickOn(*view->GetItem(row)));
    // With any further row still selected, "Delete" would act on more than this row, so the step
    // stops here.
    if (view->GetSelection() != std::set<int>{row})
        return false;
    // Stays -1 when "Delete" is missing or disabled; both count as not offered.
    int remove = -1;
    for (const JuceKelvoraLib::SMenuItem& item : menu->mItems)
        if (item.mText == "Delete" && item.mEnabled)
            remove = item.mId;
    if (remove == -1)
        return false;
    menu->Choose(remove);
    if (!popup->isVisible() || popup->GetMessageText().find("Are you sure") == std::string::npos ||
        popup->GetButton(0) == nullptr)
        return false;
    Confirming();
    // The question's "Ok".
    Click(*popup->GetButton(0));
    return WaitUntilSettled();
}

// An entry's row is its playlist's header row, plus one, plus its index: with the header at row 4,
// entry 2 is row 7.
bool LibraryModelProduct::RemoveEntry(size_t playlist, size_t entry)
{
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    const int32_t header = playlists.FindHeaderRow(playlists.GetPlaylist(static_cast<int32_t>(playlist)).mIdx);
    const size_t before = playlists.GetPlaylist(static_cast<int32_t>(playlist)).mPresets.size();
    return header >= 0 && DeleteRowThroughMenu(header + 1 + static_cast<int>(entry)) &&
           playlists.GetPlaylist(static_cast<int32_t>(playlist)).mPresets.size() + 1 == before;
}

// A header that is not found gives a negative row, which DeleteRowThroughMenu refuses.
bool LibraryModelProduct::DeletePlaylist(size_t playlist)
{
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    const int32_t before = playlists.GetPlaylistCount();
    return DeleteRowThroughMenu(playlists.FindHeaderRow(playlists.GetPlaylist(static_cast<int32_t>(playlist)).mIdx)) &&
           playlists.GetPlaylistCount() + 1 == before;
}
} // namespace LibraryModel
#endif
