#pragma once

// The preset manager every part of the system talks to about presets: it owns the edited
// preset (values, identity, slots, singles and the modified flag), the parameter wrapper and
// the browser controller, loads, saves, captures and converts presets, and tells its
// listeners about every change on the message thread. The plug-in's manager derives from it
// and connects the virtual operations to the controller; the neutral defaults here serve a
// manager without a controller.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetBrowserController;
class IPresetManagerMessageListener;
class IPresetParamWrapper;
class PresetLoader;
class StandaloneHostNotifier;

class IPresetManager
{
public:
    // The editing history of one plug-in instance, as the manager, the editor and the
    // actions drive it. All operations run on the message thread.
    class IUndoSystem
    {
    public:
        class Listener
        {
        public:
            // The history or the current position changed.
            virtual void OnUndoSystemChanged() = 0;

        protected:
            ~Listener() = default;
        };

        // Records a change given as two functions; each answers whether it could be
        // applied now (false: call again later). Both must be set.
        virtual void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo,
                                     const std::string& description) = 0;
        virtual bool IsEnabled() const = 0;
        virtual void SetEnabled(bool enabled) = 0;
        // How many transactions are applied; 0 is the initial state.
        virtual int32_t GetCurrentTransactionNumber() const = 0;
        virtual uint64_t GetNumberOfTransactions() const = 0;
        // 0 reads "Initial State"; 1 to the number of transactions their titles.
        virtual std::string GetTransactionDescription(unsigned index) const = 0;
        virtual void Undo() = 0;
        virtual bool CanUndo() const = 0;
        virtual void Redo() = 0;
        virtual bool CanRedo() const = 0;
        // True while an undo or redo runs or waits to continue, and while Clear runs.
        virtual bool IsBusy() const = 0;
        virtual void Clear() = 0;
        virtual void GoToTransaction(unsigned transaction) = 0;
        // Groups every following change into one transaction titled name until
        // EndTransaction; reverseUndo false undoes the group in recording order.
        virtual void BeginTransaction(const std::string& name, bool reverseUndo) = 0;
        // allowMerge false: the next change opens a new transaction.
        virtual void EndTransaction(bool allowMerge) = 0;
        // Names the transaction that a change within 120 ms opens; ignored inside a
        // transaction.
        virtual void SetNextTransactionName(const std::string& name) = 0;
        // Following changes join the last transaction.
        virtual void ContinueTransaction() = 0;
        virtual void MarkChangeTime() = 0;
        virtual bool IsInTransaction() const = 0;
        virtual bool HasPendingTransactionName() const = 0;
        virtual bool WillStartNewTransaction() const = 0;
        virtual void SetReverseUndoOrder(bool reverse) = 0;

        // A listener is held once and removed by its address; not owned.
        void AddListener(Listener* listener) { mListeners.insert(listener); }
        void RemoveListener(Listener* listener) { mListeners.erase(listener); }

        std::set<Listener*> mListeners;

