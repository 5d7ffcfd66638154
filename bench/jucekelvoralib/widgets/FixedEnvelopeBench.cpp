// The fixed-shape envelope editors: one ADSR drag step (the writes, the points placed again and
// a 300 × 150 software paint with the glow) against stroking and filling a plain path of the
// same four segments; and the five-point editor's paint (quadratic release, gradient fill,
// five points) against the same drawing in plain Graphics calls. Both count allocations.

#include "../../wrapperlib/BenchAllocationCounter.h"
#include "NotifyingGenerator.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/envelopes/ADSREnvelope.h"
#include "jucekelvoralib/src/widgets/envelopes/EnvelopeEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace FixedEnvelopeBench
{
using JuceKelvoraLib::ADSREnvelope;
using JuceKelvoraLib::EnvelopeEditor;
namespace UI = JuceKelvoraLib::DeclarativeUI;

using BenchSupport::NotifyingGenerator;

// Drives the two envelope editors through the handlers and paint calls a window would use, with a
// plain juce drawing beside each. The rigs hold an editor with fixed parameter values and size,
// and the plain benchmarks build one too, because they read the point positions from it. Each step
// draws through a fresh Graphics into a software image, and the allocation count is divided by the
// iterations. EventOn leaves the event's position at the origin, since the ADSR handlers are given
// the position as a separate argument. It asks the Desktop for the mouse source, so callers
// initialise JUCE first.
juce::MouseEvent EventOn(juce::Component& component)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys(), 0.0f, 0.0f,
                            0.0f, 0.0f, 0.0f, &component, &component, juce::Time(), {}, juce::Time(), 1, true);
}

// The generator is declared before the editor because the editor's initialiser takes its address.
// Members are destroyed in reverse, so the generator also outlives the editor.
struct SADSRRig
{
    NotifyingGenerator mGenerator;
    ADSREnvelope mEditor{"adsr", &mGenerator,
                         JuceKelvoraLib::ParamAttributesWithExpectedNames{
                             ADSREnvelope::ExpectedNames(), {"attack", "decay", "sustain", "release"}, {1, 2, 3, 4}},
                         false};
    SADSRRig()
    {
        // These are the ids handed to the editor above, so the two ranges have to change together.
        for (uint32_t id = 1; id <= 4; ++id)
            mEditor.SetParamValueById(id, false, 0.5f);
        mEditor.SetForegroundColour(juce::Colour(0xFF4FC3F7u));
        // The plain benchmark repeats this size as literals, in its image and in the 150 px
        // baseline of its filled area.
        mEditor.setBounds(0, 0, 300, 150);
        // Comes last, once the values, the colour and the bounds are in place.
        mEditor.UpdateAfterChildrenLoading();
    }
};

// The press and the release stay outside the loop, so one iteration is one move of a drag already
// under way plus one paint.
void BM_ADSRShapeDragWithGlowPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SADSRRig rig;
    juce::Image image(juce::Image::ARGB, 300, 150, true, juce::SoftwareImageType());
    JuceKelvoraLib::DraggablePoint* point = rig.mEditor.GetPoint(3);
    const juce::MouseEvent event = EventOn(*point);
    // Read before the press and never updated. Each offset is added to this fixed centre, so the
    // drag can't drift however many iterations run.
    const juce::Point<int> centre = rig.mEditor.PointCentre(3);
    rig.mEditor.OnPointDown(point, 3, centre, event);
    int step = 0;
    // Opened after the rig, the image and the press, which keeps their allocations out of the
    // count.
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Alternates between 6 px down and right of the centre and 6 px up and left, starting with
        // +6. Two steps in a row never ask for the same position, so each one is a real move of 12
        // px on both axes.
        const int offset = step++ % 2 == 0 ? 6 : -6;
        rig.mEditor.OnPointDragged(point, 3, centre + juce::Point<int>(offset, offset), event);
        juce::Graphics graphics(image);
        rig.mEditor.PaintBackground(graphics);
    }
    // Computed before the release below, so that whatever OnPointUp allocates is not charged to
    // the steps.
    state.counters["allocs/step"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
    rig.mEditor.OnPointUp(point, 3, centre, event);
}
BENCHMARK(BM_ADSRShapeDragWithGlowPaint);

