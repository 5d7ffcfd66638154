// A 200-item row laid out again after each resize of its container (the distribution pass the
// resize triggers, then the packing pass) against juce::FlexBox::performLayout over the same
// 200 components; the notifications the layout receives per resize, their deepest nesting,
// and heap allocations per pass. Then a positioner switching 64 components between two
// placements on a parameter change, against 64 hand-written setBounds and setVisible calls.

#include "bench/jucekelvoralib/widgets/StubControllerGenerator.h"
#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/actions/layout/Layout.h"
#include "jucekelvoralib/src/actions/layout/Positionner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;

constexpr int kRowItems = 200;
constexpr int kPlaced = 64;

// The label becomes the end of the counter's name, as in allocs/resize, so passes of different
// kinds stay apart in the report.
void PerLayoutPass(benchmark::State& state, const BenchSupport::AllocationScope& allocations, const char* what)
{
    state.counters[std::string("allocs/") + what] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}

// A container of 40 pixels' height holding the items, each 10 wide.
struct SLayoutRow
{
    SmartComponent mContainer{"Row"};
    std::vector<SmartComponent*> mItems;

    SLayoutRow()
    {
        // 200 items of 10 pixels fill the 2000 pixels exactly: the last one starts at 1990.
        mContainer.setSize(kRowItems * 10, 40);
        for (int i = 0; i < kRowItems; ++i)
        {
            auto* item = new SmartComponent("I" + std::to_string(i));
            item->setBounds(i * 10, 0, 10, 40);
            mContainer.addAndMakeVisible(item);
            // Told to the container in addition to being added as a child, while the bounds set
            // above still match the container's first size.
            mContainer.AddChildWithRelativeBounds(item);
            mItems.push_back(item);
        }
    }
};

// Counts the resize notifications it is told and how deeply they nest.
class NotificationCountingLayout : public Layout
{
public:
    using Layout::Layout;
    void onSmartComponentResized(SmartComponent* component) override
    {
        ++mNotifications;
        // The depth is raised before the base class runs and lowered after it. A resize that the
        // base call itself triggers arrives here again and is seen at depth 2.
        ++mDepth;
        mDeepest = std::max(mDeepest, mDepth);
        Layout::onSmartComponentResized(component);
        --mDepth;
    }
    long mNotifications = 0;
    int mDepth = 0;
    int mDeepest = 0;
};

void BM_LayoutRowOf200PerResize(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SLayoutRow row;
    Layout::LayoutAttribute attribute;
    attribute.component = &row.mContainer;
    attribute.horizontal = true;
    // The starting width, 2000, which equals the sum of the 200 item lengths entered below.
    attribute.fixedWidth = row.mContainer.getWidth();
    for (SmartComponent* item : row.mItems)
    {
        Layout::LayoutItem entry;
        entry.component = item;
        entry.length = static_cast<float>(item->getWidth());
        attribute.items.push_back(entry);
    }
    NotificationCountingLayout layout("L", attribute);
    // Called once, after the attribute is complete and before the loop, so the layout's start-up
    // work is outside the measurement.
    layout.onAllGUILoaded();
    // Clears what was counted while loading, so that the quotient reported below covers the loop's
    // resizes.
    layout.mNotifications = 0;
    int width = kRowItems * 10;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Alternates between 2400 and 2000, starting with 2400. Setting an unchanged size would
        // trigger no resize, and there would be nothing to lay out.
        width = width == kRowItems * 10 ? kRowItems * 12 : kRowItems * 10;
        row.mContainer.setSize(width, 40);
        // The size change above already notifies the layout; this explicit call adds the packing
        // pass, so both belong to the cost of one resize.
        layout.ResizeLayout(&row.mContainer);
    }
    PerLayoutPass(state, allocations, "resize");
    state.counters["notifications/resize"] =
        static_cast<double>(layout.mNotifications) / static_cast<double>(state.iterations());
    state.counters["nesting"] = layout.mDeepest;
    // Counts placed items, 200 per resize, as the FlexBox benchmark does, so the two rates can be
    // compared.
    state.SetItemsProcessed(state.iterations() * kRowItems);
}
BENCHMARK(BM_LayoutRowOf200PerResize);

void BM_FlexBoxRowOf200PerResize(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SLayoutRow row;
    juce::FlexBox flex;
    flex.flexDirection = juce::FlexBox::Direction::row;
    // Equal flex shares the width evenly: 2400 / 200 = 12 pixels per item, and 10 at the width of
    // 2000.
    for (SmartComponent* item : row.mItems)
        flex.items.add(juce::FlexItem(*item).withFlex(1.0f));
    int width = kRowItems * 10;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // The same two widths in the same order as in the layout benchmark.
        width = width == kRowItems * 10 ? kRowItems * 12 : kRowItems * 10;
        row.mContainer.setSize(width, 40);
        // Uses the bounds as they are after the resize, so it has to follow setSize.
        flex.performLayout(row.mContainer.getLocalBounds());
    }
    PerLayoutPass(state, allocations, "resize");
    state.SetItemsProcessed(state.iterations() * kRowItems);
}
BENCHMARK(BM_FlexBoxRowOf200PerResize);

