// The result list's costs: painting the 30 rows a 600-pixel viewport shows, over 10 and
// 10,000 rows, against a plain component drawing the same rows by hand (the ratio should not
// grow with the row count); a hover move and a range selection over 10,000 rows against the
// toolkit's list box over the same model; the drag image of 128 rows against the same image
// drawn by hand. Allocations per paint are counted.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/widgets/lists/ResultList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using JuceKelvoraLib::ResultList;
using JuceKelvoraLib::SResultListColumn;
using JuceKelvoraLib::SResultListInfos;

// 600 / 20 gives the 30 rows that fill the viewport; HandDrawnRows and the drag images use the
// same sizes, so a change here moves both sides of each comparison.
constexpr int kListWidth = 400;
constexpr int kListViewHeight = 600;
constexpr int kListRowHeight = 20;

// Column 0 is the name and any other column gives the kind. The text is returned by value, so
// reading a cell copies a string.
struct SBenchRow
{
    std::string mName;
    std::string mKind;
    std::string GetText(size_t column) const { return column == 0 ? mName : mKind; }
};

// A result list that supplies its own rows. Bases are built in the order listed, so SRows is not
// yet constructed while ResultList's constructor receives *this; the rows are added in the body
// and Refresh is called once they, the columns and the bounds are in place.
class BenchList : public ResultList, public JuceKelvoraLib::SRows<SBenchRow>
{
public:
    explicit BenchList(int rows) : ResultList("Bench", Infos(), *this)
    {
        for (int row = 0; row < rows; ++row)
            mRows.push_back({"Preset " + std::to_string(row), "Bass"});
        SetColumns({SResultListColumn{0.5f, 0.02f, juce::Justification::centredLeft},
                    SResultListColumn{0.5f, 0.02f, juce::Justification::centredLeft}});
        SetTextColour(juce::Colours::white);
        SetBgColour(juce::Colours::black);
        SetLayoutBounds({0, 0, kListWidth, kListRowHeight});
        setBounds(0, 0, kListWidth, kListRowHeight);
        Refresh();
        UpdateAfterChildrenLoading();
        SetDragEnabled(true);
    }
    void RefreshRows() override { Refresh(); }
    // Selects the first rows, then plays a drag from (10, 5) to (10, 15). Both points lie in row
    // 0, which is part of the selection when rows is at least 1. StartDraggingRows stores the
    // picture on the way, and the mouse-up ends the gesture so that the next call starts anew. If
    // no drag began, the result would be the previous image, or a null one on the first call.
    juce::Image DragImage(int rows)
    {
        std::vector<int> selection;
        for (int row = 0; row < rows; ++row)
            selection.push_back(row);
        SetSelectedRows(selection, false);
        const juce::Point<float> down(10.0f, 5.0f);
        const juce::Time now = juce::Time::getCurrentTime();
        mouseDrag(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), down.translated(0, 10),
                                   juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0, 0, 0, 0, 0, this,
                                   this, now, down, now, 1, true));
        mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), down,
                                 juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0, 0, 0, 0, 0, this, this,
                                 now, down, now, 1, false));
        return mImage;
    }

protected:
    // Keeps the picture instead of starting a toolkit drag. juce::Image is a reference-counted
    // handle, so this shares the pixels rather than copying them.
    void StartDraggingRows(juce::DragAndDropContainer&, const juce::ScaledImage& image, juce::Point<int>) override
    {
        mImage = image.getImage();
    }

private:
    // Static because it is called for the base constructor's argument, before any member of this
    // class exists.
    static SResultListInfos Infos()
    {
        SResultListInfos infos;
        infos.mRowHeight = static_cast<float>(kListRowHeight);
        return infos;
    }
    juce::Image mImage;
};

// The same rows drawn by hand: fill, separator, two texts.
class HandDrawnRows : public juce::Component
{
public:
    // The component is as tall as its whole content, 200,000 pixels for 10,000 rows; the viewport
    // shows a part of it.
    explicit HandDrawnRows(int rows) : mRows(rows) { setSize(kListWidth, rows * kListRowHeight); }
    void paint(juce::Graphics& graphics) override
    {
        graphics.fillAll(juce::Colours::black);
        const juce::Rectangle<int> clip = graphics.getClipBounds();
        graphics.setFont(juce::Font(13.0f));
        // Only rows touching the clip are drawn, which keeps the cost independent of the row
        // count. A clip from 100,000 to 100,600 gives rows 5000 to 5030: the inclusive end adds
        // one row when the clip ends on a row boundary, and the test against mRows stops at the
        // last row.
        for (int row = clip.getY() / kListRowHeight; row <= clip.getBottom() / kListRowHeight && row < mRows; ++row)
        {
            const int top = row * kListRowHeight;
            graphics.setColour(juce::Colours::white.withAlpha(0.1f));
            graphics.fillRect(0, top + kListRowHeight - 1, kListWidth, 1);
            graphics.setColour(juce::Colours::white);
            // The inset of 8 pixels equals 0.02 * 400, and the second text starts at 400 / 2 + 8 =
            // 208, in line with the 0.5 and 0.02 given to BenchList's columns.
            graphics.drawText("Preset " + juce::String(row), 8, top, kListWidth / 2 - 8, kListRowHeight,
                              juce::Justification::centredLeft, true);
            graphics.drawText("Bass", kListWidth / 2 + 8, top, kListWidth / 2 - 8, kListRowHeight,
                              juce::Justification::centredLeft, true);
        }
    }

private:
    int mRows;
};