    protected:
        // Never deleted through the interface: the controller owns the implementation.
        ~IUndoSystem() = default;
    };

    // Receives the manager's preset events on the message thread; held in the manager's
    // listener set, not owned. A listener must not add or remove listeners from a callback.
    class IListener
    {
    public:
        virtual ~IListener() = default;

        // Event kind 2: the manager changed as a whole.
        virtual void OnPresetManagerChanged() {}
        // Event kind 1: the edited preset was loaded, replaced, converted or saved.
        virtual void OnEditedPresetChanged() {}
        // Called directly when a load ends.
        virtual void OnPresetLoadingEnded() {}
        // Event kind 0: the preset of a slot or single was announced (single -1: none).
        virtual void OnSlotPresetSelected(const PresetDataId& /*id*/, int32_t /*slot*/, int32_t /*single*/) {}
    };

    // The event kinds posted to the listeners.
    static constexpr int32_t kSlotPresetSelected = 0;
    static constexpr int32_t kEditedPresetChanged = 1;
    static constexpr int32_t kPresetManagerChanged = 2;

    // The edited preset: the preset whose values are in the parameters, and whether the
    // user changed it since it was taken.
    struct SPresetState
    {
        PresetData mPreset;
        bool mModified = false;
    };

    IPresetManager();
    IPresetManager(const IPresetManager&) = delete;
    IPresetManager& operator=(const IPresetManager&) = delete;
    virtual ~IPresetManager();

    // --- Controller services; neutral here, the plug-in's manager connects them. ---
    virtual void IncrementStatistic(const std::string& /*section*/, const std::string& /*property*/) {}
    virtual bool GetSoundDesignMode() const { return false; }
    // False when the switch could not be stored: the mode then stays as it was.
    virtual bool SetSoundDesignMode(bool /*on*/) { return true; }
    virtual bool IsSoundDesignModeAvailable() const { return false; }
    // While MIDI learn waits for a control, stepping through presets stays off.
    virtual bool IsMidiLearnModeOn() const { return false; }
    virtual void SetHardwareFilterMode(float /*value*/) {}
    virtual void SetHardwareFilterDisplay(float /*index*/) {}
    virtual void ShowOnHardwareDisplay(const std::string& /*text*/) {}
    virtual void SetMapControllerTab(float /*value*/) {}
    virtual float GetMapControllerTab() { return 0.0f; }
    virtual bool IsRestoringState() const { return false; }
    virtual bool IsPresetLoading() const { return false; }
    virtual void SetPresetLoading(bool /*loading*/, unsigned /*slot*/) {}
    virtual void UpdateMultiModeParameter(unsigned /*slot*/) {}

    // --- Mapping services: what the mapping manager reads and calls. ---
    // The edited preset's state as the choice of the current part reads it.
    struct SPartSelectionState
    {
        int32_t mInstrumentId = 0;               // 1 and 60: multi presets holding parts
        std::vector<int32_t> mPartInstrumentIds; // parts 1 and 2 when recorded; 0 = empty
        int32_t mConvertedSingle = 0;            // 1 after a single on slot 1 became a multi
        bool mConverted = false;                 // set together with the marker
        bool mFlag1 = false;
        bool mFlag2 = false;
        int32_t mValue = 0;
        std::string mText;
        int32_t mRecordedPart1 = 0;
        int32_t mRecordedPart2 = 0;
    };
    virtual SPartSelectionState GetPartSelectionState() const;
    // The part (0, 1 or 2) being edited; the plug-in's manager also tells the mapping manager.
    virtual void SetEditedPart(int32_t part) { mEditedPart = part; }
    int32_t GetEditedPart() const { return mEditedPart; }
    virtual bool QueryView() const { return false; }
    // The text the browser gave back for a slot chosen from the hardware.
    virtual void TakeHardwareSelectText(const std::string& /*text*/) {}
    // The browser's hooks of part selection; without a browser a request counts as refused.
    virtual void OnBrowserCurrentPart(uint32_t /*part*/) {}
    virtual bool SelectPartFromHardware(uint32_t /*currentPart*/, uint32_t /*slot*/, std::string& /*text*/)
    {
        return false;
    }

    // --- The edited preset. ---
    // Takes the preset as the edited preset (slot 0, or a Single), or replaces only slot 1
    // or 2 of it with the slot content of a host multi; posts kind 1. Needs the wrapper.
    virtual void SetEditedPreset(const PresetData& preset, unsigned slot);
    virtual void SetEditedPresetFavorite(bool favorite);
    // Loads the preset into the parameters (slot 0: the whole preset) and makes it the
    // edited preset; the record is adapted in place. False for a preset without name or pack.
    virtual bool Load(PresetData& preset, unsigned slot);
    // Loads single sourceSingle (-1 counts as 0) of the database preset id into targetSingle
    // of the current slot. False, and nothing changed, when the preset file is missing or
    // cannot be read.
    virtual bool LoadSingle(const PresetDataId& id, int32_t sourceSingle, int32_t targetSingle);
    // Saves the parameters under info's identity; with makeEdited the saved preset becomes
    // the edited preset.
    virtual bool Save(const PresetData& info, unsigned slot, bool makeEdited);
    // Whether the last Save wrote its file: a failed save may have written it and found the
    // browser's database refusing its row (a later scan lists it).
    bool LastSaveWroteFile() const { return mLastSaveWroteFile; }
    virtual bool ConvertSingleToMultiOnSlot1();
    virtual bool RemoveSlotToSingle(int32_t slot);
    virtual bool AreMasterParametersModified() { return false; }
    virtual void SetCurrentSlot(int32_t slot) { mCurrentSlot = slot; }
    virtual bool ResetMacros(int32_t /*slot*/) { return true; }
    virtual bool ApplyStateFromPresetData(const PresetData& /*preset*/) { return true; }
    virtual PresetData GetCurrentPresetData() { return PresetData(); }
    virtual void ConvertCurrentEditedPresetFromSingleToMulti(bool copyFirstSingle);
    virtual void ConvertCurrentEditedPresetFromMultiToSingle();
    // The edited preset with every live preset parameter value.
    virtual PresetData CaptureEditedPreset();
    // Temporary preset files for dragging a preset out of the editor: root + "/tmp/" + name.
    virtual bool WriteEditedPresetToTempFile(std::string& path);
    virtual bool WriteSlotToTempFile(std::string& path, int32_t slot);
    virtual bool WriteFileSlotToTempFile(std::string& path, int32_t slot, const std::string& file);

    // --- Import, preferences, views, parameters. ---
    virtual void ImportSysExFile(const std::string& /*file*/, std::vector<PresetData>& /*presets*/,
                                 const std::string& /*bank*/)
    {
    }
    virtual bool HasSysExDecoder() const { return false; }
    virtual bool GetPreferenceInt(const std::string& /*key*/, int& /*value*/) { return false; }
    // False when no preference of that name is stored.
    virtual bool GetPreferenceFloat(const std::string& key, float& value);
    virtual void SetPreferenceFloat(const std::string& /*key*/, float /*value*/, bool /*save*/) {}
    virtual bool GetPreferenceString(const std::string& /*key*/, std::string& /*value*/) { return false; }
    virtual void SetPreferenceString(const std::string& /*key*/, const std::string& /*value*/, bool /*save*/) {}
    virtual bool GetInternalBoolParam(unsigned /*id*/) { return false; }
    virtual bool IsReducedViewEnabled() const { return false; }
    virtual int32_t GetReducedViewIndex() const { return 0; }
    virtual std::string GetParameterNameFromDisplayName(const std::string& displayName) { return displayName; }
    // The preset's additional files (its samples) leaving in a bundle, or arriving from one;
    // either may point the preset at the files' new places. The import gives the folder the
    // remaining files are written below; "" leaves them to the caller's folder.
    virtual void ExportPresetFiles(PresetData& /*preset*/, std::vector<FileToExport>& /*files*/, bool /*flag*/) {}
    virtual std::string ImportPresetFiles(PresetData& /*preset*/, std::vector<FileToImport>& /*files*/,
                                          bool /*flag*/)
    {
        return std::string();
    }
    // Where imported additional files may be written; "" lets none be written.
    virtual std::string GetUserSamplesFolder() const { return std::string(); }
    // Writes the presets into a bundle with their additional files; false when it could not
    // be written (a previous file at the path then stays).
    virtual bool Export(const std::string& bundlePath, std::vector<PresetData>& presets);
    // The preset whose entry the last Export's bundle refused, empty when none did.
    const std::string& LastExportRefusal() const { return mLastExportRefusal; }
    // Appends the bundle's presets to the list, writes their additional files inside the user's
    // samples folder and saves the presets as user presets. False when any step failed; a
    // malformed bundle is refused without changing anything.
    virtual bool Import(const std::string& bundlePath, std::vector<PresetData>& presets);
    // Empty without a wrapper.
    virtual std::string GetParameterDisplayName(unsigned index);
    virtual std::string GetParameterName(unsigned index);
    // Under the wrapper's current selection; needs the wrapper.
    virtual std::vector<unsigned> GetSlotParameterIndices(unsigned slot);
    // Leaves the wrapper's selection on the MIDI-assignable parameters; needs the wrapper.
    virtual std::vector<unsigned> GetMidiAssignableParameterIndices(unsigned slot);
    // The MIDI-assignable ids of the slot (0: every slot); the wrapper is left on the preset
    // selection, as the other callers expect it. Empty without a wrapper.
    virtual std::vector<unsigned> GetPresetParamIds(unsigned slot);

    // --- Undo and preset changes. ---
    // The controller's undo system, or null without a controller.
    virtual IUndoSystem* GetUndoSystem() { return nullptr; }
    virtual void BeginPresetChange(int32_t /*reason*/) {}
    // The change begun did not happen: recording as before, nothing recorded.
    virtual void CancelPresetChange() {}
    // The current playlist row, for an instrument that publishes it (this one does not).
    virtual void SetPlaylistPosition(float /*row*/) {}
    virtual void EndPresetChange() {}
    virtual void RestoreUndoRecording() {}

    // --- The browser's info panel and quick types. ---
    // Set while the info panel refreshes the results after an edit; no preset loads then.
    bool IsInfoEditActive() const { return mInfoEditActive; }
    void SetInfoEditActive(bool active) { mInfoEditActive = active; }
    // A quick type was chosen by its number (0: none).
    virtual void OnQuickTypeSelected(float /*number*/) {}
    // The browser edited the identity of the edited preset (state kind 51: the identity alone).
    virtual void SetEditedPresetState(const PresetDataId& id, int32_t /*kind*/) { SetEditedPresetId(id); }

    // The preset loader of the browser; null until the implementation has one.
    virtual PresetLoader* GetPresetLoader() { return nullptr; }
    // What tells the stand-alone host application of the plug-in's events; null outside
    // the plug-in.
    virtual StandaloneHostNotifier* GetStandaloneHostNotifier() { return nullptr; }

    // --- Listeners and events. ---
    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }
    const std::set<IListener*>& GetListeners() const { return mListeners; }
    // On the message thread the listeners have run when this returns; from any other
    // thread the event is queued and delivered on the message thread in posting order.
    void PostListenerMessage(int32_t kind);
    // Calls the listeners for one event kind now; other kinds are ignored.
    void DeliverListenerMessage(int32_t kind);
    // Stores and posts (kind 0) the announcement; nothing without listeners.
    void AnnounceSlotPreset(const PresetDataId& id, int32_t slot, int32_t single);
    // Marks the edited preset modified and announces the preset a parameter edit touched.
    void SelectSlot(unsigned paramId, unsigned slot, unsigned single);
    // Marks the edited preset modified; with listeners, announces the edited preset's
    // identity for the slot (single -1) as a kind-0 event.
    virtual void AnnounceEditedPresetForSlot(int32_t slot);
    // Replaces only the identity of the edited preset.
    void SetEditedPresetId(const PresetDataId& id);
    // Replaces only the slot identities and slot children of the edited preset.
    void SetEditedPresetSlots(const PresetData& from);
    // For the controller's state restore and undo steps, which carry the flag themselves.
    void SetEditedPresetModified(bool modified) { mEditedPreset.mModified = modified; }

    // --- Captures and copies of singles. ---
    // The edited preset with the live parameter values of the slot (0: every slot).
    virtual PresetData CapturePresetData(IPresetParamWrapper& wrapper, unsigned slot);
    PresetData CaptureSinglePresetData(IPresetParamWrapper& wrapper, int32_t single, unsigned slot);
    bool CopySingleParameters(IPresetParamWrapper& wrapper, int32_t from, int32_t to, unsigned slot);
    bool CopySingleToSingle(int32_t from, int32_t to);
    // Saves imported presets into the database under a free pack and free names. Answers one
    // line for each preset not saved whole: its name as saved and why.
    std::vector<std::string> AddPresetsToDataBase(std::vector<PresetData>& presets, bool keepInstrumentVersions);
    // The parameter ids of one single of a slot under the wrapper's current selection.
    static std::vector<unsigned> GetParameterIndices(IPresetParamWrapper& wrapper, int32_t single, unsigned slot);

    // --- Parameter wrapper and browser controller. ---
    // Throws CException "You need to define a mPresetParamWrapper to use this function ".
    void CheckPresetParamWrapper() const;
    // Null until the implementation installed one.
    virtual IPresetParamWrapper* GetPresetParamWrapper() { return mPresetParamWrapper.get(); }
    virtual bool HasPresetBrowserController() const { return mBrowserController != nullptr; }
    // Throws std::runtime_error ("The preset Browser Controller hasn't been created yet")
    // when none is installed. Every reader of the browser comes through here, so the browser
    // may leave its first lists until then (PrepareForReading).
    virtual IPresetBrowserController& GetPresetBrowserController();
    // The browser as it is, its first lists not made: for the notices it keeps until its
    // first reader (a preset loaded, the current preset's entry, the display text). Null
    // when none is installed.
    IPresetBrowserController* GetUnpreparedPresetBrowserController() { return mBrowserController.get(); }
    // Replaces (and destroys) a previous browser controller.
    void SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> browser);

    // --- Accessors. ---
    virtual const SPresetState& GetEditedPreset() const { return mEditedPreset; }
    int32_t GetCurrentSlot() const { return mCurrentSlot; }
    const PresetDataId& GetAnnouncedPreset() const { return mAnnouncedPreset; }
    int32_t GetAnnouncedSlot() const { return mAnnouncedSlot; }
    int32_t GetAnnouncedSingle() const { return mAnnouncedSingle; }
    const std::string& GetRootFolder() const { return mRootFolder; }
    void SetRootFolder(std::string folder) { mRootFolder = std::move(folder); }
    // "*" when the edited preset is modified, else empty.
    std::string GetModifiedSuffix() const;
    // The browser's database folder, or the user presets folder without a browser.
    std::string GetPresetRootFolder() const;

    // 2 for instruments 1, 7, 50, 60; 12 for 13; 10 for 26; 0 otherwise.
    static int32_t GetMaxSingleCount(uint32_t instrument);
    // Instruments 1, 50 and 60: containers of two slots.
    static bool IsHostProductInstrument(int32_t instrument);
    // The one-line debug text of an identity for log lines.
    static std::string ToLogString(const PresetDataId& id);

