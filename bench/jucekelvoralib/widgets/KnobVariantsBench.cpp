// The knob and button variants against the plain forms of their work:
// - 50 OpenGL ring knobs in one OpenGL-rendered panel (an X display: run under
//   scripts/xvfb-run-with-atoms; Mesa's llvmpipe there), frame times against the same quads
//   issued by a hand-written immediate-mode loop, alternating in the same context and run;
// - the hoverable strip knob's paint (one frame, one silhouette) against a plain component
//   drawing the same frame and silhouette with drawImage, with allocations per paint;
// - one modulated click of the modulable button against the same gesture and write on its
//   controller alone.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../wrapperlib/BenchAllocationCounter.h"
#include "tests/jucekelvoralib/widgets/panels/OpenGLFrameHost.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/controls/HoverableSlider.h"
#include "jucekelvoralib/src/widgets/controls/ModulableButton.h"
#include "jucekelvoralib/src/widgets/controls/OpenGLSlider.h"
#include "tests/support/StubParameterController.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::HoverableSlider;
using JuceKelvoraLib::ModulableButton;
using JuceKelvoraLib::OpenGLSlider;

constexpr int kVariantKnobs = 50;
constexpr int kVariantKnobSide = 64;
// Rows come from an integer division: 50 knobs in 10 columns give 5 rows, a panel of 640 by 320.
// Keep the knob count a multiple of the columns; 55 would still give 5 rows and put the last five
// below the panel.
constexpr int kVariantColumns = 10;
// Side of the halo frames, of the painted components and of the image they paint into.
// VariantPlainFrame spells out its 10 and 80 for this value, so change them together.
constexpr int kVariantStripSide = 100;

// Parameter 2 is the on/off amount, every other id a continuous parameter at 0.5.
class VariantBuilder : public UI::UIBuilder
{
public:
    VariantBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        mShared.mBuilder = this;
        // "Amount" resolves to id 2 and any other name to id 1, so the "P" of the XML snippets
        // below is the continuous parameter.
        mShared.mGetParamId = [](const std::string&, const std::string& name, bool&) {
            return name == "Amount" ? 2u : 1u;
        };
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        // Returned as a raw pointer from new; the builder keeps no copy and never deletes it. The
        // two value names are given to id 2 alone, which starts at off.
        auto* controller = new TestStubs::StubParameterController(
            id, "P", id == 2 ? std::vector<std::string>{"off", "on"} : std::vector<std::string>{});
        controller->mValue = id == 2 ? 0.0f : 0.5f;
        return controller;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    UI::SShared& Shared() { return mShared; }
};

