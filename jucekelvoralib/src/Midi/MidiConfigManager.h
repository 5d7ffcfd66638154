#pragma once

// The MIDI controller configurations of one plug-in instance: the user's list with the working
// copy of the current one, the hardware controllers' list with the name of the current one,
// the takeover state of every controller on both input roads and the listeners. Everything
// runs on the message thread except the audio face (GetAudioFace), which the audio side reads
// through a published table that every change of either current configuration rebuilds.

#include "jucekelvoralib/src/Midi/MidiConfig.h"
#include "jucekelvoralib/src/Midi/MidiLearnTable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch> class xml_node;
template <class Ch> class xml_document;
} // namespace rapidxml

namespace JuceKelvoraLib
{
class MidiConfigManager
{
public:
    // Parameter name to id; 0xFFFFFFFF for a name it does not know.
    using ParamNameToId = std::function<uint32_t(const std::string&)>;
    // Whether a parameter id read from a user file may be assigned.
    using ParamCheck = std::function<bool(uint32_t)>;

    class IListener
    {
    public:
        virtual void OnMidiConfigsChanged() = 0;
        virtual void OnParamSelectedForMidiAssignment(uint32_t paramId) = 0;
        virtual void OnMidiCCAssignmentChanged(uint32_t paramId, int32_t controller, int32_t channel, float min,
                                               float max) = 0;
        virtual void OnMidiAssignmentRangeChanged(int32_t controller, int32_t channel, float min, float max) = 0;

    protected:
        ~IListener() = default;
    };

    MidiConfigManager();
    virtual ~MidiConfigManager();
    MidiConfigManager(const MidiConfigManager&) = delete;
    MidiConfigManager& operator=(const MidiConfigManager&) = delete;

    // --- The lists (in the order of the interface's table).
    virtual void DeleteConfig(const std::string& name);
    virtual void AddConfig(const std::string& name, MidiConfig& config, bool controller);
    virtual bool HasConfig(const std::string& name);
    // A configuration of the list, or an empty one (empty name) when none has the name.
    virtual MidiConfig& GetConfig(const std::string& name);
    virtual std::vector<std::string> GetConfigNames();
    virtual unsigned GetNbConfigs();
    virtual MidiConfig& GetCurrentConfig(bool controller);
    virtual const std::string& GetCurrentConfigName();
    virtual void SelectConfig(const std::string& name);
    virtual bool SaveMIDIConfigs(const std::string& path);
    virtual bool LoadPluginConfigs(const std::string& path);
    virtual bool ExportCurrentMIDIConfigOnFile(const std::string& path, const std::string& name);
    virtual bool ImportMIDIConfigFromFile(const std::string& path);
    virtual void SelectControllerConfig(const std::string& name);
    virtual std::string GetCurrentControllerConfigName();
    // Throws Kelvora::CException when the file cannot be loaded.
    virtual bool LoadControllerConfigs(const std::string& path, const ParamNameToId& nameToId);
    virtual bool HasControllerConfig(const std::string& name);
    virtual void SetAssignmentRelative(bool relative, int32_t controller, int32_t channel, bool controllerFlag);
    virtual void SetAssignmentRange(int32_t controller, int32_t channel, bool controllerFlag, float min, float max);
    virtual bool SetMIDICCAssigned(uint32_t paramId, int32_t controller, int32_t channel, bool controllerFlag,
                                   bool notifyHost);
    virtual int32_t FindConfigIndex(const std::string& name, const std::vector<MidiConfig>& list);
    virtual bool HasConfigIn(const std::string& name, const std::vector<MidiConfig>& list);
    virtual void StoreConfigIn(const std::string& name, MidiConfig& config, std::vector<MidiConfig>& list);
    virtual MidiConfig& GetConfigIn(const std::string& name, std::vector<MidiConfig>& list);
    virtual bool LoadMIDIConfigs(const std::string& path, bool controller, const ParamNameToId& nameToId);

