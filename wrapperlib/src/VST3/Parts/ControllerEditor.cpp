// The editor: the view component and slot 0's builder, built once and kept between openings;
// a new editor view for each createView; the host's editor callbacks; the rebuild; the parts'
// interfaces inside the main editor.

#include "wrapperlib/src/VST3/Parts/ControllerEditor.h"
#include "wrapperlib/src/VST3/Plugin/DefaultLookAndFeel.h"
#include "wrapperlib/src/VST3/Controller/BuildingFlag.h"
#include "wrapperlib/src/VST3/Controller/EditorBuildScope.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverProbe.h"
#include "wrapperlib/src/GUI/ComputerKeyboard.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/ToolkitDesktopStart.h"

#include "jucekelvoralib/src/DeclarativeUI/BaseView.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/JuceDisplayList.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Manager/StandaloneHostNotifier.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/SampleBrowser/ISampleMissingPopup.h"
#include "jucekelvoralib/src/dialogs/DebugToolbar.h"
#include "jucekelvoralib/src/widgets/panels/OpenGLRenderedSmartComponent.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"
#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Resources.h"
#include "basictools/Timing.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace WrapperLib
{
namespace
{
constexpr const char* kStandaloneName = "Standalone Kelvora";
constexpr uint32_t kGuiSizeEntry = 7;           // mandatory "GUI Size"
constexpr uint32_t kMinimalisticViewEntry = 14; // reserved internal "Minimalistic View"
constexpr uint32_t kPluginHostTypeEntry = 15;   // reserved internal "PluginHostType"
// Indexed by the reduced view's index. Entry 0 is null and must not be turned into a name:
// ChooseGuiLayout reads the table for 1 to 3 only.
const char* const kReducedLayouts[] = {nullptr, "gui_xml/gui-miniview-generated.xml",
                                       "gui_xml/gui-miniview-2-generated.xml",
                                       "gui_xml/gui-miniview-3-generated.xml"};

CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

std::string VersionMismatchText(const std::string& pluginVersion, const std::string& resourcesVersion)
{
    return "The instrument version (" + pluginVersion + ") does not match its resources version (" +
           resourcesVersion + ").\n\nTo resolve this issue:\n" +
           "- Open the Kelvora installer and go to 'My Preferences > 'Folders'\n" +
           "- Make sure the VST paths matches the plugin folder defined in your DAW.\n" +
           "- Reinstall the instrument from the Kelvora installer with the 'Reinstall' button.";
}

// A layout developer's recording build of the editor, asked for in the environment of the
// host that creates it: "VEXO_RECORD_GUI=1".
bool RecordingBuildRequested()
{
    // Nothing but the exact text "1" asks for it; "true" or "01" gives the ordinary build.
    // createView reads it when it has to build the interface, so a change in the environment has
    // no effect on an interface already kept.
    const char* setting = std::getenv("VEXO_RECORD_GUI");
    return setting != nullptr && std::string_view(setting) == "1";
}
} // namespace

// The preset manager stays with its owner: what is held here refers to the owner's pointer, which
// may be empty. That is why the methods test it at each use instead of once at construction. The
// hooks must outlive the editor too.
ControllerEditor::ControllerEditor(
    IControllerEditorHooks& hooks, const std::unique_ptr<JuceKelvoraLib::IPresetManager>& presetManager,
    const ParametersModifierData::SlotIdTable<ParametersModifierData::kMandatoryCount>& mandatoryIds,
    const ParametersModifierData::SlotIdTable<ParametersModifierData::kControllerInternalCount>& controllerInternalIds,
    Steinberg::IPlugView*& plugView)
    : mHooks(hooks), mPresetManager(presetManager), mMandatoryParamIds(mandatoryIds),
      mControllerInternalParamIds(controllerInternalIds), mPlugView(plugView)
{
}

ControllerEditor::~ControllerEditor() = default;

std::string ControllerEditor::GetPluginVersionString()
{
    // Gives "1.1.1.1263". LoadGui compares the whole text with the resources version, so a
    // difference in the last number alone already counts as a mismatch.
    return std::to_string(1) + "." + std::to_string(1) + "." + std::to_string(1) + "." + std::to_string(1263);
}

void ControllerEditor::CreateViewComp()
{
    mViewComp = std::make_unique<JucedViewComp>(JucedViewComp::kComponentName);
    mViewComp->SetMappingManager(&mHooks.GetMappingManager());
}

Steinberg::IPlugView* ControllerEditor::CreateEditorView(bool guiLoaded)
{
    // A new object for each call, handed out as a plain pointer. By the VST3 convention the host
    // that receives it from createView holds its reference and releases it; the editor merely
    // remembers it in mPlugView until editorDestroyed.
    return new JucedBaseView(*this, guiLoaded);
}

JuceKelvoraLib::DeclarativeUI::UIBuilder* ControllerEditor::GetSlotUIBuilder(uint32_t slot)
{
    return GetUIBuilder(slot);
}

JuceKelvoraLib::DeclarativeUI::ViewComp* ControllerEditor::GetRootView()
{
    return mViewComp.get();
}

int32_t ControllerEditor::GetHostKind() const
{
    return static_cast<int32_t>(mHooks.DetectHostApplication());
}

bool ControllerEditor::HasPresetBrowserController()
{
    // The accessor returns a reference and so can't answer "none" with a null; an exception is
    // taken as that answer. Callers ask here first and then use the accessor without a try block
    // of their own.
    if (mPresetManager == nullptr)
        return false;
    try
    {
        (void)mPresetManager->GetPresetBrowserController();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void ControllerEditor::ForgetBrowserViews()
{
    if (HasPresetBrowserController())
        mPresetManager->GetPresetBrowserController().SetGuiActive(false);
    // An editor that goes before its first frame holds nothing back any longer.
    if (JuceKelvoraLib::IPresetBrowserController* browser =
            mPresetManager != nullptr ? mPresetManager->GetUnpreparedPresetBrowserController() : nullptr)
        browser->OnEditorFrameShown();
}

std::unique_ptr<IComputerKeyboard> ControllerEditor::CreateComputerKeyboard()
{
    return mHooks.CreateComputerKeyboard();
}

std::unique_ptr<JuceKelvoraLib::DeclarativeUI::IDebugToolbar> ControllerEditor::CreateDebugToolbar()
{
    return std::make_unique<JuceKelvoraLib::DebugToolbar>();
}

void ControllerEditor::ShowEditorMessage(const std::string& text, int hideAfterMs)
{
    // The text is dropped without a word when slot 0 has no builder or its builder has no message
    // manager, so this may be called before the interface is built or after it has gone.
    if (JucedUIBuilder* builder = GetUIBuilder(0))
        if (JuceKelvoraLib::MessageManager* messages = builder->GetMessageManager())
            messages->ShowTimedMessage(text, hideAfterMs);
}

void ControllerEditor::HideParameterTooltip(int delayMs)
{
    if (JucedUIBuilder* builder = GetUIBuilder(0))
        if (JuceKelvoraLib::ParamTooltipManager* tooltips = builder->GetParamTooltipManager())
            tooltips->HideTooltip(delayMs);
}

void ControllerEditor::ReleaseTooltipForHardwareControl()
{
    JucedUIBuilder* builder = GetUIBuilder(0);
    if (builder == nullptr)
        return;
    if (JuceKelvoraLib::ParamTooltipManager* tooltips = builder->GetParamTooltipManager())
        tooltips->HideTooltip(0);
    // The cast gives null both for a missing message manager and for one of another type, so one
    // test covers both cases.
    if (auto* controlled = dynamic_cast<JuceKelvoraLib::MessageManagerControlled*>(builder->GetMessageManager()))
        controlled->OnParameterTouched(nullptr);
}

void ControllerEditor::InstallUIBuilder(uint32_t slot, std::unique_ptr<JucedUIBuilder> builder)
{
    // Takes the builder over. For a slot out of range it is destroyed on return and the hooks hear
    // nothing of it. Otherwise the hooks get the plain pointer before the move, which stays valid
    // because moving a unique_ptr leaves the object where it is. A builder still in the slot would
    // be deleted by the last assignment, so LoadGui and LoadSlotGui empty the slot beforehand, in
    // the order their components need.
    if (slot >= kSlotCount)
        return;
    // The resolution rules see the desktop's displays.
    builder->SetDisplayList(&JuceKelvoraLib::DeclarativeUI::JuceDisplayList::Desktop());
    // The slot's sample widgets find its samples manager while they are built.
    builder->SetSamplesManager(mHooks.GetSlotSamplesManager(slot));
    mHooks.SetSlotUIBuilder(slot, builder.get());
    mSlotBuilders[slot] = std::move(builder);
}

JuceKelvoraLib::DeclarativeUI::SShared& ControllerEditor::GetSShared(uint32_t slot)
{
    JucedUIBuilder* builder = GetUIBuilder(slot);
    // A reference can't stand for "no builder", so this throws where GetUIBuilder answers null.
    // Code that may run without an interface should ask for the builder instead.
    if (builder == nullptr)
        throw std::runtime_error("No UI builder available for this slot idx: " + std::to_string(slot));
    return builder->GetShared();
}

int32_t ControllerEditor::SetMinimalisticView(bool on)
{
    // An id of -1 marks a parameter the slot does not have. The table entry is signed for that
    // reason and is cast to unsigned only after the test.
    const int32_t id = mControllerInternalParamIds[0][kMinimalisticViewEntry];
    if (id == -1)
        return 0;
    return mHooks.SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(id), ParamValue(on ? 1.0f : 0.0f));
}

std::string ControllerEditor::ChooseGuiLayout() const
{
    // Three sources, in rising need: the name the hooks give, replaced by a reduced layout when
    // that view is on with an index from 1 to 3, and a name made from the binary when both leave
    // it empty. An index outside that range keeps the hooks' name.
    std::string name = mHooks.GetGUIXML();
    if (mPresetManager != nullptr && mPresetManager->IsReducedViewEnabled())
    {
        const int32_t mode = mPresetManager->GetReducedViewIndex();
        if (mode > 0 && mode < 4)
            name = kReducedLayouts[mode];
    }
    if (name.empty())
    {
        std::string file = PathTools::GetCurrentBinaryPath();
        // "/x.y/Synth.so" becomes "Synth.so", then "Synth", and gives "Synth_gui.xml". The folder
        // goes first: for a binary without an extension the search for a dot would otherwise cut
        // the path inside "x.y". Only the last dot counts, so "Synth.2.so" keeps "Synth.2".
        const size_t slash = file.rfind('/');
        if (slash != std::string::npos)
            file = file.substr(slash + 1);
        const size_t dot = file.rfind('.');
        if (dot != std::string::npos)
            file = file.substr(0, dot);
        name = file + "_gui.xml";
    }
    return name;
}

bool ControllerEditor::LoadGui(bool record)
{
    ToolkitDesktop::Finish();
    DefaultLookAndFeel::Install();
    // Part interfaces live inside the view component and their builders point into it: they
    // go before it is replaced.
    ++mSlotBuildGeneration;
    // Dropping the timer cancels a step that still waits; the raised generation turns away one
    // that is already running, since FinishSlotBuild compares the number it carries with the
    // current one.
    mPendingSlotBuild.reset();
    for (uint32_t part = 1; part < kSlotCount; ++part)
        if (mSlotBuilders[part] != nullptr)
            ClearSlotGui(part);
    // Null when no editor view is open, as on a first opening: createView then joins the view to
    // the new tree itself. With a view open, it lets go of the old tree here and gets the new one
    // after the build.
    JuceKelvoraLib::DeclarativeUI::BaseView* baseView = dynamic_cast<JuceKelvoraLib::DeclarativeUI::BaseView*>(mPlugView);
    if (baseView != nullptr)
        baseView->SetRootView(nullptr);
    // The tree before the builder: its widgets call into the builder as they go, and the
    // actions leave a widget when it goes. The listener a window of the editor set on every
    // component (the tutorial editor's) leaves them first, while they are all still there.
    if (mSlotBuilders[0] != nullptr)
        mSlotBuilders[0]->SetGlobalComponentListener(nullptr);
    mViewComp.reset();
    // The hooks hold a plain pointer to the builder, so it is taken from them before the builder
    // is deleted.
    mHooks.SetSlotUIBuilder(0, nullptr);
    mSlotBuilders[0].reset();
    mHooks.CreateViewComp();
    mHooks.CreateUIBuilder(0, "", mViewComp.get());
    // The hooks' calls above must have filled mViewComp and slot 0's builder by now: both are used
    // from here to the end without another test.
    JucedUIBuilder& builder = *mSlotBuilders[0];
    builder.SetNksHost(mHooks.IsNksHost());

    const std::string name = ChooseGuiLayout();
    std::string path;
    // A name that starts with '/' or '~' is used as a path just as it is; any other is looked up
    // in the resource folders. When the lookup fails the error is logged and BuildUI still runs,
    // with an empty path, so that the view component, the samples managers and the attachment
    // below are handled the same way after a failed build.
    if (!name.empty() && (name[0] == '/' || name[0] == '~'))
        path = name;
    else
    {
        std::string folder;
        if (CSingleton<Resources>::Instance()->FindFile(name, folder, true))
            path = folder + name;
        else
            Logger().Log("description", CLog::kError, "[XML] File not found ", name);
    }

    // A recording build checks the letter case of every image path it resolves (a layout
    // written on a disk that ignores case breaks on one that does not), keeping each path
    // checked until its end; it also writes the element names it used and loads every
    // tutorial.
    builder.mOptions = record ? JucedUIBuilder::kStrictParamIdsOption | JucedUIBuilder::kRecordingBuildOption
                              : JucedUIBuilder::kStrictParamIdsOption;
    builder.GetShared().mRecordUsedComponents = record;
    builder.SetStandalone(mHooks.GetHostName() == kStandaloneName);
    bool built = false;
    {
        // Lives for this block alone, so the case check covers the paths BuildUI resolves and ends
        // before the steps that follow.
        const JuceKelvoraLib::KelvoraImageManager::ScopedCaseCheck caseCheck(
            *JuceKelvoraLib::KelvoraImageManager::Instance(), record);
        built = builder.BuildUI(path, "", true);
    }
    mHooks.RegisterSamplesManagers();

    const std::string pluginVersion = GetPluginVersionString();
    // A mismatch does not stop the build or change the result. It is logged and left with the
    // builder as its last error, where the interface can find the text.
    if (mHooks.GetResourcesVersion() != pluginVersion)
    {
        const std::string text = VersionMismatchText(pluginVersion, mHooks.GetResourcesVersion());
        Logger().Log("init", CLog::kError, text);
        builder.SetLastError(text);
    }
    // Tutorials are checked only after a successful recording build, as the && stops at a failed
    // one. An ordinary build reports BuildUI's answer alone.
    const bool result = record ? built && builder.CheckTutorialsAreValid() : built;

    if (baseView != nullptr)
    {
        // The view gets the tree and the builder before the slot's parameters are announced, so
        // the values reach widgets that are in place. The layout pass comes last, when content and
        // size are set.
        baseView->SetRootView(mViewComp.get());
        baseView->SetUIBuilder(&builder);
        mViewComp->SetContentView(baseView);
        mHooks.NotifySlotParameters(0, kSourceProgrammatic);
        baseView->setSize(baseView->getWidth(), baseView->getHeight());
        baseView->LayoutChildren();
    }
    // A stand-alone host attached before this build: the settings menu offers its audio settings.
    if (JuceKelvoraLib::StandaloneHostNotifier* notifier =
            mPresetManager != nullptr ? mPresetManager->GetStandaloneHostNotifier() : nullptr;
        notifier != nullptr && notifier->GetHost() != nullptr)
        mViewComp->EmitNamedSignal("SetAudioSettingsEnabled", 1);
    // Sent after a failed build as well; the outcome travels in the return value, not in this
    // signal.
    mViewComp->EmitGuiLoaded();
    return result;
}

Steinberg::IPlugView* ControllerEditor::createView()
{
    Steinberg::IPlugView* view = nullptr;
    try
    {
        // Holds until the try block is left, by its end, an early return or an exception. The
        // sample rate warning and the host type further down therefore come after the building
        // state has ended.
        const EditorBuildScope building(mGuiBuilding[0], mHooks.GetMappingManager());
        Logger().Log("init", CLog::kDebug, "In : ", LOG_SOURCE, " [ createView ] ");
        {
            CTiming timing("Create View", 2, true);
            // The first opening's desktop and font scan, overlapped, before anything asks for either.
            ToolkitDesktop::Finish();
            // The OpenGL driver loads on a thread of its own while the editor is built.
            JuceKelvoraLib::DeclarativeUI::OpenGLDriverProbe::Start();
            // Null when there is no preset manager or it has no controller to give yet; each use
            // is guarded for that. The hold taken here is let go through OnEditorFrameShown, which
            // the first paint, editorDestroyed and ForgetBrowserViews call.
            JuceKelvoraLib::IPresetBrowserController* browser =
                mPresetManager != nullptr ? mPresetManager->GetUnpreparedPresetBrowserController() : nullptr;
            if (browser != nullptr)
                browser->HoldHandOverForEditorFrame();
            bool guiLoaded = true;
            // Both must exist for the kept interface to be used again, since both are dereferenced
            // below. Later openings skip the build and report the interface as loaded.
            if (mViewComp == nullptr || mSlotBuilders[0] == nullptr)
                guiLoaded = LoadGui(RecordingBuildRequested());
            view = mHooks.CreateEditorView(guiLoaded);
            if (view == nullptr)
            {
                Logger().Log("gui", CLog::kError, "gui not loaded");
                return nullptr;
            }
            // Set as soon as the view exists: if a later step throws, the handler finds the view
            // to be the current one and still hands it to the host, and editorDestroyed will
            // recognise it.
            mPlugView = view;
            auto* baseView = dynamic_cast<JuceKelvoraLib::DeclarativeUI::BaseView*>(view);
            mViewComp->SetContentView(baseView);
            if (baseView != nullptr && mPresetManager != nullptr)
            {
                // The hook keeps the manager's plain pointer, not the browser's: the controller is
                // looked up when the frame is painted, as it may have come or gone since. The
                // manager has to live as long as the view can paint.
                JuceKelvoraLib::IPresetManager* manager = mPresetManager.get();
                baseView->SetFirstPaintHook([manager] {
                    if (JuceKelvoraLib::IPresetBrowserController* shown = manager->GetUnpreparedPresetBrowserController())
                        shown->OnEditorFrameShown();
                });
            }

            // True as soon as the preset stores a "GUI Size", even if the slot has no such
            // parameter. FitToDisplay is for presets that say nothing about the size, so that it
            // does not override one that does.
            bool sizeRestored = false;
            if (mPresetManager != nullptr)
            {
                const auto& values = mPresetManager->GetEditedPreset().mPreset.mValues;
                const auto stored = values.find("GUI Size");
                if (stored != values.end())
                {
                    sizeRestored = true;
                    const int32_t id = mMandatoryParamIds[0][kGuiSizeEntry];
                    if (id != -1)
                    {
                        // The preset's load or the host's state set the parameter to the
                        // stored size; a size the user chose since then is its value now,
                        // and the one that comes back.
                        ParamValue size(stored->second);
                        // With 0.5 stored and the parameter now at 0.75, 0.75 is set again.
                        // Without a parameter, or with one whose value is not a float, the stored
                        // 0.5 is used.
                        if (ParamInterface* parameter = mHooks.LookUpParam(static_cast<uint32_t>(id)))
                            if (parameter->GetValue().IsFloat())
                                size = parameter->GetValue();
                        mHooks.SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(id), size);
                    }
                }
            }
            if (!sizeRestored)
                mSlotBuilders[0]->FitToDisplay();
            // The wait for the first frame counts from the build's end.
            if (browser != nullptr)
                browser->HoldHandOverForEditorFrame();
            mHooks.NotifySlotParameters(0, kSourceProgrammatic);
            mViewComp->UpdateBaseViewSize();
            // Such hosts read the values again after the editor came up: a new creation
            // restarts the wait rather than adding a second announcement.
            if (mHooks.IsNksHost())
                mHooks.StartNksRefresh();
        }
        Logger().Log("init", CLog::kDebug, "Out : ", LOG_SOURCE, " [ createView ] ");
    }
    catch (const std::exception& error)
    {
        Logger().Log("gui", CLog::kError, "createView failed: ", error.what());
        // An exception before the view was made leaves it null, and null is returned. One thrown
        // afterwards still returns the view, since mPlugView already points to it: the host gets
        // an object it can release, though some of the steps above did not run.
        return mPlugView == view ? view : nullptr;
    }
    if (mHooks.NeedsSampleRateWarning())
        mHooks.ShowSampleRateWarning();
    const int32_t hostTypeId = mControllerInternalParamIds[0][kPluginHostTypeEntry];
    if (hostTypeId != -1)
    {
        // The host's code is scaled by 1/46 before it is set: code 23 becomes about 0.5 and code
        // 46 about 1.0. Whoever reads the parameter back has to use the same factor.
        const float code = static_cast<float>(static_cast<int32_t>(mHooks.DetectHostApplication()));
        mHooks.SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(hostTypeId),
                      ParamValue(code * static_cast<float>(1.0 / 46.0)));
    }
    return view;
}

