// Export and import from the toolbar: the file dialogs (asynchronous, behind the chooser
// seam), the default file names, the wait and result messages, and the dispatch of an
// imported file by its extension to the SysEx, project, playlist archive and bundle roads.

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <set>

namespace JuceKelvoraLib
{
namespace
{
// Stands for a preset made of two instruments in ExportedInstrument, and also selects the presets
// and names the file in a bank export.
constexpr uint32_t kTransferInstrument = 51;
constexpr const char* kExportPresetError = "An error occured while exporting the preset(s).";
constexpr const char* kExportBankError = "An error occured while exporting the bank.";
constexpr const char* kImportError = "An error occured while importing ";

// Default file names keep only the characters a preset name may hold.
std::string FileNamePart(const std::string& text)
{
    std::string safe = text;
    // Replacement goes byte by byte, so the length stays the same and a multi-byte UTF-8 character
    // outside the set turns into several underscores.
    const std::string allowed = kPresetNameCharacters;
    for (char& c : safe)
        if (allowed.find(c) == std::string::npos)
            c = '_';
    return safe;
}

// The instrument a preset's export is named after: the parts' instrument for a host preset.
uint32_t ExportedInstrument(const PresetData& preset)
{
    const PresetDataId& id = preset.mId;
    const int32_t index = id.mInstrumentIndex;
    // Any index other than these three already names the instrument and is returned as it is. A
    // negative one becomes a very large unsigned number, which the range test in onExportPreset
    // then turns into an empty name.
    if (index != 1 && index != 50 && index != 60)
        return static_cast<uint32_t>(index);
    // Must precede the single-part tests, which would otherwise answer first. Index 60 in mode 1
    // with parts 3 and 7 gives 51; index 50 with the same parts goes on and gives 3.
    if (id.mMode == 1 && (index == 60 || index == 1) && id.mInstrumentPart1 != 0 && id.mInstrumentPart2 != 0)
        return kTransferInstrument;
    if (id.mInstrumentPart1 != 0)
        return id.mInstrumentPart1;
    if (id.mInstrumentPart2 != 0)
        return id.mInstrumentPart2;
    // Last resort when the id names no part. Two slots are required because the second is read
    // whenever the first holds 0.
    if (preset.mSlotIds.size() >= 2)
        return static_cast<uint32_t>(preset.mSlotIds[0].mInstrumentIndex != 0 ? preset.mSlotIds[0].mInstrumentIndex
                                                                               : preset.mSlotIds[1].mInstrumentIndex);
    return 0;
}

std::string FolderOf(const std::string& path)
{
    // Gives the bare name of the enclosing folder: "/music/Bank/a.syx" yields "Bank". The SysEx
    // import receives it along with the file.
    return juce::File(path).getParentDirectory().getFileName().toStdString();
}

void LogTransfer(const char* category, const std::string& text)
{
    CSingleton<CLog>::Instance()->Log(category, CLog::kError, LOG_SOURCE, " [Import] ", text);
}
} // namespace

std::string BrowserToolbarPreset::MakeExportFileName(const std::string& head, const std::string& name) const
{
    // Only head and name are cleaned; the timestamp and extension are added afterwards and stay
    // untouched. Head "X_Preset_" and name "Pad" give "X_Preset_Pad_", then the timestamp, a dot
    // and the extension, placed in the last used folder.
    std::string file = FileNamePart(head + name) + "_" + MakeTimestamp();
    if (!mExtension.empty())
        file += "." + mExtension;
    return mLastDirectory.getChildFile(file).getFullPathName().toStdString();
}

// Puts up the message that stays while the dialog and the transfer run. It does not close itself:
// a cancelled dialog, a failed launch and a complete export call CloseMessagePopup, and a
// successful import refills the same popup.
void BrowserToolbarPreset::ShowWait(const std::string& title, const std::string& message)
{
    if (mMessagePopupAlive == nullptr)
        return;
    mMessagePopup->ShowInfo();
    mMessagePopup->SetTitleText(title);
    mMessagePopup->SetMessage(message);
    mMessagePopup->SetButton(0, "Please wait", [] { return true; }, false, true);
    mMessagePopup->OpenComponent(std::string());
}

void BrowserToolbarPreset::CloseMessagePopup()
{
    if (mMessagePopupAlive != nullptr)
        mMessagePopup->CloseComponent(std::string());
}

// Opens the dialog and returns at once; onChosen runs later with the first chosen path. It must
// therefore capture by value whatever it needs from the caller's locals. An exception from it is
// logged with the request's title, and the user sees errorMessage.
void BrowserToolbarPreset::AskForFile(const SFileChooserRequest& request, const std::string& errorMessage,
                                      std::function<void(const std::string&)> onChosen)
{
    // Held in a member so that the chooser is still there when its dialog answers, and reused for
    // later requests.
    if (mFileChooser == nullptr)
        mFileChooser = CreateAsyncFileChooser();
    juce::Component::SafePointer<juce::Component> alive(this);
    const bool launched = mFileChooser->Launch(
        request, [this, alive, title = request.mTitle, errorMessage, onChosen](const std::vector<std::string>& paths) {
            // Tests the weak pointer before anything else, since the captured this dangles once
            // the toolbar has been deleted.
            if (alive == nullptr)
                return;
            // No path means the dialog was cancelled: the wait message goes away and no error is
            // shown.
            if (paths.empty())
            {
                CloseMessagePopup();
                return;
            }
            // Nothing may leave the dialog's callback: the host would end.
            const std::optional<std::string> failure = FailureOf([&] {
                // Stored before onChosen runs, so the next dialog starts in this folder even if
                // the transfer fails.
                mLastDirectory = juce::File(paths.front()).getParentDirectory();
                onChosen(paths.front());
            });
            if (failure)
            {
                CSingleton<CLog>::Instance()->Log("gui", CLog::kError, getName().toStdString(), " ",
                                                  title, ": ", *failure);
                ShowError(errorMessage);
            }
        });
    // Without a dialog the callback cannot be relied on to close the wait message, so it is closed
    // here.
    if (!launched)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "No file dialog could be opened for ",
                                          request.mTitle);
        CloseMessagePopup();
    }
}

