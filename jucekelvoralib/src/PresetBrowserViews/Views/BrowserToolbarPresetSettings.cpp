// The settings menu under the toolbar's settings button: the preset-file commands, the
// editor's sizes, help, about and the two hidden tool windows.

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorWindow.h"
#include "jucekelvoralib/src/sounddesign/Views/SoundDesignerWindow.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"
#include "jucekelvoralib/src/Tutorials/TutoZoneSelection.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/Singleton.h"

#include <fstream>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Builds the settings menu, shows it and carries out the chosen item. BuildSettingsMenu gathers
// the banks, sizes and items into one SSettingsMenu, which ShowSettingsMenu keeps alive until the
// asynchronous result arrives and PerformSettingsItem turns that result into an action. Fixed
// commands use the numbers below, while banks, sizes, help and custom items use ids computed by
// the menu object, so building and performing must work on the same one. The remaining methods
// open and close two tool windows owned by the toolbar.
enum ESettingsItem
{
    kSave = 1,
    kSaveAs = 2,
    kNewPreset = 3,
    kImport = 4,
    kExportPreset = 5,
    kAudioSettings = 6,
    kAbout = 7,
    kTutorials = 9,
    kSoundDesignMode = 11,
    kSoundDesignWindow = 12,
    kTutoEditorWindow = 13,
    kZoomIn = 15,
    kZoomOut = 16,
};

// The product has no web site yet: both help items open nothing until these are set.
constexpr const char* kProductWebPageBase = "";
constexpr const char* kProductPageName = "";
constexpr const char* kTutoEditorMarker = "tutoeditormode.txt";
// Every bank of this instrument, in any mode.
constexpr int kAllBanks = 2;
constexpr int kUserBanks = 1;
// The same number that PopupSaveOk writes into a preset saved as a whole, so the two have to
// change together.
constexpr uint32_t kThisInstrumentKey = 51;

SMenuItem Separator()
{
    SMenuItem item;
    item.mKind = SMenuItem::kSeparator;
    return item;
}

// The entry itself has id 0, which is no command here. Only its sub-items carry ids to act on.
SMenuItem SubMenu(const std::string& title, std::vector<SMenuItem> items)
{
    SMenuItem item(0, title);
    item.mKind = SMenuItem::kSubMenu;
    item.mSubItems = std::move(items);
    return item;
}

SMenuItem Item(int id, const std::string& text, bool enabled = true, bool ticked = false)
{
    SMenuItem item(id, text);
    item.mEnabled = enabled;
    item.mTicked = ticked;
    return item;
}

// Checked each time the menu is built, so adding or removing the marker takes effect at the next
// opening.
bool TutoEditorMarkerReadable()
{
    if (!Resources::HasInstance())
        return false;
    // Only whether it opens matters; what it holds is never read.
    const std::ifstream marker(Resources::Instance()->GetProgramDataPath() + "/Kelvora/" + kTutoEditorMarker);
    return marker.is_open();
}

bool Exists(const std::string& path)
{
    // The absolute-path test comes before the File is made, because juce::File asserts on a
    // relative path in debug builds.
    return !path.empty() && juce::File::isAbsolutePath(path) && juce::File(path).exists();
}
} // namespace

void BrowserToolbarPreset::SetHelpPages(const std::string& base, const std::string& page)
{
    mHelpBase = base;
    mHelpPage = page;
}

int BrowserToolbarPreset::ExportableBanksOrigin() const
{
    return mPresetManager.GetSoundDesignMode() ? kAllBanks : kUserBanks;
}

// An empty result means there is no page: the menu then leaves the item out, and a click on it
// would do nothing. The built-in address is used only while both parts from SetHelpPages are
// empty. Otherwise the two are joined as they are, with no slash added between them.
std::string BrowserToolbarPreset::HelpAddress(bool manual) const
{
    const std::string base = mHelpBase.empty() && mHelpPage.empty()
                                 ? std::string(kProductWebPageBase) + kProductPageName
                                 : mHelpBase + mHelpPage;
    // Only the product's own secure pages open; "/faq" alone means no site is set.
    if (base.empty() || base.rfind("https:", 0) != 0)
        return {};
    return base + (manual ? "/resources" : "/faq");
}

