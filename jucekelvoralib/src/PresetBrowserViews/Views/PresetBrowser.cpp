// The browser panel's construction, its children and its attachment to the controller.

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowser.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/ScopedViewUpdate.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultColumns.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SmartSearchBar.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableLookup.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kListenerSuffix = "_Listener";
constexpr const char* kBeautyShotImage = "__SHARED__/images/tm8_images/bmp/__SIZE__/instruments/Vexo.png";

// Puts the column back on its first option and shows that option as the title. A column without
// options keeps its title.
void ResetColumn(SResultListColumn& column)
{
    column.mChoice = 0;
    if (!column.mChoices.empty())
        column.mTitle = column.mChoices.front();
}
} // namespace

// Children are not looked up here: the pointers to them stay null until
// UpdateAfterChildrenLoading. The manager is kept by reference and must outlive the panel.
PresetBrowser::PresetBrowser(const std::string& name, IPresetManager& manager)
    : SmartComponent(name), ISmartComponentListener(name + kListenerSuffix), mManager(manager),
      mController(&BrowserControllerOf(manager)), mNewPresetToDisplay(*this, "NewPresetToDisplay"),
      mResultListSelectionChanged(*this, "ResultListSelectionChanged"),
      mShowHideBanksPanel(*this, "ShowHideBanksPanel"), mResetFilters(*this, "ResetFilters"),
      mSetBankName(*this, "SetBankName"), mSetBankImage(*this, "SetBankImage"),
      mCloseFilterPanels(*this, "CloseFilterPanels"),
      mOpenGuiPageLibrary(*this, "OpenGuiPageLibrary"), mOpenGuiPageExplore(*this, "OpenGuiPageExplore")
{
    RegisterSlots();
}

PresetBrowser::~PresetBrowser()
{
    // The safe pointers turn null when a child is deleted first, so a child that went before the
    // panel is skipped.
    for (Button* button : {mListenedClear.getComponent(), mListenedMessage.getComponent()})
        if (button != nullptr)
            button->RemoveListener(static_cast<ISmartComponentListener*>(this));
    // The list was given the controller, not this panel, as its listener. The pointer kept at
    // attachment is used because the manager may have a different controller by now.
    if (mListenedList != nullptr)
        mListenedList->RemoveListener(static_cast<IResultListListener*>(mController));
    if (mListenedHeader != nullptr)
        mListenedHeader->RemoveListener(static_cast<IResultListHeaderListener*>(mController));
}

SmartComponent* PresetBrowser::FindDescendant(const std::string& name) const
{
    return FindThroughZoomables(*this, name);
}

PresetBrowserController& PresetBrowser::Controller() const
{
    // Checked at each use: the preset manager may have replaced or dropped its controller.
    return BrowserControllerOf(mManager);
}

