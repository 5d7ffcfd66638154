/*
 * Checks reading sound files through SndfileHandle and the way SndfileLibrary finds and loads
 * libsndfile at run time. The file tests write small WAV files byte by byte and compare layout and
 * samples after opening them. The loader tests fill temporary folders with a real copy of the
 * system's library or with a fake file of the same name, then look at which path was chosen or
 * which error was thrown. The system must provide the library for the tests that load it.
 */
#include "CoreTestSupport.h"
#include "ScopedWorkingFolder.h"
#include "basictools/Resources.h"
#include "basictools/SndfileHandle.h"
#include "basictools/SndfileLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Appends the lowest size bytes of value, lowest first, whatever the machine's byte order: 22050
// (0x5622) in four bytes becomes 22 56 00 00.
void PutLittleEndian(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 16-bit PCM WAV file: the RIFF header, the "fmt " chunk and the interleaved samples.
void WriteWav16(const std::string& path, uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    // The RIFF size counts what follows it: 4 bytes "WAVE", 24 for the fmt chunk, 8 for the data
    // header and the samples. Six samples give 36 + 12 = 48.
    PutLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2); // PCM
    PutLittleEndian(bytes, channels, 2);
    PutLittleEndian(bytes, rate, 4);
    // Bytes per second, then bytes per frame: stereo at 22050 Hz gives 88200 and 4.
    PutLittleEndian(bytes, rate * channels * 2, 4);
    PutLittleEndian(bytes, channels * 2, 2);
    PutLittleEndian(bytes, 16, 2);
    bytes += "data";
    PutLittleEndian(bytes, dataSize, 4);
    for (int16_t sample : samples)
        PutLittleEndian(bytes, static_cast<uint16_t>(sample), 2);
    CoreTest::WriteFile(path, bytes);
}

// Where the system loader finds the library the product loads by name.
std::string SystemLibraryPath()
{
    void* handle = dlopen(SndfileLibrary::kLibraryFileName, RTLD_LAZY);
    if (handle == nullptr)
        return std::string();
    link_map* map = nullptr;
    std::string path;
    // The name belongs to the loader's record, so it is copied into path before dlclose may
    // release that record.
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr)
        path = map->l_name;
    dlclose(handle);
    return path;
}

// Turns the constructor's exception into its text. A load that succeeds gives "no error", so it
// cannot pass for an expected message.
std::string RuntimeErrorOf(const std::vector<std::string>& folders)
{
    try
    {
        SndfileLibrary library(folders);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "no error";
}

using TestSupport::ScopedWorkingFolder;
} // namespace

class SndfileTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        CoreTest::LogTest::SetUp();
        // Drops the shared Resources, so a resources folder set by an earlier test does not steer
        // the default loader.
        CSingleton<Resources>::DeleteInstance();
        Configure("LogInRelease 1\naudio_engine notice\n");
    }

    void TearDown() override
    {
        CSingleton<Resources>::DeleteInstance();
        CoreTest::LogTest::TearDown();
    }

    // A folder holding a loadable copy of the system's library.
    std::string FolderWithLibraryCopy(const std::string& name)
    {
        const std::string source = SystemLibraryPath();
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value. With an
        // empty source the copy below throws and ends the test.
        EXPECT_FALSE(source.empty());
        const std::string folder = mDir.File(name);
        std::filesystem::create_directories(folder);
        // copy_file throws if the target already exists, so a test must use each folder name only
        // once.
        std::filesystem::copy_file(source, folder + "/" + SndfileLibrary::kLibraryFileName);
        return folder;
    }

    // A folder holding a file by the library's name with this text (never loadable).
    std::string FolderWithFakeLibrary(const std::string& name, const std::string& text)
    {
        const std::string folder = mDir.File(name);
        std::filesystem::create_directories(folder);
        CoreTest::WriteFile(folder + "/" + SndfileLibrary::kLibraryFileName, text);
        return folder;
    }

    // Keeps the shared data root in the temporary folder, away from a library installed under the
    // user's own data folder.
    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.File("xdg")};
};

