// Parameter-bound views on the plug-in's controller: one change fanned out to 5,000 bound
// views against the same change reaching 5,000 bare listeners of the parameter; 1,000
// envelope widgets' views built from "multiple_params" against their 4,000 controllers alone;
// a click's gesture through a view's controller against the same calls on the controller;
// and one MIDI-assignment announcement reaching 500 bound widgets against 500 repaints.
#include "../BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "wrapperlib/src/GUI/JucedGuiParamController.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/IParamListener.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "basictools/Log.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using namespace WrapperLib;

constexpr int kViews = 5000;
constexpr int kWidgets = 1000;

// Sets the initialised flag directly, and clears it before the base destructor runs.
class BenchController : public BaseController
{
public:
    BenchController() { mInitialized = true; }
    ~BenchController() override { mInitialized = false; }
};

// A controller with slot 0 built from a small description in a temporary folder.
class BenchRig
{
public:
    BenchRig()
    {
        CSingleton<CLog>::Instance()->SetOutput(nullptr);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("vexo-view-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // A description is parsed once per path and process: each rig reads a file of its own.
        static int rigs = 0;
        const std::string path = (folder / ("views-" + std::to_string(++rigs) + ".xml")).string();
        // The unnamed stream closes at the end of this statement, so the loader finds a complete
        // file. The names here are the ones the benchmarks below look up.
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<rootnode version=\"1.0.0\">"
                               "<processor instance=\"synth\" libname=\"refsynth\" libpath=\"processors\"/><vst>"
                               "<param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>"
                               "<param name=\"Cutoff\"/><param name=\"Resonance\"/><param name=\"Attack\"/>"
                               "<param name=\"Decay\"/><param name=\"Sustain\"/><param name=\"Release\"/>"
                               "</vst><internal/></rootnode>\n";
        ContentLoader loader(0, {});
        mLoaded = loader.Load(path, "bench host") == 1;
        // The folder belongs to this process and goes once the load has returned; the next rig
        // creates it again.
        std::filesystem::remove_all(folder);
        // Made even when the load failed, because the preset manager call below and the destructor
        // use it unconditionally.
        mController = new BenchController;
        // Skipped through the short circuit when the load failed, so mLoaded is true only if both
        // steps succeeded.
        mLoaded = mLoaded && mController->CreateAndAddAllParameters(0, 0);
        mController->SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
    }
    ~BenchRig()
    {
        // The controller goes first because its parameters were made from the descriptors. The two
        // shared instances are then dropped, so that the next rig starts without this one's slot.
        mController->release();
        ProcessorDescriptors::DeleteInstance();
        InstrumentParamDescArray::DeleteInstance();
    }

    // False, with the run marked failed, when the description did not load.
    bool Ready(benchmark::State& state) const
    {
        // Only marks the run. The caller must return on false, before it looks up a parameter or
        // enters its loop.
        if (!mLoaded)
            state.SkipWithError("the description did not load");
        return mLoaded;
    }

    // Whether the lookup succeeded is not passed on, so a caller must use a name that slot 0 has.
    uint32_t IdOf(const std::string& name) const
    {
        uint32_t id = 0;
        mController->GetDescProxy().FindSlotParamIdByName(0, name, id);
        return id;
    }

    bool mLoaded = false;
    BenchController* mController = nullptr;
};

// What the plug-in's builder gives its widgets, reduced to the controllers.
class Generator : public UI::IParameterControllerGenerator
{
public:
    explicit Generator(BaseController& controller) : mController(controller) {}
    // The caller owns the result; BM_EnvelopeControllersAlone puts it straight into a unique_ptr.
    // It is given pointers into the plug-in's controller, so the rig must outlive it.
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent* owner,
                                                                    UI::IViewControlled* view) override
    {
        return new JucedGuiParamController(&mController, id, owner, view, &mController.GetParamDescriptor(id),
                                           &mController.GetParamMappingMgr(), &mController.GetDescProxy());
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }

private:
    BaseController& mController;
};

// Its refresh does nothing but count, so the time measured is that of the delivery. All views of a
// benchmark share one counter by reference, and it must outlive them.
class CountingView : public UI::IViewControlled
{
public:
    CountingView(UI::IParameterControllerGenerator* generator, uint32_t id, int64_t& refreshes)
        : IViewControlled(generator, id, nullptr), mRefreshes(refreshes)
    {
    }
    void OnParamValueChanged(uint32_t) override { ++mRefreshes; }

private:
    int64_t& mRefreshes;
};

