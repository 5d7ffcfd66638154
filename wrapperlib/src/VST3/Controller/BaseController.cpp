/*
 * Starts and ends the controller of one plug-in instance, derives the paths of its description
 * files from the binary's name, and carries the calls of three of its parts back to it. The
 * constructor takes the logging bootstrap before it searches for the files; the destructor stops
 * the remote console, clears the slots' actions and then gives the bootstrap back. The MIDI learn,
 * hardware and editor parts see only a narrow interface, which the nested hook objects answer by
 * forwarding to the controller or to a sibling part. A hook object holds nothing but the owner
 * reference, so the state stays in the controller.
 */
#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/VST3/Parts/ControllerValuesSender.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include "wrapperlib/src/GUI/ComputerKeyboard.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsMixer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/Remote/IConsoleHost.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include "basictools/Assert.h"
#include "basictools/Log.h"
#include "basictools/LogBootstrap.h"
#include "basictools/PathTools.h"
#include "basictools/Resources.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"

#include <fstream>

namespace WrapperLib
{
namespace
{
const char* const kCategory = "description";
// Both paths begin with a slash because they are appended to a folder path that comes without a
// trailing one.
const char* const kControllersFile = "/controllers/controllers.prefmidi.xml";
const char* const kCommonControllersFile = "/controllers/controllers-common.prefmidi.xml";

bool IsReadable(const std::string& path)
{
    // Opening the file tests the right to read it as well as its existence; the temporary stream
    // closes again at the end of the statement.
    return std::ifstream(path).is_open();
}

// The soft-assertion entry of a description file that was not found; construction goes on.
void ReportMissingDescription(int line, const char* nameLabel, const std::string& fileName,
                              const char* pathLabel, const std::string& path)
{
    // The line number is the caller's, so the entry points to the lookup that failed and not to
    // this helper.
    AssertDetail::SoftFailed(kCategory, "fileStatus", SourceFileName(__FILE__), line,
                             "[XML] File not found, unlock and exit.", '\n', "[LOG] ## ", nameLabel,
                             " = ", fileName, '\n', "[LOG] ## ", pathLabel, " = ", path);
}
} // namespace

// The hook objects and parts are already built here by their default member initialisers; the body
// only connects and locates.
BaseController::BaseController()
{
    CLog::Instance()->Log("init", CLog::kDebug, "In : ", LOG_SOURCE, " [ BaseController ] ",
                          static_cast<const void*>(this));
    // Paired with exactly one Release: the destructor's for a finished controller, or the one in
    // the catch block when the file search throws.
    LogBootstrap::Acquire();
    // A hardware control's mapped changes enter the undo history through this controller.
    mMappingManager.SetUndoCapture(&HooksAs<IMappingUndoCapture>(mMappingUndoHooks));
    try
    {
        // A virtual call made during construction runs this class's version, even when a derived
        // controller overrides LocateDescriptionFiles.
        LocateDescriptionFiles(PluginFileName(PathTools::GetCurrentBinaryPath()));
    }
    catch (...)
    {
        // The destructor will not run for a controller that was never built.
        LogBootstrap::Release();
        throw;
    }
}

BaseController::~BaseController()
{
    CLog::Instance()->Log("exit", CLog::kDebug, "In : ", LOG_SOURCE, " [ ~BaseController ] ",
                          static_cast<const void*>(this), " FirstCtorLastDtor::Id ",
                          LogBootstrap::UserCount());
    // The view is not owned, so it is only checked here and not released.
    SoftAssert("internal", mPlugView == 0, "PlugView should have been reset in terminate");
    // The console first: its server stops serving while the rest of the controller still stands.
    mHardware.StopRemoteConsole();
    // Without terminate the actions would outlive the preset manager (declared after the
    // slots, so destroyed first), and an action that listens to it would leave a freed set.
    try
    {
        // Assigning fresh actions destroys the old ones now, while the preset manager they may
        // listen to is still alive.
        for (SControllerSlot& slot : mSlots)
            slot.mActions = ActionDescription::SSlotActions();
    }
    catch (const std::exception& error)
    {
        // An exception leaving a destructor would end the process, so it is logged and the
        // teardown goes on to the bootstrap.
        CLog::Instance()->Log("exit", CLog::kError, "[ ~BaseController ] actions: ", error.what());
    }
    // The USB MIDI manager is shared by the controllers of the process, so it is deleted only when
    // the last one lets go; closing one of two instances leaves it in place.
    if (LogBootstrap::Release())
        UsbMidiDeviceManager::DeleteInstance();
}

std::string BaseController::PluginFileName(const std::string& binaryPath)
{
    // The extension stays on: "/plugins/libSynth.so" gives "Synth.so", and LocateDescriptionFiles
    // strips the rest.
    return PathTools::RemoveLibPrefix(PathTools::GetFileName(binaryPath));
}

// Fills the four paths from one base name: "Synth.so" leads to "Synth.xml", "Synth_actions.xml"
// and "Synth_gui.xml", while the controllers file has a fixed name near the first. A path that
// stays empty means the file was not found, and the search still continues with the next.
void BaseController::LocateDescriptionFiles(const std::string& name)
{
    const std::string base = PathTools::RemoveExtension(name);
    Resources& resources = *CSingleton<Resources>::Instance();
    // The folder list belongs to the process-wide Resources, so a later instance reuses what is
    // already there.
    if (resources.GetFolders().empty())
        resources.InitPaths();

    // Shared by the three searches and read only after a successful one, so a result must be
    // copied into its member before the next search.
    std::string folder;
    const std::string paramName = base + ".xml";
    // Cleared first so that a repeated call cannot keep an earlier path; the controllers search
    // below also relies on empty meaning not found.
    mParamXML.clear();
    // The two strings are joined without a separator, so the folder has to come back with its
    // trailing one.
    if (resources.FindFile(paramName, folder, true))
        mParamXML = folder + paramName;
    else
        ReportMissingDescription(__LINE__, "filename", paramName, "mParamXML", mParamXML);

    const std::string actionsName = base + "_actions.xml";
    mActionsXML.clear();
    // The actions file is optional: its absence is logged as a notice, where a missing parameter
    // or GUI description raises a soft assertion.
    if (resources.FindFile(actionsName, folder, false))
        mActionsXML = folder + actionsName;
    else
        CLog::Instance()->Log(kCategory, CLog::kNotice, "There's no parameter actions XML.");

    // Without a description there is no folder to look in: the file-system root is not one.
    mControllersXML.clear();
    if (!mParamXML.empty())
    {
        // With "/res/Synth.xml" the folder is "/res", and the first candidate becomes
        // "/res/controllers/controllers.prefmidi.xml".
        const std::string descriptionFolder = PathTools::GetParentPath(mParamXML);
        // The first file wins and the common one is only a fallback. When neither can be read the
        // path stays empty, without a report.
        if (IsReadable(descriptionFolder + kControllersFile))
            mControllersXML = descriptionFolder + kControllersFile;
        else if (IsReadable(descriptionFolder + kCommonControllersFile))
            mControllersXML = descriptionFolder + kCommonControllersFile;
    }

    const std::string guiName = base + "_gui.xml";
    mGUIXML.clear();
    if (resources.FindFile(guiName, folder, true))
        mGUIXML = folder + guiName;
    else
        ReportMissingDescription(__LINE__, "filename_gui", guiName, "mGUIXML", mGUIXML);
}

// What MIDI learn asks of the controller.
struct BaseController::MidiLearnHooks final : BaseController::Hooks, IMidiLearnHooks
{
    // Store the reference and nothing more: hook objects are made before the parts, so a call into
    // the owner from here would reach members that do not exist yet.
    explicit MidiLearnHooks(BaseController& owner) : mOwner(owner) {}

