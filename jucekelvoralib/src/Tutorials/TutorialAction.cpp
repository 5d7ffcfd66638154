// The tutorial action's building, its signals and slots, the mouse notifications that end a
// step, the post-load pass (its widgets and the first-start tour) and its lists. Playback is
// in TutorialPlayback.cpp.

#include "jucekelvoralib/src/Tutorials/TutorialAction.h"
#include "jucekelvoralib/src/Tutorials/TutoFocusComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoListComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoTextDisplay.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
using namespace DeclarativeUI;

const char* const kUnitPath = "jucekelvoralib/src/Tutorials/TutorialAction";
const char* const kStartPreference = "StartTutoOnLaunch";
const char* const kFirstStartPopup = "First Start MessagePopup";

// A relative folder that stays below the shared-data folder.
bool IsFolderBelow(const std::string& value)
{
    const std::filesystem::path path(value);
    if (path.is_absolute() || (!value.empty() && value.front() == '~'))
        return false;
    // Compares whole path components: "a/../b" is refused even though it ends up below the folder,
    // while a name such as "my..tutos" passes. An empty value has no components and passes too.
    return std::none_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

// Null means either that no component has the name or that it is of another type; callers cannot
// tell the two apart.
template <class T>
T* NamedAs(const SShared& shared, const std::string& name)
{
    return dynamic_cast<T*>(UIBuilderUtils::FindComponent(shared, name));
}
} // namespace

// The tutorials are read before the object exists, because the base class takes the complete list
// of parameter ids in its constructor. An error thrown on the way therefore leaves no half-built
// action behind.
TutorialAction* TutorialAction::Create(const XmlTools::Node* element, const std::string& name,
                                       IPresetManager* presetManager, SShared& shared)
{
    if (presetManager == nullptr)
        throw CException("[Tutorial] the tutorial action needs the preset manager", kUnitPath, __LINE__);
    const std::string dataFolder =
        PathTools::RemoveTrailingSeparators(CSingleton<Resources>::Instance()->GetProgramDataPath());
    std::string relative = "gui_xml/tutorials";

    // Only the presence of the attribute counts, not its value. It is written just when no
    // preference is stored yet, so the 0 saved once the tour has been offered survives later
    // launches.
    const float firstStart = element->first_attribute("launch-first-time") != nullptr ? 1.0f : 0.0f;
    int stored = 0;
    if (!presetManager->GetPreferenceInt(kStartPreference, stored))
        presetManager->SetPreferenceFloat(kStartPreference, firstStart, false);

    if (const XmlTools::Attribute* folder = element->first_attribute("tuto-folder"))
    {
        relative.assign(folder->value(), folder->value_size());
        // The value names a folder of the installation: never one elsewhere.
        if (!IsFolderBelow(relative))
            throw CException("[Tutorial] tuto-folder must name a folder below the shared-data folder: " + relative,
                             kUnitPath, __LINE__);
    }
    const std::string folder = dataFolder + "/" + relative;
    const std::string userData = Kelvora::UserDataFolder();
    // An empty user folder stays empty: appending the relative path to it would name a folder at
    // the root of the file system.
    const std::string userFolder = userData.empty() ? std::string() : userData + "/" + relative;

    const uint32_t own = ParametersAttributes::ReadMultiParam(element, name, shared).mParamId;
    std::vector<uint32_t> params;
    if (own != DeclarativeUI::kCurrentParamId)
        params.push_back(own);
    std::vector<tutorial> tutorials;
    std::vector<SkippedFile> skipped;
    // Lenient, so that one unreadable file does not keep the editor from being built; the files
    // left out are handed to the action, which reports them through GetSkippedTutorials.
    GetTutosAndParams(ListMergedTutorialFiles(folder, userFolder), tutorials, params, shared, ReadMode::kLenient,
                      &skipped);
    // An element without a parameter of its own binds the none id only when the tutorials name
    // none either: a controller on it is one for no parameter, which the controller reports.
    if (params.empty())
        params.push_back(own);
    auto* action = new TutorialAction(name, shared.mBuilder, *presetManager, params, tutorials, shared, folder,
                                      userFolder, std::move(skipped));
    // Only the element's own parameter tells the host: a tutorial's parameter never does.
    action->mHostParamId = own;
    return action;
}

namespace
{
// One controller per parameter: a parameter named twice would report each change twice and
// so complete two steps at once.
std::vector<uint32_t> Distinct(const std::vector<uint32_t>& ids)
{
    // Keeps the first occurrence of each id and the order: an own parameter 12 followed by 7, 12,
    // 7 from the tutorials gives 12, 7.
    std::vector<uint32_t> distinct;
    for (uint32_t id : ids)
        if (std::find(distinct.begin(), distinct.end(), id) == distinct.end())
            distinct.push_back(id);
    return distinct;
}
} // namespace

