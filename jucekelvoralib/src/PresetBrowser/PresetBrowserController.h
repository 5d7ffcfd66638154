#pragma once

// The preset browser's controller until the browser and its database exist: it keeps the
// database path and the instrument names it was made for, and starts nothing.

#include "jucekelvoralib/src/PresetBrowser/IPresetBrowserController.h"

#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetManager;

class PresetBrowserController : public IPresetBrowserController
{
public:
    PresetBrowserController(std::string databasePath, IPresetManager* presetManager,
                            std::vector<std::string> instrumentNames)
        : mDatabasePath(std::move(databasePath)), mPresetManager(presetManager),
          mInstrumentNames(std::move(instrumentNames))
    {
    }

    IPlaylistController* GetPlaylistController() override { return nullptr; }
    void CreatePlaylistController() {}
    // The background initialisation (database status, featured list, preset scan).
    void Initialize(bool scan, bool notTestHarness, bool flag)
    {
        mInitializeArguments = {scan, notTestHarness, flag};
        mInitialized = true;
    }

    const std::string& GetDatabasePath() const { return mDatabasePath; }
    const std::vector<std::string>& GetInstrumentNames() const { return mInstrumentNames; }
    bool IsInitialized() const { return mInitialized; }

private:
    struct SInitializeArguments
    {
        bool mScan = false;
        bool mNotTestHarness = false;
        bool mFlag = false;
    };

    std::string mDatabasePath;
    IPresetManager* mPresetManager;
    std::vector<std::string> mInstrumentNames;
    SInitializeArguments mInitializeArguments;
    bool mInitialized = false;
};
} // namespace JuceKelvoraLib