void ControllerEditor::editorAttached(Steinberg::Vst::EditorView* /*editor*/)
{
    Logger().Log("init", CLog::kDebug, "In : ", LOG_SOURCE, " [ editorAttached ] ");
    // Visibility follows the attachment, not the creation: a view that a host creates and never
    // attaches does not switch it on.
    mHooks.SetGuiVisible(true);
}

void ControllerEditor::editorRemoved(Steinberg::Vst::EditorView* /*editor*/)
{
    Logger().Log("exit", CLog::kDebug, "In : ", LOG_SOURCE, " [ editorRemoved ] ");
    // The view component and the builders stay as they are, ready for the next attachment or
    // createView; just the visibility and a running tour end here.
    mHooks.SetGuiVisible(false);
    EndTutorialTour();
}

void ControllerEditor::EndTutorialTour()
{
    // The interface outlives its window: a tour left playing would keep undo off and its
    // timer running for an editor nobody sees.
    if (mSlotBuilders[0] == nullptr)
        return;
    // The cast gives null for a missing action and for one that is no tutorial, so calling this
    // with no tour at hand does nothing. editorRemoved and editorDestroyed both call it, as a host
    // may destroy a view without removing it first.
    if (auto* tour = dynamic_cast<JuceKelvoraLib::DeclarativeUI::ITutorialAction*>(
            mSlotBuilders[0]->GetTutorialAction()))
        tour->EndTour();
}