// The counterpart of CountingView without a GUI controller: it is registered on the parameter
// itself and does the same single increment.
class CountingListener : public IParamListener
{
public:
    explicit CountingListener(int64_t& notifications) : mNotifications(notifications) {}
    void ParamChangedNotification(uint32_t, const ParamValue&, int32_t) override { ++mNotifications; }

private:
    int64_t& mNotifications;
};

void ReportPerChange(benchmark::State& state, const BenchSupport::AllocationScope& scope, int64_t reached)
{
    // Read before the counters are added, as adding them allocates. kAvgIterations then divides by
    // the iteration count: 10 changes that reach 5,000 views each give 50,000 / 10 = 5,000, which
    // shows whether the whole set was reached.
    const auto allocations = scope.Elapsed();
    state.counters["allocations_per_change"] =
        benchmark::Counter(static_cast<double>(allocations.mCount), benchmark::Counter::kAvgIterations);
    state.counters["reached_per_change"] =
        benchmark::Counter(static_cast<double>(reached), benchmark::Counter::kAvgIterations);
}

// One host change of a parameter with 5,000 widgets bound to it.
void BM_ChangeFannedOutToBoundViews(benchmark::State& state)
{
    BenchRig rig;
    if (!rig.Ready(state))
        return;
    Generator generator(*rig.mController);
    const uint32_t id = rig.IdOf("Cutoff");
    int64_t refreshes = 0;
    // Declared after the rig, the generator and the counter, all of which the views refer to, so
    // an early exit also destroys the views first.
    std::vector<std::unique_ptr<CountingView>> views;
    for (int i = 0; i < kViews; ++i)
        views.push_back(std::make_unique<CountingView>(&generator, id, refreshes));
    float value = 0.0f;
    // Drops whatever was counted while the views were being bound, so that only the timed changes
    // remain.
    refreshes = 0;
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        // Goes 0.75, 0.25, 0.75 and so on, so that each write differs from the last and is a real
        // change.
        value = value > 0.5f ? 0.25f : 0.75f;
        rig.mController->SetParamValue(kSourceProgrammatic, id, ParamValue(value));
    }
    ReportPerChange(state, scope, refreshes);
    // Unbinding 5,000 views is left until after the report, outside both the time and the
    // allocation count.
    views.clear();
}
BENCHMARK(BM_ChangeFannedOutToBoundViews)->Unit(benchmark::kMicrosecond);

// The same change reaching 5,000 bare listeners of the parameter.
void BM_ChangeToBareParameterListeners(benchmark::State& state)
{
    BenchRig rig;
    if (!rig.Ready(state))
        return;
    const uint32_t id = rig.IdOf("Resonance");
    int64_t notifications = 0;
    std::vector<std::unique_ptr<CountingListener>> listeners;
    for (int i = 0; i < kViews; ++i)
    {
        listeners.push_back(std::make_unique<CountingListener>(notifications));
        // The parameter is given a bare pointer; the vector keeps the ownership.
        rig.mController->FindParam(id)->AddListener(listeners.back().get());
    }
    float value = 0.0f;
    notifications = 0;
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        value = value > 0.5f ? 0.25f : 0.75f;
        rig.mController->SetParamValue(kSourceProgrammatic, id, ParamValue(value));
    }
    ReportPerChange(state, scope, notifications);
    // Each listener is taken off before the vector frees it, or the parameter would be left with
    // pointers to freed objects while the rig shuts down.
    for (auto& listener : listeners)
        rig.mController->FindParam(id)->RemoveListener(listener.get());
}
BENCHMARK(BM_ChangeToBareParameterListeners)->Unit(benchmark::kMicrosecond);

// Listed in the order of the elements in kEnvelopeElement, so a role and the parameter read for it
// share an index.
const std::vector<std::string> kEnvelopeRoles = {"Attack", "Decay", "Sustain", "Release"};

class EnvelopeView : public UI::IViewControlledWithParamList
{
public:
    EnvelopeView(UI::IParameterControllerGenerator* generator, const JuceKelvoraLib::ParamAttributesWithExpectedNames& a)
        : IViewControlledWithParamList(generator, nullptr, a)
    {
    }
    void OnParamValueChanged(uint32_t) override {}
};

const char* const kEnvelopeElement =
    "<envelope><multiple_params param=\"Attack\" title=\"Attack\"/><multiple_params param=\"Decay\" title=\"Decay\"/>"
    "<multiple_params param=\"Sustain\" title=\"Sustain\"/><multiple_params param=\"Release\" title=\"Release\"/>"
    "</envelope>";