// Keeps plain pointers to the shared data and the preset manager, so both must outlive the action.
// The signals are members registered by address.
TutorialAction::TutorialAction(const std::string& name, IParameterControllerGenerator* generator,
                               IPresetManager& presetManager, const std::vector<uint32_t>& paramIds,
                               const std::vector<tutorial>& tutorials, SShared& shared,
                               const std::string& tutorialsFolder, const std::string& userTutorialsFolder,
                               std::vector<SkippedFile> skipped)
    : ISmartComponentListener(name), IViewControlled(generator, Distinct(paramIds), nullptr), mTutorials(tutorials),
      mName(name), mShared(&shared), mPresetManager(&presetManager), mTutorialsFolder(tutorialsFolder),
      mUserTutorialsFolder(userTutorialsFolder), mSkipped(std::move(skipped))
{
    RegisterSignal("TutoLaunched", e_void_int, &mTutoLaunched);
    RegisterSignal("TutoLaunchedVoid", e_void_void, &mTutoLaunchedVoid);
    RegisterSignal("TutoHelpLaunched", e_void_void, &mTutoHelpLaunched);
    RegisterSignal("TutoClosedVoid", e_void_void, &mTutoClosedVoid);
    // Starts the timer instead of moving on inside the slot, so the sender's call returns first. A
    // waiting time of 0 becomes 5 ms. The slot does nothing unless the current screen waits for a
    // signal.
    RegisterSlot("__Internal_GoToNext", e_void_void, SlotOf<e_void_void>([this] {
                     Guard("__Internal_GoToNext", [&] {
                         if (mCurrentScreen != nullptr && mCurrentScreen->content.condition == kTutorialSignalCondition)
                         {
                             const int32_t wait = mCurrentScreen->content.waitingTime;
                             startTimer(wait == 0 ? 5 : wait);
                         }
                     });
                 }));
    // Does nothing when there is no help tutorial (-1) or when it is already playing, so a
    // repeated signal does not restart it from its first step.
    RegisterSlot("LoadTutoHelp", e_void_void, SlotOf<e_void_void>([this] {
                     Guard("LoadTutoHelp", [&] {
                         const int help = HelpTutorialIndex();
                         if (help != -1 && help != mCurrentTutorialIdx)
                             LoadTuto(help);
                     });
                 }));
    // Closes the help tutorial only; another tutorial being played goes on.
    RegisterSlot("CloseTutoHelp", e_void_void, SlotOf<e_void_void>([this] {
                     Guard("CloseTutoHelp", [&] {
                         const int help = HelpTutorialIndex();
                         if (help != -1 && help == mCurrentTutorialIdx)
                             CloseTuto();
                     });
                 }));
    // Registered so that layouts may connect to it; it does nothing.
    RegisterSlot("LoadTuto", e_void_int, SlotOf<e_void_int>([](int) {}));
    RegisterSignal("LoadPreset", e_void_string_int, &mLoadPreset);
}

TutorialAction::~TutorialAction()
{
    // The timer stops first, so that no tick reaches an action being torn down. Listening ends
    // while the members are still alive, since mListenedComponents is one of them.
    stopTimer();
    EndTourWithTheEditor();
    StopListening();
}

// ---- Guard ----

void TutorialAction::Guard(const char* where, FunctionRef call)
{
    // A failure also ends the tutorial, so that it is not left half shown. CloseTuto does not
    // throw, which lets the toolkit's callbacks rely on this method to keep exceptions in.
    const std::optional<std::string> failure = FailureOf(call);
    if (!failure)
        return;
    CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kError, "Tutorials : ", where, ": ", *failure);
    CloseTuto();
}

// ---- Signals ----

bool TutorialAction::RegisterSignalImpl(const std::string& name)
{
    const std::string prefix = kPreActionPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    // The rest of the name must equal a suffix entirely: "__Internal_PreActionint_int" leaves
    // "int_int", which matches index 2 and not "int" at index 1. The suffix table must therefore
    // stay in the order of the function types.
    const std::string suffix = name.substr(prefix.size());
    for (int type = 0; type < kFunctionTypeCount; ++type)
    {
        if (suffix != kPreActionSuffixes[static_cast<size_t>(type)])
            continue;
        // Turns the run-time index into a compile-time type, which selects both the tuple element
        // and the signature. The tuple owns the signal and the registry gets its address, so the
        // signal has to be created before it is registered.
        VisitFunctionType(type, [&](auto kind) {
            constexpr FunctionType kType = decltype(kind)::value;
            auto& signal = std::get<kType>(mPreActionSignals);
            signal = std::make_unique<SignalOf<kType>>();
            RegisterSignal(name, kType, signal.get());
        });
        return true;
    }
    return false;
}