// Finds the children by name, connects the listeners, attaches the panel to the controller,
// restores the preferences and then fills the rows. The list and the header are mandatory; the
// other children may be missing and leave a null pointer.
void PresetBrowser::UpdateAfterChildrenLoading()
{
    for (const char* name : {"filter_button", "sort_button"})
        if (SmartComponent* button = FindOptionalChild(name, true))
            button->AddListener(static_cast<ISmartComponentListener*>(this));
    PresetBrowserController& controller = Controller();
    mController = &controller;
    // Another panel is already attached, so this one stops here. Its list, header and button
    // pointers stay null, which is why the methods below test them before use.
    if (controller.GetBrowserView() != nullptr && controller.GetBrowserView() != this)
        return;

    mClearSearchButton = Find<Button>("clear_searchbar_button");
    if (mClearSearchButton != nullptr)
    {
        mClearSearchButton->AddListener(static_cast<ISmartComponentListener*>(this));
        mListenedClear = mClearSearchButton;
    }
    mList = Find<PresetBrowserResultList>(kListName);
    if (mList == nullptr)
        throw std::runtime_error(std::string("Failed to load mandatory component ") + kListName);
    mList->AddListener(static_cast<IResultListListener*>(&controller));
    // Recorded right after the listener is added: if the header turns out to be missing and the
    // next check throws, the destructor can still take the listener out of the list.
    mListenedList = mList;
    mHeader = Find<PresetBrowserResultListHeader>(kHeaderName);
    if (mHeader == nullptr)
        throw std::runtime_error(std::string("Failed to load mandatory component ") + kHeaderName);
    mHeader->AddListener(static_cast<IResultListHeaderListener*>(&controller));
    mListenedHeader = mHeader;
    // The rows' texts under the header's titles, where the layout places its sort buttons.
    if (mHeader->FollowsSortButtons())
        mList->FollowColumnWidths(mHeader->GetColumns());

    // Clicks on this button reach onSmartComponentClicked as well, where they match no case and do
    // nothing.
    mMessageButton = Find<Button>("PRL Message");
    if (mMessageButton != nullptr)
    {
        mMessageButton->AddListener(static_cast<ISmartComponentListener*>(this));
        mListenedMessage = mMessageButton;
    }
    mSearchBar = FindOptionalChild("searchbar", true);
    mMyPresetsButton = Find<Button>("My Presets Button");
    mLikedSoundsButton = Find<Button>("Liked Sounds Button");
    mRecentlyPlayedButton = Find<Button>("Recently Played Sounds Button");
    mAllSoundsButton = Find<Button>("All Sounds Button");
    mMyBanksButton = Find<Button>("My Banks Button");
    mHomePageButton = Find<Button>("Home Page Button");
    mVariationsFilterButton = Find<Button>("Variations Filter Button");
    mTypesFilterButton = Find<Button>("Types Filter Button");
    mPacksFilterButton = Find<Button>("Packs Filter Button");
    mHoverPanel = FindOptionalChild("Filter Hover Panel", true);
    mHoverImage = FindOptionalChild("Filter Hover Image", true);
    mHoverTitle = FindOptionalChild("Filter Hover Title", true);
    mHoverText = FindOptionalChild("Filter Hover Text", true);

    controller.SetViewsAttached(true);
    controller.setBrowserComponent(this);
    // The preferences go in before the rows are updated, so that the restored sort and toggles are
    // already in place for UpdateView.
    ApplyPreferences(*mHeader);

    // An update that is already running is not nested. Otherwise the guard marks one as running
    // for the length of this block and ends before the current preset is selected.
    if (!controller.IsViewUpdateRunning())
    {
        const PresetBrowserController::ScopedViewUpdate guard(controller);
        UpdateView(false);
    }
    SelectCurrentPreset();

    // The first two columns start at their first option. The third is left out because
    // ApplyPreferences has just restored its choice. The second loop condition covers a header
    // with fewer columns.
    std::vector<SResultListColumn>& columns = mHeader->Columns();
    for (size_t index = 0; index < 2 && index < columns.size(); ++index)
        ResetColumn(columns[index]);
}

// Restores the third column's type, the sort, the favourites toggle and the featured toggle, in
// that order. The sort depends on the column type, and the featured toggle comes last because it
// may set the sort aside.
void PresetBrowser::ApplyPreferences(PresetBrowserResultListHeader& header)
{
    std::vector<SResultListColumn>& columns = header.Columns();
    float value = 0.0f;
    bool present = mManager.GetPreferenceFloat(kPrefResultListColumn2Type, value);
    if (columns.size() >= 3)
    {
        SResultListColumn& third = columns[2];
        third.mChoice = 0;
        if (!present)
            value = 0.0f;
        // The preference is the user's file: only a whole index of an option counts.
        if (std::isfinite(value) && value >= 0.0f && value < static_cast<float>(third.mChoices.size()))
        {
            // The range test comes before the cast, as converting NaN or an out-of-range float to
            // an integer is undefined. With four options, a stored 2.0 picks index 2, while 4.0,
            // -1.0 or NaN leaves choice 0 and the title as it was.
            third.mChoice = static_cast<size_t>(value);
            third.mTitle = third.mChoices[third.mChoice];
        }
    }
    RestoreSort(header);
    present = mManager.GetPreferenceFloat(kPrefResultListFavorites, value);
    // Without a stored value the favourites button keeps its state and nothing is reported.
    if (present && header.GetFavoritesButton() != nullptr)
    {
        header.GetFavoritesButton()->SetToggleState(value > 0.0f);
        header.TellFavoritesToggled(value > 0.0f, false);
    }
    present = mManager.GetPreferenceFloat(kPrefResultListFeatured, value);
    if (header.GetFeaturedButton() != nullptr)
    {
        // Unlike favourites, featured is on when nothing is stored, and the header is told so in
        // both cases.
        const bool on = present ? value > 0.0f : true;
        header.GetFeaturedButton()->SetToggleState(on);
        header.TellFeaturedToggled(on, false);
    }
}

