// The inputs of the exports, the text files, and the four exports that write one text file.

#include "jucekelvoralib/src/sounddesign/PackExports.h"
#include "jucekelvoralib/src/sounddesign/PackExportFiles.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"

#include "basictools/StringUtils.h"

#include <filesystem>
#include <locale>
#include <map>
#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// Every bank, user and factory alike.
constexpr int kExportAnyBank = 2;

double ExportShareOf(double whole, size_t count)
{
    // Progress for one of count items when the whole loop is worth whole: 0.25 over 50 presets
    // gives 0.005. An empty list gives 0, and its loop adds nothing.
    return count == 0 ? 0.0 : whole / static_cast<double>(count);
}

void ReadExportListedPresets(SExportInputs& inputs)
{
    // Reads preset files, so it is called inside the job, where the wait does not hold up the
    // window; a pack snapshot is used as it was taken.
    if (inputs.mSnapshot.mResultList)
        ReadResultListPresets(inputs.mSnapshot);
}
} // namespace

std::string ExportFilePath(const std::string& folder, const std::string& name)
{
    return JoinPresetPath(folder, {name});
}

std::string WriteErrorText(const std::string& path)
{
    return "Error when writing file " + std::filesystem::path(path).filename().string();
}

// A refused name leaves mPath empty and mFile without a value, so OpenOrReport has to return true
// before Line, FinishOrReport or Stop may be called.
ExportTextFile::ExportTextFile(const std::string& folder, const std::string& name) : mPath(ExportFilePath(folder, name))
{
    if (!mPath.empty())
        mFile.emplace(mPath);
}

bool ExportTextFile::OpenOrReport(SJob& job) const
{
    if (mFile && mFile->IsOpen())
        return true;
    job.SetStatus("Error when trying to open file", SoundDesignerModeController::kStatusError);
    return false;
}

void ExportTextFile::Line(const std::string& text)
{
    std::ostream& out = mFile->Stream();
    out << text << '\n';
    out.flush();
}

bool ExportTextFile::FinishOrReport(SJob& job)
{
    if (mFile->Commit())
        return true;
    job.SetStatus(WriteErrorText(mPath), SoundDesignerModeController::kStatusError);
    return false;
}

void ExportTextFile::Stop()
{
    if (mFile->Replaces())
        mFile->Discard();
    else
        mFile->Commit();
}

std::string ExportPackName(const SPackSnapshot& snapshot)
{
    // Callers append their own ending: a pack "Abc" gives "Abc.csv", "Abc_COMMENTS.txt" or
    // "Abc_info.yml".
    return snapshot.mResultList ? std::string() : snapshot.mPack;
}

// Gathers what the chosen export needs from the window and the database, so that its job can work
// on copies. It reads the controller's own lists and so has to run on the message thread, before
// the job starts. Fields that the chosen export does not use stay at their defaults.
SExportInputs TakeExportInputs(SoundDesignerModeController& controller, EPackExport which, std::time_t now)
{
    SExportInputs inputs;
    inputs.mNow = now;
    // The table and in-app exports read preset files through this member, so another reader can be
    // put in its place without touching them.
    inputs.mReadPreset = [](const std::string& path, PresetData& preset) {
        return ReadPresetFile(path, preset, false, false, true);
    };
    switch (which)
    {
    case EPackExport::kTable:
    case EPackExport::kInApp:
        inputs.mSnapshot = controller.MakePackSnapshot();
        break;
    case EPackExport::kComments:
    case EPackExport::kDescriptor:
        // These two take their presets from the database, in every mode, bank and instrument, not
        // from a window snapshot. The pack is stored first because the query below and later
        // ExportPackName read it from there.
        inputs.mSnapshot.mPack = controller.GetSelectedPack();
        inputs.mPackPresets = BrowserControllerOf(*controller.mPresetManager)
                                  .QueryPresetNames(PresetBrowserController::kAllModes, inputs.mSnapshot.mPack,
                                                    kExportAnyBank, "", PresetBrowserController::kAllInstruments);
        break;
    case EPackExport::kSpellIssues:
        break;
    }
    inputs.mFolder = controller.GetExportFolder();
    if (which == EPackExport::kSpellIssues)
    {
        // Looked up with find, so that a window without spelling warnings gets no empty list for
        // that kind.
        const auto found = controller.mWarnings.mResults.find(kCommentSpellCheck);
        if (found != controller.mWarnings.mResults.end())
            for (const PresetCheckResult& result : found->second)
                inputs.mSpellIssues.push_back(result.mMessage);
    }
    if (which == EPackExport::kInApp)
    {
        // Errors on hand before the export count against it: the run then closes with the error
        // status even if it finds nothing new.
        inputs.mHadErrors = !controller.mErrors.mResults.empty();
        inputs.mSamplesFolder = controller.mPresetManager->GetUserSamplesFolder();
    }
    return inputs;
}

