#pragma once

// The browser toolbar in the editor's header: the current preset's name on a button that
// opens the preset list, previous and next with a short coalescing reload, the settings
// button and an optional banner. It tells the layout of preset events through its signals
// and is where saving starts. A toolbar of one part of a multi (part index n >= 1) wires
// nothing and only mirrors its part's name.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Manager/SavePopupListener.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ViewSignal.h"
#include "jucekelvoralib/src/Support/FileChooser.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Button;
class IMenuPresenter;
class IPresetListMenu;
class MessagePopup;
class PlaylistController;
class PresetBrowserController;
class PresetSavePopup;

namespace SoundDesignManager
{
class SoundDesignerWindow;
}
namespace TutoEditor
{
class TutoEditorWindow;
}

namespace DeclarativeUI
{
class UIBuilder;
struct SShared;
} // namespace DeclarativeUI

class BrowserToolbarPreset : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public IPresetManager::IListener,
                             public SavePopupListener,
                             public juce::MultiTimer,
                             public IBrowserToolbar
{
public:
    static constexpr int kReloadTimer = 0;
    static constexpr int kReloadDelayMs = 10;
    static constexpr const char* kPresetButtonName = "Toolbar_Preset_Preset";
    static constexpr const char* kSettingsButtonName = "Toolbar_Settings_Button";
    static constexpr const char* kBannerName = "Toolbar_banner";
    static constexpr const char* kPreviousButtonName = "Toolbar_Preset_Previous";
    static constexpr const char* kNextButtonName = "Toolbar_Preset_Next";

    BrowserToolbarPreset(const std::string& name, IPresetManager& manager, const std::string& extension,
                         bool soundDesignFlag, uint32_t partIndex);
    ~BrowserToolbarPreset() override;

    // Reads the element's attributes; CException for an unreadable boolean.
    static BrowserToolbarPreset* Create(const XmlTools::Node* node, const std::string& name, IPresetManager& manager,
                                        const DeclarativeUI::SShared& shared, DeclarativeUI::UIBuilder* builder);
    // The same for a toolbar of a derived kind, made from the resolved extension and part index.
    using Maker = std::function<std::unique_ptr<BrowserToolbarPreset>(const std::string& extension, uint32_t part)>;
    static BrowserToolbarPreset* Create(const XmlTools::Node* node, const std::string& name, IPresetManager& manager,
                                        const DeclarativeUI::SShared& shared, DeclarativeUI::UIBuilder* builder,
                                        const Maker& make);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    // ---- Preset manager events ----
    void OnPresetManagerChanged() override;
    void OnEditedPresetChanged() override;
    void OnPresetLoadingEnded() override;
    void OnSlotPresetSelected(const PresetDataId& id, int32_t part, int32_t index) override;

    // ---- IBrowserToolbar ----
    void ShowLoadResult(int status) override;
    void RefreshCurrentPreset() override;
    bool IsPopupShowing() const override;
    void SavePreset() override { SavePreset(false, 0); }

    // ---- Stepping and loading ----
    void GetNext(double value);
    void GetPrevious(double value);
    void NewPresetToLoad(const std::string& path, int part);
    // The controller's selected preset is shown now and loaded kReloadDelayMs later.
    void ScheduleReload();
    void timerCallback(int timerId) override;
    virtual bool IsNextBlocked() { return false; }
    virtual bool IsPreviousBlocked() { return false; }
    // ---- Settings menu (BrowserToolbarPresetSettings.cpp) ----
    // What a settings menu was built from; its answer is read against these, not against
    // lists that changed while it was open.
    struct SSettingsMenu
    {
        std::vector<SMenuItem> mItems;
        std::vector<std::string> mBanks;
        std::vector<std::string> mSizes;
        std::string mDefaultPresetPath;
        int FirstBankId() const { return 17; }
        int FirstSizeId() const { return 17 + static_cast<int>(mBanks.size()); }
        int ManualId() const { return FirstSizeId() + static_cast<int>(mSizes.size()); }
        int FaqId() const { return ManualId() + 1; }
        int FirstFreeId() const { return ManualId() + 2; }
    };
    SSettingsMenu BuildSettingsMenu();
    // Shows the menu under the settings button, toggled on until the answer comes.
    virtual void ShowSettingsMenu();
    void PerformSettingsItem(const SSettingsMenu& menu, int result);
    virtual void AddCustomMenuItems(int /*firstFreeId*/, std::vector<SMenuItem>& /*menu*/) {}
    virtual void HandleCustomMenuItem(int /*firstFreeId*/, int /*result*/) {}
    virtual void OnBeforeNewPreset() {}
    virtual bool ShowImportItem() { return true; }
    virtual bool ShowExportItem() { return true; }
    void EmitTutoClicked();
    void OpenSoundDesignWindow();
    void OpenTutoEditorWindow();
    void CloseSoundDesignWindow();
    void CloseTutoEditorWindow();
    SoundDesignManager::SoundDesignerWindow* GetSoundDesignWindow() const { return mSoundDesignWindow.get(); }
    TutoEditor::TutoEditorWindow* GetTutoEditorWindow() const { return mTutoEditorWindow.get(); }
    // The help pages' address parts; the product's constants unless a test sets others.
    void SetHelpPages(const std::string& base, const std::string& page);
    // The manual's or the FAQ's secure address; "" while the product has no site.
    std::string HelpAddress(bool manual) const;
    // The banks offered for export and read by it: every bank in sound-design mode, the
    // user's otherwise.
    int ExportableBanksOrigin() const;
    // Seams: the primary display's total area and the default browser.
    void SetPrimaryDisplayArea(std::function<juce::Rectangle<int>()> area) { mPrimaryDisplayArea = std::move(area); }
    void SetUrlOpener(std::function<void(const std::string&)> opener) { mUrlOpener = std::move(opener); }
    void SetUIBuilder(DeclarativeUI::UIBuilder* builder) { mUIBuilder = builder; }
    virtual void OpenPresetList();
    void ShowPresetInfoMenu();
    // "Add Preset To Playlist" (BrowserToolbarPresetPlaylist.cpp): offered while a playlist
    // exists (and, where projects hold playlists, a project is open); the edited preset with
    // its current values goes to the end of the last playlist, made first if none is left.
    bool OffersAddToPlaylist();
    void AddCurrentPresetToPlaylist();
    void PublishPresetName();
    void RestoreBannerImage();
    virtual void SetInstrumentsImagePath(const std::string& /*path*/) {}

    // ---- Saving ----
    void SavePreset(bool saveAs, int32_t part);
    void OpenSaveAsPopup(PresetSavePopup& popup, const PresetDataId& id, SavePopupListener* listener, int32_t part);
    bool PopupSaveOk(const PresetDataId& id) override;
    void PopupSaveClosed() override;
    // "Save As", with the part's number for a part.
    static std::string MakeSaveAsTitle(const PresetDataId& id, int32_t part);

    // "%Y%m%d_%Hh%M" of the clock's local time; "" when it cannot be formatted.
    std::string MakeTimestamp() const;
    static std::string FormatTimestamp(std::time_t when);
    void SetClock(std::function<std::time_t()> clock) { mClock = std::move(clock); }

    // ---- Export and import (BrowserToolbarPresetTransfer.cpp) ----
    // Asks for a bundle file and exports the edited preset into it.
    void onExportPreset();
    // Asks for a bundle file and exports every preset of the bank of this instrument.
    void onExportPack(const std::string& bank);
    // Asks for one file (preset bundle, SysEx, project or playlist archive) and imports it.
    void Import(const std::string& pattern);
    void Import() { Import(mPresetFilePattern); }
    // Unpacks a playlist archive into a private temporary folder and adds its playlists
    // after the existing ones; true when every playlist and entry was imported.
    static bool ImportArchive(PlaylistController* controller, const std::string& path);
    // The dialogs' seam; the toolkit's asynchronous dialog until a test sets another.
    void SetFileChooser(std::unique_ptr<IFileChooser> chooser) { mFileChooser = std::move(chooser); }

    // ---- Seams ----
    void SetPresetListMenu(std::unique_ptr<IPresetListMenu> menu);
    IPresetListMenu* GetPresetListMenu() const { return mPresetMenu.get(); }
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }

    // ---- What the layout set ----
    Button* GetPresetButton() const { return mPresetButton; }
    Button* GetNextButton() const { return mNextButton; }
    Button* GetPreviousButton() const { return mPreviousButton; }
    Button* GetSettingsButton() const { return mSettingsButton; }
    PresetSavePopup* GetSavePopup() const { return mSavePopup; }
    MessagePopup* GetMessagePopup() const { return mMessagePopup; }
    const std::string& GetPendingPresetPath() const { return mPendingPresetPath; }
    uint32_t GetPartIndex() const { return mPartIndex; }
    bool GetInlineDelete() const { return mInlineDelete; }
    void SetInlineDelete(bool on) { mInlineDelete = on; }
    bool GetEnableSave() const { return mEnableSave; }
    void SetEnableSave(bool enable) { mEnableSave = enable; }
    bool GetSelectAfterImport() const { return mSelectAfterImport; }
    bool GetShowPlaylistIo() const { return mShowPlaylistIo; }
    bool GetAudioSettingsEnabled() const { return mAudioSettingsEnabled; }
    const std::string& GetPresetFilePattern() const { return mPresetFilePattern; }
    const std::string& GetPlaylistFilePattern() const { return mPlaylistFilePattern; }
    const juce::File& GetLastDirectory() const { return mLastDirectory; }
    int32_t GetSavePartIndex() const { return mSavePartIndex; }

