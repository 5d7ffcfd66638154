// The interface for each part of the one object that answers the browser's parts
// (BrowserHooks.h), and the row writers the views, the playlists and the tests reach
// through the browser. The result query's side is PresetBrowserResultQuery.cpp.

#include "jucekelvoralib/src/PresetBrowser/Controller/BrowserHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

namespace JuceKelvoraLib
{
uint32_t PresetBrowserController::addPresetFromFile(Database& database, const PresetDataId& id,
                                                    const std::string& path, uint64_t time, bool ownTransaction,
                                                    bool hideInBrowser)
{
    return mRowWriter.addPresetFromFile(database, id, path, time, ownTransaction, hideInBrowser);
}

uint32_t PresetBrowserController::AddOrUpdatePresetRow(Database& database, const PresetDataId& id,
                                                       const std::string& path, uint64_t time, bool ownTransaction)
{
    return mRowWriter.AddOrUpdatePresetRow(database, id, path, time, ownTransaction);
}

int64_t PresetBrowserController::GetOrAddTypeKey(Database& database, const std::string& type)
{
    return mRowWriter.GetOrAddTypeKey(database, type);
}

int64_t PresetBrowserController::GetOrAddSubtypeKey(Database& database, const std::string& subtype,
                                                    const std::string& type)
{
    return mRowWriter.GetOrAddSubtypeKey(database, subtype, type);
}

int64_t PresetBrowserController::GetOrAddPackKey(Database& database, const std::string& pack, bool factory)
{
    return mRowWriter.GetOrAddPackKey(database, pack, factory);
}

void PresetBrowserController::InsertTags(Database& database, const std::vector<std::string>& tags)
{
    mRowWriter.InsertTags(database, tags);
}

void PresetBrowserController::LinkPresetToTags(Database& database, const std::vector<std::string>& tags,
                                               const std::string& key, bool ownTransaction)
{
    mRowWriter.LinkPresetToTags(database, tags, key, ownTransaction);
}

void PresetBrowserController::linkPresetToCharacteristics(
    Database& database, const std::map<std::string, std::vector<std::string>>& characteristics,
    const std::string& key, bool ownTransaction)
{
    mRowWriter.linkPresetToCharacteristics(database, characteristics, key, ownTransaction);
}

void PresetBrowserController::LinkPresetToMetadata(Database& database, const std::string& key,
                                                   const std::map<std::string, std::string>& metadata)
{
    mRowWriter.LinkPresetToMetadata(database, key, metadata);
}

int32_t PresetBrowserController::GetPresetKeyForPath(Database& database, const std::string& path)
{
    return mRowWriter.GetPresetKeyForPath(database, path);
}

std::string PresetBrowserController::GetPresetPath(Database& database, const std::string& key)
{
    return mRowWriter.GetPresetPath(database, key);
}

template <class IHooks> IHooks& PresetBrowserController::HooksAs()
{
    return *mHooks;
}
// The parts' interfaces, instantiated here where the object is complete.
template IPresetRowLookups& PresetBrowserController::HooksAs<IPresetRowLookups>();
template IResultQueryHooks& PresetBrowserController::HooksAs<IResultQueryHooks>();
template ILibraryUpdateHooks& PresetBrowserController::HooksAs<ILibraryUpdateHooks>();
template ILibraryScanHooks& PresetBrowserController::HooksAs<ILibraryScanHooks>();
} // namespace JuceKelvoraLib
