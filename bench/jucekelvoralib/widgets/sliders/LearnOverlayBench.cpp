// Painting 500 bound soft knobs with every learn mode off, then with MIDI learn on and one
// knob selected (outlined), against 500 rotary juce::Sliders painted by JUCE's own look and
// feel; the allocations per paint of one knob in learn mode are counted, the selected one's
// outline path being the only one expected.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/widgets/sliders/SliderCompositions.h"
#include "jucekelvoralib/src/widgets/sliders/Sliders.h"
#include "tests/jucekelvoralib/FakeMidiAssignmentManager.h"
#include "tests/support/StubParameterController.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace LearnOverlayBench
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
// One benchmark iteration paints this many knobs or sliders, so the times reported are for 500
// paints, not for one.
constexpr int kKnobs = 500;
// Sizes the bounds and the target image; the w and h in the knob's element text repeat the same 56
// by hand.
constexpr int kSide = 56;

class AssignableController : public TestStubs::StubParameterController
{
public:
    explicit AssignableController(uint32_t id) : StubParameterController(id, "P") { mValue = 0.5f; }
    bool IsMidiAssignable() const override { return true; }
};

class Builder : public UI::UIBuilder
{
public:
    Builder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        // The shared state holds a raw pointer back to this object, so a Builder has to stay at
        // one address while knobs use Shared().
        mShared.mBuilder = this;
        // Whatever name an element gives resolves to id 1, which is the id SetLearn asks each knob
        // for.
        mShared.mGetParamId = [](const std::string&, const std::string&, bool&) { return 1u; };
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        // A new object per call: the knobs share id 1 but not a controller.
        return new AssignableController(id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    UI::SShared& Shared() { return mShared; }
};

struct SKnobs
{
    // Declared first so that JUCE is running before the other members are built. The knobs come
    // last, since they are created with the manager's address and the builder's shared state.
    juce::ScopedJuceInitialiser_GUI mJuce;
    UiTest::FakeMidiAssignmentManager mManager;
    Builder mBuilder;
    std::vector<std::unique_ptr<JuceKelvoraLib::ISlider>> mKnobs;

    SKnobs()
    {
        std::string text = "<softknob param=\"P\" x=\"0\" y=\"0\" w=\"56\" h=\"56\" bg-color=\"FF808080\" "
                           "fg-color=\"FFFF0000\"/>";
        // Parsed once and read by all 500 knobs; text is declared before it, so the parsed buffer
        // lasts as long as the document.
        XmlTools::Document document;
        document.parse<0>(text.data());
        for (int i = 0; i < kKnobs; ++i)
        {
            std::unique_ptr<JuceKelvoraLib::ISlider> knob(
                JuceKelvoraLib::CreateSlider(document.first_node(), "K", &mManager, mBuilder.Shared()));
            UI::SmartComponent::GetSmartComponentAttribute(document.first_node(), *knob, mBuilder.Shared());
            knob->setBounds(0, 0, kSide, kSide);
            knob->UpdateAfterChildrenLoading();
            mKnobs.push_back(std::move(knob));
        }
    }
    // Leaves the same state whatever came before: every selection is cleared, then with learn on
    // the first knob alone is selected.
    void SetLearn(bool on)
    {
        for (auto& knob : mKnobs)
        {
            JuceKelvoraLib::MidiAssignable& learn = knob->GetMidiAssignable(1);
            learn.SetMidiLearnMode(on);
            learn.SetSelectedForAssignment(false);
        }
        if (on)
            mKnobs.front()->GetMidiAssignable(1).SetSelectedForAssignment(true);
    }
};

// Kept to the end of the process, as JUCE's runtime must outlive the knobs.
SKnobs& Knobs()
{
    static SKnobs* const knobs = new SKnobs;
    return *knobs;
}

void BM_Paint500SoftKnobs(benchmark::State& state)
{
    const bool learn = state.range(0) != 0;
    SKnobs& knobs = Knobs();
    // Switched before the timed loop, so only painting is measured.
    knobs.SetLearn(learn);
    juce::Image image(juce::Image::ARGB, kSide, kSide, true);
    uint64_t allocations = 0;
    uint64_t paints = 0;
    for (auto _ : state)
        for (auto& knob : knobs.mKnobs)
        {
            // Opened before the Graphics is made, so whatever its construction allocates is
            // counted too, in both modes.
            const BenchSupport::AllocationScope scope;
            juce::Graphics g(image);
            knob->PaintBackground(g);
            allocations += scope.Elapsed().mCount;
            ++paints;
        }
    // An average over all the knobs: if the selected one allocated once per paint and the others
    // not at all, this would show 1 / 500 = 0.002.
    state.counters["allocations_per_paint"] = static_cast<double>(allocations) / static_cast<double>(paints);
    state.SetLabel(learn ? "learn on, one selected" : "modes off");
    // The knobs are shared by every run in the process, so learn mode must not stay on after this
    // one.
    knobs.SetLearn(false);
}
BENCHMARK(BM_Paint500SoftKnobs)->Arg(0)->Arg(1);

void BM_Paint500JuceRotarySliders(benchmark::State& state)
{
    // Called only for its side effect: the first call starts JUCE, which must be up before a
    // juce::Slider is made, even when this benchmark runs alone.
    Knobs();
    std::vector<std::unique_ptr<juce::Slider>> sliders;
    for (int i = 0; i < kKnobs; ++i)
    {
        sliders.push_back(std::make_unique<juce::Slider>(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox));
        sliders.back()->setBounds(0, 0, kSide, kSide);
        sliders.back()->setValue(0.5);
    }
    juce::Image image(juce::Image::ARGB, kSide, kSide, true);
    for (auto _ : state)
        for (auto& slider : sliders)
        {
            juce::Graphics g(image);
            slider->paint(g);
        }
}
BENCHMARK(BM_Paint500JuceRotarySliders);
} // namespace LearnOverlayBench
