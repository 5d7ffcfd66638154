/*
 * Draws rows of text from a row model and turns mouse and key input into selection, click and drag
 * reports. Row positions all derive from GetRowHeight, which scales with the current width, so
 * painting, hit testing and scrolling agree. Clicks and arrow keys both fill mPending, which goes
 * through StartPendingClick and ReportPendingClick to OnMouseClick, at once or after the
 * double-click time. After a row model change, Refresh must drop the state that names old rows.
 * Listeners and signals may delete the list, hence the checks of a SafePointer after such calls.
 */
#include "jucekelvoralib/src/widgets/ResultList.h"

#include "jucekelvoralib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucekelvoralib/src/KColour.h"
#include "jucekelvoralib/src/KLookAndFeel.h"
#include "jucekelvoralib/src/widgets/GuiBoundary.h"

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
constexpr float kMaxFontSize = 512.0f;
constexpr float kMaxDesignWidth = 65536.0f;
constexpr const char* kIconFont = "fontawesome-webfont.ttf";

constexpr const char* kSignalListChanged = "ListChanged";
// The name the undo history's layouts knew first.
constexpr const char* kSignalResultListChanged = "ResultListChanged";
constexpr const char* kSignalListDoubleClicked = "ListDoubleClicked";
constexpr const char* kSlotSetTextHoverColor = "SetTextHoverColor";
constexpr const char* kSlotSetTextActiveColor = "SetTextActiveColor";
constexpr const char* kSlotSetBgActiveColor = "SetBgActiveColor";

// Scales the alpha and caps it at 255: 255 times 0.5 is 127.5 and gives 128. The factor must not
// be negative. The cast picks the 8-bit overload of withAlpha; the other one takes a float from 0
// to 1.
juce::Colour WithAlphaTimes(juce::Colour colour, float factor)
{
    const int alpha = std::min(255, static_cast<int>(std::lround(colour.getAlpha() * factor)));
    return colour.withAlpha(static_cast<juce::uint8>(alpha));
}
} // namespace

// Both fractions are of the width inside the margins, not of the column. With width 400 and margin
// 0.125 the inner width is 300 from x 50; a column of 0.5 with a margin fraction of 0.25 is 150
// wide, its text starts at 125 and is 75 wide, and the next column starts at 200. Fractions of
// pixels are cut off, so a few pixels may stay unused at the right.
void LayoutResultListColumns(std::vector<SResultListColumn>& columns, int width, float margin)
{
    const int pad = static_cast<int>(static_cast<float>(width) * margin);
    const int inner = width - 2 * pad;
    int x = pad;
    for (SResultListColumn& column : columns)
    {
        const int w = static_cast<int>(column.mWidthFraction * static_cast<float>(inner));
        const int m = static_cast<int>(column.mMarginFraction * static_cast<float>(inner));
        column.mX = x;
        column.mWidth = w;
        column.mTextX = x + m;
        column.mTextWidth = w - m;
        x += w;
    }
}

// Each value read becomes the fallback of the next read into the same field, so where two names
// share a field the later one wins. The node must not be null.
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
    // Written as a negation so that NaN is refused too.
    if (!(infos.mRowHeight > 0.0f))
    {
        const XmlTools::Attribute* title = node->first_attribute("title");
        const std::string name = title != nullptr ? title->value() : node->name();
        THROW_EXCEPTION("ResultList " + name + ": row-height must be above 0");
    }
    infos.mDesignWidth =
        U::GetFloatAttribute("row-design-width", node, style, infos.mDesignWidth, shared.mConstants, kMaxDesignWidth);
    infos.mFontSize =
        U::GetFloatAttribute("row-fontsize", node, style, infos.mFontSize, shared.mConstants, kMaxFontSize);
    // Overrides row-fontsize when both are given.
    infos.mFontSize = U::GetFloatAttribute("fontsize", node, style, infos.mFontSize, shared.mConstants, kMaxFontSize);
    infos.mTitleFontSize =
        U::GetFloatAttribute("fontsize-title", node, style, infos.mTitleFontSize, shared.mConstants, kMaxFontSize);
    infos.mScrollBarWidth = U::GetFloatAttribute("scrollbar-width", node, style, infos.mScrollBarWidth,
                                                 shared.mConstants, kMaxDesignWidth);
    // The margin is taken off both sides, so at 0.5 the columns have no width left.
    infos.mMargin = U::GetFloatAttribute("padding-x", node, style, infos.mMargin, shared.mConstants, 0.5f);
    infos.mFont = U::GetStringAttribute("font", node, style, shared.mStringConstants, infos.mFont);
    // Read after the row font, which is its fallback.
    infos.mTitleFont = U::GetStringAttribute("font-title", node, style, shared.mStringConstants, infos.mFont);
    infos.mNonClickableIcon =
        U::GetStringAttribute("non-clickable-icon", node, style, shared.mStringConstants, infos.mNonClickableIcon);
    // No style is passed: this one is taken from the element alone.
    infos.mDisplayTitle = U::GetBoolAttribute("display-title", node, nullptr, infos.mDisplayTitle, shared.mConstants);

    const KColour* colours = KColour::Instance();
    // Passes the field's present value as the fallback, so a missing attribute changes nothing and
    // bg-active-color, read later, overrides row-selected-color.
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

