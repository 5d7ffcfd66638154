// The host's terminate: the audio side first, then what the user keeps, then the rest.

#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/VST3/Plugin/DefaultLookAndFeel.h"

#include "wrapperlib/src/VST3/Plugin/ControllerInstances.h"

#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "jucekelvoralib/src/DeclarativeUI/BaseView.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsMixer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "basictools/Log.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include <exception>
#include <functional>

namespace WrapperLib
{
namespace
{
CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

// One step of the shut-down: a failure is logged and the next steps still run, so that
// what the user keeps is saved and the instance always leaves the list.
bool Guarded(const char* step, const std::function<void()>& run)
{
    try
    {
        run();
        return true;
    }
    catch (const std::exception& error)
    {
        Logger().Log("internal", CLog::kError, "could not terminate with exception : ", error.what(), " (", step,
                     ")");
    }
    catch (...)
    {
        Logger().Log("internal", CLog::kError, "could not terminate", " (", step, ")");
    }
    return false;
}
} // namespace

Steinberg::tresult PLUGIN_API BaseController::terminate()
{
    CLog& log = Logger();
    log.Log("exit", CLog::kDebug, "In : ", "BaseController.cpp", ':', __LINE__, " [ ", "terminate", " ] ");
    mTerminating = true;
    bool ok = true;
    // A refresh tick after this point would announce the parameters of a terminated slot.
    mHardware.StopNksRefresh();
    ok &= Guarded("hardware display", [&] { ShowHardwareDisplayText(""); });

    // Users before what they use: the mixer runs the slots the data manager feeds and the
    // slot manager owns; the libraries go last.
    ok &= Guarded("audio", [&] {
        mPlugInsMixer.reset();
        mProcessDataManager.reset();
        mPlugInsManager.reset();
    });
    ok &= Guarded("subscriptions", [&] { SubscribeReservedParameters(false); });
    ok &= Guarded("hardware", [&] {
        mHardware.GetOutputMidiManager().Terminate();
        mMappingManager.UnloadConfig();
    });
    // An editor view still open belongs to the host, which releases it later: it is not
    // released here (that would free it under the host), only cut off from the interface
    // that goes now.
    ok &= Guarded("editor", [&] {
        if (auto* view = dynamic_cast<JuceKelvoraLib::DeclarativeUI::BaseView*>(mPlugView))
            view->SetRootView(nullptr);
        if (mEditor.GetViewComp() != nullptr)
            mEditor.GetViewComp()->SetContentView(nullptr);
        mPlugView = nullptr;
        mEditor.DestroyGui();
    });
    // Only what initialize loaded is written back: a start that failed before loading them
    // must not replace the user's files with empty ones. The file as it is now is merged in:
    // another instance may have saved its own configurations since. No editor is left to
    // tell a failure: the log names it, the file keeps what the last save wrote.
    if (mMidiConfigsLoaded && !mDataFolder.empty())
        ok &= Guarded("midi configurations", [&] {
            const std::string path = mMidiLearn.GetUserFilePath();
            const auto result = mMidiLearn.CloseUserFiles();
            if (result == JuceKelvoraLib::MidiConfigManager::EUserSave::kFailed ||
                result == JuceKelvoraLib::MidiConfigManager::EUserSave::kUnreadable)
                log.Log("midi", CLog::kError, "The midi configurations could not be written at close: ", path, " keeps what the last save wrote");
        });
    if (mSlotPreferences.IsLoaded())
        ok &= Guarded("preferences", [&] {
            for (uint32_t slot = 0; slot < kSlotCount; ++slot)
                SavePreferences(slot, -1);
        });
    ok &= Guarded("actions", [&] {
        for (SControllerSlot& slot : mSlots)
            slot.mActions = ActionDescription::SSlotActions();
    });
    ok &= Guarded("preset manager", [&] { mPresetManager.reset(); });
    ok &= Guarded("parameters", [&] {
        for (SControllerSlot& slot : mSlots)
        {
            slot.mHostParameters.clear();
            slot.mInternalParameters.clear();
        }
        RemoveUnitsAndProgramLists();
    });
    log.Log("exit", CLog::kDebug, "Out : ", "BaseController.cpp", ':', __LINE__, " [ ", "terminate", " ] ");

    Steinberg::tresult result = Steinberg::kResultFalse;
    ok &= Guarded("sdk", [&] { result = SingleComponentEffect::terminate(); });
    mMainHostParams.clear();
    mInitialized = false;
    mMidiConfigsLoaded = false;
    mSlotPreferences.SetLoaded(false);
    ControllerInstances::Remove(this);
    if (ControllerInstances::Count() != 0)
    {
        log.Log("gui", CLog::kError, "JUCE shutdowned asked, still ", ControllerInstances::Count(), " running.");
    }
    else
    {
        log.Log("gui", CLog::kNotice, "JUCE SHUTDOWN GUI ", 0, " instance");
        DefaultLookAndFeel::Remove();
        JuceKelvoraLib::KLookAndFeel::DeleteInstance();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
    }
    return ok ? result : Steinberg::kResultFalse;
}

void BaseController::SubscribeReservedParameters(bool subscribe)
{
    auto attach = [&](ParamInterface* parameter) {
        if (parameter == nullptr)
            return;
        if (subscribe)
            parameter->AddListener(this);
        else
            parameter->RemoveListener(this);
    };
    auto run = [&](int32_t first, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            attach(FindParam(static_cast<uint32_t>(first + i)));
    };
    auto table = [&](const auto& ids, const std::vector<int32_t>& runs) {
        for (size_t entry = 0; entry < ids.size(); ++entry)
        {
            const int32_t id = ids[entry];
            if (id == -1)
                continue;
            if (entry < runs.size())
                run(id, runs[entry]);
            else
                attach(GetParamInterface(static_cast<uint32_t>(id)));
        }
    };
    table(mMandatoryParamIds[0], {128, 128, 2, 3});
    table(mMidiAndBrowseParamIds[0], {16, 16, 16, 16});
    table(mControllerInternalParamIds[0], {20, 20});
    if (subscribe)
    {
        attach(FindParam(2));
    }
    else
    {
        attach(LookUpParam(2));
    }
}
} // namespace WrapperLib