protected:
    // The implementation installs its wrapper after construction; replaces any previous one.
    void SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper);
    // The edited state for the implementation and the controller's state and undo code.
    SPresetState& EditedPreset() { return mEditedPreset; }
    // Stops the browser's background work, whose calls reach this manager too: the most
    // derived manager calls it first in its destructor, and this class's destructor again.
    void StopBrowserWork();

private:
    // Step of SetEditedPreset for a host multi carrying new content in slot 1 or 2.
    void ReplaceSlotOfEditedPreset(const PresetData& preset, unsigned slot);
    void StampEditedInstrumentVersions();
    // The edited identity the current slot works on, and the list its singles go into.
    PresetDataId& CurrentSlotPreset();
    std::vector<PresetDataId>& CurrentSlotSingles();

    std::set<IListener*> mListeners;
    std::unique_ptr<IPresetManagerMessageListener> mMessageListener;
    std::string mRootFolder = "./";
    bool mLastSaveWroteFile = false;
    std::string mLastExportRefusal;
    std::unique_ptr<IPresetBrowserController> mBrowserController;
    SPresetState mEditedPreset;
    int32_t mEditedPart = 0;
    int32_t mCurrentSlot = 0;
    std::unique_ptr<IPresetParamWrapper> mPresetParamWrapper;
    PresetDataId mAnnouncedPreset;
    int32_t mAnnouncedSlot = 0;
    int32_t mAnnouncedSingle = -1;
    bool mInfoEditActive = false;
};
} // namespace JuceKelvoraLib