ResultList::ResultList(const std::string& name, const SResultListInfos& infos, ISRows& rows)
    : SmartComponent(name), mRowModel(rows), mInfos(infos), mClock([] { return std::chrono::steady_clock::now(); })
{
    mLastClickTime = mClock();
    // Arrow and delete keys reach keyPressed only while the list has the focus, and mouseDown
    // takes it only when this is set.
    setWantsKeyboardFocus(true);
}

ResultList::~ResultList()
{
    stopTimer(kClickTimer);
    stopTimer(kTextScrollTimer);
}

// ---- Geometry ----

int ResultList::DeclaredWidth() const
{
    // A design width from the layout wins over the declared bounds. It is cut to an integer, so a
    // value below 1 gives 0; callers must handle a result of 0.
    if (mInfos.mDesignWidth > 0.0f)
        return static_cast<int>(mInfos.mDesignWidth);
    const int declared = GetLayoutBounds().getWidth();
    // Not declared: the current width, so that rows keep their layout height.
    return declared > 0 ? declared : getWidth();
}

// The declared height scaled by current to declared width: 30 at a declared 600 becomes 15 when
// the list is 300 wide. The upper bound of a quarter of INT_MAX also keeps the three-row border
// used in scrolling within an int.
int ResultList::GetRowHeight() const
{
    const int declared = DeclaredWidth();
    if (declared <= 0)
        return std::max(1, static_cast<int>(mInfos.mRowHeight));
    const double height = static_cast<double>(getWidth()) * mInfos.mRowHeight / declared;
    // Divided by, and a narrow list would make it 0.
    return std::max(1, static_cast<int>(std::min(height, static_cast<double>(INT_MAX / 4))));
}

// Extra rows count as rows here; anything outside gives 0, the top. The product is made in 64
// bits, since 100 million rows of 30 pixels would overflow an int.
int ResultList::GetRowY(int row) const
{
    const int total = static_cast<int>(mRowModel.GetRowCount()) + mExtraRows;
    if (row < 0 || row >= total)
        return 0;
    return static_cast<int>(std::min<int64_t>(int64_t(row) * GetRowHeight(), INT_MAX));
}

// With rows 20 high, y 45 is in row 2. Extra rows are hits too, so callers that read the row model
// must compare the result with its row count.
int ResultList::GetRowAt(float y) const
{
    // Refuses NaN as well as negative positions; -0.5 would otherwise be cut to row 0.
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
    // Starts one row early: with rows 20 high and the view at 100, the top row is 5 and the result
    // 4. A position outside the rows ends up as 0.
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
    // Laid out at once for the current width; LayoutChildren does it again when the width may have
    // changed.
    LayoutResultListColumns(mColumns, getWidth(), mInfos.mMargin);
}

int ResultList::GetColumnTextWidth(int column) const
{
    if (column < 0 || column >= static_cast<int>(mColumns.size()))
        return 0;
    return mColumns[static_cast<size_t>(column)].mTextWidth;
}

// The height covers the extra rows and is at least one row, so an empty list still has an area to
// click or drop on.
void ResultList::LayoutRows()
{
    const int64_t rows = std::max<int64_t>(1, static_cast<int64_t>(mRowModel.GetRowCount()) + mExtraRows);
    const int height = static_cast<int>(std::min<int64_t>(rows * GetRowHeight(), INT_MAX));
    if (height != getHeight())
        setSize(getWidth(), height);
}

// The height is set first because scrolling to a row needs the full content height. During Refresh
// the scrolling is left out, so the user's view position survives new rows.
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
    // Until now PaintBackground draws no rows.
    mInitialised = true;
}

float ResultList::TextHeight() const
{
    // A ratio to the declared width: a list 0 wide while its children load gets no text.
    const int declared = DeclaredWidth();
    if (declared <= 0)
        return 0.0f;
    return static_cast<float>(getWidth()) * mInfos.mFontSize / static_cast<float>(declared);
}

