// The library's invariants, model against product.

#include "LibraryModelInvariants.h"

#include "LibraryModelInvariantsMidi.h"

#include "LibraryModelRules.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test comes first: with a text shorter than the ending, the subtraction would wrap
    // around.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string NameOf(const std::string& pack, const std::string& name, bool factory)
{
    return pack + "/" + name + (factory ? " (factory)" : "");
}

std::string ValueText(const std::optional<float>& value)
{
    return value ? std::to_string(*value) : "none";
}

// Without an expected value any finding passes, even none; with one, a missing value fails. The
// tolerance absorbs float rounding: 0.5 against 0.50005 is the same, 0.5 against 0.5002 is not.
bool SameValue(const std::optional<float>& expected, const std::optional<float>& found)
{
    return !expected || (found && std::fabs(*expected - *found) < 1e-4f);
}

SBroken Broken(const char* invariant, std::string expected, std::string found)
{
    return {0, invariant, std::move(expected), std::move(found)};
}

// Brings a row's path to the one form in which files are looked up. A relative path is taken from
// the root, and links and dots are resolved as far as the path exists, so "A/../B/x" under "/p"
// becomes "/p/B/x" when no links are involved. If resolving fails, the joined path is returned as
// it is.
std::string Resolved(const std::string& path, const std::string& root)
{
    const std::filesystem::path stored(path);
    std::error_code error;
    const std::filesystem::path full = stored.is_absolute() ? stored : std::filesystem::path(root) / stored;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(full, error);
    return error ? full.string() : canonical.string();
}

constexpr const char* kFilesAreRows = "I1 files = rows";
constexpr const char* kTheList = "I2 the list";
constexpr const char* kPlaylists = "I3 playlists";
constexpr const char* kCurrentEntry = "I4 current entry";
constexpr const char* kProjects = "I5 projects";
constexpr const char* kMidi = "I6 MIDI";

// Works in both directions. Each model preset must have one visible row whose file reads and
// agrees with it; then no visible row and no file may be left over. The paths collected in the
// first pass are what the two later loops test against.
std::optional<SBroken> CheckFilesAreRows(const SState& model, const SFound& found, const std::string& root)
{
    std::set<std::string> modelFiles;
    for (const SPreset& preset : model.mPresets)
    {
        const std::string name = NameOf(preset.mPack, preset.mName, preset.mFactory);
        std::vector<const SFoundRow*> rows;
        for (const SFoundRow& row : found.mRows)
            if (!row.mHidden && !row.mPlaylistCopy && row.mName == preset.mName && row.mPack == preset.mPack &&
                row.mFactory == preset.mFactory)
                rows.push_back(&row);
        // None and several are both broken: a duplicate row would otherwise go unseen, since both
        // rows could point at the same file.
        if (rows.size() != 1)
            return Broken(kFilesAreRows, "one row of " + name, std::to_string(rows.size()) + " rows");
        const SFoundRow& row = *rows.front();
        const std::string path = Resolved(row.mPath, root);
        // An absolute path must already be stored in canonical form. A relative one always differs
        // from its resolved form, so it is exempt.
        if (path != row.mPath && std::filesystem::path(row.mPath).is_absolute())
            return Broken(kFilesAreRows, "the row of " + name + " at its canonical path " + path, row.mPath);
        // The lookup works only while the found files are keyed by canonical path, the form
        // Resolved gives.
        const auto file = found.mFiles.find(path);
        if (file == found.mFiles.end() || !file->second.mRead)
            return Broken(kFilesAreRows, "the file of " + name + "'s row, readable, at " + path,
                          file == found.mFiles.end() ? "no file" : "a file that does not read");
        modelFiles.insert(path);
        const JuceKelvoraLib::PresetDataId& id = file->second.mId;
        // Only name and pack decide here; the file's factory flag appears in the message but is
        // not compared.
        if (id.mName != preset.mName || id.mPack != preset.mPack)
            return Broken(kFilesAreRows, "the file of " + name + " naming it", NameOf(id.mPack, id.mName, id.mFactory));
        if (row.mFavorite != preset.mFavorite)
            return Broken(kFilesAreRows, name + "'s row favourite " + std::to_string(preset.mFavorite),
                          std::to_string(row.mFavorite));
        // The favourite is held twice, in the row and with the file, so each is compared on its
        // own; one can be updated without the other.
        if (id.mFavorite != preset.mFavorite)
            return Broken(kFilesAreRows,
                          name + (preset.mFactory ? "'s side file" : "'s file") + " favourite " +
                              std::to_string(preset.mFavorite),
                          std::to_string(id.mFavorite));
        // Designer, comment and value are optional in the model: unset means it makes no claim,
        // and whatever the file holds is accepted.
        if (preset.mDesigner && id.mSoundDesigner != *preset.mDesigner)
            return Broken(kFilesAreRows, name + "'s file naming the designer " + *preset.mDesigner, id.mSoundDesigner);
        if (preset.mComment && id.mComment != *preset.mComment)
            return Broken(kFilesAreRows, name + "'s file holding the comment " + *preset.mComment, id.mComment);
        if (!SameValue(preset.mValue, file->second.mValue))
            return Broken(kFilesAreRows, name + "'s file holding the saved " + ValueText(preset.mValue),
                          ValueText(file->second.mValue));
    }
    // Hidden rows and playlist copies are passed over here; CheckTheList deals with visible
    // copies.
    for (const SFoundRow& row : found.mRows)
        if (!row.mHidden && !row.mPlaylistCopy && !modelFiles.count(Resolved(row.mPath, root)))
            return Broken(kFilesAreRows, "no row but the model's presets",
                          "a row of " + NameOf(row.mPack, row.mName, row.mFactory) + " at " + row.mPath);
    for (const auto& [path, file] : found.mFiles)
        if (!modelFiles.count(path))
            return Broken(kFilesAreRows, "no preset file but the model's", "a file at " + path);
    return std::nullopt;
}

