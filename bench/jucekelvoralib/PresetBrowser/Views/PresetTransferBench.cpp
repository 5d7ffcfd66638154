// The toolbar's transfers against the least work that gives the same result in the same run:
// the import of a playlist archive of 128 entries against Poco's unpack of the same archive
// and 128 preset reads, and the export of a bank of 1,000 presets against the bundle export of
// the same presets read by hand. Each reports both medians and their ratio.

#include "../../../BenchCallTiming.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PlaylistArchiveUnpack.h"
#include "jucekelvoralib/src/Support/FileChooser.h"

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/Decompress.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Named: the batch of this folder's benchmarks has file-local helpers of the same names.
namespace PresetTransferBench
{
using namespace JuceKelvoraLib;
namespace fs = std::filesystem;

// Used both to write the archive and to read it back by hand, so the two loops agree on which
// files exist.
constexpr int kArchiveEntries = 128;
constexpr int kBankPresets = 1000;

// Follows the same rule as any manager with a late controller: GetPresetBrowserController is valid
// once mBrowser is set, which STransferLibrary does at the end of its constructor.
class TransferManager : public IPresetManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override { return *mBrowser; }
    PresetBrowserController* mBrowser = nullptr;
};

class QuietController : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // Stops the tasks while the base class is still whole; its own destructor, and the destruction
    // of its members, run after this body.
    ~QuietController() override { StopBackgroundTasks(); }
};

// A dialog whose user picks the one target at once.
class ImmediateChooser : public IFileChooser
{
public:
    explicit ImmediateChooser(std::string target) : mTarget(std::move(target)) {}
    // Ignores the request and calls back before it returns, so a caller's export is finished by
    // the time Launch comes back. The timing in BM_ExportBank1000 depends on that.
    bool Launch(const SFileChooserRequest&, Callback onChosen) override
    {
        onChosen({mTarget});
        return true;
    }
    std::string mTarget;
};

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Publishes the two medians under the given counter names. Medians of 30 and 10 ms give a ratio of
// 3; a bare median of 0 gives 0 instead of a division by zero.
void Report(benchmark::State& state, const char* name, const std::vector<double>& times, const char* bareName,
            const std::vector<double>& bareTimes)
{
    const double median = BenchSupport::Median(times);
    const double bare = BenchSupport::Median(bareTimes);
    state.counters[name] = median;
    state.counters[bareName] = bare;
    state.counters["ratio"] = bare > 0 ? median / bare : 0;
}

// Presets differ only in pack and name. They carry the instrument the controller is created for,
// and just two values.
PresetData Preset(const std::string& pack, const std::string& name)
{
    PresetData preset;
    preset.mId.mName = name;
    preset.mId.mPack = pack;
    preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    preset.mId.mType = "Bass";
    preset.mId.mSubtype = "Sub Bass";
    preset.mId.mSoundDesigner = "Bench";
    preset.mValues = {{"Volume", 0.5f}, {"Cutoff", 0.25f}};
    return preset;
}

