// A block change of the block selector over 40 widgets binding 300 parameters, against the
// same 300 rebinds written by hand; and a copy plus paste of 16 blocks of 64 values through
// the parameter copier, against a plain loop of reads and writes over the same controllers.
// Both count their allocations. A swap of two of 16 blocks of 64 parameters (4 of them
// data) through the block modifier, against the reads then writes of a plain loop.

#include "bench/jucekelvoralib/widgets/StubControllerGenerator.h"
#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/actions/paramblocks/ParamBlockModifier.h"
#include "jucekelvoralib/src/actions/paramblocks/ParamBlockSelector.h"
#include "jucekelvoralib/src/actions/paramblocks/ParamCopier.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;

// Block 0 takes ids 1000 to 1299 and block 1 takes 1300 to 1599, so moving a widget to the other
// block means adding or subtracting 300.
constexpr uint32_t kFirst = 1000, kBlockParams = 300;
constexpr int kWidgets = 40;
constexpr int32_t kCopyBlocks = 16, kCopyValues = 64;

// A widget that binds a list of ids and does nothing when a value changes, which keeps repaint or
// update work of the widget's own out of the figures.
class BlockView : public SmartComponent, public IViewControlled
{
public:
    BlockView(const std::string& name, IParameterControllerGenerator* generator, std::vector<uint32_t> ids)
        : SmartComponent(name), IViewControlled(generator, ids, this)
    {
    }
    void OnParamValueChanged(uint32_t) override {}
};

// Has to be called right after the measured loop, since the scope counts everything from its
// construction on. The total is divided by the iterations, so a one-time allocation in the loop
// fades towards zero in a long run.
void ReportPer(benchmark::State& state, const BenchSupport::AllocationScope& allocations, const char* what)
{
    state.counters[std::string("allocs/") + what] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}

// 40 widgets of 7 or 8 parameters: 300 ids of block 0.
struct SWidgets
{
    // The first 20 widgets take 8 ids each and the other 20 take 7, which makes 160 + 140 = 300.
    // Ids run on without gaps: widget 0 holds 1000 to 1007 and widget 20 starts at 1160.
    SWidgets()
    {
        uint32_t id = kFirst;
        for (int w = 0; w < kWidgets; ++w)
        {
            std::vector<uint32_t> ids;
            for (int k = 0; k < (w < 20 ? 8 : 7); ++k)
                ids.push_back(id++);
            mViews.push_back(std::make_unique<BlockView>("w" + std::to_string(w), &mGenerator, ids));
        }
    }
    // Declared before the views, which are given its address, so that it is destroyed after them.
    BenchSupport::StubControllerGenerator mGenerator;
    std::vector<std::unique_ptr<BlockView>> mViews;
};

void BM_BlockSelectorChangeOf300Params(benchmark::State& state)
{
    SWidgets widgets;
    ParamBlockSelector selector("sel", &widgets.mGenerator, 1, {{kFirst, kBlockParams, "B"}});
    // One view fills all three pointer arguments, since it is both the component and the holder of
    // the bound parameters.
    for (auto& view : widgets.mViews)
        selector.AddTarget(view->getName().toStdString(), view.get(), view.get(), view.get());
    int32_t block = 0;
    BenchSupport::AllocationScope allocations;
    // The index alternates 1, 0, 1, 0, so no two successive calls ask for the same block and each
    // one has to move all the bindings.
    for (auto _ : state)
        selector.SelectBlockIndex(block = 1 - block);
    ReportPer(state, allocations, "change");
    benchmark::DoNotOptimize(widgets.mViews.front()->GetControlledParams().front().mParamId);
}
BENCHMARK(BM_BlockSelectorChangeOf300Params);

void BM_HandWritten300Rebinds(benchmark::State& state)
{
    SWidgets widgets;
    int32_t block = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        block = 1 - block;
        // Signed, because the way back is a subtraction: the first parameter goes from 1000 to
        // 1300 with +300 and back to 1000 with -300. The new id is derived from the id the
        // controller holds at that moment, so the rebind must store it there for the next
        // iteration to start from the right place.
        const int32_t offset = (block == 1 ? 1 : -1) * static_cast<int32_t>(kBlockParams);
        for (auto& view : widgets.mViews)
            for (const SControlledParam& param : view->GetControlledParams())
                widgets.mGenerator.RebindParameterController(param.mController,
                                                             static_cast<uint32_t>(static_cast<int32_t>(param.mController->mParamId) + offset));
    }
    ReportPer(state, allocations, "change");
}
BENCHMARK(BM_HandWritten300Rebinds);