void ControllerEditor::editorDestroyed(Steinberg::Vst::EditorView* editor)
{
    Logger().Log("exit", CLog::kDebug, "In : ", LOG_SOURCE, " [ editorDestroyed ] ");
    if (editor == nullptr)
        Logger().Log("gui", CLog::kError, "inView is null");
    // Three cases: with no current view there is nothing to do; a null argument is taken to mean
    // the current view; a view other than the current one changes nothing. Only after these tests
    // is the current view let go.
    if (mPlugView == nullptr)
    {
        Logger().Log("gui", CLog::kError, "mPlugView already destroyed and null");
        return;
    }
    if (editor == nullptr)
        Logger().Log("gui", CLog::kWarning, "mPlugView != null but inView == null -> we delete mPlugView anyway");
    else if (static_cast<Steinberg::IPlugView*>(editor) != mPlugView)
    {
        // A view released after a newer one was made: the current editor stays as it is.
        Logger().Log("gui", CLog::kWarning, "editorDestroyed for a view that is not the current one");
        return;
    }
    // The pointer is forgotten, not deleted. From here on ReloadGui refuses to work, and LoadGui
    // finds no view to attach until createView makes the next one.
    mPlugView = nullptr;
    // A view that goes before its first frame (a host's probe that never attaches it) holds the
    // library's hand-over and the playlists' import back no longer.
    if (JuceKelvoraLib::IPresetBrowserController* browser =
            mPresetManager != nullptr ? mPresetManager->GetUnpreparedPresetBrowserController() : nullptr)
        browser->OnEditorFrameShown();
    EndTutorialTour();
    // A part build still waiting for its splash step is cancelled with the editor.
    if (mPendingSlotBuild != nullptr)
    {
        ++mSlotBuildGeneration;
        mPendingSlotBuild.reset();
        if (mViewComp != nullptr)
            mViewComp->SetSplashImage("");
    }
    // The component outlives the view it was shown in, so it must not go on pointing at it.
    // createView sets the next content view.
    if (mViewComp != nullptr)
        mViewComp->SetContentView(nullptr);
    Logger().Log("exit", CLog::kDebug, "Out : ", LOG_SOURCE, " [ editorDestroyed ] ");
}

