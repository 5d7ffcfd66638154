#pragma once

// The library scanner's steps as its owner offers them to the update, the views, the
// sound-design mode and the tests, each on the connection it is given. A base of the owner,
// so the owner's header lists none of them; the owner answers which scanner they reach.

#include "jucekelvoralib/src/PresetBrowser/Scan/LibraryScanner.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class LibraryScanCalls
{
public:
    virtual ~LibraryScanCalls() = default;

    bool ScanLibrary(Database& database, bool synchronous) { return Scanner().ScanLibrary(database, synchronous); }
    void processPresetsFiles(Database& database, const std::string& instrumentFolder, bool skipWait,
                             KnownPresetFiles& known, const std::string& folderFilter, bool useTransactions,
                             bool hideInBrowser)
    {
        Scanner().processPresetsFiles(database, instrumentFolder, skipWait, known, folderFilter, useTransactions,
                                      hideInBrowser);
    }
    void updatePresetFromFile(Database& database, const PresetDataId& id, const std::string& key, int64_t time,
                              bool hideInBrowser)
    {
        Scanner().updatePresetFromFile(database, id, key, time, hideInBrowser);
    }
    int CleanOrphanRows(Database& database, bool ownTransaction)
    {
        return Scanner().CleanOrphanRows(database, ownTransaction);
    }
    void IncrementUpdateCounter(Database& database) { Scanner().IncrementUpdateCounter(database); }
    void UpdatePresetVariation(Database& database, const std::string& path)
    {
        Scanner().UpdatePresetVariation(database, path);
    }
    void RepairIncompleteRows(Database& database) { Scanner().RepairIncompleteRows(database); }

private:
    virtual LibraryScanner& Scanner() = 0;
};
} // namespace JuceKelvoraLib