void PresetBrowser::RestoreSort(PresetBrowserResultListHeader& header)
{
    float value = 0.0f;
    bool descending = false;
    const ResultColumns::SSortKey* key =
        mManager.GetPreferenceFloat(kPrefResultListSort, value) ? ResultColumns::StoredSortKey(value, descending) : nullptr;
    if (key == nullptr)
        return;
    // Only where the column shows the key: the third column's type is restored before.
    const auto column = static_cast<size_t>(key->mColumn);
    // The keys are compared by address. If the column now shows a different key from the stored
    // one, the header and the controller keep the sort they have.
    if (ResultColumns::FindColumnKey(column, header.GetColumnChoice(column)) != key)
        return;
    // The header takes the opposite sense to the controller: true here means ascending.
    header.ShowSortDirection(column, !descending);
    PresetBrowserController& controller = Controller();
    const ResultQuery& query = controller.Query();
    // The secondary order is read from the query and passed back, so restoring the primary sort
    // leaves it unchanged.
    controller.SetSortState(key->mValue, descending, query.GetSecondarySortOrder(), query.IsSecondarySortDescending());
}

// Runs once the whole editor is loaded, because the popup is looked up from the root and may lie
// outside this panel.
void PresetBrowser::InitAfterAllGUILoaded(SmartComponent* root)
{
    SmartComponent* found = root != nullptr ? root->FindOptionalChild("MessagePopup", true) : nullptr;
    mMessagePopup = dynamic_cast<MessagePopup*>(found);
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found  in PresetBrowser");
    // The root is known to be non-null here: a null root leaves no popup and has already led to
    // the throw above.
    if (SmartComponent* shot = root->FindOptionalChild("Info Beauty Shot", true))
        shot->SetImage("SetImage", kBeautyShotImage, false);
    mManager.SetHardwareFilterMode(1.0f);
    Controller().RefreshFilterPanels();
}

void PresetBrowser::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "onSmartComponentClicked", [&] {
        if (component == nullptr)
            return;
        // No member keeps this button, so it is looked up by name at the click. A layout without
        // it yields null, which cannot equal the component tested above.
        if (component == FindOptionalChild("filter_button", true))
        {
            Controller().Refilter(true, true);
            return;
        }
        if (component != mClearSearchButton)
            return;
        PresetBrowserController& controller = Controller();
        // The text and the filter entries are emptied before the list is updated and refiltered,
        // so neither step works with the old search.
        ClearSearchText();
        controller.GetActiveFilters().mEntries.clear();
        controller.UpdateResultList();
        // Refiltering may delete this panel. The pointer is tested first in the condition below,
        // before any member is read.
        juce::Component::SafePointer<juce::Component> self(this);
        controller.Refilter(true, true);
        if (self == nullptr || mList == nullptr)
            return;
        if (mSearchBar != nullptr && !FocusIfSearchBar(mSearchBar) && mSearchBar->isShowing())
            mSearchBar->grabKeyboardFocus();
        // The list asks for the focus after the search bar, so a visible list is the last to
        // request it; with the list hidden, the bar's request stands.
        if (mList->isShowing())
            mList->grabKeyboardFocus();
    });
}

