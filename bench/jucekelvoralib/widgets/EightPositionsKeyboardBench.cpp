// The eight-position keyboard against the same work by hand: an 88-key keyboard built from a
// folder of 16 images per key (scan, 1,408 headers, 176 key components and their stacking)
// against listing the same folders with std::filesystem::directory_iterator and reading the
// same headers with KelvoraImageManager::GetImageFileSize; one rescale (images cached) against
// setting the same 176 bounds and one transform on plain components; one glissando step (a
// note off and a note on, each a gesture on its key) against the same two SetValue calls on
// the controllers alone. Time and heap allocations each.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../wrapperlib/BenchAllocationCounter.h"
#include "tests/support/StubParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/keyboards/IKeyboard.h"
#include "jucekelvoralib/src/widgets/keyboards/EightPositionsKeyboard.h"
#include "jucekelvoralib/src/widgets/keyboards/EightPositionsKeyboardKey.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Named, so that the unity batch's other benchmarks keep their own helpers of the same names.
namespace EightPositionsKeyboardBench
{
namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::EightPositionsKeyboard;
using JuceKelvoraLib::EightPositionsKeyboardKey;

// Times building, rescaling and playing a keyboard made of image files, each next to a bare
// version of the same work. A single SBench, created on first use, holds the JUCE runtime, the
// image folder and the builder, and Build creates a new keyboard from them by way of a small XML
// element. Benchmarks that build a keyboard or plain components therefore reach Bench first,
// directly or through Build. Allocations are summed over the iterations and divided by their
// number when reported.
constexpr int kFirst = 21;
// Notes 21 to 108, of which 52 are white and 36 black.
constexpr int kKeys = 88;
constexpr int kWhiteW = 12;
constexpr int kBlackW = 8;
constexpr int kHeight = 100;
// Ids follow the notes: note n has the id 1000 + n - 21, so note 60 has 1039. The hand-written
// glissando relies on this.
constexpr uint32_t kFirstNoteId = 1000;

class BenchBuilder : public UI::UIBuilder
{
public:
    BenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        mShared.mBuilder = this;
        // Each name resolves to the id of the first note, whatever the XML asks for.
        mShared.mGetParamId = [](const std::string&, const std::string&, bool&) { return kFirstNoteId; };
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return new TestStubs::StubParameterController(id, "KeyboardNote");
    }
    // Does nothing, so a controller keeps the id it was created with.
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    UI::SShared& Shared() { return mShared; }
};