// Writes one line per readable preset. The first six columns come from the listed record; the file
// is read for the styles alone, and a preset whose file cannot be read gets no line.
SoundDesignerModeController::Job ExportPackTable(SExportInputs inputs)
{
    return [inputs = std::move(inputs)](SJob& job) mutable {
        job.SetStatus("Exporting to CSV", SoundDesignerModeController::kStatusSuccess);
        ReadExportListedPresets(inputs);
        ExportTextFile file(inputs.mFolder, ExportPackName(inputs.mSnapshot) + ".csv");
        if (!file.OpenOrReport(job))
            return;
        file.Line("Preset,Designer,Bank,Instrument,Type,Comment,Styles");
        const std::vector<PresetDataId>& presets = inputs.mSnapshot.mPresets;
        const double share = ExportShareOf(1.0, presets.size());
        for (size_t i = 0; i < presets.size(); ++i)
        {
            // mPaths runs parallel to mPresets; where it is shorter, the reader gets an empty path
            // instead of an access past the end.
            const std::string path = i < inputs.mSnapshot.mPaths.size() ? inputs.mSnapshot.mPaths[i] : std::string();
            PresetData record;
            if (!inputs.mReadPreset(path, record))
                continue;
            if (job.IsCancelRequested())
            {
                file.Stop();
                job.SetProgress(1.0);
                job.SetStatus("Export cancelled", SoundDesignerModeController::kStatusBusy);
                return;
            }
            const PresetDataId& id = presets[i];
            std::string comment = id.mComment;
            // A comma in the comment would start a new column, so "Warm, slow" is written as "Warm
            // slow".
            StringUtils::ReplaceAll(comment, ",", "");
            std::string line = id.mName + "," + id.mSoundDesigner + "," + id.mPack + "," +
                               GetInstrumentName(static_cast<InstrumentId>(id.mInstrumentIndex)) + "," + id.mType +
                               "," + comment;
            // The styles take as many columns as they need: categories holding Warm and Dark, then
            // Long, add ", Warm,Dark, Long" to the line.
            for (const auto& [category, values] : record.mId.mCharacteristics)
                line += ", " + stlutils::join(values.begin(), values.end(), ",");
            file.Line(line);
            job.AddProgress(share);
        }
        if (!file.FinishOrReport(job))
            return;
        job.SetStatus("Successfully exported to CSV", SoundDesignerModeController::kStatusSuccess);
    };
}

SoundDesignerModeController::Job ExportPresetComments(SExportInputs inputs)
{
    return [inputs = std::move(inputs)](SJob& job) {
        job.SetStatus("Exporting comments to text", SoundDesignerModeController::kStatusSuccess);
        ExportTextFile file(inputs.mFolder, ExportPackName(inputs.mSnapshot) + "_COMMENTS.txt");
        if (!file.OpenOrReport(job))
            return;
        const double share = ExportShareOf(1.0, inputs.mPackPresets.size());
        for (const PresetDataId& id : inputs.mPackPresets)
        {
            file.Line("[" + id.mName + "] " + id.mComment);
            file.Line("");
            job.AddProgress(share);
        }
        // Set outright, because rounded shares need not add up to exactly 1 and an empty pack adds
        // none.
        job.SetProgress(1.0);
        if (!file.FinishOrReport(job))
            return;
        job.SetStatus("Successfully exported comments to text", SoundDesignerModeController::kStatusSuccess);
    };
}

// Writes the messages that TakeExportInputs copied, one to a line, under a fixed name whatever the
// pack. With no messages the result is an empty file, which replaces that of an earlier run.
SoundDesignerModeController::Job ExportSpellIssues(SExportInputs inputs)
{
    return [inputs = std::move(inputs)](SJob& job) {
        job.SetStatus("Exporting spell issues to text", SoundDesignerModeController::kStatusSuccess);
        ExportTextFile file(inputs.mFolder, "preset_spell_issues.txt");
        if (!file.OpenOrReport(job))
            return;
        for (const std::string& message : inputs.mSpellIssues)
            file.Line(message);
        job.SetProgress(1.0);
        if (!file.FinishOrReport(job))
            return;
        job.SetStatus("Successfully exported spell issues to text", SoundDesignerModeController::kStatusSuccess);
    };
}

