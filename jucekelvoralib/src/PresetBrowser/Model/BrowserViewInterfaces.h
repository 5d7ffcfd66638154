#pragma once

// What the browser controller needs of the browser's views: a panel of filter values and
// the view that finds its children by name. The real views implement these over their
// component tree. A panel or view that is destroyed detaches itself from the controller,
// so the controller never touches a freed one.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class PresetBrowserController;
struct PresetDataId;
class ProjectController;
class SmartFilledController;

// A rectangle in screen pixels, so that the controllers place things without the toolkit.
struct SScreenRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What the browser view's hover panel of a filter value needs: its size, and the layout
// width of its image child (0 without one).
struct SFilterHoverLayout
{
    int panelWidth = 0;
    int panelHeight = 0;
    float imageLayoutWidth = 0.0f;
};

// Where the hover panel goes (relative to the view) and what it shows.
struct SFilterHover
{
    int x = 0;
    int y = 0;
    std::string image;
    float imageScale = 1.0f;
    std::string title;
    std::string text;
};

class IFilterPanel
{
public:
    virtual ~IFilterPanel();

    virtual void SetItems(const std::vector<std::string>& items, int first, bool notify) = 0;
    virtual int GetItemCount() const = 0;
    virtual void UpdateItem(int index) = 0;
    virtual void RebuildItems() = 0;
    // Takes the panel out of its parent component.
    virtual void RemoveFromParent() = 0;
    // Neither the panel nor any of its parents is disabled.
    virtual bool IsEnabledInTree() const { return true; }
    // Shows or hides the panel with its signals.
    virtual void ShowPanel(bool /*shown*/) {}
    virtual void SetPanelVisible(bool /*visible*/) {}
    // A hidden category with a selection still shows its selected items alone.
    virtual void SetShowOnlySelected(bool /*only*/) {}
    virtual void RepaintPanel() {}
    // The names of its items and those of them that are selected.
    virtual std::vector<std::string> GetItemNames() const { return {}; }
    virtual std::vector<std::string> GetSelectedNames() const { return {}; }
    // The file that pictures the value ("" for none).
    virtual std::string GetItemImagePath(const std::string& /*name*/, bool /*hover*/) { return {}; }
    // The keyboard highlight: item index on (-1: none), every other item off, each repainted.
    virtual void SetHighlighted(int /*index*/) {}
    // The item's place on the screen (empty when the index names no item).
    virtual SScreenRect GetItemScreenBounds(int /*index*/) const { return {}; }
    // Tells the panel's listeners its title colour.
    virtual void UpdateTitleColour() {}
    // Places the separators between its rows.
    virtual void LayoutSeparators() {}
    // Exactly the named items selected; not silent, "SelectedNames" follows each item.
    virtual void SelectNames(const std::vector<std::string>& /*names*/, bool /*silent*/) {}
    // An item showing the name, or one of its parents, is disabled.
    virtual bool IsNameDisabled(const std::string& /*name*/) { return false; }
    virtual bool IsNameSelected(const std::string& name)
    {
        const std::vector<std::string> selected = GetSelectedNames();
        return std::find(selected.begin(), selected.end(), name) != selected.end();
    }

    bool mFilledByController = false;
    SmartFilledController* mFilterController = nullptr;
    // Set while the panel shows the browser's active filters as chips.
    PresetBrowserController* mChipsOf = nullptr;
};

// The button of the browser view that stands for a node of the browse tree; the real views
// send it synthetic mouse events.
class IBrowseNodeView
{
public:
    virtual ~IBrowseNodeView() = default;

    // Marked and told of the mouse entering (or leaving), then repainted.
    virtual void Highlight(bool on) = 0;
    // A mouse press and release, then a repaint.
    virtual void Click() = 0;
    virtual bool IsSwitchedOn() const = 0;
};

// The playlist view as step-wise browsing asks after it.
class IPlaylistView
{
public:
    virtual ~IPlaylistView();

    // Its zoomable live view exists and its own visible flag is set (its parents' are not
    // considered).
    virtual bool IsLiveViewVisible() const = 0;

    PresetBrowserController* mAttachedTo = nullptr;
};

// The project view, which the browser's project controller keeps.
class IProjectView
{
public:
    virtual ~IProjectView();

    // Shows the project's name ("": none).
    virtual void SetCurrentProjectName(const std::string& /*name*/) {}
    // Tells the user why an operation did nothing.
    virtual void ShowRefusal(const std::string& /*text*/) {}
    // Asks the user about saving before an operation; the operation happens only when the view
    // runs the action. A view that cannot ask runs nothing, so nothing is lost unasked. A
    // question dismissed unanswered runs `cancelled`.
    virtual void PromptSaveBeforeAction(const std::string& /*text*/, std::function<bool()> /*action*/,
                                        std::function<void()> /*cancelled*/ = {})
    {
    }

    ProjectController* mAttachedTo = nullptr;
};

