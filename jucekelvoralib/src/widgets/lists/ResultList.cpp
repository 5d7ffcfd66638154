/*
 * Reads a list's settings from layout attributes and keeps its geometry, selection, listeners and
 * signals. Row height and text height scale with the ratio of the current width to the declared
 * width, and row positions, hit tests and scrolling are derived from that row height. The row
 * count is asked of the model on every use and not cached, so after the rows change Refresh() has
 * to run to fit the component's height to them. The selection methods change state and repaint but
 * tell no listener; the Notify methods do that. A listener or a signal handler may free the list,
 * so nothing of it is touched after such a call.
 */
#include "jucekelvoralib/src/widgets/lists/ResultList.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr float kListMaxFontSize = 512.0f;
// Also the limit of scrollbar-width, not just of row-design-width.
constexpr float kListMaxDesignWidth = 65536.0f;

constexpr const char* kListSignalChanged = "ListChanged";
// The name the undo history's layouts knew first.
constexpr const char* kListSignalChangedFirstName = "ResultListChanged";
constexpr const char* kListSignalDoubleClicked = "ListDoubleClicked";
constexpr const char* kListSlotSetTextHoverColor = "SetTextHoverColor";
constexpr const char* kListSlotSetTextActiveColor = "SetTextActiveColor";
constexpr const char* kListSlotSetBgActiveColor = "SetBgActiveColor";
} // namespace

// Casts truncate, so columns whose fractions add up to at most 1 never run past the right margin,
// but may leave a few pixels free there. Width 400 with margin 0.125 gives pad 50 and inner 300;
// fractions 0.25 and 0.75 then become widths 75 and 225 at x 50 and 125.
void LayoutResultListColumns(std::vector<SResultListColumn>& columns, int width, float margin)
{
    const int pad = static_cast<int>(static_cast<float>(width) * margin);
    const int inner = width - 2 * pad;
    int x = pad;
    for (SResultListColumn& column : columns)
    {
        const int w = static_cast<int>(column.mWidthFraction * static_cast<float>(inner));
        // The inset is a share of the inner width, not of the column's: 0.125 of 300 is 37 pixels,
        // taken from the column's text width and added to its text x.
        const int m = static_cast<int>(column.mMarginFraction * static_cast<float>(inner));
        column.mX = x;
        column.mWidth = w;
        column.mTextX = x + m;
        column.mTextWidth = w - m;
        x += w;
    }
}

