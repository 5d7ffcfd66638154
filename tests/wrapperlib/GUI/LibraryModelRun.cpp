// A run of library steps against the product, checked against the model after each.

#include "LibraryModelRun.h"

#include "LibraryModelFaults.h"
#include "LibraryModelInvariants.h"
#include "LibraryModelObserve.h"
#include "LibraryModelRules.h"
#include "LibraryModelRulesFilters.h"
#include "LibraryModelRulesGestures.h"
#include "LibraryModelRulesProjectFiles.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "LibraryModelRulesInstances.h"
#include "LibraryModelRulesMidi.h"
#include "LibraryModelRunInstances.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
// Runs a sequence of library steps twice, in the product and in a plain model, and reports the
// first step after which the two disagree. RunSequence starts both from the shipped library. For a
// step that applies, DoInProduct acts on the product with names looked up in the state before the
// step, then Apply moves the model on. A step without a fault must finish without an unexpected
// popup and pass Check. A step with a fault goes to CheckFaultedStep, which may replace the model
// by the state the product was found in, so that both enter the next step level.
SPresetName NameOf(const SPreset& preset)
{
    return {preset.mPack, preset.mName, preset.mFactory};
}

// Does the step in the product; false when the product refused it or did not finish it.
bool DoInProduct(LibraryModelProduct& product, const SState& before, const SStep& step)
{
    // StepEntry or EntryAt fills both. They stand left of the && in the cases below, so the
    // product is not called with indexes that were not found.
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
        // Its row clicked (it loads), the name typed into the info panel and applied.
        return product.EditInfo(NameOf(*UserPresetAt(before, step.mA)), EInfoField::kName, PresetNameOf(step.mB));
    case EStepKind::kRenameWhileEntryLoaded:
        return product.Rename(NameOf(*UserPresetAt(before, step.mA)), PresetNameOf(step.mB));
    case EStepKind::kRenameToTakenName:
        // Done when refused.
        return !product.Rename(NameOf(*UserPresetAt(before, step.mA)), UserPresetAt(before, step.mB)->mName);
    // The lock has to make the rename fail, so the product's answer is turned round: true means
    // refused. The delete below does the same, while the favourite passes the answer on as it is.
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
        return product.DeleteThroughPopup(NameOf(*UserPresetAt(before, step.mA)));
    case EStepKind::kLoad:
        return product.Load(NameOf(*PresetAt(before, step.mA)));
    case EStepKind::kNext:
    case EStepKind::kNextBesidePlaylistCopies:
    {
        // The model works out where the step leads, on a copy because before must stay the state
        // that the outcome is compared with. The product's call is then given the preset the model
        // arrived at. kPrevious works the same way.
        SState after = before;
        Apply(after, step);
        return product.Next({after.mLoaded.mPack, after.mLoaded.mName, after.mLoaded.mFactory});
    }
    case EStepKind::kAddToPlaylist:
        // With three playlists an mB of 7 gives index 1. With none the index is 0, which keeps the
        // modulo from dividing by zero.
        return product.AddToPlaylist(NameOf(*PresetAt(before, step.mA)),
                                     before.mPlaylists.empty() ? 0 : step.mB % before.mPlaylists.size(),
                                     kFirstPlaylistName);
    case EStepKind::kNewPlaylist:
        return product.NewPlaylist(ProjectNameOf(step.mA));
    case EStepKind::kReorder:
    {
        // mB and mC are both positions in the playlist that mA picks: 5 and 2 in a playlist of
        // four entries become 1 and 2. There must be a playlist and it must have an entry, or a
        // modulo here divides by zero.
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
        // The answer is 0 for an even mB and 1 for an odd one. It is handed over whether or not
        // AsksToSaveFirst expects the question.
        return product.NewProjectThroughPrompt(ProjectNameOf(step.mA), SaveQuestionAnswer(step));
    case EStepKind::kSaveProject:
        return product.SaveProject();
    case EStepKind::kLoadProject:
    {
        // Indexed exactly as in AsksToSaveFirst, so that both mean the same project: an mA of 5
        // with three names is the one at 2. If one of them changed alone, the model would expect
        // the question for a project other than the one loaded.
        const std::vector<std::string> names = ProjectNames(before);
        return product.LoadProjectThroughPrompt(names[step.mA % names.size()], SaveQuestionAnswer(step));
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
    case EStepKind::kPrevious:
    {
        SState after = before;
        Apply(after, step);
        return product.Previous({after.mLoaded.mPack, after.mLoaded.mName, after.mLoaded.mFactory});
    }
    case EStepKind::kDeleteThroughPopup:
        return product.DeleteThroughPopup(NameOf(*UserPresetAt(before, step.mA)));
    case EStepKind::kEditInfo:
        // mB chooses the field and mC its content, drawn from the preset names when the field is
        // the name and from the info texts otherwise.
        return product.EditInfo(NameOf(*UserPresetAt(before, step.mA)), InfoFieldOf(step.mB),
                                InfoFieldOf(step.mB) == EInfoField::kName ? PresetNameOf(step.mC)
                                                                           : InfoTextOf(step.mC));
    case EStepKind::kDatabaseDeletedBehind:
        return product.DeleteDatabaseAndRestart();
    case EStepKind::kDatabaseDamagedBehind:
        return product.DamageDatabaseAndRestart();
    case EStepKind::kLinkedPackAwayForAStart:
        return product.LinkedPackAwayForAStart(kLinkedPackName);
    case EStepKind::kRenamePlaylist:
        return product.RenamePlaylist(step.mA % before.mPlaylists.size(), RenamedPlaylistNameOf(step.mB));
    case EStepKind::kDeletePlaylist:
        return product.DeletePlaylist(step.mA % before.mPlaylists.size());
    case EStepKind::kSaveProjectAs:
        return product.SaveProjectAs(ProjectNameOf(step.mA));
    case EStepKind::kRenameProject:
        return product.RenameProject(ProjectNameOf(step.mA));
    case EStepKind::kDeleteProject:
        return product.DeleteProject(OtherProject(before, step.mA));
    case EStepKind::kRenameEntry:
        return EntryAt(before, step.mA, playlist, entry) &&
               product.RenameEntry(playlist, entry, RenamedEntryNameOf(step.mB));
    case EStepKind::kExportImportProject:
    {
        const std::string name = ProjectNames(before)[step.mA % before.mProjects.size()];
        return product.ExportAndImportProject(name, ImportedProjectName(before, name));
    }
    case EStepKind::kMoveEntryAcross:
        return EntryAt(before, step.mA, playlist, entry) &&
               product.MoveEntry(playlist, entry, step.mB % before.mPlaylists.size());
    case EStepKind::kFilterBank:
        return product.ClickFilterValue("Packs Filter", FilterValueOf(before, step));
    case EStepKind::kFilterType:
        return product.ClickFilterValue("Types Filter", FilterValueOf(before, step));
    case EStepKind::kSearch:
        return product.Search(SearchTextOf(step.mA));
    case EStepKind::kClearFilters:
        return product.ClearFilters();
    case EStepKind::kEditType:
        return product.EditType(NameOf(*UserPresetAt(before, step.mA)), TypeNameOf(step.mB));
    case EStepKind::kEditTypeOfTwo:
        return product.EditTypeOfTwo(NameOf(*UserPresetAt(before, step.mA)), NameOf(*UserPresetAt(before, step.mB)),
                                     TypeNameOf(step.mC));
    case EStepKind::kAddToFullPlaylist:
        return product.AddToFullPlaylist(NameOf(*PresetAt(before, step.mA)), kPlaylistCapacity);
    case EStepKind::kFavoritesFirst:
        return product.ToggleListHeaderButton("PRL Header Favorites Button");
    case EStepKind::kFeaturedFirst:
        return product.ToggleListHeaderButton("PRL Header Featured Button");
    case EStepKind::kLearnMidiControl:
        return product.LearnMidiControl(MidiKnobOf(step.mA), MidiControllerOf(step.mB));
    case EStepKind::kRelearnMidiControl:
    {
        // The lookup supplies the knob to learn again. The controller it finds is not passed on,
        // as RelearnController picks the one the knob goes to.
        int controller = -1;
        SMidiAssignment assignment;
        return MidiAssignmentAt(before, step.mA, controller, assignment) &&
               product.LearnMidiControl(assignment.mKnob, RelearnController(before, step));
    }
    case EStepKind::kRemoveMidiAssignment:
    case EStepKind::kSwitchMidiAssignmentMode:
    {
        int controller = -1;
        SMidiAssignment assignment;
        if (!MidiAssignmentAt(before, step.mA, controller, assignment))
            return false;
        // The product is told the mode to end in, not to toggle: an assignment the model holds as
        // absolute is set to relative.
        return step.mKind == EStepKind::kRemoveMidiAssignment
                   ? product.RemoveMidiAssignment(controller)
                   : product.SetMidiAssignmentRelative(controller, !assignment.mRelative);
    }
    case EStepKind::kOpenInstanceBeside:
        return product.OpenInstanceBeside();
    case EStepKind::kCloseInstanceBeside:
        return product.CloseInstanceBeside();
    // BesideBaseStep gives the step to run in these kinds' place, and the call back into this
    // function takes that step's case while the second instance is the one acted on. The names
    // still come from the same before.
    case EStepKind::kBesideSaveAs:
    case EStepKind::kBesideRenameInInfo:
    case EStepKind::kBesideDeleteThroughPopup:
    case EStepKind::kBesideFavorite:
    case EStepKind::kBesideAddToPlaylist:
    case EStepKind::kBesideSaveMidiConfig:
        // As the first would do it, in the second's editor; no step refreshes the other's.
        return product.InInstanceBeside([&] { return DoInProduct(product, before, BesideBaseStep(step)); });
    case EStepKind::kDragToPlaylist:
    case EStepKind::kDragTwoToPlaylist:
    {
        std::vector<SPresetName> clicked;
        for (const SPreset* preset : ClickedForDrag(before, step))
            clicked.push_back(NameOf(*preset));
        return product.DragToPlaylist(clicked, DropPlaylistOf(before, step));
    }
    case EStepKind::kFilterBankAlso:
        return product.ClickFilterValue("Packs Filter", FurtherFilterValueOf(before, step), true);
    case EStepKind::kFilterTypeAlso:
        return product.ClickFilterValue("Types Filter", FurtherFilterValueOf(before, step), true);
    case EStepKind::kExportProject:
        return product.ExportProjectThroughMenu(before.mCurrentProject, SaveQuestionAnswer(step));
    case EStepKind::kImportProject:
    {
        const std::string name = ExportedProjectOf(before, step);
        return product.ImportProjectThroughMenu(name, ImportedProjectName(before, name));
    }
    }
    // A kind without a case counts as not done, so a run without a fault breaks at that step
    // instead of passing over it.
    return false;
}

// Declared ahead because CheckFaultedStep calls it and is defined first.
std::optional<SBroken> Check(LibraryModelProduct& product, const SState& model, size_t step);

// Shrink compares this text to decide whether two runs fail alike. The invariant that broke is
// added to it in brackets, while the step and the popup go into the expected text, where they do
// not disturb that comparison.
constexpr const char* kToldAndKept = "I9 a failure is told and nothing was lost";

// After a step that ran with a fault: done as the model says with no popup, or told in the
// popup with everything as before (what is loaded as before or as the step's clicks left it),
// also after a restart. The model goes on from what the product did.
std::optional<SBroken> CheckFaultedStep(LibraryModelProduct& product, SState& model, const SState& before,
                                        const SStep& step, bool done, const std::string& popup, size_t index)
{
    // What the stored projects hold tells a failure that kept a save the user asked for from
    // one that kept nothing: the rest of the product may look the same after either.
    SFound stored;
    // Read once, before any state is tried, so that each candidate is compared with the same
    // stored projects and the later restart cannot change them.
    ObserveStoredProjects(product, stored);
    // Despite its name it returns what is broken, and nothing when the state fits. The stored
    // projects are compared only after Check has passed, and the index is set by hand because
    // CheckStoredProjects is not given it.
    const auto holds = [&](const SState& state) {
        std::optional<SBroken> broken = Check(product, state, index);
        if (!broken && (broken = CheckStoredProjects(state, stored)))
            broken->mStep = index;
        return broken;
    };
    // Silence is accepted only together with success: a step that failed without a popup is broken
    // at once, whatever state the library is in.
    if (popup.empty())
    {
        if (!done)
            return SBroken{index, kToldAndKept, Describe(step) + " done, or a popup naming the failure",
                           "not done, and no popup"};
        // The model has already taken the step in RunSequence, so this asks for the complete
        // result. The run then goes on without the restart that a popup brings.
        return holds(model);
    }
    // What the popup may leave: all as before, as the step's clicks left it before its write, or,
    // where the popup says a file could not take a change that is kept (in the library, or
    // in the instance until its close writes it), all done with that file behind.
    std::vector<SState> candidates{before, before};
    // The first candidate stays exactly as before. This one differs from it in what is loaded, for
    // a step that loaded its preset before it failed.
    candidates[1].mLoaded = model.mLoaded;
    if (const std::optional<SState> clicked = BeforeTheWrite(before, step))
        candidates.push_back(*clicked);
    // The first letter is left out so that the text matches with a capital or a small t.
    if (popup.find("he change is kept") != std::string::npos)
    {
        candidates.push_back(model);
        candidates.back().mPlaylistsFileBehind = true;
        candidates.back().mMidiFileBehind = true;
    }
    // A preset saved whose row the library could not take: the file is there, the next scan
    // lists it.
    if (popup.find(" is written, but ") != std::string::npos)
    {
        candidates.push_back(model);
        candidates.back().mRowsBehind = true;
    }
    // The unchanged state is tried first, which is why the loop starts at 1. The loop stops at the
    // first candidate that fits, because clearing broken ends it. If none fits, broken still holds
    // the difference from the unchanged state, and that is what gets reported.
    SState kept = before;
    std::optional<SBroken> broken = holds(kept);
    for (size_t c = 1; broken && c < candidates.size(); ++c)
        if (!holds(candidates[c]))
        {
            kept = candidates[c];
            broken.reset();
        }
    if (broken)
        return SBroken{index, std::string(kToldAndKept) + " (" + broken->mInvariant + ")",
                       "as before the popup \"" + popup + "\": " + broken->mExpected, broken->mFound};
    // A restart shows whether the state that was accepted is also what the product stored, and not
    // just what its running editor displays. It carries no fault of its own.
    const SStep restart{EStepKind::kRestart, 0, 0, 0, EFault::kNone};
    if (!product.Restart())
        return SBroken{index, kToldAndKept, "a restart after the popup \"" + popup + "\"", "no start"};
    // The model must take the same restart before it is compared, or it would still expect what
    // belonged to the session that ended.
    Apply(kept, restart);
    if (std::optional<SBroken> after = Check(product, kept, index))
        return SBroken{index, std::string(kToldAndKept) + " (" + after->mInvariant + ")",
                       "as before the popup \"" + popup + "\", after a restart: " + after->mExpected, after->mFound};
    // Replaces the model in which the step was fully done. After a save that failed with a popup
    // and left nothing, for example, later steps are chosen and checked against a library without
    // that preset, already restarted.
    model = kept;
    return std::nullopt;
}

std::optional<SBroken> Check(LibraryModelProduct& product, const SState& model, size_t step)
{
    // CheckInvariants compares the model with a fresh observation of the product and is not told
    // the step, so the index is added afterwards. RunSequence and Shrink rely on it to know where
    // the sequence broke.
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
    // The bank is the name of the folder that holds the file, and the preset's name is the whole
    // file name. The order in which files come is unspecified, so nothing may depend on the order
    // of mPresets. A missing folder throws here, before the product is started.
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(shipped / "Factory"))
        if (file.is_regular_file())
        {
            model.mPresets.push_back(
                {file.path().parent_path().filename().string(), file.path().filename().string(), true, false, {}});
            // What the search and the type filter read: the comment, the type, the tags.
            JuceKelvoraLib::PresetDataId id;
            // When the file cannot be read the preset stays in the model, with its comment, type
            // and tags unset, which stands for unknown and not for empty.
            if (JuceKelvoraLib::ReadPresetId(file.path().string(), id, JuceKelvoraLib::EStoredNames::kKeepFile))
            {
                // The state holds tags sorted, so that the order a file lists them in makes no
                // difference to a comparison.
                std::sort(id.mTags.begin(), id.mTags.end());
                SetInfo(model.mPresets.back(), {id.mComment, id.mType, id.mTags});
            }
        }
    // A file that does not open raises no error here: the text stays empty and the model has no
    // featured presets.
    std::ifstream stream(shipped / "presets.featured.xml");
    std::stringstream text;
    text << stream.rdbuf();
    // Kept in a variable because the regex iterator below points into this string, and a temporary
    // would be gone while it is still being read.
    const std::string xml = text.str();
    // The featured file lists the last shown first.
    const std::regex item("path=\"/Vexo V/Factory/([^/\"]+)/([^/\"]+)\"");
    // Inserting at the front turns the order round: a file that lists A, B, C gives C, B, A, the
    // order in which they are shown. Each item becomes "pack/name" from the two captured parts.
    for (std::sregex_iterator it(xml.begin(), xml.end(), item), end; it != end; ++it)
        model.mFeatured.insert(model.mFeatured.begin(), (*it)[1].str() + "/" + (*it)[2].str());
    // Comes last because it takes its information from the presets filled in above.
    model.mEdited = DefaultInfo(model);
    return model;
}

