// The result list's painting: rows, highlights, separators and texts, and the scroll of a
// hovered text too wide for its column.

#include "jucekelvoralib/src/widgets/lists/ResultList.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kResultListIconFont = "fontawesome-webfont.ttf";

// Scales the alpha only, rounding to the nearest step and capping at 255 so that the cast to eight
// bits cannot wrap: an opaque colour times 0.1 gets alpha 26, times 0.5 gets 128.
juce::Colour WithAlphaTimes(juce::Colour colour, float factor)
{
    const int alpha = std::min(255, static_cast<int>(std::lround(colour.getAlpha() * factor)));
    return colour.withAlpha(static_cast<juce::uint8>(alpha));
}
} // namespace

// ---- Painting ----

juce::Colour ResultList::TextColour() const
{
    return mInfos.mTextColour.getARGB() != kUnsetColour ? mInfos.mTextColour : GetTextColour();
}

// Falls back in two steps: the grey colour if set, else the list's text colour, which itself falls
// back to the component's.
juce::Colour ResultList::GreyColour() const
{
    return mInfos.mGreyTextColour.getARGB() != kUnsetColour ? mInfos.mGreyTextColour : TextColour();
}

// Later choices override earlier ones: the alternating row colour, then AdjustRowColours, then
// selection or hover. A selected row ignores hover. An unset hover text colour leaves the text as
// AdjustRowColours left it.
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
    return column < mTextOffsets.size() ? mTextOffsets[column] : 0;
}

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
    // Only rows touching the clip are painted. With rows 20 high and a clip from 45 to 90, first
    // is 2 and end is 90 / 20 + 1 = 5, so rows 2 to 4 are drawn.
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
        if (mColumns.empty() || textHeight <= 0.0f)
            continue;

        juce::Colour secondary = GreyColour();
        CustomizeRowColours(text, secondary, row);
        // On a selected row, or a hovered one with its own text colour, the grey could clash with
        // the fill, so the other columns take the first column's colour.
        if (IsRowSelected(row))
            secondary = text;
        else if ((row == mHoverRow || row == mHighlightedRow) && mInfos.mHoverTextColour.getARGB() != kUnsetColour)
            secondary = text;
        if (!IsRowClickable(row))
        {
            // Both dimmed colours come from the undimmed text colour, so the grey chosen above is
            // dropped here. Opaque text ends at alpha 128 in the first column and 64 in the
            // others.
            const juce::Colour before = text;
            text = WithAlphaTimes(before, 0.5f);
            secondary = WithAlphaTimes(before, 0.25f);
            if (!mInfos.mNonClickableIcon.empty())
            {
                graphics.setColour(text);
                graphics.setFont(KFont::Instance()->GetFont(kResultListIconFont).withHeight(1.3f * textHeight));
                graphics.drawText(juce::String::fromUTF8(mInfos.mNonClickableIcon.c_str()), mColumns[0].mTextX, top,
                                  GetColumnTextWidth(0) - height / 2, height, juce::Justification::centredRight,
                                  false);
            }
        }
        // Set again for each row, because the icon above may have left its own font in the
        // graphics context.
        graphics.setFont(font);
        for (size_t column = 0; column < mColumns.size(); ++column)
        {
            const SResultListColumn& info = mColumns[column];
            const juce::Rectangle<int> area(info.mTextX, top, GetColumnTextWidth(static_cast<int>(column)), height);
            const juce::String cell =
                juce::String::fromUTF8(mRowModel.GetRowText(static_cast<size_t>(row), column).c_str());
            graphics.setColour(column == 0 ? text : secondary);
            // The offsets belong to mScrolledRow alone; other rows draw at rest, where a text too
            // wide ends in an ellipsis.
            const int offset = row == mScrolledRow ? GetTextScrollOffset(column) : 0;
            if (offset == 0)
            {
                graphics.drawText(cell, area, info.mJustification, true);
                continue;
            }
            // The clip keeps the shifted text inside its column, and the saved state lifts it
            // before the next cell. The offset is negative, so the area moves left and widens by
            // the same amount: x 10, width 100 and offset -30 give x -20, width 130, with the
            // right edge still at 110.
            juce::Graphics::ScopedSaveState state(graphics);
            graphics.reduceClipRegion(area);
            graphics.drawText(cell, area.withX(area.getX() + offset).withWidth(area.getWidth() - offset),
                              info.mJustification, false);
        }
    }
}

// ---- Hover and text scrolling ----

void ResultList::RepaintRow(int row)
{
    if (row < 0)
        return;
    const int height = GetRowHeight();
    // The product is taken in 64 bits and capped, since a large row number times the height could
    // overflow an int.
    repaint(juce::Rectangle<int>(0, static_cast<int>(std::min<int64_t>(int64_t(row) * height, INT_MAX)), getWidth(),
                                 height)
                .getIntersection(getLocalBounds()));
}

void ResultList::mouseMove(const juce::MouseEvent& event)
{
    // The base handler may end up deleting this list, so the pointer is checked before a member is
    // touched.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseMove(event);
    if (self == nullptr)
        return;
    GuardGui(*this, "mouseMove", [&] {
        const int count = static_cast<int>(mRowModel.GetRowCount());
        const int at = GetRowAt(event.position.y);
        // The row count itself is a valid hover value, meaning the space below the last row. It
        // matches no painted row and is reported as -1.
        const int row = std::clamp(at, 0, count);
        if (row == mHoverRow)
            return;
        // Must run while mScrolledRow and mHoverRow still name the old row, so that its offsets
        // return to 0 and it is repainted before the new row takes over.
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
        // Stopping and repainting both use mHoverRow, so it is reset only afterwards.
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

// Applies one shared offset to the columns, holding each at its own overflow. With offset -40, a
// text of 130 in a column of 100 stops at -30, while a text of 90 stays at 0. A row outside the
// model leaves the offsets as they were.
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

// Finds the widest overflow among the row's columns as a negative number: texts of 130 and 160 in
// columns of 100 give -60. That one value sets the length and duration of the scroll, and the
// timer starts only if something overflows.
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

// One cycle holds at the start, travels to the full overflow, then holds at the end. The clamp
// makes both holds: the fraction is negative, so 0, before the travel and stays at 1 after it.
// Halfway through an overflow of -60 the offset is -30.
void ResultList::MoveTextScroll()
{
    const float fraction =
        std::clamp((mTextScrollElapsedMs - kTextScrollHoldMs) / std::max(1.0f, mTextScrollTravelMs), 0.0f, 1.0f);
    SetTextScroll(mScrolledRow, static_cast<int>(fraction * static_cast<float>(mTextOverflow)));
    mTextScrollElapsedMs += static_cast<float>(kTextScrollStepMs);
    // Once both holds and the travel have passed, the next call starts again from offset 0, so the
    // text jumps back instead of scrolling back.
    if (mTextScrollElapsedMs > 2.0f * kTextScrollHoldMs + mTextScrollTravelMs)
        mTextScrollElapsedMs = 0.0f;
}

} // namespace JuceKelvoraLib
