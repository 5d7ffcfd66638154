#pragma once

// Whether an edit typed into the info viewer may be written: the name and bank must be usable
// and no shown preset may land on another preset's file. Decided before any file is touched,
// from the edit's identity (the probe) and what the lookup answers.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetInfoFields.h"

#include <memory>
#include <optional>
#include <string>

namespace JuceKelvoraLib
{
class PresetBrowserController;

struct SInfoEditRefusal
{
    int mCheck = 0;
    std::string mTitle;
    std::string mText;
};

// What the checks ask of the database and the preset tree.
class IInfoEditLookup
{
public:
    virtual ~IInfoEditLookup() = default;
    // The file of the row with that key; "" when no row answers.
    virtual std::string PathOfKey(const std::string& key) = 0;
    // The stored identity of the row with that file; nullopt when there is none.
    virtual std::optional<PresetDataId> IdentityAtPath(const std::string& path) = 0;
    // Whether the browser lists a preset of that identity.
    virtual bool HasVisibleMatch(const PresetDataId& id) = 0;
    // The identity's file when it exists in the tree, listed or not; "" otherwise.
    virtual std::string ExistingFileOf(const PresetDataId& id) = 0;
    virtual bool IsSameFile(const std::string& first, const std::string& second) = 0;
};

struct SInfoEditCheckInput
{
    // The edit's name and bank, the shown presets' instrument, factory in sound-design mode.
    PresetDataId mProbe;
    SPresetInfoFields mShown;
    PresetDataId mEdited;
    bool mMultiple = false;
    bool mSoundDesign = false;
};

// nullopt when the edit may be written.
std::optional<SInfoEditRefusal> CheckInfoEdit(const SInfoEditCheckInput& input, IInfoEditLookup& lookup);

// The lookup over the controller's database and its presets folder.
std::unique_ptr<IInfoEditLookup> MakeInfoEditLookup(PresetBrowserController& controller);
} // namespace JuceKelvoraLib