// Painting, the measuring for text scrolling and the drag image all use this font; a different one
// in any of them would make measured widths disagree with the drawn text.
juce::Font ResultList::RowFont() const
{
    juce::Font font = mInfos.mFont.empty() ? juce::Font() : KFont::Instance()->GetFont(mInfos.mFont);
    return font.withHeight(std::max(0.0f, TextHeight()));
}

juce::Viewport* ResultList::GetContainingViewport() const
{
    return findParentComponentOfClass<juce::Viewport>();
}

// Keeps three rows of context around the target and lets the view jump any distance.
void ResultList::ScrollToRow(int row)
{
    const int height = GetRowHeight();
    ScrollToRow(row, 3 * height, INT_MAX);
}

// autoScroll takes a point relative to the view and moves only when that point lies within the
// border of an edge or beyond it. With the view at 100, a row at 140 and a border of 60, the point
// is 40 from the top and the view moves up by 20, if maximumSpeed allows it.
void ResultList::ScrollToRow(int row, int border, int maximumSpeed)
{
    juce::Viewport* viewport = GetContainingViewport();
    if (viewport == nullptr)
        return;
    const int target = GetRowY(std::max(0, row));
    const juce::Point<int> view = viewport->getViewPosition();
    viewport->autoScroll(-view.x, target - view.y, border, maximumSpeed);
}

// ---- Selection ----

bool ResultList::IsRowSelected(int row) const
{
    return std::find(mSelectedRows.begin(), mSelectedRows.end(), row) != mSelectedRows.end();
}

// Tells no listener, and does not check the rows against the model. An empty selection brings the
// view back to the top.
void ResultList::SetSelectedRows(const std::vector<int>& rows, bool scrollIntoView)
{
    // Compares with the old selection, so it has to run before the assignment; selecting the same
    // row again does not move the view.
    if (scrollIntoView && rows.size() == 1 && rows != mSelectedRows)
        ScrollToRow(rows.front());
    else if (scrollIntoView && rows.empty())
        if (juce::Viewport* viewport = GetContainingViewport())
            viewport->setViewPosition(0, 0);
    mSelectedRows = rows;
    if (!mSelectedRows.empty())
        mHighlightedRow = -1;
    repaint();
}

// Order matters in mSelectedRows: the last row added is the anchor for SelectRange and the arrow
// keys, and the first is the one LayoutChildren scrolls to.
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

