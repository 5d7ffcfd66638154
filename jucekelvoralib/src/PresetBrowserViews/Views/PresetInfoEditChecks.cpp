// The checks of an info edit, in a fixed order; the first that refuses answers.

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoEditChecks.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanRecords.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>

namespace JuceKelvoraLib
{
namespace
{
// Decides whether an edit may be written by asking a lookup about rows and files, without changing
// either. CheckInfoEdit takes one of two paths: a selection moved to a new bank is judged preset
// by preset in MoveCollides, and any other edit by its single probe identity. ControllerLookup
// answers from the controller's database and the preset folders. The order of the checks decides
// which message the user sees, since later ones are not reached after a refusal.
constexpr const char* kCanceled = "Action canceled";
constexpr const char* kExistingText = "You are trying to update to an existing preset.\nOperation not permitted.";

// Names and banks become file and folder names.
bool IsUsableName(const std::string& name)
{
    return IsValidPresetFileName(name) && IsSafeNameComponent(name);
}

SInfoEditRefusal BankRefused()
{
    return {1, kCanceled, "This bank name is not allowed."};
}

bool IsBankRefused(const PresetDataId& probe)
{
    // "Factory" is reserved: a probe that is not factory may not use it as its bank, though the
    // name itself is usable.
    return !IsUsableName(probe.mPack) || (!probe.mFactory && probe.mPack == "Factory");
}

// A selection moved into one bank: each preset must arrive where no preset is, the
// other moved ones included.
bool MoveCollides(const SInfoEditCheckInput& input, IInfoEditLookup& lookup)
{
    // The bank is left out of the key because all moved presets get the same one.
    std::set<std::tuple<int32_t, bool, std::string>> arriving;
    for (const std::string& key : input.mShown.presetKeys)
    {
        if (key.empty())
            continue;
        const std::string path = lookup.PathOfKey(key);
        std::optional<PresetDataId> moved = path.empty() ? std::nullopt : lookup.IdentityAtPath(path);
        // A key without a path or a stored identity cannot be compared, so it is passed over and
        // does not refuse the move.
        if (!moved)
            continue;
        // Only the bank is replaced. Each preset keeps its own name and instrument, and its own
        // factory flag outside sound-design mode.
        moved->mPack = input.mProbe.mPack;
        if (input.mSoundDesign)
            moved->mFactory = true;
        // Two presets "Pad" from banks A and B, with the same instrument and factory flag, both
        // arrive as "Pad" in bank C. The second emplace fails, although C may hold no "Pad" yet.
        if (!arriving.emplace(moved->mInstrumentIndex, moved->mFactory, moved->mName).second)
            return true;
        if (lookup.HasVisibleMatch(*moved) || !lookup.ExistingFileOf(*moved).empty())
            return true;
    }
    return false;
}

class ControllerLookup : public IInfoEditLookup
{
public:
    // Keeps a reference, so the controller must outlive the lookup.
    explicit ControllerLookup(PresetBrowserController& controller) : mController(controller) {}