// Each read passes the field's present value as the fallback, so an absent attribute keeps the
// default, or what an earlier attribute put there.
SResultListInfos SResultListInfos::Read(const XmlTools::Node* node, SShared& shared)
{
    namespace U = UIBuilderUtils;
    const XmlTools::Node* style =
        U::GetPredefinedStyleNode(node->first_attribute("predefined-style"), shared.mPredefinedStyles,
                                  shared.mStringConstants);
    SResultListInfos infos;
    // Rows are divided by their height and the drag image is made from it: none of 0 or
    // below, nor absurdly tall.
    infos.mRowHeight =
        U::GetFloatAttribute("row-height", node, style, infos.mRowHeight, shared.mConstants, ResultList::kMaxRowHeight);
    // Negated instead of written as <= 0, so that a NaN is refused too.
    if (!(infos.mRowHeight > 0.0f))
    {
        const XmlTools::Attribute* title = node->first_attribute("title");
        const std::string name = title != nullptr ? title->value() : node->name();
        THROW_EXCEPTION("ResultList " + name + ": row-height must be above 0");
    }
    infos.mDesignWidth =
        U::GetFloatAttribute("row-design-width", node, style, infos.mDesignWidth, shared.mConstants, kListMaxDesignWidth);
    infos.mFontSize =
        U::GetFloatAttribute("row-fontsize", node, style, infos.mFontSize, shared.mConstants, kListMaxFontSize);
    // Second name for the same field: read after row-fontsize and with its result as fallback, so
    // fontsize wins when both are given.
    infos.mFontSize = U::GetFloatAttribute("fontsize", node, style, infos.mFontSize, shared.mConstants, kListMaxFontSize);
    infos.mTitleFontSize =
        U::GetFloatAttribute("fontsize-title", node, style, infos.mTitleFontSize, shared.mConstants, kListMaxFontSize);
    infos.mScrollBarWidth = U::GetFloatAttribute("scrollbar-width", node, style, infos.mScrollBarWidth,
                                                 shared.mConstants, kListMaxDesignWidth);
    infos.mMargin = U::GetFloatAttribute("padding-x", node, style, infos.mMargin, shared.mConstants, 0.5f);
    infos.mFont = U::GetStringAttribute("font", node, style, shared.mStringConstants, infos.mFont);
    // Falls back to the row font, so mFont must have been read before.
    infos.mTitleFont = U::GetStringAttribute("font-title", node, style, shared.mStringConstants, infos.mFont);
    infos.mNonClickableIcon =
        U::GetStringAttribute("non-clickable-icon", node, style, shared.mStringConstants, infos.mNonClickableIcon);
    // No style is passed here: the title's display is set on the element itself, not by a
    // predefined style.
    infos.mDisplayTitle = U::GetBoolAttribute("display-title", node, nullptr, infos.mDisplayTitle, shared.mConstants);

    const KColour* colours = KColour::Instance();
    // Takes the field as its own fallback. Where two names below share a field, such as
    // row-selected-color and bg-active-color, the later one wins and the earlier one serves as its
    // default.
    auto colour = [&](const char* name, juce::Colour& field) {
        field = colours->GetColourAttributeOr(name, node, style, field, shared);
    };
    colour("row-color", infos.mRowColour);
    colour("row-color-2", infos.mSecondRowColour);
    colour("row-selected-color", infos.mSelectedRowColour);
    colour("bg-active-color", infos.mSelectedRowColour);
    colour("row-text-color", infos.mTextColour);
    colour("row-selected-text-color", infos.mSelectedTextColour);
    colour("text-active-color", infos.mSelectedTextColour);
    colour("row-hover-color", infos.mHoverRowColour);
    colour("bg-hover-color", infos.mHoverRowColour);
    colour("text-hover-color", infos.mHoverTextColour);
    colour("text-color-grey", infos.mGreyTextColour);
    colour("title-color", infos.mTitleColour);
    colour("header-color", infos.mHeaderColour);
    colour("bar-color", infos.mBarColour);
    return infos;
}

// The settings are copied, but the row model is held by reference and must outlive the list.
ResultList::ResultList(const std::string& name, const SResultListInfos& infos, ISRows& rows)
    : SmartComponent(name), mRowModel(rows), mInfos(infos), mClock([] { return std::chrono::steady_clock::now(); })
{
    mLastClickTime = mClock();
    setWantsKeyboardFocus(true);
}

ResultList::~ResultList()
{
    // Stopped while the members the timer callback works on still exist; they are destroyed before
    // the base classes are.
    stopTimer(kClickTimer);
    stopTimer(kTextScrollTimer);
}

// ---- Geometry ----

int ResultList::DeclaredWidth() const
{
    if (mInfos.mDesignWidth > 0.0f)
        return static_cast<int>(mInfos.mDesignWidth);
    const int declared = GetLayoutBounds().getWidth();
    // Not declared: the current width, so that rows keep their layout height.
    return declared > 0 ? declared : getWidth();
}

int ResultList::GetRowHeight() const
{
    const int declared = DeclaredWidth();
    if (declared <= 0)
        return std::max(1, static_cast<int>(mInfos.mRowHeight));
    // Row height 20 at declared width 200 becomes 30 when the list is 300 wide.
    const double height = static_cast<double>(getWidth()) * mInfos.mRowHeight / declared;
    // Divided by, and a narrow list would make it 0.
    return std::max(1, static_cast<int>(std::min(height, static_cast<double>(INT_MAX / 4))));
}

