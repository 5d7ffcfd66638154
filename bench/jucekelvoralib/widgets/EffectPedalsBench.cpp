// The effect chain with 9 positions (a pedal and 8 slots) and its cable images: the refresh of
// one parameter change (each effect kept in one slot, pictures and cables hidden and the chosen
// ones shown) against hiding and showing as many plain juce::Components by hand.

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/panels/EffectPedals.h"
#include "tests/support/StubParameterController.h"

#include "basictools/Resources.h"
#include "basictools/Singleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using JuceKelvoraLib::EffectPedals;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// Builds a complete effect chain on generated images and times its parameter changes, with plain
// components as the yardstick. The fixture writes PNG files to a temporary folder, registers that
// folder as a resource path and only then creates the chain, whose images are named relative to
// it. Id 0 carries the routing, id 1 the pedal and ids 2 to 9 the eight slots. Both benchmarks
// build the fixture, so the plain version uses the same number of children as the chain really
// has.
constexpr int kPositions = 9;
// Also the number of effect pictures, named "Effect 0" to "Effect 8".
constexpr int kItems = 9;

// A controller whose item index follows its value, as a discrete parameter's does.
class SteppedController : public TestStubs::StubParameterController
{
public:
    explicit SteppedController(uint32_t id)
        : StubParameterController(id, "Param", std::vector<std::string>(static_cast<size_t>(kItems), "item"))
    {
    }
    // Splits the range 0 to 1 into nine equal steps: 0.5 * 9 = 4.5 gives item 4. A value of 1.0
    // would give 9, one past the end, so the clamp brings it back to 8.
    int32_t GetItemIndex() override { return std::clamp(static_cast<int32_t>(mValue * kItems), 0, kItems - 1); }
};

class SteppedGenerator : public JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return new SteppedController(id);
    }
    // Only the id changes; the controller keeps the value it had.
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        controller->mParamId = id;
    }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
};

