#pragma once

// The base of the playlist views: one item button per row (a header per playlist, then its
// presets), stacked from the top, with the click selection of lists (plain, shift range,
// command toggle, popup click), selected rows in the highlight colour as their background, a
// playlist's row in a larger font, a separator under each row and the drag of the selected rows under one stacked image.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/XmlTools.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class EditableButton;

namespace PlaylistViewNames
{
inline constexpr std::string_view kMinimumHeightComponent = "minimum-height-component";
inline constexpr std::string_view kItemHoverColor = "item-hover-color";
inline constexpr std::string_view kTextColorActive = "text-color-active";
inline constexpr std::string_view kSeparatorColor = "separator-color";
inline constexpr std::string_view kChildrenOffsetX = "children-offset-x";
inline constexpr std::string_view kItemHeight = "item-height";
inline constexpr std::string_view kItemGap = "item-gap";
inline constexpr std::string_view kSelectionChanged = "SelectionChanged";
inline constexpr std::string_view kFilterPlaylist = "FilterPlaylist";
inline constexpr std::string_view kResetSelection = "ResetSelection";
} // namespace PlaylistViewNames

class PlaylistViewBase : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    // A row's height, and the space before each playlist's row but the first, at the editor's
    // full size, where the layout sets none ("item-height", "item-gap").
    static constexpr int kDefaultItemHeight = 87;
    static constexpr int kDefaultItemGap = 92;
    // The view's height without a minimum-height component, and a playlist row's font size
    // against its presets' rows.
    static constexpr int kMinimumHeight = 10;
    static constexpr float kHeaderFontFactor = 1.3f;
    // The drag image holds at most this many rows and this height: a drag of the whole
    // library must not allocate an image of every row.
    static constexpr int kMaxDragImageRows = 10;
    static constexpr int kMaxDragImageHeight = 2048;
    // As far as the result list lets the pointer go before its rows are dragged.
    static constexpr int kDragStartDistance = 7;

    explicit PlaylistViewBase(const std::string& name);
    ~PlaylistViewBase() override;

    // Reads "minimum-height-component", "item-hover-color", "text-color-active",
    // "separator-color", "children-offset-x", "item-height", "item-gap" and, when the view names an icon
    // ("icon-text"), the icon attributes of a button that every row takes.
    void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);

    // Takes the item: a child listened to, placed and styled; a header starts a new count.
    void AddItem(std::unique_ptr<EditableButton> item, bool header);
    void PlaceItem(EditableButton& item, bool header);
    virtual void ClearItems();
    // Highlighted items are painted in "item-hover-color"; each item is repainted.
    void RefreshItemStates();
    // The same for one row, without repainting the view.
    void RefreshItemState(int row);
    // With a playlist filtered, only its presets show; then the items are stacked again.
    void ApplyPlaylistFilter();
    void SetPlaylistFilter(int playlist) { mFilteredPlaylist = playlist; }
    virtual bool IsItemHighlighted(int row) const { return mSelection.count(row) != 0; }
    virtual std::string GetDragDescription() const = 0;
    virtual int GetSelectedPresetCount() const;
    // Emits "SelectionChanged" with the number of selected rows.
    virtual void NotifySelectionChanged();
    // Never called with -1: a click that hit no item activates nothing.
    virtual void OnItemActivated(int /*row*/) {}
    virtual void ShowContextMenu(EditableButton& /*item*/) {}
    // A row dragged past a few pixels starts a drag of the selection (the row joining it,
    // alone unless command is held, when it was not selected).
    virtual void OnItemDragged(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event);
    // The stacked image of the selected rows (at most kMaxDragImageRows rows and
    // kMaxDragImageHeight pixels, the dragged row among them), its alphas at 0.7; rowOffset
    // becomes the height of the rows above the dragged one in it.
    juce::Image BuildDragImage(int draggedRow, int& rowOffset) const;

    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void LayoutChildren() override;
    // Shown in a viewport, the view is as wide as the viewport shows: the column it sits in
    // follows the editor's size, the view with it.
    void parentSizeChanged() override;
    void paint(juce::Graphics& graphics) override;
    // A line in "separator-color" under each shown row, from the indent to the right edge.
    void PaintOverlay(juce::Graphics& graphics) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    int GetItemCount() const { return static_cast<int>(mItems.size()); }
    EditableButton* GetItem(int row) const;
    bool IsHeaderItem(int row) const;
    // The row of the item; -1 for another component.
    int RowOfItem(const DeclarativeUI::SmartComponent* component) const;
    // The entry a row shows, the same after a rebuild (never its label or row number); empty for
    // a row whose entry cannot be found again, on which a click is lost once the rows rebuild.
    virtual std::string GetEntryKey(const EditableButton& /*item*/) const { return {}; }
    // The row showing the entry, near first; -1 when none does or the entry is empty.
    int RowOfEntry(const std::string& entry, int near) const;
    const std::set<int>& GetSelection() const { return mSelection; }
    // The row a rebuild took out while it was pressed; null when none is held.
    const EditableButton* GetHeldItem() const { return mHeldItem.get(); }
    int GetAnchorRow() const { return mAnchorRow; }
    // The rows' height in the layout, at the editor's full size.
    int GetItemHeight() const { return mItemHeight; }
    int GetItemGap() const { return mItemGap; }
    // The editor's scale as the view meets it: the width of its nearest laid-out ancestor over
    // that ancestor's width in the layout; 1 without one.
    float GetItemScale() const;
    juce::Colour GetItemHoverColour() const { return mItemHoverColour; }
    juce::Colour GetActiveTextColour() const { return mTextColourActive; }
    // The text colour of rows that are not current: the view's foreground colour, else its
    // text colour, else white.
    juce::Colour GetItemTextColour() const;