bool ControllerEditor::ReloadGui()
{
    if (mPlugView == nullptr)
        return false;
    // The same building flag and mapping manager scope as in createView, held for the whole
    // rebuild and released on each way out, an exception included.
    const EditorBuildScope building(mGuiBuilding[0], mHooks.GetMappingManager());
    auto* view = dynamic_cast<JuceKelvoraLib::DeclarativeUI::BaseView*>(mPlugView);
    if (view == nullptr)
        return false;
    // A failed rebuild keeps the interface shown.
    try
    {
        return view->Rebuild();
    }
    catch (const std::exception& error)
    {
        Logger().Log("gui", CLog::kError, "Rebuild failed: ", error.what());
        return false;
    }
}

void ControllerEditor::DestroyGui()
{
    mPendingSlotBuild.reset();
    ++mSlotBuildGeneration;
    // The parts go while the main tree still stands: ClearSlotGui searches the view component for
    // the pieces moved into it and takes them back into the part's own tree. Unlike LoadGui this
    // clears parts without a builder too, so their names, open state and visible parameter are
    // reset in any case.
    for (uint32_t part = 1; part < kSlotCount; ++part)
        ClearSlotGui(part);
    // The tree before the builder its widgets call into as they go, the components' common
    // listener taken off them first (as in LoadGui).
    if (mSlotBuilders[0] != nullptr)
        mSlotBuilders[0]->SetGlobalComponentListener(nullptr);
    mViewComp.reset();
    mHooks.SetSlotUIBuilder(0, nullptr);
    mSlotBuilders[0].reset();
}