// Nothing is dragged here: the rig's points stay where its constructor placed them, and each step
// builds and draws the paths again from their centres.
void BM_ADSRPlainPathStrokeAndFill(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SADSRRig rig;
    juce::Image image(juce::Image::ARGB, 300, 150, true, juce::SoftwareImageType());
    const juce::Colour colour(0xFF4FC3F7u);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Path path;
        path.startNewSubPath(rig.mEditor.PointCentre(0).toFloat());
        for (int i = 1; i <= 4; ++i)
            path.lineTo(rig.mEditor.PointCentre(i).toFloat());
        // The area starts as a copy of the open line, then drops to the bottom edge at y = 150,
        // runs back to x = 0 and closes. The line itself stays open, so the stroke doesn't outline
        // the bottom.
        juce::Path area(path);
        area.lineTo(static_cast<float>(rig.mEditor.PointCentre(4).x), 150.0f);
        area.lineTo(0.0f, 150.0f);
        area.closeSubPath();
        juce::Graphics graphics(image);
        graphics.fillAll(juce::Colour(0xFF4A5360u));
        // The cast picks the withAlpha overload that takes 0 to 255, so 0x19 is 25 / 255, about 10
        // %. The float overload expects 0 to 1.
        graphics.setColour(colour.withAlpha(static_cast<juce::uint8>(0x19)));
        graphics.fillPath(area);
        graphics.setColour(colour);
        graphics.strokePath(path, juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    state.counters["allocs/step"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ADSRPlainPathStrokeAndFill);

struct SEditorRig
{
    NotifyingGenerator mGenerator;
    EnvelopeEditor mEditor{"env", &mGenerator, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
    SEditorRig()
    {
        // Entry k belongs to parameter k + 1, as the loop reads values[id - 1]. The array needs
        // one entry for each of the eleven ids.
        const float values[] = {0.1f, 0.4f, 1.0f, 0.5f, 0.6f, 0.5f, 0.4f, 0.8f, 0.0f, 0.3f, 0.0f};
        for (uint32_t id = 1; id <= 11; ++id)
            mEditor.SetParamValueById(id, false, values[id - 1]);
        mEditor.mLineColour = juce::Colour(0xFF4FC3F7u);
        mEditor.setBounds(0, 0, 400, 200);
        // Follows the writes and the bounds, so the layout runs with the final values and size.
        mEditor.LayoutChildren();
    }
};

// No parameter changes between iterations, so this is the cost of painting the same envelope
// again, without any layout call.
void BM_EnvelopeEditorPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SEditorRig rig;
    juce::Image image(juce::Image::ARGB, 400, 200, true, juce::SoftwareImageType());
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        rig.mEditor.PaintBackground(graphics);
    }
    state.counters["allocs/paint"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EnvelopeEditorPaint);

// The same line, glow passes, fill and points, drawn straight.
void BM_EnvelopeEditorPlainGraphics(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SEditorRig rig;
    juce::Image image(juce::Image::ARGB, 400, 200, true, juce::SoftwareImageType());
    const juce::Colour colour(0xFF4FC3F7u);
    // Has to equal the height set in SEditorRig. The stroke widths below are fractions of it, for
    // instance 0.007 × 200 = 1.4 px for the line.
    const float h = 200.0f;
    // Converted to pixels before the allocation scope opens, so neither the vector's growth nor
    // the coordinate conversion is part of a step.
    std::vector<juce::Point<float>> points;
    for (int k = 0; k < EnvelopeEditor::kPointCount; ++k)
        points.emplace_back(static_cast<float>(rig.mEditor.Px(rig.mEditor.PointAt(k).x)),
                            static_cast<float>(rig.mEditor.Py(rig.mEditor.PointAt(k).y)));
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Path line;
        line.startNewSubPath(points[0]);
        for (int k = 1; k <= 3; ++k)
            line.lineTo(points[static_cast<size_t>(k)]);
        const float dy = std::fabs(points[4].y - points[3].y);
        // The control point lies 30 % of the way across and 92 % of the way to the last point's
        // height, so the curve changes steeply first and then flattens. From (200, 40) to (300,
        // 140), dy is 100 and the control point is (230, 132).
        line.quadraticTo({points[3].x + 0.3f * std::fabs(points[4].x - points[3].x),
                          points[4].y < points[3].y ? points[3].y - 0.92f * dy : points[3].y + 0.92f * dy},
                         points[4]);
        juce::Path area;
        area.startNewSubPath(0.0f, h);
        area.lineTo(0.0f, points[0].y);
        area.addPath(line);
        area.lineTo(400.0f, points[4].y);
        area.lineTo(400.0f, h);
        area.closeSubPath();
        juce::Graphics graphics(image);
        // With h = 200 the widths are 6, 4.8, 3.9 and 2.4 px. The passes overlap towards the
        // middle, where four layers of 5 % add up to 1 - 0.95^4, about 19 %, which makes the glow
        // fade outwards.
        for (const float width : {1.0f, 0.8f, 0.65f, 0.4f})
        {
            graphics.setColour(colour.withAlpha(0.05f));
            graphics.strokePath(line, juce::PathStrokeType(width * 0.03f * h));
        }
        graphics.setColour(colour);
        graphics.strokePath(line, juce::PathStrokeType(0.007f * h));
        // Both ends have x = 0, so the gradient is vertical: alpha 33 / 255 at the top, falling to
        // zero at the bottom. The final false makes it linear instead of radial.
        graphics.setGradientFill(juce::ColourGradient(colour.withAlpha(static_cast<juce::uint8>(0x21)), 0.0f, 0.0f,
                                                      colour.withAlpha(static_cast<juce::uint8>(0)), 0.0f, h, false));
        graphics.fillPath(area);
        const float a = static_cast<float>(rig.mEditor.GetPointSize());
        for (const juce::Point<float>& p : points)
        {
            graphics.setColour(colour);
            graphics.drawEllipse(p.x - a / 2.0f, p.y - a / 2.0f, a, a, 0.005f * h);
            graphics.setColour(colour.withAlpha(static_cast<juce::uint8>(0x7F)));
            // The fill is inset by 1 px on each side to sit within the outline. For a size of 10
            // it is 8 px wide and starts 4 px left of the centre.
            graphics.fillEllipse(p.x - a / 2.0f + 1.0f, p.y - a / 2.0f + 1.0f, a - 2.0f, a - 2.0f);
        }
    }
    state.counters["allocs/paint"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EnvelopeEditorPlainGraphics);
} // namespace FixedEnvelopeBench