// Replaces the selection with all rows between the anchor and the given row, in ascending order,
// so the highest row becomes the next anchor. With row 2 selected, row 5 gives 2, 3, 4, 5. Without
// a selection there is no anchor and nothing happens.
void ResultList::SelectRange(int row)
{
    if (mSelectedRows.empty())
        return;
    // Read before the clear, which would destroy it.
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

// The highlight is painted like the hover row and does not touch the selection; a negative row
// removes it.
void ResultList::SetHighlightedRow(int row)
{
    mHighlightedRow = row;
    if (row >= 0)
        ScrollToRow(row);
    repaint();
}

// To be called after the row model has changed. Selected and highlighted row numbers are kept as
// they are, so a caller whose rows have moved must set them anew.
void ResultList::Refresh()
{
    mHoverRow = -1;
    // The pending click names a row of the old rows.
    stopTimer(kClickTimer);
    mPending = SPendingClick{};
    mRefreshing = true;
    LayoutChildren();
    mRefreshing = false;
    repaint();
    if (mChangedSignal != nullptr)
    {
        // The local copy keeps the signal alive if a slot deletes the list; for the same reason no
        // member is used after the call.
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

// ---- Painting ----

juce::Colour ResultList::TextColour() const
{
    return mInfos.mTextColour.getARGB() != kUnsetColour ? mInfos.mTextColour : GetTextColour();
}

juce::Colour ResultList::GreyColour() const
{
    // An unset grey falls back to the row text colour, which in turn falls back to the component's
    // own.
    return mInfos.mGreyTextColour.getARGB() != kUnsetColour ? mInfos.mGreyTextColour : TextColour();
}

// Later steps override earlier ones: alternating colours, then AdjustRowColours, then selection,
// and hover or highlight only for rows not selected. A selected row under the mouse therefore
// keeps its selected colours.
void ResultList::GetRowColours(int row, juce::Colour& colour, juce::Colour& other)
{
    colour = row % 2 == 0 ? mInfos.mRowColour : mInfos.mSecondRowColour;
    other = TextColour();
    AdjustRowColours(colour, other, row);
    if (IsRowSelected(row))
    {
        colour = mInfos.mSelectedRowColour;
        other = mInfos.mSelectedTextColour;
    }
    else if (row == mHoverRow || row == mHighlightedRow)
    {
        colour = mInfos.mHoverRowColour;
        if (mInfos.mHoverTextColour.getARGB() != kUnsetColour)
            other = mInfos.mHoverTextColour;
    }
}

int ResultList::GetTextScrollOffset(size_t column) const
{
    // The offsets are empty until the first text scroll and may be fewer than the columns after
    // SetColumns.
    return column < mTextOffsets.size() ? mTextOffsets[column] : 0;
}

// Draws only the rows that meet the clip area. For rows 20 high and a clip from 45 to 105, first
// is 2 and end is 6, so rows 2 to 5 are painted.
void ResultList::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    if (!mInitialised)
        return;
    const int height = GetRowHeight();
    const int width = getWidth();
    const int pad = static_cast<int>(static_cast<float>(width) * mInfos.mMargin);
    const juce::Rectangle<int> clip = graphics.getClipBounds();
    const int count = static_cast<int>(mRowModel.GetRowCount());
    const int first = std::max(0, clip.getY() / height);
    const int end = std::min(count, clip.getBottom() / height + 1);
    const juce::Colour separator = WithAlphaTimes(GetTextColour(), 0.1f);
    const float textHeight = TextHeight();
    const juce::Font font = RowFont();
    for (int row = first; row < end; ++row)
    {
        const int top = row * height;
        juce::Colour fill;
        juce::Colour text;
        GetRowColours(row, fill, text);
        if (fill.getAlpha() != 0)
        {
            graphics.setColour(fill);
            graphics.fillRect(pad, top, width, height);
        }
        graphics.setColour(separator);
        graphics.fillRect(pad, top + height - 1, width - pad, 1);
        // Rows without columns or text height still get their fill and separator.
        if (mColumns.empty() || textHeight <= 0.0f)
            continue;

        juce::Colour secondary = GreyColour();
        CustomizeRowColours(text, secondary, row);
        // On selected and hovered rows the other columns take the main text colour, so that grey
        // is not drawn on a fill meant for another colour.
        if (IsRowSelected(row))
            secondary = text;
        else if ((row == mHoverRow || row == mHighlightedRow) && mInfos.mHoverTextColour.getARGB() != kUnsetColour)
            secondary = text;
        if (!IsRowClickable(row))
        {
            // Both dimmed colours start from the undimmed one: an alpha of 255 gives 128 and 64.
            // Starting the second from the dimmed text would give 32.
            const juce::Colour before = text;
            text = WithAlphaTimes(before, 0.5f);
            secondary = WithAlphaTimes(before, 0.25f);
            if (!mInfos.mNonClickableIcon.empty())
            {
                graphics.setColour(text);
                graphics.setFont(KFont::Instance()->GetFont(kIconFont).withHeight(1.3f * textHeight));
                // Right-aligned in the first column, half a row height before its end. Column 0
                // exists here, since rows without columns were skipped above.
                graphics.drawText(juce::String::fromUTF8(mInfos.mNonClickableIcon.c_str()), mColumns[0].mTextX, top,
                                  GetColumnTextWidth(0) - height / 2, height, juce::Justification::centredRight,
                                  false);
            }
        }
        // Set for each row, because the icon may just have changed the font.
        graphics.setFont(font);
        for (size_t column = 0; column < mColumns.size(); ++column)
        {
            const SResultListColumn& info = mColumns[column];
            const juce::Rectangle<int> area(info.mTextX, top, GetColumnTextWidth(static_cast<int>(column)), height);
            const juce::String cell =
                juce::String::fromUTF8(mRowModel.GetRowText(static_cast<size_t>(row), column).c_str());
            graphics.setColour(column == 0 ? text : secondary);
            const int offset = row == mScrolledRow ? GetTextScrollOffset(column) : 0;
            if (offset == 0)
            {
                graphics.drawText(cell, area, info.mJustification, true);
                continue;
            }
            // Restores the clip region at the end of this pass; otherwise the next cell would be
            // clipped to this one.
            juce::Graphics::ScopedSaveState state(graphics);
            graphics.reduceClipRegion(area);
            // The offset is negative, so the area moves left and widens by the same amount. A 100
            // pixel cell with an offset of -40 gets 140 pixels starting 40 to the left, which
            // keeps its right edge in place.
            graphics.drawText(cell, area.withX(area.getX() + offset).withWidth(area.getWidth() - offset),
                              info.mJustification, false);
        }
    }
}

// ---- Clicks and keys ----

void ResultList::mouseDown(const juce::MouseEvent& event)
{
    // The base class may delete the list. The focus is taken only while showing, which
    // grabKeyboardFocus expects.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(event);
    if (self != nullptr && isEnabled() && getWantsKeyboardFocus() && isShowing())
        grabKeyboardFocus();
}

// Records the click in mPending and leaves the report to StartPendingClick. In delayed mode the
// first click starts the timer, and a second one within the time only marks the pending click as
// double, so the timer reports it once with the first click's row. Without delay the first click
// has been reported as single already, and the second is reported as double.
void ResultList::mouseUp(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseUp(event);
    if (self == nullptr || !isEnabled())
        return;
    GuardGui(*this, "mouseUp", [&] {
        // The release that ends a drag is not a click.
        if (mDragging)
        {
            mDragging = false;
            return;
        }
        const int count = static_cast<int>(mRowModel.GetRowCount());
        const int at = GetRowAt(event.position.y);
        const auto now = mClock();
        if (mHasClicked && now - mLastClickTime <
                               std::chrono::milliseconds(juce::MouseEvent::getDoubleClickTimeout()))
        {
            mPending.mDoubleClickSeen = true;
            if (mDelayedClick)
                return;
        }
        // Extra rows and the space below the rows start no click.
        if (at < 0 || at >= count)
            return;
        mHasClicked = true;
        mLastClickTime = now;
        // The modifiers of the click itself: the report comes later.
        const juce::ModifierKeys mods = event.mods;
        mPending.mPopup = mods.isRightButtonDown();
        mPending.mCommand = mods.isCommandDown();
        mPending.mShift = mods.isShiftDown();
        mPending.mRow = at;
        mPending.mX = juce::roundToInt(event.position.x);
        StartPendingClick();
    });
}

// Delayed mode waits out the double-click time before it decides between single and double.
// Otherwise the report runs right here and may delete the list, so callers must check before they
// touch it again.
void ResultList::StartPendingClick()
{
    if (mDelayedClick)
        startTimer(kClickTimer, juce::MouseEvent::getDoubleClickTimeout());
    else
        ReportPendingClick();
}

void ResultList::ReportPendingClick()
{
    // The timer would fire again and repeat the click if it were not stopped.
    stopTimer(kClickTimer);
    // A listener may call Refresh, which resets mPending; the copy still knows whether the
    // double-click signal is due. A double click takes precedence over a popup click.
    const SPendingClick pending = mPending;
    const int kind = pending.mDoubleClickSeen ? kDoubleClick : pending.mPopup ? kPopupClick : kSingleClick;
    juce::Component::SafePointer<juce::Component> self(this);
    OnMouseClick(kind);
    if (self == nullptr)
        return;
    if (pending.mDoubleClickSeen && mDoubleClickedSignal != nullptr)
    {
        const auto signal = mDoubleClickedSignal;
        (*signal)();
        if (self == nullptr)
            return;
    }
    // mouseUp only ever sets mDoubleClickSeen, so without this reset the next single click would
    // be reported as double.
    mPending = SPendingClick{};
}

void ResultList::OnMouseClick(int kind)
{
    const int row = mPending.mRow;
    // Checked again, since the model may have lost rows while the click was waiting.
    if (row < 0 || row >= static_cast<int>(mRowModel.GetRowCount()))
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    // Command and shift count only for single clicks with multi-selection on. They report a
    // changed selection but no row click.
    if (kind == kSingleClick && mMultiSelection)
    {
        if (mPending.mCommand)
        {
            ToggleRowSelection(row);
            NotifySelectionChanged(mSelectedRows);
            return;
        }
        if (mPending.mShift && !mSelectedRows.empty())
        {
            SelectRange(row);
            NotifySelectionChanged(mSelectedRows);
            return;
        }
    }
    if (kind == kPopupClick)
        return;
    // A row whose first cell is empty cannot be selected by a click.
    if (!IsRowClickable(row) || mRowModel.GetRowText(static_cast<size_t>(row), 0).empty())
        return;
    mSelectedRows = {row};
    mHighlightedRow = -1;
    repaint();
    // A listener may change the selection while it is being told, so it gets a copy.
    const std::vector<int> selection = mSelectedRows;
    NotifySelectionChanged(selection);
    if (self == nullptr)
        return;
    // Restarts the text scroll from its first hold, so the clicked row shows the start of its
    // text.
    if (kind == kSingleClick)
        mTextScrollElapsedMs = 0.0f;
    NotifyRowClicked(row, kind == kDoubleClick);
}

// The return value tells the toolkit whether the key was used. The delete key counts only when
// enabled, the arrows only when there are rows.
bool ResultList::keyPressed(const juce::KeyPress& key)
{
    bool used = false;
    GuardGui(*this, "keyPressed", [&] {
        if (key.isKeyCode(juce::KeyPress::deleteKey))
        {
            if (mDeleteKeyEnabled)
            {
                NotifyDeleteRequested(mSelectedRows);
                used = true;
            }
            return;
        }
        const bool up = key.isKeyCode(juce::KeyPress::upKey);
        if (!up && !key.isKeyCode(juce::KeyPress::downKey))
            return;
        const int count = static_cast<int>(mRowModel.GetRowCount());
        if (count == 0)
            return;
        used = true;
        int target = 0;
        // Without a selection either arrow selects the first row.
        if (mSelectedRows.empty())
        {
            mSelectedRows = {0};
        }
        else
        {
            const int wanted = mSelectedRows.back() + (up ? -1 : 1);
            // Wraps at both ends: of 10 rows, down from row 9 wants 10 and gets 0, up from row 0
            // wants -1 and gets 9.
            target = wanted < 0 ? count - 1 : wanted >= count ? 0 : wanted;
            mSelectedRows = {target};
            const int jump = std::abs(wanted - target);
            // An ordinary step scrolls by at most one and a half rows. A wrap over 10 rows has a
            // jump of 10 and may scroll 10 rows at once, or the target would stay out of view.
            const float speed = jump > 1 ? static_cast<float>(jump) : 1.5f;
            const int height = GetRowHeight();
            ScrollToRow(target, 3 * height,
                        static_cast<int>(std::min<double>(double(speed) * height, static_cast<double>(INT_MAX))));
        }
        // The key replaces a click still waiting and is reported as a plain click without
        // modifiers. In delayed mode each press restarts the timer, so holding an arrow reports
        // only the row it stops at.
        stopTimer(kClickTimer);
        mPending = SPendingClick{};
        mPending.mRow = target;
        juce::Component::SafePointer<juce::Component> self(this);
        StartPendingClick();
        if (self != nullptr)
            repaint();
    });
    return used;
}

void ResultList::timerCallback(int timerId)
{
    GuardGui(*this, "timerCallback", [&] {
        if (timerId == kClickTimer)
            ReportPendingClick();
        else if (timerId == kTextScrollTimer)
            MoveTextScroll();
    });
}

// ---- Hover and text scrolling ----

void ResultList::RepaintRow(int row)
{
    if (row < 0)
        return;
    const int height = GetRowHeight();
    // The position is made in 64 bits and cut to the bounds, as rows far down could overflow an
    // int.
    repaint(juce::Rectangle<int>(0, static_cast<int>(std::min<int64_t>(int64_t(row) * height, INT_MAX)), getWidth(),
                                 height)
                .getIntersection(getLocalBounds()));
}

void ResultList::mouseMove(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseMove(event);
    if (self == nullptr)
        return;
    GuardGui(*this, "mouseMove", [&] {
        const int count = static_cast<int>(mRowModel.GetRowCount());
        const int at = GetRowAt(event.position.y);
        const int row = std::clamp(at, 0, count);
        // Movement within the same row must not restart its text scroll.
        if (row == mHoverRow)
            return;
        // Has to run while mScrolledRow still names the old row, whose offsets it resets.
        StopTextScroll();
        mScrolledRow = row;
        RepaintRow(mHoverRow);
        mHoverRow = row;
        RepaintRow(mHoverRow);
        StartTextScrollIfNeeded();
        NotifyHoverRowChanged(at == count || at < 0 ? -1 : at);
    });
}

void ResultList::mouseExit(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseExit(event);
    if (self == nullptr || mHoverRow < 0)
        return;
    GuardGui(*this, "mouseExit", [&] {
        StopTextScroll();
        RepaintRow(mHoverRow);
        mHoverRow = -1;
        NotifyHoverRowChanged(-1);
    });
}

void ResultList::StopTextScroll()
{
    stopTimer(kTextScrollTimer);
    SetTextScroll(mScrolledRow, 0);
}

// Moves every overflowing column by the offset, but none past its own end: with 100 pixels for a
// text of 130, an offset of -50 becomes -30. Columns whose text fits stay at 0, and an offset of 0
// resets all.
void ResultList::SetTextScroll(int row, int offset)
{
    if (!mTextScrollEnabled || row < 0 || row >= static_cast<int>(mRowModel.GetRowCount()))
        return;
    mTextOffsets.resize(mColumns.size(), 0);
    const juce::Font font = RowFont();
    for (size_t column = 0; column < mColumns.size(); ++column)
    {
        const int available = GetColumnTextWidth(static_cast<int>(column));
        const std::string text = mRowModel.GetRowText(static_cast<size_t>(row), column);
        const int textWidth =
            static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(text.c_str()))));
        mTextOffsets[column] = textWidth >= available ? std::max(available - textWidth, offset) : 0;
    }
    RepaintRow(mHoverRow);
}