// JUCE's runtime and a folder "eight" of 88 key folders, 8 upper and 8 lower images each.
struct SBench
{
    // Lays the keys out from left to right in image pixels and writes 88 * 16 = 1408 files before
    // the folder is registered as a resource path.
    SBench() : mFolder(std::filesystem::temp_directory_path() / ("vexo-eight-keyboard-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mFolder / "eight");
        std::ofstream(mFolder / "eight/info.txt") << "keys";
        // The left edge of the next white key. Black keys read it but do not advance it.
        int whiteX = 0;
        for (int note = kFirst; note < kFirst + kKeys; ++note)
        {
            const bool black = JuceKelvoraLib::IsBlackNote(note);
            // Centres a black key on the border between two white ones. After note 21 whiteX is
            // 12, so note 22 starts at 12 - 4 = 8 and covers 8 to 16, while note 23 starts at 12.
            const int x = black ? whiteX - kBlackW / 2 : whiteX;
            if (!black)
                whiteX += kWhiteW;
            const std::string folder = "eight/key_" + std::to_string(note);
            std::filesystem::create_directories(mFolder / folder);
            // Upper images are 12 x 100 for white keys and 8 x 60 for black ones; lower images
            // have the white size for every key.
            const juce::Image upper = Image(black ? kBlackW : kWhiteW, black ? kHeight * 6 / 10 : kHeight);
            const juce::Image lower = Image(kWhiteW, kHeight);
            for (int p = 1; p <= 8; ++p)
            {
                // The file name carries the key's x, so the image itself only has to be as large
                // as the key.
                const std::string tail = "pos_" + std::to_string(p) + "_x_" + std::to_string(x) + ".png";
                Write(folder + "/upper_" + tail, upper);
                Write(folder + "/lower_" + tail, lower);
            }
        }
        Kelvora::Resources::Instance()->AddNewResourcesPath(mFolder.string() + "/");
    }
    ~SBench()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    static juce::Image Image(int width, int height)
    {
        juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        image.clear(image.getBounds(), juce::Colour(0xFFF2F4F7u));
        return image;
    }
    void Write(const std::string& relative, const juce::Image& image) const
    {
        juce::File file((mFolder / relative).string());
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }

    // The first member, so the runtime is up before the builder and the constructor body, which
    // creates images, and is shut down after the other members are destroyed.
    juce::ScopedJuceInitialiser_GUI mJuce;
    std::filesystem::path mFolder;
    BenchBuilder mBuilder;
};

// Kept to the end of the process, as JUCE's runtime must outlive every static.
SBench& Bench()
{
    static SBench* const bench = new SBench;
    return *bench;
}

// Follows a fixed order: create from the XML, apply the common attributes, set the bounds, finish
// the children, show, and then run the final initialisation with the keyboard itself as the root.
std::unique_ptr<EightPositionsKeyboard> Build()
{
    // The white keys add up to 52 * 12 = 624 px, so 1248 x 200 is twice the size of the images in
    // both directions.
    std::string text = R"(<eight-positions-keyboard param="KeyboardNote1" x="0" y="0" w="1248" h="200"
        img-path="eight" midi-first="21" nb-keys="88"/>)";
    // Declared after the text it parses, so the buffer outlives the document.
    XmlTools::Document document;
    document.parse<0>(text.data());
    UI::SShared& shared = Bench().mBuilder.Shared();
    std::unique_ptr<EightPositionsKeyboard> keyboard(
        EightPositionsKeyboard::Create(document.first_node(), "K", shared));
    UI::SmartComponent::GetSmartComponentAttribute(document.first_node(), *keyboard, shared);
    keyboard->setBounds(0, 0, 1248, 200);
    keyboard->UpdateAfterChildrenLoading();
    keyboard->setVisible(true);
    keyboard->InitAfterAllGUILoaded(keyboard.get());
    return keyboard;
}

void Allocations(benchmark::State& state, uint64_t allocations)
{
    // Takes the total over all iterations; kAvgIterations makes the library divide it by their
    // number.
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_EightPositionsKeyboardBuild(benchmark::State& state)
{
    // Writes the image files now if this is the first use, so that their cost is neither timed nor
    // counted.
    Bench();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        auto keyboard = Build();
        benchmark::DoNotOptimize(keyboard->GetImagesWidth());
        // Destroyed inside the loop, so the time covers tearing the keyboard down as well as
        // building it.
        keyboard.reset();
        allocations += scope.Elapsed().mCount;
    }
    Allocations(state, allocations);
}
BENCHMARK(BM_EightPositionsKeyboardBuild)->Unit(benchmark::kMillisecond);

void BM_ListingAndHeadersByHand(benchmark::State& state)
{
    const std::filesystem::path folder = Bench().mFolder / "eight";
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        long long sum = 0;
        for (const auto& key : std::filesystem::directory_iterator(folder))
        {
            // Skips info.txt, which lies beside the key folders.
            if (!key.is_directory())
                continue;
            for (const auto& image : std::filesystem::directory_iterator(key.path()))
            {
                int width = 0;
                int height = 0;
                JuceKelvoraLib::KelvoraImageManager::GetImageFileSize(image.path().string(), width, height);
                // The sum gives the sizes a use, so the header reads cannot be dropped as dead
                // work.
                sum += width + height;
            }
        }
        benchmark::DoNotOptimize(sum);
        allocations += scope.Elapsed().mCount;
    }
    Allocations(state, allocations);
}
BENCHMARK(BM_ListingAndHeadersByHand)->Unit(benchmark::kMillisecond);