// JUCE's runtime, a folder with a two-strip hoverable knob, and the builder.
struct SVariantBench
{
    SVariantBench()
        : mFolder(std::filesystem::temp_directory_path() / ("vexo-knob-variants-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mFolder);
        // A flat square with a transparent 8 by 8 corner: clear replaces pixels instead of
        // blending, so the corner really loses its alpha. An old file is deleted first because
        // FileOutputStream appends to an existing one.
        auto write = [this](const std::string& name, int side, juce::Colour colour) {
            juce::Image frame(juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
            frame.clear(frame.getBounds(), colour);
            frame.clear({0, 0, 8, 8}, juce::Colours::transparentBlack);
            juce::File file((mFolder / name).string());
            file.deleteFile();
            juce::FileOutputStream out(file);
            juce::PNGImageFormat().writeImageToStream(frame, out);
        };
        // Makes vknob_41.png to vknob_44.png and vhalo_41.png to vhalo_44.png, while the benches
        // ask for the strips as vknob_4.png and vhalo_4.png. The four frames of a strip have
        // identical pixels, so the frame picked does not change what is painted.
        for (int k = 1; k <= 4; ++k)
        {
            write("vknob_4" + std::to_string(k) + ".png", 80, juce::Colour(0xFF3060A0u));
            write("vhalo_4" + std::to_string(k) + ".png", kVariantStripSide, juce::Colour(0xFFA06030u));
        }
        Kelvora::Resources::Instance()->AddNewResourcesPath(mFolder.string() + "/");
    }
    ~SVariantBench()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // First member, so JUCE is initialised before the builder is constructed.
    juce::ScopedJuceInitialiser_GUI mJuce;
    std::filesystem::path mFolder;
    VariantBuilder mBuilder;
};

// Kept to the end of the process: JUCE's caches outlive any static order.
SVariantBench& VariantGui()
{
    // Built on the first call, so each bench calls this, directly or through MakeVariant, before
    // it uses JUCE or the strips.
    static SVariantBench* const gui = new SVariantBench;
    return *gui;
}

// Parses the text, lets the factory build from its first node and takes ownership of the raw
// pointer returned. The text is a by-value copy because parse is handed writable characters. Text
// and document both end with this call, so a widget must not keep the node.
template <class Widget, class Factory>
std::unique_ptr<Widget> MakeVariant(std::string text, Factory factory)
{
    XmlTools::Document document;
    document.parse<0>(text.data());
    UI::SShared& shared = VariantGui().mBuilder.Shared();
    std::unique_ptr<Widget> widget(factory(document.first_node(), "V", nullptr, shared));
    return widget;
}

// ---- 50 knobs in one panel ----

// Draws its knobs as the pass does (each in a viewport on its bounds), or the same quads by hand.
class VariantKnobPanel : public UI::SmartComponent
{
public:
    VariantKnobPanel() : SmartComponent("Panel") { mOpenGLRendered = true; }
    void Attach(UI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
    void RenderOpenGLWithinParentContext() override
    {
        using namespace juce::gl;
        // Children are cast to OpenGLSlider unchecked below, so nothing else may be added to this
        // panel.
        for (juce::Component* child : getChildren())
        {
            // OpenGL counts a viewport's y from the bottom, JUCE counts bounds from the top. In a
            // panel 320 high, a top-row knob with its bottom at 64 gets y = 256.
            glViewport(child->getX(), getHeight() - child->getBottom(), child->getWidth(), child->getHeight());
            // The 0.5 given to HandKnob equals the value the builder sets on the continuous
            // parameter; with another value the two forms would sweep different arcs.
            if (mByHand.load())
                HandKnob(static_cast<float>(child->getWidth()), static_cast<float>(child->getHeight()), 0.5f);
            else
                static_cast<OpenGLSlider*>(child)->RenderOpenGLWithinParentContext();
        }
    }

    // Atomic because the bench sets it between frames while the rendering code, which may run on
    // another thread, reads it.
    std::atomic<bool> mByHand{false};

private:
    // Approximates a ring sector by n quads between the angles a0 and a1, coloured c1 at radius r1
    // and c2 at r2, with OpenGL blending between them. A zero r2 collapses each quad to a
    // triangle, which gives a filled disc: 15 segments over a full turn are 24 degrees each. n
    // must be positive, as it divides the sweep.
    static void Band(float cx, float cy, float r1, float r2, float a0, float a1, int n, juce::Colour c1,
                     juce::Colour c2)
    {
        using namespace juce::gl;
        const float step = (a1 - a0) / static_cast<float>(n);
        glBegin(GL_QUADS);
        for (int i = 0; i < n; ++i)
        {
            const float a = a0 + step * static_cast<float>(i);
            const float b = a + step;
            // The current colour holds for the vertices that follow, so two vertices share each
            // colour. They run along r1 and back along r2, which keeps the quad from crossing
            // itself.
            glColor4ub(c1.getRed(), c1.getGreen(), c1.getBlue(), c1.getAlpha());
            glVertex2f(cx + r1 * std::cos(a), cy + r1 * std::sin(a));
            glVertex2f(cx + r1 * std::cos(b), cy + r1 * std::sin(b));
            glColor4ub(c2.getRed(), c2.getGreen(), c2.getBlue(), c2.getAlpha());
            glVertex2f(cx + r2 * std::cos(b), cy + r2 * std::sin(b));
            glVertex2f(cx + r2 * std::cos(a), cy + r2 * std::sin(a));
        }
        glEnd();
    }
    // The knob's elements with the same segment counts, unipolar, at p.
    static void HandKnob(float w, float h, float p)
    {
        using namespace juce::gl;
        const float pi = juce::MathConstants<float>::pi;
        const juce::Colour track(0xFF252525u);
        const juce::Colour gap(0xFF373737u);
        const juce::Colour disc(0xFFFFFFFFu);
        glMatrixMode(GL_MODELVIEW);
        // glOrtho multiplies onto the matrix in place, so it is saved here and restored at the
        // end; otherwise the scaling would pile up from knob to knob.
        glPushMatrix();
        glOrtho(0.0, w, 0.0, h, -10.0, 10.0);
        const float cx = 0.5f * w;
        // Lengths are fractions of the width, vertical ones included; h enters the projection
        // only. At 64 pixels the centre is (32, 34.25) and the ring runs from radius 12.5 to 23.5.
        const float cy = 0.53515625f * w;
        Band(cx, cy, 0.1953125f * w, 0.3671875f * w, 0.0f, 2.0f * pi, 40, track, track);
        // Painted over the closed ring just drawn, from 60 to 120 degrees, so it has to come after
        // it.
        Band(cx, cy, 0.1953125f * w, 0.3671875f * w, pi / 3.0f, 2.0f * pi / 3.0f, 40, gap, gap);
        Band(0.24609375f * w, 0.91796875f * w, 0.03125f * w, 0.0f, 0.0f, 2.0f * pi, 15, disc, disc);
        Band(0.75390625f * w, 0.91796875f * w, 0.03125f * w, 0.0f, 0.0f, 2.0f * pi, 15, disc, disc);
        // The value arc starts at 120 degrees, one edge of the gap, and sweeps 300 degrees at p =
        // 1, ending at 420, the other edge. At p = 0.5 it ends at 270.
        const float a = 2.0f * pi / 3.0f + p * 5.0f * pi / 3.0f;
        // A thin inner band that goes from the track colour to a mix of three tenths disc and
        // seven tenths track, ending at the radius where the solid arc begins.
        Band(cx, cy, 0.29296875f * w, 0.3203125f * w, 2.0f * pi / 3.0f, a, 40, track,
             disc.interpolatedWith(track, 0.7f));
        Band(cx, cy, 0.3203125f * w, 0.3671875f * w, 2.0f * pi / 3.0f, a, 40, disc, disc);
        // The marker is always 0.04 pi wide, 7.2 degrees, and slides with p so that it stays
        // within the travel: wholly after the start at p = 0, wholly before the end at p = 1, and
        // from 266.4 to 273.6 degrees at 0.5.
        Band(cx, cy, 0.25390625f * w, 0.3671875f * w, a - p * 0.04f * pi, a + (1.0f - p) * 0.04f * pi, 2, disc, disc);
        glPopMatrix();
    }
};

void BM_FiftyOpenGLKnobsAgainstHandWrittenQuads(benchmark::State& state)
{
    // Tested before anything starts JUCE or opens a window, so a run without a display is reported
    // as skipped.
    if (std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("needs an X display (scripts/xvfb-run-with-atoms)");
        return;
    }
    VariantGui();
    VariantKnobPanel panel;
    std::vector<std::unique_ptr<OpenGLSlider>> knobs;
    for (int i = 0; i < kVariantKnobs; ++i)
    {
        knobs.push_back(MakeVariant<OpenGLSlider>(R"(<opengl_knob param="P" image-nb="0" disc_color="FFFFFFFF"/>)",
                                                  &OpenGLSlider::Create));
        panel.addAndMakeVisible(*knobs.back());
        // Fills row by row: knob 13 lands in column 3 of row 1, at (192, 64).
        knobs.back()->setBounds((i % kVariantColumns) * kVariantKnobSide, (i / kVariantColumns) * kVariantKnobSide,
                                kVariantKnobSide, kVariantKnobSide);
    }
    const int width = kVariantColumns * kVariantKnobSide;
    const int height = (kVariantKnobs / kVariantColumns) * kVariantKnobSide;
    // Declared after the panel and the knobs, hence destroyed before them; the panel's rendering
    // walks those children.
    OpenGLFrameHost::GLHost host(panel, width, height);
    host.Open();
    // Shows that frames arrive at all, and keeps the knobs' first draw out of the sums.
    if (!host.Frame())
    {
        state.SkipWithError("no OpenGL frame came");
        return;
    }
    int64_t knobNanoseconds = 0;
    int64_t handNanoseconds = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        // The host keeps the time of its last frame only, so each time is added before the next
        // frame is asked for. The flag must be set before the frame it applies to.
        panel.mByHand = false;
        host.Frame();
        knobNanoseconds += host.mLastFrameNanoseconds.load();
        panel.mByHand = true;
        host.Frame();
        handNanoseconds += host.mLastFrameNanoseconds.load();
        ++frames;
    }
    if (frames == 0)
        return;
    // Nanoseconds over 1000 and over the frames of one form: 25,000,000 ns in 50 frames read as
    // 500 us. The benchmark's own time covers both forms together.
    state.counters["knobs_us_per_frame"] = static_cast<double>(knobNanoseconds) / 1000.0 / static_cast<double>(frames);
    state.counters["hand_us_per_frame"] = static_cast<double>(handNanoseconds) / 1000.0 / static_cast<double>(frames);
    // Above 1 the knobs cost more than the loop; 0 stands for no measured hand time.
    state.counters["ratio"] =
        handNanoseconds > 0 ? static_cast<double>(knobNanoseconds) / static_cast<double>(handNanoseconds) : 0.0;
}
BENCHMARK(BM_FiftyOpenGLKnobsAgainstHandWrittenQuads)->Unit(benchmark::kMillisecond)->Iterations(50);

// ---- The hoverable knob's paint ----

template <class Paint>
void RunVariantPaints(benchmark::State& state, Paint&& paint)
{
    // One software image serves all iterations and is not cleared between them, so each paint
    // blends over the last.
    juce::Image image(juce::Image::ARGB, kVariantStripSide, kVariantStripSide, true, juce::SoftwareImageType());
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // Opened before the Graphics is constructed, so the context's own allocations count in
        // both paint benches alike.
        const BenchSupport::AllocationScope scope;
        juce::Graphics g(image);
        paint(g);
        allocations += scope.Elapsed().mCount;
    }
    // kAvgIterations divides the sum by the iterations: 300 allocations in 100 paints show as 3.
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_HoverableKnobPaint(benchmark::State& state)
{
    auto knob = MakeVariant<HoverableSlider>(
        R"(<hoverable_knob param="P" image="vknob_4.png" hover-image="vhalo_4.png"/>)", &HoverableSlider::Create);
    knob->setBounds(0, 0, kVariantStripSide, kVariantStripSide);
    // Painted straight into the image's context, with no window or repaint queue involved.
    RunVariantPaints(state, [&](juce::Graphics& g) { knob->PaintBackground(g); });
}
BENCHMARK(BM_HoverableKnobPaint);

// The same frame at the same place, then its silhouette, as a plain component would draw it.
class VariantPlainFrame : public juce::Component
{
public:
    explicit VariantPlainFrame(juce::Image frame) : mFrame(std::move(frame)) {}
    void paint(juce::Graphics& g) override
    {
        // An 80 pixel frame centred in 100 leaves 10 on each side and is drawn unscaled.
        g.drawImage(mFrame, 10, 10, 80, 80, 0, 0, mFrame.getWidth(), mFrame.getHeight(), false);
        // The final true makes drawImage fill the image's alpha shape with the current colour.
        // This colour has zero alpha, so the second pass is issued but changes no pixel.
        g.setColour(juce::Colour(0x00FFFFFFu));
        g.drawImage(mFrame, 10, 10, 80, 80, 0, 0, mFrame.getWidth(), mFrame.getHeight(), true);
    }

private:
    juce::Image mFrame;
};

void BM_PlainComponentDrawImageOfTheSameFrame(benchmark::State& state)
{
    // Writes and registers the strips, so it must precede the lookup below, which stays outside
    // the timed loop.
    VariantGui();
    juce::Image frame = JuceKelvoraLib::KelvoraImageManager::Instance()->GetImageFromStrip("vknob_4.png", 3);
    VariantPlainFrame plain(frame);
    plain.setBounds(0, 0, kVariantStripSide, kVariantStripSide);
    RunVariantPaints(state, [&](juce::Graphics& g) { plain.paint(g); });
}
BENCHMARK(BM_PlainComponentDrawImageOfTheSameFrame);

// ---- One modulated click ----

juce::MouseEvent VariantClickAt(juce::Component& component)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time(), {5.0f, 5.0f}, juce::Time(), 1, false);
}

