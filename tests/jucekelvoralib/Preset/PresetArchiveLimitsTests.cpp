// Lengths and counts come from the file: a damaged or hostile archive must fail at once
// instead of asking for a huge block of memory.

#include "CoreTestSupport.h"
#include "PresetRecordDump.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>

namespace
{
// Off except while an AllocationWatch lives, so allocations made by the test framework and by the
// setup are not recorded. Its constant initialisation matters, because operator new can run before
// other globals are constructed.
std::atomic<bool> gCountAllocations{false};
std::atomic<size_t> gLargestAllocation{0};
} // namespace

// Replacing both operators together is consistent; GCC cannot see that across the TU.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Records the largest single request while a test asks for it.
void* operator new(std::size_t size)
{
    if (gCountAllocations.load(std::memory_order_relaxed))
    {
        size_t largest = gLargestAllocation.load(std::memory_order_relaxed);
        // A failed exchange loads the current maximum into largest, so the loop ends once this
        // size is stored or another thread has stored one at least as large.
        while (size > largest && !gLargestAllocation.compare_exchange_weak(largest, size))
        {
        }
    }
    // malloc(0) may return null, which would be mistaken for running out of memory, while operator
    // new has to return a valid pointer even for size 0.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

// The non-throwing form (the standard library's temporary buffers) must come from the same
// heap as the replaced delete frees into.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

// The compiler may call this sized form instead of the plain one, so both have to free into the
// heap that malloc uses.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

using namespace JuceKelvoraLib;
using PresetTest::Archive;
using PresetTest::Str;

namespace
{
// Measures the largest single request during its own lifetime. It works on the two globals above,
// so only one may exist at a time.
class AllocationWatch
{
public:
    AllocationWatch()
    {
        // Reset before counting starts, so that a maximum from an earlier watch does not carry
        // over.
        gLargestAllocation = 0;
        gCountAllocations = true;
    }
    // Runs when an exception leaves the scope too, so counting cannot stay on for later tests.
    ~AllocationWatch() { gCountAllocations = false; }
    size_t Largest() const { return gLargestAllocation.load(); }
};

// 1 MiB lies far below the billion bytes or elements that the archives claim, so a reader that
// reserved what was claimed would exceed it.
constexpr size_t kSmallAllocation = 1 << 20;

// Takes the place of a length or an element count in an otherwise ordinary archive text.
const std::string kBillion = "1000000000";

// A version 7 identity up to (not including) its product ids.
std::string IdentityHead()
{
    return "0 7 0 7 " + Str("N") + " " + Str("P") + " 51 " + Str("") + " " + Str("Unknown") +
           " 0 0 0 0 0 0 " + Str("") + " 0 " + Str("") + " 0 0 0 0 -1";
}

struct LimitCase
{
    const char* name;
    std::string text;
    // Only the beginning is compared, so the reader may add details after it.
    const char* what; // the start of the error text
};

std::vector<LimitCase> LimitCases()
{
    const std::string tail = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    // Each row is plain up to its one huge number, and each places that number in a different
    // field, so every field is checked on its own.
    return {
        {"name length", Archive({"0 7 0 7", kBillion + " x"}), "Invalid archive: text length 1000000000"},
        {"characteristic list count",
         Archive({"0 7 0 7", Str("N"), Str("P"), "51", Str(""), Str("Unknown"), "0 0", kBillion,
                  "0"}),
         "Invalid archive: element count 1000000000"},
        {"product id count", Archive({IdentityHead(), kBillion, "0 1 2"}),
         "Invalid archive: element count 1000000000"},
        {"metadata count", Archive({IdentityHead(), "0 0", Str(""), "0 0", kBillion, "0" + tail}),
         "Invalid archive: element count 1000000000"},
        {"slot count",
         Archive({IdentityHead(), "0 0", Str(""), "0 0 0 0", "0 0", kBillion, "7" + tail}),
         "Invalid archive: element count 1000000000"},
        {"value name length",
         Archive({IdentityHead(), "0 0", Str(""), "0 0 0 0", "0 0 0 7 0 0 0 0 0 0 1 0 0 0",
                  kBillion + " x"}),
         "Invalid archive: text length 1000000000"},
    };
}

// The watch is created before the preset and read after the catch, so it covers the whole attempt,
// including the making of the error text.
void ExpectFailsSmall(std::istream& stream, const LimitCase& row)
{
    AllocationWatch watch;
    PresetData preset;
    try
    {
        LoadPresetDataFromStream(preset, stream);
        ADD_FAILURE() << "read without error";
    }
    catch (const std::exception& error)
    {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(std::string(error.what()).rfind(row.what, 0), 0u) << error.what();
    }
    EXPECT_LT(watch.Largest(), kSmallAllocation);
}
} // namespace

TEST(PresetArchiveLimits, BillionLengthsAndCountsFailWithoutLargeAllocations)
{
    CoreTest::TempDir folder;
    for (const LimitCase& row : LimitCases())
    {
        SCOPED_TRACE(row.name);
        {
            std::istringstream stream(row.text);
            ExpectFailsSmall(stream, row);
        }
        {
            // A file stream knows only its buffer without asking for its position.
            const std::string path = folder.File("hostile");
            CoreTest::WriteFile(path, row.text);
            std::ifstream stream(path, std::ios::binary);
            ExpectFailsSmall(stream, row);
        }
    }
}

TEST(PresetArchiveLimits, AdditionalFileContentBeyondTheStreamFails)
{
    // The content claims a billion bytes, but only the four of "RIFF" follow.
    std::istringstream stream(Archive({"0 0 1 1 0 1", Str("a"), kBillion, "RIFF"}));
    std::vector<FileToImport> files;
    AllocationWatch watch;
    EXPECT_THROW(LoadFilesToImportFromStream(files, stream), std::runtime_error);
    EXPECT_LT(watch.Largest(), kSmallAllocation);
}

TEST(PresetArchiveLimits, LargeGenuineContentFromAFileReadsWhole)
{
    CoreTest::TempDir folder;
    std::string content(300000, 'x');
    // 7 and 256 share no factor, so the loop writes all 256 byte values, zero and line breaks
    // included. Content like this can only be read by its length and through binary streams.
    for (size_t index = 0; index < content.size(); index += 7)
        content[index] = static_cast<char>(index % 256);
    const std::string path = folder.File("bundle-files");
    {
        // The inner scope closes the file, which flushes it before it is opened for reading.
        std::ofstream out(path, std::ios::binary);
        SaveFilesToImportToStream(out, {FileToImport{"Samples/Big.wav", content}});
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<FileToImport> files;
    LoadFilesToImportFromStream(files, in);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].mContent, content);
}

