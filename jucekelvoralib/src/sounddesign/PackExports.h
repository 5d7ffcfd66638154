#pragma once

// The Export tab's five jobs: the pack table, the comment list, the spell-issue list, the pack
// descriptor and the in-app pack with its bundle and zip. Each takes what it reads of the
// browser, the preferences and the results as values on the message thread when its button is
// clicked (TakeExportInputs), writes only into the export folder, and reports through the
// job's status and progress. The names it writes are made from the pack's and the presets'
// names, which come from shared files: a name that would leave the folder is refused.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
enum class EPackExport
{
    kTable,
    kComments,
    kSpellIssues,
    kDescriptor,
    kInApp,
};

struct SExportInputs
{
    // GetExportFolder() at the click.
    std::string mFolder;
    // The selected pack (kResultListName for the result list) and its current presets.
    SPackSnapshot mSnapshot;
    // The pack's presets of every instrument, ordered by lower-case name.
    std::vector<PresetDataId> mPackPresets;
    // The messages of the kind-32 warnings, in filing order.
    std::vector<std::string> mSpellIssues;
    // mErrors held results.
    bool mHadErrors = false;
    // The in-app export's stamp is this time's local time.
    std::time_t mNow = 0;
    // The only folder whose files the in-app pack copies.
    std::string mSamplesFolder;
    // How a preset file is read (the tests count or stop here).
    std::function<bool(const std::string& path, PresetData& preset)> mReadPreset;
};

// The name the export's files are made from: the pack's, or empty for the result list.
std::string ExportPackName(const SPackSnapshot& snapshot);

// "20240305_09h07": the local time's year, month, day, "_", hour, "h", minute.
std::string ExportStamp(std::time_t when);

// What the export reads, taken on the message thread; std::runtime_error without a browser.
SExportInputs TakeExportInputs(SoundDesignerModeController& controller, EPackExport which, std::time_t now);

// "Export to .CSV": pack + ".csv", one line per readable preset of the current list.
SoundDesignerModeController::Job ExportPackTable(SExportInputs inputs);
// "Export Comments": pack + "_COMMENTS.txt", "[name] comment" and an empty line per preset.
SoundDesignerModeController::Job ExportPresetComments(SExportInputs inputs);
// "Spell Issues": "preset_spell_issues.txt", one kind-32 message per line.
SoundDesignerModeController::Job ExportSpellIssues(SExportInputs inputs);
// "Export to Yaml": pack + "_info.yml".
SoundDesignerModeController::Job ExportPackDescriptor(SExportInputs inputs);
// "Export to InApp": pack + "_InApp"/stamp with the preset copies, their samples and the
// bundle, and pack + "_InApp.zip" of the whole folder. Its findings (kinds 22, 26 and 31)
// are appended to mErrors by the commit.
SoundDesignerModeController::Job ExportPackToInAppFormat(SoundDesignerModeController& controller,
                                                         SExportInputs inputs);

// The job of one export, made from its inputs.
SoundDesignerModeController::Job MakePackExport(SoundDesignerModeController& controller, EPackExport which,
                                                SExportInputs inputs);
} // namespace JuceKelvoraLib::SoundDesignManager