    // --- Non-virtual services.
    void MarkCurrentConfigModified(bool controller);
    // Whether an edit of the current configuration's assignment would change it: only a change
    // marks the configuration modified.
    bool ChangesRange(int32_t controller, int32_t channel, float min, float max) const
    {
        return mCurrentConfig.ChangesRange(controller, channel, min, max);
    }
    bool ChangesRelative(int32_t controller, int32_t channel, bool relative) const
    {
        return mCurrentConfig.ChangesRelative(controller, channel, relative);
    }
    bool IsCurrentConfigModified(bool controller) const;
    void StoreCurrentConfig();
    // The plug-in list as the files read at the start left it: what the save at close merges
    // the user file's present content against.
    void KeepLoadedConfigs();
    // SaveMIDIConfigs after the file at path, read again, was merged in: another instance's
    // saves and deletions since this start stay, and so do this instance's. False, the file
    // untouched, when it exists and cannot be read. storeWorkingCopy: a modified working copy
    // is stored first, as at close; a save the user asks for stores only what it names.
    bool SaveMergedMIDIConfigs(const std::string& path, bool storeWorkingCopy = true);

    // --- The user's files: the user file, and beside it the file saves go to while the user
    // file cannot be read (it is never written over then). Every save merges under one lock
    // file, so that instances of other processes saving at the same time keep each other's.
    enum class EUserSave
    {
        // Written; also when no user file is kept (none opened).
        kSaved,
        // Written beside the user file, which could not be read: answered by the first such
        // write of this session only, later ones answer kSaved.
        kSavedBeside,
        // Not written: the list keeps the change, the close tries again.
        kFailed,
        // Neither the user file nor the one beside it could be read: neither is written.
        kUnreadable,
    };
    // Reads the user file, then the file beside it when one is there, and chooses where the
    // saves go. The list as the user file left it is what the merges go by.
    void OpenUserFiles(const std::string& userFile, const std::string& besideFile);
    EUserSave SaveUserConfigs(bool storeWorkingCopy);
    // The save at close (the working copy stored); no save goes to the files after it.
    EUserSave CloseUserFiles();
    const std::string& GetUserFilePath() const { return mUserFile; }
    const std::string& GetBesideFilePath() const { return mBesideFile; }
    // The file the saves go to: the user file, the one beside it, or none.
    const std::string& GetSaveFilePath() const { return mSaveTarget; }
    // Runs inside every merge, after the file was read and before it is written: tests hold
    // a save there.
    void SetHoldBetweenReadAndWrite(std::function<void()> hold) { mHoldBetweenReadAndWrite = std::move(hold); }
    void ResetTakeoverStates();
    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);
    void NotifyConfigsChanged();
    void NotifyParamSelected(uint32_t paramId);

    // --- Assignments and takeover.
    void GetAssignmentForCC(int32_t controller, int32_t channel, int32_t& paramId, float& min, float& max,
                            bool& relative, int32_t& takeoverMode, bool withControllerConfig);
    // table 0: the controller's road (message thread), 1: the audio road.
    bool ApplyTakeover(int32_t table, int32_t controller, int32_t channel, int32_t mode, float& value, float input);
    bool GetParamForRPN(int32_t number, int32_t channel, uint32_t& paramId, bool controllerFlag);
    bool GetParamForNRPN(int32_t number, int32_t channel, uint32_t& paramId, bool controllerFlag);
    bool IsAssignmentRelative(int32_t controller, int32_t channel, bool controllerFlag);
    bool FindControllerForParam(uint32_t paramId, int32_t& controller, int32_t& channel, bool controllerFlag);
    int32_t MakeCCKey(int32_t controller, int32_t channel) const;
    // e_global is ignored.
    void SetGlobalTakeoverMode(int32_t mode);
    int32_t GetGlobalTakeoverMode() const { return mGlobalTakeoverMode.load(std::memory_order_relaxed); }
    // The takeover state of a key, a copy; the reset state for a key outside the tables.
    TakeoverState GetTakeoverState(int32_t table, int32_t key) const;

