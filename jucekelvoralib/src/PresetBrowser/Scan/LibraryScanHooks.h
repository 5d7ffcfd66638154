#pragma once

// What the library scanner (LibraryScanner.h) asks of the browser beyond the row writer's
// lookups: the batch writer a derived browser may replace, the hook after the product's own
// folder, the news that the rows changed, the lookup tables and the instruments' condition.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ILibraryScanHooks
{
public:
    virtual ~ILibraryScanHooks() = default;
    // One batch's rows inside the caller's transaction; `keys` gains every Preset_Id key written.
    virtual void WriteScanBatch(Database& database, const ScanEntry* entries, size_t count, bool hideInBrowser,
                                std::vector<int64_t>& keys) = 0;
    // Run after the product's own folder was scanned.
    virtual void PostScanHook() = 0;
    // The preset rows changed as a whole; any thread.
    virtual void AnnouncePresetRowsChanged() = 0;
    virtual void RunVariationsPass(Database& database) = 0;
    // The lookup tables of one batch, in the order the preset rows need them.
    virtual void InsertLookupValues(Database& database, const ScanLookupValues& values) = 0;
    virtual std::string GetInstrumentCondition(const std::vector<std::string>& keys, bool withExclusion) const = 0;
};
} // namespace JuceKelvoraLib