// ---- Steps ended by the mouse ----

void TutorialAction::AdvanceOnCondition()
{
    // The caller must have checked that there is a current screen. With forceToNext, a waiting
    // time of -1 calls ShowScreen at once, 0 starts a 1 ms timer and 800 one of 800 ms; without it
    // the user moves on with the Next button.
    const TutorialScreen::Content& content = mCurrentScreen->content;
    if (content.forceToNext)
    {
        if (content.waitingTime < 0)
            ShowScreen();
        else
            startTimer(content.waitingTime == 0 ? 1 : content.waitingTime);
        return;
    }
    if (mTutoList != nullptr)
        mTutoList->SetNextButtonVisible(true);
}

namespace
{
bool ScreenWants(const TutorialScreen* screen, std::string_view condition)
{
    // A screen bound to a parameter is not ended by a plain mouse event, whatever its condition.
    // No current screen counts as no match.
    return screen != nullptr && screen->content.paramId == kTutorialNoParam &&
           screen->content.condition == TutorialConditionNumber(condition);
}

bool IsReallyShowing(const juce::Component* component)
{
    // A null component, a hidden one, one outside any window and one in a minimised window all
    // count as not showing.
    if (component == nullptr || !component->isShowing())
        return false;
    const juce::ComponentPeer* peer = component->getPeer();
    return peer != nullptr && !peer->isMinimised();
}
} // namespace

void TutorialAction::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    Guard("onSmartComponentClicked", [&] {
        // Only the click also asks whether its component is showing; the press and the drag are
        // taken without that test.
        if (ScreenWants(mCurrentScreen, "mouseClick") && IsReallyShowing(component))
            AdvanceOnCondition();
    });
}

void TutorialAction::onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&)
{
    Guard("onSmartComponentMouseDown", [&] {
        if (ScreenWants(mCurrentScreen, "mouseDown"))
            AdvanceOnCondition();
    });
}

void TutorialAction::onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&)
{
    Guard("onSmartComponentMouseDrag", [&] {
        if (ScreenWants(mCurrentScreen, "mouseDrag"))
            AdvanceOnCondition();
    });
    // Set even when no step waits for a drag, because the mouse-up reads it to tell the end of a
    // drag from a click.
    mDragged = true;
}

void TutorialAction::onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&)
{
    // The drag ends with this mouse-up whatever happens below.
    const bool dragged = mDragged;
    const uint32_t draggedParam = mDraggedParamId;
    mDragged = false;
    mDraggedParamId = kNoParam;
    Guard("onSmartComponentMouseUp", [&] {
        if (ScreenWants(mCurrentScreen, "mouseUp"))
            AdvanceOnCondition();
        // This condition also compares parameters: a step on parameter 12 is ended by a drag
        // recorded for 12, not by one recorded for 7. The values copied above are used, since the
        // members are already reset.
        if (mCurrentScreen != nullptr && dragged &&
            mCurrentScreen->content.condition == TutorialConditionNumber("mouseDragged") &&
            mCurrentScreen->content.paramId == draggedParam)
            AdvanceOnCondition();
    });
}

void TutorialAction::onSmartComponentDeleted(SmartComponent* component)
{
    // Only the pointer is forgotten and no call is made on the component, which is being deleted.
    // An unknown component changes nothing.
    mListenedComponents.erase(component);
}

// ---- After the whole editor is built ----

bool TutorialAction::PlaceholderMode() const
{
    return mShared->mSlotIndex != 0;
}

void TutorialAction::onAllGUILoaded()
{
    const bool placeholder = PlaceholderMode();
    // In placeholder mode a missing widget is accepted and its pointer stays null, so code that
    // uses these pointers has to test them. Otherwise the first missing one throws.
    const auto require = [&](const void* found, const std::string& text) {
        if (found == nullptr && !placeholder)
            throw CException(text, kUnitPath, __LINE__);
    };
    mFocusComponent = NamedAs<TutoFocusComponent>(*mShared, mName + "_Focus");
    require(mFocusComponent, "TutoFocusComponent " + mName + "_Focus not found .");
    mMainComponent = UIBuilderUtils::FindComponent(*mShared, mName + "_Main");
    require(mMainComponent, "Tuto_ " + mName + " not found .");
    // The list and the text viewport have fixed names. The other four widgets are named after the
    // action: one called "Tuto" looks for "Tuto_Focus", "Tuto_Main", "Tuto_TextDisplay" and
    // "Tuto_Title".
    mTutoList = NamedAs<TutoListComponent>(*mShared, "Tuto_List");
    require(mTutoList, "Tuto_List not found .");
    mTextDisplay = NamedAs<TutoTextDisplay>(*mShared, mName + "_TextDisplay");
    require(mTextDisplay, "TutoTextDisplay " + mName + "_TextDisplay not found.");
    mTitleComponent = UIBuilderUtils::FindComponent(*mShared, mName + "_Title");
    require(mTitleComponent, "TutoTitle " + mName + "_Title not found.");
    mTextViewport = NamedAs<ZoomableComponent>(*mShared, "Tuto Text Viewport");
    require(mTextViewport, "Tuto Text Viewport from tuto-gui-generated not found.");
    // The host parameter may already hold its value and never change again: the help
    // tutorial follows what it holds now, or "LoadTutoHelp" would find none.
    if (mHostParamId != kNoParam)
        FollowHostParam();

    int start = 0;
    // A preference that cannot be read counts as no offer, like 0 or a negative value.
    if (!mPresetManager->GetPreferenceInt(kStartPreference, start) || start <= 0)
        return;
    ShowFirstStartPrompt();
}

