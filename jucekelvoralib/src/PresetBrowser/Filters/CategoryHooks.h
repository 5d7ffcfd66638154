#pragma once

// What a filter category (SmartFilledController.h) asks of the browser that owns it.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Database;
class FilterCategories;
class IBrowserView;
class IPresetManager;
class SmartFilledController;

class ICategoryHooks
{
public:
    // Instrument key 62 stands for every instrument, mode 2 for both.
    static constexpr uint32_t kAllInstruments = 62;
    static constexpr int kAllModes = 2;

    virtual ~ICategoryHooks() = default;
    // The browser's connection, which the value lists and descriptions are read on.
    virtual Database& GetBrowserDatabase() = 0;
    // Null before a view is attached.
    virtual IBrowserView* GetBrowserView() const = 0;
    // The category's selection changed.
    virtual void OnFilterChanged(SmartFilledController* controller) = 0;
    virtual IPresetManager* GetPresetManager() const = 0;
    // Shows the active filters as chips.
    virtual void UpdateResultList() = 0;
    virtual void Refilter(bool rebuild, bool selectCurrent) = 0;
    // The browser's categories, the other ones included.
    virtual FilterCategories& Categories() = 0;
    // kind 0: factory packs, 1: user packs, other: all.
    virtual std::vector<std::string> BuildPacksQuery(int kind) = 0;

    // --- A bank's deletion.
    virtual std::vector<PresetDataId> QueryPresetNames(int mode, const std::string& pack, int bank,
                                                       const std::string& type, uint32_t instrumentKey) = 0;
    virtual std::string FindPresetFilePath(const PresetDataId& id, bool matchFactory) = 0;
    virtual bool DeletePresetAtPath(const std::string& path) = 0;
    virtual std::string GetDatabaseFolder() const = 0;
    // The rows no preset file is left for go, on the browser's connection.
    virtual void CleanOrphanRows() = 0;
    virtual void UpdateSmartFilledControllers(bool refilter) = 0;
};
} // namespace JuceKelvoraLib
