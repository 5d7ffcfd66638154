// The host's initialize: from located files to an instrument ready to edit and play.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "wrapperlib/src/VST3/Plugin/ControllerInstances.h"
#include "wrapperlib/src/GUI/ToolkitDesktopStart.h"
#include "wrapperlib/src/VST3/Presets/GuiDatabaseNode.h"
#include "wrapperlib/src/VST3/Parts/HardwarePresetBrowserController.h"
#include "wrapperlib/src/VST3/Presets/InitPreset.h"

#include "basictools/Assert.h"
#include "basictools/Exception.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "jucekelvoralib/src/Preset/Files/FactoryPresetInstall.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "basictools/Resources.h"
#include "basictools/StringUtils.h"

#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include "pluginterfaces/vst/ivsthostapplication.h"
#include "base/source/fstring.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

bool CanRead(const std::string& path)
{
    return !path.empty() && std::ifstream(path).good();
}

} // namespace

Steinberg::tresult PLUGIN_API BaseController::initialize(Steinberg::FUnknown* context)
{
    CLog& log = Logger();
    try
    {
        log.Log("init", CLog::kDebug, "In : ", "BaseController.cpp", ':', __LINE__, " [ ", "initialize", " ] ");
        log.Log("description", CLog::kNotice, "VST3 32 bits");
        // A second call is refused before anything is registered again: a listed instance
        // that the host then frees would stay in the process-wide list.
        if (hostContext != nullptr)
            return Steinberg::kResultFalse;

        if (ControllerInstances::Count() != 0)
        {
            log.Log("gui", CLog::kError, "JUCE already initialized, ", ControllerInstances::Count(), " running.");
        }
        else
        {
            log.Log("gui", CLog::kNotice, "JUCE INITIALIZE GUI");
            // Its fonts and attributes now; the toolkit takes it as its default when the first
            // interface is built.
            JuceKelvoraLib::KLookAndFeel::Instance();
        }
        ControllerInstances::Add(this);
        mMessaging.Start();
        if (SingleComponentEffect::initialize(context) != Steinberg::kResultOk)
            return Steinberg::kResultFalse;

        // Without its description the instrument cannot start: no folder would be right for
        // the resources or the user's files.
        if (mParamXML.empty())
        {
            log.Log("init", CLog::kError, "initialize failed: the processor description was not found");
            return Steinberg::kResultFalse;
        }
        Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
        const std::string resourcesFolder = PathTools::GetParentPath(mParamXML);
        log.Log("description", CLog::kNotice, "Set Resources Folder to : ", resourcesFolder);
        resources.SetResourcesFolder(resourcesFolder);

        mDataFolder = Kelvora::UserDataFolder();
        if (mDataFolder.empty() || mDataFolder == "/")
        {
            log.Log("init", CLog::kError, "initialize failed: no user data folder for the preferences");
            return Steinberg::kResultFalse;
        }
        mSlots[0].mPreferences.SetDataFolder(mDataFolder);
        std::filesystem::create_directories(mDataFolder + "/tmp");

        auto presetManager = std::make_unique<PresetManager>(this);
        presetManager->AddListener(this);
        // Saves and imports go to the user's preset tree, never to the host's working folder.
        presetManager->SetRootFolder(JuceKelvoraLib::GetUserPresetsFolder());
        mPresetManager = std::move(presetManager);
        // Before the init preset is looked up and the browser scans: a new user's tree holds
        // the shipped factory presets from the first start on.
        InstallFactoryPresets(resourcesFolder + "/presets");
        ReadBrowserDatabaseConfig();

        mSlots[0].mPreferences.Load();
        mHardwareControllerNames = mControllersXML.empty() ? std::vector<std::string>()
                                                           : OutputMidiManager::ParseControllerNames(mControllersXML);
        mContentLoader = std::make_unique<ContentLoader>(0, mHardwareControllerNames);

        mHostName.clear();
        Steinberg::FUnknownPtr<Steinberg::Vst::IHostApplication> application(context);
        Steinberg::Vst::String128 name{};
        if (application && application->getName(name) == Steinberg::kResultOk)
        {
            Steinberg::String converted(name);
            converted.toMultiByte(Steinberg::kCP_Utf8);
            mHostName = converted.text8();
        }

        InstallSampleNameReader();
        if (!InitProcessing())
            return Steinberg::kResultFalse;

        if (!mInitPreset.mId.mName.empty() && !mInitPreset.mId.mPack.empty())
        {
            setStateFromPresetData(mInitPreset, true);
        }
        else
        {
            mSendingInitialValues = true;
            CheckBindingAndInitCaches(0);
            mSendingInitialValues = false;
        }
        mSlotPreferences.Apply(0);
        // From here the parameters hold the user's preferences: terminate may write them back.
        mSlotPreferences.SetLoaded(true);

        SubscribeReservedParameters(true);
        LoadMidiConfigurations();
        LoadHardwareControllers();
        mPresetManager->SetHardwareFilterDisplay(0.0f);

        mInitialized = true;
        mTerminating = false;
        mMappingSetUp = true;
        mMappingManager.SetReady(true);
        mMappingManager.SelectCurrentPart(0);
        mMappingSetUp = false;
        for (uint32_t part = 1; part < kSlotCount; ++part)
            SetSlotActive(part, mSlots[part].mInstrumentIndex);
        DeclareStartValuesAsDefaults();
        // The toolkit's display connection, which the first editor's build would wait for.
        ToolkitDesktop::StartAtLoad();

        log.Log("init", CLog::kDebug, "Out : ", "BaseController.cpp", ':', __LINE__, " [ ", "initialize", " ] ");
        return Steinberg::kResultOk;
    }
    catch (const std::exception& error)
    {
        AssertDetail::Report("internal", error.what(), "BaseController.cpp", ":", __LINE__);
    }
    catch (...)
    {
        AssertDetail::Report("internal", "false", "BaseController.cpp", ":", __LINE__);
    }
    return Steinberg::kResultFalse;
}