protected:
    // Before a drag of the rows starts: the derived view forgets what it handed out before.
    virtual void OnDragStarting() {}
    // The toolkit's drag start; a seam for tests.
    virtual void StartDrag(juce::DragAndDropContainer& container, const juce::var& description,
                           const juce::ScaledImage& image, juce::Point<int> offset);

    // Stacks the shown items from the top and sizes the view to them (at least the height
    // of the minimum-height component).
    void StackItems();
    // Places the shown rows at the editor's scale from the top; returns their total height.
    int PlaceRows();
    // The rows' font at that scale.
    juce::Font ScaledItemFont(float scale) const;
    // Emits "SelectionChanged" for a click on row; a receiver that rebuilt the rows has the
    // clicked entries selected again. Returns the clicked entry's row then, -1 when it is gone.
    int NotifySelectionOfClick(int row);

    std::vector<std::unique_ptr<EditableButton>> mItems;
    std::vector<bool> mHeaderItems;
    // Each row's background as it was added, shown unselected when the view has none.
    std::vector<juce::Colour> mItemBackgrounds;
    // The number of preset items after each header.
    std::vector<int> mPresetCounts;
    std::set<int> mSelection;
    int mAnchorRow = -1;
    juce::Colour mItemHoverColour{0xFF3A5A80u};
    juce::Colour mTextColourActive{0xFFFFFFFFu};
    juce::Colour mSeparatorColour{DeclarativeUI::kUnsetColour};
    int mChildrenOffsetX = 0;
    int mItemHeight = kDefaultItemHeight;
    int mItemGap = kDefaultItemGap;
    int mFilteredPlaylist = -1;
    std::string mMinimumHeightComponentName;
    juce::Component::SafePointer<juce::Component> mMinimumHeightComponent;

private:
    // The slots' work, at a callback boundary.
    void FilterPlaylist(int playlist);
    void ResetSelection();

    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mSelectionChanged;
    // Set while "SelectionChanged" is emitted: a receiver's "ResetSelection" is ignored then.
    bool mEmitting = false;
    // Counts the rebuilds (ClearItems): a click tells whether its receivers rebuilt the rows.
    int mClears = 0;
    // The row a mouse button went down on, while it is down.
    const DeclarativeUI::SmartComponent* mPressedItem = nullptr;
    // A row rebuilt while pressed: out of the items, hidden, deleted at the next rebuild
    // after the release (its mouse events still arrive).
    std::unique_ptr<EditableButton> mHeldItem;
    std::optional<ButtonIconAttributes> mIconRecord;
    // The rows' font at the editor's full size: the view's font as the layout gave it, or as
    // the view had it when its first rows were placed. The view's own font follows its
    // height, which the stacking changes; the rows take this one at the editor's scale.
    std::optional<juce::Font> mItemFont;
    bool mStacking = false;
};
} // namespace JuceKelvoraLib