    std::string PathOfKey(const std::string& key) override
    {
        std::string path;
        // The key is bound as a number, so "12" looks for 12. The path stays empty when no row
        // matches.
        mController.GetModel().mDatabase.ExecuteText("SELECT file_path FROM Preset_Id WHERE key_id = ?", &path,
                                                     {static_cast<int64_t>(std::atoll(key.c_str()))});
        return path;
    }
    std::optional<PresetDataId> IdentityAtPath(const std::string& path) override
    {
        PresetDataId id = mController.GetPresetIdByFilePath(path);
        // An empty name is read as no identity found.
        if (id.mName.empty())
            return std::nullopt;
        return id;
    }
    bool HasVisibleMatch(const PresetDataId& id) override { return !mController.FindPresetFilePath(id, true).empty(); }
    std::string ExistingFileOf(const PresetDataId& id) override
    {
        constexpr auto kInstruments = static_cast<int32_t>(PresetBrowserController::kAllInstruments);
        // Checked before the cast, so an index outside the catalogue never becomes an
        // InstrumentId.
        if (id.mInstrumentIndex < 0 || id.mInstrumentIndex >= kInstruments)
            return std::string();
        const std::string instrument = GetInstrumentFullName(static_cast<InstrumentId>(id.mInstrumentIndex));
        if (!IsSafePresetPathComponent(instrument))
            return std::string();
        const std::string path = GetPresetPackFolderName(id, mController.GetDatabaseFolder() + "/" + instrument);
        std::error_code error;
        // With the error code, a failed query does not throw; it counts as no file.
        return !path.empty() && std::filesystem::exists(path, error) ? path : std::string();
    }
    bool IsSameFile(const std::string& first, const std::string& second) override
    {
        std::error_code error;
        // Compares the files themselves, not their spelling, so two ways of writing one path count
        // as the same file. An error answers false.
        return std::filesystem::equivalent(Resolved(first), Resolved(second), error);
    }

private:
    // Rows may hold a path relative to the presets folder, written with a leading "/".
    std::string Resolved(const std::string& path) const
    {
        std::error_code error;
        // A path that exists is kept. Otherwise "/Piano/a" gets the presets folder in front, and
        // its own slash joins the two.
        if (!path.empty() && path[0] == '/' && !std::filesystem::exists(path, error))
            return mController.GetDatabaseFolder() + path;
        return path;
    }

    PresetBrowserController& mController;
};
} // namespace

std::optional<SInfoEditRefusal> CheckInfoEdit(const SInfoEditCheckInput& input, IInfoEditLookup& lookup)
{
    const PresetDataId& probe = input.mProbe;
    const SPresetInfoFields& shown = input.mShown;
    if (!input.mMultiple)
    {
        if (IsBankRefused(probe))
            return BankRefused();
        if (!IsUsableName(probe.mName))
            return SInfoEditRefusal{2, kCanceled, "This preset name is not allowed."};
    }
    else if (probe.mPack != PresetInfoViewer::kMultipleSelection && probe.mPack != shown.packName)
    {
        if (IsBankRefused(probe))
            return BankRefused();
        if (MoveCollides(input, lookup))
            return SInfoEditRefusal{3, "Overwriting",
                                    "You are trying to move a multiple selection, but one of the preset is already "
                                    "existing.\nOperation not permitted."};
        // Each moved preset was looked up under its own name; the checks below know only the
        // probe's single name.
        return std::nullopt;
    }

    const bool visible = lookup.HasVisibleMatch(probe);
    if (!probe.mName.empty() && !probe.mPack.empty() && !visible)
    {
        // Any file there but the shown preset's own, listed or not.
        const std::string existing = lookup.ExistingFileOf(probe);
        // Only a single shown preset has a file of its own here. For several it stays empty, and
        // any existing file refuses.
        const std::string own =
            shown.presetKeys.size() == 1 && !shown.presetKeys[0].empty() ? lookup.PathOfKey(shown.presetKeys[0]) : "";
        // Renaming "pad" to "Pad" on a disk that ignores case finds the preset's own file, which
        // is allowed.
        if (!existing.empty() && (own.empty() || !lookup.IsSameFile(existing, own)))
            return SInfoEditRefusal{4, "Overwriting (Case-Sensitive)", kExistingText};
    }
    if (input.mSoundDesign && !shown.viewerFlagA && visible)
        return SInfoEditRefusal{5, "Overwriting (SD Mode)",
                                "You are trying to save a modified USER preset under a FACTORY preset with the SAME "
                                "PRESET and BANK name.\nOperation not permitted."};
    // A visible match is accepted only when it has the name and bank of the preset being edited,
    // as when just the comment changes.
    if (visible && (probe.mName != input.mEdited.mName || probe.mPack != input.mEdited.mPack))
        return SInfoEditRefusal{6, "Overwriting", kExistingText};
    return std::nullopt;
}

std::unique_ptr<IInfoEditLookup> MakeInfoEditLookup(PresetBrowserController& controller)
{
    return std::make_unique<ControllerLookup>(controller);
}
} // namespace JuceKelvoraLib