void BaseController::DeclareStartValuesAsDefaults()
{
    // Hosts seed their copy of the values from the declared defaults and are told nothing
    // while initialize runs: a new instance declares what its start left in each host
    // parameter (the default macro positions, the init preset's values).
    for (const Steinberg::IPtr<VstParam>& parameter : mMainHostParams)
        if (parameter)
            parameter->getInfo().defaultNormalizedValue = parameter->getNormalized();
}

void BaseController::ReadBrowserDatabaseConfig()
{
    const SGuiDatabaseNode config = ReadGuiDatabaseNode(mGUIXML);
    if (!config.mRootFound)
    {
        Logger().Log("init", CLog::kError, "GUI XML file not found for database initialization ", mGUIXML);
        return;
    }
    std::string databasePath = JuceKelvoraLib::GetUserPresetsFolder() + "/" + "db.db3";
    const std::string defaultName = JuceKelvoraLib::GetInstrumentName(JuceKelvoraLib::kThisInstrumentId);
    std::vector<std::string> names;
    if (config.mHasInstruments)
    {
        StringUtils::Split(config.mInstruments, names, ",", false);
        for (const std::string& name : names)
            if (JuceKelvoraLib::FindInstrumentIdByName(name) == 0 &&
                JuceKelvoraLib::FindInstrumentIdByFullName(name) == 0)
                THROW_EXCEPTION("Error: Unknown instrument name '" + name + "' in gui xml. ");
    }
    else if (!defaultName.empty())
    {
        if (config.mHasDatabase && JuceKelvoraLib::FindInstrumentIdByName(defaultName) == 0)
            THROW_EXCEPTION("Error: Unknown default instrument name '" + defaultName + "' for browser config. ");
        names.push_back(defaultName);
    }
    else if (!config.mHasDatabase)
    {
        databasePath.clear();
    }
    CreatePresetBrowserController(databasePath, names);
}