std::vector<std::string> TiesSorted(std::vector<std::string> items);

// Compares the model's order with two things the product gives: the ids behind the list and the
// rows it shows. Pack and name come from the ids, the heart and the name checked by position from
// the rows, so a list whose rows lag behind its ids is caught.
std::optional<SBroken> CheckTheList(const SState& model, const SFound& found)
{
    std::vector<std::string> expected, shown, rows;
    const std::vector<const SPreset*> order = ListOrder(model);
    for (const SPreset* preset : order)
        expected.push_back(preset->mPack + "/" + preset->mName + (preset->mFavorite ? " <3" : ""));
    // A playlist entry's copy is the playlist's: its row is hidden, and the list, which the
    // browser's Next steps through, never shows it.
    for (const SFoundRow& row : found.mRows)
        if (row.mPlaylistCopy && !row.mHidden)
            return Broken(kTheList, "the playlist copies' rows hidden from the list",
                          "a visible row of " + NameOf(row.mPack, row.mName, row.mFactory) + " at " + row.mPath);
    std::vector<std::string> rowNames;
    for (size_t i = 0; i < found.mListIds.size(); ++i)
    {
        const JuceKelvoraLib::PresetDataId& id = found.mListIds[i];
        // The copies are indexed by the ids' position, so both lists must be equally long.
        if (found.mListCopies[i])
            return Broken(kTheList, "no playlist copy in the list",
                          "row " + std::to_string(i) + " showing the copy " + id.mPack + "/" + id.mName);
        // There may be fewer rows than ids: a missing row counts as having no heart and is named
        // "no row", which the comparison by position then reports.
        const bool heart = i < found.mListRows.size() && found.mListRows[i].mFavorite;
        shown.push_back(id.mPack + "/" + id.mName + (heart ? " <3" : ""));
        rowNames.push_back(i < found.mListRows.size() ? found.mListRows[i].mName : "no row");
    }
    // Presets of one name follow a further column the model does not keep: their order among
    // themselves is left out.
    if (TiesSorted(shown) != TiesSorted(expected))
        return Broken(kTheList, Joined(expected), Joined(shown));
    // The comparison above has already matched the lengths, so the index stays in range. Sorting
    // ties only moves items within a run of one name, so the name at each position is still fixed
    // and can be checked exactly.
    for (size_t i = 0; i < order.size(); ++i)
        if (rowNames[i] != order[i]->mName)
            return Broken(kTheList, "row " + std::to_string(i) + " showing " + order[i]->mName, rowNames[i]);
    // Catches surplus rows, which the loops above never reach because they stop at the number of
    // ids.
    if (found.mListRows.size() != found.mListIds.size())
        return Broken(kTheList, std::to_string(found.mListIds.size()) + " rows", std::to_string(found.mListRows.size()));
    return std::nullopt;
}

