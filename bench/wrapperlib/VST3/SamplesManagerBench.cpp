// The samples manager of a slot with 4 indexes of 16 used folders each and 8 samples:
// SetSample of a file in the last folder (every node's full path made canonical before the
// match) against weakly_canonical of the same 64 folders by hand, and the reaction to a
// preset load that resolves and rewrites all 8 samples. Allocations per call are counted.

#include "../BenchAllocationCounter.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/actions/SamplesManager.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
// Each SetSample call faces 4 * 16 = 64 nodes when all the indexers are filled.
constexpr int kIndexes = 4;
constexpr int kNodes = 16;
constexpr int kSamples = 8;
// The loader, the slot and the manager are all given this same index; it ties the parameters
// created in the slot to the description loaded under it.
constexpr uint32_t kInstrument = 22;
constexpr uint32_t kSlot = 1;

// The parents are created first because ofstream makes no folders. The temporary stream closes at
// the end of its statement, so the file is complete on disk when a loader reads it next.
void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Everything the benchmarks share: descriptions on disk, a controller with one filled slot, and
// the manager with its folders and files. Member order matters, as the registries are emptied and
// mRoot is set before mController is constructed, and the constructor body then uses all of them.
class SamplesRig
{
public:
    SamplesRig() : mRoot(fs::temp_directory_path() / ("vexo-samples-bench-" + std::to_string(getpid())))
    {
        // Clears what an earlier process with the same id may have left under this name.
        fs::remove_all(mRoot);
        std::string internal;
        std::string element = "<samplesmanager>";
        for (int index = 0; index < kIndexes; ++index)
        {
            // The name appears twice, as a parameter of the description and as a reference in the
            // manager's element. Both must match, since the manager gets its ids by name.
            internal += "<param name=\"Indexer" + std::to_string(index) +
                        "\" is_file_indexer=\"1\" transmittedtoprocessor=\"0\"/>";
            element += "<indexer param=\"Indexer" + std::to_string(index) + "\"/>";
        }
        for (int sample = 0; sample < kSamples; ++sample)
        {
            const std::string n = std::to_string(sample);
            // Each sample takes two parameters: for sample 3, Sample3 for the sample object and
            // Path3 for its path, joined by the sample element below.
            internal += "<param name=\"Sample" + n +
                        "\" is_audio_sample_object=\"1\" transmittedtoprocessor=\"0\" "
                        "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/><param name=\"Path" +
                        n + "\" is_audio_sample_path=\"1\" transmittedtoprocessor=\"0\"/>";
            element += "<sample param=\"Sample" + n + "\" processor_param=\"Path" + n + "\"/>";
        }
        element += "</samplesmanager>";
        const fs::path description = mRoot / "instrument.xml";
        Write(description, "<?xml version=\"1.0\"?>\n<rootnode version=\"1.0.0\">"
                               "<vst/><internal>" + internal +
                               "</internal></rootnode>\n");
        Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
        resources.InitPaths((mRoot / "Vexo V.vst3/Contents/x86_64-linux/Vexo V.so").string());
        // The main slot's description gives the processor; the samples live in slot 1.
        const fs::path main = mRoot / "main.xml";
        Write(main, "<?xml version=\"1.0\"?>\n<rootnode version=\"1.0.0\">"
                    "<processor instance=\"synth\" libname=\"vexosynth\" libpath=\"processors\"/>"
                    "<vst><param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/></vst>"
                    "<internal/></rootnode>\n");
        WrapperLib::ContentLoader mainLoader(0, {});
        WrapperLib::ContentLoader loader(kInstrument, {});
        // The second description is loaded only if the first one was.
        mStarted = mainLoader.Load(main.string(), "bench host") == Kelvora::MultiThreadLoader::kLoaded &&
                   loader.Load(description.string(), "bench host") == Kelvora::MultiThreadLoader::kLoaded;
        // Leaving here or after the parameters keeps mManager null and the lists empty, so the
        // benchmarks check before they use them.
        if (!mStarted)
            return;
        mController.SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
        mController.GetSlots()[kSlot].mInstrumentIndex = kInstrument;
        mStarted = mStarted && mController.CreateAndAddAllParameters(kSlot, kInstrument);
        if (!mStarted)
            return;
        // Taken after the parameters exist, as the names are looked up among those of this slot.
        const WrapperLib::ParamIdFromName ids = mController.GetFunParamNameToId(kSlot);
        mText = element;
        XmlTools::Document document;
        document.parse<0>(mText.data());
        mManager = WrapperLib::SamplesManager::Create(document.first_node(), "SamplesManager", ids, &mController,
                                                      static_cast<int32_t>(kInstrument));
        // Filling starts at the number of paths the indexer already has: with 0 there, 16 folders
        // are added, with 1 only 15. mFolders lists just the added ones.
        for (int index = 0; index < kIndexes; ++index)
            for (int node = mManager->GetIndexers()[index]->mPathsCount; node < kNodes; ++node)
            {
                const fs::path folder = mRoot / ("i" + std::to_string(index)) / ("n" + std::to_string(node));
                fs::create_directories(folder);
                mFolders.push_back(folder.string());
                int32_t added = -1;
                mManager->AddPath(index, folder.string(), added, -1);
            }
        for (int sample = 0; sample < kSamples; ++sample)
        {
            mSampleIds.push_back(ids("Sample" + std::to_string(sample)));
            // The last folder added, i3/n15, so the match has the other folders of the rig before
            // it.
            const fs::path file = fs::path(mFolders.back()) / ("s" + std::to_string(sample) + ".wav");
            // Four bytes make the file exist; it holds no audio.
            Write(file, "RIFF");
            mFiles.push_back(file.string());
        }
    }
    // The manager goes first, as it was given a pointer to the controller, then the slot's
    // parameters, and only then the registries. The error_code overload keeps a failed removal
    // from throwing out of the destructor.
    ~SamplesRig()
    {
        mManager.reset();
        mController.GetSlots()[kSlot].mInternalParameters.clear();
        ResetRegistries();
        std::error_code error;
        fs::remove_all(mRoot, error);
    }

