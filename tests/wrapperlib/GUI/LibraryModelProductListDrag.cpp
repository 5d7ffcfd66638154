// Presets dragged from the result list onto the playlist view as a user drags them: the rows
// chosen by clicks, the first pressed and moved past the drag distance, the drag dropped on the
// view, the button released.

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include "tests/support/Waits.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
const char* const kDragDescription = "ROW_PRESET_DRAG";

// The pointer moved from where the press was, the button held: a drag step.
juce::MouseEvent DraggedTo(juce::Component& component, juce::Point<float> down, juce::Point<float> at)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, down, now, 1, true);
}
} // namespace

bool LibraryModelProduct::DragToPlaylist(const std::vector<SPresetName>& presets, size_t playlist)
{
    JuceKelvoraLib::PresetBrowserResultList* list = List();
    JuceKelvoraLib::PlaylistComponent* view = PlaylistView();
    if (list == nullptr || view == nullptr || presets.empty() || !Load(presets.front()))
        return false;
    for (size_t i = 1; i < presets.size(); ++i)
        if (!ClickListRow(ListRowOf(presets[i]), 10, juce::ModifierKeys(juce::ModifierKeys::commandModifier)))
            return false;
    TestWaits::PumpQueued();
    const int row = ListRowOf(presets.front());
    if (row < 0)
        return false;
    const juce::Point<float> down(10.0f, static_cast<float>(list->GetRowY(row) + list->GetRowHeight() / 2));
    const juce::MouseEvent moved = DraggedTo(*list, down, down.translated(12.0f, 2.0f));
    list->mouseDown(LeftClickAt(*list, down, {}));
    list->mouseDrag(moved);
    const bool started = list->GetDraggedPresetCount() == static_cast<int>(presets.size());
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    const bool none = playlists.GetPlaylistCount() == 0;
    const size_t held = none ? 0 : playlists.GetPlaylist(static_cast<int32_t>(playlist)).mPresets.size();
    // The lower half of the playlist's last row (its header while it is empty): the presets go
    // to its end.
    juce::Point<int> at(10, 10);
    if (!none)
    {
        const int32_t header = playlists.FindHeaderRow(playlists.GetPlaylist(static_cast<int32_t>(playlist)).mIdx);
        const JuceKelvoraLib::EditableButton* last = header < 0 ? nullptr : view->GetItem(header + static_cast<int>(held));
        if (last == nullptr)
        {
            list->mouseUp(moved);
            return false;
        }
        const juce::Rectangle<int> bounds = last->getBounds();
        at = {bounds.getCentreX(), bounds.getCentreY() + bounds.getHeight() / 4};
    }
    if (started)
    {
        const juce::DragAndDropTarget::SourceDetails details(juce::var(kDragDescription), list, at);
        view->itemDragMove(details);
        view->itemDropped(details);
        // The notice that a playlist holds copies asks nothing; a failure's popup stays.
        DismissPopupSaying("will make a copy");
    }
    list->mouseUp(moved);
    if (!WaitUntilSettled() || !started || playlists.GetPlaylistCount() == 0)
        return false;
    const int32_t into = none ? 0 : static_cast<int32_t>(playlist);
    return playlists.GetPlaylist(into).mPresets.size() == held + presets.size();
}
} // namespace LibraryModel
#endif