// 1,000 widgets read from their elements: the parameter readers, the four controllers and
// the role tables of each, then freed.
void BM_EnvelopeViewsFromMultipleParams(benchmark::State& state)
{
    BenchRig rig;
    if (!rig.Ready(state))
        return;
    Generator generator(*rig.mController);
    UI::SShared shared;
    // Stands in for the builder's name lookup, always in slot 0. The id starts as all ones, so a
    // name that is not found can't pass for parameter 0. It captures the rig by reference and may
    // be used only while the rig lives.
    shared.mGetParamId = [&rig](const std::string&, const std::string& name, bool&) {
        uint32_t id = 0xFFFFFFFFu;
        rig.mController->GetDescProxy().FindSlotParamIdByName(0, name, id);
        return id;
    };
    // The parser works in place, so it needs a writable copy, and the nodes point into that text.
    // Declared before the document, the text outlives it.
    std::string text = kEnvelopeElement;
    XmlTools::Document document;
    document.parse<0>(text.data());
    const XmlTools::Node* element = document.first_node();
    std::vector<std::unique_ptr<EnvelopeView>> views;
    // Done before the scope opens, and clear() keeps the capacity, so the vector's own storage
    // never shows in the count.
    views.reserve(kWidgets);
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        for (int i = 0; i < kWidgets; ++i)
        {
            // The document is parsed once, but the element is read again for each widget, as it
            // would be for 1,000 separate elements.
            const JuceKelvoraLib::SParameterAttribute record =
                UI::ParametersAttributes::ReadMultiParam(element, "envelope", shared);
            views.push_back(std::make_unique<EnvelopeView>(
                &generator,
                JuceKelvoraLib::ParamAttributesWithExpectedNames{kEnvelopeRoles, record.mParamNames, record.mParamIds}));
        }
        // Inside the loop, so destroying the widgets is part of the time.
        views.clear();
    }
    // Divided by the widgets and then by the iterations: 20,000 allocations over 2 passes would
    // read as 10 per widget.
    state.counters["allocations_per_widget"] = benchmark::Counter(
        static_cast<double>(scope.Elapsed().mCount) / kWidgets, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnvelopeViewsFromMultipleParams)->Unit(benchmark::kMillisecond);

