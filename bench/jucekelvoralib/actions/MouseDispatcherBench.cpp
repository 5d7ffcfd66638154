// One right-button drag on a mask handed by a mouse dispatcher to 64 right-click targets,
// against calling the 64 targets' drag handlers directly (and directly with the same raising
// to the front that the dispatcher does around each).

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/actions/dispatchers/MouseDispatcher.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using JuceKelvoraLib::DeclarativeUI::MouseDispatcher;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// Sets both how many targets the scene builds and the item factor of each benchmark, so the
// reported rate is per target rather than per drag.
constexpr int kTargets = 64;

// Counts a drag and then runs the base handler, so a target reached through the dispatcher and one
// called directly do the same work. The count also gives each benchmark a result to read after its
// loop.
class CountingTarget : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void mouseDrag(const juce::MouseEvent& event) override
    {
        ++mDrags;
        SmartComponent::mouseDrag(event);
    }
    int64_t mDrags = 0;
};

// Member order matters here. The parent is declared first and so destroyed last, after the
// children that were added to it, and the text is declared before the document, which is parsed in
// that buffer and must not outlive it.
struct SScene
{
    SScene() : mask("mask")
    {
        parent.setSize(400, 400);
        std::string xml = R"(<mouse_dispatcher title="D" mask-name="mask">)";
        for (int i = 0; i < kTargets; ++i)
        {
            targets.push_back(std::make_unique<CountingTarget>("t" + std::to_string(i)));
            // Staggered by 5 pixels so that neighbours overlap; the last target, 63, covers 315 to
            // 365 in both directions and stays inside the 400 by 400 parent.
            targets.back()->setBounds(i * 5, i * 5, 50, 50);
            parent.addAndMakeVisible(*targets.back());
            // The key is the same string as the title written into the XML on the next statement,
            // "t0" to "t63"; the two have to agree for a title to lead to its component.
            shared.mComponents[targets.back()->getName().toStdString()] = targets.back().get();
            xml += R"(<smartcomponent title="t)" + std::to_string(i) + R"(" event_type="right_click"/>)";
        }
        xml += "</mouse_dispatcher>";
        mask.setBounds(parent.getLocalBounds());
        // Added after the targets, so the mask starts in front of all of them.
        parent.addAndMakeVisible(mask);
        shared.mComponents["mask"] = &mask;
        text = xml;
        document.parse<0>(text.data());
    }

    juce::MouseEvent Drag()
    {
        // Lies inside the mask. The same point serves as the press position and the same time as
        // the press time, so the event describes a held right button that has not travelled.
        const juce::Point<float> at(10.0f, 10.0f);
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &mask, &mask, now, at, now, 1, false);
    }

    juce::Component parent;
    std::vector<std::unique_ptr<CountingTarget>> targets;
    SmartComponent mask;
    JuceKelvoraLib::DeclarativeUI::SShared shared;
    std::string text;
    XmlTools::Document document;
};

void BM_DragThroughMouseDispatcher(benchmark::State& state)
{
    // Must come before the scene, so that JUCE is running before a component is made and is shut
    // down after the last one is gone.
    juce::ScopedJuceInitialiser_GUI gui;
    SScene scene;
    // Declared after the scene so that it is destroyed while the mask, the targets and the shared
    // map still exist.
    std::unique_ptr<MouseDispatcher> dispatcher(
        MouseDispatcher::Create(scene.document.first_node(), "D", scene.shared));
    const juce::MouseEvent drag = scene.Drag();
    for (auto _ : state)
        scene.mask.mouseDrag(drag);
    benchmark::DoNotOptimize(scene.targets.front()->mDrags);
    state.SetItemsProcessed(state.iterations() * kTargets);
}

void BM_DragHandlersCalledDirectly(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    SScene scene;
    // The event still names the mask as its component; it is handed to the targets without
    // converting its coordinates.
    const juce::MouseEvent drag = scene.Drag();
    for (auto _ : state)
        for (auto& target : scene.targets)
            target->mouseDrag(drag);
    benchmark::DoNotOptimize(scene.targets.front()->mDrags);
    state.SetItemsProcessed(state.iterations() * kTargets);
}

void BM_DragHandlersCalledDirectlyWithRaising(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    SScene scene;
    const juce::MouseEvent drag = scene.Drag();
    for (auto _ : state)
        for (auto& target : scene.targets)
        {
            // Raises the target, lets it handle the drag, then puts the mask back in front, so one
            // iteration makes 128 changes of the child order for 64 targets.
            target->toFront(true);
            target->mouseDrag(drag);
            scene.mask.toFront(true);
        }
    benchmark::DoNotOptimize(scene.targets.front()->mDrags);
    state.SetItemsProcessed(state.iterations() * kTargets);
}
} // namespace

BENCHMARK(BM_DragThroughMouseDispatcher);
BENCHMARK(BM_DragHandlersCalledDirectly);
BENCHMARK(BM_DragHandlersCalledDirectlyWithRaising);