TEST_F(SndfileTest, OpensAWavReportsItsLayoutAndReadsItsSamples)
{
    const std::string path = mDir.File("two.wav");
    // Six interleaved samples in two channels make three frames.
    WriteWav16(path, 2, 22050, {0, 16384, -16384, 8192, 32767, -32768});

    SndfileHandle handle;
    ASSERT_TRUE(handle.Open(path.c_str(), SFM_READ));
    ASSERT_TRUE(handle.IsOpen());
    EXPECT_EQ(handle.GetInfo().frames, 3);
    EXPECT_EQ(handle.GetInfo().channels, 2);
    EXPECT_EQ(handle.GetInfo().samplerate, 22050);
    EXPECT_EQ(handle.GetInfo().format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);

    float frames[8] = {};
    // Asks for one frame more than the file has: the count returned is what was read, and the
    // buffer has room for all four stereo frames.
    EXPECT_EQ(SndfileLibrary::Instance().mSfReadfFloat(handle.GetFile(), frames, 4), 3);
    // 16-bit samples are scaled by 1/32768: 16384 becomes 0.5 and -32768 exactly -1, while the
    // highest value 32767 stays just below 1.
    const float expected[6] = {0.0f, 0.5f, -0.5f, 0.25f, 32767.0f / 32768.0f, -1.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(frames[i], expected[i]) << "sample " << i;

    bool logged = false;
    for (const std::string& line : SinkLines())
        logged = logged || line.find("libsndfile: Opened sample file " + path + "\n") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SndfileTest, CallersRecordReceivesTheLayout)
{
    const std::string path = mDir.File("mono.wav");
    WriteWav16(path, 1, 48000, {1, 2, 3, 4, 5});

    SF_INFO info{};
    SndfileHandle handle;
    ASSERT_TRUE(handle.Open(path.c_str(), SFM_READ, &info));
    EXPECT_EQ(info.frames, 5);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 48000);
}

TEST_F(SndfileTest, MissingFileFailsAndEmptyPathClosesTheHandle)
{
    const std::string path = mDir.File("one.wav");
    WriteWav16(path, 1, 44100, {100, -100});

    SndfileHandle handle;
    ASSERT_TRUE(handle.Open(path.c_str(), SFM_READ));
    // An empty path is not an error: it closes the file that was open and reports success.
    EXPECT_TRUE(handle.Open("", SFM_READ));
    EXPECT_FALSE(handle.IsOpen());

    EXPECT_FALSE(handle.Open(mDir.File("missing.wav").c_str(), SFM_READ));
    EXPECT_FALSE(handle.IsOpen());
    // With no file handle to ask, null requests the text for the last failed open.
    EXPECT_STRNE(SndfileLibrary::Instance().mSfStrerror(nullptr), "");
}

TEST_F(SndfileTest, LoaderFailsWithItsTextsWhenTheLibraryIsAbsentOrBroken)
{
    const std::string empty = mDir.File("empty");
    std::filesystem::create_directories(empty);
    EXPECT_EQ(RuntimeErrorOf({empty}), "ERROR : unable to find libsndfile folder");

    const std::string broken = FolderWithFakeLibrary("broken", "not a library");
    const std::string prefix = "ERROR : unable to load libsndfile at " + broken + "/libsndfile.so.1: ";
    // The folder without the library is passed over. The one with the broken file is chosen, and
    // its failure is thrown.
    const std::string error = RuntimeErrorOf({empty, broken});
    // Only the start is compared, because the rest is the system loader's own wording.
    EXPECT_EQ(error.substr(0, prefix.size()), prefix);
    EXPECT_GT(error.size(), prefix.size()) << "the loader's reason follows";
}