// Last step of both exports: writes the presets and then settles what the popup shows. Names in
// leftOut do not stop the export; they are presets dropped earlier, reported once the rest has
// been written.
void BrowserToolbarPreset::ExportList(const std::string& target, std::vector<PresetData>& presets,
                                      const char* usage, const std::string& errorMessage,
                                      const std::vector<std::string>& leftOut)
{
    // Counted ahead of the write, so a failed export is part of the statistic too.
    mPresetManager.IncrementStatistic("Preset", usage);
    if (!mPresetManager.Export(target, presets))
    {
        // The manager may name the preset that stopped the export. If it does, the name is added
        // to the general message; if it is empty, the general message stands alone.
        const std::string& refused = mPresetManager.LastExportRefusal();
        ShowError(refused.empty() ? errorMessage
                                  : errorMessage + "\nThe preset \"" + refused +
                                        "\" could not be added to the bundle; nothing was written.");
        return;
    }
    if (leftOut.empty())
        return CloseMessagePopup();
    // Builds a quoted list such as "Pad", "Lead"; the wording around it switches between singular
    // and plural on the number of names.
    std::string names;
    for (const std::string& name : leftOut)
        names += (names.empty() ? "\"" : ", \"") + name + "\"";
    ShowError(std::string(leftOut.size() == 1 ? "The preset " : "The presets ") + names +
              (leftOut.size() == 1 ? " could not be read and is" : " could not be read and are") +
              " left out of " + target + "; the others are exported.");
}

void BrowserToolbarPreset::onExportPreset()
{
    const PresetData& edited = mPresetManager.GetEditedPreset().mPreset;
    const uint32_t instrument = ExportedInstrument(edited);
    // The range test protects the name lookup; an instrument number outside the table leaves the
    // head without a name, and the file name starts with "_Preset_".
    const std::string head = instrument < kInstrumentCount ? GetInstrumentName(instrument) : std::string();
    SFileChooserRequest request;
    request.mTitle = std::string("Export Preset ") + (edited.mId.mFactory ? "Factory" : "User") + "/" +
                     edited.mId.mPack + "/" + edited.mId.mName;
    request.mInitialLocation = MakeExportFileName(head + "_Preset_", edited.mId.mName);
    request.mWildcard = mPresetFilePattern;
    request.mFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                     juce::FileBrowserComponent::warnAboutOverwriting;
    ShowWait("Export Preset", "Exporting , please wait . . .");
    AskForFile(request, kExportPresetError, [this](const std::string& target) {
        // The edited preset is fetched again once the file is chosen, because the dialog does not
        // block. The export thus holds the state at that moment, while title and file name come
        // from the time of the click.
        std::vector<PresetData> presets{mPresetManager.GetEditedPreset().mPreset};
        ExportList(target, presets, "Export Preset", kExportPresetError);
    });
}

