// The envelope editor's curve: a rebuild of a 64-point curve 1000 px wide with every segment
// bent, against a loop filling a path with the same per-pixel points; and one drag step
// (the move, the point's placement, the rebuilds and a 1000 × 300 software paint with the
// glow), against the same paint of a plain stroke and fill of that path.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace EnvelopeBench
{
// Drives the multi-point envelope editor with computed parameters in place of a plugin's, and
// times its curve and its painting. BenchEditor supplies point positions, one tension for all
// segments and the conversions between pixels and normalized values, while its send methods do
// nothing. The hand-written path takes its points from the same editor, so both curves run through
// the same pixels. The paint benchmarks draw into a software image, without a window.
constexpr int kPoints = 64;
constexpr int kWidth = 1000;
constexpr int kHeight = 300;
constexpr float kTension = 0.8f;

// Parameters as arrays, the basic editors' conversions.
class BenchEditor : public JuceKelvoraLib::IMultiPointEnvelopeEditor
{
public:
    // The arrays and the bounds are set before UpdateAfterChildrenLoading, since the pixel
    // conversions index the arrays and divide by the size. There is one tension fewer than there
    // are points.
    BenchEditor() : IMultiPointEnvelopeEditor("bench")
    {
        mMaxPoints = kPoints;
        mX.assign(kPoints, 0.0f);
        mY.assign(kPoints, 0.0f);
        mRandX.assign(kPoints, 0.0f);
        mRandY.assign(kPoints, 0.0f);
        mTension.assign(kPoints - 1, 0.5f);
        mSegmentColour = juce::Colour(0xFFFF8000u);
        setBounds(0, 0, kWidth, kHeight);
        UpdateAfterChildrenLoading();
    }
    int GetNbPointsFromParam() override { return kPoints; }
    // Spreads the points evenly: 0 for the first and 63 / 63 = 1 for the last.
    float GetPointXFromParam(int i) override { return static_cast<float>(i) / (kPoints - 1); }
    // Alternating low and high points make every segment rise or fall by 0.8 of the range, so none
    // of them is flat.
    float GetPointYFromParam(int i) override { return i % 2 == 0 ? 0.1f : 0.9f; }
    float GetSegmentTensionFromParam(int) override { return kTension; }
    float PixelToNormX(int x, int) override { return static_cast<float>(x) / static_cast<float>(getWidth()); }
    float PixelToNormY(int y) override
    {
        // The inverse of NormToPixelY, apart from its truncation to whole pixels. Half a point is
        // left free at the top and bottom: y = HalfPointSize() gives 1, and y = getHeight() -
        // HalfPointSize() gives 0 when the point size is even.
        return 1.0f - static_cast<float>(y - HalfPointSize()) / static_cast<float>(getHeight() - PointSize());
    }
    int NormToPixelX(int i) override { return static_cast<int>(static_cast<float>(getWidth()) * mX[static_cast<size_t>(i)]); }
    int NormToPixelY(int i) override
    {
        return static_cast<int>(static_cast<float>(getHeight() - PointSize()) * (1.0f - mY[static_cast<size_t>(i)]) +
                                static_cast<float>(HalfPointSize()));
    }
    // With the sends empty, a drag step contains no parameter writes.
    void SendPoint(int) override {}
    void SendNbPoints() override {}
    void SendSegmentTension(int) override {}
};

int ElementsOf(const juce::Path& path)
{
    int count = 0;
    for (juce::Path::Iterator it(path); it.next();)
        ++count;
    return count;
}

// The same per-pixel points, written straight into a path.
void FillByHand(juce::Path& path, const BenchEditor& editor, float bend)
{
    path.clear();
    const float base = static_cast<float>(kHeight);
    const juce::Point<float> first = editor.PointCentre(0).toFloat();
    // The outline starts 5 px left of the plot and ends 5 px right of it, so its vertical sides
    // lie outside the image.
    path.startNewSubPath(-5.0f, base);
    path.lineTo(-5.0f, first.y);
    path.lineTo(first);
    for (int i = 0; i + 1 < kPoints; ++i)
    {
        const juce::Point<float> a = editor.PointCentre(i).toFloat();
        const juce::Point<float> b = editor.PointCentre(i + 1).toFloat();
        // Scaled so that the curve reaches b.y exactly at the end of the segment. The bend must
        // not be zero, as expm1(0) is 0 and this would divide by it.
        const float scale = (b.y - a.y) / std::expm1(bend);
        // Stops before b.x, and b itself is added afterwards, so the end point is exact and not
        // doubled. If two points shared an x, the loop would not run, and the division by b.x -
        // a.x would not be reached.
        for (float x = a.x + 1.0f; x < b.x; x += 1.0f)
            path.lineTo(x, a.y + scale * std::expm1((x - a.x) / (b.x - a.x) * bend));
        path.lineTo(b);
    }
    path.lineTo(kWidth + 5.0f, editor.PointCentre(kPoints - 1).toFloat().y);
    path.lineTo(kWidth + 5.0f, base);
}

void BM_RebuildCurve(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchEditor editor;
    for (auto _ : state)
    {
        editor.RebuildCurve();
        benchmark::DoNotOptimize(editor.GetCurve());
    }
    // Lets the sizes of the two paths be compared, not just their times.
    state.counters["elements"] = ElementsOf(editor.GetCurve());
}
BENCHMARK(BM_RebuildCurve);

void BM_RebuildCurveByHand(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchEditor editor;
    // Maps a tension of 0 to 1 onto a bend from -max to +max: 0.8 gives 0.6 of the maximum, and
    // 0.5 would give 0, a straight line.
    const float bend = 2.0f * editor.GetMaxTension() * kTension - editor.GetMaxTension();
    juce::Path path;
    for (auto _ : state)
    {
        FillByHand(path, editor, bend);
        benchmark::DoNotOptimize(path);
    }
    state.counters["elements"] = ElementsOf(path);
}
BENCHMARK(BM_RebuildCurveByHand);

void BM_DragStepWithGlowPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchEditor editor;
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    // Taken before the first move, so the point swings around a fixed place. Neighbours are about
    // 1000 / 63 = 16 px apart, so 3 px to either side does not reach them.
    const int x = editor.PointCentre(30).x;
    int step = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        editor.MovePoint(x + (step++ % 2 == 0 ? 3 : -3), 100, 30, false, false);
        juce::Graphics graphics(image);
        editor.PaintCurve(graphics);
    }
    state.counters["allocs/step"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DragStepWithGlowPaint);

void BM_PlainStrokeAndFillPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchEditor editor;
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    // A copy made once, so the loop only paints and neither moves a point nor rebuilds the curve.
    const juce::Path path = editor.GetCurve();
    const juce::Colour colour = editor.GetSegmentColour();
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        graphics.setColour(colour);
        graphics.strokePath(path, juce::PathStrokeType(3.0f));
        // An alpha of 76 out of 255 is about 30 %, so the fill stays lighter than the stroke.
        graphics.setColour(colour.withAlpha(static_cast<juce::uint8>(76)));
        graphics.fillPath(path);
    }
    state.counters["allocs/step"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainStrokeAndFillPaint);
} // namespace EnvelopeBench
