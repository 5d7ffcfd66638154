#pragma once

// The library's generic list of text rows: a row model answers the count and the texts, the
// list paints one line per row in columns, keeps a selection (Ctrl toggles, Shift extends),
// reports clicks, double clicks and popup clicks to its listeners, moves the selection with
// the arrow keys, drags the selected rows out and scrolls a hovered text too wide for its
// column. It grows to its rows' height; a scrolling parent (a zoomable viewport) shows the
// part that fits.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/lists/ResultListListeners.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Button;

namespace DeclarativeUI
{
struct SShared;
}

// The row model of a ResultList.
class ISRows
{
public:
    virtual ~ISRows() = default;
    virtual size_t GetRowCount() const = 0;
    // Empty for a row or column the model does not have.
    virtual std::string GetRowText(size_t row, size_t column) const = 0;
    // Lays the list out and repaints it after the rows changed.
    virtual void RefreshRows() = 0;
};

// Rows kept in a vector; a row type answers GetText(column).
template <class T>
class SRows : public ISRows
{
public:
    size_t GetRowCount() const override { return mRows.size(); }
    std::string GetRowText(size_t row, size_t column) const override
    {
        return row < mRows.size() ? mRows[row].GetText(column) : std::string();
    }

    std::vector<T> mRows;
};

// One column of a list and of its header.
struct SResultListColumn
{
    // Fractions of the inner width (the width less the margins).
    float mWidthFraction = 1.0f;
    float mMarginFraction = 0.0f;
    juce::Justification mJustification = juce::Justification::centredLeft;

    // The header's: its buttons (not owned, none when the layout has none), the sort
    // direction, the chosen choice, the title and the choices of the select menu.
    Button* mSortButton = nullptr;
    Button* mSelectButton = nullptr;
    bool mSortUp = true;
    size_t mChoice = 0;
    std::string mTitle;
    std::vector<std::string> mChoices;

    // Computed by the layout, in pixels.
    int mWidth = 0;
    int mX = 0;
    int mTextX = 0;
    int mTextWidth = 0;
};

// Column geometry at a width: the margin on both sides, the columns side by side within.
void LayoutResultListColumns(std::vector<SResultListColumn>& columns, int width, float margin);

// What a layout sets of a list and of its header. Every attribute is optional: a list of the
// undo history names only its rows.
struct SResultListInfos
{
    // In layout units at the declared width; the list's own width scales it.
    float mRowHeight = 20.0f;
    // 0: the width the layout gave the component.
    float mDesignWidth = 0.0f;
    // Row fills (unset: the background shows), the selected and the hover row's.
    juce::Colour mRowColour{DeclarativeUI::kUnsetColour};
    juce::Colour mSecondRowColour{DeclarativeUI::kUnsetColour};
    juce::Colour mSelectedRowColour{0xFF4FC3F7u};
    // Unset: the drawable's text colour.
    juce::Colour mTextColour{DeclarativeUI::kUnsetColour};
    juce::Colour mSelectedTextColour{0xFF000000u};
    juce::Colour mHoverRowColour{0xFF303030u};
    // Unset: the row keeps its text colours.
    juce::Colour mHoverTextColour{DeclarativeUI::kUnsetColour};
    // The columns after the first; unsorted header buttons. Unset: the text colour.
    juce::Colour mGreyTextColour{DeclarativeUI::kUnsetColour};
    float mFontSize = 13.0f;
    std::string mFont;

    // The header's.
    juce::Colour mTitleColour{0xFFFFFFFFu};
    juce::Colour mHeaderColour{0xFFE0E0E0u};
    juce::Colour mBarColour{0xFF808080u};
    std::string mTitleFont;
    float mTitleFontSize = 16.0f;
    float mScrollBarWidth = 0.0f;
    bool mDisplayTitle = true;

    // Left and right margin, a fraction of the width.
    float mMargin = 0.0f;
    // Drawn on rows that cannot be clicked, in the icon face.
    std::string mNonClickableIcon;

