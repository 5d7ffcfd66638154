// The toolbar's construction, its children, its first display and its factory.

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/IPresetListMenu.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetListMenu.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorWindow.h"
#include "jucekelvoralib/src/sounddesign/Views/SoundDesignerWindow.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"
#include "basictools/XmlTools.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Builds the toolbar from its layout element and wires it in two later steps:
// UpdateAfterChildrenLoading finds the buttons inside the toolbar, and InitAfterAllGUILoaded finds
// the popups elsewhere in the editor. Both steps do their wiring for part index 0 only, so a part
// toolbar keeps null button and popup pointers. Buttons and popups belong to the component tree,
// so each raw pointer that may outlive its target is paired with a SafePointer, which is what the
// destructor and ShowError test. ShowError stays silent until the second step has found the
// message popup.
constexpr const char* kToolbarListenerSuffix = "_Listener";
constexpr const char* kPlaylistExtension = ".qdplaylist";

// The extension is expected without its dot: "abc" gives "*.abc", and an empty one matches every
// file. kPlaylistExtension carries its own dot, which is why the constructor puts only "*" before
// it.
std::string PatternOf(const std::string& extension)
{
    return extension.empty() ? std::string("*") : "*." + extension;
}
} // namespace

// No child exists yet, so only values and signals are set up here. The listener base gets a name
// of its own, for example "Bar_Listener" for a toolbar "Bar".
BrowserToolbarPreset::BrowserToolbarPreset(const std::string& name, IPresetManager& manager,
                                           const std::string& extension, bool soundDesignFlag, uint32_t partIndex)
    : SmartComponent(name), ISmartComponentListener(name + kToolbarListenerSuffix), mPresetManager(manager),
      mPartIndex(partIndex), mLastDirectory(juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)),
      mExtension(extension), mPresetFilePattern(PatternOf(extension)),
      mPlaylistFilePattern(std::string("*") + kPlaylistExtension), mSoundDesignFlag(soundDesignFlag),
      mClock([] { return std::time(nullptr); }), mCustomItemClicked(*this, "CustomItemClicked"),
      mLoadAnyPreset(*this, "LoadAnyPreset"), mLoadPresetFromPlaylist(*this, "LoadPresetFromPlaylist"),
      mLoadPreset(*this, "LoadPreset"), mLoadPresetMulti(*this, "LoadPresetMulti"),
      mChangeCurrentPresetName(*this, "ChangeCurrentPresetName"),
      mChangeCurrentPresetMultiName(*this, "ChangeCurrentPresetMultiName"),
      mStartLoadPresetMulti(*this, "StartLoadPresetMulti"), mStopLoadPresetMulti(*this, "StopLoadPresetMulti"),
      mStartLoadPreset(*this, "StartLoadPreset"), mStopLoadPreset(*this, "StopLoadPreset"),
      mOpenAudioSettings(*this, "OpenAudioSettings"), mOpenAbout(*this, "OpenAbout"),
      mImportSuccessful(*this, "ImportSuccessful"), mSave(*this, "Save"), mSaveDone(*this, "SaveDone"),
      mTutoClicked(*this, "TutoClicked"), mZoomIn(*this, "ZoomIn"), mZoomOut(*this, "ZoomOut"),
      mPresetLoadedAllDone(*this, "PresetLoadedAllDone"), mDeletePreset(*this, "DeletePreset"),
      mPresetAddedToPlaylist(*this, "PresetAddedToPlaylist")
{
    RegisterSlots();
    // Done last, when all members are built, because the manager holds this pointer from here on
    // and may call back through it.
    mPresetManager.AddListener(this);
}

BrowserToolbarPreset::~BrowserToolbarPreset()
{
    // Stopped first so that no delayed reload runs on a toolbar that is half torn down.
    stopTimer(kReloadTimer);
    // The builder must not keep a tutorial editor that goes with this toolbar as its listener.
    GuardGui(*this, "~BrowserToolbarPreset", [&] { CloseTutoEditorWindow(); });
    mSoundDesignWindow.reset();
    // Buttons are held by SafePointer, so one that was destroyed before the toolbar reads as null
    // and is skipped. A part toolbar listened to none and the loop does nothing.
    for (const auto& listened : mListened)
        if (listened != nullptr)
            listened->RemoveListener(static_cast<ISmartComponentListener*>(this));
    mPresetManager.RemoveListener(this);
    // mSavePopup is a raw pointer that is not cleared when the popup goes, so the SafePointer must
    // be asked before it is used. It is also null for a part toolbar and in the reduced view.
    if (mSavePopupAlive != nullptr)
        mSavePopup->ForgetListener(this);
    // IBrowserToolbar's end detaches it from the controller.
}