bool ControllerEditor::CanBuildEditorHere()
{
    // Asks without creating: a plain query must not bring JUCE's message manager to life on
    // whatever thread happens to call. With none there yet the answer is no.
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->isThisTheMessageThread();
}

// --- The parts' interfaces inside the main editor: a part's layout built by the slot's own
// builder into the main layout's "Slot n View", its toolbars and settings panel moved into
// the places the main layout keeps for them, and taken apart again.

namespace DUI = JuceKelvoraLib::DeclarativeUI;

namespace
{
constexpr const char* kBreloName = "Brelo V";
constexpr double kQuodeckBottomPadding = 30.0;
constexpr uint32_t kGuiVisibleEntry = 13; // reserved internal "GUI Visible"
// The splash is drawn before a part's build starts.
constexpr int kSplashMilliseconds = 100;

// The relatively placed child of that name, or none.
DUI::SmartComponent* RelativeChild(DUI::SmartComponent* parent, const std::string& name)
{
    // Looks at direct children only and returns the first one with the name. A null parent counts
    // as having no children, so a failed lookup can be passed on as it is.
    if (parent == nullptr)
        return nullptr;
    for (size_t index = 0; index < parent->GetRelativeChildCount(); ++index)
        if (DUI::SmartComponent* child = parent->GetChildWithRelativeBoundsAt(index))
            if (child->getName().toStdString() == name)
                return child;
    return nullptr;
}

// Moves a relatively placed child into another parent, on top and visible, its bounds
// recorded there.
void MoveRelativeChild(DUI::SmartComponent* from, DUI::SmartComponent* child, DUI::SmartComponent* to)
{
    // Released first, so that two parents never list the child at once. Callers that want another
    // position set it before the move, because the bounds are recorded in the last step.
    from->ReleaseChildWithRelativeBounds(child);
    child->setVisible(true);
    to->addAndMakeVisible(child);
    to->AddChildWithRelativeBounds(child);
}

// Only a plain file name names a splash image: the browser's text becomes part of a path.
bool IsPlainName(const std::string& name)
{
    // "Piano" passes; "art/Piano", "art\Piano" and "..Piano" are refused. Both kinds of separator
    // are tested on each platform.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}
} // namespace

namespace
{
// The 100 ms step between the splash and a part's build; the generation it carries must still
// be the editor's when it fires.
using FinishStep = std::function<void(uint32_t part, uint64_t generation)>;
// Runs once, although a JUCE timer repeats: the callback stops it before anything else. It belongs
// to the editor through mPendingSlotBuild, so dropping that pointer cancels the step.
struct SPendingSlotBuild : public juce::Timer
{
    SPendingSlotBuild(FinishStep finish, uint32_t part, uint64_t generation)
        : mFinish(std::move(finish)), mPart(part), mGeneration(generation)
    {
    }
    // Stopped here, while the members the callback reads still exist.
    ~SPendingSlotBuild() override { stopTimer(); }
    void timerCallback() override
    {
        stopTimer();
        // The editor deletes this timer: nothing of it is touched afterwards.
        const FinishStep finish = mFinish;
        const uint32_t part = mPart;
        const uint64_t generation = mGeneration;
        // The first thing FinishSlotBuild does is delete this timer, so the call and the handler
        // work on the local copies. Catching here keeps a failed part build from passing through
        // JUCE's message loop into the host.
        try
        {
            finish(part, generation);
        }
        catch (const std::exception& error)
        {
            Logger().Log("gui", CLog::kError, "Building gui failed for part ", part, " : ", error.what());
        }
    }