    bool HasReservedInternalParam(int32_t index, int32_t slot) const override
    {
        return mOwner.HasReservedInternalParam(index, slot);
    }
    ParamInterface* GetReservedInternalParam(int32_t index, int32_t slot) override
    {
        return mOwner.GetReservedInternalParam(index, slot);
    }
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        return mOwner.SetParamValue(source, paramId, value);
    }
    const ParamDescriptor& GetParamDescriptor(uint32_t paramId) const override
    {
        return mOwner.GetParamDescriptor(paramId);
    }
    ParamInterface* LookUpParam(uint32_t paramId) const override { return mOwner.LookUpParam(paramId); }
    VstParam* LookUpVstParam(uint32_t paramId) const override { return mOwner.LookUpVstParam(paramId); }
    void RestartHost(Steinberg::int32 flags) override { mOwner.mHostReports.RestartHostComponent(flags); }
    bool CanLearnController(int32_t controller, int32_t channel) override
    {
        return mOwner.CanLearnController(controller, channel);
    }
    // The mapping manager is constructed with a reference to the learn part and so comes after it.
    // The learn part therefore cannot be given the manager at construction and reaches it through
    // the owner at call time.
    bool IsMappingInProgress() const override { return mOwner.mMappingManager.IsMappingInProgress(); }
    bool WillAssignToMacro() override { return mOwner.mMappingManager.WillAssignToMacro(); }
    void AssignParamToMacro(uint32_t paramId) override { mOwner.mMappingManager.AssignParamToMacro(paramId); }
    void MapSelectedMappable(uint32_t paramId) override { mOwner.mMappingManager.MapSelectedMappable(paramId); }
    void SetMappingModeParam(bool on) override { mOwner.mMappingManager.SetMappingModeParam(on); }
    void ReleaseTooltipForHardwareControl() override { mOwner.GetEditor().ReleaseTooltipForHardwareControl(); }
    void ShowLearnedChangeOnHardware(uint32_t target, float value) override
    {
        mOwner.mHardware.ShowLearnedChangeOnHardware(target, value);
    }