void TutorialAction::ShowFirstStartPrompt()
{
    // Looked up only when the tour is due, so a layout without this popup still loads while the
    // preference is 0.
    auto* popup = NamedAs<MessagePopup>(*mShared, kFirstStartPopup);
    if (popup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kFirstStartPopup + " not found");
    popup->ShowInfo();
    // The offer counts as made once shown: a click beside it must not lose it unanswered.
    popup->SetIgnoreBackgroundClick(true);
    popup->SetTitle("Welcome");
    popup->SetMessage("Hello! Thank you for installing this Kelvora plugin. Would you like to take a quick tour of "
                      "some of its features?");
    // The answer comes after onAllGUILoaded has returned, so the handler needs a guard of its own.
    popup->SetButton(0, "Yes", [this] {
        Guard("first start Yes", [&] {
            // The tour offered is the first tutorial, from its first step; without one the
            // panel opens on the (empty) list.
            if (!mTutorials.empty())
                ShouldOverrideCurrentPresetAndLoadTuto(0);
            else if (mMainComponent != nullptr)
                mMainComponent->OpenComponent("");
        });
        return true;
    }, true, true);
    popup->SetButton(1, "No", [] { return true; }, true, true);

    SmartComponent* parent = popup->FindSmartComponentParent();
    // Leaving before the preference is cleared keeps the offer for the next start, as the popup
    // was not opened.
    if (parent == nullptr)
        return;
    mPresetManager->SetPreferenceFloat(kStartPreference, 0.0f, true);
    popup->OpenComponent("");
    // Centred in the parent: a 400 x 200 popup in a 1000 x 600 parent goes to (300, 200).
    popup->setTopLeftPosition((parent->getWidth() - popup->getWidth()) / 2,
                              (parent->getHeight() - popup->getHeight()) / 2);
    // Later layouts place the popup from its entry: it stays centred.
    parent->UpdateChildRelativeBounds(popup, popup->getBounds());
}

// ---- Lists ----

std::vector<std::string> TutorialAction::GetTutorialList() const
{
    // These are the record names in the order of mTutorials, not the shortened display names.
    std::vector<std::string> names;
    names.reserve(mTutorials.size());
    for (const tutorial& each : mTutorials)
        names.push_back(each.name);
    return names;
}

std::vector<std::string> TutorialAction::GetScreens() const
{
    // Taken from mScreens, the action's own list, not from the screens stored in the tutorial
    // records.
    std::vector<std::string> titles;
    titles.reserve(mScreens.size());
    for (const TutorialScreen& screen : mScreens)
        titles.push_back(screen.content.title);
    return titles;
}

std::string TutorialAction::GetTutorialDisplayName(const tutorial& record)
{
    // A leading number is used for sorting and not shown: "03_Filters_Basics" gives "Filters",
    // "Intro_2" gives "Intro" and "12" gives "12". SplitAt keeps empty pieces, so there is a first
    // piece even for an empty name.
    const std::vector<std::string> pieces = SplitAt(record.name, '_');
    bool numeric = false;
    try
    {
        // Called only for its exception: text that does not start with a number, or a number too
        // large for an int, throws and leaves numeric false.
        std::stoi(pieces.front());
        numeric = true;
    }
    catch (const std::exception&)
    {
    }
    // A name of digits alone has no second piece: it shows itself.
    if (numeric && pieces.size() > 1)
        return pieces[1];
    return numeric ? record.name : pieces.front();
}

std::map<std::string, std::vector<std::string>> TutorialAction::GetTutorialsByCategory() const
{
    // The map sorts the categories by name; inside a category the tutorials keep the order of
    // mTutorials.
    std::map<std::string, std::vector<std::string>> categories;
    for (const tutorial& each : mTutorials)
        categories[each.category].push_back(each.name);
    return categories;
}
} // namespace JuceKelvoraLib
