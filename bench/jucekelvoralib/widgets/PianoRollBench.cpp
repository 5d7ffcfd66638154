// The piano roll against hand-written equivalents: the paint of a 16 x 64 roll with 200 notes
// showing their first value against a plain component filling the same groups, lines and
// note rectangles and drawing the same texts; a playhead update from data blocks against
// copying the block and asking for a repaint; one release that changes one note against the
// single write of the note grid alone.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/widgets/sequencers/PianoRoll.h"
#include "tests/support/StubParameterController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Named, so that the unity batch's other benchmarks keep their own helpers of the same names.
namespace PianoRollBench
{
namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::PianoRoll;

constexpr uint32_t kRows = 16;
constexpr uint32_t kSteps = 64;
// 1024 / 64 and 256 / 16 both give 16, so a cell is 16 x 16 pixels and its edges fall on whole
// pixels.
constexpr int kWidth = 1024;
constexpr int kHeight = 256;
// Both ids must agree with the id list in MakeRoll and the keys of Generator::mDataSizes, because
// the benchmarks look up their stubs by them.
constexpr uint32_t kCurrentId = 2;
constexpr uint32_t kStateId = 4;

// A data parameter holding its bytes; its writes are counted.
class DataStub : public TestStubs::StubParameterController
{
public:
    DataStub(uint32_t id, size_t bytes) : StubParameterController(id), mData(bytes, 0) {}
    // Hands out the stub's own storage without a copy. The pointer holds until mData is
    // reallocated or the stub is destroyed.
    void GetData(const void*& bytes, uint64_t& size) override
    {
        bytes = mData.data();
        size = mData.size();
    }
    bool IsDataParameter() const override { return true; }
    uint64_t GetDataSize() const override { return mData.size(); }
    // Replaces the whole block, so its size follows the last write. A write within the existing
    // capacity reuses the storage, so repeated grid writes of the same size allocate nothing here.
    // Code that copies straight into mData bypasses both counters.
    void SetData(const void* bytes, uint32_t size, bool) override
    {
        mData.assign(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + size);
        ++mWrites;
        mBytesWritten += size;
    }

    std::vector<unsigned char> mData;
    uint64_t mWrites = 0;
    uint64_t mBytesWritten = 0;
};

// Creates the controllers the roll asks for and remembers the data stubs by id, so that the
// benchmarks can fill their blocks and read their write counts. It holds plain pointers and
// deletes nothing: an entry of mData is usable only while its controller lives.
class Generator : public UI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        // An id without a size entry, here id 1, gets the ordinary stub and does not appear in
        // mData.
        const auto found = mDataSizes.find(id);
        if (found == mDataSizes.end())
            return new TestStubs::StubParameterController(id);
        auto* stub = new DataStub(id, found->second);
        mData[id] = stub;
        return stub;
    }
    // Changes the controller's own id only; mData keeps a stub under the id it was created with.
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        controller->mParamId = id;
    }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }

    // One float per row for ids 2 and 3 (16 * 4 = 64 bytes), one per cell for ids 4 and 5 (16 * 64
    // * 4 = 4096 bytes). The benchmarks copy blocks of exactly these sizes into the stubs.
    std::map<uint32_t, size_t> mDataSizes{{2, kRows * 4}, {3, kRows * 4}, {4, kRows * kSteps * 4}, {5, kRows * kSteps * 4}};
    std::map<uint32_t, DataStub*> mData;
};

// 200 notes of one to three steps, with first values spread over 0..1.
std::vector<float> Notes()
{
    std::vector<float> notes(kRows * kSteps, 0.0f);
    for (uint32_t i = 0; i < 200; ++i)
    {
        // Notes go down the 16 rows, then the start moves on by 5 steps: note 37 lands in row 5 at
        // step 10 with length 2. The last start is 12 * 5 = 60, so nothing wraps, and lengths up
        // to 3 fit the spacing of 5, so no two notes share a cell or overlap.
        const uint32_t row = i % kRows;
        const uint32_t step = (i / kRows) * 5 % kSteps;
        // The cell where a note starts holds its length in steps; the cells it runs over stay 0.
        notes[row * kSteps + step] = static_cast<float>(1 + i % 3);
    }
    return notes;
}

// The roll is given the generator's address, so callers declare the generator first and it is
// destroyed after the roll.
std::unique_ptr<PianoRoll> MakeRoll(Generator& generator)
{
    auto roll = std::make_unique<PianoRoll>(
        "roll", &generator, std::vector<uint32_t>{1, 2, 3, 4, 5},
        std::vector<std::string>{"IsRunning", "PositionPointerCurrentStep", "PositionPointerInStep", "SequencerState",
                                 "SequencerParam1State"},
        kRows, kSteps, PianoRoll::SOptions{});
    roll->mAttributes.mShowParamInStep = true;
    roll->setBounds(0, 0, kWidth, kHeight);
    const std::vector<float> notes = Notes();
    // The roll's construction has made the generator create the stubs by now. Looking up an id
    // that was not created would insert a null pointer, so the fill cannot come earlier.
    std::memcpy(generator.mData[kStateId]->mData.data(), notes.data(), notes.size() * sizeof(float));
    std::vector<float> values(kRows * kSteps);
    // Values cycle through 0.00 to 1.00 by cell index: cell 150 gets 150 % 101 = 49, that is 0.49.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i % 101) / 100.0f;
    std::memcpy(generator.mData[5]->mData.data(), values.data(), values.size() * sizeof(float));
    // The copies above went around SetData and notify nobody, so the roll is told by hand that
    // both blocks changed.
    roll->OnParamValueChanged(kStateId);
    roll->OnParamValueChanged(5);
    return roll;
}