std::vector<PresetData> BrowserToolbarPreset::ReadBankPresets(const std::string& bank,
                                                              std::vector<std::string>& unread)
{
    // Returns the presets that could be read, in the order of the query, and appends the names of
    // the others to unread. One bad file thus does not stop the rest of the bank.
    PresetBrowserController& controller = Controller();
    // The same banks the menu lists: a listed bank is exported whole.
    const std::vector<PresetDataId> ids = controller.QueryPresetNames(
        PresetBrowserController::kAllModes, bank, ExportableBanksOrigin(), std::string(), kTransferInstrument);
    std::vector<PresetData> presets;
    presets.reserve(ids.size());
    for (const PresetDataId& id : ids)
    {
        const std::string path = controller.FindPresetPath(id, true);
        PresetData preset;
        // An unreadable file would travel as an empty preset: it stays behind, said once.
        if (path.empty() || !ReadPresetFile(path, preset, true, false, true))
        {
            // The log gets the path, or pack and name if no path was found, whereas unread takes
            // just the preset name for the user's message.
            CSingleton<CLog>::Instance()->Log("preset", CLog::kError, "Preset ",
                                              path.empty() ? id.mPack + "/" + id.mName : path, " could not be read");
            unread.push_back(id.mName);
            continue;
        }
        presets.push_back(std::move(preset));
    }
    return presets;
}

void BrowserToolbarPreset::onExportPack(const std::string& bank)
{
    const bool factory = mPresetManager.GetEditedPreset().mPreset.mId.mFactory;
    SFileChooserRequest request;
    request.mTitle = std::string("Export Bank ") + (factory ? "Factory" : "User") + "/" + bank;
    request.mInitialLocation = MakeExportFileName(GetInstrumentFullName(kTransferInstrument) + "_Bank_", bank);
    request.mWildcard = mPresetFilePattern;
    request.mFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                     juce::FileBrowserComponent::warnAboutOverwriting;
    ShowWait("Export Bank", "Exporting, please wait . . .");
    // The bank name is copied because the dialog answers after this function has returned. Reading
    // the presets waits until then too, so cancelling costs no file access.
    AskForFile(request, kExportBankError, [this, bank](const std::string& target) {
        std::vector<std::string> unread;
        std::vector<PresetData> presets = ReadBankPresets(bank, unread);
        // An empty bundle is no export: nothing is written and the user is told why.
        if (presets.empty())
        {
            CSingleton<CLog>::Instance()->Log("preset", CLog::kError, LOG_SOURCE, " [onExportPack] ",
                                              "No preset of the bank ", bank, " could be exported");
            ShowError("The bank " + bank + " holds no preset that can be exported.");
            return;
        }
        ExportList(target, presets, "Export Bank", kExportBankError, unread);
    });
}

std::string BrowserToolbarPreset::MakeImportFilter(const std::string& pattern) const
{
    // The pattern must be a complete wildcard list without a closing semicolon: "*.abc" becomes
    // "*.abc;*" plus the playlist extension, ";*.kplst;*.qdconcert" and, if a decoder is present,
    // ";*.syx".
    std::string filter = pattern + ";*" + JuceKelvoraLib::kPlaylistExtension + ";*.kplst;*.qdconcert";
    if (mPresetManager.HasSysExDecoder())
        filter += ";*.syx";
    return filter;
}

void BrowserToolbarPreset::Import(const std::string& pattern)
{
    SFileChooserRequest request;
    request.mTitle = "Import";
    request.mInitialLocation = mLastDirectory.getFullPathName().toStdString();
    request.mWildcard = MakeImportFilter(pattern);
    request.mFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    ShowWait("Import", "Importing, please wait . . .");
    AskForFile(request, "An error occured while importing.", [this](const std::string& path) {
        // On false ImportFile has already shown its own message, so nothing more is displayed
        // here.
        if (ImportFile(path))
            ShowImportSuccess();
    });
}

