// The keyboards against plain JUCE: the product's drawn keyboard of 25 keys at 868 x 96
// painted whole, against a loop drawing the same four images into the same spans with a plain
// juce::Graphics; a glissando across its 25 keys (time and heap allocations per drag event);
// and the bitmap keyboard built from a folder of 128 key pairs, against listing that folder
// with std::filesystem::directory_iterator alone.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"
#include "tests/support/StubParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/keyboards/Keyboard.h"
#include "jucekelvoralib/src/widgets/keyboards/SoftKeyboard.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::Keyboard;
using JuceKelvoraLib::SoftKeyboard;

constexpr int kStripW = 868;
constexpr int kStripH = 96;
constexpr int kNotes = 128;
// One id serves all the note names in the markup, since the lookup below answers with this value
// whatever it is asked.
constexpr uint32_t kFirstNoteId = 1000;

// Every id is a note parameter keeping what is written.
class KeyboardBenchBuilder : public UI::UIBuilder
{
public:
    KeyboardBenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        // Build passes mShared straight to the widget factories, so it must already carry the
        // builder and the id lookup before the first widget is made.
        mShared.mBuilder = this;
        mShared.mGetParamId = [](const std::string&, const std::string&, bool&) { return kFirstNoteId; };
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        // A new controller is made per call, so two keys asking for id 1000 still hold separate
        // values.
        return new TestStubs::StubParameterController(id, "KeyboardNote");
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    UI::SShared& Shared() { return mShared; }
};