// The items ("pack/name") with each run of one name sorted.
std::vector<std::string> TiesSorted(std::vector<std::string> items)
{
    // Reduces an item to its bare name: "Bass/Lead <3" gives "Lead". The split is at the first
    // slash; an item without one is kept whole, because the position past "not found" wraps to 0.
    const auto name = [](const std::string& item) {
        const std::string named = item.substr(item.find('/') + 1);
        return EndsWith(named, " <3") ? named.substr(0, named.size() - 3) : named;
    };
    // Only neighbours of one name are sorted, and the runs keep their places. "B/Pad, A/Pad <3,
    // A/Zap" becomes "A/Pad <3, B/Pad, A/Zap", whereas a Pad standing after Zap would stay there
    // and still show as a wrong order.
    for (size_t begin = 0; begin < items.size();)
    {
        size_t end = begin + 1;
        while (end < items.size() && name(items[end]) == name(items[begin]))
            ++end;
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(begin), items.begin() + static_cast<std::ptrdiff_t>(end));
        begin = end;
    }
    return items;
}

// Writes playlists as one line, such as "[Set: [Pad, Lead], Live: []]". Order and repeated entries
// are kept, so comparing two such texts compares both.
std::string PlaylistsText(const std::vector<SPlaylist>& playlists)
{
    std::vector<std::string> items;
    for (const SPlaylist& playlist : playlists)
    {
        std::vector<std::string> entries;
        for (const SEntry& entry : playlist.mEntries)
            entries.push_back(entry.mName);
        items.push_back(playlist.mName + ": " + Joined(entries));
    }
    return Joined(items);
}

// Must give the same layout as the overload for the model's playlists, since the checks compare
// the two results as strings.
std::string PlaylistsText(const std::vector<SFoundPlaylist>& playlists)
{
    std::vector<std::string> items;
    for (const SFoundPlaylist& playlist : playlists)
    {
        std::vector<std::string> entries;
        for (const SFoundPlaylistEntry& entry : playlist.mEntries)
            entries.push_back(entry.mName);
        items.push_back(playlist.mName + ": " + Joined(entries));
    }
    return Joined(items);
}

// The same playlists must appear in the view, in the playlist file and in the database. After that
// each entry's copy is checked for a path of its own, a readable file and the saved value.
std::optional<SBroken> CheckPlaylists(const SState& model, const SFound& found)
{
    const std::string expected = PlaylistsText(model.mPlaylists);
    if (PlaylistsText(found.mShownPlaylists) != expected)
        return Broken(kPlaylists, "in view " + expected, PlaylistsText(found.mShownPlaylists));
    const bool fileKept = !model.mPlaylistsFileBehind;
    // A file that was not read is accepted only while the model has no playlists. When the model
    // says the file is behind, its content is not compared at all.
    if (fileKept && (found.mPlaylistFileRead || !model.mPlaylists.empty()) &&
        PlaylistsText(found.mFilePlaylists) != expected)
        return Broken(kPlaylists, "in the playlist file " + expected,
                      found.mPlaylistFileRead ? PlaylistsText(found.mFilePlaylists) : "no file");
    if (PlaylistsText(found.mStoredPlaylists) != expected)
        return Broken(kPlaylists, "in the database " + expected, PlaylistsText(found.mStoredPlaylists));
    // One set for all playlists, so two entries may not share a file even across playlists or when
    // they hold the same preset twice.
    std::set<std::string> copies;
    for (size_t p = 0; p < model.mPlaylists.size(); ++p)
        for (size_t e = 0; e < model.mPlaylists[p].mEntries.size(); ++e)
        {
            const SEntry& entry = model.mPlaylists[p].mEntries[e];
            // Indexing the shown playlists by the model's positions relies on the text comparison
            // above having matched them.
            const SFoundPlaylistEntry& shown = found.mShownPlaylists[p].mEntries[e];
            const std::string where = model.mPlaylists[p].mName + " #" + std::to_string(e) + " " + entry.mName;
            if (!copies.insert(shown.mPath).second)
                return Broken(kPlaylists, where + " with a copy of its own", "its file shared: " + shown.mPath);
            if (!shown.mFileRead)
                return Broken(kPlaylists, where + "'s copy readable", "no readable file at " + shown.mPath);
            if (!SameValue(entry.mValue, shown.mValue))
                return Broken(kPlaylists, where + "'s copy holding " + ValueText(entry.mValue),
                              ValueText(shown.mValue));
            // The file names a copy inside its playlist's folder.
            const std::string inFile = found.mFilePlaylists.size() > p && found.mFilePlaylists[p].mEntries.size() > e
                                           ? found.mFilePlaylists[p].mEntries[e].mPath
                                           : shown.mPath;
            // The file may give the full path or one relative to the playlist's folder: "Pad" in
            // the playlist "Set" matches a shown path ending in "/Set/Pad".
            if (fileKept && inFile != shown.mPath && !EndsWith(shown.mPath, "/" + model.mPlaylists[p].mName + "/" + inFile))
                return Broken(kPlaylists, where + " in the file at " + shown.mPath,
                              inFile);
        }
    return std::nullopt;
}