// Picks the road by extension and reports whether everything went in. Each false return follows a
// ShowError, so callers must not add a second message. An exception on the SysEx road is not
// caught here; through Import it ends in AskForFile.
bool BrowserToolbarPreset::ImportFile(const std::string& path)
{
    const juce::File file(path);
    // Lower case lets "BANK.SYX" take the same road as "bank.syx". The extension includes its dot,
    // as the comparisons expect.
    const std::string extension = file.getFileExtension().toLowerCase().toStdString();
    if (extension == ".syx")
    {
        std::vector<PresetData> presets;
        if (file.existsAsFile())
        {
            mPresetManager.IncrementStatistic("Preset", "Import Sysex");
            mPresetManager.ImportSysExFile(path, presets, FolderOf(path));
        }
        // An empty list is the sign of failure here, whether the file does not exist or yielded no
        // preset.
        if (presets.empty())
        {
            ShowError("The Sysex file could not be converted.");
            return false;
        }
        return true;
    }
    if (extension == ".kplst" || extension == ".qdconcert" || extension == JuceKelvoraLib::kPlaylistExtension)
    {
        PresetBrowserController& controller = Controller();
        bool imported = false;
        try
        {
            // The playlist extension is unpacked as an archive for the playlist controller; the
            // other two extensions go to the project controller.
            imported = extension == JuceKelvoraLib::kPlaylistExtension
                           ? ImportArchive(controller.GetPlaylistControllerObject(), path)
                           : controller.GetProjectController().ImportProject(path);
        }
        catch (const std::exception&)
        {
            // An archive the unpacker refuses: the user is told below, once.
            imported = false;
        }
        if (!imported)
        {
            ShowError(kImportError + path);
            LogTransfer("playlist", kImportError + path);
            return false;
        }
        return true;
    }
    std::vector<PresetData> presets;
    std::vector<std::string> refused;
    try
    {
        mPresetManager.IncrementStatistic("Preset", "Import Files");
        // The bundle reader hands each preset and its files to the manager through the callback
        // and collects the presets. Adding them to the database is a separate step that runs only
        // after the whole bundle has been read.
        const bool read = PresetBundle::Import(
            path, presets,
            [this](PresetData& preset, std::vector<FileToImport>& files) {
                return mPresetManager.ImportPresetFiles(preset, files, false);
            },
            mPresetManager.GetUserSamplesFolder());
        // A file that is no bundle, or one whose entries could not all be read: none of its
        // presets enters the library, so no half of it stays behind a success.
        if (!read)
        {
            ShowError(kImportError + path);
            LogTransfer("preset", kImportError + path + " : not every entry could be read");
            return false;
        }
        // Returns one line of text per preset that was not added; an empty result means all of
        // them were.
        refused = mPresetManager.AddPresetsToDataBase(presets, true);
    }
    catch (const std::exception& error)
    {
        // The user sees the short message with the path, while the reason carried by the exception
        // goes to the log alone.
        ShowError(kImportError + path);
        LogTransfer("preset", kImportError + path + " : " + error.what());
        return false;
    }
    // Fewer refusals than presets means at least one was added, so there is something to select.
    if (refused.size() < presets.size() && mSelectAfterImport)
    {
        // The set removes duplicates and sorts: presets from banks B, A and B select A and B.
        std::set<std::string> banks;
        for (const PresetData& preset : presets)
            banks.insert(preset.mId.mPack);
        Controller().Categories().SetSelectedPacks(std::vector<std::string>(banks.begin(), banks.end()), true);
    }
    // With 10 presets and 2 refusals the message opens with "8 of 10 presets imported" and then
    // gives one line per refusal. False is returned although 8 were added, so that the success
    // message does not replace this one.
    if (refused.empty())
        return true;
    // What was written stays; the rest is named with why.
    std::string text = std::to_string(presets.size() - refused.size()) + " of " + std::to_string(presets.size()) +
                       " presets imported. Not imported:";
    for (const std::string& line : refused)
        text += "\n" + line;
    ShowError(text);
    LogTransfer("preset", kImportError + path + " : " + text);
    return false;
}

// Turns the wait popup into the success message. The signal goes out when Ok is pressed, not when
// the import ends, so connected code hears of it only after the user has confirmed.
void BrowserToolbarPreset::ShowImportSuccess()
{
    if (mMessagePopupAlive != nullptr)
    {
        mMessagePopup->ShowInfo();
        mMessagePopup->SetTitleText("Import");
        mMessagePopup->SetMessage("Presets imported successfully.");
        mMessagePopup->SetButton(
            0, "Ok",
            [this] {
                mImportSuccessful.Emit(*this);
                return true;
            },
            true, true);
        mMessagePopup->OpenComponent(std::string());
    }
    // Runs with or without a popup and does not wait for Ok, so the result list is refreshed
    // straight away.
    Controller().Refilter(true, true);
}
} // namespace JuceKelvoraLib
