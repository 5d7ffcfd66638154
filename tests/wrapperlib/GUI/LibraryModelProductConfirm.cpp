// The faults a step takes at the user's confirmation, and the playlist view's renames, whose
// confirmation is the typed name's Return.

#include "LibraryModelProduct.h"

#include "LibraryModelFaults.h"

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponentItems.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
// Arms a fault that strikes only when a step reaches its confirmation, and renames playlists and
// their entries through the view's row editors. SetFaultAtConfirm stores the kind, Confirming
// makes the fault from it, and EndFaultAtConfirm drops both. The rename operations share
// TypeIntoPlaylistRow, which types the name and calls Confirming just before the Return. They then
// let the product settle and compare the stored name with the typed one.
void LibraryModelProduct::SetFaultAtConfirm(EFault fault)
{
    mFaultAtConfirm = fault;
}

// A call while a fault is held changes nothing. When the fault could not be set, mFaultAtConfirm
// stays, so a later confirmation tries again.
void LibraryModelProduct::Confirming()
{
    if (mFaultAtConfirm == EFault::kNone || mConfirmFault != nullptr)
        return;
    mConfirmFault = std::make_shared<InjectedFault>(*this, mFaultAtConfirm);
    // A fault this file system cannot make: the step runs without it, as the run skips none.
    if (!mConfirmFault->IsSet())
        mConfirmFault.reset();
}

void LibraryModelProduct::EndFaultAtConfirm()
{
    mConfirmFault.reset();
    mFaultAtConfirm = EFault::kNone;
}

// Null when any link is missing: controller, builder, column or a playlist view attached to it.
// Callers need to test only this one pointer.
JuceKelvoraLib::PlaylistComponent* LibraryModelProduct::PlaylistView()
{
    auto* builder = mController != nullptr ? mController->GetEditor().GetUIBuilder(0) : nullptr;
    auto* column = builder != nullptr
                       ? dynamic_cast<JuceKelvoraLib::ZoomableComponent*>(builder->FindComponent("Playlists Zoomable"))
                       : nullptr;
    return column != nullptr ? dynamic_cast<JuceKelvoraLib::PlaylistComponent*>(column->GetAttachedComponent())
                             : nullptr;
}

bool LibraryModelProduct::TypeIntoPlaylistRow(int row, const std::string& name, bool doubleClick)
{
    JuceKelvoraLib::PlaylistComponent* view = PlaylistView();
    if (view == nullptr || row < 0 || row >= view->GetItemCount())
        return false;
    // Looks the row up at each use: a pointer kept across the pumped messages could outlive its
    // item.
    const auto item = [&] { return dynamic_cast<JuceKelvoraLib::PlaylistComponentEditableButton*>(view->GetItem(row)); };
    if (item() == nullptr)
        return false;
    // The double click posts the opening of the row's editor.
    if (doubleClick)
        view->onSmartComponentDoubleClicked(item(),
                                            LeftClickAt(*item(), item()->getLocalBounds().getCentre().toFloat(), {}));
    if (!TestWaits::PumpQueued() || item() == nullptr || !item()->IsEditorShowing() || item()->GetEditor() == nullptr)
        return false;
    juce::TextEditor& editor = item()->GetEditor()->mEditor;
    editor.setText(juce::String::fromUTF8(name.c_str()), false);
    // Made here and not earlier, so that opening the editor runs without the fault and the rename
    // runs with it.
    Confirming();
    item()->textEditorReturnKeyPressed(editor);
    // The rename the Return posted.
    return TestWaits::PumpQueued();
}

bool LibraryModelProduct::RenamePlaylist(size_t playlist, const std::string& name)
{
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    const int32_t header = playlists.FindHeaderRow(playlists.GetPlaylist(static_cast<int32_t>(playlist)).mIdx);
    const bool typed = TypeIntoPlaylistRow(header, name);
    // The wait stands first, so the product settles even when the typing failed.
    return WaitUntilSettled() && typed && playlists.GetPlaylist(static_cast<int32_t>(playlist)).mName == name;
}

bool LibraryModelProduct::NewPlaylist(const std::string& name)
{
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    auto* builder = mController->GetEditor().GetUIBuilder(0);
    auto* add = builder != nullptr ? builder->FindComponent("Playlists Add") : nullptr;
    JuceKelvoraLib::PlaylistComponent* view = PlaylistView();
    if (add == nullptr || view == nullptr)
        return false;
    const int32_t before = playlists.GetPlaylistCount();
    // The "+" makes an untitled playlist last and opens its name's editor, where the name is typed.
    Click(*add);
    const bool made = TestWaits::PumpQueued() && playlists.GetPlaylistCount() == before + 1;
    // The new playlist is last and empty, so its header is the view's last row. The click on "+"
    // opened the editor already, hence no double click.
    const bool typed = made && TypeIntoPlaylistRow(view->GetItemCount() - 1, name, false);
    // The old count is the new playlist's index: with 3 before, it is number 3.
    return WaitUntilSettled() && typed && playlists.GetPlaylist(before).mName == name;
}

bool LibraryModelProduct::RenameEntry(size_t playlist, size_t entry, const std::string& name)
{
    JuceKelvoraLib::PlaylistController& playlists = Playlists();
    const int32_t header = playlists.FindHeaderRow(playlists.GetPlaylist(static_cast<int32_t>(playlist)).mIdx);
    // Entries follow their header: with the header at row 4, entry 2 is row 7. A header of -1 must
    // be caught here, as entry 0 would otherwise become row 0.
    const bool typed = header >= 0 && TypeIntoPlaylistRow(header + 1 + static_cast<int>(entry), name);
    // The copy's old file goes in a task of its own.
    playlists.WaitForRenameTask();
    const std::vector<JuceKelvoraLib::SPlaylistPreset>& presets =
        playlists.GetPlaylist(static_cast<int32_t>(playlist)).mPresets;
    return WaitUntilSettled() && typed && entry < presets.size() && presets[entry].mName == name;
}
} // namespace LibraryModel
#endif
