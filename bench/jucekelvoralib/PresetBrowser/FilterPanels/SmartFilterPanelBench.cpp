// The bound filter panel against the plain one: a refresh of 200 values through the category
// against the plain panel's fill and item updates of the same names and states; and a types
// panel's first update, which makes 30 subtype panels, against 30 plain components made and
// placed by a hand-written loop, with its later updates beside it.

#include "../../../../tests/jucekelvoralib/DeclarativeUI/MessagePopupFixture.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledTypes.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using JuceKelvoraLib::SimpleFilledComponent;
using JuceKelvoraLib::SmartFilledComponent;
using JuceKelvoraLib::SmartFilledController;
using JuceKelvoraLib::SmartFilledTypes;

// A category object holds values, selection and matches, and pushes them to the panels attached to
// it. The first pair of benchmarks sets that refresh against filling a plain panel directly; the
// other three time a types panel's first update, its later updates, and the same number of
// hand-made JUCE components. The helpers keep sizes, names and selection alike on the sides
// compared, so a change in one helper shifts several results.
constexpr int kValues = 200;
constexpr int kTypes = 30;

std::vector<std::string> Values(int count)
{
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i)
        values.push_back("Value " + std::to_string(i));
    return values;
}

// Used for both the bound and the plain panel, so that a difference in time does not come from the
// layout settings.
SimpleFilledComponent::SFilledComponentData GridData()
{
    SimpleFilledComponent::SFilledComponentData data;
    data.mItemHeight = 20;
    data.mElemByRow = 4;
    data.mPadding = 2;
    data.mNotMatching = SimpleFilledComponent::kObscure;
    return data;
}

// The GUI, and a root holding the message popup every panel requires.
struct SGui
{
    SGui()
    {
        mRoot.setSize(800, 600);
        MessagePopupFixture::AddMessagePopup(mRoot);
    }
    // Declared before mRoot, so JUCE is running when the root is made and until it is destroyed.
    juce::ScopedJuceInitialiser_GUI mJuce;
    JuceKelvoraLib::DeclarativeUI::SmartComponent mRoot{"root"};
};

// Every third value selected, every other one matching.
void FillCategory(SmartFilledController& category, int count)
{
    category.mValues = Values(count);
    for (int i = 0; i < count; ++i)
    {
        if (i % 3 == 0)
            category.mSelectedValues.insert(category.mValues[static_cast<size_t>(i)]);
        if (i % 2 == 0)
            category.mAvailableValues.insert(category.mValues[static_cast<size_t>(i)]);
    }
}