// The list of projects, which the project controller keeps beside the project view.
class IProjectListView
{
public:
    virtual ~IProjectListView();

    // Shows the list and builds its rows, once the controller is ready.
    virtual void Activate() = 0;
    // Rebuilds the rows from the controller's listing.
    virtual void RefreshList() = 0;
    // Highlights the current project's row ("": none).
    virtual void SelectProject(const std::string& name) = 0;
    // Highlights a row that is not the current project (an imported one).
    virtual void SelectProjectItem(const std::string& name) = 0;
    virtual void OpenPlaylistView() = 0;
    virtual void ClosePlaylistView() = 0;
    // Presets dropped on a project wait for its load; the load's outcome releases them.
    virtual void AddPendingPresets(bool result) = 0;

    ProjectController* mAttachedTo = nullptr;
};

class IBrowserView
{
public:
    enum class EChild
    {
        kActiveFilters,
        kFilterPanel,
    };

    virtual ~IBrowserView();

    // The panel of that name and kind beneath the view; null when missing or of another kind.
    virtual IFilterPanel* FindPanel(const std::string& name, EChild kind) = 0;
    // The playlist and project views of that name beneath the view; null when missing or of
    // another class.
    virtual IPlaylistView* FindPlaylistView(const std::string& /*name*/) { return nullptr; }
    virtual IProjectView* FindProjectView(const std::string& /*name*/) { return nullptr; }

    // The result list and its header; the views without them keep the defaults.
    // Rebuilds the rows from the controller's entries; then selects the current preset's row
    // when asked.
    virtual void UpdateView(bool /*selectCurrent*/) {}
    virtual void SelectCurrentPreset() {}
    // Empties the search box without a report of its own (the controller's search text is
    // emptied with it).
    virtual void ClearSearchBox() {}
    // Tells the layout that the filters were reset ("ResetFilters" with 0).
    virtual void AnnounceFiltersReset() {}
    // Highlights exactly that row.
    virtual void SelectSingleIndex(int32_t /*index*/, bool /*notify*/) {}
    // Recounts the selected and found entries.
    virtual void UpdateSelectionInfo() {}
    virtual bool HasHeader() const { return false; }
    // Resets the header's sort indicators; 1 shows the pack in the third column, 0 the
    // sound designer, -1 changes no column type.
    virtual void ClearHeaderSelections(int32_t /*columnType*/) {}
    // The header's featured toggle, switched without telling its listeners.
    virtual void SetFeaturedToggle(bool /*on*/) {}
    virtual bool HasResultList() const { return false; }
    // The result list's selected rows in selection order; none without a list.
    virtual std::vector<int32_t> GetSelectedRows() const { return {}; }
    // Selects these rows of a refilled list again, without scrolling or telling anyone.
    virtual void KeepSelectedRows(const std::vector<int32_t>& /*rows*/) {}
    virtual void ScrollResultListToTop() {}
    // Gives the result list the keyboard focus; passes it a key (a juce key code), true when used.
    virtual void FocusResultList() {}
    virtual bool PassKeyToResultList(int /*keyCode*/) { return false; }
    virtual void ShowResultRow(int32_t /*row*/) {}
    // Marks the result row of that preset key as favourite or not (names repeat across banks).
    virtual void SetResultRowFavorite(int64_t /*key*/, bool /*favorite*/) {}
    // Tells the user in the layout's message popup what could not be done.
    virtual void ShowFailure(const std::string& /*title*/, const std::string& /*text*/) {}

    // The browse tree's views: the button that stands for a node of that name, null when
    // the view has none.
    virtual IBrowseNodeView* FindBrowseNodeView(const std::string& /*name*/) { return nullptr; }
    // The library panel is showing and switched on.
    virtual bool IsLibraryPanelOpen() const { return true; }
    // Emits the two signals that open the library panels.
    virtual void OpenLibraryPanels() {}
    // Hides the filter panel and emits its closing signal.
    virtual void CloseFilterPanel() {}
    // The view's place on the screen.
    virtual SScreenRect GetScreenBounds() const { return {}; }
    // The hover panel of filter values: its sizes; shown with the category as the hovered one.
    virtual SFilterHoverLayout GetFilterHoverLayout() const { return {}; }
    virtual void ShowFilterHover(SmartFilledController& /*category*/, const SFilterHover& /*hover*/) {}
    virtual void HideFilterDescription() {}

    PresetBrowserController* mAttachedTo = nullptr;
};

class IBrowserToolbar
{
public:
    virtual ~IBrowserToolbar();

    // 0 shows success, other values the loader's error.
    virtual void ShowLoadResult(int /*result*/) {}
    // The current preset changed outside the toolbar.
    virtual void RefreshCurrentPreset() {}
    // One of the toolbar's two popups is showing.
    virtual bool IsPopupShowing() const { return false; }
    // Saves the edited preset, with the toolbar's own refusals.
    virtual void SavePreset() {}

    PresetBrowserController* mAttachedTo = nullptr;
};
} // namespace JuceKelvoraLib