void BaseController::CreatePresetBrowserController(const std::string& databasePath,
                                                   const std::vector<std::string>& instrumentNames)
{
    JuceKelvoraLib::IPresetManager* presetManager = mPresetManager.get();
    // The connection opens at its first use (a reader, the update's claim once the instance
    // has loaded), not on the host's loading thread.
    JuceKelvoraLib::SBrowserControllerOptions options;
    options.mDatabase.mOpenOnFirstUse = true;
    AdjustPresetBrowserOptions(options);
    auto browser = std::make_unique<HardwarePresetBrowserController>(databasePath, presetManager, instrumentNames,
                                                                     std::move(options));
    browser->CreatePlaylistController();
    // Every reader reaches the browser through the preset manager: its first lists are made
    // for the first one, not for every instance a host loads.
    browser->DeferInitialLists();
    const Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
    const bool notTestHarness = !resources.IsWrapperLibTestBinary() && !resources.IsKelvoraLibTestBinary();
    browser->Initialize(true, notTestHarness, false);
    presetManager->SetPresetBrowserController(std::move(browser));
}

void BaseController::LoadMidiConfigurations()
{
    // The user's files name parameters by id: only those MIDI learn could have assigned stay.
    mMidiLearn.SetUserParamCheck([this](uint32_t paramId) { return mMidiLearn.IsUserAssignableParam(paramId); });
    const std::string shared = CSingleton<Kelvora::Resources>::Instance()->GetResourcesFolder() + "/plugin.prefmidi.xml";
    if (CanRead(shared))
        mMidiLearn.LoadPluginConfigs(shared);
    // A user file that is there and did not load holds the user's configurations all the
    // same: it is never written over, the saves go beside it.
    mMidiConfigsLoaded = !mDataFolder.empty();
    if (mMidiConfigsLoaded)
        mMidiLearn.OpenUserFiles(mDataFolder + "/tmp/plugin.prefmidi.xml",
                                 mDataFolder + "/tmp/plugin.prefmidi.recovered.xml");
    // Throws when the hardware controllers' file cannot be read: initialize fails then.
    if (!mControllersXML.empty())
    {
        const ParamIdFromName nameToId = GetFunParamNameToId(0);
        mMidiLearn.LoadControllerConfigs(mControllersXML, [nameToId](const std::string& name) { return nameToId(name); });
    }
}

void BaseController::LoadHardwareControllers()
{
    if (mControllersXML.empty())
        return;
    const ParamIdFromName nameToId = GetFunParamNameToId(0);
    // The user's ports, kept beside the user's MIDI configurations.
    if (!mDataFolder.empty())
        mHardware.GetOutputMidiManager().SetPortChoicesFile(mDataFolder + "/tmp/midiports.xml");
    mHardware.GetOutputMidiManager().LoadControllersFile(mControllersXML, nameToId);
    mHardware.GetOutputMidiManager().AddMidiConfigActions(GetMidiAssignmentManager());
    mHardware.GetOutputMidiManager().Initialize();
    std::string connected = mHardware.GetOutputMidiManager().DetectConnectedController();
    if (connected.empty())
        connected = mHardware.GetOutputMidiManager().GetCurrentController();
    int32_t id = -1;
    if (!GetControllerParamId(7, 0, id)) // "MIDI Controller"
        return;
    ParamInterface* parameter = FindParam(static_cast<uint32_t>(id));
    const ItemList* items = GetParamDescriptor(static_cast<uint32_t>(id)).mItemList;
    if (parameter == nullptr || items == nullptr)
        return;
    for (size_t i = 0; i < items->mTexts.size(); ++i)
    {
        if (items->mTexts[i] != connected)
            continue;
        const size_t count = items->mTexts.size();
        const float value = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1);
        SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(id), ParamValue(value));
        return;
    }
}

int BaseController::InstallFactoryPresets(const std::string& shippedFolder)
{
    const std::string root = JuceKelvoraLib::GetUserPresetsFolder();
    const int installed = JuceKelvoraLib::InstallShippedPresets(
        shippedFolder, root, JuceKelvoraLib::ListShippedPresets(shippedFolder));
    if (installed > 0)
        Logger().Log("init", CLog::kNotice, "Installed ", installed, " factory presets into ", root);
    return installed;
}

bool BaseController::LoadInitPreset(const std::string& name)
{
    return WrapperLib::LoadInitPreset(JuceKelvoraLib::GetUserPresetsFolder(), name, mInitPreset);
}
} // namespace WrapperLib