// Item 0 below the middle of the value, item 1 above.
class PlacementController : public TestStubs::StubParameterController
{
public:
    explicit PlacementController(uint32_t id) : StubParameterController(id, "Layout", {"left", "right"}) {}
    // The comparison is strict, so 0.5 itself still selects item 0. The benchmark writes just 0
    // and 1.
    int32_t GetItemIndex() override { return GetValue() > 0.5f ? 1 : 0; }
};

class PlacementGenerator : public BenchSupport::StubControllerGenerator
{
public:
    IParameterController* CreateParameterController(uint32_t id, SmartComponent*, IViewControlled*) override
    {
        // Ignores the component and the view; the benchmark reports changes to the positioner
        // itself.
        return new PlacementController(id);
    }
};

// A parent of 640 x 200 with 64 components of 10 x 10.
struct SPlaced
{
    SmartComponent mParent{"Parent"};
    std::vector<std::unique_ptr<SmartComponent>> mComponents;

    // The starting bounds equal layout 0 and all components are visible, so the first switch to
    // layout 1 moves all 64.
    SPlaced()
    {
        mParent.setSize(640, 200);
        for (int i = 0; i < kPlaced; ++i)
        {
            mComponents.push_back(std::make_unique<SmartComponent>("C" + std::to_string(i)));
            mComponents.back()->setBounds(i * 10, 0, 10, 10);
            mParent.addAndMakeVisible(*mComponents.back());
        }
    }
    // Layout 0 puts component i at (10 i, 0), layout 1 at (10 i, 100) hidden when i is odd.
    static int X(int i) { return i * 10; }
    static int Y(int layout) { return layout == 0 ? 0 : 100; }
    // In layout 1 component 3 is hidden and component 4 shown, so a switch changes the visibility
    // of half the components.
    static bool Visible(int layout, int i) { return layout == 0 || i % 2 == 0; }
};

void BM_PositionnerOf64PerChange(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SPlaced placed;
    std::vector<Positionner::SLayoutInfo> layouts(2);
    for (int layout = 0; layout < 2; ++layout)
    {
        layouts[static_cast<size_t>(layout)].mName = layout == 0 ? "left" : "right";
        for (int i = 0; i < kPlaced; ++i)
        {
            Positionner::SComponentInfo info;
            info.mName = "C" + std::to_string(i);
            info.mComponent = placed.mComponents[static_cast<size_t>(i)].get();
            // Positions are given as fractions of the 640 x 200 parent: component 32 has x = 320 /
            // 640 = 0.5, and layout 1 has y = 100 / 200 = 0.5. The divisors must follow the size
            // set in SPlaced.
            info.mRelX = static_cast<float>(SPlaced::X(i)) / 640.0f;
            info.mRelY = static_cast<float>(SPlaced::Y(layout)) / 200.0f;
            info.mVisible = SPlaced::Visible(layout, i);
            layouts[static_cast<size_t>(layout)].mComponents.push_back(info);
        }
    }
    // Declared before the positioner that keeps a pointer to it, so it is destroyed later.
    PlacementGenerator generator;
    // The names are in the same order as the controller's items, left then right. The layouts are
    // moved in and not used afterwards.
    Positionner positionner("P", &generator, 1, std::move(layouts), {"left", "right"}, &placed.mParent);
    IParameterController* controller = positionner.GetParamController(kCurrentParamId);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Flips between 0 and 1, so each iteration selects the other layout. Notification is off
        // because the next line reports the change.
        controller->SetValue(controller->GetValue() > 0.5f ? 0.0f : 1.0f, false);
        // The id is the 1 given to the constructor. The value has to be written first, since the
        // chosen layout depends on it.
        positionner.OnParamValueChanged(1);
    }
    PerLayoutPass(state, allocations, "change");
    state.SetItemsProcessed(state.iterations() * kPlaced);
}
BENCHMARK(BM_PositionnerOf64PerChange);

void BM_HandWrittenPlacementOf64PerChange(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SPlaced placed;
    int layout = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Starts at 0, which is where the components already are, so the first iteration applies
        // layout 1 and the work is never a repeat of the current placement.
        layout = 1 - layout;
        for (int i = 0; i < kPlaced; ++i)
        {
            SmartComponent& component = *placed.mComponents[static_cast<size_t>(i)];
            component.setVisible(SPlaced::Visible(layout, i));
            // Takes the same positions in whole pixels, without the fractions the positioner has
            // to scale by the parent's size.
            component.setBounds(SPlaced::X(i), SPlaced::Y(layout), 10, 10);
        }
    }
    PerLayoutPass(state, allocations, "change");
    state.SetItemsProcessed(state.iterations() * kPlaced);
}
BENCHMARK(BM_HandWrittenPlacementOf64PerChange);
} // namespace