    // Runs twice in the life of a rig: from the initializer of mReset, before the other members,
    // and from the destructor.
    static void ResetRegistries()
    {
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
    }

    // The registries are the process's: the rig starts from empty ones, before the
    // controller's view of them is made.
    bool mReset = (ResetRegistries(), true);
    // Carries the process id, so that two runs at the same time do not share a folder.
    fs::path mRoot;
    // True only once both descriptions are loaded and the slot's parameters are created.
    bool mStarted = false;
    WrapperLib::BaseController mController;
    std::string mText;
    std::unique_ptr<WrapperLib::SamplesManager> mManager;
    // In order of index, then node, which makes back() the last node of the last index.
    std::vector<std::string> mFolders;
    // Parallel to mFiles: entry i is the id of parameter Sample i, and mFiles[i] is the file s i
    // .wav meant for it.
    std::vector<uint32_t> mSampleIds;
    std::vector<std::string> mFiles;
};

// One rig for the three benchmarks: the benchmark library calls each several times.
SamplesRig& Rig()
{
    // Built on the first call, which each benchmark makes before its timed loop, so the setup is
    // in no measured time.
    static SamplesRig rig;
    return rig;
}

void BM_SetSampleOverSixtyFourNodes(benchmark::State& state)
{
    SamplesRig& rig = Rig();
    if (!rig.mStarted || rig.mManager == nullptr)
    {
        state.SkipWithError("the samples rig did not start");
        return;
    }
    std::size_t next = 0;
    // Opened after the rig is ready, so the setup's allocations are not counted.
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Two files in turn, so that every call writes.
        benchmark::DoNotOptimize(rig.mManager->SetSample(rig.mFiles[next], rig.mSampleIds[0], true));
        next ^= 1;
    }
    state.counters["allocs_per_call"] = static_cast<double>(allocations.Elapsed().mCount) / state.iterations();
    state.counters["nodes"] = static_cast<double>(kIndexes * kNodes);
}
BENCHMARK(BM_SetSampleOverSixtyFourNodes)->Unit(benchmark::kMicrosecond);

// One iteration covers all the folders, so its time stands beside that of a single SetSample call.
// It needs only the folder list, hence no check of the manager.
void BM_WeaklyCanonicalOfTheSameFoldersByHand(benchmark::State& state)
{
    SamplesRig& rig = Rig();
    if (!rig.mStarted)
    {
        state.SkipWithError("the samples rig did not start");
        return;
    }
    for (auto _ : state)
        for (const std::string& folder : rig.mFolders)
        {
            std::error_code error;
            benchmark::DoNotOptimize(fs::weakly_canonical(folder, error));
        }
    // The number of folders really visited, where the SetSample benchmark reports the constant
    // product.
    state.counters["folders"] = static_cast<double>(rig.mFolders.size());
}
BENCHMARK(BM_WeaklyCanonicalOfTheSameFoldersByHand)->Unit(benchmark::kMicrosecond);

void BM_EditedPresetChangedForEightSamples(benchmark::State& state)
{
    SamplesRig& rig = Rig();
    if (!rig.mStarted || rig.mManager == nullptr)
    {
        state.SkipWithError("the samples rig did not start");
        return;
    }
    // Gives every sample its own file, whatever ran before: after an even number of iterations the
    // SetSample benchmark leaves s1.wav in Sample0, and this puts s0.wav back.
    for (int sample = 0; sample < kSamples; ++sample)
        rig.mManager->SetSample(rig.mFiles[static_cast<std::size_t>(sample)], rig.mSampleIds[static_cast<std::size_t>(sample)], true);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        rig.mManager->OnEditedPresetChanged();
    state.counters["allocs_per_call"] = static_cast<double>(allocations.Elapsed().mCount) / state.iterations();
}
BENCHMARK(BM_EditedPresetChangedForEightSamples)->Unit(benchmark::kMicrosecond);
} // namespace