// The overflow is the most negative difference between space and text over all columns, and 0 when
// every text fits. The travel time grows with it, so long and short texts move at the same speed.
void ResultList::StartTextScrollIfNeeded()
{
    if (!mTextScrollEnabled || mScrolledRow < 0 || mScrolledRow >= static_cast<int>(mRowModel.GetRowCount()))
        return;
    const juce::Font font = RowFont();
    int overflow = 0;
    for (size_t column = 0; column < mColumns.size(); ++column)
    {
        const std::string text = mRowModel.GetRowText(static_cast<size_t>(mScrolledRow), column);
        const int textWidth =
            static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(text.c_str()))));
        overflow = std::min(overflow, GetColumnTextWidth(static_cast<int>(column)) - textWidth);
    }
    mTextOverflow = overflow;
    if (overflow == 0)
        return;
    mTextScrollElapsedMs = 0.0f;
    mTextScrollTravelMs = static_cast<float>(-overflow) * kTextScrollMsPerPixel;
    startTimer(kTextScrollTimer, kTextScrollStepMs);
}

// One cycle holds at the start, travels, holds at the end and jumps back. The clamp produces both
// holds: the fraction stays 0 during the first and 1 during the second. With an overflow of -40,
// half the travel gives an offset of -20.
void ResultList::MoveTextScroll()
{
    const float fraction =
        std::clamp((mTextScrollElapsedMs - kTextScrollHoldMs) / std::max(1.0f, mTextScrollTravelMs), 0.0f, 1.0f);
    SetTextScroll(mScrolledRow, static_cast<int>(fraction * static_cast<float>(mTextOverflow)));
    mTextScrollElapsedMs += static_cast<float>(kTextScrollStepMs);
    if (mTextScrollElapsedMs > 2.0f * kTextScrollHoldMs + mTextScrollTravelMs)
        mTextScrollElapsedMs = 0.0f;
}