// JUCE's runtime, a resource folder with the four key images and a folder of 128 key pairs.
struct SKeyboardBench
{
    // The process id in the name keeps two runs at the same time from writing into one folder. The
    // members are initialised in the order mJuce, mFolder, mBuilder, so JUCE is running before
    // this body creates images.
    SKeyboardBench() : mFolder(std::filesystem::temp_directory_path() / ("vexo-keyboard-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mFolder / "keys");
        std::filesystem::create_directories(mFolder / "bitmaps");
        Write("keys/white.png", Key(24, 96, juce::Colour(0xFFF2F4F7u)));
        Write("keys/white_down.png", Key(24, 96, juce::Colour(0xFF4FC3F7u)));
        Write("keys/black.png", Key(14, 60, juce::Colour(0xFF14171Cu)));
        Write("keys/black_down.png", Key(14, 60, juce::Colour(0xFF2A7FA6u)));
        std::ofstream(mFolder / "bitmaps/info.txt") << "keys";
        const juce::Image white = Key(12, 96, juce::Colour(0xFFF2F4F7u));
        // The file name carries the note and its horizontal span. Note 3 gives
        // "key_up_3_bounds_21_32.png" (3 * 7 = 21, 21 + 11 = 32). Note 127 ends at 889 + 11 = 900,
        // the width the bitmap keyboard is built with. Both states of a key use the same picture.
        for (int note = 0; note < kNotes; ++note)
        {
            const std::string bounds = std::to_string(note) + "_bounds_" + std::to_string(note * 7) + "_" +
                                       std::to_string(note * 7 + 11) + ".png";
            Write("bitmaps/key_up_" + bounds, white);
            Write("bitmaps/key_down_" + bounds, white);
        }
        // Registered once the images exist and before any widget is built, as the markup names
        // them by paths relative to this folder.
        Kelvora::Resources::Instance()->AddNewResourcesPath(mFolder.string() + "/");
    }
    ~SKeyboardBench()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    static juce::Image Key(int width, int height, juce::Colour colour)
    {
        // The software image type keeps the pixels in plain memory on every platform, so drawing
        // and encoding don't depend on a native graphics context.
        juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        image.clear(image.getBounds(), colour);
        return image;
    }
    void Write(const std::string& relative, const juce::Image& image) const
    {
        juce::File file((mFolder / relative).string());
        // The stream flushes when it goes out of scope, so the PNG is complete on disk once Write
        // returns.
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
    juce::Image Load(const std::string& relative) const
    {
        // Decodes the file anew on each call, without JUCE's image cache. The result is a null
        // image if the file is missing or can't be decoded.
        return juce::ImageFileFormat::loadFrom(juce::File((mFolder / relative).string()));
    }

    // Must stay the first member: the others are built after it and destroyed before it.
    juce::ScopedJuceInitialiser_GUI mJuce;
    std::filesystem::path mFolder;
    KeyboardBenchBuilder mBuilder;
};

// Kept to the end of the process, as JUCE's runtime must outlive every static.
SKeyboardBench& Bench()
{
    static SKeyboardBench* const bench = new SKeyboardBench;
    return *bench;
}

// Builds one widget from markup without the builder's own walk over the nodes, so the steps are
// done here by hand: factory, common attributes, bounds, then the finishing call. The text is
// taken by value because the parser gets a writable pointer into it, and both text and document
// stay alive until the nodes have been read.
template <class T, class Factory>
std::unique_ptr<T> Build(std::string text, Factory factory, int width, int height)
{
    XmlTools::Document document;
    document.parse<0>(text.data());
    std::unique_ptr<T> widget(factory(document.first_node(), "K", Bench().mBuilder.Shared()));
    UI::SmartComponent::GetSmartComponentAttribute(document.first_node(), *widget, Bench().mBuilder.Shared());
    widget->setBounds(0, 0, width, height);
    widget->UpdateAfterChildrenLoading();
    return widget;
}

// The product's strip: C3 to C5 on 15 white keys.
std::unique_ptr<SoftKeyboard> Strip()
{
    // Offset 48 with 25 keys covers notes 48 to 72: two full octaves and the closing C, so 15
    // white and 10 black keys. The markup's w and h match kStripW and kStripH.
    return Build<SoftKeyboard>(R"(<soft-keyboard param="KeyboardNote1" x="0" y="0" w="868" h="96"
        first-midi-note="0" start-note-offset="48" nb-keys="25" nb-keys-handled="128" white-margin="1"
        white-released="keys/white.png" white-pressed="keys/white_down.png"
        black-released="keys/black.png" black-pressed="keys/black_down.png"/>)",
                               &SoftKeyboard::Create, kStripW, kStripH);
}

void BM_SoftKeyboardPaint(benchmark::State& state)
{
    auto strip = Strip();
    // One canvas is reused for the whole run, so its allocation stays out of the timing.
    juce::Image canvas(juce::Image::ARGB, kStripW, kStripH, true, juce::SoftwareImageType());
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        juce::Graphics g(canvas);
        // Opened after the Graphics is made, so the allocation count covers the keyboard's drawing
        // alone, while the measured time also includes setting up the context.
        const BenchSupport::AllocationScope scope;
        strip->PaintBackground(g);
        allocations += scope.Elapsed().mCount;
    }
    // kAvgIterations divides the total by the iteration count when reporting: 3000 allocations
    // over 1000 iterations show as 3.
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SoftKeyboardPaint);

// The same images into the same spans, by hand.
void BM_PlainKeysPaint(benchmark::State& state)
{
    // The strip is built just to be asked for its layout; it paints nothing here. Taking spans,
    // key colours and black key height from it makes both benchmarks fill the same areas.
    auto strip = Strip();
    const std::vector<SoftKeyboard::SSpan> spans = strip->GetSpans();
    std::vector<bool> black;
    for (int key = 0; key < static_cast<int>(spans.size()); ++key)
        black.push_back(strip->IsBlackKey(key));
    const int blackHeight = strip->GetBlackKeyHeight();
    // Decoded ahead of the loop, so file access and PNG decoding aren't timed.
    const juce::Image white = Bench().Load("keys/white.png");
    const juce::Image blackImage = Bench().Load("keys/black.png");
    juce::Image canvas(juce::Image::ARGB, kStripW, kStripH, true, juce::SoftwareImageType());
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        juce::Graphics g(canvas);
        const BenchSupport::AllocationScope scope;
        for (int pass = 0; pass < 2; ++pass)
            for (size_t key = 0; key < spans.size(); ++key)
            {
                // Pass 0 draws the white keys and pass 1 the black ones, so that the black keys
                // end up on top. A black key in pass 0 gives true != false and is skipped, as is a
                // white key in pass 1.
                if (black[key] != (pass == 1))
                    continue;
                const juce::Image& image = black[key] ? blackImage : white;
                // The whole source image is scaled into the span: 15 white keys over 868 pixels
                // are nearly 58 wide each, against a 24 pixel image. The closing false draws the
                // image's own colours instead of using it as a mask for the current brush.
                g.drawImage(image, spans[key].mX1, 0, spans[key].mX2 - spans[key].mX1, black[key] ? blackHeight : kStripH,
                            0, 0, image.getWidth(), image.getHeight(), false);
            }
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlainKeysPaint);