// Their 4,000 controllers alone, made and freed.
void BM_EnvelopeControllersAlone(benchmark::State& state)
{
    BenchRig rig;
    if (!rig.Ready(state))
        return;
    Generator generator(*rig.mController);
    std::vector<uint32_t> ids;
    for (const std::string& role : kEnvelopeRoles)
        ids.push_back(rig.IdOf(role));
    std::vector<std::unique_ptr<JuceKelvoraLib::IParameterController>> controllers;
    // Room for 1,000 x 4 controllers, reserved ahead of the scope for the same reason as the views
    // above.
    controllers.reserve(kWidgets * ids.size());
    BenchSupport::AllocationScope scope;
    for (auto _ : state)
    {
        // Without an owner or a view, what remains is the cost of the controllers, to be taken off
        // the figure for whole widgets.
        for (int i = 0; i < kWidgets; ++i)
            for (uint32_t id : ids)
                controllers.emplace_back(generator.CreateParameterController(id, nullptr, nullptr));
        controllers.clear();
    }
    // Counted per widget, that is per four controllers, so that it compares directly with
    // BM_EnvelopeViewsFromMultipleParams.
    state.counters["allocations_per_widget"] = benchmark::Counter(
        static_cast<double>(scope.Elapsed().mCount) / kWidgets, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnvelopeControllersAlone)->Unit(benchmark::kMillisecond);
// A click's gesture (begin, one write, end) through a bound view's controller, which counts
// its open edits, against the same three calls straight on the plug-in's controller.
void BM_ClickGestureThroughTheGuiController(benchmark::State& state)
{
    BenchRig rig;
    if (!rig.Ready(state))
        return;
    Generator generator(*rig.mController);
    int64_t refreshes = 0;
    CountingView view(&generator, rig.IdOf("Cutoff"), refreshes);
    // Borrowed from the view, which must stay alive for the whole loop.
    JuceKelvoraLib::IParameterController* controller = view.GetParamController(UI::kCurrentParamId);
    float value = 0.0f;
    for (auto _ : state)
    {
        value = value > 0.5f ? 0.25f : 0.75f;
        controller->BeginEdit();
        controller->SetValue(value, false);
        controller->EndEdit();
    }
}
BENCHMARK(BM_ClickGestureThroughTheGuiController)->Unit(benchmark::kNanosecond);

// Makes the gesture's calls without the GUI controller in between. A view is bound here as well,
// so the parameter has the same audience in both benchmarks and the difference is the cost of the
// layer itself.
void BM_ClickGestureOnTheBaseController(benchmark::State& state)
{
    BenchRig rig;
    if (!rig.Ready(state))
        return;
    Generator generator(*rig.mController);
    int64_t refreshes = 0;
    const uint32_t id = rig.IdOf("Cutoff");
    CountingView view(&generator, id, refreshes);
    // The cast can't fail, since Generator creates no other controller type. Using the view's own
    // source id makes these calls carry the same source as a gesture made through it.
    const int32_t source =
        dynamic_cast<JucedGuiParamController*>(view.GetParamController(UI::kCurrentParamId))->GetSourceId();
    float value = 0.0f;
    for (auto _ : state)
    {
        value = value > 0.5f ? 0.25f : 0.75f;
        rig.mController->BeginParamEdit(source, id);
        rig.mController->SetParamValue(source, id, ParamValue(value));
        rig.mController->EndParamEdit(source, id);
    }
}
BENCHMARK(BM_ClickGestureOnTheBaseController)->Unit(benchmark::kNanosecond);

constexpr int kLearnWidgets = 500;

// A widget bound to a parameter, with its learn overlay bound to the widget.
struct SLearnWidget
{
    SLearnWidget(Generator& generator, BaseController& controller, uint32_t id, int64_t& refreshes)
        : mView(&generator, id, refreshes)
    {
        // JUCE ignores a repaint request for a component that is hidden or has no area, so both
        // are set or the repaints would cost nothing.
        mWidget.setSize(56, 56);
        mWidget.setVisible(true);
        mView.InitMidiAssignables(&controller.GetMidiAssignmentManager(), &mWidget);
    }
    // Declared before the view, so it is destroyed after it and the overlay's pointer to the
    // widget stays valid throughout the view's life.
    UI::SmartComponent mWidget{"knob"};
    CountingView mView;
};

// One "ParamIdMidiAssignmentChanged" record for every parameter (id all ones) reaching 500
// bound widgets: the controllers' notification, the overlays' setters and their repaints.
void BM_LearnAnnouncementToBoundWidgets(benchmark::State& state)
{
    // JUCE must be running before the first component is made and until the last one is gone, so
    // this comes first.
    juce::ScopedJuceInitialiser_GUI gui;
    BenchRig rig;
    if (!rig.Ready(state))
        return;
    Generator generator(*rig.mController);
    const uint32_t id = rig.IdOf("Cutoff");
    const uint32_t announcement = rig.IdOf("ParamIdMidiAssignmentChanged");
    int64_t refreshes = 0;
    std::vector<std::unique_ptr<SLearnWidget>> widgets;
    for (int i = 0; i < kLearnWidgets; ++i)
        widgets.push_back(std::make_unique<SLearnWidget>(generator, *rig.mController, id, refreshes));
    // The first entry, -1, is the id with all bits set, which addresses every parameter.
    int32_t record[6] = {-1, 0, 0, 0, 0, 0};
    for (auto _ : state)
    {
        // Alternates 7, 9, 7 and so on, so that each announcement differs from the one before and
        // the overlays have something to update.
        record[1] = record[1] == 7 ? 9 : 7;
        // The whole array is passed by address and size, 6 x 4 = 24 bytes.
        rig.mController->SetParamValue(kSourceProgrammatic, announcement, ParamValue(record, sizeof record));
    }
    // Read before the widgets are freed; it shows what the first overlay was left with, as
    // evidence that the announcements arrived.
    state.counters["assigned_controller"] = widgets.front()->mView.GetControlledParams().front().mMidiAssignable.GetAssignedController();
    widgets.clear();
}
BENCHMARK(BM_LearnAnnouncementToBoundWidgets)->Unit(benchmark::kMicrosecond);

// 500 repaint requests of visible components, the least such an announcement can cost.
void BM_RepaintOf500Components(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::vector<std::unique_ptr<juce::Component>> components;
    for (int i = 0; i < kLearnWidgets; ++i)
    {
        // The components have no parent and are not on the desktop, so the loop times the requests
        // and no painting.
        components.push_back(std::make_unique<juce::Component>());
        // The same size as the learn widgets, and visible like them, so that the requests are
        // comparable.
        components.back()->setSize(56, 56);
        components.back()->setVisible(true);
    }
    for (auto _ : state)
        for (auto& component : components)
            component->repaint();
}
BENCHMARK(BM_RepaintOf500Components)->Unit(benchmark::kMicrosecond);
} // namespace