PresetBrowserController& BrowserToolbarPreset::Controller() const
{
    return BrowserControllerOf(mPresetManager);
}

// The default presenter is made on first use, so one set earlier through SetMenuPresenter is kept.
// Setting a null presenter brings the default back at the next call. Don't store the reference,
// since a later set may replace the object behind it.
IMenuPresenter& BrowserToolbarPreset::MenuPresenter()
{
    if (mMenuPresenter == nullptr)
        mMenuPresenter = AsyncMenuPresenter();
    return *mMenuPresenter;
}

// Null before InitAfterAllGUILoaded and again once the popup is destroyed, so ask anew after
// anything asynchronous.
MessagePopup* BrowserToolbarPreset::LiveMessagePopup() const
{
    return mMessagePopupAlive != nullptr ? mMessagePopup : nullptr;
}

void BrowserToolbarPreset::SetPresetListMenu(std::unique_ptr<IPresetListMenu> menu)
{
    mPresetMenu = std::move(menu);
}

void BrowserToolbarPreset::UpdateAfterChildrenLoading()
{
    if (mPartIndex != 0)
        return;
    Controller().setToolbarComponent(this);
    // The cast gives null for a missing child and also for one that has the right name but is not
    // a Button, so both count as missing in the check below. The banner may be any component and
    // may be absent.
    mPresetButton = dynamic_cast<Button*>(FindOptionalChild(kPresetButtonName, true));
    mSettingsButton = dynamic_cast<Button*>(FindOptionalChild(kSettingsButtonName, true));
    mBanner = FindOptionalChild(kBannerName, true);
    mPreviousButton = dynamic_cast<Button*>(FindOptionalChild(kPreviousButtonName, true));
    mNextButton = dynamic_cast<Button*>(FindOptionalChild(kNextButtonName, true));
    if (mPresetButton == nullptr || mPreviousButton == nullptr || mNextButton == nullptr ||
        mSettingsButton == nullptr)
    {
        CSingleton<CLog>::Instance()->Log("internal", CLog::kError, "IsMandatoryButtonsDefined",
                                          ": Missing mandatory button in toolbar. ");
        throw CException("Missing at least one mandatory button", "IsMandatoryButtonsDefined", 0);
    }
    auto* next = dynamic_cast<ButtonControlled*>(mNextButton);
    auto* previous = dynamic_cast<ButtonControlled*>(mPreviousButton);
    // Value stepping is connected only when both buttons are ButtonControlled. If one is a plain
    // Button neither gets the signal, though the clicks of both are still listened to below.
    if (next != nullptr && previous != nullptr)
    {
        // Signal and slot are named by text, so the compiler can't catch a renamed slot; a failed
        // connection is turned into an exception instead.
        if (!SignalConnector(next, this).Connect("ParameterValueChanged", "GetNext"))
            throw CException(std::string("Cannot connect signal ") + "ParameterValueChanged" +
                                 " from ButtonControlled Next to slot " + "GetNext" + " from BrowserToolbarPreset",
                             "UpdateAfterChildrenLoading", 0);
        if (!SignalConnector(previous, this).Connect("ParameterValueChanged", "GetPrevious"))
            throw CException(std::string("Cannot connect signal ") + "ParameterValueChanged" +
                                 " from ButtonControlled Previous to slot " + "GetPrevious" +
                                 " from BrowserToolbarPreset",
                             "UpdateAfterChildrenLoading", 0);
    }
    // All four pointers are known to be non-null here. Each button is also recorded in mListened,
    // which the destructor needs to take the listener out again.
    for (Button* button : {mPresetButton, mSettingsButton, mNextButton, mPreviousButton})
    {
        button->AddListener(static_cast<ISmartComponentListener*>(this));
        mListened.emplace_back(button);
    }
    if (mBanner != nullptr)
        mBannerImagePath = mBanner->GetBackgroundImagePath();
}

