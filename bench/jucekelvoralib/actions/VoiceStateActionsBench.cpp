// The A/B comparison over 5,000 parameters, 10 of them 4 KiB data: its construction with the
// first state read, and one switch, each against a hand-written loop that reads and writes
// the same values through the same controllers. The exclusive combo-box bits recomputed from
// 8 parameters over 8 menus of 32 items, against updating the two bits that one change moves.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/actions/localpresets/ABComparison.h"
#include "jucekelvoralib/src/actions/links/ExclusiveComboboxValue.h"
#include "jucekelvoralib/src/widgets/controls/IComboboxItems.h"
#include "tests/support/StubParameterController.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;

// With a data parameter at every 500th id, the ids 0, 500 and so on up to 4500 carry data, 10 in
// all.
constexpr uint32_t kParams = 5000;
constexpr uint32_t kDataEvery = 500;
constexpr size_t kDataBytes = 4096;

// Values and data held apart from the controllers, as the parameter model holds them.
struct SModel
{
    // Indexed directly by id, so it covers ids 0 to 4999. The benchmarks add one more element for
    // the view parameter, whose id is 5000.
    std::vector<float> mValues = std::vector<float>(kParams, 0.5f);
    std::map<uint32_t, std::vector<uint8_t>> mData;
    SModel()
    {
        // Each block is filled with the low byte of its id, for example 244 for id 500.
        for (uint32_t id = 0; id < kParams; id += kDataEvery)
            mData[id] = std::vector<uint8_t>(kDataBytes, static_cast<uint8_t>(id));
    }
};

// Keeps no value of its own: it looks up the model by its current id each time. Two controllers
// with the same id therefore see the same value, and changing the id moves the controller to
// another entry.
class ModelController : public TestStubs::StubParameterController
{
public:
    ModelController(SModel& model, uint32_t id) : StubParameterController(id), mModel(model) {}
    // The index is not checked, so the id must be below the size of the value list.
    float GetValue() override { return mModel.mValues[mParamId]; }
    void SetValue(float value, bool) override { mModel.mValues[mParamId] = value; }
    // Being data is decided by an entry in the map, so each call is a tree search; the comparison
    // and the hand-written loops both pay for it through this class.
    bool IsDataParameter() const override { return mModel.mData.count(mParamId) != 0; }
    // Throws for an id without data. The pointer refers to the model's own vector and holds until
    // that data is written again.
    void GetData(const void*& bytes, uint64_t& size) override
    {
        const std::vector<uint8_t>& data = mModel.mData.at(mParamId);
        bytes = data.data();
        size = data.size();
    }
    void SetData(const void* bytes, uint32_t size, bool) override
    {
        // The source must not lie in the vector being assigned. With an unchanged size of 4096
        // bytes the existing buffer is reused.
        const auto* begin = static_cast<const uint8_t*>(bytes);
        mModel.mData[mParamId].assign(begin, begin + size);
    }

private:
    // A reference, so the model has to outlive its controllers; every benchmark declares it first.
    SModel& mModel;
};

class ModelGenerator : public IParameterControllerGenerator
{
public:
    explicit ModelGenerator(SModel& model) : mModel(model) {}
    IParameterController* CreateParameterController(uint32_t id, SmartComponent*, IViewControlled*) override
    {
        return new ModelController(mModel, id);
    }
    // Changing the id is all it takes, since the controller keeps no copy of the value.
    void RebindParameterController(IParameterController* controller, uint32_t id) override { controller->mParamId = id; }
    IPresetManager* GetPresetManager() override { return nullptr; }

private:
    SModel& mModel;
};

// Returns 5001 ids with the view parameter last, behind the parameters to compare.
std::vector<uint32_t> ComparedIds()
{
    std::vector<uint32_t> ids;
    for (uint32_t id = 0; id < kParams; ++id)
        ids.push_back(id);
    ids.push_back(kParams); // the view parameter
    return ids;
}

// Reports bytes as well as allocations, since a few 4 KiB blocks weigh more than many small nodes.
void ReportMemory(benchmark::State& state, const BenchSupport::AllocationScope& allocations)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/op"] = static_cast<double>(allocations.Elapsed().mCount) / iterations;
    state.counters["bytes/op"] = static_cast<double>(allocations.Elapsed().mBytes) / iterations;
}

