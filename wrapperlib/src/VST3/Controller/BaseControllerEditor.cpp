// The editor: the view component and slot 0's builder, built once and kept between openings;
// a new editor view for each createView; the host's editor callbacks; the rebuild.

#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/VST3/Plugin/DefaultLookAndFeel.h"
#include "wrapperlib/src/VST3/Controller/EditorBuildScope.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverProbe.h"
#include "wrapperlib/src/GUI/ComputerKeyboard.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include "jucekelvoralib/src/DeclarativeUI/BaseView.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/JuceDisplayList.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/dialogs/DebugToolbar.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Resources.h"
#include "basictools/Timing.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <exception>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
constexpr const char* kStandaloneName = "Standalone Kelvora";
// An index into mMandatoryParamIds[0]. The two below index mControllerInternalParamIds[0] instead;
// in either table an id of -1 means the parameter does not exist.
constexpr uint32_t kGuiSizeEntry = 7;           // mandatory "GUI Size"
constexpr uint32_t kMinimalisticViewEntry = 14; // reserved internal "Minimalistic View"
constexpr uint32_t kPluginHostTypeEntry = 15;   // reserved internal "PluginHostType"
// Indexed by the reduced view mode, 1 to 3. Entry 0 is only a filler and must never be read into a
// std::string; ChooseGuiLayout checks the range first, so a layout added here needs that check
// widened too.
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
} // namespace

// Gives "1.1.1.1263". LoadGui compares it with the resources' version as plain text, so a
// difference in the last number alone already counts as a mismatch.
std::string BaseController::GetPluginVersionString()
{
    return std::to_string(1) + "." + std::to_string(1) + "." + std::to_string(1) + "." + std::to_string(1263);
}

// The assignment destroys the previous component. Builders and views that point into it must be
// released or detached beforehand, as LoadGui does.
void BaseController::CreateViewComp()
{
    mViewComp = std::make_unique<JucedViewComp>(JucedViewComp::kComponentName);
    mViewComp->SetMappingManager(&mMappingManager);
}

// The view belongs to its reference count, which the host releases. The controller keeps just a
// plain pointer to it, mPlugView, until editorDestroyed clears it.
Steinberg::IPlugView* BaseController::CreateEditorView(bool guiLoaded)
{
    return new JucedBaseView(*this, guiLoaded);
}

JuceKelvoraLib::DeclarativeUI::UIBuilder* BaseController::GetSlotUIBuilder(uint32_t slot)
{
    return GetUIBuilder(slot);
}

JuceKelvoraLib::DeclarativeUI::ViewComp* BaseController::GetRootView()
{
    return mViewComp.get();
}

int32_t BaseController::GetHostKind() const
{
    return static_cast<int32_t>(DetectHostApplication());
}