    // The audio side's view: the published table and takeover table 1.
    MidiLearnAudioFace& GetAudioFace() { return mAudioFace; }
    // Message thread, from a timer: frees the tables no audio-side reader holds any more.
    void ReclaimRetiredTables() { mAudioFace.Reclaim(); }

    // --- Files (used by the list operations above and by the tests).
    // check, when given, refuses the "paramid"s it does not accept (files of the user).
    static void GetMidiConfigsFromXmlDocument(std::vector<MidiConfig>& out, const rapidxml::xml_node<char>* first,
                                              const ParamNameToId& nameToId, const ParamCheck& check = {});
    // The check applied to the user's files and imports; none until the controller sets it.
    void SetUserParamCheck(ParamCheck check) { mUserParamCheck = std::move(check); }
    static void WriteMidiConfigNode(rapidxml::xml_document<char>& document, rapidxml::xml_node<char>* parent,
                                    const MidiConfig& config);

protected:
    // Rebuilds the audio side's table from both current configurations.
    void PublishAssignments();
    // GetAssignmentForCC with the current hardware configuration looked up by the caller.
    void AssignmentForKey(int32_t key, const MidiConfig& hardware, int32_t& paramId, float& min, float& max,
                          bool& relative, int32_t& takeoverMode, bool withControllerConfig) const;
    // A named hardware configuration wins over the working copy, unless it is the default one
    // beside a named working copy.
    bool HardwareWins(const MidiConfig& hardware) const;
    static void CopyAssignment(const MidiCCAssignment& assignment, int32_t& paramId, float& min, float& max,
                               bool& relative, int32_t& takeoverMode);
    // The reserved names "Default" and "Empty".
    static bool IsReservedName(const std::string& name);

    MidiConfig mNullConfig;
    std::string mCurrentConfigName;
    std::vector<MidiConfig> mConfigs;
    // The plug-in list as KeepLoadedConfigs found it.
    std::vector<MidiConfig> mLoadedConfigs;
    // The configurations stored (saved, overwritten, imported) since that list was taken: the
    // merge keeps them even when their assignments are the ones read, as the user saved them.
    std::set<std::string> mStoredSinceWrite;
    MidiConfig mCurrentConfig;
    std::string mCurrentControllerConfigName;
    std::vector<MidiConfig> mControllerConfigs;
    std::atomic<int32_t> mGlobalTakeoverMode{e_none};
    // Table 0 only; table 1 lives in the audio face.
    std::array<TakeoverState, MidiAssignmentConfig::kNbAssignableControllers> mTakeoverStates;
    std::set<IListener*> mListeners;
    MidiLearnAudioFace mAudioFace;
    ParamCheck mUserParamCheck;
    // Empty until OpenUserFiles and after CloseUserFiles: nothing is written then.
    std::string mUserFile;
    std::string mBesideFile;
    // The file the saves go to; empty when neither file could be read.
    std::string mSaveTarget;
    // The beside file's configurations joined the list at the start: once the user file holds
    // them, the beside file goes (read at every start, it would undo later saves).
    bool mBesideFileToFold = false;
    bool mToldSavedBeside = false;
    std::function<void()> mHoldBetweenReadAndWrite;

private:
    bool WriteDocument(const std::string& path, rapidxml::xml_document<char>& document);
    // SaveMIDIConfigs without storing the working copy first.
    bool WriteConfigs(const std::string& path);
    // LoadPluginConfigs of a file that is there; true for a file that is not.
    bool LoadUserFileIfThere(const std::string& path);
    // Calls each listener of a copy of the set: a listener may leave during its call.
    template <class Call>
    void ForEachListener(Call call)
    {
        const std::vector<IListener*> listeners(mListeners.begin(), mListeners.end());
        for (IListener* listener : listeners)
            if (mListeners.count(listener) != 0)
                call(*listener);
    }
};
} // namespace JuceKelvoraLib
