// The sample browser against the same list calls made by hand in the same run: opening it on
// 50 factory banks of 100 samples (both lists rebuilt) against the two SetFolder calls; a
// step across 50 banks of which 45 are empty against the bank and sample SelectItem calls the
// step makes; and the import of a folder of 500 files of 100 kB against a copy_file loop.

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/samplebrowser/SampleBrowser.h"
#include "tests/support/StubParameterController.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace SampleBrowserBench
{
namespace fs = std::filesystem;
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::SampleBankList;
using JuceKelvoraLib::SampleBrowser;
using JuceKelvoraLib::SampleList;

constexpr int kBanks = 50;
constexpr int kSamplesPerBank = 100;
constexpr int kFilledEvery = 10; // the stepping tree: 5 of 50 banks hold samples
constexpr int kImportFiles = 500;
constexpr size_t kImportFileBytes = 100 * 1000;

juce::ScopedJuceInitialiser_GUI& Gui()
{
    static auto* const gui = new juce::ScopedJuceInitialiser_GUI;
    return *gui;
}

// Never destroyed: the clean-up at exit still reads it.
const fs::path& Root()
{
    static const fs::path* const root = [] {
        auto* folder =
            new fs::path(fs::temp_directory_path() / ("vexo-samplebrowser-bench-" + std::to_string(::getpid())));
        fs::create_directories(*folder / "fonts");
        fs::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", *folder / "fonts/Kelvora.ttf",
                      fs::copy_options::overwrite_existing);
        Resources::Instance()->SetResourcesFolder(folder->string() + "/");
        return folder;
    }();
    static const bool cleanUp = [] {
        // The import source alone is 50 MB: nothing stays behind.
        return std::atexit([] {
                   std::error_code error;
                   fs::remove_all(*root, error);
               }) == 0;
    }();
    (void)cleanUp;
    return *root;
}

std::string BankName(int bank)
{
    return "bank " + std::to_string(100 + bank);
}

// A samples root of 50 factory banks; every bank full, or only every tenth one.
std::string Tree(bool sparse)
{
    const fs::path root = Root() / (sparse ? "sparse" : "full");
    if (!fs::exists(root))
        for (int bank = 0; bank < kBanks; ++bank)
        {
            const fs::path folder = root / "Factory" / BankName(bank);
            fs::create_directories(folder);
            if (sparse && bank % kFilledEvery != 0)
                continue;
            for (int i = 0; i < (sparse ? 20 : kSamplesPerBank); ++i)
                std::ofstream(folder / ("s " + std::to_string(1000 + i) + ".wav")) << "RIFF";
        }
    return root.string();
}

// A data parameter whose notified writes reach its view, as the parameter model's do.
class PathController : public TestStubs::StubParameterController
{
public:
    PathController(uint32_t id, UI::IViewControlled* view) : StubParameterController(id, "path"), mId(id), mView(view) {}
    std::string GetDataAsString() override { return mValue; }
    bool IsDataParameter() const override { return true; }
    void SetData(const void* bytes, uint32_t size, bool notify) override
    {
        mValue.assign(static_cast<const char*>(bytes), size);
        if (notify)
            mView->OnParamValueChanged(mId);
    }

private:
    uint32_t mId;
    UI::IViewControlled* mView;
    std::string mValue;
};

class Generator : public UI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled* view) override
    {
        return new PathController(id, view);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
};

// A browser with its lists and buttons as a layout gives them, on the first factory bank (the
// default one, whose default-sample entry is loaded).
struct SBrowser
{
    explicit SBrowser(const std::string& root)
    {
        Gui();
        browser = std::make_unique<SampleBrowser>(
            "B", &generator, std::vector<uint32_t>{1}, SampleBrowser::SSettings{root, BankName(0), "Init", "My Bank", ""});
        factory = new SampleBankList("B_FactoryBankList");
        user = new SampleBankList("B_UserBankList");
        samples = new SampleList("B_SampleList");
        samples->mExtensions = {".wav"};
        for (UI::SmartComponent* child : std::vector<UI::SmartComponent*>{
                 factory, user, samples, new UI::SmartComponent("B_Close"), new UI::SmartComponent("B_ImportFolder"),
                 new UI::SmartComponent("B_ImportSample")})
        {
            child->setSize(300, 30);
            browser->AddChildWithRelativeBounds(child);
        }
        browser->UpdateAfterChildrenLoading();
        try
        {
            // Without a popup the last step throws, after the parameter was taken up.
            browser->InitAfterAllGUILoaded(nullptr);
        }
        catch (const std::runtime_error&)
        {
        }
        browser->OpenComponent("");
    }