bool BaseController::HasPresetBrowserController()
{
    if (mPresetManager == nullptr)
        return false;
    // The getter returns a reference and so cannot say "none"; a throw is taken as that answer and
    // becomes false.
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

void BaseController::ForgetBrowserViews()
{
    if (HasPresetBrowserController())
        mPresetManager->GetPresetBrowserController().SetGuiActive(false);
}

std::unique_ptr<IComputerKeyboard> BaseController::CreateComputerKeyboard()
{
    return std::make_unique<ComputerKeyboard>(this);
}

std::unique_ptr<JuceKelvoraLib::DeclarativeUI::IDebugToolbar> BaseController::CreateDebugToolbar()
{
    return std::make_unique<JuceKelvoraLib::DebugToolbar>();
}

// Messages go through slot 0's builder. Before it exists, or when it has no message manager, the
// text is dropped silently.
void BaseController::ShowEditorMessage(const std::string& text, int hideAfterMs)
{
    if (JucedUIBuilder* builder = GetUIBuilder(0))
        if (JuceKelvoraLib::MessageManager* messages = builder->GetMessageManager())
            messages->ShowTimedMessage(text, hideAfterMs);
}

void BaseController::HideParameterTooltip(int delayMs)
{
    if (JucedUIBuilder* builder = GetUIBuilder(0))
        if (JuceKelvoraLib::ParamTooltipManager* tooltips = builder->GetParamTooltipManager())
            tooltips->HideTooltip(delayMs);
}

// Clears what the mouse left on screen: the tooltip goes without delay, and the message manager is
// told that no parameter is touched. The cast yields null both for a missing manager and for one
// that does not take such calls, so neither needs a test of its own.
void BaseController::ReleaseTooltipForHardwareControl()
{
    JucedUIBuilder* builder = GetUIBuilder(0);
    if (builder == nullptr)
        return;
    if (JuceKelvoraLib::ParamTooltipManager* tooltips = builder->GetParamTooltipManager())
        tooltips->HideTooltip(0);
    if (auto* controlled = dynamic_cast<JuceKelvoraLib::MessageManagerControlled*>(builder->GetMessageManager()))
        controlled->OnParameterTouched(nullptr);
}

void BaseController::CreateUIBuilder(uint32_t slot, const std::string& /*name*/,
                                     JuceKelvoraLib::DeclarativeUI::SmartComponent* root)
{
    if (slot >= kSlotCount)
        return;
    InstallUIBuilder(slot, std::make_unique<JucedUIBuilder>(GetUIBuilderParts(*this), static_cast<int32_t>(slot), root));
}

// Takes ownership in mSlotBuilders and leaves a plain pointer in the slot for lookups. The two
// must change together, or GetUIBuilder could hand out a destroyed builder. With a slot out of
// range the builder is destroyed on return.
void BaseController::InstallUIBuilder(uint32_t slot, std::unique_ptr<JucedUIBuilder> builder)
{
    if (slot >= kSlotCount)
        return;
    // The resolution rules see the desktop's displays.
    builder->SetDisplayList(&JuceKelvoraLib::DeclarativeUI::JuceDisplayList::Desktop());
    // The slot's sample widgets find its samples manager while they are built.
    builder->SetSamplesManager(mSlots[slot].mActions.mSamplesManager.get());
    // Read before the move, after which the local pointer is null. The move changes the owner, not
    // the address, so the slot's pointer stays valid.
    mSlots[slot].mUIBuilder = builder.get();
    mSlotBuilders[slot] = std::move(builder);
}

JuceKelvoraLib::DeclarativeUI::SShared& BaseController::GetSShared(uint32_t slot)
{
    JucedUIBuilder* builder = GetUIBuilder(slot);
    // A reference cannot stand for a missing builder, so this throws where the other accessors
    // return null. Callers need a built slot or a handler.
    if (builder == nullptr)
        throw std::runtime_error("No UI builder available for this slot idx: " + std::to_string(slot));
    return builder->GetShared();
}

int32_t BaseController::SetMinimalisticView(bool on)
{
    const int32_t id = mControllerInternalParamIds[0][kMinimalisticViewEntry];
    // Without this parameter the call does nothing and returns 0.
    if (id == -1)
        return 0;
    return SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(id), ParamValue(on ? 1.0f : 0.0f));
}