int ResultList::GetRowY(int row) const
{
    const int total = static_cast<int>(mRowModel.GetRowCount()) + mExtraRows;
    if (row < 0 || row >= total)
        return 0;
    // Multiplied in 64 bits, since a long list of tall rows can exceed an int; the position then
    // stays at INT_MAX.
    return static_cast<int>(std::min<int64_t>(int64_t(row) * GetRowHeight(), INT_MAX));
}

int ResultList::GetRowAt(float y) const
{
    // Tested before the cast, which would truncate -0.5 to 0 and report row 0. A NaN fails the
    // test as well.
    if (!(y >= 0.0f))
        return -1;
    const int64_t row = static_cast<int64_t>(y) / GetRowHeight();
    return row < static_cast<int64_t>(mRowModel.GetRowCount()) + mExtraRows ? static_cast<int>(row) : -1;
}

int ResultList::GetFirstVisibleRow() const
{
    const juce::Viewport* viewport = GetContainingViewport();
    if (viewport == nullptr)
        return 0;
    const int count = static_cast<int>(mRowModel.GetRowCount());
    int first = viewport->getViewPositionY() / GetRowHeight();
    // Starts one row early: at row height 20, a view position of 70 lies in row 3 and gives 2. A
    // position outside the rows and blank rows gives -2, which the clamp turns into 0.
    first = first >= 0 && first < count + mExtraRows ? first - 1 : -2;
    return std::clamp(first, 0, count);
}

int ResultList::GetEndVisibleRow() const
{
    const int count = static_cast<int>(mRowModel.GetRowCount());
    const juce::Viewport* viewport = GetContainingViewport();
    if (viewport == nullptr)
        return count;
    const int last = (viewport->getViewPositionY() + viewport->getViewHeight() - 1) / GetRowHeight();
    const int end = last >= 0 && last < count + mExtraRows ? last + 1 : 0;
    return std::clamp(end, 0, count);
}

void ResultList::SetColumns(std::vector<SResultListColumn> columns)
{
    mColumns = std::move(columns);
    LayoutResultListColumns(mColumns, getWidth(), mInfos.mMargin);
}

// Columns without a counterpart in the other list keep their width share, and surplus entries
// there are ignored.
void ResultList::FollowColumnWidths(const std::vector<SResultListColumn>& columns)
{
    for (size_t index = 0; index < mColumns.size() && index < columns.size(); ++index)
        mColumns[index].mWidthFraction = columns[index].mWidthFraction;
    LayoutResultListColumns(mColumns, getWidth(), mInfos.mMargin);
    repaint();
}

int ResultList::GetColumnTextWidth(int column) const
{
    if (column < 0 || column >= static_cast<int>(mColumns.size()))
        return 0;
    return mColumns[static_cast<size_t>(column)].mTextWidth;
}

void ResultList::LayoutRows()
{
    // At least one row tall, even with an empty model and no blank rows. Three rows and one blank
    // row of height 20 make 80 pixels.
    const int64_t rows = std::max<int64_t>(1, static_cast<int64_t>(mRowModel.GetRowCount()) + mExtraRows);
    const int height = static_cast<int>(std::min<int64_t>(rows * GetRowHeight(), INT_MAX));
    if (height != getHeight())
        setSize(getWidth(), height);
}

// The height is set first because the scroll below needs the new extent. During Refresh() the
// scroll is left out, so the user's position is not pulled back to the selection; any other layout
// goes to the first selected row, or to the top without one.
void ResultList::LayoutChildren()
{
    LayoutRows();
    SmartComponent::LayoutChildren();
    if (!mRefreshing)
        ScrollToRow(mSelectedRows.empty() ? 0 : mSelectedRows.front());
    LayoutResultListColumns(mColumns, getWidth(), mInfos.mMargin);
}

void ResultList::UpdateAfterChildrenLoading()
{
    mInitialised = true;
}

