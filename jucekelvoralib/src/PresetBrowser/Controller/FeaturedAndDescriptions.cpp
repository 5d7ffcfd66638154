// Favourites written into the presets' info side files, the featured list and the value
// descriptions read into the database.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlValueGroups.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Preset/Files/PresetInfoFile.h"

#include "basictools/PathTools.h"
#include "basictools/XmlTools.h"

#include <fstream>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

// The "rootnode" of the file; null when it is missing or cannot be parsed (logged).
const XmlTools::Node* LoadRoot(const std::string& path, XmlTools::Document& document, std::string& text)
{
    // A missing file returns null without a log entry; only a file that exists but fails to load
    // is logged. The caller supplies document and text and keeps both alive for as long as it
    // walks the returned node.
    if (!PathTools::PathExists(path))
        return nullptr;
    try
    {
        return XmlTools::LoadRootNode(path, document, text, false);
    }
    catch (const std::exception& error)
    {
        LogDatabase(CLog::kError, "Cannot read ", path, ": ", error.what());
        return nullptr;
    }
}
} // namespace

// Copies the favourite flags of one instrument from the database to the side files. The keys are
// read into a list first, so no query is still open while paths are looked up and files written.
void PresetBrowserController::SaveFavoritesToInfoFiles(uint32_t instrumentKey)
{
    Database& database = mModel.mDatabase;
    std::vector<std::string> keys;
    database.ExecuteList("SELECT key_id FROM Preset_Id WHERE favorite = 1 and instrument_key = ?", &keys,
                         {static_cast<int64_t>(instrumentKey)});
    for (const std::string& key : keys)
    {
        const std::string path = RowWriter().GetPresetPath(database, key);
        PresetDataId id;
        // A preset without a stored path, or whose file cannot be read, is passed over and the
        // rest still get their flag.
        if (path.empty() || !mOptions.mReader->ReadPresetId(path, id))
            continue;
        // The other values come from the preset file just read; only the flag is set from the
        // database.
        id.mFavorite = true;
        // The side file's folders mirror the preset's; without them the flag would be lost.
        std::error_code error;
        // The error_code form does not throw, so a folder that cannot be created does not end the
        // loop for the remaining favourites.
        fs::create_directories(GetFactoryModifiedInfoPath(path).parent_path(), error);
        WriteFactoryModifiedInfo(path, id);
    }
}

// Saves the favourites once per product, with an empty info.txt as the sign that it has been done.
// For a database in folder P the sign is P/FactoryEdit/product/info.txt; while it exists, the
// product's own favourites are not written again by this step.
void PresetBrowserController::SaveFavoritesStep()
{
    const std::string presetsFolder = PathTools::GetParentPath(mDatabaseFilePath);
    const std::string editsFolder = presetsFolder + "/FactoryEdit";
    const std::string product = GetInstrumentFullName(mInstrumentKey);
    const std::string marker = editsFolder + "/" + product + "/info.txt";
    // A product with the same full name as key 60 also covers the other instruments that have a
    // name and a folder beside the database. The marker is not written until after this loop, so
    // on the first run each of them is saved. On later runs an instrument is saved only if it has
    // no info.txt of its own and its folder exists in the shared data.
    if (GetInstrumentFullName(60) == product)
        for (uint32_t key = 0; key < kInstrumentCount; ++key)
        {
            const std::string name = GetInstrumentFullName(key);
            if (name.empty() || !PathTools::PathExists(presetsFolder + "/" + name))
                continue;
            if (!PathTools::PathExists(marker))
                SaveFavoritesToInfoFiles(key);
            else if (!PathTools::PathExists(editsFolder + "/" + name + "/info.txt") &&
                     PathTools::PathExists(JuceKelvoraLib::GetSharedDataFolder() + "/" + kMakerFolderName + "/" + name))
                SaveFavoritesToInfoFiles(key);
        }
    if (PathTools::PathExists(marker))
        return;
    SaveFavoritesToInfoFiles(FindInstrumentIdByFullName(product));
    std::error_code error;
    fs::create_directories(fs::path(marker).parent_path(), error);
    // Written last: if saving throws, no marker is left and the next run does the whole step
    // again.
    std::ofstream(marker).close();
}

