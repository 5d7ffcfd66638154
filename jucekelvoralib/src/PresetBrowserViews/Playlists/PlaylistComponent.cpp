/*
 * Shows the playlist controller's rows as a list of playlist headers and preset entries, and
 * passes the user's actions back to that controller. The controller's rows are the source of
 * truth: BuildItems discards the items and makes them again, then restores colours, states and
 * filter. Only the view with slot index 0 is built and registered, after its popups and its
 * zoomable are found. Signals and controller calls can rebuild the items or delete the view, so
 * code that goes on after one holds a SafePointer, copies what it needs and fetches items again by
 * row.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"
#include "jucekelvoralib/src/Preset/Manager/SaveFailureText.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponentItems.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";

// Never returns null: a missing controller throws instead. The constructor calls it in its
// initializer list, so in that case no view comes into being.
PresetBrowserController* BrowserOrThrow(IPresetManager& manager)
{
    if (!manager.HasPresetBrowserController())
        throw std::runtime_error(kNoController);
    return &BrowserControllerOf(manager);
}

// A null root, an unknown name and a component of another type all end in the same exception, so
// callers can use the result without a check.
template <class T>
T* FindMandatory(SmartComponent* root, const std::string& name, const std::string& error)
{
    T* found = root != nullptr ? dynamic_cast<T*>(root->FindOptionalChild(name, true)) : nullptr;
    if (found == nullptr)
        throw std::runtime_error(error);
    return found;
}
} // namespace

PlaylistComponent::PlaylistComponent(const std::string& name, IPresetManager& presetManager,
                                     PlaylistController& controller, unsigned int slotIndex)
    : PlaylistViewBase(name), mPresetManager(presetManager), mBrowserController(BrowserOrThrow(presetManager)),
      mSlotIndex(slotIndex), mDraggingLine(std::make_unique<SmartComponent>(name + "_DraggingLine")),
      mItemDropped(*this, "ItemDropped"), mPlaylistAdded(*this, "PlaylistAdded"),
      mPlaylistNbChanged(*this, "PlaylistNbChanged"), mDisplayPlaylistNotes(*this, "DisplayPlaylistNotes"),
      mSetPlaylistNotesText(*this, "SetPlaylistNotesText"), mSetPlaylistNotesLabel(*this, "SetPlaylistNotesLabel"),
      mController(controller), mMenuPresenter(AsyncMenuPresenter())
{
    // Adding the line this way does not show it; ShowDraggingLine does. The unique_ptr keeps
    // ownership, the component tree only refers to it.
    addChildComponent(*mDraggingLine);
    // The slots run through RebuildIfFailed, so an action that breaks off halfway is followed by a
    // fresh list made from the controller's rows.
    RegisterSlot("CreateNewPlaylist", e_void_void, SlotOf<e_void_void>([this] {
                     RebuildIfFailed("CreateNewPlaylist", [this] { CreateNewPlaylistAndEdit(); });
                 }));
    RegisterSlot("DeleteCurrent", e_void_void,
                 SlotOf<e_void_void>([this] { RebuildIfFailed("DeleteCurrent", [this] { DeleteCurrentSelection(); }); }));
    RegisterSlot("SetSelectedPlaylistNotes", e_void_string, SlotOf<e_void_string>([this](const std::string& notes) {
                     RebuildIfFailed("SetSelectedPlaylistNotes", [&] { SetSelectedPlaylistNotes(notes); });
                 }));
    // The view registers with the controller once it is built (InitAfterAllGUILoaded): an
    // unbuilt view has no zoomable to scroll.
    setWantsKeyboardFocus(true);
}

// Also runs for a view that never got as far as AddView, such as one with a slot index other than
// 0, so RemoveView has to accept a view it does not know.
PlaylistComponent::~PlaylistComponent()
{
    mController.RemoveView(this);
}

PlaylistComponent* PlaylistComponent::Create(const XmlTools::Node* node, const std::string& name,
                                             IPresetManager& presetManager, SShared& shared)
{
    PresetBrowserController* browser = BrowserOrThrow(presetManager);
    PlaylistController* playlists = browser->GetPlaylistControllerObject();
    // Checked here because the constructor takes a reference and could not tell that the
    // controller is missing.
    if (playlists == nullptr)
        throw std::runtime_error("The playlist controller hasn't been created yet");
    // The unique_ptr owns the view while attributes are read, since any of those calls may throw;
    // the caller takes ownership only at the release.
    auto view = std::make_unique<PlaylistComponent>(name, presetManager, *playlists,
                                                    static_cast<unsigned int>(shared.mSlotIndex));
    SmartComponent::GetSmartComponentAttribute(node, *view, shared);
    view->ReadAttributes(node, shared);
    const juce::Colour line = KColour::Instance()->GetColourAttributeOr(
        "dragging-line-color", node, nullptr, juce::Colour(kUnsetColour), shared);
    view->mDraggingLine->SetBgColour(line);
    return view.release();
}

// The call may delete this view, so the pointer is checked before the rebuild touches any member.
// The rebuild is guarded too, and a failure in it does not start another one.
void PlaylistComponent::RebuildIfFailed(const char* where, FunctionRef call)
{
    juce::Component::SafePointer<juce::Component> self(this);
    if (!Guarded(where, call) && self != nullptr)
        Guarded("rebuild", [this] { BuildItems(); });
}

void PlaylistComponent::InitAfterAllGUILoaded(SmartComponent* root)
{
    PlaylistViewBase::InitAfterAllGUILoaded(root);
    // Views in other slots stop here: they hold no items, popups or zoomable and receive no
    // controller notifications.
    if (mSlotIndex != 0)
        return;
    setVisible(true);
    mMessagePopup = FindMandatory<MessagePopup>(root, "MessagePopup", "Mandatory component MessagePopup not found");
    mSavePopup = FindMandatory<PresetSavePopup>(root, "PresetSavePopup",
                                                "Mandatory component preset save popup not found");
    mZoomable = FindMandatory<ZoomableComponent>(root, "Playlists Zoomable",
                                                 "Mandatory component Playlist Zoomable not found");
    // The order matters: the mandatory components are found first, then the items are built, and
    // only then can the controller call in. A missing component throws before AddView, so a
    // half-built view is never registered.
    BuildItems();
    mController.AddView(this);
    mFollowing = true;
}

// Makes one item per controller row, in the same order, so a row number from the controller can be
// used with GetItem. Pointers to items held from before the call are invalid afterwards.
void PlaylistComponent::BuildItems()
{
    ++mBuilds;
    ClearItems();
    const std::string prefix = getName().toStdString() + "_Item_";
    // The header most recently passed, to which the preset rows after it belong. It points into
    // the controller's rows, so it is used only inside the loop.
    const SPlaylist* playlist = nullptr;
    for (const SPlaylistRow& row : mController.mRows)
    {
        const std::string name = prefix + std::to_string(mItems.size());
        if (row.mIsPlaylist)
        {
            playlist = &row.mPlaylist;
            auto item = std::make_unique<PlaylistDetailComponent>(name, row.mPlaylist, this);
            item->SetText(row.mPlaylist.mName);
            AddItem(std::move(item), true);
            continue;
        }
        // A preset row ahead of any header gets -1, meaning no playlist.
        const int playlistIdx = playlist != nullptr ? playlist->mIdx : -1;
        auto item = std::make_unique<PresetsDetailComponent>(name, row.mPreset, playlistIdx, this);
        std::string presetName;
        // The row's index is checked against its playlist before use: with three presets, 0 to 2
        // find a name, and anything else leaves it empty for MakeLabel.
        if (playlist != nullptr && row.mPreset.mIdx >= 0 &&
            static_cast<size_t>(row.mPreset.mIdx) < playlist->mPresets.size())
            presetName = playlist->mPresets[static_cast<size_t>(row.mPreset.mIdx)].mName;
        item->SetText(PresetsDetailComponent::MakeLabel(row.mPreset.mIdx, presetName));
        AddItem(std::move(item), false);
    }
    // New items know nothing of the current row, so its colours are applied again, followed by the
    // states and the filter. The count is signalled last, when connected slots see a finished list
    // and nothing here depends on the items any more.
    OnCurrentRowChanged(mController.mCurrentRow);
    RefreshItemStates();
    ApplyPlaylistFilter();
    mPlaylistNbChanged.Emit(*this, mController.GetPlaylistCount());
}

// The key uses content, not the row number, so it still fits after rows move. The prefixes keep a
// playlist and a file path with the same text apart. Entries sharing a file share a key, and an
// entry without a path has none.
std::string PlaylistComponent::GetEntryKey(const EditableButton& item) const
{
    if (const auto* header = dynamic_cast<const PlaylistDetailComponent*>(&item))
        return "playlist:" + header->mPlaylist.mName;
    if (const auto* entry = dynamic_cast<const PresetsDetailComponent*>(&item);
        entry != nullptr && !entry->mPreset.mFilePath.empty())
        return "entry:" + entry->mPreset.mFilePath;
    return {};
}

void PlaylistComponent::ClearItems()
{
    // BuildItems comes through here as well, so a rebuild also empties the clipboard.
    mClipboard.clear();
    PlaylistViewBase::ClearItems();
}

bool PlaylistComponent::IsItemHighlighted(int row) const
{
    return row == mDropTargetRow || PlaylistViewBase::IsItemHighlighted(row);
}

// Reports notes only if exactly one row is selected, that row is a header and the view is showing.
// The signals then carry 1, the notes and the name; in other cases they carry 0 and empty strings,
// which clears what was displayed before.
void PlaylistComponent::NotifySelectionChanged()
{
    juce::Component::SafePointer<juce::Component> self(this);
    PlaylistViewBase::NotifySelectionChanged();
    if (self == nullptr)
        return;
    // None or several selected rows become -1, for which no header is found.
    const int row = mSelection.size() == 1 ? *mSelection.begin() : -1;
    const auto* header = isShowing() ? dynamic_cast<const PlaylistDetailComponent*>(GetItem(row)) : nullptr;
    // Copies: a slot may rebuild the items.
    const std::string notes = header != nullptr ? header->mPlaylist.mNotes : std::string();
    const std::string name = header != nullptr ? header->mPlaylist.mName : std::string();
    // Each signal goes out only if the one before it returned true. After a false result no
    // further member is used, as the view may be gone.
    if (mDisplayPlaylistNotes.Emit(*this, header != nullptr ? 1 : 0) && mSetPlaylistNotesText.Emit(*this, notes))
        mSetPlaylistNotesLabel.Emit(*this, name);
}

void PlaylistComponent::NotifyShowingChanged(bool showing)
{
    juce::Component::SafePointer<juce::Component> self(this);
    PlaylistViewBase::NotifyShowingChanged(showing);
    // Whether the view is showing decides what NotifySelectionChanged reports, so the notes have
    // to be announced again even though the selection is unchanged.
    if (self != nullptr)
        NotifySelectionChanged();
}

void PlaylistComponent::SetSelectedPlaylistNotes(const std::string& notes)
{
    if (mSelection.size() != 1 || !isVisible())
        return;
    const int row = *mSelection.begin();
    const auto* header = dynamic_cast<const PlaylistDetailComponent*>(GetItem(row));
    if (header == nullptr)
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    // This may cause a rebuild that destroys the header, so the header is not used past this call;
    // the row number is what carries on.
    mController.SetPlaylistNotes(header->mPlaylist.mIdx, notes);
    if (self == nullptr)
        return;
    // A rebuild can drop the selection or shorten the list, so the row is selected again only if
    // it still has an item.
    if (GetItem(row) != nullptr)
        mSelection = {row};
    RefreshItemStates();
    NotifySelectionChanged();
}

void PlaylistComponent::OnItemActivated(int row)
{
    // Activating the row that is already current does not select its preset a second time.
    if (row != mController.mCurrentRow)
        mController.SelectPreset(row, false, false);
}

// ---- PlaylistController::IView ----

void PlaylistComponent::OnPlaylistsChanged()
{
    RebuildIfFailed("OnPlaylistsChanged", [this] { BuildItems(); });
}

bool PlaylistComponent::IsEditingARow() const
{
    return std::any_of(mItems.begin(), mItems.end(),
                       [](const std::unique_ptr<EditableButton>& item) { return item->IsEditorShowing(); });
}

// Resets all items first, so nothing stays marked from the previous row. With a header in row 0,
// its presets in rows 1 and 2 and row 2 current, both row 2 and the header in row 0 get the active
// colour. A header passed as the row is not coloured as an entry.
void PlaylistComponent::OnCurrentRowChanged(int32_t row)
{
    const juce::Colour normal = GetItemTextColour();
    for (auto& item : mItems)
        item->SetTextColour(normal);
    if (EditableButton* item = GetItem(row); item != nullptr && !IsHeaderItem(row))
        item->SetTextColour(mTextColourActive);
    if (EditableButton* header = GetItem(mController.FindHeaderRow(mController.GetPlaylistOfRow(row))))
        header->SetTextColour(mTextColourActive);
    for (auto& item : mItems)
        item->repaint();
}

void PlaylistComponent::AutoScrollToIndex(int32_t row)
{
    EditableButton* item = GetItem(row);
    if (item == nullptr || mZoomable == nullptr)
        return;
    juce::Component* content = mZoomable->GetAttachedComponent();
    if (content == nullptr)
        return;
    // The item's bounds are relative to this view, while the zoomable scrolls in the coordinates
    // of its content, hence the conversion.
    mZoomable->ScrollItemIntoView(content->getLocalArea(this, item->getBounds()));
}

// Announces an empty selection before the new one, so selecting the same row again still reaches
// the listeners as a change. Passing -1 leaves the selection empty. Either signal may delete the
// view, so each is followed by a check.
void PlaylistComponent::SetSelectedRow(int32_t row)
{
    juce::Component::SafePointer<juce::Component> self(this);
    mSelection.clear();
    mAnchorRow = row;
    NotifySelectionChanged();
    if (self == nullptr)
        return;
    if (row != -1)
    {
        mSelection = {row};
        NotifySelectionChanged();
        if (self == nullptr)
            return;
    }
    RefreshItemStates();
}

// ---- Messages and popups ----

void PlaylistComponent::ShowMessage(const std::string& title, const std::string& text)
{
    if (mMessagePopup != nullptr)
        DeclarativeUI::ShowMessageWithOk(*mMessagePopup, title, text);
}

void PlaylistComponent::OpenPopupPresetDuplication()
{
    int warn = 1;
    // The message is skipped only when the preference can be read and is 0; a preference that was
    // never stored still shows it.
    if (mPresetManager.GetPreferenceInt(kWarnPreference, warn) && warn == 0)
        return;
    if (mMessagePopup == nullptr)
        return;
    const std::string word = mBrowserController->GetProjectController().GetProjectTypeName();
    mMessagePopup->ShowInfo();
    mMessagePopup->SetTitleText("Add to " + word);
    mMessagePopup->SetMessage("Adding a preset to a " + word + " will make a copy.\nAny change you make in the " +
                              word + " won't affect the original preset.");
    mMessagePopup->SetButton(0, "Ok", nullptr, true, true);
    // The checkbox callback captures the manager and not this view, so it does not depend on the
    // view still existing when the box is ticked. The manager has to outlive the popup.
    IPresetManager* manager = &mPresetManager;
    mMessagePopup->SetCheckbox(
        "Do not warn me again",
        [manager] {
            manager->SetPreferenceFloat(kWarnPreference, 0.0f, false);
            return true;
        },
        {0});
    mMessagePopup->OpenComponent(std::string());
}

void PlaylistComponent::ShowDraggingLine(int y)
{
    // Shown with the standard visibility signals.
    mDraggingLine->OpenComponent(std::string());
    // The line sits two pixels above y, so 100 gives 98, while 0 and 1 give 0. Near the bottom it
    // is held back so that its full height stays inside the view.
    const int top = y < 2 ? 0 : std::min(y - 2, getHeight() - kDraggingLineHeight);
    mDraggingLine->setBounds(0, top, getWidth(), kDraggingLineHeight);
    mDraggingLine->toFront(false);
}

// The factory and playlist marks are cleared before anything else, so both the lookup and the save
// treat the preset as an ordinary user preset.
bool PlaylistComponent::PopupSaveOk(const PresetDataId& id)
{
    mPresetToSave.mId = id;
    mPresetToSave.mId.mFactory = false;
    mPresetToSave.mId.mPlaylistPreset = 0;
    // Has to be asked before the save, which may itself create the file. The failure text needs to
    // know whether a preset was there beforehand.
    const bool existed =
        mBrowserController != nullptr && !mBrowserController->FindPresetFilePath(mPresetToSave.mId, true).empty();
    bool written = false;
    if (SaveToFile(mPresetToSave, mPresetManager.GetPresetRootFolder(), mBrowserController, true, &written))
        return true;
    CSingleton<CLog>::Instance()->Log("preset", CLog::kError, "PopupSaveOk",
                                      "could not save preset ... " + IPresetManager::ToLogString(id));
    if (mMessagePopup != nullptr)
    {
        mMessagePopup->ShowInfo("Error", SaveFailureText(id.mName, written, existed));
        mMessagePopup->OpenComponent(std::string());
    }
    return false;
}

namespace DeclarativeUI
{
SmartComponent* CreatePlaylistComponent(const SWidgetArgs& args)
{
    // Checked before the reference is formed below; a missing manager gives the same message as a
    // missing browser controller.
    if (args.mPresetManager == nullptr)
        throw std::runtime_error(kNoController);
    return PlaylistComponent::Create(args.mElement, args.mComponentName, *args.mPresetManager, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