// Updates the header's count, for example 3 selected of 250 entries, then emits the two signals.
// Either may end in the panel's deletion, so members are touched afterwards only once the panel is
// known to exist.
void PresetBrowser::OnResultListSelectionChanged()
{
    if (mHeader != nullptr && mList != nullptr)
        mHeader->SetPresetCount(mList->GetSelectedRows().size(), Controller().GetModel().mEntries.size());
    // False means the panel went during the emission, so the method returns without touching a
    // member.
    if (!mNewPresetToDisplay.Emit(*this, std::string(), 0))
        return;
    mNotifying = true;
    juce::Component::SafePointer<juce::Component> self(this);
    // Used on the normal path and on the exception path, so a throwing slot cannot leave the flag
    // set. It writes nothing if the panel has been deleted.
    const auto clear = [&] {
        if (self != nullptr)
            mNotifying = false;
    };
    try
    {
        mResultListSelectionChanged.Emit(*this);
    }
    catch (...)
    {
        clear();
        throw;
    }
    clear();
}

std::string PresetBrowser::SearchText() const
{
    return mSearchBar != nullptr ? mSearchBar->GetText() : std::string();
}

void PresetBrowser::ClearSearchText()
{
    // The box's own text, which its editor shows, without the bar's report: the search is
    // cleared here at once, and a report after the delay would refresh the list again and drop
    // a row's click made meanwhile.
    if (auto* bar = dynamic_cast<SmartSearchBar*>(mSearchBar))
    {
        bar->ClearText();
        bar->stopTimer();
    }
    else if (auto* box = dynamic_cast<TextBox*>(mSearchBar))
        box->SetText(std::string());
    else if (mSearchBar != nullptr)
        mSearchBar->SetText(std::string_view());
    // The query is cleared directly, because the search bar is kept from reporting the change;
    // this also covers a layout without a search bar.
    Controller().Query().SetSearchText(std::string());
}

// ---- IBrowserView ----

IFilterPanel* PresetBrowser::FindPanel(const std::string& name, EChild /*kind*/)
{
    // The panel interface is reached by a cast from the component, so a missing child and a child
    // of another type both give null.
    return dynamic_cast<IFilterPanel*>(FindOptionalChild(name, true));
}

IPlaylistView* PresetBrowser::FindPlaylistView(const std::string& name)
{
    return dynamic_cast<IPlaylistView*>(FindOptionalChild(name, true));
}

IProjectView* PresetBrowser::FindProjectView(const std::string& name)
{
    // The project panel lies beside the browser, under the editor's root.
    SmartComponent* top = this;
    // Climbs until a component has no smart parent; a panel without a parent searches from itself.
    while (SmartComponent* parent = top->FindSmartComponentParent())
        top = parent;
    return dynamic_cast<IProjectView*>(top->FindOptionalChild(name, true));
}

void PresetBrowser::ClearHeaderSelections(int32_t columnType)
{
    if (mHeader != nullptr)
        ClearSelections(*mHeader, columnType);
}

void PresetBrowser::SetFeaturedToggle(bool on)
{
    if (mHeader != nullptr && mHeader->GetFeaturedButton() != nullptr)
        mHeader->GetFeaturedButton()->SetToggleState(on);
}

void PresetBrowser::FocusResultList()
{
    if (mList != nullptr)
        mList->grabKeyboardFocus();
}

std::vector<int32_t> PresetBrowser::GetSelectedRows() const
{
    if (mList == nullptr)
        return {};
    const std::vector<int>& rows = mList->GetSelectedRows();
    return {rows.begin(), rows.end()};
}

void PresetBrowser::KeepSelectedRows(const std::vector<int32_t>& rows)
{
    if (mList == nullptr)
        return;
    mList->SetSelectedRows({rows.begin(), rows.end()}, false);
    // The count is written here directly, since OnResultListSelectionChanged would also emit its
    // signals.
    if (mHeader != nullptr)
        mHeader->SetPresetCount(rows.size(), Controller().GetModel().mEntries.size());
}

bool PresetBrowser::PassKeyToResultList(int keyCode)
{
    // Without a list the key counts as unhandled.
    return mList != nullptr && mList->keyPressed(juce::KeyPress(keyCode));
}

void PresetBrowser::ScrollResultListToTop()
{
    if (mList == nullptr)
        return;
    if (juce::Viewport* viewport = mList->GetContainingViewport())
        viewport->setViewPosition(0, 0);
}