// Three sources in rising order of need: mGUIXML, replaced by a reduced layout when that view is
// enabled with mode 1 to 3, and a name made from the binary if the result is still empty. Any
// other mode keeps mGUIXML.
std::string BaseController::ChooseGuiLayout() const
{
    std::string name = mGUIXML;
    if (mPresetManager != nullptr && mPresetManager->IsReducedViewEnabled())
    {
        const int32_t mode = mPresetManager->GetReducedViewIndex();
        if (mode > 0 && mode < 4)
            name = kReducedLayouts[mode];
    }
    // The folder and the last extension are cut off: "/plugins/Piano.so" gives "Piano_gui.xml",
    // while "/plugins/Piano.2.so" gives "Piano.2_gui.xml".
    if (name.empty())
    {
        std::string file = PathTools::GetCurrentBinaryPath();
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

// Tears the old interface down, builds slot 0 again and attaches it to the editor view if one is
// open. The order matters because builders, component and view point at each other. The result
// only reports the build: when it is false, the new component and builder are in place all the
// same. With record set, used components are recorded and the tutorials are checked as well.
bool BaseController::LoadGui(bool record)
{
    DefaultLookAndFeel::Install();
    // Part interfaces live inside the view component and their builders point into it: they
    // go before it is replaced.
    ++mSlotBuildGeneration;
    mPendingSlotBuild.reset();
    // Starts at 1: slot 0's builder made the tree that the parts live in, so it goes last.
    for (uint32_t part = 1; part < kSlotCount; ++part)
        if (mSlotBuilders[part] != nullptr)
            ClearSlotGui(part);
    JuceKelvoraLib::DeclarativeUI::BaseView* baseView = dynamic_cast<JuceKelvoraLib::DeclarativeUI::BaseView*>(mPlugView);
    // An open view must let go of the old component before CreateViewComp destroys it. On a first
    // opening mPlugView is null, the cast gives null, and both this step and the attaching below
    // are skipped.
    if (baseView != nullptr)
        baseView->SetRootView(nullptr);
    // The builder before the tree it built.
    mSlots[0].mUIBuilder = nullptr;
    mSlotBuilders[0].reset();
    CreateViewComp();
    CreateUIBuilder(0, "", mViewComp.get());
    JucedUIBuilder& builder = *mSlotBuilders[0];
    builder.SetNksHost(IsNksHost());

    const std::string name = ChooseGuiLayout();
    std::string path;
    // A name that starts with '/' or '~' is taken as a full path. Others are looked up in the
    // resources; if that fails, the error is logged and BuildUI still runs, with an empty path.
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

    builder.mOptions = record ? 6 : 2;
    builder.GetShared().mRecordUsedComponents = record;
    builder.SetStandalone(mHostName == kStandaloneName);
    const bool built = builder.BuildUI(path, "", true);
    RegisterSamplesManagers();

    const std::string pluginVersion = GetPluginVersionString();
    // A mismatch does not stop the editor or change the result. It is logged and left as the
    // builder's last error, set after BuildUI so that it is the one that stays.
    if (mResourcesVersion != pluginVersion)
    {
        const std::string text = VersionMismatchText(pluginVersion, mResourcesVersion);
        Logger().Log("init", CLog::kError, text);
        builder.SetLastError(text);
    }
    // The tutorials are checked only when recording, and only after a build that succeeded.
    const bool result = record ? built && builder.CheckTutorialsAreValid() : built;

    // Only for a rebuild under an open editor; createView attaches the view it makes by itself.
    if (baseView != nullptr)
    {
        baseView->SetRootView(mViewComp.get());
        baseView->SetUIBuilder(&builder);
        mViewComp->SetContentView(baseView);
        NotifySlotParameters(0, kSourceProgrammatic);
        // The size is set to what it already is, so a rebuild leaves the editor's dimensions
        // alone; the new children are then laid out in it.
        baseView->setSize(baseView->getWidth(), baseView->getHeight());
        baseView->LayoutChildren();
    }
    mViewComp->EmitGuiLoaded();
    return result;
}

// Each call makes a new view, but the component and slot 0's builder are reused if they are still
// there, which makes later openings cheaper. Null is returned when no view could be made.
Steinberg::IPlugView* PLUGIN_API BaseController::createView(Steinberg::FIDString /*name*/)
{
    Steinberg::IPlugView* view = nullptr;
    try
    {
        // Covers the whole build and ends with the try block, on a throw too, so the warning and
        // the host type below are handled outside it.
        const EditorBuildScope building(mGuiBuilding[0], mMappingManager);
        Logger().Log("init", CLog::kDebug, "In : ", LOG_SOURCE, " [ createView ] ");
        {
            CTiming timing("Create View", 2, true);
            // The OpenGL driver loads on a thread of its own while the editor is built.
            JuceKelvoraLib::DeclarativeUI::OpenGLDriverProbe::Start();
            bool guiLoaded = true;
            // The builder points into the component, so if either is missing both are made again.
            // When both were kept, guiLoaded stays true without a load.
            if (mViewComp == nullptr || mSlotBuilders[0] == nullptr)
                guiLoaded = LoadGui(false);
            view = CreateEditorView(guiLoaded);
            if (view == nullptr)
            {
                Logger().Log("gui", CLog::kError, "gui not loaded");
                return nullptr;
            }
            // Published before the size and the values are applied. The catch below relies on it
            // to tell whether the view was already in use when something threw.
            mPlugView = view;
            mViewComp->SetContentView(dynamic_cast<JuceKelvoraLib::DeclarativeUI::BaseView*>(view));

            bool sizeRestored = false;
            if (mPresetManager != nullptr)
            {
                const auto& values = mPresetManager->GetEditedPreset().mPreset.mValues;
                // The size is looked up by name in the edited preset. FitToDisplay runs only when
                // the preset holds none, so it cannot override a stored size.
                const auto stored = values.find("GUI Size");
                if (stored != values.end())
                {
                    sizeRestored = true;
                    const int32_t id = mMandatoryParamIds[0][kGuiSizeEntry];
                    if (id != -1)
                        SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(id), ParamValue(stored->second));
                }
            }
            if (!sizeRestored)
                mSlotBuilders[0]->FitToDisplay();
            NotifySlotParameters(0, kSourceProgrammatic);
            mViewComp->UpdateBaseViewSize();
            // Such hosts read the values again after the editor came up: a new creation
            // restarts the wait rather than adding a second announcement.
            if (IsNksHost())
                mHardware.StartNksRefresh();
        }
        Logger().Log("init", CLog::kDebug, "Out : ", LOG_SOURCE, " [ createView ] ");
    }
    catch (const std::exception& error)
    {
        Logger().Log("gui", CLog::kError, "createView failed: ", error.what());
        // If LoadGui throws on a first opening, view is still null and null is returned. If a
        // later step throws, such as NotifySlotParameters, mPlugView already equals view and the
        // host gets that editor, perhaps without its final size or values. The steps after the try
        // block are skipped in both cases.
        return mPlugView == view ? view : nullptr;
    }
    if (!mSampleRateWarningNotNeeded)
        ShowSampleRateWarning();
    const int32_t hostTypeId = mControllerInternalParamIds[0][kPluginHostTypeEntry];
    if (hostTypeId != -1)
    {
        // The parameter is normalized, so the host's code is divided by 46: code 23 gives about
        // 0.5 and code 46 about 1. A code above 46 would leave the range.
        const float code = static_cast<float>(static_cast<int32_t>(DetectHostApplication()));
        SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(hostTypeId),
                      ParamValue(code * static_cast<float>(1.0 / 46.0)));
    }
    return view;
}