    BaseController& mOwner;
};

// The header only declares the hook type, so the object is created here, where it is complete. It
// is held as Hooks, whose virtual destructor deletes it correctly, and HooksAs casts it to the
// part's interface; a hook type must therefore derive from both.
std::unique_ptr<BaseController::Hooks> BaseController::NewMidiLearnHooks(BaseController& owner)
{
    return std::make_unique<MidiLearnHooks>(owner);
}

// What the hardware side asks of the controller.
struct BaseController::HardwareHooks final : BaseController::Hooks, IHardwareHooks
{
    explicit HardwareHooks(BaseController& owner) : mOwner(owner) {}

    ParamInterface* LookUpParam(uint32_t paramId) const override { return mOwner.LookUpParam(paramId); }
    float GetParamValue(uint32_t paramId) override { return mOwner.GetParamValue(paramId); }
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        return mOwner.SetParamValue(source, paramId, value);
    }
    const ParamDescriptor& GetParamDescriptor(uint32_t paramId) const override
    {
        return mOwner.GetParamDescriptor(paramId);
    }
    const MappingTools::PotardMapping& GetParamMapping(uint32_t paramId) const override
    {
        return mOwner.mDescProxy.GetParamMapping(paramId);
    }
    const std::string& GetParamUnit(uint32_t paramId) const override
    {
        return mOwner.mDescProxy.GetParamUnit(paramId);
    }
    // The editor is the last member built and the first destroyed, so the hardware part must not
    // ask for it from its own constructor or destructor.
    JucedUIBuilder* GetUIBuilder(uint32_t slot) const override { return mOwner.GetEditor().GetUIBuilder(slot); }
    void NotifySlotParameters(uint32_t slot, int32_t reason) override { mOwner.NotifySlotParameters(slot, reason); }
    int32_t ReservedId(const char* name) const override { return mOwner.ReservedId(name); }
    float ReadModifierValue(uint32_t paramId) override { return mOwner.ReadModifierValue(paramId); }
    void CountHardwareEvent(const std::string& name) override { mOwner.CountHardwareEvent(name); }
    void ShowHardwareDisplayText(const std::string& text) override { mOwner.ShowHardwareDisplayText(text); }
    // The controller keeps ownership. The console hooks are declared before the hardware part, so
    // the pointer stays good for that part's whole life.
    IConsoleHost* GetConsoleHost() override { return &HooksAs<IConsoleHost>(mOwner.mConsoleHostHooks); }
    // Either condition is enough: the preset manager in a load, or a single slot still busy.
    bool IsLoadingOrBusy() const override { return mOwner.IsPresetManagerLoading() || mOwner.IsAnySlotBusy(); }
    // Slot 0 is fixed here: the index is the main slot's, whichever part is being played.
    uint32_t GetFirstMidiCcHelperIndex() const override { return mOwner.mDescProxy.GetFirstMIDICCHelperVstIndex(0); }
    void SetParamNormalizedFromDevice(uint32_t index, double value) override
    {
        // A device's value takes the same road as a host's change, with its range check and its
        // refusal while a preset loads. The result is dropped, so the device side does not learn
        // of a refusal.
        mOwner.setParamNormalized(index, value);
    }
    void TellWriteFailure(const std::string& path) override { mOwner.TellWriteFailure(path); }
    // Checks the assignment in both directions: from the parameter to its controller, then from
    // that controller and channel back to the parameter. Answers the channel, or -1 when neither
    // configuration passes both.
    int32_t FindLearnedChannel(uint32_t paramId, uint32_t controller) const override
    {
        // The user's own mapping first (a knob learned on its channel), then the hardware
        // controller's; each only while incoming controllers would still reach the parameter.
        ControllerMidiLearn& learn = mOwner.GetMidiLearn();
        // False selects the user's configuration and true the hardware controller's. The variables
        // are declared inside the loop, so nothing found in the first pass carries over to the
        // second.
        for (const bool hardware : {false, true})
        {
            int32_t number = -1;
            int32_t channel = -1;
            // If parameter 40 was learned on controller 74 and the question is about 75, this
            // configuration is passed over and the next one tried.
            if (!learn.GetCurrentConfig(hardware).FindControllerForParam(paramId, number, channel) ||
                number != static_cast<int32_t>(controller))
                continue;
            int32_t target = -1;
            float lower = 0.0f;
            float upper = 1.0f;
            bool relative = false;
            int32_t takeover = 0;
            // Only the target matters here; the range, relative and takeover values are filled
            // because the call delivers them together.
            learn.GetAssignmentForCC(number, channel, target, lower, upper, relative, takeover, true);
            // With controller 74 on channel 2 leading back to parameter 40, the answer is 2;
            // leading to 41, the search goes on. The sign test comes before the cast, which would
            // turn -1 into 4294967295, a possible id.
            if (target >= 0 && static_cast<uint32_t>(target) == paramId)
                return channel;
        }
        return -1;
    }
    int32_t FindSlotParamId(uint32_t slot, const std::string& name) const override
    {
        // The full id: a part's display parameters are its own, not the main slot's of that index.
        uint32_t id = 0;
        // The id is used only when the lookup succeeds, so a name that is not found gives -1 and
        // not the initial 0, which could be taken for a parameter.
        return mOwner.mDescProxy.FindSlotParamIdByName(slot, name, id) ? static_cast<int32_t>(id) : -1;
    }
    std::string GetMappedParamName(uint32_t paramId, bool withPrefix) override
    {
        return mOwner.mMappingManager.GetMappedParamName(paramId, withPrefix);
    }
    bool GetMappedParamId(uint32_t paramId, uint32_t& outId) override
    {
        return mOwner.mMappingManager.GetMappedParamId(paramId, outId);
    }

    BaseController& mOwner;
};