struct SPedalsFixture
{
    // The process id in the folder name keeps benchmark processes that run at the same time from
    // sharing files.
    SPedalsFixture() : mFolder(std::filesystem::temp_directory_path() / ("vexo-pedals-bench-" + std::to_string(::getpid())))
    {
        // The output streams below create files but not folders, so this has to come first.
        std::filesystem::create_directories(mFolder / "cables");
        const auto write = [&](const std::string& relative, int width) {
            juce::Image image(juce::Image::ARGB, width, 8, true, juce::SoftwareImageType());
            image.clear(image.getBounds(), juce::Colours::orange);
            juce::File file((mFolder / relative).string());
            // A juce::FileOutputStream appends to an existing file, so a leftover PNG is removed
            // before the new one is written.
            file.deleteFile();
            juce::FileOutputStream out(file);
            juce::PNGImageFormat().writeImageToStream(image, out);
        };
        write("cables/in1.png", 12);
        for (int i = 1; i <= kPositions; ++i)
        {
            write("cables/out" + std::to_string(i) + ".png", 14);
            write("cables/dout" + std::to_string(i) + ".png", 14);
            // The link images grow with the distance they span, from 20 px for the first to 180 px
            // for the ninth.
            write("cables/link" + std::to_string(i) + ".png", 20 * i);
        }
        write("cables/nostomp.png", 30);
        write("cables/nostompdirect.png", 30);
        Kelvora::Resources::Instance()->AddNewResourcesPath(mFolder.string() + "/");

        EffectPedals::SImages images;
        images.mCableIn = "cables/in1.png";
        for (int i = 1; i <= kPositions; ++i)
        {
            // Index i - 1 of each list holds the image numbered i.
            images.mCableOut.push_back("cables/out" + std::to_string(i) + ".png");
            images.mCableDirectOut.push_back("cables/dout" + std::to_string(i) + ".png");
            images.mCableLink.push_back("cables/link" + std::to_string(i) + ".png");
        }
        images.mCableNoStomp = "cables/nostomp.png";
        images.mCableNoStompDirect = "cables/nostompdirect.png";
        std::vector<uint32_t> ids;
        for (uint32_t id = 0; id <= kPositions; ++id)
            ids.push_back(id);
        mPedals = std::make_unique<EffectPedals>("Pedals", &mGenerator, ids, 80, images);
        mPedals->setBounds(0, 0, 800, 200);
        for (const std::string& name : {"Pedal Off", "Pedal On"})
            AddPicture(name);
        for (int e = 0; e < kItems; ++e)
            AddPicture("Effect " + std::to_string(e));
        // Called once the pedal and effect pictures are in place, and before the first values are
        // set.
        mPedals->UpdateAfterChildrenLoading();
        // The routing through the out cables, the pedal on.
        mPedals->SetParamValueById(0, false, 0.9f);
        mPedals->SetParamValueById(1, false, 0.9f);
    }
    // The order matters: the chain goes first, while the singletons still exist. Left to the
    // member's own destruction, it would be destroyed after this body, when they are gone. The
    // folder is removed last, with the error_code overload so that a failed removal does not throw
    // from a destructor.
    ~SPedalsFixture()
    {
        mPedals.reset();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        JuceKelvoraLib::KColour::DeleteInstance();
        CSingleton<Kelvora::Resources>::DeleteInstance();
        juce::ImageCache::releaseUnusedImages();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    // The pictures all start on the same rectangle; the bounds are set before the child is
    // registered with its relative bounds.
    void AddPicture(const std::string& name)
    {
        auto* picture = new SmartComponent(name);
        picture->setBounds(10, 120, 60, 60);
        mPedals->addAndMakeVisible(picture);
        mPedals->AddChildWithRelativeBounds(picture);
    }

    std::filesystem::path mFolder;
    // Declared before the chain, which receives its address on construction.
    SteppedGenerator mGenerator;
    std::unique_ptr<EffectPedals> mPedals;
};

void BM_EffectPedalsParameterChange(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SPedalsFixture fixture;
    EffectPedals& pedals = *fixture.mPedals;
    int turn = 0;
    for (auto _ : state)
    {
        // Slot 1 takes the next effect; the slot that held it is emptied.
        const uint32_t slot = 2 + static_cast<uint32_t>(turn % (kPositions - 1));
        // Adding 0.5 aims at the middle of a step, so rounding cannot tip the value into a
        // neighbour. Turn 0 gives 1.5 / 9, which reads back as item 1, and turn 7 gives 8.5 / 9,
        // item 8. Item 0 is not chosen.
        const float value = (static_cast<float>(1 + turn % (kItems - 1)) + 0.5f) / kItems;
        pedals.SetParamValueById(slot, false, value);
        // The write and the handling of the change are both inside the timed loop.
        pedals.OnParamValueChanged(slot);
        ++turn;
    }
    // Reported by both benchmarks, so that their times can be compared for an equal number of
    // children.
    state.counters["children"] = static_cast<double>(pedals.getNumChildComponents());
}
BENCHMARK(BM_EffectPedalsParameterChange);

void BM_HideAndShowPlainComponents(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SPedalsFixture fixture;
    const int count = fixture.mPedals->getNumChildComponents();
    juce::Component parent;
    parent.setBounds(0, 0, 800, 200);
    // Owns the children, since a juce::Component does not own what is added to it. Declared after
    // the parent, so the children are destroyed first and detach themselves from a parent that
    // still exists.
    std::vector<std::unique_ptr<juce::Component>> children;
    for (int i = 0; i < count; ++i)
    {
        children.push_back(std::make_unique<juce::Component>());
        children.back()->setBounds(10 * (i % 40), 120, 60, 60);
        parent.addAndMakeVisible(*children.back());
    }
    int turn = 0;
    for (auto _ : state)
    {
        // juce::Component::setVisible does nothing when the state is unchanged, so the children
        // are hidden first to make the calls that show them do real work.
        for (auto& child : children)
            child->setVisible(false);
        // About as many shown again as the chain shows: a pedal, a few effects and cables.
        for (int i = 0; i < 12; ++i)
            children[static_cast<size_t>((turn + 7 * i) % count)]->setVisible(true);
        // Moves the chosen children on by one, so the next iteration shows a different selection.
        ++turn;
    }
    state.counters["children"] = static_cast<double>(count);
}
BENCHMARK(BM_HideAndShowPlainComponents);
} // namespace