namespace
{
// A pipe-like stream: it cannot seek, so it cannot tell how many bytes are left.
class UnseekableBuffer : public std::streambuf
{
public:
    explicit UnseekableBuffer(std::string text) : mText(std::move(text))
    {
        // The whole text becomes the read area. Neither seeking nor refilling is overridden, so
        // the base class reports a failed seek and the end of input after the last byte.
        setg(mText.data(), mText.data(), mText.data() + mText.size());
    }

private:
    // Has to be a member, because the read area holds raw pointers into it.
    std::string mText;
};
} // namespace

TEST(PresetArchiveLimits, StreamsThatCannotSeekReadGenuineArchivesAndRefuseHugeOnes)
{
    PresetData preset;
    preset.mId.mName = "Piped";
    // Long enough to show that a reader which cannot learn the remaining size still accepts large
    // genuine content.
    preset.mStringValues["Blob"] = std::string(200000, 'b');
    std::ostringstream written;
    SavePresetDataToStream(written, preset);
    {
        UnseekableBuffer buffer(written.str());
        std::istream stream(&buffer);
        PresetData read;
        LoadPresetDataFromStream(read, stream);
        EXPECT_EQ(read.mStringValues, preset.mStringValues);
    }
    for (const LimitCase& row : LimitCases())
    {
        SCOPED_TRACE(row.name);
        UnseekableBuffer buffer(row.text);
        std::istream stream(&buffer);
        PresetData read;
        AllocationWatch watch;
        // Only a failure is required here, not a certain text as for the seekable streams.
        EXPECT_THROW(LoadPresetDataFromStream(read, stream), std::exception);
        EXPECT_LT(watch.Largest(), kSmallAllocation);
    }
}