    const FinishStep mFinish;
    const uint32_t mPart;
    const uint64_t mGeneration;
};
} // namespace

bool ControllerEditor::HasPendingSlotBuild() const
{
    return mPendingSlotBuild != nullptr;
}

void ControllerEditor::RunPendingSlotBuild()
{
    // Does the waiting step now instead of after its delay. The callback leads to the deletion of
    // the timer it is called on, so nothing may be read through the pointer after this line.
    if (mPendingSlotBuild != nullptr)
        mPendingSlotBuild->timerCallback();
}

void ControllerEditor::BuildSlotGui(uint32_t part)
{
    if (part < 1 || part > 2 || mPresetManager == nullptr)
        return;
    // Parts count from 1, the selection from 0: part 2 reads entry 1 and needs a selection of at
    // least two instruments.
    const uint32_t index = part - 1;
    const std::vector<int32_t> parts = mPresetManager->GetPartSelectionState().mPartInstrumentIds;
    if (index >= parts.size())
        return;
    // A newer selection cancels a build still waiting.
    const uint64_t generation = ++mSlotBuildGeneration;
    mPendingSlotBuild.reset();
    if (mViewComp == nullptr)
        return;
    mViewComp->EmitCurrentSlotEdited(static_cast<int>(part));
    JuceKelvoraLib::IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
    const std::string splash = browser.GetSplashName(parts[index]);
    // A refused name costs the picture alone; the build is scheduled all the same.
    if (IsPlainName(splash))
        mViewComp->SetSplashImage(splash);
    else
        Logger().Log("gui", CLog::kError, "Splash name refused (not a plain name): ", splash);
    // Capturing the editor is sound because the editor owns the timer: when it goes, the timer and
    // its function go with it.
    mPendingSlotBuild = std::make_unique<SPendingSlotBuild>(
        [this](uint32_t finishedPart, uint64_t finishedGeneration) { FinishSlotBuild(finishedPart, finishedGeneration); },
        part, generation);
    mPendingSlotBuild->startTimer(kSplashMilliseconds);
}

void ControllerEditor::FinishSlotBuild(uint32_t part, uint64_t generation)
{
    // This may delete the timer whose callback is running. The arguments came by value and the
    // callback has copied its own, so nothing here depends on it any more.
    mPendingSlotBuild.reset();
    if (generation != mSlotBuildGeneration || mViewComp == nullptr || mPresetManager == nullptr)
        return;
    const uint32_t index = part - 1;
    // Read again rather than carried over from BuildSlotGui: the selection may have changed or
    // shrunk while the splash was shown. A negative instrument id is looked up as 0 just below.
    const std::vector<int32_t> parts = mPresetManager->GetPartSelectionState().mPartInstrumentIds;
    if (index >= parts.size())
        return;
    const std::string name = JuceKelvoraLib::GetInstrumentFullName(static_cast<JuceKelvoraLib::InstrumentId>(
        parts[index] < 0 ? 0 : parts[index]));
    bool success = true;
    std::map<int32_t, bool>& builtMap = mViewComp->GetPartGuiBuilt();
    // An unchanged instrument keeps the interface it has. The name is stored after a successful
    // load only and cleared by ClearSlotGui, so a part whose build failed is tried again at the
    // next selection.
    if (mSlotGuiInstruments[part] != name)
    {
        ClearSlotGui(part);
        bool built = false;
        if (!mPresetManager->IsReducedViewEnabled() && mHooks.HasInstrumentDescription(part))
        {
            built = true;
            if (mHooks.LoadSlotGui(part, name, false))
                mSlotGuiInstruments[part] = name;
            else
            {
                Logger().Log("gui", CLog::kError, "Building gui failed for ", name);
                ClearSlotGui(part);
                success = false;
            }
        }
        // The build runs code behind the hooks. If the view component is gone afterwards,
        // builtMap, which refers to a map inside it, must not be touched.
        if (mViewComp == nullptr)
            return;
        // True means a build was tried, not that it worked: a failed one is told by
        // EmitCurrentGuiBuildInvalid below. False, for a reduced view or an instrument without
        // description, leads to EmitCurrentGuiNotActivated instead, so the two signals don't come
        // together for one build.
        builtMap[static_cast<int32_t>(index)] = built;
    }
    mViewComp->SetSplashImage("");
    if (!success)
        mViewComp->EmitCurrentGuiBuildInvalid();
    // Leaves an existing entry alone and adds false when there is none. When the instrument was
    // unchanged, the answer from its earlier build is thus the one used.
    const auto entry = builtMap.emplace(static_cast<int32_t>(index), false).first;
    if (!entry->second)
        mViewComp->EmitCurrentGuiNotActivated();
}

bool ControllerEditor::LoadSlotGui(uint32_t slot, const std::string& name, bool record)
{
    // Slot 0 is the main interface and belongs to LoadGui. A wrong slot, a missing view component
    // or a layout file that can't be found returns false before anything of the part's old
    // interface is touched.
    if (slot < 1 || slot >= kSlotCount)
        return false;
    if (mPresetManager != nullptr)
        mPresetManager->IncrementStatistic("GUI", "Edit Slot View");
    const BuildingFlag building(mGuiBuilding[slot]);
    Resources& resources = *CSingleton<Resources>::Instance();
    std::string folder;
    const std::string file = name + "_gui.xml";
    if (mViewComp == nullptr || !resources.FindFile(file, folder, true))
        return false;
    const std::string path = folder + file;
    const std::string dataFolder = resources.GetProgramDataPath();
    const std::string slotText = std::to_string(slot);

    bool result = false;
    // The place is searched by name through the whole main tree: slot 2 looks for "Slot 2 View". A
    // main layout without it makes the load fail, and no builder is created.
    DUI::SmartComponent* container = mViewComp->FindChild("Slot " + slotText + " View", true);
    std::unique_ptr<DUI::SmartComponent> root;
    if (container == nullptr)
    {
        Logger().Log("gui", CLog::kError, "The GUI file does not contain any instrument View");
    }
    else
    {
        container->RemoveAllChildrenWithRelativeBounds();
        // Shares the container's render state, so the part draws with the main editor's. The
        // unique_ptr keeps the tree until it is handed to the container, which also covers an
        // exception during the build.
        root = std::make_unique<JuceKelvoraLib::BaseViewOpenGLAdapter>("Slot " + slotText + " View Comp",
                                                                       container->GetOpenGLRenderState());
        JucedUIBuilder* mainBuilder = mSlotBuilders[0].get();
        // The part follows the resolution the main interface shows at present. Without a main
        // builder the text stays empty and the part keeps its own.
        const std::string resolution = mainBuilder != nullptr ? mainBuilder->GetCurrentResolution() : "";
        // The builder goes before the components it built.
        mHooks.SetSlotUIBuilder(slot, nullptr);
        mSlotBuilders[slot].reset();
        mHooks.CreateUIBuilder(slot, name, root.get());
        JucedUIBuilder& builder = *mSlotBuilders[slot];
        // Lets the part's layout reach the main view component by name. ClearSlotGui has to leave
        // this entry out when it collects the part's own components.
        builder.GetShared().mComponents["View Component"] = mViewComp.get();
        if (name == kBreloName)
            builder.GetShared().mConstants["QUODECK_BOTTOM_PADDING"] = kQuodeckBottomPadding;
        builder.SetHosted(true);
        builder.SetStandalone(mHooks.GetHostName() == kStandaloneName);
        builder.SetResourcesPath(PathTools::GetParentPath(path));
        builder.mOptions = JucedUIBuilder::kStrictParamIdsOption;
        builder.GetShared().mRecordUsedComponents = false;

        // As the main build's recording: the letter case of every image path it resolves.
        bool built = false;
        {
            const JuceKelvoraLib::KelvoraImageManager::ScopedCaseCheck caseCheck(
                *JuceKelvoraLib::KelvoraImageManager::Instance(), record);
            built = builder.BuildUI(path, name, true);
        }
        if (built)
        {
            result = true;
            if (!resolution.empty())
                builder.SetResolution(resolution);
            // The container takes the size of the built tree, which then fills it from its corner.
            // This follows the change of resolution, so that the final size is the one copied.
            container->setSize(root->getWidth(), root->getHeight());
            root->setBounds(0, 0, container->getWidth(), container->getHeight());
            // The call stands first in the condition, so it runs whatever the result holds. A
            // false from it makes the whole load count as failed, and FinishSlotBuild then clears
            // the slot.
            result = PlaceSlotToolbars(slot, builder) && result;
        }
    }
    if (container != nullptr)
    {
        // A failed build comes through here too, and its caller clears it away. After the release
        // the tree hangs in the container and is no longer owned by this method, so nothing below
        // may delete it.
        DUI::SmartComponent* placed = root.release();
        placed->setVisible(true);
        container->addAndMakeVisible(placed);
        container->AddChildWithRelativeBounds(placed);
        mHooks.NotifySlotParameters(slot, kSourceProgrammatic);
        if (DUI::OpenGLRenderState* state = container->GetOpenGLRenderState())
            state->UpdateTargetImage();
        container->LayoutChildren();
        mHooks.SetSlotEditorOpen(slot, true);
        // Not every slot needs to have this parameter, so both the id and the lookup are tested.
        // ClearSlotGui sets it back to 0.
        const int32_t visibleId = mControllerInternalParamIds[slot][kGuiVisibleEntry];
        if (visibleId != -1 && mHooks.LookUpParam(static_cast<uint32_t>(visibleId)) != nullptr)
            mHooks.SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(visibleId), ParamValue(1.0f));
    }
    if (!dataFolder.empty())
        resources.AddNewResourcesPath(dataFolder);
    return result;
}