protected:
    PresetBrowserController& Controller() const;
    // The part's identity for a part toolbar, else the edited preset's.
    const PresetDataId& DisplayedId() const;
    IPresetManager& PresetManager() const { return mPresetManager; }
    // The presenter of this toolbar's menus; the toolkit's unless a test set another.
    IMenuPresenter& MenuPresenter();
    // The message popup while it lives.
    MessagePopup* LiveMessagePopup() const;

private:
    void RegisterSlots();
    void Step(bool next, double value, bool fromSlot);
    std::string DisplayedName() const;
    // The loader prepares a multi into the whole instrument.
    bool IsMultiLoad() const;
    void ShowError(const std::string& message);
    // Why the preset-info menu's "Add Preset To Playlist" added nothing.
    void ShowPlaylistRefusal(const std::string& message);
    // Export and import steps.
    std::string MakeExportFileName(const std::string& head, const std::string& name) const;
    std::string MakeImportFilter(const std::string& pattern) const;
    void ShowWait(const std::string& title, const std::string& message);
    void CloseMessagePopup();
    // The dialog; a confirmed one sets the last folder and runs onChosen, whose failure is
    // logged and shown as errorMessage.
    void AskForFile(const SFileChooserRequest& request, const std::string& errorMessage,
                    std::function<void(const std::string&)> onChosen);
    // A success closes the wait, or names the presets left out (leftOut); a failure names the
    // preset the bundle refused.
    void ExportList(const std::string& target, std::vector<PresetData>& presets, const char* usage,
                    const std::string& errorMessage, const std::vector<std::string>& leftOut = {});
    // The readable presets of this instrument in the bank, in name order; the others' names
    // go to unread.
    std::vector<PresetData> ReadBankPresets(const std::string& bank, std::vector<std::string>& unread);
    // False when an error message was shown.
    bool ImportFile(const std::string& path);
    void ShowImportSuccess();
    void SetPresetButtonText(const std::string& text);
    void OnPresetListChosen(int id);
    void ReleaseToggles();

    IPresetManager& mPresetManager;
    IBrowserView* mBrowserPanel = nullptr;
    Button* mPresetButton = nullptr;
    Button* mSettingsButton = nullptr;
    Button* mNextButton = nullptr;
    Button* mPreviousButton = nullptr;
    DeclarativeUI::SmartComponent* mBanner = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    std::string mPendingPresetPath;
    int32_t mSavePartIndex = 0;
    std::string mBannerImagePath;
    uint32_t mPartIndex = 0;
    bool mInlineDelete = false;
    bool mAudioSettingsEnabled = false;
    juce::File mLastDirectory;
    PresetSavePopup* mSavePopup = nullptr;
    // The popups are the toolbar's siblings: either may go first when the editor closes.
    juce::Component::SafePointer<juce::Component> mSavePopupAlive;
    juce::Component::SafePointer<juce::Component> mMessagePopupAlive;
    bool mEnableSave = true;
    bool mSelectAfterImport = true;
    bool mShowPlaylistIo = true;
    std::string mExtension;
    std::string mPresetFilePattern;
    std::string mPlaylistFilePattern;
    std::unique_ptr<IPresetListMenu> mPresetMenu;
    DeclarativeUI::UIBuilder* mUIBuilder = nullptr;
    bool mSoundDesignFlag = false;
    std::shared_ptr<IMenuPresenter> mMenuPresenter;
    std::unique_ptr<SoundDesignManager::SoundDesignerWindow> mSoundDesignWindow;
    std::unique_ptr<TutoEditor::TutoEditorWindow> mTutoEditorWindow;
    std::string mHelpBase;
    std::string mHelpPage;
    std::function<juce::Rectangle<int>()> mPrimaryDisplayArea;
    std::function<void(const std::string&)> mUrlOpener;
    std::unique_ptr<IFileChooser> mFileChooser;
    std::function<std::time_t()> mClock;
    // The start announced at status 0: the loader forgets its pending preset before the
    // loaded notification arrives, so the matching stop is chosen from this.
    enum class EAnnounced
    {
        kNone,
        kSingle,
        kMulti,
    };
    EAnnounced mAnnounced = EAnnounced::kNone;
    // Buttons this toolbar listens to: taken out again at its end.
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mListened;

    ViewSignal<DeclarativeUI::e_void_int> mCustomItemClicked;
    ViewSignal<DeclarativeUI::e_void_void> mLoadAnyPreset;
    ViewSignal<DeclarativeUI::e_void_int> mLoadPresetFromPlaylist;
    ViewSignal<DeclarativeUI::e_void_void> mLoadPreset;
    ViewSignal<DeclarativeUI::e_void_void> mLoadPresetMulti;
    ViewSignal<DeclarativeUI::e_void_string> mChangeCurrentPresetName;
    ViewSignal<DeclarativeUI::e_void_string> mChangeCurrentPresetMultiName;
    ViewSignal<DeclarativeUI::e_void_void> mStartLoadPresetMulti;
    ViewSignal<DeclarativeUI::e_void_void> mStopLoadPresetMulti;
    ViewSignal<DeclarativeUI::e_void_void> mStartLoadPreset;
    ViewSignal<DeclarativeUI::e_void_void> mStopLoadPreset;
    ViewSignal<DeclarativeUI::e_void_void> mOpenAudioSettings;
    ViewSignal<DeclarativeUI::e_void_void> mOpenAbout;
    ViewSignal<DeclarativeUI::e_void_void> mImportSuccessful;
    ViewSignal<DeclarativeUI::e_void_int> mSave;
    ViewSignal<DeclarativeUI::e_void_void> mSaveDone;
    ViewSignal<DeclarativeUI::e_void_void> mTutoClicked;
    ViewSignal<DeclarativeUI::e_void_void> mZoomIn;
    ViewSignal<DeclarativeUI::e_void_void> mZoomOut;
    ViewSignal<DeclarativeUI::e_void_void> mPresetLoadedAllDone;
    ViewSignal<DeclarativeUI::e_void_void> mDeletePreset;
    ViewSignal<DeclarativeUI::e_void_void> mPresetAddedToPlaylist;
};
} // namespace JuceKelvoraLib