    // The element's attributes over the defaults; CException at a bad one.
    static SResultListInfos Read(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
};

// A listener may leave, or free the owner, while it is told: the set is walked over a copy, a
// listener that left meanwhile is skipped, and the walk stops once the owner is gone.
template <class Listener, class Tell>
void TellEachListener(juce::Component& owner, const std::set<Listener*>& listeners, Tell&& tell)
{
    juce::Component::SafePointer<juce::Component> self(&owner);
    const std::set<Listener*> copy = listeners;
    for (Listener* listener : copy)
    {
        if (self == nullptr)
            return;
        if (listeners.count(listener) != 0)
            tell(*listener);
    }
}

class ResultList : public DeclarativeUI::SmartComponent, public juce::MultiTimer
{
public:
    using IListener = IResultListListener;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    enum ETimer
    {
        kClickTimer = 0,
        kTextScrollTimer = 1,
    };
    enum EClick
    {
        kDoubleClick = 0,
        kSingleClick = 1,
        kPopupClick = 2,
    };
    static constexpr int kMaxDraggedRowsDefault = 128;
    // The drag image is cut there; the rows below stay in the drag.
    static constexpr int kMaxDragImageHeight = 4096;
    static constexpr float kMaxRowHeight = 1000.0f;
    static constexpr float kTextScrollHoldMs = 500.0f;
    static constexpr int kTextScrollStepMs = 30;
    static constexpr float kTextScrollMsPerPixel = 20.0f;

    ResultList(const std::string& name, const SResultListInfos& infos, ISRows& rows);
    ~ResultList() override;

    // ---- Geometry ----
    // Pixels: the height at the declared width scaled to the current width, at least 1.
    int GetRowHeight() const;
    // row × height for a row or blank row, else 0.
    int GetRowY(int row) const;
    // -1 outside the rows and blank rows.
    int GetRowAt(float y) const;
    // The rows the containing viewport shows, with one row's margin above: first .. end − 1
    // (every row without a viewport).
    int GetFirstVisibleRow() const;
    int GetEndVisibleRow() const;
    void SetExtraRows(int count) { mExtraRows = count < 0 ? 0 : count; }
    int GetExtraRows() const { return mExtraRows; }
    void SetColumns(std::vector<SResultListColumn> columns);
    const std::vector<SResultListColumn>& GetColumns() const { return mColumns; }
    // Each column takes the width share of the column at its index (a header's), keeps its
    // inset and justification; the columns are laid out again.
    void FollowColumnWidths(const std::vector<SResultListColumn>& columns);
    const SResultListInfos& GetInfos() const { return mInfos; }
    // The font the rows' texts are drawn in at the current width.
    juce::Font GetRowFont() const { return RowFont(); }

    // ---- Behaviour the derived lists choose ----
    void SetDelayedClick(bool on) { mDelayedClick = on; }
    void SetHoverLongTexts(bool on) { mTextScrollEnabled = on; }
    void SetMultiSelection(bool on) { mMultiSelection = on; }
    void SetDeleteKeyEnabled(bool on) { mDeleteKeyEnabled = on; }
    void SetDragEnabled(bool on) { mDragEnabled = on; }
    // Tests put a clock of their own here.
    void SetClock(Clock clock) { mClock = std::move(clock); }

    // ---- Selection ----
    const std::vector<int>& GetSelectedRows() const { return mSelectedRows; }
    bool IsRowSelected(int row) const;
    // With scrollIntoView, a new single row is scrolled into view, an empty one to the top.
    void SetSelectedRows(const std::vector<int>& rows, bool scrollIntoView);
    void AddRowToSelection(int row);
    void RemoveRowFromSelection(int row);
    void ToggleRowSelection(int row);
    // From the last selected row to this one; nothing without a selection.
    void SelectRange(int row);
    void ClearSelection();
    int GetHoverRow() const { return mHoverRow; }
    int GetHighlightedRow() const { return mHighlightedRow; }
    virtual void SetHighlightedRow(int row);

    // Clears the hover row and the pending click, lays out without scrolling to the
    // selection, repaints and emits "ListChanged".
    void Refresh();
    // The viewport this list is shown in, or null.
    juce::Viewport* GetContainingViewport() const;
    void ScrollToRow(int row);
    void ScrollToRow(int row, int border, int maximumSpeed);

    using SmartComponent::AddListener;
    using SmartComponent::RemoveListener;
    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);

