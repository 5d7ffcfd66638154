// What the info viewer shows: the merge of a multiple selection or the edited preset, the
// editors' texts and whether they are open.

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <algorithm>
#include <cstdlib>

namespace JuceKelvoraLib
{
namespace
{
// Decides what the panel shows and whether it can be edited. UpdateInfo fills mInfo.mFields,
// either from the edited preset or by merging the selected rows, and ShowInfos draws the record
// into the widgets. FollowEditable then derives mEditing from IsEditable, and UpdateEditState
// applies it to the widgets and refills the lists. The record has to be filled before
// FollowEditable runs, because IsEditable reads its keys and flags. Slot changes and finished text
// edits come in from outside and touch the same editors.
constexpr size_t kTypeKeyField = 1;
// These are bit positions in the record's differs set, which ShowInfos tests. They must stay in
// step with the bits that the merge sets.
constexpr size_t kSubtypeKeyField = 3;
constexpr size_t kPackKeyField = 5;
} // namespace

// Counts the rows selected in the result list, not the keys shown; without a view or a result list
// the answer is false.
bool PresetInfoViewer::IsMultipleSelection() const
{
    const IBrowserView* view = Controller().GetBrowserView();
    return view != nullptr && view->HasResultList() && view->GetSelectedRows().size() >= 2;
}

bool PresetInfoViewer::IsEditable() const
{
    // ShowEditedPreset pushes one key in every case, so the number of keys does not tell whether a
    // row exists. An empty key counts as no row.
    const SPresetInfos& shown = mInfo.mFields;
    // Without a row no edit could be written: closed editors let "Save" reach the toolbar.
    if (std::none_of(shown.presetKeys.begin(), shown.presetKeys.end(),
                     [](const std::string& key) { return !key.empty(); }))
        return false;
    const bool soundDesign = mPresetManager.GetSoundDesignMode();
    // Refuses two or more presets with viewerFlagA set outside sound-design mode: two keys with
    // the flag give false here, while one key goes on to the last test.
    if (!(shown.presetKeys.size() < 2 || !shown.viewerFlagA || soundDesign))
        return false;
    if (!mPresetManager.HasPresetBrowserController())
        return false;
    const PresetDataId& edited = mPresetManager.GetEditedPreset().mPreset.mId;
    // Asks about the edited preset, also when several are shown. Outside sound-design mode a
    // factory preset passes only if mHideInBrowser is not 0.
    return soundDesign || !edited.mFactory || edited.mHideInBrowser != 0;
}

// Without a view, or while the controller disallows updates, the display and the record stay as
// they are.
void PresetInfoViewer::UpdateInfo()
{
    PresetBrowserController& controller = Controller();
    IBrowserView* view = controller.GetBrowserView();
    if (view == nullptr || !controller.AllowsInfoViewerUpdate())
        return;
    // Before the first lists the library is not asked: the viewer shows the edited preset
    // once they are there.
    if (controller.AreInitialListsPending())
    {
        // Several updates may arrive while the lists are pending; the flag lets only the first of
        // them queue a callback.
        if (!mInfoAwaitsLists)
        {
            mInfoAwaitsLists = true;
            // The callback can run after the viewer is destroyed, so it must not rely on a plain
            // this.
            juce::Component::SafePointer<PresetInfoViewer> self(this);
            controller.CallWhenListsArrive([self] {
                if (self == nullptr)
                    return;
                // Cleared before the update, so that UpdateInfo can queue itself again if the
                // lists are still pending, and so that an exception does not leave the flag set.
                self->mInfoAwaitsLists = false;
                GuardGui(*self, "UpdateInfo", [&] { self->UpdateInfo(); });
            });
        }
        return;
    }
    const std::vector<int32_t> rows = view->HasResultList() ? view->GetSelectedRows() : std::vector<int32_t>{};
    // A single selected row is not read from the list: the edited preset is shown instead.
    if (rows.size() < 2)
    {
        ShowEditedPreset();
        FollowEditable();
        return;
    }
    // With no result entries the previous record is kept and drawn again.
    if (!controller.GetModel().mEntries.empty())
        MergeSelectedRows(rows);
    ShowInfos(mInfo.mFields);
    FollowEditable();
}

void PresetInfoViewer::MergeSelectedRows(const std::vector<int32_t>& rows)
{
    PresetBrowserController& controller = Controller();
    const ResultEntries& entries = controller.GetModel().mEntries;
    SPresetInfos& shown = mInfo.mFields;
    shown.Clear();
    // Only the rows' integer keys enter the statement, never a text.
    std::string keys;
    // Rows outside the entries are skipped: with three entries, rows 0, 2 and 9 contribute only
    // the keys of 0 and 2, say "14, 27".
    for (const int32_t row : rows)
        if (row >= 0 && static_cast<size_t>(row) < entries.size())
            keys += (keys.empty() ? "" : ", ") + std::to_string(entries.Key(static_cast<size_t>(row)));
    Database& database = controller.GetModel().mDatabase;
    // The constant has to end inside an open parenthesis, as only the keys and the closing one are
    // added.
    database.execute(kSelectPresetDetails + keys + ")", &ReadPresetDetailsRow, &shown);
    std::vector<std::string> factories;
    SBoxedOutput<std::vector<std::string>> box{&factories};
    database.execute("SELECT factory FROM Packs WHERE key_id IN ( SELECT DISTINCT pack FROM Preset_Id WHERE key_id IN (" +
                         keys + "))",
                     &ReadAllColumnsToList, &box);
    // One factory pack among the selected presets is enough to set the flag, and IsEditable then
    // refuses the whole selection outside sound-design mode.
    shown.viewerFlagA = std::find(factories.begin(), factories.end(), "1") != factories.end();
}

// Collects everything in a separate record and replaces the shown one only after the lookups for
// it have returned.
void PresetInfoViewer::ShowEditedPreset()
{
    PresetBrowserController& controller = Controller();
    Database& database = controller.GetModel().mDatabase;
    const PresetData& editedData = mPresetManager.GetEditedPreset().mPreset;
    const PresetDataId& edited = editedData.mId;
    const bool soundDesign = mPresetManager.GetSoundDesignMode();

    SPresetInfos fresh;
    fresh.name = edited.mName;
    const int32_t instrument = PresetBrowserController::InstrumentOfEditedRow(editedData);
    fresh.instrumentKey = std::to_string(instrument);
    if (PlaylistController* playlists = controller.GetPlaylistControllerObject())
    {
        const SPlaylistPreset current = playlists->GetCurrentPreset();
        // The playlist's current entry counts as the edited preset only if it has a path and the
        // names agree. The path then enters the key search below, and it makes CaptureDeletion
        // take the playlist entry instead of the library row.
        if (!current.mFilePath.empty() && current.mName == fresh.name)
        {
            fresh.filePath = current.mFilePath;
            if (mPlaylistTitle != nullptr)
            {
                const auto [group, item] = PresetBrowserController::DescribePlaylistSelection(*playlists);
                mPlaylistTitle->SetText(group + ": " + item);
                mPlaylistTitle->repaint();
            }
        }
    }
    fresh.comment = edited.mComment;
    fresh.typeName = edited.mType;
    fresh.subtypeName = edited.mSubtype;
    fresh.packName = edited.mPack;
    fresh.designer = edited.mSoundDesigner;
    fresh.typeKey = controller.Lookups().GetTypeKey(database, fresh.typeName);
    // Needs the type name as well as the subtype name to find the key.
    fresh.subtypeKey = controller.GetSubtypeKey(fresh.subtypeName, fresh.typeName);
    fresh.packKey = mInfo.GetPackKey(fresh.packName, soundDesign);
    // Stored as text, because ShowInfos compares it with "1".
    fresh.favorite = edited.mFavorite ? "1" : "0";
    fresh.viewerFlagA = edited.mFactory;
    fresh.viewerFlagB = edited.mHideInBrowser != 0;
    fresh.characteristics = edited.mCharacteristics;

    SPresetInfos& shown = mInfo.mFields;
    shown.Clear();
    shown = fresh;

    // Exactly one key, possibly empty, goes into the shown record. The local one stays without
    // keys, which makes no difference to ShowInfos: it asks only whether there are two or more.
    shown.presetKeys.push_back(controller.FindEditedPresetKey(fresh.filePath, fresh.packName, instrument, fresh.name,
                                                              fresh.viewerFlagA, fresh.viewerFlagB));
    ShowInfos(fresh);
}

void PresetInfoViewer::FollowEditable()
{
    if (IsEditable())
    {
        if (!mEditing)
        {
            mEditing = true;
            UpdateEditState();
        }
    }
    else if (mEditing)
    {
        mEditing = false;
        UpdateEditState();
    }
    // Runs even if mEditing did not change, since the lists, the name editor and the comment's
    // visibility depend on the new record.
    UpdateEditState();
}

void PresetInfoViewer::ShowInfos(const SPresetInfos& infos)
{
    // Two or more keys give "Multiple Selection"; none or one gives an empty text, which also
    // clears an earlier placeholder.
    const std::string placeholder = infos.presetKeys.size() >= 2 ? kMultipleSelection : "";
    for (TextBox* box : {mNameEditor, mDesignerEditor, mCommentEditor})
        if (box != nullptr)
            box->SetPlaceholderText(placeholder);
    for (BrowserCombobox* combo : {mTypeSelector, mBankSelector})
        if (combo != nullptr && combo->GetTextBox() != nullptr)
            combo->GetTextBox()->SetPlaceholderText(placeholder);
    if (mNameEditor != nullptr)
    {
        mNameEditor->SetText(infos.name);
        mNameEditor->LayoutChildren();
        mNameEditor->repaint();
    }
    if (mDesignerEditor != nullptr)
    {
        mDesignerEditor->SetText(infos.designer);
        mDesignerEditor->repaint();
    }
    if (mCommentEditor != nullptr)
        mCommentEditor->SetText(infos.comment);
    // Filled as not editable at first; UpdateEditState fills it again to match the edit state.
    FillCharacteristicsView(false);
    if (mTypeSelector != nullptr)
    {
        // Presets of one type with different subtypes also leave the selector blank. Otherwise the
        // more specific name is shown: type "Bass" with subtype "Acid" shows "Acid" but keeps
        // "Bass" as the chosen type, and an empty subtype shows "Bass".
        if (infos.differs.test(kTypeKeyField) || infos.differs.test(kSubtypeKeyField))
        {
            mTypeSelector->SetText("");
            mTypeSelector->SetChosenType("");
            mTypeSelector->SetPreviousType("");
        }
        else
        {
            mTypeSelector->SetText(infos.subtypeName.empty() ? infos.typeName : infos.subtypeName);
            mTypeSelector->SetChosenType(infos.typeName);
            mTypeSelector->SetPreviousType(infos.typeName);
        }
    }
    if (mBankSelector != nullptr)
        mBankSelector->SetText(infos.differs.test(kPackKeyField) ? std::string() : infos.packName);
    if (mFavoriteButton != nullptr)
    {
        // The flag covers only this call, so it works as long as the button sends its signal from
        // within SetToggleState.
        mShowingFavorite = true;
        mFavoriteButton->SetToggleState(infos.favorite == "1");
        mShowingFavorite = false;
    }
}

// mTransientFlag2 keeps the editors closed without resetting mEditing, so IsEditing() may be true
// while nothing can be edited.
void PresetInfoViewer::UpdateEditState()
{
    const PresetDataId& edited = mPresetManager.GetEditedPreset().mPreset.mId;
    const bool converted = edited.mTransientFlag2;
    const bool open = mEditing && !converted;
    std::vector<juce::Component*> editors{mCommentEditor, mTypeSelector,   mBankSelector,
                                          mCharacteristicsView, mTagsView, mDesignerEditor};
    if (open)
    {
        if (mNameEditor != nullptr)
        {
            // Takes back the wider limit that OnSlotPresetSelected may have set.
            mNameEditor->SetInputRestrictions(kNameLength, kAllowedNameCharacters);
            // A name can be edited for exactly one preset, which is why this editor is not in the
            // common list.
            mNameEditor->setEnabled(mInfo.mFields.presetKeys.size() == 1);
        }
        for (juce::Component* editor : editors)
            if (editor != nullptr)
                editor->setEnabled(true);
        FillCharacteristicsView(true);
        FillCharacteristicsSets();
        FillTagsView(true);
        FillTagsSet();
    }
    else
    {
        editors.push_back(mNameEditor);
        for (juce::Component* editor : editors)
            if (editor != nullptr)
                editor->setEnabled(false);
        FillCharacteristicsView(false);
        FillCharacteristicsSets();
        FillTagsView(false);
        FillTagsSet();
        // After a false result no member is touched any more, here and at the next signal. Keep
        // new steps behind these tests.
        if (!mDisableEdit.Emit(*this))
            return;
    }
    if (!mShowHideFavorite.Emit(*this, converted ? 0 : 1))
        return;
    // Hides the editor's parent, not just the editor, when editing is closed and the edited preset
    // has no comment.
    if (mCommentEditor != nullptr && mCommentEditor->getParentComponent() != nullptr)
        mCommentEditor->getParentComponent()->setVisible(open || !edited.mComment.empty());
    // Has to follow the loop above, which enables the bank selector along with the others.
    if (edited.mHideInBrowser != 0 && mBankSelector != nullptr)
        mBankSelector->setEnabled(false);
}

void PresetInfoViewer::OnSlotPresetSelected(const PresetDataId& /*id*/, int32_t /*slot*/, int32_t /*single*/)
{
    GuardGui(*this, "OnPresetChanged", [&] {
        // Called only for its exception: without a controller the handler ends here.
        Controller();
        if (IsMultipleSelection() || mNameEditor == nullptr)
            return;
        // Leaves room for a full name of 32 characters and a "*", 33 in all. It is set before the
        // text, so that the wider limit already holds when the text arrives.
        mNameEditor->SetInputRestrictions(kNameLength + 1, std::string(kAllowedNameCharacters) + "*");
        mNameEditor->SetText(mPresetManager.GetEditedPreset().mPreset.mId.mName);
        mNameEditor->repaint();
    });
}

void PresetInfoViewer::onTextBoxEditingEnded(DeclarativeUI::SmartComponent* /*source*/, bool committed)
{
    GuardGui(*this, "onSmartComponentEditingFinished", [&] {
        if (committed)
        {
            // A failed write leaves the editors showing what is stored.
            if (LoggedFailureOf(getName().toStdString(), "ApplyChanges", [&] { ApplyChanges(); }))
                ShowInfos(mInfo.mFields);
            // A copy, taken after the write: it holds the edited values and does not change while
            // the manager's own record is being marked as modified.
            const PresetDataId edited = mPresetManager.GetEditedPreset().mPreset.mId;
            if (edited.mHideInBrowser != 0)
            {
                mPresetManager.SetEditedPresetModified(true);
                mPresetManager.AnnounceSlotPreset(edited, 0, -1);
            }
            return;
        }
        // After a cancelled edit the focus returns to the result list, but only if this panel or
        // one of its children still has it. Otherwise it would be pulled away from wherever the
        // user has gone.
        IBrowserView* view = Controller().GetBrowserView();
        if (view != nullptr && view->HasResultList() && hasKeyboardFocus(true))
            view->FocusResultList();
    });
}
} // namespace JuceKelvoraLib
