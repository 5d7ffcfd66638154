// Patch cables: one 25 ms animation tick of 16 showing cables (the rope's update and the
// redraw check of each) against a hand-written loop over 16 x 40 contiguous particles doing
// the same two force passes and the position pass, heap allocations counted per tick; then
// the area a swaying cable repaints per tick against the full-bounds repaint of a plain
// component of the manager's size, and the ticks until a settled cable stops repainting; and a
// drag event on the dragged cable (its loose end moved and its drawing renewed) against moving
// a 40-point juce::Path by hand.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/widgets/cables/CableRope.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using JuceKelvoraLib::CableRope;
using JuceKelvoraLib::Physics;

constexpr int kCables = 16;
constexpr int kTickMs = 25;
constexpr int kManagerW = 400;
constexpr int kManagerH = 300;

struct SCableBay
{
    explicit SCableBay(const Physics& physics) : mPhysics(physics)
    {
        mParent.setBounds(0, 0, kManagerW, kManagerH);
        for (int i = 0; i < kCables; ++i)
        {
            mCables.push_back(std::make_unique<CableRope>("cable", &mPhysics, 10, 10 + 15 * i, 380, 40 + 10 * i));
            mParent.addAndMakeVisible(mCables.back()->GetStyle());
            mCables.back()->SetColour(juce::Colour(0xFF3060C0u));
        }
    }
    int Tick()
    {
        mNow += kTickMs;
        int redrawn = 0;
        for (auto& cable : mCables)
        {
            cable->Update(mNow);
            redrawn += cable->UpdateDrawing() ? 1 : 0;
        }
        return redrawn;
    }

    Physics mPhysics;
    juce::Component mParent;
    std::vector<std::unique_ptr<CableRope>> mCables;
    int64_t mNow = 1000;
};

void BM_CableTick16Showing(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SCableBay bay{Physics()};
    bay.Tick(); // the first tick's 100 sub-steps
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(bay.Tick());
    state.counters["allocs/tick"] = static_cast<double>(allocations.Elapsed().mCount) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_CableTick16Showing);

// The same sub-steps by hand: 16 x 40 particles in one array, two force passes, one position
// pass, the 2 sub-steps a 25 ms tick gives.
struct SHandParticle
{
    double x, y, vx, vy;
};

void BM_CableTick16HandLoop(benchmark::State& state)
{
    constexpr int kN = 40;
    const Physics physics;
    std::vector<SHandParticle> particles(static_cast<size_t>(kCables * kN));
    for (int c = 0; c < kCables; ++c)
        for (int i = 0; i < kN; ++i)
            particles[static_cast<size_t>(c * kN + i)] = {10 + 370.0 * i / (kN - 1), 10 + 15.0 * c + 30.0 * i / (kN - 1), 0, 0};
    const double invMass = 1 / physics.mMass;
    for (auto _ : state)
    {
        const int steps = 2; // trunc(25 ms x 0.1)
        for (int step = 0; step < steps; ++step)
        {
            for (int pass = 0; pass < 2; ++pass)
                for (int c = 0; c < kCables; ++c)
                {
                    SHandParticle* p = &particles[static_cast<size_t>(c * kN)];
                    for (int i = 1; i < kN - 1; ++i)
                    {
                        double fx = physics.mSpringStrength * (p[i - 1].x - p[i].x + p[i + 1].x - p[i].x);
                        double fy = physics.mSpringStrength * (p[i - 1].y - p[i].y + p[i + 1].y - p[i].y);
                        fx -= physics.mAirDamping * p[i].vx;
                        fy -= physics.mAirDamping * p[i].vy - physics.mGravity * physics.mMass;
                        const double r = physics.mFingerSize *
                                         std::sqrt(std::abs(p[i - 1].x - p[i + 1].x) + std::abs(p[i - 1].y - p[i + 1].y));
                        const double ax = p[i].x - physics.mFingerX;
                        const double ay = p[i].y - physics.mFingerY;
                        const double d = std::sqrt(ax * ax + ay * ay);
                        if (d < r && d * d > 1e-25)
                        {
                            const double push = physics.mFingerStrength * (1 - d / r) / d;
                            fx += push * ax;
                            fy += push * ay;
                        }
                        p[i].vx += physics.mTimeStep * invMass * fx;
                        p[i].vy += physics.mTimeStep * invMass * fy;
                    }
                }
            for (SHandParticle& p : particles)
            {
                p.x += physics.mTimeStep * p.vx;
                p.y += physics.mTimeStep * p.vy;
            }
        }
        benchmark::DoNotOptimize(particles.data());
    }
}
BENCHMARK(BM_CableTick16HandLoop);

