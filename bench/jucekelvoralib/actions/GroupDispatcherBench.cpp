// One click of a group dispatcher of 200 elements (the parameter write, the recolouring of
// the clicked element, "GroupChanged" and the four emptiness signals, which read all 200
// groups), against setting 200 borders and repainting them by hand; and the refresh that
// recolours all 200 ("CurrentGroupNumberChanged").

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/actions/dispatchers/GroupDispatcher.h"
#include "tests/support/StubParameterController.h"

#include "basictools/math/mapping/PotardMapping.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

// Laid out by SScene as 20 columns and 10 rows, which fill the 1000 x 400 parent; a larger number
// would place elements below its edge.
constexpr int kElements = 200;
constexpr int kItems = 5;

// A five-valued parameter whose notified edit calls its view back, as the real one does.
class GroupParam : public TestStubs::StubParameterController
{
public:
    GroupParam(uint32_t id, UI::IViewControlled* view)
        : StubParameterController(id, "", std::vector<std::string>(kItems)), mView(view)
    {
    }
    int32_t GetItemIndex() override
    {
        // Splits 0 to 1 into five equal ranges: 0.5 gives floor(2.5) = 2. A value of 1 would give
        // 5, so the clamp brings it back to 4, the last item.
        return std::clamp(static_cast<int32_t>(std::floor(mValue * kItems)), 0, kItems - 1);
    }
    bool SelectForMidiAssignment(bool, bool) override { return true; }
    void SetValue(float value, bool notify) override
    {
        // Stored before the view is told, so that a view reading the item index during the
        // callback sees the new value. A notified write needs a valid view.
        mValue = value;
        if (notify)
            mView->OnParamValueChanged(mParamId);
    }

private:
    // Not owned; it is the view passed to CreateParameterController and has to outlive the
    // notified writes.
    UI::IViewControlled* mView;
};

class Builder : public UI::UIBuilder
{
public:
    Builder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) {}
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled* view) override
    {
        return new GroupParam(id, view);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
};

// The dispatcher is declared last and so destroyed first, while the components, the builder and
// the shared state it was created with still exist.
struct SScene
{
    SScene()
    {
        parent.setSize(1000, 400);
        std::string xml = R"(<group_dispatcher title="G">)";
        for (int i = 0; i < kElements; ++i)
        {
            const std::string title = "c" + std::to_string(i);
            components.push_back(std::make_unique<UI::SmartComponent>(title));
            // Cells of 50 x 40 with a gap of 2 pixels: element 57 is in column 17 of row 2, at x =
            // 850 and y = 80.
            components.back()->setBounds((i % 20) * 50, (i / 20) * 40, 48, 38);
            components.back()->SetBorder(true);
            parent.addAndMakeVisible(*components.back());
            // Registered under the same title that the XML node gives, so the dispatcher can find
            // the component by name.
            shared.mComponents[title] = components.back().get();
            // Each element has a parameter of its own, with ids from 100 to 299.
            xml += R"(<node name="n" param=")" + std::to_string(100 + i) + R"("><component name=")" + title +
                   R"("/></node>)";
        }
        // The text is a member declared before the document, so the characters that were parsed
        // live longer than the document. It must not change after the parse.
        text = xml + "</group_dispatcher>";
        document.parse<0>(text.data());
        // Set before Create, which receives shared and needs the builder to obtain the parameter
        // controllers.
        shared.mBuilder = &builder;
        dispatcher.reset(UI::GroupDispatcher::Create(document.first_node(), "G", shared));
    }

    // kType cannot be deduced from the arguments, so the caller names it. It has to be the type
    // the slot was registered with, or any_cast throws.
    template <UI::FunctionType kType, class... Args>
    void Call(const std::string& slot, Args... args)
    {
        UI::SignalSlotEntry entry;
        dispatcher->GetSlot(slot, entry);
        boost::any_cast<UI::SlotOf<kType>>(entry.object)(args...);
    }

    Builder builder;
    juce::Component parent;
    std::vector<std::unique_ptr<UI::SmartComponent>> components;
    UI::SShared shared;
    std::string text;
    XmlTools::Document document;
    std::unique_ptr<UI::GroupDispatcher> dispatcher;
};

void BM_GroupClick(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    SScene scene;
    // Makes 2 the current group before the loop, so the clicks have a group to move the element
    // into.
    scene.Call<UI::e_void_int>("CurrentGroupNumberChanged", 2);
    // Element 100, in the middle of the 200, is clicked in all iterations.
    UI::SmartComponent& clicked = *scene.components[kElements / 2];
    // A single left click at (5, 5) without dragging, with the component as both the event's
    // target and its origin. It is built once, so the loop measures the handling alone.
    const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                 juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &clicked, &clicked, juce::Time(), {5.0f, 5.0f}, juce::Time(), 1, false);
    // Each click moves the element into group 2 or back out of it.
    for (auto _ : state)
        scene.dispatcher->onSmartComponentClicked(&clicked, click);
    state.SetItemsProcessed(state.iterations());
}

void BM_BordersSetByHand(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    // The full scene is built here too, so the borders are set on the same components in the same
    // parent as in the click benchmark.
    SScene scene;
    bool grouped = false;
    for (auto _ : state)
    {
        // Flipping the state makes both the colour and the dash length differ from the previous
        // iteration, so the setters always have a real change to store.
        grouped = !grouped;
        for (auto& component : scene.components)
        {
            component->SetBorderColour(juce::Colour(grouped ? 0xffec9cf9u : 0xff5e5e62u));
            component->SetBorderDashLength(grouped ? -1.0f : 2.0f);
            component->repaint();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GroupRefreshOfAllElements(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    SScene scene;
    // Edit mode is switched on once before the loop, so its cost is not part of the refreshes.
    scene.Call<UI::e_void_int>("EditModeChanged", 1);
    int group = 0;
    // Passes 1, 2, 3, 4, 0 and round again, so the number is new on each call. The 5 corresponds
    // to kItems.
    for (auto _ : state)
        scene.Call<UI::e_void_int>("CurrentGroupNumberChanged", (group = (group + 1) % 5));
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK(BM_GroupClick);
BENCHMARK(BM_BordersSetByHand);
BENCHMARK(BM_GroupRefreshOfAllElements);