// Replaces the instrument's featured list with the one in its XML file. Each early return comes
// before the delete, so a missing folder, an unreadable file or a batch that cannot begin keeps
// the stored list.
void PresetBrowserController::UpdateFeatured(Database& database)
{
    // The canonical form of a folder that does not exist is an error: tested first.
    const std::string parent = PathTools::GetParentPath(mModel.mDatabasePath);
    if (!PathTools::PathExists(parent))
        return;
    const std::string presetsFolder = GetCanonicalPath(parent);
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = LoadRoot(
        presetsFolder + "/" + GetInstrumentFullName(mInstrumentKey) + "/" + GetFeaturedPresetsFileName(), document, text);
    if (root == nullptr)
        return;
    // Read whole before the old list goes: a broken item leaves the stored list as it was.
    std::vector<std::string> paths;
    // The item's path is appended to the presets folder with no separator added, so it has to
    // start with one: "/A/b" gives the folder followed by "/A/b".
    for (const XmlTools::Node* item = root->first_node("item"); item != nullptr; item = item->next_sibling("item"))
        paths.push_back(presetsFolder + XmlTools::GetRequiredAttributeValue(item, "path"));

    std::optional<Database::Transaction> transaction;
    if (mScanner.BeginBatch(transaction, database) != SQLITE_OK)
        return;
    // Limited to this instrument; the featured lists of others in the same table stay.
    database.executeValues("DELETE FROM Featured WHERE instrument_key = ?", {static_cast<int64_t>(mInstrumentKey)},
                           nullptr, nullptr);
    for (size_t i = 0; i < paths.size(); ++i)
    {
        std::vector<std::string> keys;
        database.ExecuteList("SELECT key_id FROM Preset_Id WHERE file_path = ?", &keys, {paths[i]});
        if (keys.empty())
        {
            LogDatabase(CLog::kError, "Preset " + paths[i] + " from presets.featured.xml not found in db.");
            continue;
        }
        // The index is the item's place in the file counted from 1, not a count of the rows
        // inserted. With three items of which the second is unknown to the database, the rows get
        // 1 and 3. If several presets share the path, the first key returned is used.
        database.executeValues("INSERT INTO Featured (instrument_key, preset_key, featured_idx) VALUES (?, ?, ?)",
                               {static_cast<int64_t>(mInstrumentKey), std::atoll(keys.front().c_str()),
                                static_cast<int64_t>(i + 1)},
                               nullptr, nullptr);
    }
    mScanner.CommitBatch(*transaction);
}

// Merges the XML file into the stored descriptions: known pairs of table name and value name get
// the new text, new pairs are added. Pairs the file no longer lists keep their rows.
void PresetBrowserController::UpdateDescriptions(Database& database)
{
    const std::string shared = GetSharedDataFolder();
    if (!PathTools::PathExists(shared))
        return;
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = LoadRoot(GetCanonicalPath(shared) + "/descriptions.xml", document, text);
    if (root == nullptr)
        return;
    struct SDescription
    {
        std::string mLabel;
        std::string mName;
        std::string mText;
    };
    std::vector<SDescription> items;
    // All items are read before the batch begins, so a missing attribute throws before anything is
    // written.
    for (const XmlTools::Node* item = root->first_node("item"); item != nullptr; item = item->next_sibling("item"))
        items.push_back({XmlTools::GetRequiredAttributeValue(item, "table_display_name"),
                         XmlTools::GetRequiredAttributeValue(item, "name"),
                         XmlTools::GetRequiredAttributeValue(item, "description")});

    std::optional<Database::Transaction> transaction;
    if (mScanner.BeginBatch(transaction, database) != SQLITE_OK)
        return;
    // A flat run of values, three per new row in the column order of the insert below; two new
    // items make six values. Adding a column means changing the order here, the statement and the
    // group size together.
    SqlValues added;
    for (const SDescription& item : items)
    {
        std::string key;
        // Looks only at stored rows. A new pair listed twice in the file is therefore collected
        // twice, and OR IGNORE skips whichever row would break a uniqueness rule of the table.
        database.ExecuteText("SELECT key_id FROM Descriptions WHERE table_display_name = ? AND name = ?", &key,
                             {item.mLabel, item.mName});
        if (!key.empty())
            database.executeValues("UPDATE Descriptions SET description = ? WHERE table_display_name = ? AND name = ?",
                                   {item.mText, item.mLabel, item.mName}, nullptr, nullptr);
        else
        {
            added.emplace_back(item.mLabel);
            added.emplace_back(item.mName);
            added.emplace_back(item.mText);
        }
    }
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO Descriptions (table_display_name, name, description) VALUES ", 3,
                     added);
    mScanner.CommitBatch(*transaction);
}
} // namespace JuceKelvoraLib