// One cable pushed by a pointer sweeping across it: the repainted area per tick against the
// manager's full bounds; then how many ticks a cable left alone redraws before it stops.
void BM_CableRepaintArea(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Physics physics;
    double area = 0;
    int ticks = 0;
    int settleTicks = 0;
    for (auto _ : state)
    {
        SCableBay bay(physics);
        CableRope& cable = *bay.mCables.front();
        bay.mCables.resize(1);
        bay.Tick();
        for (int i = 0; i < 40; ++i)
        {
            bay.mPhysics.mFingerX = 20 + 9.0 * i;
            bay.mPhysics.mFingerY = 30;
            if (bay.Tick() != 0)
                area += cable.GetStyle().GetLastDirty().getWidth() * cable.GetStyle().GetLastDirty().getHeight();
            ++ticks;
        }
        bay.mPhysics.mFingerX = -1000;
        int quiet = 0;
        int settle = 0;
        while (quiet < 16 && settle < 4000)
        {
            quiet = bay.Tick() != 0 ? 0 : quiet + 1;
            ++settle;
        }
        settleTicks += settle - quiet;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["px/tick"] = area / ticks;
    state.counters["px/full"] = kManagerW * kManagerH;
    state.counters["ticks-to-settle"] = settleTicks / runs;
}
BENCHMARK(BM_CableRepaintArea)->Iterations(5);
constexpr int kDragEvents = 200;

// The pointer's path across the manager: 200 events from left to right with a small wave.
juce::Point<int> DragPoint(int event)
{
    return {10 + (370 * event) / kDragEvents, 150 + static_cast<int>(40.0 * std::sin(event * 0.1))};
}

void BM_CableDragEvent(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Physics physics;
    juce::Component parent;
    parent.setBounds(0, 0, kManagerW, kManagerH);
    // The loose end of a patched cable, pulled from its output.
    CableRope cable("Current Cable", &physics, 380, 40, 380, 40);
    parent.addAndMakeVisible(cable.GetStyle());
    cable.SetColour(juce::Colour(0xFF3060C0u));
    cable.Reset(380, 40, 20, 150);
    cable.UpdateDrawing();
    int event = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        const juce::Point<int> p = DragPoint(event);
        event = (event + 1) % kDragEvents;
        cable.SetEnd(p.x, p.y);
        benchmark::DoNotOptimize(cable.UpdateDrawing());
    }
    state.counters["allocs/event"] = static_cast<double>(allocations.Elapsed().mCount) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_CableDragEvent);

// By hand: the 40 points of a path moved toward the pointer and the path rebuilt in place.
void BM_CableDragPathByHand(benchmark::State& state)
{
    constexpr int kN = 40;
    std::array<juce::Point<float>, kN> points;
    for (int i = 0; i < kN; ++i)
        points[static_cast<size_t>(i)] = {380.0f - 9.0f * static_cast<float>(i), 40.0f + 2.7f * static_cast<float>(i)};
    juce::Path path;
    int event = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        const juce::Point<int> p = DragPoint(event);
        event = (event + 1) % kDragEvents;
        const juce::Point<float> delta = (p.toFloat() - points.back()) / static_cast<float>(kN - 1);
        path.clear();
        for (int i = 0; i < kN; ++i)
        {
            juce::Point<float>& q = points[static_cast<size_t>(i)];
            q += delta * static_cast<float>(i);
            if (i == 0)
                path.startNewSubPath(q);
            else
                path.lineTo(q);
        }
        benchmark::DoNotOptimize(path.getBounds());
    }
    state.counters["allocs/event"] = static_cast<double>(allocations.Elapsed().mCount) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_CableDragPathByHand);
} // namespace