// ---- Dragging rows out ----

void ResultList::mouseDrag(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDrag(event);
    // mDragging stays set until the button is released, so one press starts at most one drag.
    if (self == nullptr || !mDragEnabled || mDragging)
        return;
    GuardGui(*this, "mouseDrag", [&] { StartDrag(event); });
}

void ResultList::StartDrag(const juce::MouseEvent& event)
{
    // Small movements of the hand during a click must not start a drag.
    if (juce::roundToInt(event.getDistanceFromDragStart()) < 7)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr)
        return;
    const int count = static_cast<int>(mRowModel.GetRowCount());
    const int row = GetRowAt(event.position.y);
    if (row < 0 || row >= count)
        return;
    // Set even if the drag is refused below, so that the release is not taken for a click and
    // later movements do not try again.
    mDragging = true;
    // The selection is changed only to work out which rows to drag, as a click with the same
    // modifiers would, then put back on both ways out. No listener is told.
    const std::vector<int> kept = mSelectedRows;
    // The modifiers of the drag's own event, as the click recognition does.
    if (event.mods.isCommandDown())
        ToggleRowSelection(row);
    else if (event.mods.isShiftDown() && !mSelectedRows.empty())
        SelectRange(row);
    else if (!IsRowSelected(row))
    {
        mSelectedRows = {row};
        mHighlightedRow = -1;
        repaint();
    }
    // Empty when the command key has just deselected the only row.
    if (mSelectedRows.empty() || static_cast<int>(mSelectedRows.size()) > GetMaxDraggedRows() || count == 0)
    {
        mSelectedRows = kept;
        return;
    }
    mDraggedRows = mSelectedRows;
    // Sorted into list order, which the image and the position of the pressed row both rely on.
    std::sort(mDraggedRows.begin(), mDraggedRows.end());
    int rowsInImage = 0;
    const juce::Image image = MakeDragImage(rowsInImage);
    const int height = GetRowHeight();
    const int downRow = std::clamp(GetRowAt(static_cast<float>(juce::roundToInt(event.mouseDownPosition.y))), 0, count);
    const auto found = std::find(mDraggedRows.begin(), mDraggedRows.end(), downRow);
    // A pressed row that is not among the dragged ones counts as the last.
    const int position = found != mDraggedRows.end() ? static_cast<int>(found - mDraggedRows.begin())
                                                      : static_cast<int>(mDraggedRows.size()) - 1;
    // Places the image so that the mouse is at the middle of the pressed row: with rows 20 high,
    // position 0 gives -10 and position 2 gives -50.
    const juce::Point<int> offset(-juce::roundToInt(event.mouseDownPosition.x), height / 2 - height * (position + 1));
    mSelectedRows = kept;
    StartDraggingRows(*container, juce::ScaledImage(image), offset);
}