void BM_ABComparisonBuild5000(benchmark::State& state)
{
    SModel model;
    // Gives id 5000, the view parameter, an element of its own; without it the controller for that
    // id would index past the end.
    model.mValues.push_back(0.0f);
    ModelGenerator generator(model);
    const std::vector<uint32_t> ids = ComparedIds();
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Built anew in each iteration, so its destruction is measured together with its
        // construction.
        ABComparison ab("ab", &generator, ids);
        // Takes the first reading of the states, which is why it belongs to the measured part.
        ab.onAllGUILoaded();
        benchmark::DoNotOptimize(ab.GetOtherValues().size());
    }
    ReportMemory(state, allocations);
}
BENCHMARK(BM_ABComparisonBuild5000)->Unit(benchmark::kMillisecond);

// The same controllers made and both states read into plain arrays.
void BM_ReadStatesByHand5000(benchmark::State& state)
{
    SModel model;
    model.mValues.push_back(0.0f);
    ModelGenerator generator(model);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<IParameterController>> controllers;
        std::vector<float> current(kParams), other(kParams);
        std::map<uint32_t, std::vector<uint8_t>> data, otherData;
        // Runs up to and including 5000, so the view parameter gets a controller here too, as in
        // the comparison; the reading loop below stops before it.
        for (uint32_t id = 0; id <= kParams; ++id)
            controllers.emplace_back(generator.CreateParameterController(id, nullptr, nullptr));
        for (uint32_t id = 0; id < kParams; ++id)
        {
            if (controllers[id]->IsDataParameter())
            {
                const void* bytes = nullptr;
                uint64_t size = 0;
                controllers[id]->GetData(bytes, size);
                // The bytes are copied once for each state. With 10 data parameters of 4096 bytes,
                // that is 81,920 bytes in every iteration.
                const auto* begin = static_cast<const uint8_t*>(bytes);
                data[id].assign(begin, begin + size);
                otherData[id] = data[id];
            }
            else
                current[id] = other[id] = controllers[id]->GetValue();
        }
        benchmark::DoNotOptimize(other.data());
    }
    ReportMemory(state, allocations);
}
BENCHMARK(BM_ReadStatesByHand5000)->Unit(benchmark::kMillisecond);

// Every value differs between the two states.
void BM_ABComparisonSwitch5000(benchmark::State& state)
{
    SModel model;
    model.mValues.push_back(0.0f);
    ModelGenerator generator(model);
    ABComparison ab("ab", &generator, ComparedIds());
    ab.onAllGUILoaded();
    // Written straight into the model, past the controllers, so nobody is told. The other state
    // keeps the 0.5 read when loading, and the data bytes are left as they were.
    for (float& value : model.mValues)
        value = 0.25f;
    // Reports each change by hand, so the comparison takes up 0.25 as the current value before
    // switching starts.
    for (uint32_t id = 0; id < kParams; ++id)
        ab.OnParamValueChanged(id);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        ab.SwitchStates();
    ReportMemory(state, allocations);
}
BENCHMARK(BM_ABComparisonSwitch5000)->Unit(benchmark::kMicrosecond);

void BM_SwitchByHand5000(benchmark::State& state)
{
    SModel model;
    model.mValues.push_back(0.0f);
    ModelGenerator generator(model);
    std::vector<std::unique_ptr<IParameterController>> controllers;
    for (uint32_t id = 0; id < kParams; ++id)
        controllers.emplace_back(generator.CreateParameterController(id, nullptr, nullptr));
    // The model holds 0.5, so each value differs at every switch and the test for equality never
    // saves a write. The data starts as an equal copy, but it is still written each time.
    std::vector<float> other(kParams, 0.25f);
    std::map<uint32_t, std::vector<uint8_t>> otherData = model.mData;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        for (uint32_t id = 0; id < kParams; ++id)
        {
            if (controllers[id]->IsDataParameter())
            {
                std::vector<uint8_t>& bytes = otherData[id];
                // Saved before the write replaces it. This copy costs one allocation for each data
                // parameter, 10 for a switch; the swap then hands its buffer to the other state
                // and the old one is freed.
                std::vector<uint8_t> previous = model.mData[id];
                controllers[id]->SetData(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
                bytes.swap(previous);
                continue;
            }
            // Read before writing, because it becomes the other state's value. After the first
            // switch the model holds 0.25 and the other state 0.5, and the next one reverses that.
            const float previous = controllers[id]->GetValue();
            if (other[id] != previous)
                controllers[id]->SetValue(other[id], false);
            other[id] = previous;
        }
    }
    ReportMemory(state, allocations);
}
BENCHMARK(BM_SwitchByHand5000)->Unit(benchmark::kMicrosecond);