std::optional<SBroken> RunSequence(LibraryModelProduct& product, const std::vector<SStep>& steps)
{
    SState model = ShippedLibrary();
    if (!product.StartOnFreshLibrary())
        return SBroken{0, "the start", "a first start with its editor", "none"};
    // The fresh library is checked before any step, so that a fault in the start is not blamed on
    // the first step. The prefix keeps it apart from the same invariant broken by step 0, also for
    // Shrink.
    if (std::optional<SBroken> broken = Check(product, model, 0))
    {
        broken->mInvariant = "at the start: " + broken->mInvariant;
        return broken;
    }
    for (size_t i = 0; i < steps.size(); ++i)
    {
        // A step that makes no sense in the current state is passed over in both product and
        // model. Shrink depends on this, since leaving out one step can take away what a later one
        // needs. The index still counts skipped steps, so it is a position in the sequence as it
        // was given.
        if (!Applies(model, steps[i]))
            continue;
        // VEXO_LIBRARY_TRACE=1 names each step that runs, before it runs.
        if (std::getenv("VEXO_LIBRARY_TRACE") != nullptr)
            std::fprintf(stderr, "step %zu: %s\n", i, Describe(steps[i]).c_str());
        // Taken before the model moves on: DoInProduct resolves its names in it, and
        // CheckFaultedStep falls back to it when the step failed.
        const SState before = model;
        // Declared outside the block because the block ends the life of the injected fault. The
        // popup is read and the checks are made after that.
        bool done = false;
        {
            // A step that asks takes its fault when the user confirms.
            const bool atConfirm = TakesFaultAtConfirm(steps[i].mKind);
            InjectedFault fault(product, atConfirm ? EFault::kNone : steps[i].mFault);
            // A fault that could not be set up skips the step before either side has taken it, so
            // product and model stay level.
            if (!fault.IsSet())
                continue;
            // The step's fault goes one of two ways, through the object above or through this
            // call, and the other one is given kNone.
            product.SetFaultAtConfirm(atConfirm ? steps[i].mFault : EFault::kNone);
            // What the product throws at the test is what a view's guard logs, told to no one.
            try
            {
                done = DoInProduct(product, before, steps[i]);
            }
            catch (const std::exception& thrown)
            {
                // The exception stops here, so that EndFaultAtConfirm below still runs and the
                // step goes on to be judged as not done.
                std::fprintf(stderr, "%s threw at the test: %s\n", Describe(steps[i]).c_str(), thrown.what());
                done = false;
            }
            product.EndFaultAtConfirm();
        }
        const std::string popup = product.TakePopupText();
        // Done even when the step failed in the product: CheckFaultedStep needs the finished state
        // as well as the one before, to tell which of them the product is in.
        Apply(model, steps[i]);
        if (steps[i].mFault != EFault::kNone)
        {
            if (std::optional<SBroken> broken = CheckFaultedStep(product, model, before, steps[i], done, popup, i))
                return broken;
            // Both instances show what the library keeps before the next step, which may be
            // the other's (a user beside a list not yet followed sees it within a poll).
            if (model.mBesideLive && !model.mRowsBehind)
                if (std::optional<SBroken> broken = AwaitBothInstancesFollow(product, model, i))
                    return broken;
            // CheckFaultedStep has already judged the popup and the result. The checks below would
            // take the popup of an injected fault for a break.
            continue;
        }
        // A refusal's own operation closes the popup that tells it; any other popup tells a
        // failure where none was made.
        if (!popup.empty() && !IsRefusal(steps[i].mKind))
            return SBroken{i, "I7 success is done", Describe(steps[i]) + " done, no popup", "the popup \"" + popup + "\""};
        // For a refusal, done means that the product refused, so a false here says that it carried
        // the step out. The two messages differ for that reason.
        if (!done)
            return IsRefusal(steps[i].mKind)
                       ? SBroken{i, "I7 success is done", Describe(steps[i]) + " refused, nothing changed",
                                 "done (reported so, or its file gone)"}
                       : SBroken{i, "I7 success is done", Describe(steps[i]) + " done", "the product did not finish it"};
        // One instance learns of the other's change with a delay, so both are given time to catch
        // up before the library is checked.
        if (model.mBesideLive)
            if (std::optional<SBroken> broken = AwaitBothInstancesFollow(product, model, i))
                return broken;
        if (std::optional<SBroken> broken = Check(product, model, i))
            return broken;
    }
    return std::nullopt;
}
} // namespace LibraryModel
#endif
