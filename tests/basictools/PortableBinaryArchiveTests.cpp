/*
 * Pins down the byte format of the portable binary archives and how the reader reacts to damaged
 * input. Write and Read pass single values through string streams, and Bytes spells out the
 * expected or forged contents. Most tests use no_header, which leaves one flags byte before the
 * data; the others also cover the signature and version. Later tests serialize small structures, a
 * tracked object and a polymorphic pointer, whose version, tracking and export macros must come
 * before the tests that use them.
 */
#include "basictools/portable_binary_iarchive.h"
#include "basictools/portable_binary_oarchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/unique_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "PeakMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using boost::archive::archive_exception;
using boost::archive::endian_big;
using boost::archive::endian_little;
using boost::archive::no_header;
using boost::archive::portable_binary_iarchive;
using boost::archive::portable_binary_iarchive_exception;
using boost::archive::portable_binary_oarchive;
using boost::archive::portable_binary_oarchive_exception;

namespace
{
// Takes ints so that values such as 0xFF can be listed without a narrowing error; zero bytes are
// kept, since the string grows by push_back.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// 22 characters long, which is the 0x16 in the expected headers.
const std::string kSignature = "serialization::archive";

// Returns the whole stream, flags byte included. The inner scope ends the archive before the bytes
// are taken.
template <class T>
std::string Write(const T& value, unsigned int flags = no_header)
{
    std::ostringstream stream;
    {
        portable_binary_oarchive archive(stream, flags);
        archive << value;
    }
    return stream.str();
}

// Exceptions from opening the archive or reading the value pass to the caller, which the refusal
// tests rely on.
template <class T>
T Read(const std::string& bytes, unsigned int flags = no_header)
{
    std::istringstream stream(bytes);
    portable_binary_iarchive archive(stream, flags);
    T value{};
    archive >> value;
    return value;
}

// Opens an archive with a header and returns the code of the error thrown, or no_exception if it
// opens.
archive_exception::exception_code OpenError(const std::string& bytes)
{
    std::istringstream stream(bytes);
    try
    {
        portable_binary_iarchive archive(stream, 0);
    }
    catch (const portable_binary_iarchive_exception&)
    {
        // This handler must stay ahead of the one for archive_exception, its base class. The
        // integer error carries code 0, the same as no_exception, so the base handler would make
        // it look like a successful open.
        ADD_FAILURE() << "integer error instead of an archive error";
    }
    catch (const archive_exception& error)
    {
        return error.code;
    }
    return archive_exception::no_exception;
}
} // namespace

TEST(PortableBinaryArchive, HeaderIsSignatureVersionAndFlagsByte)
{
    struct Case
    {
        unsigned int flags;
        int flagsByte;
    };
    for (const Case& c : {Case{0, 0x00}, Case{endian_big, 0x40}, Case{endian_little, 0x80}})
    {
        std::ostringstream stream;
        portable_binary_oarchive archive(stream, c.flags);
        // Length and version are stored as integers: one magnitude byte, 0x16 for 22 characters,
        // and one magnitude byte, 0x0A for version 10. With the flags byte that makes 2 + 22 + 2 +
        // 1 = 27.
        const std::string expected = Bytes({0x01, 0x16}) + kSignature + Bytes({0x01, 0x0A, c.flagsByte});
        EXPECT_EQ(stream.str(), expected) << "flags " << c.flags;
        EXPECT_EQ(stream.str().size(), 27u);
    }
}

TEST(PortableBinaryArchive, NoHeaderStartsWithTheFlagsByte)
{
    std::ostringstream stream;
    // The no_header flag drops signature and version but not the flags byte, which holds only the
    // byte order here. That is why the byte strings of later tests begin with 0x00, 0x40 or 0x80.
    portable_binary_oarchive archive(stream, no_header | endian_big);
    EXPECT_EQ(stream.str(), Bytes({0x40}));
}

TEST(PortableBinaryArchive, BothByteOrdersAtOnceAreRefused)
{
    std::ostringstream stream;
    try
    {
        portable_binary_oarchive archive(stream, endian_big | endian_little);
        FAIL() << "no exception";
    }
    catch (const portable_binary_oarchive_exception& error)
    {
        EXPECT_STREQ(error.what(), "cannot be both big and little endian");
        EXPECT_EQ(static_cast<int>(error.code), 0);
    }
}

