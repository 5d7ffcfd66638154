#pragma once

// What the browser controller needs of the browser's views: a panel of filter values and
// the view that finds its children by name. The real views implement these over their
// component tree. A panel or view that is destroyed detaches itself from the controller,
// so the controller never touches a freed one.

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class PresetBrowserController;
class SmartFilledController;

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

    bool mFilledByController = false;
    SmartFilledController* mFilterController = nullptr;
    // Set while the panel shows the browser's active filters as chips.
    PresetBrowserController* mChipsOf = nullptr;
};

class IBrowserView
{
public:
    enum class EChild
    {
        kActiveFilters,
        kFilterPanel,
        kPlaylist,
        kProject,
    };

    virtual ~IBrowserView();

    // The panel of that name and kind beneath the view; null when missing or of another kind.
    virtual IFilterPanel* FindPanel(const std::string& name, EChild kind) = 0;
    // Whether a child of that name and kind exists (the playlist and project views).
    virtual bool HasChild(const std::string& name, EChild kind) = 0;

    // The result list and its header; the views without them keep the defaults.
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
    virtual void ScrollResultListToTop() {}

    PresetBrowserController* mAttachedTo = nullptr;
};

class IBrowserToolbar
{
public:
    virtual ~IBrowserToolbar() = default;

    // 0 shows success, other values the loader's error.
    virtual void ShowLoadResult(int /*result*/) {}
    // The current preset changed outside the toolbar.
    virtual void RefreshCurrentPreset() {}
};
} // namespace JuceKelvoraLib