// Builds 1041 ids in a fixed order: 16 ids from 10 to 25, one for each block, then the 1024 values
// from 1000 to 2023, then id 5. The hand-written loop depends on this order, as it finds the
// values by position, starting at index 16.
std::vector<uint32_t> CopierIds()
{
    std::vector<uint32_t> ids;
    for (int32_t s = 0; s < kCopyBlocks; ++s)
        ids.push_back(10 + static_cast<uint32_t>(s));
    for (int32_t i = 0; i < kCopyBlocks * kCopyValues; ++i)
        ids.push_back(kFirst + static_cast<uint32_t>(i));
    ids.push_back(5);
    return ids;
}

void BM_CopierCopyAndPaste16Blocks(benchmark::State& state)
{
    BenchSupport::StubControllerGenerator generator;
    ParamCopier copier("copier", &generator, CopierIds(), kCopyBlocks, kCopyValues, {});
    // Switches on the parameter of every block, ids 10 to 25, before the scope opens, so that
    // these writes are not counted.
    for (int32_t s = 0; s < kCopyBlocks; ++s)
        copier.GetParamController(10 + static_cast<uint32_t>(s))->SetValue(1.0f, false);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // The copy comes first because the paste writes what it took. Pasting at index 0 puts the
        // values back where they came from, so every iteration starts from the same state.
        copier.Copy(false);
        copier.PasteAtIndex(0, false);
    }
    ReportPer(state, allocations, "paste");
    // A copy and a paste of one value together count as one item, 1024 for each iteration.
    state.SetItemsProcessed(state.iterations() * kCopyBlocks * kCopyValues);
}
BENCHMARK(BM_CopierCopyAndPaste16Blocks);

void BM_HandWrittenCopyAndPaste16Blocks(benchmark::State& state)
{
    BenchSupport::StubControllerGenerator generator;
    BlockView view("view", &generator, CopierIds());
    // Collected once, ahead of the loop, so the baseline pays for the reads and writes and not for
    // walking the view's parameter list.
    std::vector<IParameterController*> controllers;
    for (const SControlledParam& param : view.GetControlledParams())
        controllers.push_back(param.mController);
    // Sized before the scope opens; the loop then only overwrites its 1024 elements.
    std::vector<float> clipboard(static_cast<size_t>(kCopyBlocks * kCopyValues));
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Index 16 + i skips the block parameters, so i = 0 is id 1000 and i = 1023 is id 2023 at
        // index 1039. The last entry, id 5 at index 1040, is not touched. All reads finish before
        // the first write, as with a real clipboard.
        for (size_t i = 0; i < clipboard.size(); ++i)
            clipboard[i] = controllers[kCopyBlocks + i]->GetValue();
        for (size_t i = 0; i < clipboard.size(); ++i)
            controllers[kCopyBlocks + i]->SetValue(clipboard[i], true);
    }
    ReportPer(state, allocations, "paste");
    state.SetItemsProcessed(state.iterations() * kCopyBlocks * kCopyValues);
}
BENCHMARK(BM_HandWrittenCopyAndPaste16Blocks);

// With 64 ids to a block, block 15 starts at id 1000 + 15 * 64 = 1960 and ends at 2023.
constexpr int32_t kSwapBlocks = 16;
constexpr uint32_t kSwapSize = 64, kSwapDataPerBlock = 4, kSwapDataBytes = 32;

// The last four parameters of every block hold 32 bytes.
class SwapController : public TestStubs::StubParameterController
{
public:
    // The buffer is made for value parameters too; the flag decides whether it is handed out. The
    // first byte is the low byte of the id, so the two swapped blocks start with different
    // contents: id 1060 gives 36 and id 2020 gives 228.
    SwapController(uint32_t id, bool data) : StubParameterController(id), mIsData(data), mBytes(kSwapDataBytes, 0)
    {
        mBytes[0] = static_cast<uint8_t>(id);
    }
    bool IsDataParameter() const override { return mIsData; }
    // Hands out a pointer into the controller's own buffer, not a copy. A caller that needs the
    // bytes after the next SetData on this controller has to copy them first.
    void GetData(const void*& bytes, uint64_t& size) override
    {
        if (!mIsData)
            return StubParameterController::GetData(bytes, size);
        bytes = mBytes.data();
        size = mBytes.size();
    }
    void SetData(const void* bytes, uint32_t size, bool) override
    {
        // Resizing to the size already held does not allocate, so repeated swaps of 32 bytes add
        // nothing to the count here. An empty write skips the copy, as its source pointer may be
        // null.
        mBytes.resize(size);
        if (size != 0)
            std::memcpy(mBytes.data(), bytes, size);
    }

private:
    bool mIsData;
    std::vector<uint8_t> mBytes;
};