// The size byte is signed: its absolute value counts the magnitude bytes and its sign is the sign
// of the number. So -256 is 0xFE (-2) followed by 00 01, and 0 is a size byte with nothing after
// it. The smallest 64-bit value has the magnitude 2^63, which still fits in eight bytes.
TEST(PortableBinaryArchive, IntegersAreSizeByteAndSignificantMagnitudeBytes)
{
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case
    {
        std::int64_t value;
        unsigned int flags;
        std::string bytes;
    };
    const Case cases[] = {
        {0, 0, Bytes({0x00})},
        {1, 0, Bytes({0x01, 0x01})},
        {22, 0, Bytes({0x01, 0x16})},
        {255, 0, Bytes({0x01, 0xFF})},
        {256, 0, Bytes({0x02, 0x00, 0x01})},
        {-1, 0, Bytes({0xFF, 0x01})},
        {-256, 0, Bytes({0xFE, 0x00, 0x01})},
        {0x0102030405, 0, Bytes({0x05, 0x05, 0x04, 0x03, 0x02, 0x01})},
        {kMax, 0, Bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        {kMin, 0, Bytes({0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80})},
        {256, endian_big, Bytes({0x02, 0x01, 0x00})},
        {-0x0102030405, endian_big, Bytes({0xFB, 0x01, 0x02, 0x03, 0x04, 0x05})},
        {256, endian_little, Bytes({0x02, 0x00, 0x01})},
    };
    for (const Case& c : cases)
    {
        const std::string written = Write(c.value, no_header | c.flags);
        // The byte order flags sit in the second byte of the flags value, so the shift yields the
        // byte stored in the stream.
        const std::string flagsByte(1, static_cast<char>(c.flags >> 8));
        EXPECT_EQ(written, flagsByte + c.bytes) << c.value;
        // Read is not told the byte order; it has to find it in the flags byte.
        EXPECT_EQ(Read<std::int64_t>(written), c.value) << c.value;
    }
}

// Since only significant bytes are stored, a member can be widened, say from 16 to 64 bits, and
// old streams still read the same.
TEST(PortableBinaryArchive, EncodingDoesNotDependOnTheDeclaredWidth)
{
    EXPECT_EQ(Write(std::int16_t{-256}), Write(std::int64_t{-256}));
    EXPECT_EQ(Write(std::uint32_t{256}), Write(std::int64_t{256}));
    EXPECT_EQ(Write(true), Bytes({0x00, 0x01, 0x01}));
    EXPECT_EQ(Write(false), Bytes({0x00, 0x00}));
}

TEST(PortableBinaryArchive, AStoredIntegerWiderThanItsDestinationIsRefused)
{
    // 256 takes two magnitude bytes, too many for int8_t or bool but enough for 16 bits. The
    // five-byte value fails for 32 bits and loads into 64.
    const std::string v256 = Bytes({0x00, 0x02, 0x00, 0x01});
    const std::string fiveBytes = Bytes({0x00, 0x05, 0x01, 0x02, 0x03, 0x04, 0x05});
    try
    {
        Read<std::int8_t>(v256);
        FAIL() << "no exception";
    }
    catch (const portable_binary_iarchive_exception& error)
    {
        EXPECT_STREQ(error.what(), "integer cannot be represented");
        EXPECT_EQ(static_cast<int>(error.code), 0);
    }
    EXPECT_THROW(Read<bool>(v256), portable_binary_iarchive_exception);
    EXPECT_THROW(Read<std::uint32_t>(fiveBytes), portable_binary_iarchive_exception);
    // A size byte beyond any width (-128) is refused the same way.
    EXPECT_THROW(Read<std::int64_t>(Bytes({0x00, 0x80})), portable_binary_iarchive_exception);

    EXPECT_EQ(Read<std::int16_t>(v256), 256);
    EXPECT_EQ(Read<std::uint16_t>(v256), 256);
    EXPECT_EQ(Read<std::int64_t>(fiveBytes), 0x0504030201);
    // Size byte 0xFF with magnitude 1 is -1. A negative number is accepted by an unsigned
    // destination and wraps around, here to 2^32 - 1.
    EXPECT_EQ(Read<std::uint32_t>(Bytes({0x00, 0xFF, 0x01})), 0xFFFFFFFFu);
    EXPECT_TRUE(Read<bool>(Bytes({0x00, 0x01, 0x05})));
}

// The reader's own order flags contradict the stream in each case, and the stream wins. A flags
// byte of 0x00 means little endian, even for a reader opened with endian_big.
TEST(PortableBinaryArchive, TheStreamFlagsByteChoosesTheByteOrder)
{
    EXPECT_EQ(Read<std::int32_t>(Bytes({0x40, 0x02, 0x01, 0x00}), no_header | endian_little), 256);
    EXPECT_EQ(Read<std::int32_t>(Bytes({0x80, 0x02, 0x00, 0x01}), no_header | endian_big), 256);
    EXPECT_EQ(Read<std::int32_t>(Bytes({0x00, 0x02, 0x00, 0x01}), no_header | endian_big), 256);
}

TEST(PortableBinaryArchive, ReaderChecksSignatureAndLibraryVersion)
{
    // The other inputs change one part of this header each: a letter of the signature, its length
    // and text, the version (11 instead of 10), or the flags byte, which is left out.
    const std::string good = Bytes({0x01, 0x16}) + kSignature + Bytes({0x01, 0x0A, 0x00});
    EXPECT_EQ(OpenError(good), archive_exception::no_exception);
    EXPECT_EQ(OpenError(Bytes({0x01, 0x16}) + "serialization::archivX" + Bytes({0x01, 0x0A, 0x00})),
              archive_exception::invalid_signature);
    EXPECT_EQ(OpenError(Bytes({0x01, 0x05}) + "hello" + Bytes({0x01, 0x0A, 0x00})),
              archive_exception::invalid_signature);
    EXPECT_EQ(OpenError(Bytes({0x01, 0x16}) + kSignature + Bytes({0x01, 0x0B, 0x00})),
              archive_exception::unsupported_version);
    EXPECT_EQ(OpenError(Bytes({0x01, 0x16}) + kSignature + Bytes({0x01, 0x0A})), archive_exception::input_stream_error);
    EXPECT_EQ(OpenError(""), archive_exception::input_stream_error);
}

TEST(PortableBinaryArchive, StringsAreLengthThenBytes)
{
    EXPECT_EQ(Write(std::string()), Bytes({0x00, 0x00}));
    EXPECT_EQ(Write(std::string("ab")), Bytes({0x00, 0x01, 0x02, 'a', 'b'}));
    // A length of 70000 needs three magnitude bytes, so this also covers lengths beyond one byte.
    const std::string large(70000, 'x');
    EXPECT_EQ(Read<std::string>(Write(large)), large);
}

TEST(PortableBinaryArchive, ShortOrLyingStreamsEndInAStreamError)
{
    // In the first two cases the length itself is cut short: the size byte 5 asks for five
    // magnitude bytes and only two follow. In the third the length is complete but the text is
    // not.
    const std::string cases[] = {
        Bytes({0x00, 0x02, 0x01}),
        Bytes({0x00, 0x05, 'a', 'b'}),
        // A length of 2^63 - 1 must not be allocated before the bytes are there.
        Bytes({0x00, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}),
    };
    for (const std::string& bytes : cases)
    {
        try
        {
            Read<std::string>(bytes);
            ADD_FAILURE() << "no exception";
        }
        catch (const archive_exception& error)
        {
            EXPECT_EQ(error.code, archive_exception::input_stream_error);
        }
    }
}

// A count the stream does not hold is read as far as the data goes, never allocated up front.
TEST(PortableBinaryArchive, AVectorCountTheStreamDoesNotHoldEndsInAStreamErrorWithBoundedMemory)
{
    const std::string genuine = Write(std::vector<std::string>{"a"});
    // The flags byte, the vector's class information, then the count 1 as one magnitude byte.
    ASSERT_EQ(genuine.substr(0, 5), Bytes({0x00, 0x00, 0x00, 0x01, 0x01}));
    const std::string claims[] = {
        Bytes({0x04, 0x00, 0x00, 0x00, 0x01}),       // 2^24 strings: half a gigabyte up front
        Bytes({0x05, 0x00, 0x00, 0x00, 0x00, 0x01}), // 2^32 strings
    };
    for (const std::string& claim : claims)
    {
        std::string bytes = genuine;
        // Offset 3 holds the count's size byte and magnitude, 01 01. Only these two are swapped
        // for the claim, so the single string behind them stays in place.
        bytes.replace(3, 2, claim);
        // The result tells the outcomes apart: 0 for the expected stream error, 1 for no
        // exception, 2 for another archive error and 3 for anything else, such as a failed
        // allocation.
        const CoreTest::SChildRun run = CoreTest::RunInChild([&] {
            try
            {
                Read<std::vector<std::string>>(bytes);
            }
            catch (const archive_exception& error)
            {
                return error.code == archive_exception::input_stream_error ? 0 : 2;
            }
            catch (...)
            {
                return 3; // not the archive's own error
            }
            return 1;
        });
        ASSERT_TRUE(run.mExited);
        EXPECT_EQ(run.mCode, 0);
        // The limit of 100 MiB lies well below the 512 MiB that 2^24 strings of 32 bytes would
        // take.
        EXPECT_LT(run.mGrowthBytes, size_t(100) * 1024 * 1024) << run.mGrowthBytes;
    }
    EXPECT_EQ(Read<std::vector<std::string>>(genuine), std::vector<std::string>{"a"});
}

namespace
{
struct Inner
{
    std::string mName;
    std::vector<std::int32_t> mValues;
    // Not part of the stream: serialize sets it from the class version it is given, so a test can
    // see which version was read.
    unsigned int mLoadedVersion = 0;

    template <class Archive>
    void serialize(Archive& archive, unsigned int version)
    {
        mLoadedVersion = version;
        archive & mName & mValues;
    }
};

// Holds one member of each kind the round trip has to cover, from signed, unsigned and
// floating-point numbers to a fixed array and a vector of versioned objects.
struct Record
{
    std::int32_t mId = 0;
    std::uint64_t mSize = 0;
    std::int64_t mOffset = 0;
    bool mFlag = false;
    float mGain = 0;
    double mRatio = 0;
    char mPath[8] = {};
    std::string mText;
    std::vector<std::string> mTags;
    std::vector<Inner> mInners;

    template <class Archive>
    void serialize(Archive& archive, unsigned int)
    {
        // The same function saves and loads, so the order of this chain is the stream's layout;
        // moving a member makes existing streams unreadable.
        archive & mId & mSize & mOffset & mFlag & mGain & mRatio & mPath & mText & mTags & mInners;
    }
};

struct Small
{
    std::int32_t mA = 1;
    std::string mS = "ab";
    std::vector<std::int32_t> mV{1, -1};

    template <class Archive>
    void serialize(Archive& archive, unsigned int)
    {
        archive & mA & mS & mV;
    }
};

struct Tracked
{
    std::int32_t mA = 5;

    template <class Archive>
    void serialize(Archive& archive, unsigned int)
    {
        archive & mA;
    }
};
} // namespace

// These macros specialise Boost templates, so they stand outside the unnamed namespace and before
// any code that serializes the types.
BOOST_CLASS_VERSION(Inner, 3)
BOOST_CLASS_VERSION(Small, 2)
BOOST_CLASS_TRACKING(Tracked, boost::serialization::track_always)

TEST(PortableBinaryArchive, BookkeepingValuesArePortableIntegersToo)
{
    // Tracking flag 00, class version 2, then the members; the vector's count is followed
    // by an item version 0.
    EXPECT_EQ(Write(Small()), Bytes({0x00, 0x00, 0x01, 0x02, 0x01, 0x01, 0x01, 0x02, 'a', 'b', 0x01, 0x02, 0x00,
                                     0x01, 0x01, 0xFF, 0x01}));

    std::ostringstream stream;
    {
        portable_binary_oarchive archive(stream, no_header);
        const Tracked tracked;
        // Tracking works within one archive, so both writes must go through the same one. The
        // second adds a single byte, the reference, instead of the member again.
        archive << tracked << tracked;
    }
    // Tracking flag 01 01, version 0, object id 0, the member, then a reference to object 0.
    EXPECT_EQ(stream.str(), Bytes({0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x05, 0x00}));
}

// The parameter is the byte order flag given to the writer; the reader is opened with 0 and must
// detect the order itself.
class PortableBinaryArchiveRoundTrip : public ::testing::TestWithParam<unsigned int>
{
};

TEST_P(PortableBinaryArchiveRoundTrip, AStructureComesBackWhole)
{
    Record written;
    written.mId = -123456;
    written.mSize = std::numeric_limits<std::uint64_t>::max();
    written.mOffset = std::numeric_limits<std::int64_t>::min();
    written.mFlag = true;
    written.mGain = -0.75f;
    written.mRatio = 1.0 / 3.0;
    // Eight characters include the terminating zero and fill mPath exactly, so the comparison as a
    // C string after loading is valid.
    std::copy_n("a/b.wav", 8, written.mPath);
    // The explicit length of 9 keeps the text behind the embedded zero, where a plain C string
    // would end after "with".
    written.mText = std::string("with\0zero", 9);
    written.mTags = {"", "pad", "lead"};
    written.mInners = {{"first", {1, -1, 65536}, 0}, {"", {}, 0}};

    std::stringstream stream;
    {
        portable_binary_oarchive archive(stream, GetParam());
        archive << written;
    }
    Record read;
    {
        portable_binary_iarchive archive(stream, 0);
        archive >> read;
    }
    EXPECT_EQ(read.mId, written.mId);
    EXPECT_EQ(read.mSize, written.mSize);
    EXPECT_EQ(read.mOffset, written.mOffset);
    EXPECT_TRUE(read.mFlag);
    EXPECT_EQ(read.mGain, written.mGain);
    // One third has no exact binary form, so plain equality holds only if the double survives bit
    // for bit.
    EXPECT_EQ(read.mRatio, written.mRatio);
    EXPECT_STREQ(read.mPath, "a/b.wav");
    EXPECT_EQ(read.mText, written.mText);
    EXPECT_EQ(read.mTags, written.mTags);
    ASSERT_EQ(read.mInners.size(), 2u);
    EXPECT_EQ(read.mInners[0].mName, "first");
    EXPECT_EQ(read.mInners[0].mValues, (std::vector<std::int32_t>{1, -1, 65536}));
    EXPECT_EQ(read.mInners[1].mName, "");
    EXPECT_TRUE(read.mInners[1].mValues.empty());
    // The loaded object starts at 0, so the 3 shows that the class version travelled through the
    // stream.
    EXPECT_EQ(read.mInners[0].mLoadedVersion, 3u);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, PortableBinaryArchiveRoundTrip,
                         ::testing::Values(0u, static_cast<unsigned int>(endian_big),
                                           static_cast<unsigned int>(endian_little)));

namespace
{
struct Shape
{
    // Makes the type polymorphic, which Boost needs to find the real class behind a Shape pointer,
    // and lets that pointer delete a Square.
    virtual ~Shape() = default;
    std::int32_t mSides = 0;

    template <class Archive>
    void serialize(Archive& archive, unsigned int)
    {
        archive & mSides;
    }
};

struct Square : Shape
{
    std::string mLabel;

    template <class Archive>
    void serialize(Archive& archive, unsigned int)
    {
        // Going through base_object, rather than calling the base's serialize, also tells Boost
        // that Square derives from Shape, which loading through a Shape pointer depends on.
        archive & boost::serialization::base_object<Shape>(*this) & mLabel;
    }
};

// "Square_" plus 120 digits gives 127 characters, the longest name the test expects to be
// accepted.
#define VEXO_NAME_127                                                                                              \
    "Square_0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789" \
    "01234567890123456789"
} // namespace

// Registers the name stored in the stream when a Square is saved through a base pointer; the
// reader uses it to choose the class to create.
BOOST_CLASS_EXPORT_GUID(Square, VEXO_NAME_127)

TEST(PortableBinaryArchive, ClassNamesRoundTripUpTo127CharactersAndLongerOnesAreRefused)
{
    static_assert(sizeof(VEXO_NAME_127) - 1 == 127);
    std::stringstream stream;
    {
        portable_binary_oarchive archive(stream, 0);
        std::unique_ptr<Shape> shape = std::make_unique<Square>();
        shape->mSides = 4;
        static_cast<Square&>(*shape).mLabel = "box";
        archive << shape;
    }
    EXPECT_NE(stream.str().find(VEXO_NAME_127), std::string::npos);
    portable_binary_iarchive archive(stream, 0);
    std::unique_ptr<Shape> shape;
    archive >> shape;
    // The cast succeeds only if the reader created a Square and not a plain Shape.
    const Square* square = dynamic_cast<const Square*>(shape.get());
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->mSides, 4);
    EXPECT_EQ(square->mLabel, "box");

    // The writer refuses such a name itself, so the stored one is lengthened by hand.
    std::string bytes = stream.str();
    // The name is searched together with its stored length, size byte 1 and magnitude 0x7F (127),
    // so that both can be replaced at once.
    const std::string name = std::string("\x01\x7F") + VEXO_NAME_127;
    const std::size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    // The new length of 128 is 0x80 and still fits in one magnitude byte, so the stream grows by
    // just the added "X" and everything after the name stays intact.
    bytes.replace(at, name.size(), std::string("\x01\x80") + VEXO_NAME_127 + "X");
    std::istringstream overlong(bytes);
    portable_binary_iarchive reader(overlong, 0);
    std::unique_ptr<Shape> refused;
    try
    {
        reader >> refused;
        FAIL() << "no exception";
    }
    catch (const archive_exception& error)
    {
        EXPECT_EQ(error.code, archive_exception::invalid_class_name);
    }
}