void BM_EightPositionsRescale(benchmark::State& state)
{
    auto keyboard = Build();
    // One rescale before the loop, so that first-time work such as loading images stays out of the
    // timing.
    keyboard->RescaleKeys();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        keyboard->RescaleKeys();
        allocations += scope.Elapsed().mCount;
    }
    Allocations(state, allocations);
}
BENCHMARK(BM_EightPositionsRescale);

void BM_BoundsAndTransformByHand(benchmark::State& state)
{
    // Brings up the JUCE runtime, which the plain components below need.
    Bench();
    juce::Component layer;
    std::vector<std::unique_ptr<juce::Component>> keys;
    for (int i = 0; i < 2 * kKeys; ++i)
    {
        keys.push_back(std::make_unique<juce::Component>());
        layer.addAndMakeVisible(*keys.back());
    }
    uint64_t allocations = 0;
    int shift = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        // Alternating places, as a rescale sets each key again.
        shift ^= 1;
        // Two components share each place, as the upper and lower key do: indices 0 and 1 sit at x
        // = 0, and index 175 at 87 * 12 = 1044. The shift of 1 px makes every call a real change,
        // since setBounds with the same bounds does little.
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i]->setBounds(static_cast<int>(i / 2) * kWhiteW + shift, 0, kWhiteW, kHeight);
        // The scale alternates too, so the transform differs from the previous one each time.
        layer.setTransform(juce::AffineTransform::scale(shift != 0 ? 1.0f : 1.01f));
        allocations += scope.Elapsed().mCount;
    }
    Allocations(state, allocations);
}
BENCHMARK(BM_BoundsAndTransformByHand);

// The position is relative to the given key, even when it lies beyond its edge. The press is
// placed at x = 2 on the same height.
juce::MouseEvent DragOn(juce::Component& key, float x, float y)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y},
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &key, &key, now, {2.0f, y}, now, 1, true);
}

// Low on the white keys C4 and D4, back and forth: every step moves the note.
void BM_EightPositionsGlissandoStep(benchmark::State& state)
{
    auto keyboard = Build();
    EightPositionsKeyboardKey& c = *keyboard->GetUpperKey(60);
    EightPositionsKeyboardKey& d = *keyboard->GetUpperKey(62);
    // 90 px down, below the black keys, which end at 60, so that only white keys lie under the
    // pointer.
    const float y = static_cast<float>(kHeight - 10);
    // All drags go to the key that was pressed, so the middle of D is expressed in C's
    // coordinates. With white keys 12 px apart that is 12 + 6 = 18, against 6 for the middle of C.
    const juce::MouseEvent toD = DragOn(c, static_cast<float>(d.getX() - c.getX() + kWhiteW / 2), y);
    const juce::MouseEvent toC = DragOn(c, static_cast<float>(kWhiteW / 2), y);
    c.mouseDown(DragOn(c, 2.0f, y));
    uint64_t allocations = 0;
    // The press is on C, so the first drag has to go to D; starting with C would leave the note
    // where it is.
    bool right = true;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        c.mouseDrag(right ? toD : toC);
        allocations += scope.Elapsed().mCount;
        right = !right;
    }
    // Releases the key that took the press, ending the glissando.
    c.mouseUp(toC);
    Allocations(state, allocations);
}
BENCHMARK(BM_EightPositionsGlissandoStep);

void BM_TwoSetValuesByHand(benchmark::State& state)
{
    // The offsets are 60 - 21 = 39 and 62 - 21 = 41, the same two notes as in the glissando.
    TestStubs::StubParameterController from(kFirstNoteId + 39, "KeyboardNote");
    TestStubs::StubParameterController to(kFirstNoteId + 41, "KeyboardNote");
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        from.SetValue(0.0f, true);
        to.SetValue(0.7f, true);
        allocations += scope.Elapsed().mCount;
        // Swapping the ids reverses the direction for the next step, as the glissando does. It
        // falls outside the allocation scope but inside the timed loop.
        std::swap(from.mParamId, to.mParamId);
    }
    Allocations(state, allocations);
}
BENCHMARK(BM_TwoSetValuesByHand);
} // namespace
} // namespace EightPositionsKeyboardBench