TEST_F(SndfileTest, LoaderResolvesEveryEntryPointOfTheFolderItIsGiven)
{
    const std::string folder = FolderWithLibraryCopy("given");
    // The first folder does not exist, which must not stop the search from reaching the second.
    SndfileLibrary library({mDir.File("nothing-here"), folder});

    EXPECT_EQ(library.GetLibraryPath(), folder + "/libsndfile.so.1");
    // A failing index counts through this table from left to right, row by row.
    const bool resolved[] = {bool(library.mSfOpen),          bool(library.mSfClose),
                             bool(library.mSfReadfFloat),    bool(library.mSfSeek),
                             bool(library.mSfStrerror),      bool(library.mSfWriteSync),
                             bool(library.mSfWritefFloat),   bool(library.mSfGetChunkIterator),
                             bool(library.mSfGetChunkSize),  bool(library.mSfGetChunkData),
                             bool(library.mSfOpenVirtual),   bool(library.mSfCommand),
                             bool(library.mSfReadfShort)};
    for (size_t i = 0; i < std::size(resolved); ++i)
        EXPECT_TRUE(resolved[i]) << "entry point " << i;
}

TEST_F(SndfileTest, InstallationFoldersAreAbsoluteAndInSearchOrder)
{
    struct SCase
    {
        const char* mData;
        const char* mBinaryBase;
        const char* mRoot;
        std::vector<std::string> mFolders;
    };
    // A data folder gives its sibling Shared through "..", with a separator added only if missing.
    // Without a data folder, data/Shared below the binary's base takes its place. The last two
    // cases have only relative or empty inputs, so nothing is listed.
    const std::vector<SCase> cases = {
        {"/opt/vexo/res/", "/opt/vexo", "/home/u/.local/share",
         {"/opt/vexo/res/../Shared", "/opt/vexo/Shared", "/home/u/.local/share/Kelvora/Shared"}},
        {"/opt/vexo/res", "/opt/vexo", "/d", {"/opt/vexo/res/../Shared", "/opt/vexo/Shared", "/d/Kelvora/Shared"}},
        {"", "/opt/vexo", "/d", {"/opt/vexo/data/Shared", "/opt/vexo/Shared", "/d/Kelvora/Shared"}},
        // Nothing relative to the working folder, and nothing at the root for an unknown base.
        {"res/", "", "", {}},
        {"", "build", "share", {}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(SndfileLibrary::InstallationFolders(c.mData, c.mBinaryBase, c.mRoot), c.mFolders)
            << c.mData << " | " << c.mBinaryBase << " | " << c.mRoot;
}

TEST_F(SndfileTest, FirstFolderHoldingTheLibraryWins)
{
    // Empty files are enough here: FindLibraryFolder goes by the file's presence and does not load
    // it.
    const std::string first = FolderWithFakeLibrary("first", "");
    const std::string second = FolderWithFakeLibrary("second", "");
    const std::string none = mDir.File("none");

    EXPECT_EQ(SndfileLibrary::FindLibraryFolder({none, first, second}), first);
    EXPECT_EQ(SndfileLibrary::FindLibraryFolder({none, second, first}), second);
    EXPECT_EQ(SndfileLibrary::FindLibraryFolder({none}), "");
}

TEST_F(SndfileTest, DefaultLoaderTakesTheCopyBesideTheDataFolder)
{
    FolderWithLibraryCopy("Shared");
    // The folder must really exist, because the system walks through res before it can resolve the
    // ".." in the library's path.
    std::filesystem::create_directories(mDir.File("res"));
    // Must come before the loader is built, as its default constructor takes its folders from the
    // shared Resources.
    Resources::Instance()->SetResourcesFolder(mDir.File("res"));

    SndfileLibrary library;
    EXPECT_EQ(library.GetLibraryPath(), mDir.File("res/../Shared/libsndfile.so.1"));
}

TEST_F(SndfileTest, DefaultLoaderNeverLoadsFromTheWorkingFolder)
{
    // Loading this file would fail; the system's copy is taken instead.
    FolderWithFakeLibrary(".", "planted");
    // With the file above, this covers both the working folder itself and a Shared folder directly
    // below it.
    FolderWithFakeLibrary("Shared", "planted");
    ScopedWorkingFolder working(mDir.Path());

    SndfileLibrary library;
    // A name without a slash shows that the choice was left to the system loader's own search
    // path.
    EXPECT_EQ(library.GetLibraryPath(), "libsndfile.so.1");
    EXPECT_TRUE(library.mSfOpen);
}
