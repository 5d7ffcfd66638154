#pragma once

// A two-column list over its own rows, a listener that writes down what it hears, a clock the
// test moves, mouse events with the modifiers a test names, and where a row's painted text ends.

#include "jucekelvoralib/src/widgets/lists/ResultList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace ResultListTest
{
using JuceKelvoraLib::ResultList;
using JuceKelvoraLib::SResultListColumn;
using JuceKelvoraLib::SResultListInfos;

struct SPairRow
{
    std::string mName;
    std::string mKind;
    std::string GetText(size_t column) const { return column == 0 ? mName : column == 1 ? mKind : std::string(); }
};

class TestList : public ResultList, public JuceKelvoraLib::SRows<SPairRow>
{
public:
    explicit TestList(const SResultListInfos& infos) : ResultList("L", infos, *this)
    {
        SetClock([this] { return mNow; });
        SetColumns({SResultListColumn{0.5f, 0.0f, juce::Justification::centredLeft},
                    SResultListColumn{0.5f, 0.0f, juce::Justification::centredLeft}});
    }
    void RefreshRows() override { Refresh(); }
    void Fill(int count)
    {
        mRows.clear();
        for (int row = 0; row < count; ++row)
            mRows.push_back({"row " + std::to_string(row), "k"});
        Refresh();
    }
    // Placed as a layout places it: the declared width is the first one.
    void Place(int width, int declaredWidth)
    {
        SetLayoutBounds({0, 0, declaredWidth, 20});
        setBounds(0, 0, width, 20);
        LayoutChildren();
        UpdateAfterChildrenLoading();
    }
    void Advance(int ms) { mNow += std::chrono::milliseconds(ms); }
    bool IsRowClickable(int row) override { return mUnclickable != row; }
    void StartDraggingRows(juce::DragAndDropContainer&, const juce::ScaledImage& image, juce::Point<int> offset) override
    {
        ++mDrags;
        mDragImage = image.getImage();
        mDragOffset = offset;
        mDragged = GetDraggedRows();
    }

    using ResultList::GetColumnTextWidth;
    using ResultList::PendingClickRow;

    std::chrono::steady_clock::time_point mNow{std::chrono::seconds(1000)};
    int mUnclickable = -1;
    int mDrags = 0;
    juce::Image mDragImage;
    juce::Point<int> mDragOffset;
    std::vector<int> mDragged;
};

class RecordingListener : public JuceKelvoraLib::IResultListListener
{
public:
    void OnRowClicked(int32_t row, bool doubleClick) override
    {
        mEvents.push_back("clicked " + std::to_string(row) + (doubleClick ? " double" : " single"));
    }
    void OnSelectionChanged(const std::vector<int32_t>& rows) override
    {
        std::string text = "selection";
        for (int row : rows)
            text += " " + std::to_string(row);
        mEvents.push_back(text);
        if (mOnSelection)
            mOnSelection();
    }
    void OnDeleteRequested(const std::vector<int32_t>& rows) override
    {
        mEvents.push_back("delete " + std::to_string(rows.size()));
    }
    std::vector<std::string> mEvents;
    std::function<void()> mOnSelection;
};

inline juce::MouseEvent MouseAt(juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods,
                                juce::Point<float> down)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, down, now, 1, false);
}

inline juce::MouseEvent MouseAt(juce::Component& component, juce::Point<float> at,
                                juce::ModifierKeys mods = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier))
{
    return MouseAt(component, at, mods, at);
}
// A left-aligned column of the given shares of the inner width.
inline SResultListColumn Column(float width, float inset)
{
    SResultListColumn column;
    column.mWidthFraction = width;
    column.mMarginFraction = inset;
    return column;
}

// A row's text as painted over a plain background, read in bands of the row from the font's
// metrics: the whole row, and a band above the dots of an ellipsis (through the bodies of
// lower-case letters and the stems of tall ones).
struct SRowText
{
    const juce::Image& mImage;
    juce::Colour mBackground;
    juce::Font mFont;
    int mRowTop = 0;
    int mRowHeight = 0;

    bool Ink(int x, int y) const
    {
        const juce::Colour c = mImage.getPixelAt(x, y);
        const int difference = std::abs(c.getRed() - mBackground.getRed()) +
                               std::abs(c.getGreen() - mBackground.getGreen()) +
                               std::abs(c.getBlue() - mBackground.getBlue());
        return difference > 90;
    }
    // The rightmost inked x in [x0, x1) within rows [y0, y1); x0 − 1 when none.
    int RightmostInk(int x0, int x1, int y0, int y1) const
    {
        for (int x = x1 - 1; x >= x0; --x)
            for (int y = y0; y < y1; ++y)
                if (Ink(x, y))
                    return x;
        return x0 - 1;
    }
    int Baseline() const
    {
        return mRowTop + static_cast<int>((static_cast<float>(mRowHeight) - mFont.getHeight()) / 2.0f +
                                          mFont.getAscent());
    }
    int RightmostInRow(int x0, int x1) const { return RightmostInk(x0, x1, mRowTop + 1, mRowTop + mRowHeight - 1); }
    int RightmostAboveDots(int x0, int x1) const
    {
        const float ascent = mFont.getAscent();
        return RightmostInk(x0, x1, Baseline() - static_cast<int>(0.6f * ascent),
                            Baseline() - static_cast<int>(0.3f * ascent));
    }

    // The text drawn in full from textX: the last letter's stem ends where the text ends,
    // and nothing (no ellipsis) lies beyond it up to the column's right edge.
    testing::AssertionResult DrawnWhole(const std::string& text, int textX, int right) const
    {
        const int end = textX + static_cast<int>(std::ceil(mFont.getStringWidthFloat(text)));
        if (end >= right)
            return testing::AssertionFailure() << "\"" << text << "\" ends at " << end << ", past the edge " << right;
        const int stem = RightmostAboveDots(textX, end + 2);
        if (stem < end - 4)
            return testing::AssertionFailure() << "\"" << text << "\" should end at " << end
                                               << " but its letters end at " << stem;
        const int beyond = RightmostInRow(end + 2, right);
        if (beyond >= end + 2)
            return testing::AssertionFailure() << "ink at " << beyond << " beyond \"" << text << "\" (ends at " << end
                                               << ")";
        return testing::AssertionSuccess();
    }
    // A text too wide: cut at the right edge with an ellipsis, which ends within a letter's
    // width of the edge; nothing is drawn from the edge to `clearTo`.
    testing::AssertionResult CutAt(int textX, int right, int clearTo) const
    {
        const int beyond = RightmostInRow(right, clearTo);
        if (beyond >= right)
            return testing::AssertionFailure() << "ink at " << beyond << ", past the edge " << right;
        const int last = RightmostInRow(textX, right);
        if (last < right - static_cast<int>(mFont.getHeight()))
            return testing::AssertionFailure() << "the text ends at " << last << ", far before the edge " << right;
        const int dots = static_cast<int>(mFont.getStringWidthFloat("...") * 0.5f);
        const int letters = RightmostAboveDots(textX, right);
        if (letters >= last - dots)
            return testing::AssertionFailure() << "no ellipsis: letters reach " << letters << ", the text " << last;
        return testing::AssertionSuccess();
    }
};
} // namespace ResultListTest
