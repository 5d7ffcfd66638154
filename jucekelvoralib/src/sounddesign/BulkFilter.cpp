// The parameter filter: the matching presets into the browser's result list and a CSV file.

#include "jucekelvoralib/src/sounddesign/BulkOperations.h"
#include "jucekelvoralib/src/sounddesign/PackExportFiles.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/ScopedViewUpdate.h"

#include "basictools/AtomicFileWriter.h"

#include <locale>
#include <sstream>
#include <utility>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// One hit of the filter. The path and value go into the CSV line; the id and path go into the
// browser row.
struct SFilterMatch
{
    PresetDataId mId;
    std::string mPath;
    float mValue = 0.0f;
};

// "Preset,Value" and a line per match; a name that would leave the folder writes nothing (and is
// no failure: the matches still show). False when the file could not be written whole (the
// earlier file then kept).
bool WriteFilterFile(const std::string& folder, const std::string& key, const std::vector<SFilterMatch>& matches)
{
    // An empty path is the sign that the key cannot be used as a file name inside the folder.
    const std::string path = ExportFilePath(folder, key + ".csv");
    if (path.empty())
        return true;
    std::ostringstream text;
    // A global locale with a decimal comma would turn 0.5 into "0,5" and split the value over two
    // columns.
    text.imbue(std::locale::classic());
    text << "Preset,Value\n";
    for (const SFilterMatch& match : matches)
        text << match.mPath << ',' << match.mValue << '\n';
    return WriteFileAtomically(path, text.str());
}

// The rows become the matches, the first flag set; the view is rebuilt once and recounted.
void ShowFilterMatches(PresetBrowserController& browser, const std::vector<SFilterMatch>& matches)
{
    PresetBrowserModel& model = browser.GetModel();
    // The rows are built completely before they replace the model's entries, so the model never
    // holds a half-filled list.
    std::vector<PresetBrowserEntry> rows;
    rows.reserve(matches.size());
    for (const SFilterMatch& match : matches)
    {
        PresetBrowserEntry row;
        row.id = match.mId;
        row.key = browser.RowWriter().GetPresetKeyForPath(model.mDatabase, match.mPath);
        row.filePath = match.mPath;
        row.featured = true;
        rows.push_back(std::move(row));
    }
    model.mEntries = std::move(rows);
    // An index still pending from the old rows would point at an unrelated preset in the new ones.
    model.mPendingIndex = -1;
    // While a view update is already running, no second one is opened inside it. The refresh of
    // the result list below runs in both cases.
    if (!browser.IsViewUpdateRunning())
    {
        const PresetBrowserController::ScopedViewUpdate updating(browser);
        if (IBrowserView* view = browser.GetBrowserView())
            view->UpdateView(false);
    }
    browser.RefreshResultListView();
}
} // namespace

BulkJob FilterPresetsByParameter(SoundDesignerModeController& controller, SBulkInputs inputs, std::string name,
                                 ParameterComparison comparison, float value)
{
    // The job keeps the controller by reference, so the controller must outlive it; the inputs and
    // the name are moved in and belong to the job. It is mutable because reading the result list's
    // presets changes the captured snapshot.
    return [&controller, inputs = std::move(inputs), name = std::move(name), comparison, value](SJob& job) mutable {
        job.SetStatus("Filtering all the presets for the parameter " + name, SoundDesignerModeController::kStatusBusy);
        if (inputs.mSnapshot.mResultList)
            ReadResultListPresets(inputs.mSnapshot);
        // The same key serves for the lookup in each preset and for the CSV's file name, so with
        // host multis the file carries the multi's key and not the plain name.
        const std::string key = inputs.mHostMulti ? HostMultiParameterKey(name) : name;
        std::vector<SFilterMatch> matches;
        const SPackSnapshot& snapshot = inputs.mSnapshot;
        for (size_t i = 0; i < snapshot.mPresets.size(); ++i)
        {
            // Paths run parallel to the presets by index; where the path list is shorter, the
            // entry gets an empty path.
            const std::string path = i < snapshot.mPaths.size() ? snapshot.mPaths[i] : std::string();
            // A fresh object for each entry, so that no value of the preset before can count as a
            // match for this one.
            PresetData preset;
            inputs.mReadPreset(path, preset);
            const auto found = preset.mValues.find(key);
            // A preset without the key is left out for every comparison, kNotEqual included: "not
            // equal to 0.5" lists only presets that have the parameter with another value.
            if (found != preset.mValues.end() && MatchesComparison(found->second, comparison, value))
                matches.push_back({snapshot.mPresets[i], path, found->second});
        }
        // Without a match the job ends here: the browser's rows and a CSV file from an earlier run
        // stay as they are.
        if (matches.empty())
        {
            job.SetStatus("No preset match", SoundDesignerModeController::kStatusBusy);
            return;
        }
        // The presets are read without the lock; it is taken once, for the file, the status and
        // the browser's rows together.
        job.WithMessageThreadLock([&] {
            if (WriteFilterFile(inputs.mExportFolder, key, matches))
                job.SetStatus(std::to_string(matches.size()) + " presets match. See the result list",
                              SoundDesignerModeController::kStatusSuccess);
            else
                job.SetStatus(std::to_string(matches.size()) + " presets match. See the result list. Error when "
                                  "writing file " + key + ".csv",
                              SoundDesignerModeController::kStatusError);
            // Runs after a failed write as well, since the matches themselves are good and the
            // status above points to the list.
            ShowFilterMatches(BrowserControllerOf(*controller.mPresetManager), matches);
        });
    };
}
} // namespace JuceKelvoraLib::SoundDesignManager
