// The project store against the plain work beneath it, in the same run: a save of 20 playlists
// of 200 presets against zipping the same tree by hand (with the process's peak resident size,
// since deflating at the maximum level runs on the message thread), a listing of 300 archives
// with a 300-entry info file against collecting the names with a directory iterator, and a
// change of the modified flag (load, edit, save) against writing the same bytes by hand; and a
// load of that project against unpacking it with Poco plus a plain recursive copy (with the peak
// resident size), and an import against unpacking and zipping it again by hand, where the
// unpacker's checks are the difference.

#include "../../BenchCallTiming.h"

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/Decompress.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::ProjectController;

// Owns one benchmark's temporary directory. An empty mRoot is the sign that none could be made, so
// each benchmark checks it before going on. Each declares this object first, so the directory is
// removed after the controller that works inside it is gone.
struct SStoreFolder
{
    SStoreFolder()
    {
        // mkdtemp writes the unique name over the six X characters in this very string, so the
        // string must be writable, and mRoot is taken from it only after the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "vexo-project-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        mRoot = pattern;
        // An ofstream creates no missing folders, so "projects" has to exist before FillStore
        // writes its archives there.
        fs::create_directories(mRoot / "projects");
    }
    ~SStoreFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!mRoot.empty())
            fs::remove_all(mRoot, ignored);
    }
    fs::path mRoot;
};

// The live playlists: already written, so a save only copies and zips them.
class TreeModule : public JuceKelvoraLib::IProjectModule
{
public:
    explicit TreeModule(std::string live) : IProjectModule("Playlist"), mLive(std::move(live)) {}
    // The module answers success without doing anything, here as in Clear and Save, so the times
    // hold the store's own file work and no module work.
    bool Reload() override { return true; }
    bool Clear(bool) override { return true; }
    bool Save() override { return true; }
    std::string GetPath() const override { return mLive; }
    std::string GetFileName() const override { return {}; }

private:
    std::string mLive;
};

double Milliseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    // A double count keeps the fraction: 1.5 ms stays 1.5, where an integer count would give 1.
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB. It is the high-water mark of
    // the whole process and never falls, so a benchmark that runs later reports at least the peak
    // of those before it.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// 20 playlists of 200 presets in the live folder "Playlist", and a store with its module.
fs::path MakeLivePlaylists(const SStoreFolder& folder, ProjectController& projects)
{
    const fs::path live = folder.mRoot / "Playlist";
    // Each file is this text plus its item number, so 1501 to 1503 bytes. The 4000 files come to
    // about 6 MB, and the repeated letter deflates to very little: the cost lies in the number of
    // files more than in their bytes.
    const std::string preset(1500, 'p');
    for (int playlist = 0; playlist < 20; ++playlist)
    {
        const fs::path dir = live / ("Playlist " + std::to_string(playlist)) / "User" / "Pack";
        fs::create_directories(dir);
        for (int item = 0; item < 200; ++item)
            std::ofstream(dir / ("Preset " + std::to_string(item) + ".kpreset")) << preset << item;
    }
    projects.GetModules().push_back(std::make_unique<TreeModule>(live.string()));
    // The load and import benchmarks later ask for the archive by this same name, "Bench".
    projects.SetCurrentProjectName("Bench");
    return live;
}

void Unzip(const fs::path& archive, const fs::path& folder)
{
    std::ifstream in(archive, std::ios::binary);
    // forDirectory marks the last path part as a folder although the string has no trailing slash;
    // a plain parse would take it for a file name. The unpacker reads from the stream as it goes,
    // so the stream is declared first and outlives it.
    Poco::Zip::Decompress unpack(in, Poco::Path::forDirectory(folder.string()));
    unpack.decompressAllFiles();
}