// Checks the mark in the playlists and the loaded preset together, as either could move without
// the other. A loaded entry needs its own position marked; in every other case nothing may be
// marked.
std::optional<SBroken> CheckCurrentEntry(const SState& model, const SFound& found)
{
    const SLoaded& loaded = model.mLoaded;
    // A negative playlist index means that no entry is marked.
    const std::string marked = found.mMarkedPlaylist < 0
                                   ? "none marked"
                                   : "entry " + std::to_string(found.mMarkedPlaylist) + "#" +
                                         std::to_string(found.mMarkedEntry);
    const std::string edited = NameOf(found.mEdited.mPack, found.mEdited.mName, found.mEdited.mFactory) +
                               (found.mEdited.mPlaylistPreset != 0 ? " (an entry)" : "");
    if (loaded.mKind == SLoaded::EKind::kEntry)
    {
        const std::string expected = "entry " + std::to_string(loaded.mPlaylist) + "#" + std::to_string(loaded.mEntry);
        if (marked != expected)
            return Broken(kCurrentEntry, expected + " marked", marked);
        // The position alone is not enough: what is loaded must also be a playlist's preset and
        // carry the entry's name.
        if (found.mEdited.mPlaylistPreset == 0 || found.mEdited.mName != loaded.mName)
            return Broken(kCurrentEntry, "the entry " + loaded.mName + " loaded", edited);
        return std::nullopt;
    }
    if (found.mMarkedPlaylist >= 0)
        return Broken(kCurrentEntry, "none marked", marked);
    // Only a loaded preset is compared by name, pack and factory flag. For any remaining kind it
    // is enough that nothing is marked.
    if (loaded.mKind == SLoaded::EKind::kPreset &&
        (found.mEdited.mPlaylistPreset != 0 || found.mEdited.mName != loaded.mName ||
         found.mEdited.mPack != loaded.mPack || found.mEdited.mFactory != loaded.mFactory))
        return Broken(kCurrentEntry, NameOf(loaded.mPack, loaded.mName, loaded.mFactory) + " loaded", edited);
    return std::nullopt;
}

std::optional<SBroken> CheckProjects(const SState& model, const SFound& found)
{
    std::vector<std::string> projects = found.mProjects;
    // The order in which the product gives its projects does not matter. Only this side is sorted,
    // so the model's names have to come in ascending order.
    std::sort(projects.begin(), projects.end());
    if (projects != ProjectNames(model))
        return Broken(kProjects, Joined(ProjectNames(model)), Joined(projects));
    if (found.mCurrentProject != model.mCurrentProject)
        return Broken(kProjects, "current project '" + model.mCurrentProject + "'", "'" + found.mCurrentProject + "'");
    return std::nullopt;
}
// The names of the steps' pool only: the shipped configurations are not the model's.
std::vector<std::string> PoolNames(const std::set<std::string>& names)
{
    std::vector<std::string> pool;
    for (uint32_t i = 0; i < 3; ++i)
        if (names.count(MidiConfigNameOf(i)))
            pool.push_back(MidiConfigNameOf(i));
    return pool;
}