// Makes an event in the component's own coordinates at a fixed height of 80 out of 96, with the
// left button held and flagged as dragged. The press and the release use it too, so all of them
// share one shape.
juce::MouseEvent Drag(juce::Component& component, float x, float downX)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, 80.0f},
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, {downX, 80.0f}, now, 1, true);
}

// 25 drag events across the strip's 25 keys (along the white keys' lower part, each a new
// white key or the same one again), after the press on the first key.
void BM_SoftKeyboardGlissando(benchmark::State& state)
{
    auto strip = Strip();
    std::vector<juce::MouseEvent> drags;
    // Steps are 860 / 24, about 35.8 pixels, from x = 4 to x = 864. Steps 0 and 1 (4 and 39.8)
    // fall on the first white key, step 2 (75.7) on the second.
    for (int step = 0; step < 25; ++step)
        drags.push_back(Drag(*strip, 4.0f + static_cast<float>(step) * (kStripW - 8) / 24.0f, 4.0f));
    const juce::MouseEvent press = Drag(*strip, 4.0f, 4.0f);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // The press is outside the allocation scope, so the counter sees the drags alone. Pressing
        // at x = 4 and releasing at the end makes every iteration run the same full gesture.
        strip->mouseDown(press);
        const BenchSupport::AllocationScope scope;
        for (const juce::MouseEvent& drag : drags)
            strip->mouseDrag(drag);
        allocations += scope.Elapsed().mCount;
        strip->mouseUp(drags.back());
    }
    // Time per event: the iteration's time over its 25 events (items_per_second inverted).
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drags.size()));
    // The 25 drags are divided out here and the iterations by the counter flag: 5000 allocations
    // in 100 iterations give 200, then 2 per event.
    state.counters["allocs_per_event"] = benchmark::Counter(static_cast<double>(allocations) / 25.0,
                                                            benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SoftKeyboardGlissando);

void BM_BitmapKeyboardFromFolder(benchmark::State& state)
{
    // Creates the shared fixture before the loop; otherwise the first iteration would also pay for
    // writing all the images.
    Bench();
    for (auto _ : state)
    {
        // Parsing the markup, building the keyboard and destroying it are all inside the timed
        // part.
        auto keyboard = Build<Keyboard>(R"(<keyboard param="KeyboardNote1" x="0" y="0" w="900" h="96"
            img-path="bitmaps" midi-first="0" nb-keys="128"/>)",
                                        &Keyboard::Create, 900, 96);
        benchmark::DoNotOptimize(keyboard->GetKeys().size());
    }
}
BENCHMARK(BM_BitmapKeyboardFromFolder);

void BM_DirectoryIteratorOnly(benchmark::State& state)
{
    const std::filesystem::path folder = Bench().mFolder / "bitmaps";
    for (auto _ : state)
    {
        // Summing the name lengths gives the loop a result to keep, so the listing can't be
        // dropped as unused. It visits 257 entries, the 256 key images and info.txt, and opens
        // none of them.
        size_t names = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names += entry.path().filename().string().size();
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_DirectoryIteratorOnly);
} // namespace