template <class Content>
void PaintVisibleRows(benchmark::State& state, Content& content)
{
    juce::Viewport viewport;
    viewport.setBounds(0, 0, kListWidth, kListViewHeight);
    // The false leaves ownership with the caller, whose content is a local object.
    viewport.setViewedComponent(&content, false);
    // Scrolls to the middle, so a long list is painted far from its first row. Content shorter
    // than the viewport, such as 10 hand-drawn rows of 200 pixels in all, stays at the top because
    // the viewport limits the position.
    viewport.setViewPosition(0, content.getHeight() / 2);
    juce::Image image(juce::Image::ARGB, kListWidth, kListViewHeight, true);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        // Opened after the graphics context and read right after the paint, so the count covers
        // the paint alone, while the measured time also includes making the context.
        BenchSupport::AllocationScope scope;
        viewport.paintEntireComponent(graphics, false);
        allocations += scope.Elapsed().mCount;
        benchmark::DoNotOptimize(image.getPixelAt(10, 10));
    }
    state.counters["allocs/paint"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Detaches the caller's component while both it and the viewport still exist.
    viewport.setViewedComponent(nullptr, false);
}

void BM_ResultListPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchList list(static_cast<int>(state.range(0)));
    PaintVisibleRows(state, list);
}
BENCHMARK(BM_ResultListPaint)->Arg(10)->Arg(10000);

void BM_HandDrawnRowsPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    HandDrawnRows rows(static_cast<int>(state.range(0)));
    PaintVisibleRows(state, rows);
}
BENCHMARK(BM_HandDrawnRowsPaint)->Arg(10)->Arg(10000);

// A move without buttons or clicks; y is in the list's own coordinates, not the viewport's.
juce::MouseEvent ListMoveTo(juce::Component& component, float y)
{
    const juce::Point<float> at(10.0f, y);
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(), 0, 0, 0, 0,
                            0, &component, &component, now, at, now, 0, false);
}

void BM_ResultListHoverAndSelectRange(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchList list(10000);
    int row = 0;
    for (auto _ : state)
    {
        // 37 shares no factor with 10,000, so all rows come up before one repeats. The first pass
        // takes row 37 and moves to y = 37 * 20 + 5 = 745, inside that row.
        row = (row + 37) % 10000;
        list.mouseMove(ListMoveTo(list, static_cast<float>(row * kListRowHeight + 5)));
        list.SetSelectedRows({row}, false);
        // The two ends are 5000 rows apart in either direction: row 37 goes to 5037, row 6000
        // wraps to 1000. The work therefore stays alike from pass to pass.
        list.SelectRange((row + 5000) % 10000);
        benchmark::DoNotOptimize(list.GetSelectedRows().size());
    }
}
BENCHMARK(BM_ResultListHoverAndSelectRange);

// Painting is left empty, as the benchmark measures selection and not drawing.
class ListBoxBenchModel : public juce::ListBoxModel
{
public:
    int getNumRows() override { return 10000; }
    void paintListBoxItem(int, juce::Graphics&, int, int, bool) override {}
};

void BM_ListBoxHoverAndSelectRange(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ListBoxBenchModel model;
    juce::ListBox box("Bench", &model);
    box.setRowHeight(kListRowHeight);
    box.setBounds(0, 0, kListWidth, kListViewHeight);
    // Without this the list box would not select a range, and selectRangeOfRows would leave a
    // single row.
    box.setMultipleSelectionEnabled(true);
    int row = 0;
    for (auto _ : state)
    {
        row = (row + 37) % 10000;
        box.selectRow(row);
        box.selectRangeOfRows(row, (row + 5000) % 10000);
        benchmark::DoNotOptimize(box.getNumSelectedRows());
    }
}
BENCHMARK(BM_ListBoxHoverAndSelectRange);

// Gives the list a parent that is a DragAndDropContainer, the type StartDraggingRows receives.
class ListDragParent : public juce::Component, public juce::DragAndDropContainer
{
};

void BM_ResultListDragImage128(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ListDragParent parent;
    BenchList list(200);
    parent.addAndMakeVisible(list);
    uint64_t bytes = 0;
    for (auto _ : state)
    {
        // Covers the whole of DragImage, so the bytes include building the selection and the
        // events as well as the picture.
        BenchSupport::AllocationScope scope;
        benchmark::DoNotOptimize(list.DragImage(128).getHeight());
        bytes += scope.Elapsed().mBytes;
    }
    state.counters["bytes/image"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    parent.removeChildComponent(&list);
}
BENCHMARK(BM_ResultListDragImage128);

void BM_HandDrawnDragImage128(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    uint64_t bytes = 0;
    for (auto _ : state)
    {
        BenchSupport::AllocationScope scope;
        // Created inside the scope so that its pixels are counted: 390 x 2560 at four bytes a
        // pixel is 3,993,600 bytes, by far the largest share.
        juce::Image image(juce::Image::ARGB, kListWidth - 10, 128 * kListRowHeight, true);
        juce::Graphics graphics(image);
        graphics.fillAll(juce::Colours::blue.withAlpha(0.5f));
        graphics.setColour(juce::Colours::white.withAlpha(0.6f));
        for (int row = 0; row < 128; ++row)
        {
            graphics.drawText("Preset " + juce::String(row), 10, row * kListRowHeight, kListWidth / 2 - 10, kListRowHeight,
                              juce::Justification::centredLeft, false);
            graphics.drawText("Bass", kListWidth / 2, row * kListRowHeight, kListWidth / 2 - 10, kListRowHeight,
                              juce::Justification::centredLeft, false);
        }
        benchmark::DoNotOptimize(image.getHeight());
        bytes += scope.Elapsed().mBytes;
    }
    state.counters["bytes/image"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HandDrawnDragImage128);
} // namespace