// Works from the pack's database records and reads no preset file. It passes over the list four
// times, for designers, names, types and instruments, each pass worth a quarter of the progress; a
// further pass would need the shares divided anew.
SoundDesignerModeController::Job ExportPackDescriptor(SExportInputs inputs)
{
    return [inputs = std::move(inputs)](SJob& job) {
        job.SetStatus("Exporting to .Yaml", SoundDesignerModeController::kStatusBusy);
        const std::string pack = ExportPackName(inputs.mSnapshot);
        const std::vector<PresetDataId>& presets = inputs.mPackPresets;
        const double share = ExportShareOf(0.25, presets.size());
        // A designer already met, also as part of a longer name, is not listed again.
        std::string designers;
        for (const PresetDataId& id : presets)
        {
            // Presets by Foo, Bar and Foo give "Foo , Bar , ": the separator after the last name
            // stays in the written field. A preset without a designer adds nothing.
            if (!id.mSoundDesigner.empty() && designers.find(id.mSoundDesigner) == std::string::npos)
                designers += id.mSoundDesigner + " , ";
            job.AddProgress(share);
        }
        ExportTextFile file(inputs.mFolder, pack + "_info.yml");
        if (!file.OpenOrReport(job))
            return;
        // The literals are wrapped in std::string because a braced list in a range for needs one
        // type, and the joined entries are strings already. The empty one writes a blank line.
        for (const std::string& line :
             {std::string("---"), std::string("  product_id: TBD"), std::string("  slug: TBD"),
              std::string("  is_inapp: true"), "  name: " + pack, std::string("  baseline: TBD"),
              std::string("  intro_phrase: TBD"), "  sound_designer: " + designers,
              "  preset_count: " + std::to_string(presets.size()), std::string("  price: 500"),
              std::string("  title_color: 0xFFFF0000"), std::string("  bg_color: 0xFF0000FF"),
              std::string("  description: TBD"), std::string(), std::string("  previewable: ")})
            file.Line(line);
        for (int item = 0; item < 5; ++item)
            file.Line("    - ");
        file.Line("");
        file.Line("  all_presets: ");
        for (const PresetDataId& id : presets)
        {
            file.Line("    - " + id.mName);
            job.AddProgress(share);
        }
        file.Line("");
        // Grouped by the stored text in byte order, written in lower case.
        std::map<std::string, size_t> types;
        for (const PresetDataId& id : presets)
        {
            ++types[id.mType];
            job.AddProgress(share);
        }
        file.Line("  sounds_distribution: ");
        // Three presets of type "Pad" and two of "pad" stay two entries, both written as "pad",
        // with nb 3 and then nb 2.
        for (const auto& [type, count] : types)
        {
            file.Line("    - type: " + StringUtils::StringToLower(type, std::locale()));
            file.Line("      nb: " + std::to_string(count));
        }
        file.Line("");
        // Keyed by the index, so the entries come in ascending index order, not in the order of
        // their slugs.
        std::map<int32_t, size_t> instruments;
        for (const PresetDataId& id : presets)
        {
            ++instruments[id.mInstrumentIndex];
            job.AddProgress(share);
        }
        file.Line("  plugins_distribution: ");
        for (const auto& [instrument, count] : instruments)
        {
            file.Line("    - slug: " + GetInstrumentUrlName(static_cast<InstrumentId>(instrument)));
            file.Line("      nb: " + std::to_string(count));
        }
        file.Line("");
        file.Line("  demo_songs: ");
        file.Line("    - title:");
        file.Line("      file:");
        job.SetProgress(1.0);
        if (!file.FinishOrReport(job))
            return;
        job.SetStatus("Successfully exported to .YAML", SoundDesignerModeController::kStatusSuccess);
    };
}

// The in-app export alone takes the controller, since its commit adds to the window's errors; the
// text exports need nothing beyond inputs.
SoundDesignerModeController::Job MakePackExport(SoundDesignerModeController& controller, EPackExport which,
                                                SExportInputs inputs)
{
    switch (which)
    {
    case EPackExport::kTable:
        return ExportPackTable(std::move(inputs));
    case EPackExport::kComments:
        return ExportPresetComments(std::move(inputs));
    case EPackExport::kSpellIssues:
        return ExportSpellIssues(std::move(inputs));
    case EPackExport::kDescriptor:
        return ExportPackDescriptor(std::move(inputs));
    case EPackExport::kInApp:
        // Leaves the switch for the return at the end, so that the function returns a job on every
        // path.
        break;
    }
    return ExportPackToInAppFormat(controller, std::move(inputs));
}
} // namespace JuceKelvoraLib::SoundDesignManager