juce::Image ResultList::MakeDragImage(int& rowsInImage) const
{
    const int width = getWidth();
    const int height = GetRowHeight();
    const int inset = static_cast<int>(static_cast<float>(width) * 0.025f);
    // Limits the image height, but shows at least one row; the further rows are dragged without
    // being drawn.
    rowsInImage = std::min(static_cast<int>(mDraggedRows.size()), std::max(1, kMaxDragImageHeight / height));
    const int imageWidth = std::max(1, width - inset);
    const int imageHeight = std::max(1, std::min(kMaxDragImageHeight, rowsInImage * height));
    juce::Image image(juce::Image::ARGB, imageWidth, imageHeight, true);
    juce::Graphics graphics(image);
    graphics.fillAll(mInfos.mSelectedRowColour.withMultipliedAlpha(0.5f));
    graphics.setFont(RowFont());
    graphics.setColour(mInfos.mSelectedTextColour.withMultipliedAlpha(0.6f));
    const int count = static_cast<int>(mRowModel.GetRowCount());
    for (int i = 0; i < rowsInImage; ++i)
    {
        const int row = mDraggedRows[static_cast<size_t>(i)];
        // A selection may still name rows the model no longer has; their place in the image stays
        // empty.
        if (row < 0 || row >= count)
            continue;
        const auto text = [&](size_t column) {
            return juce::String::fromUTF8(mRowModel.GetRowText(static_cast<size_t>(row), column).c_str());
        };
        // Always shows columns 0 and 1, each in one half of the width, whatever columns were set;
        // the row model must be able to answer for both.
        graphics.drawText(text(0), inset, i * height, width / 2 - inset, height, juce::Justification::centredLeft,
                          false);
        graphics.drawText(text(1), width / 2, i * height, width / 2 - inset, height,
                          juce::Justification::centredLeft, false);
    }
    return image;
}

