#pragma once

// The base of the playlist views: one item button per row (a header per playlist, then its
// presets), stacked from the top, with the click selection of lists (plain, shift range,
// command toggle, popup click) and the highlight of selected rows painted below the items.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class EditableButton;

class PlaylistViewBase : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr int kDefaultItemHeight = 20;

    explicit PlaylistViewBase(const std::string& name);
    ~PlaylistViewBase() override;

    // Reads "minimum-height-component", "item-hover-color", "text-color-active",
    // "separator-color", "children-offset-x" and "item-height".
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);

    // Takes the item: a child listened to, placed and styled; a header starts a new count.
    void AddItem(std::unique_ptr<EditableButton> item, bool header);
    void PlaceItem(EditableButton& item, bool header);
    virtual void ClearItems();
    // Highlighted items are painted in "item-hover-color"; each item is repainted.
    void RefreshItemStates();
    // With a playlist filtered, only its presets show; then the items are stacked again.
    void ApplyPlaylistFilter();
    void SetPlaylistFilter(int playlist) { mFilteredPlaylist = playlist; }
    virtual bool IsItemHighlighted(int row) const { return mSelection.count(row) != 0; }
    virtual std::string GetDragDescription() const = 0;
    virtual int GetSelectedPresetCount() const;
    // Emits "SelectionChanged" with the number of selected rows.
    virtual void NotifySelectionChanged();
    virtual void OnItemActivated(int /*row*/) {}
    virtual void ShowContextMenu(EditableButton& /*item*/) {}

    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void LayoutChildren() override;
    // Shown in a viewport, the view is as wide as the viewport shows: the column it sits in
    // follows the editor's size, the view with it.
    void parentSizeChanged() override;
    void paint(juce::Graphics& graphics) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    int GetItemCount() const { return static_cast<int>(mItems.size()); }
    EditableButton* GetItem(int row) const;
    bool IsHeaderItem(int row) const;
    // The row of the item; -1 for another component.
    int RowOfItem(const DeclarativeUI::SmartComponent* component) const;
    const std::set<int>& GetSelection() const { return mSelection; }
    int GetAnchorRow() const { return mAnchorRow; }
    // The rows' height in the layout, at the editor's full size.
    int GetItemHeight() const { return mItemHeight; }
    // The editor's scale as the view meets it: the width of its nearest laid-out ancestor over
    // that ancestor's width in the layout; 1 without one.
    float GetItemScale() const;
    juce::Colour GetItemHoverColour() const { return mItemHoverColour; }
    juce::Colour GetActiveTextColour() const { return mTextColourActive; }
    // The text colour of rows that are not current: the view's foreground colour, else its
    // text colour, else white.
    juce::Colour GetItemTextColour() const;

protected:
    // Stacks the shown items from the top and sizes the view to them (at least the height
    // of the minimum-height component).
    void StackItems();
    // Places the shown rows at the editor's scale from the top; returns their total height.
    int PlaceRows();
    // The rows' font at that scale.
    juce::Font ScaledItemFont(float scale) const;

    std::vector<std::unique_ptr<EditableButton>> mItems;
    std::vector<bool> mHeaderItems;
    // The number of preset items after each header.
    std::vector<int> mPresetCounts;
    std::set<int> mSelection;
    int mAnchorRow = -1;
    juce::Colour mItemHoverColour{0xFF3A5A80u};
    juce::Colour mTextColourActive{0xFFFFFFFFu};
    juce::Colour mSeparatorColour{DeclarativeUI::kUnsetColour};
    int mChildrenOffsetX = 0;
    int mItemHeight = kDefaultItemHeight;
    int mFilteredPlaylist = -1;
    std::string mMinimumHeightComponentName;
    juce::Component::SafePointer<juce::Component> mMinimumHeightComponent;

private:
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mSelectionChanged;
    // The rows' font at the editor's full size: the view's font as the layout gave it, or as
    // the view had it when its first rows were placed. The view's own font follows its
    // height, which the stacking changes; the rows take this one at the editor's scale.
    std::optional<juce::Font> mItemFont;
    bool mStacking = false;
};
} // namespace JuceKelvoraLib