// The interface counts as visible from here and not from createView, since a host may create a
// view before it attaches it.
void BaseController::editorAttached(Steinberg::Vst::EditorView* /*editor*/)
{
    Logger().Log("init", CLog::kDebug, "In : ", LOG_SOURCE, " [ editorAttached ] ");
    SetGuiVisible(true);
}

void BaseController::editorRemoved(Steinberg::Vst::EditorView* /*editor*/)
{
    Logger().Log("exit", CLog::kDebug, "In : ", LOG_SOURCE, " [ editorRemoved ] ");
    SetGuiVisible(false);
}

// Forgets the view without deleting anything: component and builder stay for the next createView.
// With no view recorded there is nothing to undo. A null editor is treated as the current one.
void BaseController::editorDestroyed(Steinberg::Vst::EditorView* editor)
{
    Logger().Log("exit", CLog::kDebug, "In : ", LOG_SOURCE, " [ editorDestroyed ] ");
    if (editor == nullptr)
        Logger().Log("gui", CLog::kError, "inView is null");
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
    mPlugView = nullptr;
    // A part build still waiting for its splash step is cancelled with the editor.
    if (mPendingSlotBuild != nullptr)
    {
        // The build will not reach its end any more, so the splash image it put up has to be
        // removed here.
        ++mSlotBuildGeneration;
        mPendingSlotBuild.reset();
        if (mViewComp != nullptr)
            mViewComp->SetSplashImage("");
    }
    // The component outlives the view, so it must not keep a pointer to it.
    if (mViewComp != nullptr)
        mViewComp->SetContentView(nullptr);
    Logger().Log("exit", CLog::kDebug, "Out : ", LOG_SOURCE, " [ editorDestroyed ] ");
}

// Rebuilds through the open view and returns false when there is none. The build scope covers the
// rebuild just as it does in createView.
bool BaseController::ReloadGui()
{
    if (mPlugView == nullptr)
        return false;
    const EditorBuildScope building(mGuiBuilding[0], mMappingManager);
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

// Unlike editorDestroyed, this frees the kept interface as well, so the next createView has to run
// LoadGui. Parts go first, then slot 0's builder, and last the component they all point into.
void BaseController::DestroyGui()
{
    mPendingSlotBuild.reset();
    ++mSlotBuildGeneration;
    for (uint32_t part = 1; part < kSlotCount; ++part)
        ClearSlotGui(part);
    mSlots[0].mUIBuilder = nullptr;
    mSlotBuilders[0].reset();
    mViewComp.reset();
}

// Asks for the message manager without creating it: JUCE would otherwise make one here and take
// the calling thread for the message thread. With no manager yet, the answer is false.
bool BaseController::CanBuildEditorHere() const
{
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->isThisTheMessageThread();
}
} // namespace WrapperLib