bool ControllerEditor::PlaceSlotToolbars(uint32_t slot, JucedUIBuilder& builder)
{
    // Handles three pieces in turn: specific toolbar, bottom toolbar and settings panel. A piece
    // or place that a layout lacks is passed over and is no failure; the one thing that gives
    // false is a specific toolbar wider than its place.
    bool result = true;
    const std::string slotText = std::to_string(slot);
    JucedUIBuilder* mainBuilder = mSlotBuilders[0].get();
    auto mainComponent = [&](const std::string& componentName) {
        return mainBuilder != nullptr ? mainBuilder->FindComponent(componentName) : nullptr;
    };

    // The part's specific toolbar, right-aligned in the place the main layout keeps for it.
    DUI::SmartComponent* toolbarFile = builder.FindComponent("toolbarfile");
    // Some layouts have a right-hand section of their own; the others keep the toolbar directly in
    // the background.
    DUI::SmartComponent* section = builder.FindComponent("Toolbar_Right_Section");
    if (section == nullptr)
        section = builder.FindComponent("Toolbar_BG");
    DUI::SmartComponent* place = mainComponent("Slot " + slotText + " Toolbar_Specific");
    if (toolbarFile != nullptr && section != nullptr && place != nullptr)
    {
        if (DUI::SmartComponent* toolbar = RelativeChild(section, "Toolbar_Specific"))
        {
            if (toolbar->getWidth() > place->getWidth())
            {
                Logger().Log("gui", CLog::kError, "Error when loading specific toolbar - w:", toolbar->getWidth(),
                             " must be < ", place->getWidth());
                result = false;
            }
            // The right edge of the furthest child, which becomes the toolbar's width: empty space
            // to the right of the last control is cut off.
            int right = 0;
            for (size_t index = 0; index < toolbar->GetRelativeChildCount(); ++index)
                if (DUI::SmartComponent* child = toolbar->GetChildWithRelativeBoundsAt(index))
                    right = std::max(right, child->getRight());
            // With a place of 400 by 50, a toolbar 40 high and controls ending at 300, y is (50 -
            // 40) / 2 = 5 and x is 400 - 300 - 40 / 4 = 90, which leaves a margin of 10 on the
            // right. A toolbar higher than its place starts at 0 instead of above it.
            const int y = std::max(0, (place->getHeight() - toolbar->getHeight()) / 2);
            toolbar->setBounds(place->getWidth() - right - toolbar->getHeight() / 4, y, right, toolbar->getHeight());
            MoveRelativeChild(section, toolbar, place);
            RecolourSlotToolbar(slot, builder, *toolbar);
        }
        // Its controls now live in the main layout; what is left of the part's own toolbar would
        // show as an empty bar.
        toolbarFile->setVisible(false);
    }

    // The part's bottom toolbar and its message manager.
    DUI::SmartComponent* bottomFile = builder.FindComponent("bottomtoolbarfile");
    DUI::SmartComponent* bottomSection = builder.FindComponent("Toolbar_bottom_BG");
    DUI::SmartComponent* bottomPlace = mainComponent("Slot " + slotText + " Toolbar_bottom_Specific");
    if (bottomFile != nullptr && bottomSection != nullptr && bottomPlace != nullptr)
    {
        if (DUI::SmartComponent* bottom = RelativeChild(bottomSection, "Toolbar_bottom_Specific"))
        {
            bottomPlace->setSize(bottom->getWidth() - 1, bottomPlace->getHeight());
            // Only the left edge moves to 0; the toolbar keeps its own height and vertical
            // position, whatever the height of the place.
            bottom->setBounds(0, bottom->getY(), bottom->getWidth(), bottom->getHeight());
            MoveRelativeChild(bottomSection, bottom, bottomPlace);
        }
        bottomFile->setVisible(false);
        DUI::SmartComponent* messages = builder.FindComponent("Message Manager");
        DUI::SmartComponent* mainBottom = mainComponent("Toolbar_bottom_BG");
        if (messages != nullptr && mainBottom != nullptr)
        {
            // Read before the change of parent and set again after it, so the manager has the same
            // numbers inside the main bottom toolbar. It is added as an ordinary child, without
            // relative bounds.
            const juce::Rectangle<int> bounds = messages->getBounds();
            mainBottom->addAndMakeVisible(messages);
            messages->setBounds(bounds);
        }
    }

    // The part's settings panel.
    DUI::SmartComponent* settings = builder.FindComponent("Settings_Content");
    // The panel is reached by a fixed chain: Settings_Content, its direct child
    // Settings_Content_Fixed, then settingsPanel. A break anywhere in it leaves the main layout's
    // place unused.
    DUI::SmartComponent* fixed = settings != nullptr ? settings->FindChild("Settings_Content_Fixed", false) : nullptr;
    DUI::SmartComponent* settingsPlace = mainComponent("Settings Slot " + slotText + " Content");
    if (fixed != nullptr && settingsPlace != nullptr)
        if (DUI::SmartComponent* panel = RelativeChild(fixed, "settingsPanel"))
        {
            settingsPlace->setSize(settingsPlace->getWidth(), settingsPlace->getHeight());
            panel->setBounds(0, 0, panel->getWidth(), panel->getHeight());
            MoveRelativeChild(fixed, panel, settingsPlace);
        }
    return result;
}