void BM_SmartPanelUpdateViews(benchmark::State& state)
{
    SGui gui;
    SmartFilledController category;
    // Filled before the panel is attached, so the panel never sees an empty category.
    FillCategory(category, kValues);
    SmartFilledComponent panel("Bench Filter", GridData());
    panel.setSize(600, 20);
    category.AttachPanel(&panel, false);
    panel.InitAfterAllGUILoaded(&gui.mRoot);
    for (auto _ : state)
    {
        // Nothing in the category changes between iterations, so this is the cost of a refresh
        // with the same values.
        category.UpdateViews();
        benchmark::DoNotOptimize(panel.getHeight());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SmartPanelUpdateViews);

void BM_PlainPanelFillAndUpdateItems(benchmark::State& state)
{
    SGui gui;
    SimpleFilledComponent panel("Bench Filter", GridData());
    panel.setSize(600, 20);
    panel.InitAfterAllGUILoaded(&gui.mRoot);
    const std::vector<std::string> names = Values(kValues);
    std::vector<std::string> selected;
    // The same third of the names that FillCategory selects: 0, 3, up to 198.
    for (int i = 0; i < kValues; i += 3)
        selected.push_back(names[static_cast<size_t>(i)]);
    for (auto _ : state)
    {
        panel.FillWithNames(names, false, true);
        // Repeated after each fill, so every iteration ends with the same selection whatever the
        // fill does to it.
        panel.SelectNames(selected, false);
        // Updates each item in turn, the part that UpdateViews covers on the bound side.
        for (size_t i = 0; i < panel.GetNbItems(); ++i)
            panel.UpdateItem(i);
        benchmark::DoNotOptimize(panel.getHeight());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_PlainPanelFillAndUpdateItems);

SimpleFilledComponent::SFilledComponentData TypesData()
{
    SimpleFilledComponent::SFilledComponentData data;
    data.mItemHeight = 40;
    data.mElemByRow = 1;
    data.mPadding = 4;
    data.mDisplayTitleOutOfElement = true;
    // The same place and size the hand-written yardstick gives its labels, relative to each item:
    // 8, 2, 180, 18.
    data.mTitleBounds = "8,2,180,18";
    return data;
}

void BM_TypesPanelFirstUpdate(benchmark::State& state)
{
    SGui gui;
    SmartFilledController category;
    FillCategory(category, kTypes);
    // Replaces the half that FillCategory marked with all 30 values, so every type counts as
    // matching.
    category.mAvailableValues = {category.mValues.begin(), category.mValues.end()};
    for (auto _ : state)
    {
        // Making and initialising the panel is kept out of the time, since only its first fill is
        // of interest.
        state.PauseTiming();
        auto panel = std::make_unique<SmartFilledTypes>("Types Filter", TypesData());
        panel->setSize(200, 40);
        panel->InitAfterAllGUILoaded(&gui.mRoot);
        state.ResumeTiming();
        // The first fill makes the items, their titles and their subtype panels.
        category.AttachPanel(panel.get(), false);
        benchmark::DoNotOptimize(panel->getHeight());
        state.PauseTiming();
        // Detached before it is destroyed, so the category does not go on with a pointer to a dead
        // panel. Both steps are untimed.
        category.DetachPanel(panel.get());
        panel.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTypes);
}
BENCHMARK(BM_TypesPanelFirstUpdate);

void BM_TypesPanelLaterUpdate(benchmark::State& state)
{
    SGui gui;
    SmartFilledController category;
    FillCategory(category, kTypes);
    category.mAvailableValues = {category.mValues.begin(), category.mValues.end()};
    SmartFilledTypes panel("Types Filter", TypesData());
    panel.setSize(200, 40);
    panel.InitAfterAllGUILoaded(&gui.mRoot);
    // The first fill happens here, before the loop, so the loop meets a panel that already has its
    // items and subtype panels.
    category.AttachPanel(&panel, false);
    for (auto _ : state)
    {
        category.UpdateViews();
        benchmark::DoNotOptimize(panel.getHeight());
    }
    state.SetItemsProcessed(state.iterations() * kTypes);
}
BENCHMARK(BM_TypesPanelLaterUpdate);

// The yardstick: 30 items, each with a title and a small panel inside, made and placed by hand.
void BM_PlainChildrenMadeAndPlaced(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (auto _ : state)
    {
        juce::Component parent;
        // Each item takes 44, its height of 40 and a padding of 4 as in TypesData, so 30 of them
        // need 1320.
        parent.setSize(200, kTypes * 44);
        std::vector<std::unique_ptr<juce::Component>> children;
        for (int i = 0; i < kTypes; ++i)
        {
            auto item = std::make_unique<juce::TextButton>("Value " + juce::String(i));
            auto title = std::make_unique<juce::Label>("title", "Value " + juce::String(i));
            auto sub = std::make_unique<juce::Component>("sub");
            // Item 2 starts at 88, its title at 90 and its small panel at 118.
            const int y = i * 44;
            item->setBounds(0, y, 200, 40);
            title->setBounds(8, y + 2, 180, 18);
            sub->setBounds(8, y + 30, 135, 20);
            // The casts give all three pointers one type, without which the braced list could not
            // be deduced; sub is a plain Component already.
            for (juce::Component* child : {static_cast<juce::Component*>(item.get()),
                                           static_cast<juce::Component*>(title.get()), sub.get()})
                parent.addAndMakeVisible(child);
            // Moving a unique_ptr leaves the component where it is, so the pointers the parent
            // holds stay valid.
            children.push_back(std::move(item));
            children.push_back(std::move(title));
            children.push_back(std::move(sub));
        }
        benchmark::DoNotOptimize(children.size());
        // Detaches all children in one go before the vector destroys them. Nothing is paused in
        // this loop, so the destruction is timed as well.
        parent.removeAllChildren();
    }
    state.SetItemsProcessed(state.iterations() * kTypes);
}
BENCHMARK(BM_PlainChildrenMadeAndPlaced);
} // namespace