// perIteration is the number of operations in one loop pass, which makes the counter a figure per
// paint, update or release. It has to be called after the loop, when the iteration count is final.
void ReportPer(benchmark::State& state, const BenchSupport::AllocationScope& allocations, const char* what,
               double perIteration = 1.0)
{
    state.counters[std::string("allocs/") + what] = static_cast<double>(allocations.Elapsed().mCount) /
                                                    (static_cast<double>(state.iterations()) * perIteration);
}

void BM_PianoRollPaint(benchmark::State& state)
{
    // Declared first so that it is destroyed last: the roll, the image and the graphics context
    // live entirely within JUCE's initialised time.
    juce::ScopedJuceInitialiser_GUI juce;
    Generator generator;
    auto roll = MakeRoll(generator);
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    // Opened after the set-up, so building the roll and the image is not counted. The first paint
    // is counted, as there is no warm-up.
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        roll->PaintBackground(graphics);
    }
    ReportPer(state, allocations, "paint");
}
BENCHMARK(BM_PianoRollPaint);

// The same groups, lines, note rectangles and texts, drawn by hand.
class PlainRoll : public juce::Component
{
public:
    explicit PlainRoll(const PianoRoll& roll) : mRoll(roll) {}
    void paint(juce::Graphics& graphics) override
    {
        const float w = static_cast<float>(kWidth) / kSteps;
        const float h = static_cast<float>(kHeight) / kRows;
        // Sixteen groups of four steps, each 64 pixels wide, filled row by row: 256 rectangles
        // rather than 16 tall columns.
        for (uint32_t group = 0; group < kSteps / 4; ++group)
        {
            graphics.setColour(group % 2 == 0 ? juce::Colour(0xff4c4c4cu) : juce::Colour(0xff545454u));
            for (uint32_t row = 0; row < kRows; ++row)
                graphics.fillRect(juce::Rectangle<float>(4 * w * static_cast<float>(group), h * static_cast<float>(row),
                                                         4 * w, h));
        }
        graphics.setColour(juce::Colour(0xff404040u));
        // Adding 0.5 before the cast rounds to the nearest pixel. With 16-pixel cells it changes
        // nothing (step 3 stays at 48), but it would for a width that does not divide evenly.
        for (uint32_t step = 0; step < kSteps; ++step)
            graphics.fillRect(static_cast<int>(w * static_cast<float>(step) + 0.5f), 0, 1, kHeight);
        for (uint32_t row = 0; row < kRows; ++row)
            graphics.fillRect(0, static_cast<int>(h * static_cast<float>(row) + 0.5f), kWidth, 1);
        // These are the roll's own grids, not the stubs' bytes, so they hold the notes only after
        // the notices sent in MakeRoll.
        const std::vector<float>& notes = mRoll.GetNotes().mValues;
        const std::vector<float>& values = mRoll.GetParam1().mValues;
        graphics.setFont(juce::Font(12.0f));
        for (uint32_t row = 0; row < kRows; ++row)
            for (uint32_t step = 0; step < kSteps; ++step)
            {
                const float length = notes[row * kSteps + step];
                if (length <= 0.0f)
                    continue;
                const float x = w * static_cast<float>(step);
                const float y = h * static_cast<float>(row);
                graphics.setColour(juce::Colour(0xff202020u));
                // The 0.05 taken off the length leaves a gap before the next cell: a note of
                // length 2 is 1.95 * 16 = 31.2 pixels wide and 15.2 high.
                graphics.fillRect(juce::Rectangle<float>(x, y + 0.025f * h, (length - 0.05f) * w, 0.95f * h));
                // Halves round away from zero, and a 0 draws no text. In row 0 the note at step 45
                // holds 0.45 and stays blank, while the one at step 50 holds 0.50 and shows 1.
                const long shown = std::lround(values[row * kSteps + step]);
                if (shown == 0)
                    continue;
                graphics.setColour(juce::Colours::white);
                graphics.drawText(std::to_string(shown),
                                  juce::Rectangle<int>(static_cast<int>(x + 0.1f * w), static_cast<int>(y),
                                                       static_cast<int>(0.8f * (length - 0.05f) * w),
                                                       static_cast<int>(0.95f * h)),
                                  juce::Justification::centred, true);
            }
    }

private:
    const PianoRoll& mRoll;
};

