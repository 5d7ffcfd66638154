// A host removes an instance while its library scan runs: the preset manager that owns the
// browser deletes it at any stage of the scan. The scan calls the browser's virtual operations
// and so must be over before any destructor of the browser's classes starts, including those of
// a class that overrides them and stops nothing itself.

#include "SelectionTestSupport.h"

#include "ConditionWaits.h"

#include <atomic>
#include <map>
#include <mutex>

namespace
{
using namespace SelectionTest;

constexpr int kPresets = 10000;
constexpr int kPackSize = 500;
constexpr int kRuns = 100;
// Reads done when the owner goes: before the first, inside the first batch, at and past a
// batch's end, mid-way, at the last, and (-1) once the scan is over.
constexpr int kStages[] = {0, 1, 250, 499, 500, 501, 5000, 9999, kPresets, -1};

// The copies of one pack hold the same bytes (the fixture copies its first file): each pack's
// identity is read from its disk once, so a hundred scans take seconds.
class PackCachingReader : public IPresetFileReader
{
public:
    bool ReadPresetId(const std::string& path, PresetDataId& id) override
    {
        const int count = ++mReads;
        if (mOnRead)
            mOnRead(count);
        const std::string folder = std::filesystem::path(path).parent_path().string();
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mIds.find(folder);
        if (found == mIds.end())
        {
            PresetDataId read;
            if (!JuceKelvoraLib::ReadPresetId(path, read))
                return false;
            found = mIds.emplace(folder, read).first;
        }
        id = found->second;
        return true;
    }
    bool ReadPresetFile(const std::string& path, PresetData& preset, bool check, bool ignored, bool convert) override
    {
        return JuceKelvoraLib::ReadPresetFile(path, preset, check, ignored, convert);
    }

    std::atomic<int> mReads{0};
    std::function<void(int count)> mOnRead;

private:
    std::mutex mMutex;
    std::map<std::string, PresetDataId> mIds;
};

// The product's kind of browser: overrides of the scan's virtual operations, and no destructor
// of its own that stops the scan.
class OverridingBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;

    void WriteScanBatch(Database& database, const ScanEntry* entries, size_t count, bool hideInBrowser,
                        std::vector<int64_t>& keys) override
    {
        PresetBrowserController::WriteScanBatch(database, entries, count, hideInBrowser, keys);
        mWritten += count;
    }
    void PostScanHook() override { ++mPostScans; }

    std::atomic<size_t> mWritten{0};
    std::atomic<int> mPostScans{0};
};

class BrowserOwnerDeletionTest : public BrowserFixture
{
};

TEST_F(BrowserOwnerDeletionTest, AManagerDeletedAtAnyStageOfALargeScanEndsItFirst)
{
    WriteManyPresets("Preset", kPresets, kPackSize);
    for (int run = 0; run < kRuns; ++run)
    {
        const int stage = kStages[run % std::size(kStages)];
        SCOPED_TRACE("run " + std::to_string(run) + ", owner deleted after " + std::to_string(stage) + " reads");
        auto reader = std::make_shared<PackCachingReader>();
        std::atomic<bool> reached{stage == 0};
        reader->mOnRead = [&reached, stage](int count) {
            if (count == stage)
                reached = true;
        };
        SBrowserControllerOptions options = MakeOptions();
        options.mReader = reader;
        const std::string database = PresetsFolder() + "/run" + std::to_string(run) + ".db3";
        auto owner = std::make_unique<SelectionManager>();
        auto browser = std::make_unique<OverridingBrowser>(
            database, owner.get(), std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        OverridingBrowser* scanning = browser.get();
        owner->SetPresetBrowserController(std::move(browser));
        scanning->Initialize(true, true, false);
        if (stage < 0)
        {
            ASSERT_TRUE(scanning->UpdateTask().WaitForUpdateTask(std::chrono::seconds(120)));
            EXPECT_GE(scanning->mPostScans.load(), 1) << "the finished scan ran its last step";
            EXPECT_EQ(scanning->mWritten.load(), static_cast<size_t>(kPresets));
        }
        else
        {
            ASSERT_TRUE(TestWaits::PollUntil([&] { return reached.load(); }, std::chrono::seconds(120)));
        }
        owner.reset();

        SDatabaseOptions check;
        check.mCheckIntegrity = false;
        {
            Database written(database, check);
            std::string claim;
            written.ExecuteText("SELECT value FROM Status WHERE name = ?", &claim, {kStatusDbUpdate});
            EXPECT_EQ(claim, "0") << "the scan's claim is released";
            const uint64_t rows = written.ExecuteCount("SELECT COUNT(*) FROM Preset_Id");
            EXPECT_LE(rows, static_cast<uint64_t>(kPresets));
            if (stage < 0)
                EXPECT_EQ(rows, static_cast<uint64_t>(kPresets)) << "a finished scan wrote every preset";
        }
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(database + suffix);
    }
}
} // namespace
