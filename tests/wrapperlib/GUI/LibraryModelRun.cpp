// A run of library steps against the product, checked against the model after each.

#include "LibraryModelRun.h"

#include "LibraryModelInvariants.h"
#include "LibraryModelObserve.h"
#include "LibraryModelRules.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
SPresetName NameOf(const SPreset& preset)
{
    return {preset.mPack, preset.mName, preset.mFactory};
}

// Does the step in the product; false when the product refused it or did not finish it.
bool DoInProduct(LibraryModelProduct& product, const SState& before, const SStep& step)
{
    size_t playlist = 0, entry = 0;
    switch (step.mKind)
    {
    case EStepKind::kSaveAs:
        return product.SaveAs({PackNameOf(step.mB), PresetNameOf(step.mA), false}, KnobValueOf(step.mC));
    case EStepKind::kSecondInstance:
    case EStepKind::kSecondInstanceInFirstSession:
        return product.SaveAsInSecondInstance({PackNameOf(step.mB), PresetNameOf(step.mA), false},
                                              KnobValueOf(step.mC));
    case EStepKind::kSave:
    case EStepKind::kSaveEntry:
        return product.Save(KnobValueOf(step.mC));
    case EStepKind::kRename:
    case EStepKind::kRenameWhileEntryLoaded:
        return product.Rename(NameOf(*UserPresetAt(before, step.mA)), PresetNameOf(step.mB));
    case EStepKind::kRenameToTakenName:
        // Done when refused.
        return !product.Rename(NameOf(*UserPresetAt(before, step.mA)), UserPresetAt(before, step.mB)->mName);
    case EStepKind::kRenameWhileDatabaseLocked:
        return !product.RenameWhileLocked(NameOf(*UserPresetAt(before, step.mA)), PresetNameOf(step.mB));
    case EStepKind::kDeleteWhileDatabaseLocked:
        return !product.DeleteWhileLocked(NameOf(*UserPresetAt(before, step.mA)));
    case EStepKind::kFavoriteWhileDatabaseLocked:
        return product.FavoriteWhileLocked(NameOf(*UserPresetAt(before, step.mA)));
    case EStepKind::kDeleteCutShortAfterSetAside:
        return product.DeleteCutShortAndRestart(NameOf(*UserPresetAt(before, step.mA)));
    case EStepKind::kMoveFromUnremovableBank:
        return product.MoveFromUnremovableBank(NameOf(*UserPresetAt(before, step.mA)), BankOf(step));
    case EStepKind::kMultiEdit:
    case EStepKind::kMultiEditWithHearts:
        return product.EditDesignerOfTwo(NameOf(*UserPresetAt(before, step.mA)), NameOf(*UserPresetAt(before, step.mB)),
                                         "Someone Else");
    case EStepKind::kMoveToBank:
    case EStepKind::kMoveToBankBesidePlaylistCopies:
    case EStepKind::kMoveToFactoryNamedBank:
        return product.MoveToBank(NameOf(*UserPresetAt(before, step.mA)), BankOf(step));
    case EStepKind::kFileChangedBehind:
        return product.RewriteBehindAndRestart(NameOf(*UserPresetAt(before, step.mA)), KnobValueOf(step.mC));
    case EStepKind::kFileRemovedBehind:
        return product.RemoveBehindAndRestart(NameOf(*UserPresetAt(before, step.mA)));
    case EStepKind::kFavorite:
        return product.ToggleHeart(NameOf(*UserPresetAt(before, step.mA)));
    case EStepKind::kFactoryFavorite:
        return product.ToggleHeart(NameOf(*FactoryPresetAt(before, step.mA)));
    case EStepKind::kDelete:
        return product.Delete(NameOf(*UserPresetAt(before, step.mA)));
    case EStepKind::kLoad:
        return product.Load(NameOf(*PresetAt(before, step.mA)));
    case EStepKind::kNext:
    case EStepKind::kNextBesidePlaylistCopies:
    {
        SState after = before;
        Apply(after, step);
        return product.Next({after.mLoaded.mPack, after.mLoaded.mName, after.mLoaded.mFactory});
    }
    case EStepKind::kAddToPlaylist:
        return product.AddToPlaylist(NameOf(*PresetAt(before, step.mA)),
                                     before.mPlaylists.empty() ? 0 : step.mB % before.mPlaylists.size(),
                                     kFirstPlaylistName);
    case EStepKind::kNewPlaylist:
        return product.NewPlaylist(ProjectNameOf(step.mA));
    case EStepKind::kReorder:
    {
        const size_t index = step.mA % before.mPlaylists.size();
        const size_t size = before.mPlaylists[index].mEntries.size();
        return product.Reorder(index, step.mB % size, step.mC % size);
    }
    case EStepKind::kLoadEntry:
        return StepEntry(before, step, playlist, entry) && product.LoadEntry(playlist, entry);
    case EStepKind::kRemoveEntry:
    case EStepKind::kRemoveLoadedEntry:
        return StepEntry(before, step, playlist, entry) && product.RemoveEntry(playlist, entry);
    case EStepKind::kNewProject:
    case EStepKind::kNewProjectOverLoadedEntry:
        return product.NewProject(ProjectNameOf(step.mA));
    case EStepKind::kSaveProject:
        return product.SaveProject();
    case EStepKind::kLoadProject:
    {
        const std::vector<std::string> names = ProjectNames(before);
        return product.LoadProject(names[step.mA % names.size()]);
    }
    case EStepKind::kLinkedPack:
        return product.LinkPackAndRestart(kLinkedPackName, PresetNameOf(step.mA), KnobValueOf(step.mC));
    case EStepKind::kSaveMidiConfig:
        return product.SaveMidiConfig(MidiConfigNameOf(step.mA));
    case EStepKind::kDeleteMidiConfig:
        return product.DeleteMidiConfig(MidiConfigNameOf(step.mA));
    case EStepKind::kSecondInstanceSavesMidiConfig:
        return product.SaveMidiConfigInSecondInstance(MidiConfigNameOf(step.mA));
    case EStepKind::kMidiFileDamagedBehind:
        return product.DamageMidiFileAndRestart(kDamagedMidiFile);
    case EStepKind::kRestart:
        return product.Restart();
    }
    return false;
}

