#pragma once

// What the browser controller needs of the browser's views: a panel of filter values and
// the view that finds its children by name. The real views implement these over their
// component tree. A panel or view that is destroyed detaches itself from the controller,
// so the controller never touches a freed one.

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

    bool mFilledByController = false;
    SmartFilledController* mFilterController = nullptr;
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

    PresetBrowserController* mAttachedTo = nullptr;
};

class IBrowserToolbar
{
public:
    virtual ~IBrowserToolbar() = default;
};
} // namespace JuceKelvoraLib