void PresetBrowser::ShowResultRow(int32_t row)
{
    if (mList != nullptr)
        mList->SetHighlightedRow(row);
}

void PresetBrowser::ShowFailure(const std::string& title, const std::string& text)
{
    if (mMessagePopup != nullptr)
        DeclarativeUI::ShowMessageWithOk(*mMessagePopup, title, text);
}

void PresetBrowser::SetResultRowFavorite(int64_t key, bool favorite)
{
    if (mList == nullptr)
        return;
    const ResultEntries& entries = Controller().GetModel().mEntries;
    // Row numbers in the model and the list correspond, but the lengths may differ, so both bound
    // the search. The first row with the key is changed; an unknown key changes nothing.
    for (size_t row = 0; row < entries.size() && row < mList->mRows.size(); ++row)
        if (entries.Key(row) == key)
        {
            mList->mRows[row].mFavorite = favorite;
            mList->repaint();
            return;
        }
}

void PresetBrowser::HideHoverPanel()
{
    if (mHoverPanel != nullptr)
        mHoverPanel->setVisible(false);
}

bool PresetBrowser::CloseFilterPanels()
{
    // The hover panel is hidden before the emission, since this panel may be gone afterwards.
    HideHoverPanel();
    return mCloseFilterPanels.Emit(*this);
}

void PresetBrowser::CloseFilterPanel()
{
    CloseFilterPanels();
}

SScreenRect PresetBrowser::GetScreenBounds() const
{
    const juce::Rectangle<int> bounds = getScreenBounds();
    return {bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight()};
}

SFilterHoverLayout PresetBrowser::GetFilterHoverLayout() const
{
    // A missing hover panel or image leaves its fields at the struct's defaults.
    SFilterHoverLayout layout;
    if (mHoverPanel != nullptr)
    {
        layout.panelWidth = mHoverPanel->getWidth();
        layout.panelHeight = mHoverPanel->getHeight();
    }
    if (mHoverImage != nullptr)
        layout.imageLayoutWidth = static_cast<float>(mHoverImage->getWidth());
    return layout;
}

void PresetBrowser::ShowFilterHover(SmartFilledController& category, const SFilterHover& hover)
{
    // The category is recorded before the panel is tested, so it is known even where the layout
    // has no hover panel.
    SetHoveredFilter(&category);
    if (mHoverPanel == nullptr)
        return;
    // The panel lies in the view's coordinates, wherever its parent is.
    const juce::Point<int> place =
        mHoverPanel->getParentComponent() != nullptr
            ? mHoverPanel->getParentComponent()->getLocalPoint(this, juce::Point<int>(hover.x, hover.y))
            : juce::Point<int>(hover.x, hover.y);
    // If the parent lies at (40, 10) in this view, a hover at (100, 60) becomes (60, 50) in the
    // parent.
    mHoverPanel->setTopLeftPosition(place);
    mHoverPanel->setVisible(true);
    // Passing false raises the panel without taking the keyboard focus.
    mHoverPanel->toFront(false);
    if (mHoverImage != nullptr)
        mHoverImage->SetImagePath("bg-image", hover.image);
    if (mHoverTitle != nullptr)
        mHoverTitle->SetText(hover.title);
    if (mHoverText != nullptr)
        mHoverText->SetText(hover.text);
}

void PresetBrowser::HideFilterDescription()
{
    // Only the panel is hidden; the hovered category stays recorded.
    HideHoverPanel();
}

void PresetBrowser::OpenLibraryPanels()
{
    // The second page signal is emitted only if the panel survived the first.
    if (mOpenGuiPageLibrary.Emit(*this))
        mOpenGuiPageExplore.Emit(*this);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreatePresetBrowser(const SWidgetArgs& args)
{
    // The constructor needs a reference, so a null manager is refused before the panel is created.
    // The caller receives the new panel as a raw pointer.
    if (args.mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return new PresetBrowser(args.mComponentName, *args.mPresetManager);
}
} // namespace JuceKelvoraLib::DeclarativeUI