    // The row's background as painted (after the hook and the list's own highlights) and its
    // first text colour.
    void GetRowColours(int row, juce::Colour& colour, juce::Colour& other);
    // The horizontal text offset of a column of the scrolled row (0 or negative).
    int GetTextScrollOffset(size_t column) const;

    // ---- Toolkit and component overrides ----
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void UpdateAfterChildrenLoading() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    // Timer 0 reports the pending click, timer 1 moves the hovered text.
    void timerCallback(int timerId) override;

protected:
    virtual void OnMouseClick(int kind);
    virtual bool IsRowClickable(int /*row*/) { return true; }
    virtual void NotifyDeleteRequested(const std::vector<int>& rows);
    virtual void NotifyRowsMoved(int from, int to, bool copy);
    virtual void NotifyRowClicked(int row, bool doubleClick);
    // Derived lists act after the base and must not touch the list after an action that may
    // free it.
    virtual void NotifySelectionChanged(const std::vector<int>& rows);
    virtual void NotifyHoverRowChanged(int row);
    virtual int GetColumnTextWidth(int column) const;
    // Called while each row is painted: the background and the first text colour.
    virtual void AdjustRowColours(juce::Colour& /*colour*/, juce::Colour& /*other*/, int /*row*/) {}
    // The first column's and the further columns' text colours of a row.
    virtual void CustomizeRowColours(juce::Colour& /*text*/, juce::Colour& /*secondary*/, int /*row*/) {}
    virtual int GetMaxDraggedRows() const { return kMaxDraggedRowsDefault; }
    // The derived list starts the drag of GetDraggedRows() here.
    virtual void StartDraggingRows(juce::DragAndDropContainer& /*container*/, const juce::ScaledImage& /*image*/,
                                   juce::Point<int> /*offset*/)
    {
    }
    const std::vector<int>& GetDraggedRows() const { return mDraggedRows; }

    // Height of the rows and the blank rows; keeps the width.
    void LayoutRows();
    float TextHeight() const;
    juce::Font RowFont() const;
    int PendingClickRow() const { return mPending.mRow; }
    int PendingClickX() const { return mPending.mX; }
    // Between the start of a drag of rows and the release that ends it.
    bool IsDraggingRows() const { return mDragging; }
    template <class Tell>
    void TellListeners(Tell&& tell)
    {
        TellEachListener(*this, mListeners, tell);
    }

    ISRows& mRowModel;
    SResultListInfos mInfos;

private:
    struct SPendingClick
    {
        int mRow = -1;
        int mX = 0;
        bool mPopup = false;
        // Captured at the click: the report comes 400 ms later.
        bool mCommand = false;
        bool mShift = false;
        bool mDoubleClickSeen = false;
    };
    void ReportPendingClick();
    void StartPendingClick();
    void SetTextScroll(int row, int offset);
    void StartTextScrollIfNeeded();
    void StopTextScroll();
    void MoveTextScroll();
    void RepaintRow(int row);
    juce::Image MakeDragImage(int& rowsInImage) const;
    void StartDrag(const juce::MouseEvent& event);
    juce::Colour TextColour() const;
    juce::Colour GreyColour() const;
    void SetColourBySlot(juce::Colour& field, const std::string& text);
    int DeclaredWidth() const;

    std::set<IListener*> mListeners;
    bool mInitialised = false;
    Clock mClock;
    std::chrono::steady_clock::time_point mLastClickTime;
    bool mHasClicked = false;
    SPendingClick mPending;
    bool mMultiSelection = true;
    bool mDeleteKeyEnabled = true;
    std::vector<int> mSelectedRows;
    int mHoverRow = -1;
    int mHighlightedRow = -1;
    int mExtraRows = 1;
    std::vector<SResultListColumn> mColumns{SResultListColumn{}};
    bool mRefreshing = false;
    bool mTextScrollEnabled = false;
    float mTextScrollTravelMs = 0.0f;
    int mTextOverflow = 0;
    int mScrolledRow = -1;
    float mTextScrollElapsedMs = 0.0f;
    std::vector<int> mTextOffsets;
    bool mDelayedClick = true;
    std::vector<int> mDraggedRows;
    bool mDragging = false;
    bool mDragEnabled = false;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mChangedSignal;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mDoubleClickedSignal;
};
} // namespace JuceKelvoraLib