void BM_PlainRollPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Generator generator;
    // Here the roll is only the source of the two grids; it is not painted.
    auto roll = MakeRoll(generator);
    PlainRoll plain(*roll);
    plain.setBounds(0, 0, kWidth, kHeight);
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        plain.paint(graphics);
    }
    ReportPer(state, allocations, "paint");
}
BENCHMARK(BM_PlainRollPaint);

// 50 blocks of per-row current steps, each differing from the one before.
std::vector<std::vector<float>> PlayheadBlocks()
{
    std::vector<std::vector<float>> blocks(50, std::vector<float>(kRows));
    // Row r of block i holds (i + r) % 64, so only row 15 of block 49 wraps to 0. Going from block
    // 49 back to block 0 on the next pass changes the rows too, so no update repeats the one
    // before.
    for (size_t i = 0; i < blocks.size(); ++i)
        for (uint32_t row = 0; row < kRows; ++row)
            blocks[i][row] = static_cast<float>((i + row) % kSteps);
    return blocks;
}

void BM_PianoRollPlayheadUpdates(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Generator generator;
    auto roll = MakeRoll(generator);
    const std::vector<std::vector<float>> blocks = PlayheadBlocks();
    DataStub& current = *generator.mData[kCurrentId];
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        for (const std::vector<float>& block : blocks)
        {
            // Copied directly into the stub's storage, which keeps the cost of SetData out of the
            // measurement.
            std::memcpy(current.mData.data(), block.data(), block.size() * sizeof(float));
            roll->OnParamValueChanged(kCurrentId);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(blocks.size()));
    ReportPer(state, allocations, "update", static_cast<double>(blocks.size()));
}
BENCHMARK(BM_PianoRollPlayheadUpdates);

void BM_PlainPlayheadUpdates(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component plain;
    plain.setBounds(0, 0, kWidth, kHeight);
    std::vector<float> steps(kRows);
    const std::vector<std::vector<float>> blocks = PlayheadBlocks();
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        for (const std::vector<float>& block : blocks)
        {
            std::memcpy(steps.data(), block.data(), block.size() * sizeof(float));
            plain.repaint();
            // Nothing else reads the copied steps, so without this the compiler could drop the
            // copy.
            benchmark::DoNotOptimize(steps.data());
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(blocks.size()));
    ReportPer(state, allocations, "update", static_cast<double>(blocks.size()));
}
BENCHMARK(BM_PlainPlayheadUpdates);

// The current and the mouse-down position are the same and the drag flag is false, so the event
// describes a click in place, in the component's coordinates.
juce::MouseEvent Click(juce::Component& component, juce::Point<float> at, int mods)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(mods), 0.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(), at,
                            juce::Time::getCurrentTime(), 1, false);
}

// A left click places a note on an empty cell, a right click takes it away again: each
// release changes one note.
void BM_PianoRollRelease(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Generator generator;
    auto roll = MakeRoll(generator);
    // This is the point (56, 8), the middle of step 3 in row 0. That row's first note covers step
    // 0 alone and the next starts at step 5, so the cell is empty; a change to Notes() has to keep
    // it so.
    const juce::Point<float> cell(static_cast<float>(kWidth) / kSteps * 3.5f, static_cast<float>(kHeight) / kRows * 0.5f);
    DataStub& notes = *generator.mData[kStateId];
    // Sums over the data stubs, so a release that also wrote another block would raise the figure.
    // The ordinary stub of id 1 is not included.
    const auto allWrites = [&] {
        uint64_t writes = 0;
        for (const auto& entry : generator.mData)
            writes += entry.second->mWrites;
        return writes;
    };
    const uint64_t writesBefore = allWrites();
    const uint64_t bytesBefore = notes.mBytesWritten;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Placing and then removing the note brings the grid back to its starting state, so the
        // next pass finds the cell empty again.
        for (int mods : {int(juce::ModifierKeys::leftButtonModifier), int(juce::ModifierKeys::rightButtonModifier)})
        {
            roll->mouseDown(Click(*roll, cell, mods));
            roll->mouseUp(Click(*roll, cell, mods));
        }
    }
    const auto releases = static_cast<double>(state.iterations()) * 2.0;
    state.counters["SetData/release"] = static_cast<double>(allWrites() - writesBefore) / releases;
    state.counters["noteBytes/release"] = static_cast<double>(notes.mBytesWritten - bytesBefore) / releases;
    ReportPer(state, allocations, "release", 2.0);
}
BENCHMARK(BM_PianoRollRelease);

void BM_NoteGridSetDataAlone(benchmark::State& state)
{
    // Already 4096 bytes long, so the writes in the loop overwrite the block in place.
    DataStub notes(kStateId, kRows * kSteps * 4);
    const std::vector<float> grid = Notes();
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        notes.SetData(grid.data(), static_cast<uint32_t>(grid.size() * sizeof(float)), false);
    state.counters["bytes/write"] = static_cast<double>(notes.mBytesWritten) / static_cast<double>(state.iterations());
    ReportPer(state, allocations, "write");
}
BENCHMARK(BM_NoteGridSetDataAlone);
} // namespace
} // namespace PianoRollBench
