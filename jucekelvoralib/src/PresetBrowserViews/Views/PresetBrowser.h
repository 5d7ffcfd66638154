#pragma once

// The editor's preset browser panel: it finds its result list, header, search bar, mode and
// filter buttons by name, attaches itself to the browser controller and from then on turns
// the layout's signals into controller calls and the controller's results into rows.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultListHeader.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ViewSignal.h"

#include <string>

namespace JuceKelvoraLib
{
class Button;
class IPresetManager;
class MessagePopup;
class PresetBrowserController;
struct PresetBrowserEntry;
class SmartFilledController;

class PresetBrowser : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::ISmartComponentListener,
                      public IBrowserView
{
public:
    static constexpr const char* kListName = "PRL Body";
    static constexpr const char* kHeaderName = "PRL Header";

    PresetBrowser(const std::string& name, IPresetManager& manager);
    ~PresetBrowser() override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    virtual void OnResultListSelectionChanged();
    // Its place follows the editor's, whatever the layout says.
    bool ShouldSaveBounds() const override { return false; }

    // ---- The rows and the current preset ----
    void UpdateView(bool selectCurrent) override;
    void SelectCurrentPreset() override;
    void ClearSearchBox() override { ClearSearchText(); }
    void AnnounceFiltersReset() override { mResetFilters.Emit(*this, 0); }
    // "NewPresetToDisplay" with no text: the layout shows the current preset.
    void AnnounceNewPresetToDisplay() { mNewPresetToDisplay.Emit(*this, std::string(), 0); }
    void SelectSingleIndex(int32_t row, bool notify) override;
    void KeepSelectedRows(const std::vector<int32_t>& rows) override;
    static std::string MakeTypeText(const PresetBrowserEntry& entry);
    // option -1 leaves the third column's choice alone.
    void ClearSelections(PresetBrowserResultListHeader& header, int option);

    // ---- IBrowserView ----
    IFilterPanel* FindPanel(const std::string& name, EChild kind) override;
    IPlaylistView* FindPlaylistView(const std::string& name) override;
    IProjectView* FindProjectView(const std::string& name) override;
    void UpdateSelectionInfo() override { OnResultListSelectionChanged(); }
    bool HasHeader() const override { return mHeader != nullptr; }
    void ClearHeaderSelections(int32_t columnType) override;
    void SetFeaturedToggle(bool on) override;
    bool HasResultList() const override { return mList != nullptr; }
    std::vector<int32_t> GetSelectedRows() const override;
    void ScrollResultListToTop() override;
    void FocusResultList() override;
    bool PassKeyToResultList(int keyCode) override;
    void ShowResultRow(int32_t row) override;
    void SetResultRowFavorite(int64_t key, bool favorite) override;
    void ShowFailure(const std::string& title, const std::string& text) override;
    void CloseFilterPanel() override;
    void OpenLibraryPanels() override;
    SScreenRect GetScreenBounds() const override;
    SFilterHoverLayout GetFilterHoverLayout() const override;
    void ShowFilterHover(SmartFilledController& category, const SFilterHover& hover) override;
    void HideFilterDescription() override;

    PresetBrowserResultList* GetResultList() const { return mList; }
    PresetBrowserResultListHeader* GetHeader() const { return mHeader; }
    DeclarativeUI::SmartComponent* GetSearchBar() const { return mSearchBar; }
    // Set by a filter category whose value the pointer is over.
    void SetHoveredFilter(SmartFilledController* category) { mHoveredFilter = category; }

    // ---- The slots' bodies ----
    void SetSelectedPreset(int index);
    void ClearAllFilters();
    void UpdateSearchBar();
    void UpdateResultListToCurrentPreset();
    void SelectPackInBrowser(const std::string& bank);
    void ScrollToCurrentPreset();
    void SetRandomPresetMode(int value);
    void SetFavoriteMode();
    void SetRecentlyPlayedMode();
    void SetUserPresetsMode();
    void SetHomeMode();
    void SetExploreMode();
    void SetMyBanksMode(int value);
    void SelectHoveredFilter();

private:
    PresetBrowserController& Controller() const;
    void RegisterSlots();
    void ApplyPreferences(PresetBrowserResultListHeader& header);
    // The stored sort in the header and the controller, before the featured ordering, which
    // may set it aside.
    void RestoreSort(PresetBrowserResultListHeader& header);
    void HideHoverPanel();
    // Hides the hover panel and emits "CloseFilterPanels"; false when the panel went with it.
    bool CloseFilterPanels();
    // The three result modes off; the header's choices reset when the user presets' was on.
    void ClearResultModes();
    std::string SearchText() const;
    void ClearSearchText();
    template <class T>
    T* Find(const char* name)
    {
        return dynamic_cast<T*>(FindDescendant(name));
    }
    // A descendant by name, those shown in a scrolling container's viewport included: the
    // container holds them apart from its children.
    DeclarativeUI::SmartComponent* FindDescendant(const std::string& name) const;

    IPresetManager& mManager;
    PresetBrowserController* mController;
    MessagePopup* mMessagePopup = nullptr;
    Button* mMessageButton = nullptr;
    PresetBrowserResultList* mList = nullptr;
    PresetBrowserResultListHeader* mHeader = nullptr;
    Button* mClearSearchButton = nullptr;
    DeclarativeUI::SmartComponent* mSearchBar = nullptr;
    Button* mVariationsFilterButton = nullptr;
    Button* mTypesFilterButton = nullptr;
    Button* mPacksFilterButton = nullptr;
    Button* mMyPresetsButton = nullptr;
    Button* mLikedSoundsButton = nullptr;
    Button* mRecentlyPlayedButton = nullptr;
    Button* mAllSoundsButton = nullptr;
    Button* mMyBanksButton = nullptr;
    Button* mHomePageButton = nullptr;
    DeclarativeUI::SmartComponent* mHoverPanel = nullptr;
    DeclarativeUI::SmartComponent* mHoverImage = nullptr;
    DeclarativeUI::SmartComponent* mHoverTitle = nullptr;
    DeclarativeUI::SmartComponent* mHoverText = nullptr;
    SmartFilledController* mHoveredFilter = nullptr;
    ViewSignal<DeclarativeUI::e_void_string_int> mNewPresetToDisplay;
    ViewSignal<DeclarativeUI::e_void_void> mResultListSelectionChanged;
    ViewSignal<DeclarativeUI::e_void_int> mShowHideBanksPanel;
    ViewSignal<DeclarativeUI::e_void_int> mResetFilters;
    ViewSignal<DeclarativeUI::e_void_string> mSetBankName;
    ViewSignal<DeclarativeUI::e_void_string> mSetBankImage;
    ViewSignal<DeclarativeUI::e_void_void> mCloseFilterPanels;
    ViewSignal<DeclarativeUI::e_void_void> mOpenGuiPageLibrary;
    ViewSignal<DeclarativeUI::e_void_void> mOpenGuiPageExplore;
    // Set while "ResultListSelectionChanged" is emitted.
    bool mNotifying = false;
    // Listeners this panel put into the list and the header: taken out again at its end.
    juce::Component::SafePointer<PresetBrowserResultList> mListenedList;
    juce::Component::SafePointer<PresetBrowserResultListHeader> mListenedHeader;
    juce::Component::SafePointer<Button> mListenedClear;
    juce::Component::SafePointer<Button> mListenedMessage;
};
} // namespace JuceKelvoraLib