class SwapGenerator : public BenchSupport::StubControllerGenerator
{
public:
    // Positions 60 to 63 of each block become data parameters: id 1059 gives 59 and is a value, id
    // 1060 gives 60 and is data, and id 1064 gives 0 and begins the next block with a value.
    IParameterController* CreateParameterController(uint32_t id, SmartComponent*, IViewControlled*) override
    {
        return new SwapController(id, (id - kFirst) % kSwapSize >= kSwapSize - kSwapDataPerBlock);
    }
};

void BM_ModifierSwap16x64(benchmark::State& state)
{
    SwapGenerator generator;
    // One description of the first block is enough; the modifier is told separately that it
    // repeats 16 times.
    ParamBlockModifier::SBlock block;
    block.mFirst = kFirst;
    block.mSize = kSwapSize;
    ParamBlockModifier modifier("mod", &generator, {block}, kSwapBlocks);
    BenchSupport::AllocationScope allocations;
    // The same two blocks are swapped each time, so after every second iteration the parameters
    // are back where they began.
    for (auto _ : state)
        modifier.SwapBlock(0, kSwapBlocks - 1);
    ReportPer(state, allocations, "swap");
    // Both sides count, so one swap is 128 items.
    state.SetItemsProcessed(state.iterations() * kSwapSize * 2);
}
BENCHMARK(BM_ModifierSwap16x64);

void BM_HandWrittenSwap16x64(benchmark::State& state)
{
    SwapGenerator generator;
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < kSwapSize * kSwapBlocks; ++i)
        ids.push_back(kFirst + i);
    BlockView view("view", &generator, ids);
    // Paired by position: left[k] is id 1000 + k and right[k] is id 1960 + k, found at index 960 +
    // k of the view.
    std::vector<IParameterController*> left, right;
    for (uint32_t k = 0; k < kSwapSize; ++k)
    {
        left.push_back(view.GetControlledParams()[k].mController);
        right.push_back(view.GetControlledParams()[(kSwapBlocks - 1) * kSwapSize + k].mController);
    }
    std::vector<float> leftValues(kSwapSize), rightValues(kSwapSize);
    // These start empty, so the first iteration allocates the 8 data buffers inside the scope;
    // later ones reuse their capacity.
    std::vector<std::vector<uint8_t>> leftData(kSwapSize), rightData(kSwapSize);
    // Copies the bytes out, because the pointer from GetData refers to the buffer that the write
    // phase is about to replace.
    const auto read = [](IParameterController* controller, std::vector<uint8_t>& into) {
        const void* bytes = nullptr;
        uint64_t size = 0;
        controller->GetData(bytes, size);
        const auto* begin = static_cast<const uint8_t*>(bytes);
        into.assign(begin, begin + size);
    };
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Both blocks are read completely before anything is written, otherwise the right side
        // would receive values already overwritten on the left. Testing the left controller is
        // enough, since position k has the same kind in every block.
        for (uint32_t k = 0; k < kSwapSize; ++k)
            if (left[k]->IsDataParameter())
            {
                read(left[k], leftData[k]);
                read(right[k], rightData[k]);
            }
            else
            {
                leftValues[k] = left[k]->GetValue();
                rightValues[k] = right[k]->GetValue();
            }
        for (uint32_t k = 0; k < kSwapSize; ++k)
            if (left[k]->IsDataParameter())
            {
                left[k]->SetData(rightData[k].data(), static_cast<uint32_t>(rightData[k].size()), false);
                right[k]->SetData(leftData[k].data(), static_cast<uint32_t>(leftData[k].size()), false);
            }
            else
            {
                left[k]->SetValue(rightValues[k], false);
                right[k]->SetValue(leftValues[k], false);
            }
    }
    ReportPer(state, allocations, "swap");
    state.SetItemsProcessed(state.iterations() * kSwapSize * 2);
}
BENCHMARK(BM_HandWrittenSwap16x64);
} // namespace