// The list and the assignments are checked in every state. What is expected of the user file
// depends on the model: nothing when it is behind, unchanged text when it is damaged, otherwise
// the model's configurations.
std::optional<SBroken> CheckMidi(const SState& model, const SFound& found)
{
    if (PoolNames(found.mMidiConfigs) != PoolNames(model.mMidiConfigs))
        return Broken(kMidi, "in the list " + Joined(PoolNames(model.mMidiConfigs)), Joined(PoolNames(found.mMidiConfigs)));
    if (std::optional<SBroken> broken = CheckMidiAssignments(model, found))
        return broken;
    if (model.mMidiFileBehind)
        return std::nullopt;
    if (model.mMidiFileDamaged)
    {
        // The damaged text must be found exactly as it was, so a product that rewrites or repairs
        // the file breaks this. The report is cut to 200 characters.
        if (found.mMidiFileText != kDamagedMidiFile)
            return Broken(kMidi, "the damaged user file unchanged", found.mMidiFileText.substr(0, 200));
        // While the user file is damaged, the configurations it would have held are expected
        // beside it.
        if (PoolNames(found.mMidiConfigsBeside) != PoolNames(model.mMidiConfigsInFile))
            return Broken(kMidi, "beside the damaged user file " + Joined(PoolNames(model.mMidiConfigsInFile)),
                          Joined(PoolNames(found.mMidiConfigsBeside)));
        return std::nullopt;
    }
    if (PoolNames(found.mMidiConfigsInFile) != PoolNames(model.mMidiConfigsInFile))
        return Broken(kMidi, "in the user file " + Joined(PoolNames(model.mMidiConfigsInFile)),
                      found.mMidiFileRead ? Joined(PoolNames(found.mMidiConfigsInFile)) : "no file read");
    return std::nullopt;
}
} // namespace

// Goes from the model to the archives only, so an archive the model does not know is not reported.
// CheckInvariants does not include this check; it has to be called on its own.
std::optional<SBroken> CheckStoredProjects(const SState& model, const SFound& found)
{
    for (const auto& [name, playlists] : model.mProjects)
    {
        const auto stored = found.mStoredProjects.find(name);
        const std::string expected = PlaylistsText(playlists);
        // A missing archive gets a text no playlist list can equal, so it is broken even for an
        // empty project, whose text is "[]".
        const std::string held = stored == found.mStoredProjects.end() ? "no readable archive"
                                                                        : PlaylistsText(stored->second);
        if (held != expected)
            return Broken(kProjects, "the stored project '" + name + "' holding " + expected, held);
    }
    return std::nullopt;
}

// Returns the first broken invariant in the order listed. The braced list is built before the loop
// starts, so every check in it runs even when an earlier one has failed; a check therefore cannot
// count on another having passed.
std::optional<SBroken> CheckInvariants(const SState& model, const SFound& found, const std::string& presetsRoot)
{
    // While the model says the rows are behind, only playlists, projects and MIDI are compared.
    // The checks of rows, the list, the loaded entry, types, filters and project files are left
    // out.
    if (model.mRowsBehind)
        for (const auto& check : {CheckPlaylists(model, found), CheckProjects(model, found), CheckMidi(model, found)})
            if (check)
                return check;
    if (model.mRowsBehind)
        return std::nullopt;
    // The files and rows come first, so a preset missing there is reported as such and not as the
    // wrong list that follows from it.
    for (const auto& check : {CheckFilesAreRows(model, found, presetsRoot), CheckTheList(model, found),
                              CheckPlaylists(model, found), CheckCurrentEntry(model, found),
                              CheckProjects(model, found), CheckMidi(model, found),
                              CheckInfoAndFilters(model, found), CheckProjectFiles(model, found)})
        if (check)
            return check;
    return std::nullopt;
}
} // namespace LibraryModel
#endif