std::optional<SBroken> Check(LibraryModelProduct& product, const SState& model, size_t step)
{
    std::optional<SBroken> broken =
        CheckInvariants(model, Observe(product), product.Manager().GetRootFolder());
    if (broken)
        broken->mStep = step;
    return broken;
}
} // namespace

SState ShippedLibrary()
{
    namespace fs = std::filesystem;
    SState model;
    const fs::path shipped = fs::path(VEXO_RESOURCES_DIR) / "presets" / "Vexo V";
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(shipped / "Factory"))
        if (file.is_regular_file())
            model.mPresets.push_back(
                {file.path().parent_path().filename().string(), file.path().filename().string(), true, false, {}});
    std::ifstream stream(shipped / "presets.featured.xml");
    std::stringstream text;
    text << stream.rdbuf();
    const std::string xml = text.str();
    // The featured file lists the last shown first.
    const std::regex item("path=\"/Vexo V/Factory/([^/\"]+)/([^/\"]+)\"");
    for (std::sregex_iterator it(xml.begin(), xml.end(), item), end; it != end; ++it)
        model.mFeatured.insert(model.mFeatured.begin(), (*it)[1].str() + "/" + (*it)[2].str());
    return model;
}

std::optional<SBroken> RunSequence(LibraryModelProduct& product, const std::vector<SStep>& steps)
{
    SState model = ShippedLibrary();
    if (!product.StartOnFreshLibrary())
        return SBroken{0, "the start", "a first start with its editor", "none"};
    if (std::optional<SBroken> broken = Check(product, model, 0))
    {
        broken->mInvariant = "at the start: " + broken->mInvariant;
        return broken;
    }
    for (size_t i = 0; i < steps.size(); ++i)
    {
        if (!Applies(model, steps[i]))
            continue;
        const SState before = model;
        const bool done = DoInProduct(product, before, steps[i]);
        Apply(model, steps[i]);
        if (!done)
            return IsRefusal(steps[i].mKind)
                       ? SBroken{i, "I7 success is done", Describe(steps[i]) + " refused, nothing changed",
                                 "done (reported so, or its file gone)"}
                       : SBroken{i, "I7 success is done", Describe(steps[i]) + " done", "the product did not finish it"};
        if (std::optional<SBroken> broken = Check(product, model, i))
            return broken;
    }
    return std::nullopt;
}
} // namespace LibraryModel
#endif