// A controller on an empty library in its own scratch folder, shared by both transfer benchmarks.
struct STransferLibrary
{
    explicit STransferLibrary(const std::string& tag)
    {
        // The tag keeps the import and export libraries apart within one process, and the process
        // id separates concurrent runs.
        mRoot = (fs::temp_directory_path() / ("vexo-transfer-bench-" + tag + std::to_string(::getpid()))).string();
        // Clears what an earlier process with the same id may have left, so the database starts
        // out empty.
        fs::remove_all(mRoot);
        fs::create_directories(mRoot + "/shared");
        fs::create_directories(mRoot + "/data/Kelvora");
        SBrowserControllerOptions options;
        options.mSharedDataFolder = mRoot + "/shared";
        // BM_ExportBank1000 spells this path out again when it places its bank, so the two must be
        // changed together.
        options.mUserDataFolder = mRoot + "/data/Kelvora/Vexo V";
        mController = std::make_unique<QuietController>(
            mRoot + "/db.db3", &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        mController->Initialize(false, false, false);
        mController->CreatePlaylistController();
        mManager.mBrowser = mController.get();
    }
    ~STransferLibrary()
    {
        // The controller goes first, because its database file is inside the folder removed next.
        mController.reset();
        fs::remove_all(mRoot);
    }
    // Dereferences the playlist controller, which exists once the constructor has called
    // CreatePlaylistController.
    PlaylistController& Playlists() { return *mController->GetPlaylistControllerObject(); }

    juce::ScopedJuceInitialiser_GUI mGui;
    std::string mRoot;
    // Declared before the controller, which holds its address and is therefore destroyed first.
    TransferManager mManager;
    std::unique_ptr<QuietController> mController;
};

// An archive of one playlist of kArchiveEntries presets, made with Poco's writer.
std::string MakeArchive(const std::string& root)
{
    // Doubles as the archive's file name and as the top folder inside it, which the by-hand reads
    // expect.
    const std::string top = "Bench.qdplaylist";
    std::string description = "<rootnode><playlist name=\"Set\" notes=\"\">";
    const std::string path = root + "/" + top;
    std::ofstream out(path, std::ios::binary);
    // The second argument says the stream can seek, so Poco can go back and fill in an entry's
    // header after writing its data.
    Poco::Zip::Compress compress(out, true);
    for (int i = 0; i < kArchiveEntries; ++i)
    {
        const std::string name = "P" + std::to_string(i);
        // Adding 10,000 keeps the number at five digits, so the folder name is ten digits long
        // throughout: 0000010000/User/Live/P0 up to 0000010127/User/Live/P127. The reads in
        // BM_ImportPlaylistArchive128 rebuild the same path.
        const std::string relative = "00000" + std::to_string(10000 + i) + "/User/Live/" + name;
        // The path attribute is relative to the playlist's folder, the same string under which the
        // file is stored below.
        description += "<preset name=\"" + name + "\" path=\"" + relative + "\"/>";
        PresetData preset = Preset("Live", name);
        const std::string file = root + "/source/" + name;
        WritePresetFile(file, preset);
        compress.addFile(Poco::Path(file), Poco::Path(top + "/Set/" + relative, Poco::Path::PATH_UNIX));
    }
    description += "</playlist></rootnode>";
    std::istringstream text(description);
    // Added last, because the text is complete only after the loop has listed each preset.
    compress.addFile(text, Poco::DateTime(), Poco::Path(top + "/plugin.concert.xml", Poco::Path::PATH_UNIX));
    // Writes the zip's central directory, without which the archive cannot be opened. The file
    // stream itself is closed on return, before the caller reads the file.
    compress.close();
    return path;
}

void BM_ImportPlaylistArchive128(benchmark::State& state)
{
    STransferLibrary library("import");
    // MakeArchive writes its preset files here and does not create the folder itself.
    fs::create_directories(library.mRoot + "/source");
    const std::string archive = MakeArchive(library.mRoot);
    std::vector<double> imports;
    std::vector<double> bares;
    size_t imported = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Each import starts without playlists, so one round does not add to the last. The pause
        // keeps the deletion out of the library's timing; the clocks below start after it.
        library.Playlists().DeleteAllPlaylists();
        state.ResumeTiming();
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        BrowserToolbarPreset::ImportArchive(&library.Playlists(), archive);
        const auto middle = Clock::now();
        {
            // The inner block destroys the folder object before the end time is read, so its
            // cleanup counts towards the by-hand figure.
            const ScopedTemporaryFolder folder;
            std::ifstream in(archive, std::ios::binary);
            // The first flag, false, keeps the archive's directories instead of flattening them;
            // the paths read below need them.
            Poco::Zip::Decompress unpack(in, Poco::Path::forDirectory(folder.GetPath()), false, false);
            unpack.decompressAllFiles();
            for (int i = 0; i < kArchiveEntries; ++i)
            {
                PresetData preset;
                ReadPresetFile(folder.GetPath() + "/Bench.qdplaylist/Set/00000" + std::to_string(10000 + i) +
                                   "/User/Live/P" + std::to_string(i),
                               preset, true, false, true);
                benchmark::DoNotOptimize(preset.mId.mName.data());
            }
        }
        const auto end = Clock::now();
        // Looked up outside both timed spans. It holds the preset count of the first playlist, 128
        // when the whole archive came in, and 0 when there is no playlist.
        imported = library.Playlists().mPlaylists.empty() ? 0 : library.Playlists().mPlaylists[0].mPresets.size();
        imports.push_back(Milliseconds(middle - start));
        bares.push_back(Milliseconds(end - middle));
    }
    Report(state, "import_archive_ms", imports, "unpack_and_reads_ms", bares);
    state.counters["imported"] = static_cast<double>(imported);
}
BENCHMARK(BM_ImportPlaylistArchive128)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExportBank1000(benchmark::State& state)
{
    STransferLibrary library("export");
    std::vector<std::string> paths;
    // Lies under the library's user data folder, and its last part matches the pack name "Big"
    // given to the presets and to onExportPack.
    const std::string bankFolder = library.mRoot + "/data/Kelvora/Vexo V/User/Big";
    fs::create_directories(bankFolder);
    {
        // The block ends the transaction before the timed loop starts; one transaction covers all
        // 1,000 additions.
        Database& db = library.mController->GetModel().mDatabase;
        Database::Transaction transaction(db);
        for (int i = 0; i < kBankPresets; ++i)
        {
            PresetData preset = Preset("Big", "Preset " + std::to_string(i));
            // Kept for two uses: adding the file to the database, and reading the same files in
            // the same order by hand.
            paths.push_back(bankFolder + "/" + preset.mId.mName);
            WritePresetFile(paths.back(), preset);
            library.mController->addPresetFromFile(db, preset.mId, paths.back(), 0, false, false);
        }
        transaction.Commit();
    }
    const std::string target = library.mRoot + "/Big.vexo";
    auto* toolbar = new BrowserToolbarPreset("PresetToolbar", library.mManager, "vexo", false, 0);
    // Owns the toolbar, while the raw pointer keeps its concrete type for the calls below.
    // Declared after the library, it is destroyed first, as the toolbar refers to the library's
    // manager.
    std::unique_ptr<juce::Component> owner(toolbar);
    toolbar->SetFileChooser(std::make_unique<ImmediateChooser>(target));
    std::vector<double> exports;
    std::vector<double> bares;
    for (auto _ : state)
    {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        // The chooser answers within this call, so the next clock reading comes after the export
        // it triggers.
        toolbar->onExportPack("Big");
        const auto middle = Clock::now();
        {
            std::vector<PresetData> presets;
            presets.reserve(paths.size());
            for (const std::string& path : paths)
            {
                PresetData preset;
                ReadPresetFile(path, preset, true, false, true);
                presets.push_back(std::move(preset));
            }
            // Goes to a second file, so neither export overwrites the other and their sizes can be
            // compared.
            library.mManager.Export(library.mRoot + "/BigByHand.vexo", presets);
        }
        const auto end = Clock::now();
        exports.push_back(Milliseconds(middle - start));
        bares.push_back(Milliseconds(end - middle));
    }
    Report(state, "export_bank_ms", exports, "reads_and_export_ms", bares);
    // Both sizes are reported, with 0 for a file that does not exist, so an export that wrote
    // nothing is not mistaken for a fast one.
    state.counters["bundle_bytes"] = static_cast<double>(fs::exists(target) ? fs::file_size(target) : 0);
    state.counters["by_hand_bytes"] =
        static_cast<double>(fs::exists(library.mRoot + "/BigByHand.vexo") ? fs::file_size(library.mRoot + "/BigByHand.vexo") : 0);
}
BENCHMARK(BM_ExportBank1000)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace PresetTransferBench