    Generator generator;
    std::unique_ptr<SampleBrowser> browser;
    SampleBankList* factory = nullptr;
    SampleBankList* user = nullptr;
    SampleList* samples = nullptr;
};

void BM_SampleBrowserOpen50x100(benchmark::State& state)
{
    SBrowser b(Tree(false));
    for (auto _ : state)
        b.browser->OpenComponent("");
    state.SetLabel(std::to_string(b.factory->GetItemCount()) + " banks, " + std::to_string(b.samples->GetItemCount()) +
                   " samples");
}
BENCHMARK(BM_SampleBrowserOpen50x100)->Unit(benchmark::kMillisecond);

void BM_SetFolderByHand50x100(benchmark::State& state)
{
    const std::string root = Tree(false);
    SBrowser b(root);
    const std::string bank = root + "/Factory/" + BankName(0);
    for (auto _ : state)
    {
        b.factory->SetFolder(root, true, true, false);
        b.factory->Select(BankName(0));
        b.samples->SetFolder(bank, true, true, false);
    }
}
BENCHMARK(BM_SetFolderByHand50x100)->Unit(benchmark::kMillisecond);

void BM_SampleBrowserStepSample(benchmark::State& state)
{
    SBrowser b(Tree(true));
    for (auto _ : state)
        b.browser->StepSample(1);
    state.SetLabel(b.browser->GetShownBankName());
}
BENCHMARK(BM_SampleBrowserStepSample)->Unit(benchmark::kMicrosecond);

// The step's list calls: the next sample row, or on the bank's last one the following banks
// (empty ones included) and then the first row of the bank that has samples.
void BM_SelectItemByHand(benchmark::State& state)
{
    SBrowser b(Tree(true));
    int64_t sample = -1;
    int64_t bank = 0;
    for (auto _ : state)
    {
        if (sample + 1 < static_cast<int64_t>(b.samples->GetItemCount()))
        {
            b.samples->SelectItem(b.samples->GetItem(static_cast<size_t>(++sample)));
            b.samples->mSelectedIndex = sample;
            continue;
        }
        for (int tries = 0; tries <= kBanks; ++tries)
        {
            bank = (bank + 1) % kBanks;
            b.factory->SelectItem(b.factory->GetItem(static_cast<size_t>(bank)));
            b.factory->mSelectedIndex = bank;
            if (b.samples->GetItemCount() != 0)
                break;
        }
        sample = 0;
        b.samples->SelectItem(b.samples->GetItem(0));
        b.samples->mSelectedIndex = 0;
    }
}
BENCHMARK(BM_SelectItemByHand)->Unit(benchmark::kMicrosecond);

std::string ImportSource()
{
    const fs::path source = Root() / "import" / "Drums";
    if (!fs::exists(source))
    {
        fs::create_directories(source);
        const std::string bytes(kImportFileBytes, 'x');
        for (int i = 0; i < kImportFiles; ++i)
            std::ofstream(source / ("hit " + std::to_string(1000 + i) + ".wav"), std::ios::binary) << bytes;
    }
    return source.string();
}

void SetImportCounters(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImportFiles *
                            static_cast<int64_t>(kImportFileBytes));
}

void BM_SampleBrowserAddFolder500(benchmark::State& state)
{
    const std::string source = ImportSource();
    const std::string root = (Root() / "importroot").string();
    fs::create_directories(root + "/Factory/" + BankName(0));
    SBrowser b(root);
    for (auto _ : state)
    {
        b.browser->AddFolder(source, true);
        state.PauseTiming();
        fs::remove_all(root + "/User/Drums");
        state.ResumeTiming();
    }
    SetImportCounters(state);
}
BENCHMARK(BM_SampleBrowserAddFolder500)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopyFileLoopByHand500(benchmark::State& state)
{
    const std::string source = ImportSource();
    const fs::path target = Root() / "byhand";
    for (auto _ : state)
    {
        fs::create_directories(target);
        for (const fs::directory_entry& entry : fs::directory_iterator(source))
            fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::none);
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
    }
    SetImportCounters(state);
}
BENCHMARK(BM_CopyFileLoopByHand500)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace SampleBrowserBench