BrowserToolbarPreset::SSettingsMenu BrowserToolbarPreset::BuildSettingsMenu()
{
    PresetBrowserController& controller = Controller();
    const bool soundDesign = mPresetManager.GetSoundDesignMode();
    SSettingsMenu menu;
    // The names are kept in the menu because the result is only a number: bank i gets
    // FirstBankId() + i, and PerformSettingsItem subtracts the same base. The order must not
    // change once the items exist.
    menu.mBanks =
        controller.QueryPackNames(ExportableBanksOrigin(), PresetBrowserController::kAllModes, kThisInstrumentKey);
    std::string current;
    // Without a builder there are no sizes, and so no size items.
    if (mUIBuilder != nullptr)
    {
        for (const SResolution& size : mUIBuilder->GetResolutions())
            menu.mSizes.push_back(size.mName);
        current = mUIBuilder->GetCurrentResolution();
    }
    // An item that only emits a signal is offered only when the layout connected it: nothing
    // else would act on it.
    std::vector<SMenuItem> resize;
    if (mZoomOut.IsConnected())
        resize.push_back(Item(kZoomOut, "Zoom Out (Ctrl + Num-)"));
    if (mZoomIn.IsConnected())
        resize.push_back(Item(kZoomIn, "Zoom In (Ctrl + Num+)"));
    // The tick goes by name: the size whose name equals the builder's current resolution gets it.
    for (size_t i = 0; i < menu.mSizes.size(); ++i)
        resize.push_back(Item(menu.FirstSizeId() + static_cast<int>(i), menu.mSizes[i], true, menu.mSizes[i] == current));
    std::vector<SMenuItem> banks;
    for (size_t i = 0; i < menu.mBanks.size(); ++i)
        banks.push_back(Item(menu.FirstBankId() + static_cast<int>(i), menu.mBanks[i]));

    std::vector<SMenuItem>& items = menu.mItems;
    const std::string defaultPath = controller.GetDefaultPresetPath();
    // Offered only if the file exists now. The path is stored so that the click loads the very
    // file checked here.
    if (Exists(defaultPath))
    {
        menu.mDefaultPresetPath = defaultPath;
        items.push_back(Item(kNewPreset, "New Preset..."));
        items.push_back(Separator());
    }
    if (mEnableSave)
    {
        const bool factory = mPresetManager.GetEditedPreset().mPreset.mId.mFactory;
        // Outside sound design mode a factory preset greys this item out instead of hiding it.
        // Save As below stays available.
        if (mSave.IsConnected())
            items.push_back(Item(kSave, soundDesign ? "Save (SD)" : "Save Preset", soundDesign || !factory));
        items.push_back(Item(kSaveAs, "Save Preset As..."));
        if (ShowImportItem())
            items.push_back(Item(kImport, "Import..."));
        if (ShowExportItem())
        {
            // With no banks to export, the bank submenu is left out and Export holds the preset
            // item alone. Moving the items away loses nothing, since the names remain in
            // menu.mBanks.
            std::vector<SMenuItem> exports = {Item(kExportPreset, "Export Preset...")};
            if (!banks.empty())
                exports.push_back(SubMenu("Export Bank", std::move(banks)));
            items.push_back(SubMenu("Export", std::move(exports)));
        }
        items.push_back(Separator());
    }
    if (!resize.empty())
        items.push_back(SubMenu("Resize Window", std::move(resize)));
    if (mAudioSettingsEnabled && mOpenAudioSettings.IsConnected())
        items.push_back(Item(kAudioSettings, "Audio Midi Settings"));
    items.push_back(Separator());
    if (mTutoClicked.IsConnected())
        items.push_back(Item(kTutorials, "Tutorials"));
    std::vector<SMenuItem> help;
    if (!HelpAddress(true).empty())
        help.push_back(Item(menu.ManualId(), "User Manual"));
    if (!HelpAddress(false).empty())
        help.push_back(Item(menu.FaqId(), "FAQ"));
    if (!help.empty())
        items.push_back(SubMenu("Help", std::move(help)));
    if (mOpenAbout.IsConnected())
        items.push_back(Item(kAbout, "About"));
    items.push_back(Separator());
    if (mPresetManager.IsSoundDesignModeAvailable())
    {
        items.push_back(Separator());
        items.push_back(Item(kSoundDesignMode, "Sound Designer Mode ", true, soundDesign));
    }
    // Depends on the mode being on, not on whether the switch above is offered.
    if (soundDesign)
        items.push_back(Item(kSoundDesignWindow, "Open Sound Design Window "));
    if (TutoEditorMarkerReadable())
        items.push_back(Item(kTutoEditorWindow, "Open Tuto Editor Window "));
    // Custom items number themselves from this id upwards, clear of those used above.
    // HandleCustomMenuItem gets the same start value to work out which one was chosen.
    AddCustomMenuItems(menu.FirstFreeId(), items);
    return menu;
}