void BM_ModulatedClick(benchmark::State& state)
{
    auto button = MakeVariant<ModulableButton>(
        R"(<modbutton title="M"><multiple_params param="P"/><multiple_params param="Amount"/></modbutton>)",
        [](const XmlTools::Node* node, const std::string& name, void*, UI::SShared& shared) {
            return ModulableButton::Create(node, name, nullptr, shared);
        });
    button->setBounds(0, 0, 40, 40);
    // Set once ahead of the loop, leaving only the press and the release in the timing.
    button->SetHasModulation(true);
    button->SetForcedHover(true);
    const juce::MouseEvent click = VariantClickAt(*button);
    for (auto _ : state)
    {
        button->mouseDown(click);
        button->mouseUp(click);
    }
}
BENCHMARK(BM_ModulatedClick);

void BM_TheSameGestureAndWriteOnTheController(benchmark::State& state)
{
    VariantGui();
    // The same id, name and value names as the builder gives the "Amount" controller.
    TestStubs::StubParameterController controller(2, "P", {"off", "on"});
    for (auto _ : state)
    {
        controller.BeginEdit();
        // Flips between 0 and 1, so that successive iterations do not write the same value.
        controller.SetValue(controller.GetValue() > 0.0f ? 0.0f : 1.0f, true);
        controller.EndEdit();
        benchmark::DoNotOptimize(controller.mValue);
    }
}
BENCHMARK(BM_TheSameGestureAndWriteOnTheController);
} // namespace