float ResultList::TextHeight() const
{
    // A ratio to the declared width: a list 0 wide while its children load gets no text.
    const int declared = DeclaredWidth();
    if (declared <= 0)
        return 0.0f;
    // Font size 13 at declared width 200 is drawn 26 high when the list is 400 wide.
    return static_cast<float>(getWidth()) * mInfos.mFontSize / static_cast<float>(declared);
}

juce::Font ResultList::RowFont() const
{
    juce::Font font = mInfos.mFont.empty() ? juce::Font() : KFont::Instance()->GetFont(mInfos.mFont);
    return font.withHeight(std::max(0.0f, TextHeight()));
}

juce::Viewport* ResultList::GetContainingViewport() const
{
    return findParentComponentOfClass<juce::Viewport>();
}

void ResultList::ScrollToRow(int row)
{
    const int height = GetRowHeight();
    // The border makes the viewport keep three rows' distance from its edges where it can, and the
    // unlimited speed gets there in a single step.
    ScrollToRow(row, 3 * height, INT_MAX);
}

void ResultList::ScrollToRow(int row, int border, int maximumSpeed)
{
    juce::Viewport* viewport = GetContainingViewport();
    if (viewport == nullptr)
        return;
    // A negative row scrolls to the top, as does one past the blank rows, for which GetRowY()
    // answers 0.
    const int target = GetRowY(std::max(0, row));
    const juce::Point<int> view = viewport->getViewPosition();
    // autoScroll() expects a point relative to the visible area, hence the subtraction; the x
    // given is the content's left edge.
    viewport->autoScroll(-view.x, target - view.y, border, maximumSpeed);
}

// ---- Selection ----

bool ResultList::IsRowSelected(int row) const
{
    return std::find(mSelectedRows.begin(), mSelectedRows.end(), row) != mSelectedRows.end();
}

void ResultList::SetSelectedRows(const std::vector<int>& rows, bool scrollIntoView)
{
    // Compared with the old selection, so this must come before the assignment below: setting the
    // same single row again does not scroll.
    if (scrollIntoView && rows.size() == 1 && rows != mSelectedRows)
        ScrollToRow(rows.front());
    else if (scrollIntoView && rows.empty())
        if (juce::Viewport* viewport = GetContainingViewport())
            viewport->setViewPosition(0, 0);
    mSelectedRows = rows;
    // A selection replaces the highlight; an empty one leaves it in place.
    if (!mSelectedRows.empty())
        mHighlightedRow = -1;
    repaint();
}

// Blank rows and rows already selected are refused, so adding makes no duplicates. The new row
// goes to the back, where SelectRange() looks for its anchor.
void ResultList::AddRowToSelection(int row)
{
    if (row < 0 || row >= static_cast<int>(mRowModel.GetRowCount()) || IsRowSelected(row))
        return;
    mSelectedRows.push_back(row);
    repaint();
}

void ResultList::RemoveRowFromSelection(int row)
{
    mSelectedRows.erase(std::remove(mSelectedRows.begin(), mSelectedRows.end(), row), mSelectedRows.end());
    repaint();
}

void ResultList::ToggleRowSelection(int row)
{
    if (IsRowSelected(row))
        RemoveRowFromSelection(row);
    else
        AddRowToSelection(row);
}

void ResultList::SelectRange(int row)
{
    if (mSelectedRows.empty())
        return;
    // Read before the selection is cleared. With rows 7 and 2 selected in that order, a range to 5
    // starts from 2 and selects 2, 3, 4 and 5. The result is ascending, so its highest row is the
    // anchor of the next range.
    const int anchor = mSelectedRows.back();
    const int count = static_cast<int>(mRowModel.GetRowCount());
    mSelectedRows.clear();
    for (int index = std::max(0, std::min(row, anchor)); index <= std::max(row, anchor) && index < count; ++index)
        mSelectedRows.push_back(index);
    repaint();
}

void ResultList::ClearSelection()
{
    mSelectedRows.clear();
    mHighlightedRow = -1;
    repaint();
}

