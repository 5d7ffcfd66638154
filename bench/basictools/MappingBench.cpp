// Conversion cost of every curve type, and the block form on 512 values with SSE2 against
// plain floats. Each block iteration also copies the 512 fresh positions in (same for both).

#include "basictools/math/mapping/BipolarPolynomialPotardMapping.h"
#include "basictools/math/mapping/ExponentialPotardMapping.h"
#include "basictools/math/mapping/HarmonicMapping.h"
#include "basictools/math/mapping/LinearPotardMapping.h"
#include "basictools/math/mapping/PolynomialPotardMapping.h"
#include "basictools/math/mapping/PotardMapping.h"
#include "basictools/math/mapping/TablePotardMapping.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace MT = MappingTools;

namespace
{
// One row per curve: the type number and the two parameters handed to the PotardMapping
// constructor. What p1 and p2 mean depends on the type; name only labels the benchmarks.
struct CurveType
{
    const char* name;
    uint32_t type;
    float p1;
    float p2;
};

const CurveType kTypes[] = {
    {"LinearUnit", 0, 1, 0.5f},
    {"Linear", 1, 1, 0.5f},
    {"Polynomial", 2, 2.5f, 0.5f},
    {"InvPolynomial", 3, 2.5f, 0.5f},
    {"Exponential", 4, 3, 0.5f},
    {"BipolarExp", 5, 3, 0.5f},
    {"BipolarPolynomial", 6, 2.5f, 0.5f},
    {"VariableCentre", 7, 2, 0.3f},
    {"FixedExponential", 8, 1, 0.5f},
    {"EnvelopeTime", 9, 1, 0.5f},
    {"MixerTime", 10, 1, 0.5f},
    {"VuMeter", 11, 1, 0.5f},
    {"Harmonic", 12, 8, 0.5f},
    {"Reverse", 13, 1, 0.5f},
    {"PiecewiseLinear", 14, 0.2f, 0.5f},
    {"Inverse", 15, 2, 8},
    {"SemiToneToFreq", 16, 440, 13},
};

constexpr size_t kInputs = 1024;
constexpr uint32_t kBlock = 512;

// Evenly spaced positions from 0 to 1 with both ends included, so a count of 5 gives 0, 0.25, 0.5,
// 0.75 and 1. The count must be at least 2, because the step divides by count - 1.
std::vector<float> Positions(size_t count)
{
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = static_cast<float>(i) / static_cast<float>(count - 1);
    return values;
}

MT::PotardMapping TableRecord()
{
    // Static because the returned record holds only a pointer to the table, and the registered
    // benchmarks use it after this function has returned.
    static const MT::TablePotardMapping table({0, 0.5f, 2, 10, 40, 100});
    MT::PotardMapping mapping;
    mapping.curve = &table;
    mapping.min = table.First();
    mapping.max = table.Last();
    return mapping;
}

void ToPlain(benchmark::State& state, MT::PotardMapping mapping)
{
    const std::vector<float> positions = Positions(kInputs);
    size_t i = 0;
    for (auto _ : state)
    {
        // The input changes from one iteration to the next and the result is kept alive, so the
        // compiler can neither fold the conversion to a constant nor drop it.
        benchmark::DoNotOptimize(mapping.ToPlain(positions[i]));
        i = (i + 1) % kInputs;
    }
}

void ToNormalized(benchmark::State& state, MT::PotardMapping mapping)
{
    // The inputs are made by the mapping's own ToPlain before the timed loop, so they are values
    // this curve produces, and making them is not measured.
    std::vector<float> plains = Positions(kInputs);
    for (float& value : plains)
        value = mapping.ToPlain(value);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(mapping.ToNormalized(plains[i]));
        i = (i + 1) % kInputs;
    }
}

template <bool kSse>
void MapBlock(benchmark::State& state, std::shared_ptr<MT::IVectorPotardMapping> curve)
{
    const std::vector<float> positions = Positions(kBlock);
    std::vector<float> values(kBlock);
    for (auto _ : state)
    {
        // The curve converts in place, so without this copy each iteration would take the previous
        // output as its input. The sizes match, so the assignment allocates nothing.
        values = positions;
        if constexpr (kSse)
            curve->MapBlockSse(values.data(), kBlock);
        else
            curve->MapBlockScalar(values.data(), kBlock);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBlock);
}

bool RegisterAll()
{
    for (const CurveType& t : kTypes)
    {
        // The Polynomial row, for example, gives PotardMapping(2, -1, 20, 20000, 2.5, 0.5),
        // registered as ToPlain/Polynomial and ToNormalized/Polynomial.
        const MT::PotardMapping mapping(t.type, -1, 20, 20000, t.p1, t.p2);
        benchmark::RegisterBenchmark((std::string("ToPlain/") + t.name).c_str(), ToPlain, mapping);
        benchmark::RegisterBenchmark((std::string("ToNormalized/") + t.name).c_str(), ToNormalized,
                                     mapping);
    }
    benchmark::RegisterBenchmark("ToPlain/Table", ToPlain, TableRecord());
    benchmark::RegisterBenchmark("ToNormalized/Table", ToNormalized, TableRecord());

    // The parameters repeat those of kTypes and TableRecord, so block and single-value times can
    // be compared. The Sse and Scalar runs share one curve object, which the shared_ptr keeps
    // alive until they run.
    const std::pair<const char*, std::shared_ptr<MT::IVectorPotardMapping>> blockCurves[] = {
        {"Reverse", std::make_shared<MT::ReversePotardMapping>()},
        {"Polynomial", std::make_shared<MT::PolynomialPotardMapping>(2.5f)},
        {"InvPolynomial", std::make_shared<MT::InvPolynomialPotardMapping>(2.5f)},
        {"Exponential", std::make_shared<MT::ExponentialPotardMapping>(3.0f)},
        {"BipolarExp", std::make_shared<MT::BipolarExpPotardMapping>(3.0f)},
        {"VariableCentre",
         std::make_shared<MT::BipolarVariableCenterInvPowPotardMapping>(2.0f, 0.3f)},
        {"Harmonic", std::make_shared<MT::HarmonicMapping>(8.0f)},
        {"Table",
         std::make_shared<MT::TablePotardMapping>(std::vector<float>{0, 0.5f, 2, 10, 40, 100})},
    };
    for (const auto& [name, curve] : blockCurves)
    {
        benchmark::RegisterBenchmark((std::string("MapBlock512/Sse/") + name).c_str(),
                                     MapBlock<true>, curve);
        benchmark::RegisterBenchmark((std::string("MapBlock512/Scalar/") + name).c_str(),
                                     MapBlock<false>, curve);
    }
    return true;
}

// Initialising this constant registers the benchmarks before main runs the library: two for each
// of the 17 types, two for the table and two for each of the 8 block curves, 52 in all.
const bool kRegistered = RegisterAll();
} // namespace