// ---- Exclusive combo-box bits ----

constexpr int kBoxes = 8;
constexpr int kItems = 32;

// A menu reduced to one disabled flag per item. All 32 start enabled, and the index is used
// unchecked, so it must lie between 0 and 31.
class BitsCombobox : public SmartComponent, public IComboboxItems
{
public:
    explicit BitsCombobox(const std::string& name) : SmartComponent(name), mDisabled(kItems, false) {}
    int32_t GetItemCount() const override { return kItems; }
    void SetItemDisabled(int32_t index, bool disabled) override { mDisabled[static_cast<size_t>(index)] = disabled; }
    int32_t GetParamIdxDisplayed() override { return 0; }
    std::vector<bool> mDisabled;
};

// Holds 32 entries so that the parameter has as many choices as a menu has items. The entries are
// equal, as only their number matters here.
class ItemController : public TestStubs::StubParameterController
{
public:
    explicit ItemController(uint32_t id) : StubParameterController(id) { mItems.assign(kItems, "i"); }
};

// Stands in as the source of controllers and records each one in order of creation, so the
// benchmark can change a parameter that the action made for itself.
class ItemBuilder : public UIBuilder
{
public:
    ItemBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) {}
    IParameterController* CreateParameterController(uint32_t id, SmartComponent*, IViewControlled*) override
    {
        auto* controller = new ItemController(id);
        mControllers.push_back(controller);
        return controller;
    }
    void RebindParameterController(IParameterController* controller, uint32_t id) override { controller->mParamId = id; }
    std::vector<ItemController*> mControllers;
};

void BM_ExclusiveRecompute8x32(benchmark::State& state)
{
    ItemBuilder builder;
    std::vector<std::unique_ptr<BitsCombobox>> boxes;
    std::string element = "<exclusive_combobox>";
    for (int i = 0; i < kBoxes; ++i)
    {
        boxes.push_back(std::make_unique<BitsCombobox>("b" + std::to_string(i)));
        // Registered under the name that the XML gives as the title, so the element "b0" can be
        // matched to this box.
        builder.GetShared().mComponents[boxes.back()->GetName()] = boxes.back().get();
        // Parameters are numbered from 1 and boxes from 0: the first round adds parameter 1 and
        // box "b0", the last parameter 8 and box "b7".
        element += "<multiple_params param=\"" + std::to_string(i + 1) + "\"/><combobox title=\"b" + std::to_string(i) + "\"/>";
    }
    element += "</exclusive_combobox>";
    XmlTools::Document document;
    document.parse<0>(element.data());
    // Declared after the builder and the boxes, so it is destroyed before them.
    std::unique_ptr<ExclusiveComboboxValue> action(
        ExclusiveComboboxValue::Create(document.first_node(), "ex", builder.GetShared()));
    // Valid once the action has been created, because that is what makes the builder produce
    // controllers; on an empty list this would be undefined.
    ItemController* first = builder.mControllers.front();
    int item = 0;
    for (auto _ : state)
    {
        item = (item + 1) % kItems;
        // Maps the item to the range 0 to 1: item 1 becomes 1/31, item 31 becomes 1, and then it
        // starts again at 0. The value is set directly on the controller, so the action has to be
        // notified by the next call.
        first->mValue = static_cast<float>(item) / static_cast<float>(kItems - 1);
        action->OnParamValueChanged(first->mParamId);
    }
}
BENCHMARK(BM_ExclusiveRecompute8x32);

// One parameter leaves one item for another: two bits in each menu.
void BM_ExclusiveOneBitUpdate8x32(benchmark::State& state)
{
    std::vector<std::unique_ptr<BitsCombobox>> boxes;
    for (int i = 0; i < kBoxes; ++i)
        boxes.push_back(std::make_unique<BitsCombobox>("b" + std::to_string(i)));
    int item = 0;
    for (auto _ : state)
    {
        const int previous = item;
        item = (item + 1) % kItems;
        // The old item is enabled and the new one disabled in each of the 8 menus, 16 calls in
        // all. The two differ in every iteration, and the other parameters are not consulted,
        // which is the work this baseline leaves out.
        for (const auto& box : boxes)
        {
            box->SetItemDisabled(previous, false);
            box->SetItemDisabled(item, true);
        }
        benchmark::DoNotOptimize(boxes.data());
    }
}
BENCHMARK(BM_ExclusiveOneBitUpdate8x32);
} // namespace
