#pragma once

// The small records of the preset browser controller: a node of the browse tree, the browse
// walk and what a browse step shows, the attached views, the list of active filters, and the
// info panel's edits of a preset (a filter category's description: FilterCategoryInfo.h).

#include "jucekelvoralib/src/PresetBrowser/Controller/FilterCallback.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/FilterCategoryInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class SmartFilledController;
class PresetBrowserController;
class IFilterPanel;
class IBrowseNodeView;
class IBrowserView;
class IBrowserToolbar;
class IPlaylistView;

struct BrowseNode
{
    std::string name;
    SmartFilledController* filter = nullptr;
    BrowseNode* parent = nullptr;
    std::vector<BrowseNode> children;
    int32_t kind = 0;
    IBrowseNodeView* view = nullptr;
    int32_t currentIndex = 0;
};

// Where the step-wise browsing is: the tree, the node a walk is at (null outside a walk), and
// whether the filter browsing (not the preset browsing) has the keys.
struct SBrowseWalk
{
    BrowseNode mBrowseTreeRoot;
    BrowseNode* mCurrentBrowseNode = nullptr;
    bool mBrowsingKeysActive = false;
};

// The views the browser shows its lists in; not owned, a view that goes away detaches itself.
struct SAttachedViews
{
    IBrowserView* mBrowserView = nullptr;
    IBrowserToolbar* mToolbar = nullptr;
    IPlaylistView* mPlaylistComponent = nullptr;
    bool mViewsAttached = false;
};

// What a step of the browse tree shows.
struct SBrowseDisplay
{
    std::string item;
    std::string group;
    bool isCurrent = false;
};

// The keys of the playlist view that step its selection.
enum class EPlaylistKey
{
    kUp,
    kDown,
    kOther,
};

// What the info panel changed of a preset; an empty text leaves the value as it is.
struct SPresetInfoEdits
{
    std::string mName;
    std::string mComment;
    std::string mPackName;
    std::string mPackKey;
    std::string mVariationKey;
    std::string mSoundDesigner;
    std::string mTypeKey;
    std::string mTypeName;
    std::string mSubtypeKey;
    std::string mSubtypeName;
    // "1" marks a favourite; empty leaves each preset's flag as it is; any other text clears it.
    std::string mFavorite;
};

// The filter history: the filter values chosen, oldest first, each with the callback that
// toggles it again, and the panel that shows them as chips; filled by the filter refresh.
struct FilterHistory
{
    // The filter with the text of its chip.
    struct SEntry : FilterCallback
    {
        SEntry(std::string label, FilterCallback filter) : FilterCallback(std::move(filter)), mLabel(std::move(label))
        {
        }
        std::string mLabel;
    };
    // Kind 4 (a bank given as a pack filter) gets no chip.
    static constexpr FilterType kNoChipKind = 4;

    // Removes the entry at index, running its callback first when asked; the history's last
    // entry going refreshes every list of the browser.
    void RevertTo(int32_t index, bool run);

    std::vector<SEntry> mEntries;
    // Set while the browser view with its chip panel is attached.
    PresetBrowserController* mController = nullptr;
    IFilterPanel* mPanel = nullptr;
};
using ActiveFilterList = FilterHistory;
} // namespace JuceKelvoraLib