// ---- Signals and slots ----

void ResultList::SetColourBySlot(juce::Colour& field, const std::string& text)
{
    field = ParseSlotColour(text);
    repaint();
}

bool ResultList::RegisterSlotImpl(const std::string& name)
{
    auto add = [&](juce::Colour& field) {
        // The slot captures a reference to a field of mInfos, so it must not be called after the
        // list is gone.
        RegisterSlot(name, e_void_string, SlotOf<e_void_string>([this, &field](const std::string& text) {
                         GuardGui(*this, "colour slot", [&] { SetColourBySlot(field, text); });
                     }));
        return true;
    };
    if (name == kSlotSetTextHoverColor)
        return add(mInfos.mHoverTextColour);
    if (name == kSlotSetTextActiveColor)
        return add(mInfos.mSelectedTextColour);
    if (name == kSlotSetBgActiveColor)
        return add(mInfos.mSelectedRowColour);
    return SmartComponent::RegisterSlotImpl(name);
}

bool ResultList::RegisterSignalImpl(const std::string& name)
{
    // Both names share one signal object, made at the first request; until then Refresh has
    // nothing to send. The list owns it and registers only a plain pointer.
    if (name == kSignalListChanged || name == kSignalResultListChanged)
    {
        if (mChangedSignal == nullptr)
            mChangedSignal = std::make_shared<SignalOf<e_void_void>>();
        RegisterSignal(name, e_void_void, mChangedSignal.get());
        return true;
    }
    if (name == kSignalListDoubleClicked)
    {
        if (mDoubleClickedSignal == nullptr)
            mDoubleClickedSignal = std::make_shared<SignalOf<e_void_void>>();
        RegisterSignal(name, e_void_void, mDoubleClickedSignal.get());
        return true;
    }
    return SmartComponent::RegisterSignalImpl(name);
}
} // namespace JuceKelvoraLib