// The popups are searched from the root because they are not children of the toolbar. A null root
// finds nothing and therefore throws for part index 0, while a part toolbar goes straight to the
// refresh.
void BrowserToolbarPreset::InitAfterAllGUILoaded(SmartComponent* root)
{
    if (mPartIndex == 0)
    {
        PresetBrowserController& controller = Controller();
        mBrowserPanel = controller.GetBrowserView();
        // The reduced view has no mandatory save popup: mSavePopup stays null there without an
        // error, so its users must allow for that. The message popup is required in both views.
        if (!mPresetManager.IsReducedViewEnabled())
        {
            mSavePopup = dynamic_cast<PresetSavePopup*>(
                root != nullptr ? root->FindOptionalChild("PresetSavePopup", true) : nullptr);
            if (mSavePopup == nullptr)
                throw std::runtime_error("Mandatory component preset save popup not found in BrowserToolbarPreset");
            mSavePopupAlive = mSavePopup;
        }
        mMessagePopup =
            dynamic_cast<MessagePopup*>(root != nullptr ? root->FindOptionalChild("MessagePopup", true) : nullptr);
        if (mMessagePopup == nullptr)
            throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" +
                                     " not found  in BrowserToolbarPreset");
        mMessagePopupAlive = mMessagePopup;
    }
    // Called directly to fill the first display, for part toolbars too, and only after the popups
    // are set.
    OnPresetManagerChanged();
    // mMessagePopup is set only for part index 0, so the part toolbars of a multi don't repeat
    // this error.
    if (isVisible() && mMessagePopup != nullptr && !Controller().IsDatabaseAvailable())
        ShowError("Some critical files are corrupted. Please reinstall your plugin.");
}

void BrowserToolbarPreset::ShowError(const std::string& message)
{
    if (mMessagePopupAlive == nullptr)
        return;
    // The popup gets its title and text before it is opened.
    mMessagePopup->ShowInfo();
    mMessagePopup->SetTitleText("Error");
    mMessagePopup->SetMessage(message);
    mMessagePopup->OpenComponent(std::string());
}

// Supplies a maker for the plain toolbar, with the sound-design flag off, and leaves the
// attributes to the other overload. The maker captures by reference, which holds because it is
// called before this method returns.
BrowserToolbarPreset* BrowserToolbarPreset::Create(const XmlTools::Node* node, const std::string& name,
                                                   IPresetManager& manager, const SShared& shared,
                                                   UIBuilder* builder)
{
    return Create(node, name, manager, shared, builder, [&](const std::string& extension, uint32_t part) {
        return std::make_unique<BrowserToolbarPreset>(name, manager, extension, false, part);
    });
}

// The name is unused because the maker already carries it. The toolbar stays in a unique_ptr while
// attributes are read, so an exception from an unreadable boolean destroys it. An absent attribute
// leaves the member's default.
BrowserToolbarPreset* BrowserToolbarPreset::Create(const XmlTools::Node* node, const std::string& /*name*/,
                                                   IPresetManager& manager, const SShared& shared,
                                                   UIBuilder* builder, const Maker& make)
{
    const XmlTools::Attribute* extension = node->first_attribute("extension");
    const std::string extensionText =
        extension != nullptr ? ResolveConstant(extension->value(), shared.mStringConstants) : std::string();
    // A negative slot index means no part: -1 becomes 0, the main toolbar, where a bare cast would
    // give part 4294967295. Slot 2 gives part 2.
    std::unique_ptr<BrowserToolbarPreset> toolbar =
        make(extensionText, static_cast<uint32_t>(std::max(0, shared.mSlotIndex)));
    if (const XmlTools::Attribute* inlineDelete = node->first_attribute("inline-delete"))
        toolbar->mInlineDelete = XmlTools::GetBoolAttribute(inlineDelete, "inline-delete");
    if (const XmlTools::Attribute* io = node->first_attribute("show-playlist-io"))
        toolbar->mShowPlaylistIo = XmlTools::GetBoolAttributeWithConstants(io, "show-playlist-io", shared.mConstants);
    if (const XmlTools::Attribute* images = node->first_attribute("instruments-img-path"))
        toolbar->SetInstrumentsImagePath(ResolveConstant(images->value(), shared.mStringConstants));
    // The predefined style is consulted only for enable-save and select-after-import; the
    // attributes above are read from the element alone.
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    if (const XmlTools::Attribute* save = UIBuilderUtils::FindAttribute("enable-save", node, style))
        toolbar->mEnableSave = XmlTools::GetBoolAttributeWithConstants(save, "enable-save", shared.mConstants);
    if (const XmlTools::Attribute* select = UIBuilderUtils::FindAttribute("select-after-import", node, style))
        toolbar->mSelectAfterImport =
            XmlTools::GetBoolAttributeWithConstants(select, "select-after-import", shared.mConstants);
    toolbar->mUIBuilder = builder;
    // The menu is given a reference to the toolbar, which stays good after release() because the
    // object itself doesn't move.
    toolbar->SetPresetListMenu(MakePresetListMenu(manager, *toolbar));
    // Ownership passes to the caller.
    return toolbar.release();
}

namespace DeclarativeUI
{
// A missing preset manager is reported by exception, but the element and the shared data are
// dereferenced unchecked and must be set.
SmartComponent* CreateBrowserToolbarPreset(const SWidgetArgs& args)
{
    if (args.mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return BrowserToolbarPreset::Create(args.mElement, args.mComponentName, *args.mPresetManager, *args.mShared,
                                        args.mBuilder);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