void BM_SaveProjectAgainstZippingByHand(benchmark::State& state)
{
    SStoreFolder folder;
    if (folder.mRoot.empty())
        return state.SkipWithError("no temporary folder");
    ProjectController projects("Playlist", folder.mRoot.string());
    const fs::path live = MakeLivePlaylists(folder, projects);
    std::vector<double> saves;
    std::vector<double> byHand;
    for (auto _ : state)
    {
        // Three time stamps bound the two measured parts: the middle one ends the store's save and
        // starts the work by hand. The benchmark's own time column covers both together, so the
        // comparison has to be read from the counters.
        const auto start = std::chrono::steady_clock::now();
        if (!projects.SaveProject())
            return state.SkipWithError("the save failed");
        const auto middle = std::chrono::steady_clock::now();
        {
            // The inner block destroys the archive writer and then the stream before the end time
            // is read, so the last flush to disk counts as part of the work by hand.
            std::ofstream out(folder.mRoot / "by-hand.zip", std::ios::binary | std::ios::trunc);
            Poco::Zip::Compress zip(out, true);
            // The level is the maximum because the store deflates at the maximum too; with a lower
            // one the ratio would mostly show the difference between compression settings.
            zip.addRecursive(Poco::Path(live.string()).makeDirectory(), Poco::Zip::ZipCommon::CL_MAXIMUM, false,
                             Poco::Path("Bench.kplst/"));
            zip.close();
        }
        const auto end = std::chrono::steady_clock::now();
        saves.push_back(Milliseconds(start, middle));
        byHand.push_back(Milliseconds(middle, end));
    }
    BenchSupport::ReportMedianRatio(state, "save_project_ms", saves, "zip_by_hand_ms", byHand);
    // The peak covers both halves of the loop, the zipping by hand as well as the store's save.
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
// The iteration count is fixed because one pass handles 4000 files twice. With five samples the
// median is the third fastest, so one slow pass doesn't shift it much.
BENCHMARK(BM_SaveProjectAgainstZippingByHand)->Unit(benchmark::kMillisecond)->Iterations(5);

// 300 archives, each known to the info file with a date.
std::string FillStore(const SStoreFolder& folder)
{
    // Returns the exact text written to project_info.xml, so that the modified-flag benchmark can
    // write the same number of bytes by hand.
    std::ostringstream info;
    info << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n";
    for (int i = 0; i < 300; ++i)
    {
        const std::string name = "Project " + std::to_string(i);
        // Three bytes of text are no real archive, so this store only suits benchmarks that never
        // unpack a project.
        std::ofstream(folder.mRoot / "projects" / (name + ".kplst")) << "zip";
        // The addition binds tighter than the stream operator, so every project gets its own date:
        // Project 299 gets 1700000299.
        info << "\t<project name=\"" << name << "\" date=\"" << 1700000000 + i << "\"/>\n";
    }
    info << "\t<current name=\"Project 0\" set-as-changed=\"0\"/>\n</rootnode>\n";
    std::ofstream(folder.mRoot / "projects" / "project_info.xml") << info.str();
    return info.str();
}

void BM_ListProjectsAgainstDirectoryIterator(benchmark::State& state)
{
    SStoreFolder folder;
    if (folder.mRoot.empty())
        return state.SkipWithError("no temporary folder");
    // The store is filled before the controller is made, so the archives and the info file are
    // there whenever it first looks at the folder.
    FillStore(folder);
    ProjectController projects("Playlist", folder.mRoot.string());
    std::vector<double> listings;
    std::vector<double> plain;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(projects.ListProjects());
        const auto middle = std::chrono::steady_clock::now();
        std::vector<std::string> names;
        // The extension test leaves out project_info.xml, which lies in the same folder, and stem
        // turns "Project 7.kplst" into "Project 7". The 300 names come in no fixed order, as a
        // directory iterator promises none.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.mRoot / "projects"))
            if (entry.path().extension() == ".kplst")
                names.push_back(entry.path().stem().string());
        benchmark::DoNotOptimize(names);
        const auto end = std::chrono::steady_clock::now();
        listings.push_back(Milliseconds(start, middle));
        plain.push_back(Milliseconds(middle, end));
    }
    BenchSupport::ReportMedianRatio(state, "list_projects_ms", listings, "directory_iterator_ms", plain);
}
BENCHMARK(BM_ListProjectsAgainstDirectoryIterator)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_SetModifiedAgainstWritingByHand(benchmark::State& state)
{
    SStoreFolder folder;
    if (folder.mRoot.empty())
        return state.SkipWithError("no temporary folder");
    const std::string bytes = FillStore(folder);
    ProjectController projects("Playlist", folder.mRoot.string());
    projects.SetCurrentProjectName("Project 0");
    const fs::path other = folder.mRoot / "by-hand.xml";
    std::vector<double> changes;
    std::vector<double> byHand;
    bool modified = false;
    for (auto _ : state)
    {
        // The flag flips on every pass, starting with true against the stored "0", so each call
        // has a real change to make. A constant value could turn all passes but the first into
        // changes of nothing.
        modified = !modified;
        const auto start = std::chrono::steady_clock::now();
        projects.SetModified(modified);
        const auto middle = std::chrono::steady_clock::now();
        // The temporary stream closes at the end of this statement, so the flush falls before the
        // end time is read.
        std::ofstream(other, std::ios::binary | std::ios::trunc) << bytes;
        const auto end = std::chrono::steady_clock::now();
        changes.push_back(Milliseconds(start, middle));
        byHand.push_back(Milliseconds(middle, end));
    }
    BenchSupport::ReportMedianRatio(state, "set_modified_ms", changes, "write_by_hand_ms", byHand);
}
BENCHMARK(BM_SetModifiedAgainstWritingByHand)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_LoadProjectAgainstUnzipAndCopyByHand(benchmark::State& state)
{
    SStoreFolder folder;
    if (folder.mRoot.empty())
        return state.SkipWithError("no temporary folder");
    ProjectController projects("Playlist", folder.mRoot.string());
    MakeLivePlaylists(folder, projects);
    // The archive to load is made once, before the loop, so its cost is in neither time.
    if (!projects.SaveProject())
        return state.SkipWithError("the save failed");
    const fs::path archive = projects.GetProjectArchivePath("Bench");
    const fs::path unpacked = folder.mRoot / "by-hand";
    std::vector<double> loads;
    std::vector<double> byHand;
    for (auto _ : state)
    {
        // A recursive copy without an overwrite option fails on files that exist already, so the
        // last pass's copy has to go first. This happens before the clock starts.
        fs::remove_all(unpacked);
        const auto start = std::chrono::steady_clock::now();
        if (!projects.LoadProject("Bench", true, true, false))
            return state.SkipWithError("the load failed");
        const auto middle = std::chrono::steady_clock::now();
        Unzip(archive, unpacked / "zip");
        // Inside the archive the playlists lie under "Bench.kplst/Playlist". The copy makes the
        // target folder but not its parents; the unpacking just before has already made those.
        fs::copy(unpacked / "zip" / "Bench.kplst" / "Playlist", unpacked / "Playlist", fs::copy_options::recursive);
        const auto end = std::chrono::steady_clock::now();
        loads.push_back(Milliseconds(start, middle));
        byHand.push_back(Milliseconds(middle, end));
    }
    BenchSupport::ReportMedianRatio(state, "load_project_ms", loads, "unzip_and_copy_ms", byHand);
    // The save before the loop deflated the same tree, so this peak includes its memory and is not
    // the load's alone.
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_LoadProjectAgainstUnzipAndCopyByHand)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportProjectAgainstUnzipAndZipByHand(benchmark::State& state)
{
    SStoreFolder folder;
    if (folder.mRoot.empty())
        return state.SkipWithError("no temporary folder");
    ProjectController projects("Playlist", folder.mRoot.string());
    MakeLivePlaylists(folder, projects);
    if (!projects.SaveProject())
        return state.SkipWithError("the save failed");
    // The copy lies outside "projects" and has a file name of its own, so the import brings in a
    // project called "Shared" beside the existing "Bench".
    const fs::path shared = folder.mRoot / "Shared.kplst";
    fs::copy_file(projects.GetProjectArchivePath("Bench"), shared);
    const fs::path unpacked = folder.mRoot / "by-hand";
    std::vector<double> imports;
    std::vector<double> byHand;
    for (auto _ : state)
    {
        // Files left from the last pass would be zipped again with the new ones, so the folder is
        // emptied outside the timed part.
        fs::remove_all(unpacked);
        const auto start = std::chrono::steady_clock::now();
        if (!projects.ImportProject(shared.string()))
            return state.SkipWithError("the import failed");
        const auto middle = std::chrono::steady_clock::now();
        Unzip(shared, unpacked);
        {
            std::ofstream out(folder.mRoot / "by-hand.zip", std::ios::binary | std::ios::trunc);
            Poco::Zip::Compress zip(out, true);
            // The last argument leaves out the folder's own name, so the entries begin with what
            // was unpacked and not with "by-hand".
            zip.addRecursive(Poco::Path(unpacked.string()).makeDirectory(), Poco::Zip::ZipCommon::CL_MAXIMUM, true);
            zip.close();
        }
        // The end is read before the imported project is deleted, so that clean-up counts for
        // neither side.
        const auto end = std::chrono::steady_clock::now();
        // The next import takes the same name again.
        projects.DeleteProject("Shared");
        imports.push_back(Milliseconds(start, middle));
        byHand.push_back(Milliseconds(middle, end));
    }
    BenchSupport::ReportMedianRatio(state, "import_project_ms", imports, "unzip_and_zip_ms", byHand);
}
BENCHMARK(BM_ImportProjectAgainstUnzipAndZipByHand)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