void BrowserToolbarPreset::ShowSettingsMenu()
{
    if (mSettingsButton == nullptr)
        return;
    std::shared_ptr<SSettingsMenu> menu;
    try
    {
        // Shared with the callback, which runs after this method has returned and needs the names
        // behind the ids.
        menu = std::make_shared<SSettingsMenu>(BuildSettingsMenu());
    }
    catch (...)
    {
        // No menu opens: the button the click turned on goes off again.
        mSettingsButton->SetToggleState(false);
        throw;
    }
    // Made on first use, so a presenter set beforehand is kept.
    if (mMenuPresenter == nullptr)
        mMenuPresenter = AsyncMenuPresenter();
    SMenuOptions options;
    options.mMinimumWidth = mSettingsButton->getWidth();
    // The button stays lit while the menu is open, and the callback turns it off whatever the
    // result.
    mSettingsButton->SetToggleState(true);
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    mMenuPresenter->Show(
        *mSettingsButton, menu->mItems,
        [self, menu](int result) {
            // The toolbar may have been deleted while the menu was open.
            if (self == nullptr)
                return;
            GuardGui(*self, "ShowSettingsMenu", [&] {
                // Released before the action runs, because the action may throw or lead to the
                // toolbar being deleted.
                if (self->mSettingsButton != nullptr)
                    self->mSettingsButton->SetToggleState(false);
                self->PerformSettingsItem(*menu, result);
            });
        },
        options);
}

// The switch takes the fixed commands. Other results are matched against the ranges of this menu,
// so it must be the one the result came from.
void BrowserToolbarPreset::PerformSettingsItem(const SSettingsMenu& menu, int result)
{
    switch (result)
    {
    case kSave:
        mSave.Emit(*this, 1);
        return;
    case kSaveAs:
        SavePreset(true, 0);
        return;
    case kNewPreset:
    {
        // Fetched before the hook runs, so that the load afterwards goes through the controller
        // and not through the toolbar.
        PresetBrowserController& controller = Controller();
        OnBeforeNewPreset();
        controller.LoadPresetFile(0, menu.mDefaultPresetPath, true);
        return;
    }
    case kImport:
    {
        // Taken first for the same reason: after Import, only the controller is used to refresh
        // the result list.
        PresetBrowserController& controller = Controller();
        Import();
        controller.UpdateResultList();
        return;
    }
    case kExportPreset:
        onExportPreset();
        return;
    case kAudioSettings:
        mOpenAudioSettings.Emit(*this);
        return;
    case kAbout:
        mOpenAbout.Emit(*this);
        return;
    case kTutorials:
        mTutoClicked.Emit(*this);
        return;
    case kSoundDesignMode:
    {
        // Read before switching, because the message needs the old state: if the mode was on, it
        // says "could not be switched off" and "stays on".
        const bool on = mPresetManager.GetSoundDesignMode();
        if (!mPresetManager.SetSoundDesignMode(!on))
            ShowError(std::string("Sound Designer Mode could not be switched ") + (on ? "off" : "on") + ": " +
                      GetSoundDesignMarkerPath() + " could not be written. The mode stays " + (on ? "on." : "off."));
        return;
    }
    case kSoundDesignWindow:
        OpenSoundDesignWindow();
        return;
    case kTutoEditorWindow:
        OpenTutoEditorWindow();
        return;
    case kZoomIn:
        mZoomIn.Emit(*this);
        return;
    case kZoomOut:
        mZoomOut.Emit(*this);
        return;
    default:
        break;
    }
    // If FirstBankId() were 100 with three banks, a result of 102 would give index 2, the last
    // bank, and 103 would fall outside. Sizes work in the same way. A result that no range claims
    // goes to HandleCustomMenuItem, which can therefore receive ids that no custom item owns.
    const int bank = result - menu.FirstBankId();
    const int size = result - menu.FirstSizeId();
    if (result >= menu.FirstBankId() && bank < static_cast<int>(menu.mBanks.size()))
        onExportPack(menu.mBanks[static_cast<size_t>(bank)]);
    else if (size >= 0 && size < static_cast<int>(menu.mSizes.size()))
    {
        if (mUIBuilder != nullptr)
            mUIBuilder->SetResolution(menu.mSizes[static_cast<size_t>(size)]);
    }
    else if (result == menu.ManualId() || result == menu.FaqId())
    {
        // Worked out again at the click, since SetHelpPages may have changed the pages while the
        // menu was open.
        const std::string address = HelpAddress(result == menu.ManualId());
        if (address.empty())
            return;
        // An opener that has been set takes the place of the system browser.
        if (mUrlOpener)
            mUrlOpener(address);
        else
            juce::URL(address).launchInDefaultBrowser();
    }
    else
        HandleCustomMenuItem(menu.FirstFreeId(), result);
}