std::unique_ptr<BaseController::Hooks> BaseController::NewHardwareHooks(BaseController& owner)
{
    return std::make_unique<HardwareHooks>(owner);
}

// What the editor asks of the controller.
struct BaseController::EditorHooks final : BaseController::Hooks, IControllerEditorHooks
{
    explicit EditorHooks(BaseController& owner) : mOwner(owner) {}

    Steinberg::Vst::EditController* GetEditController() override { return &mOwner; }
    UndoSystem* GetUndoSystem() override { return mOwner.GetUndoSystem(); }
    ParamMappingMgr& GetMappingManager() override { return mOwner.mMappingManager; }
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        return mOwner.SetParamValue(source, paramId, value);
    }
    ParamInterface* LookUpParam(uint32_t paramId) const override { return mOwner.LookUpParam(paramId); }
    void NotifySlotParameters(uint32_t slot, int32_t reason) override { mOwner.NotifySlotParameters(slot, reason); }
    // The slot must be below kSlotCount, since the array access does not check it. Only the
    // address is recorded: the editor part owns the builder, so the pointer is good just as long
    // as that builder lives.
    void SetSlotUIBuilder(uint32_t slot, JucedUIBuilder* builder) override { mOwner.mSlots[slot].mUIBuilder = builder; }
    JuceKelvoraLib::ISamplesManager* GetSlotSamplesManager(uint32_t slot) override
    {
        // Null when the slot has no samples manager. The slot's actions own it, so the pointer
        // must not be kept across a replacement of those actions.
        return mOwner.mSlots[slot].mActions.mSamplesManager.get();
    }
    void SetSlotEditorOpen(uint32_t slot, bool open) override { mOwner.SetSlotEditorOpen(slot, open); }
    bool HasInstrumentDescription(uint32_t slot) const override { return mOwner.mDescProxy.HasInstrument(slot); }
    const std::string& GetHostName() const override { return mOwner.mHostName; }
    // The class name is needed: unqualified, the call would find this very method and recurse
    // without end.
    HostApplication DetectHostApplication() const override { return BaseController::DetectHostApplication(); }
    const std::string& GetGUIXML() const override { return mOwner.mGUIXML; }
    const std::string& GetResourcesVersion() const override { return mOwner.mResourcesVersion; }
    bool IsTerminating() const override { return mOwner.mTerminating.load(); }
    void SetGuiVisible(bool visible) override { mOwner.SetGuiVisible(visible); }
    bool IsNksHost() const override { return mOwner.GetHardware().IsNksHost(); }
    void StartNksRefresh() override { mOwner.mHardware.StartNksRefresh(); }
    // The stored flag has the opposite sense and starts as true, so no warning is due until
    // something clears it.
    bool NeedsSampleRateWarning() const override { return !mOwner.mSampleRateWarningNotNeeded; }
    void ShowSampleRateWarning() override { mOwner.ShowSampleRateWarning(); }
    void RegisterSamplesManagers() override { mOwner.RegisterSamplesManagers(); }
    std::unique_ptr<IComputerKeyboard> CreateComputerKeyboard() override
    {
        return std::make_unique<ComputerKeyboard>(&mOwner);
    }
    // The editor part calls back through the controller, although the default implementation leads
    // straight to that part again. The detour lets a derived controller's override of this virtual
    // method take effect; the same holds for the view component, the UI builder and the slot GUI
    // below.
    Steinberg::IPlugView* CreateEditorView(bool guiLoaded) override { return mOwner.CreateEditorView(guiLoaded); }
    void CreateViewComp() override { mOwner.CreateViewComp(); }
    void CreateUIBuilder(uint32_t slot, const std::string& name,
                         JuceKelvoraLib::DeclarativeUI::SmartComponent* root) override
    {
        mOwner.CreateUIBuilder(slot, name, root);
    }
    bool LoadSlotGui(uint32_t slot, const std::string& name, bool record) override
    {
        return mOwner.LoadSlotGui(slot, name, record);
    }

    BaseController& mOwner;
};

std::unique_ptr<BaseController::Hooks> BaseController::NewEditorHooks(BaseController& owner)
{
    return std::make_unique<EditorHooks>(owner);
}

// Default way to make a slot's builder; the name is unused here but reaches overrides.
void BaseController::CreateUIBuilder(uint32_t slot, const std::string& /*name*/,
                                     JuceKelvoraLib::DeclarativeUI::SmartComponent* root)
{
    // A slot of 3 or more is ignored without a report, and no builder is installed.
    if (slot >= kSlotCount)
        return;
    // Ownership passes to the editor part, which is destroyed before the slots and the other
    // parts. The check above keeps the slot within 0 to 2, so the cast to a signed number cannot
    // change it.
    mEditor.InstallUIBuilder(slot, std::make_unique<JucedUIBuilder>(GetUIBuilderParts(*this), static_cast<int32_t>(slot), root));
}
} // namespace WrapperLib
