/*
 * TestList is both the widget and the source of its rows, so a change to mRows reaches the view
 * through Refresh. A test fills and places the list, sends it hand-made mouse events, moves the
 * clock, and then reads the recorded drags and the listener's event texts.
 */
#pragma once

// A two-column list over its own rows, a listener that writes down what it hears, a clock the
// test moves, and mouse events with the modifiers a test names.

#include "jucekelvoralib/src/widgets/ResultList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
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
    // Columns past the second give an empty text instead of failing.
    std::string GetText(size_t column) const { return column == 0 ? mName : column == 1 ? mKind : std::string(); }
};

class TestList : public ResultList, public JuceKelvoraLib::SRows<SPairRow>
{
public:
    explicit TestList(const SResultListInfos& infos) : ResultList("L", infos, *this)
    {
        // The list takes its time from mNow, so time passes only when a test calls Advance.
        SetClock([this] { return mNow; });
        SetColumns({SResultListColumn{0.5f, 0.0f, juce::Justification::centredLeft},
                    SResultListColumn{0.5f, 0.0f, juce::Justification::centredLeft}});
    }
    void RefreshRows() override { Refresh(); }
    // Replaces the rows instead of adding to them; Fill(0) empties the list.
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
        // The declared bounds come first and the real ones second, so the two widths can differ,
        // as in Place(400, 200).
        SetLayoutBounds({0, 0, declaredWidth, 20});
        setBounds(0, 0, width, 20);
        LayoutChildren();
        UpdateAfterChildrenLoading();
    }
    void Advance(int ms) { mNow += std::chrono::milliseconds(ms); }
    // Blocks one row at most; the default of -1 matches no row.
    bool IsRowClickable(int row) override { return mUnclickable != row; }
    // Records the drag instead of starting a real one, so a test needs no mouse or drop target.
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
        // Called after the event is written down, so events caused by the hook come later in
        // mEvents.
        if (mOnSelection)
            mOnSelection();
    }
    void OnDeleteRequested(const std::vector<int32_t>& rows) override
    {
        // Keeps only the number of rows, so two rows give "delete 2".
        mEvents.push_back("delete " + std::to_string(rows.size()));
    }
    std::vector<std::string> mEvents;
    std::function<void()> mOnSelection;
};

inline juce::MouseEvent MouseAt(juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods,
                                juce::Point<float> down)
{
    const juce::Time now = juce::Time::getCurrentTime();
    // The event always counts as a single click without a drag, pressed and sent at the same time,
    // even when at and down differ.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, down, now, 1, false);
}

// Press and current position are the same here: a plain left click unless other modifiers are
// given.
inline juce::MouseEvent MouseAt(juce::Component& component, juce::Point<float> at,
                                juce::ModifierKeys mods = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier))
{
    return MouseAt(component, at, mods, at);
}
} // namespace ResultListTest