// A negative row removes the highlight without scrolling.
void ResultList::SetHighlightedRow(int row)
{
    mHighlightedRow = row;
    if (row >= 0)
        ScrollToRow(row);
    repaint();
}

// The selected row numbers are kept as they are, even if the model now holds other rows under
// them.
void ResultList::Refresh()
{
    mHoverRow = -1;
    // The pending click names a row of the old rows.
    stopTimer(kClickTimer);
    mPending = SPendingClick{};
    // Tells LayoutChildren() not to scroll.
    mRefreshing = true;
    LayoutChildren();
    mRefreshing = false;
    repaint();
    if (mChangedSignal != nullptr)
    {
        // The copy keeps the signal alive while it is emitted, even if a handler frees this list.
        const auto signal = mChangedSignal;
        (*signal)();
    }
}

// ---- Listeners ----

void ResultList::AddListener(IListener* listener)
{
    if (listener != nullptr)
        mListeners.insert(listener);
}

void ResultList::RemoveListener(IListener* listener)
{
    mListeners.erase(listener);
}

void ResultList::NotifyDeleteRequested(const std::vector<int>& rows)
{
    TellListeners([&](IListener& listener) { listener.OnDeleteRequested(rows); });
}

void ResultList::NotifyRowsMoved(int from, int to, bool copy)
{
    TellListeners([&](IListener& listener) { listener.OnRowsMoved(from, to, copy); });
}

void ResultList::NotifyRowClicked(int row, bool doubleClick)
{
    TellListeners([&](IListener& listener) { listener.OnRowClicked(row, doubleClick); });
}

void ResultList::NotifySelectionChanged(const std::vector<int>& rows)
{
    TellListeners([&](IListener& listener) { listener.OnSelectionChanged(rows); });
}

void ResultList::NotifyHoverRowChanged(int row)
{
    TellListeners([&](IListener& listener) { listener.OnRowHovered(row); });
}

// ---- Signals and slots ----

void ResultList::SetColourBySlot(juce::Colour& field, const std::string& text)
{
    // Parsed before it is assigned: if the parse throws, the old colour stays.
    field = ParseSlotColour(text);
    repaint();
}

bool ResultList::RegisterSlotImpl(const std::string& name)
{
    // The slot keeps a reference to a field of mInfos and the list's this pointer, so it is valid
    // only as long as the list. A call changes this list's own copy of the settings.
    auto add = [&](juce::Colour& field) {
        RegisterSlot(name, e_void_string, SlotOf<e_void_string>([this, &field](const std::string& text) {
                         GuardGui(*this, "colour slot", [&] { SetColourBySlot(field, text); });
                     }));
        return true;
    };
    if (name == kListSlotSetTextHoverColor)
        return add(mInfos.mHoverTextColour);
    if (name == kListSlotSetTextActiveColor)
        return add(mInfos.mSelectedTextColour);
    if (name == kListSlotSetBgActiveColor)
        return add(mInfos.mSelectedRowColour);
    return SmartComponent::RegisterSlotImpl(name);
}

bool ResultList::RegisterSignalImpl(const std::string& name)
{
    if (name == kListSignalChanged || name == kListSignalChangedFirstName)
    {
        // Both names lead to one signal object, so a single emit in Refresh() reaches either. It
        // is created at the first registration and kept afterwards, because RegisterSignal() has
        // been handed its raw pointer.
        if (mChangedSignal == nullptr)
            mChangedSignal = std::make_shared<SignalOf<e_void_void>>();
        RegisterSignal(name, e_void_void, mChangedSignal.get());
        return true;
    }
    if (name == kListSignalDoubleClicked)
    {
        if (mDoubleClickedSignal == nullptr)
            mDoubleClickedSignal = std::make_shared<SignalOf<e_void_void>>();
        RegisterSignal(name, e_void_void, mDoubleClickedSignal.get());
        return true;
    }
    return SmartComponent::RegisterSignalImpl(name);
}
} // namespace JuceKelvoraLib