void ControllerEditor::RecolourSlotToolbar(uint32_t slot, JucedUIBuilder& builder, DUI::SmartComponent& toolbar)
{
    // The colours come from the part's layout, while the close button belongs to the main one.
    // Both constants are looked up before anything is painted, so a layout that lacks one leaves
    // all colours as they were; the exception ends in this method's own handler and does not make
    // the load fail.
    const auto& colours = builder.GetShared().mColourConstants;
    try
    {
        const auto first = colours.find("BROWSER_SPEC_COLOR_1");
        const auto second = colours.find("BROWSER_SPEC_COLOR_2");
        if (first == colours.end())
            THROW_EXCEPTION("Colour constant BROWSER_SPEC_COLOR_1 not defined");
        if (second == colours.end())
            THROW_EXCEPTION("Colour constant BROWSER_SPEC_COLOR_2 not defined");
        for (size_t index = 0; index < toolbar.GetRelativeChildCount(); ++index)
            if (DUI::SmartComponent* child = toolbar.GetChildWithRelativeBoundsAt(index))
                child->SetHoverColour(second->second);
        JucedUIBuilder* mainBuilder = mSlotBuilders[0].get();
        DUI::SmartComponent* close =
            mainBuilder != nullptr ? mainBuilder->FindComponent("Close Instrument View " + std::to_string(slot)) : nullptr;
        if (close != nullptr)
        {
            close->SetBgColour(first->second);
            close->SetHoverColour(first->second);
            // Repainting on mouse movement is wanted only if the second colour shows at all; with
            // an alpha of 0 it is switched off.
            close->setRepaintsOnMouseActivity(second->second.getAlpha() > 0);
            close->repaint();
        }
    }
    catch (const std::exception& error)
    {
        Logger().Log("gui", CLog::kError, "Error when loading color on slot ui ", error.what());
    }
}

JuceKelvoraLib::ISampleMissingPopup* ControllerEditor::GetSampleMissingPopup()
{
    JucedUIBuilder* main = mSlotBuilders[0].get();
    // Null without a main builder, and equally when its popup is missing or of another type.
    return main == nullptr ? nullptr : dynamic_cast<JuceKelvoraLib::ISampleMissingPopup*>(main->GetSampleMissingPopup());
}

void ControllerEditor::ClearSlotGui(uint32_t slot)
{
    if (slot < 1 || slot >= kSlotCount)
        return;
    // Forgotten first, so that FinishSlotBuild builds the same instrument anew when it is selected
    // again.
    mSlotGuiInstruments[slot].clear();
    // Without the main tree there are no places to take pieces back from and no connections to
    // cut; the builder alone is left to remove.
    if (mViewComp == nullptr)
    {
        mHooks.SetSlotUIBuilder(slot, nullptr);
        mSlotBuilders[slot].reset();
        return;
    }
    const std::string slotText = std::to_string(slot);
    JucedUIBuilder* builder = mSlotBuilders[slot].get();
    if (builder != nullptr)
    {
        // The moved pieces go home first, so that they leave with the part's tree.
        auto moveBack = [&](DUI::SmartComponent* place, const std::string& childName, DUI::SmartComponent* home) {
            // A layout may lack any of these pieces, and PlaceSlotToolbars may have moved only
            // some of them, so a missing place, home or child is passed over.
            if (place == nullptr || home == nullptr)
                return;
            if (DUI::SmartComponent* child = RelativeChild(place, childName))
                MoveRelativeChild(place, child, home);
        };
        moveBack(mViewComp->FindChild("Slot " + slotText + " Toolbar_Specific", true), "Toolbar_Specific",
                 builder->FindComponent("toolbarfile"));
        moveBack(mViewComp->FindChild("Slot " + slotText + " Toolbar_bottom_Specific", true),
                 "Toolbar_bottom_Specific", builder->FindComponent("bottomtoolbarfile"));
        JucedUIBuilder* mainBuilder = mSlotBuilders[0].get();
        moveBack(mainBuilder != nullptr ? mainBuilder->FindComponent("Settings Slot " + slotText + " Content") : nullptr,
                 "settingsPanel", builder->FindComponent("Settings_Content"));

        // The part's connections to the view component end with it.
        std::set<DUI::Slots*> targets;
        // The view component is in this map because LoadSlotGui put it there, and it must not be a
        // target: its own connections have to survive the part. Components listed under a name
        // other than their own are left out too.
        for (const auto& [componentName, component] : builder->GetShared().mComponents)
            if (component != nullptr && component != mViewComp.get() &&
                component->getName().toStdString() == componentName)
                targets.insert(component);
        for (const auto& action : builder->GetShared().mActions)
            if (auto* slots = dynamic_cast<DUI::Slots*>(action.second))
                targets.insert(slots);
        // A copy of the keys, so that disconnecting does not disturb the loop. It has to happen
        // while the builder is alive, as the targets are found through its components and actions.
        const std::set<DUI::SignalConnectionKey> keys = mViewComp->GetConnectionKeys();
        for (const DUI::SignalConnectionKey& key : keys)
            if (targets.count(key.mSlotOwner) != 0)
                mViewComp->DisconnectConnection(key);
    }
    // The builder before the components it built.
    mHooks.SetSlotUIBuilder(slot, nullptr);
    mSlotBuilders[slot].reset();
    if (DUI::SmartComponent* container = mViewComp->FindChild("Slot " + slotText + " View", true))
        container->RemoveAllChildrenWithRelativeBounds();
    // Cleared after the part's tree has been taken out, when that tree's widgets no longer draw
    // from it.
    JuceKelvoraLib::KelvoraImageManager::Instance()->ClearCache();
    mHooks.SetSlotEditorOpen(slot, false);
    const int32_t visibleId = mControllerInternalParamIds[slot][kGuiVisibleEntry];
    // The counterpart of the 1 set by LoadSlotGui. During termination the parameter is neither
    // looked up nor set, while the rest of the clearing is done as usual.
    if (!mHooks.IsTerminating() && visibleId != -1 && mHooks.LookUpParam(static_cast<uint32_t>(visibleId)) != nullptr)
        mHooks.SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(visibleId), ParamValue(0.0f));
}
} // namespace WrapperLib
