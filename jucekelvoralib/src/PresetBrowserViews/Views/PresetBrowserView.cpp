// The browser panel's rows: built from the controller's entries, the current preset's row
// selected, the header's counts and column choices kept in step.

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowser.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultColumns.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

namespace JuceKelvoraLib
{
namespace
{
// Catalogue instruments whose multis hold two parts.
bool IsTwoPartMulti(const PresetDataId& id)
{
    // Mode 1 and one of the two instruments are not enough: a part of 0 on either side makes the
    // answer false.
    return id.mMode == 1 && (id.mInstrumentIndex == 1 || id.mInstrumentIndex == 60) && id.mInstrumentPart1 != 0 &&
           id.mInstrumentPart2 != 0;
}

void ResetChoice(SResultListColumn& column)
{
    // Choice and title change together, so the title names the choice in force. A column without
    // choices keeps its title.
    column.mChoice = 0;
    if (!column.mChoices.empty())
        column.mTitle = column.mChoices.front();
    if (column.mSortButton != nullptr)
        column.mSortButton->SetToggleState(false);
}
} // namespace

// "Other" alone would not tell one type from another, so the type is added: subtype "Other" of
// type "Bass" gives "Other Bass". An empty subtype gives the type, and any other subtype stands by
// itself.
std::string PresetBrowser::MakeTypeText(const PresetBrowserEntry& entry)
{
    const std::string& subtype = entry.id.mSubtype;
    if (subtype == "Other")
        return subtype + " " + entry.id.mType;
    return subtype.empty() ? entry.id.mType : subtype;
}

// Builds every row from the model's entries before the list is touched. The selection comes last
// because its row number counts in the new rows.
void PresetBrowser::UpdateView(bool selectCurrent)
{
    PresetBrowserController& controller = Controller();
    const ResultEntries& entries = controller.GetModel().mEntries;
    size_t option = 0;
    // A missing header, or one too short to have the typed column, leaves option 0.
    if (mHeader != nullptr && mHeader->GetColumns().size() > ResultColumns::kTypedColumn)
        option = mHeader->GetColumns()[ResultColumns::kTypedColumn].mChoice;
    // The typed column shows the value its type sorts by.
    const ResultColumns::SSortKey* typed = ResultColumns::FindColumnKey(ResultColumns::kTypedColumn, option);
    // Without a key the source is kColumn, which matches no case below, so the third column stays
    // empty.
    const LeanRows::ESortSource shown = typed != nullptr ? typed->mSource : LeanRows::ESortSource::kColumn;
    std::vector<SBrowserRow> rows;
    rows.reserve(entries.size());
    PresetBrowserEntry scratch;
    for (size_t index = 0; index < entries.size(); ++index)
    {
        // The entry may live in scratch, which the next Read reuses, so the row takes copies and
        // keeps no reference to it.
        const PresetBrowserEntry& entry = entries.Read(index, scratch);
        SBrowserRow row;
        row.mName = entry.id.mName;
        row.mType = MakeTypeText(entry);
        switch (shown)
        {
        case LeanRows::ESortSource::kDesigner: row.mThirdColumn = entry.id.mSoundDesigner; break;
        case LeanRows::ESortSource::kPack: row.mThirdColumn = entry.id.mPack; break;
        case LeanRows::ESortSource::kInstrument: row.mThirdColumn = controller.GetInstrumentName(entry.id); break;
        default: break;
        }
        row.mTwoPartMulti = IsTwoPartMulti(entry.id);
        row.mFavorite = entry.id.mFavorite;
        row.mFeatured = entry.featured;
        rows.push_back(std::move(row));
    }
    if (mList != nullptr)
    {
        // Swapped in whole: the list never paints a half-built vector.
        mList->mRows.swap(rows);
        mList->OnRowsChanged();
    }
    if (selectCurrent)
        SelectCurrentPreset();
}

// Finds the row by file path rather than by identity, and records the preset in the model only
// when a row was found.
void PresetBrowser::SelectCurrentPreset()
{
    PresetBrowserController& controller = Controller();
    const PresetDataId current = controller.GetCurrentPresetId();
    // Before the first lists there is no row to select: the preset's entry is selected when
    // they come.
    if (controller.AreInitialListsPending())
        controller.SelectEntryOfCurrentPreset(0);
    // While the lists are pending the path stays empty, which also keeps the model from being
    // updated at the end.
    const std::string path =
        controller.AreInitialListsPending() ? std::string() : controller.FindPresetFilePath(current, true);
    const ResultEntries& entries = controller.GetModel().mEntries;
    int32_t row = entries.FindFilePath(path);
    const bool hidden = current.mHideInBrowser != 0;
    // A hidden preset has no row in any case. A modified one loses its row only when
    // mTransientFlag1 is set as well.
    if (hidden || (mManager.GetEditedPreset().mModified && current.mTransientFlag1))
        row = -1;
    if (mHeader != nullptr)
        mHeader->SetPresetCount(0, entries.size());
    // This sets the header's count again: with 200 entries and a match it goes from 0 selected to
    // 1. For a hidden preset the list is told not to notify.
    SelectSingleIndex(row, !hidden);
    if (mList != nullptr)
        mList->SetHighlightedRow(-1);
    // Otherwise the model keeps the preset, path and index it had.
    if (row != -1 && current.mInstrumentIndex != 0 && !path.empty())
    {
        PresetBrowserModel& model = controller.GetModel();
        model.mCurrentPresetId = current;
        model.mCurrentPresetPath = path;
        model.mSelectedIndex = row;
        model.mPendingIndex = -1;
    }
}

void PresetBrowser::SelectSingleIndex(int32_t row, bool notify)
{
    // -1 becomes an empty list, never a row numbered -1, so the count given to the header is 0 or
    // 1.
    const std::vector<int> rows = row == -1 ? std::vector<int>() : std::vector<int>{row};
    if (mList != nullptr)
        mList->SetSelectedRows(rows, notify);
    PresetBrowserController& controller = Controller();
    if (mHeader != nullptr)
        mHeader->SetPresetCount(rows.size(), controller.GetModel().mEntries.size());
    // Selecting a browser row clears the playlist's selection, once there is a playlist.
    if (row != -1)
        if (IPlaylistController* playlists = controller.GetPlaylistController())
            playlists->SelectPreset(-1, false, false);
}

// Resets the first two columns, then the third by option: -1 leaves its choice alone, while 1 with
// three choices picks the second and its title. Sorting ends on column 0 unless the header is
// deleted on the way.
void PresetBrowser::ClearSelections(PresetBrowserResultListHeader& header, int option)
{
    std::vector<SResultListColumn>& columns = header.Columns();
    // A header of fewer columns resets the columns it has.
    for (size_t index = 0; index < 2 && index < columns.size(); ++index)
        ResetChoice(columns[index]);
    if (columns.size() < 3)
    {
        header.SetSortColumn(0);
        return;
    }
    SResultListColumn& third = columns[2];
    if (option != -1)
    {
        third.mChoice = 0;
        if (option >= 0 && static_cast<size_t>(option) < third.mChoices.size())
        {
            third.mChoice = static_cast<size_t>(option);
            third.mTitle = third.mChoices[third.mChoice];
        }
        // Telling of the change may delete the header, and third refers into its columns, so
        // neither may be used once the pointer is null.
        juce::Component::SafePointer<juce::Component> self(&header);
        header.TellColumnTypeChanged(2, static_cast<uint64_t>(option), false);
        if (self == nullptr)
            return;
    }
    if (third.mSortButton != nullptr)
        third.mSortButton->SetToggleState(false);
    header.SetSortColumn(0);
}
} // namespace JuceKelvoraLib
