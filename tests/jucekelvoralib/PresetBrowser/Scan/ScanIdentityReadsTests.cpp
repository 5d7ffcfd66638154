// The scan's identity reads on several threads: every file read once into its own identity,
// a reader's exception brought back to the caller, and a stop that ends every thread after
// the file it has begun.

#include "jucekelvoralib/src/PresetBrowser/Scan/ScanIdentityReads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>

namespace
{
using namespace JuceKelvoraLib;

class ScriptedReader : public IPresetFileReader
{
public:
    bool ReadPresetId(const std::string& path, PresetDataId& id) override
    {
        const int count = ++mReads;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            ++mReadsOf[path];
        }
        if (mOnRead)
            mOnRead(count);
        id.mName = "read " + path;
        return path.back() != '7';
    }
    bool ReadPresetFile(const std::string&, PresetData&, bool, bool, bool) override { return false; }

    std::atomic<int> mReads{0};
    std::function<void(int)> mOnRead;
    std::mutex mMutex;
    std::map<std::string, int> mReadsOf;
};

struct SFiles
{
    explicit SFiles(size_t count) : mIds(count)
    {
        for (size_t i = 0; i < count; ++i)
            mReads.push_back({"file " + std::to_string(i), &mIds[i], false});
    }
    std::vector<PresetDataId> mIds;
    std::vector<SIdentityRead> mReads;
};

TEST(ScanIdentityReadsTest, EveryFileIsReadOnceIntoItsOwnIdentity)
{
    for (const unsigned threads : {1u, 4u})
    {
        SCOPED_TRACE(threads);
        ScriptedReader reader;
        SFiles files(1000);
        const std::atomic<bool> stop{false};
        EXPECT_TRUE(ReadIdentities(reader, files.mReads, threads, stop));
        ASSERT_EQ(reader.mReadsOf.size(), 1000u);
        for (size_t i = 0; i < files.mReads.size(); ++i)
        {
            const std::string path = "file " + std::to_string(i);
            EXPECT_EQ(reader.mReadsOf[path], 1) << path;
            EXPECT_EQ(files.mIds[i].mName, "read " + path);
            // The reader's answer, file by file (it refuses the names ending in 7).
            EXPECT_EQ(files.mReads[i].mRead, path.back() != '7') << path;
        }
    }
}

TEST(ScanIdentityReadsTest, AReadersExceptionReachesTheCallerOnceEveryThreadHasEnded)
{
    ScriptedReader reader;
    // A disk that is gone stays gone: from the 300th read on every read fails, so each thread
    // ends at its first read after that, however the threads are scheduled.
    reader.mOnRead = [](int count) {
        if (count >= 300)
            throw std::runtime_error("disk gone");
    };
    SFiles files(1000);
    const std::atomic<bool> stop{false};
    try
    {
        ReadIdentities(reader, files.mReads, 4, stop);
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "disk gone");
    }
    // The others stopped at the failure instead of reading on to the end: each of the four
    // threads made at most the one failing read.
    EXPECT_LE(reader.mReads.load(), 299 + 4);
}

TEST(ScanIdentityReadsTest, AStopEndsEveryThreadAfterTheFileItHasBegun)
{
    ScriptedReader reader;
    std::atomic<bool> stop{false};
    // Every read from the 50th on asks for the stop, so however the threads are scheduled the
    // stop is set before any thread begins another file (a single read asking for it could be
    // held off its core while the others read every file).
    reader.mOnRead = [&](int count) {
        if (count >= 50)
            stop = true;
    };
    SFiles files(1000);
    EXPECT_FALSE(ReadIdentities(reader, files.mReads, 4, stop));
    // Each of the four threads made at most the one read it had begun.
    EXPECT_LE(reader.mReads.load(), 49 + 4);
}
} // namespace