void BrowserToolbarPreset::EmitTutoClicked()
{
    mTutoClicked.Emit(*this);
}

namespace
{
// The function passed in, if set, replaces the real display. With no primary display the rectangle
// is empty, so a window placed from it gets zero width and height.
juce::Rectangle<int> PrimaryArea(const std::function<juce::Rectangle<int>()>& seam)
{
    if (seam)
        return seam();
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return display != nullptr ? display->totalArea : juce::Rectangle<int>();
}
} // namespace

void BrowserToolbarPreset::OpenSoundDesignWindow()
{
    const juce::Rectangle<int> area = PrimaryArea(mPrimaryDisplayArea);
    const int w = area.getWidth();
    const int h = area.getHeight();
    // Held in a local until it is fully built: if the constructor throws, a window already open
    // stays as it was.
    auto window = std::make_unique<SoundDesignManager::SoundDesignerWindow>(
        mPresetManager, juce::JUCEApplicationBase::isStandaloneApp(), static_cast<float>(w), static_cast<float>(h));
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    window->SetCloseAction([self] {
        if (self != nullptr)
            self->CloseSoundDesignWindow();
    });
    // A window already open goes once the new one exists.
    mSoundDesignWindow = std::move(window);
    // Three eighths of the width and seven eighths of the height, centred. On a 1920 by 1080
    // display this gives x 600, y 68, width 720 and height 945, with the divisions rounding down.
    mSoundDesignWindow->setBounds(w / 2 - 3 * w / 16, h / 2 - 7 * h / 16, 3 * w / 8, 7 * h / 8);
    mSoundDesignWindow->setUsingNativeTitleBar(true);
    mSoundDesignWindow->setVisible(true);
}

void BrowserToolbarPreset::CloseSoundDesignWindow()
{
    mSoundDesignWindow.reset();
}

void BrowserToolbarPreset::OpenTutoEditorWindow()
{
    const juce::Rectangle<int> area = PrimaryArea(mPrimaryDisplayArea);
    const int w = area.getWidth();
    const int h = area.getHeight();
    // Closes the old window before the builder check, so it goes even when no new one can open. It
    // also unhooks the old listener before the new one is set.
    CloseTutoEditorWindow();
    // The window works on the built interface: without a builder there is nothing to edit.
    if (mUIBuilder == nullptr)
        return;
    // Each cast gives null if the builder's object is of another type, and the window is then
    // created with that null.
    mTutoEditorWindow = std::make_unique<TutoEditor::TutoEditorWindow>(
        mPresetManager, dynamic_cast<TutorialAction*>(mUIBuilder->GetTutorialAction()),
        dynamic_cast<TutoZoneSelection*>(mUIBuilder->GetTutoZoneSelection()), &mUIBuilder->GetShared(), true);
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    mTutoEditorWindow->SetCloseAction([self] {
        if (self != nullptr)
            self->CloseTutoEditorWindow();
    });
    // On a 1920 by 1080 display: x 240, y 68, width 1440 and height 864. The top offset is
    // computed from seven eighths of the height, while the window takes four fifths.
    mTutoEditorWindow->setBounds(w / 2 - 6 * w / 16, h / 2 - 7 * h / 16, 6 * w / 8, 4 * h / 5);
    mTutoEditorWindow->setVisible(true);
    // The builder is given a plain pointer into the window, so CloseTutoEditorWindow has to
    // withdraw it before the window is destroyed.
    mUIBuilder->SetGlobalComponentListener(&mTutoEditorWindow->GetController());
}

void BrowserToolbarPreset::CloseTutoEditorWindow()
{
    if (mTutoEditorWindow == nullptr)
        return;
    // Cleared only while it is still this window's controller, so a listener that someone else has
    // set since then stays in place. This has to come before the reset, which destroys the
    // controller being compared.
    if (mUIBuilder != nullptr && mUIBuilder->GetGlobalComponentListener() == &mTutoEditorWindow->GetController())
        mUIBuilder->SetGlobalComponentListener(nullptr);
    if (mTutoEditorWindow->getParentComponent() == this)
        removeChildComponent(mTutoEditorWindow.get());
    mTutoEditorWindow.reset();
}
} // namespace JuceKelvoraLib
