/*
 * Checks a value type that holds a boolean, a number, a text or a colour and converts to C++ types
 * on request. One table drives every conversion target through a helper that turns the result or
 * the exception into text, so limits and messages are compared the same way. Further cases cover
 * which alternative a source type selects, equality, assignment, and references to text owned
 * elsewhere. At the end, replaced global allocation functions count allocations to show that
 * successful conversions and copies of references need none.
 */
#include "DeclarativeUITestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributeValue.h"

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

using JuceKelvoraLib::AttributeValue;

namespace
{
// Names the conversion as data, so that a row of the table can choose it at run time.
enum class Target
{
    Bool,
    Int64,
    UInt64,
    Int,
    Unsigned,
    Double,
    Float,
    String,
    Colour
};

// The conversion's result as text, or the exception kind and message.
std::string Convert(const AttributeValue& value, Target target)
{
    try
    {
        // The casts name the exact target type, because each conversion has its own limits and
        // message.
        switch (target)
        {
            case Target::Bool: return static_cast<bool>(value) ? "true" : "false";
            case Target::Int64: return std::to_string(static_cast<int64_t>(value));
            case Target::UInt64: return std::to_string(static_cast<uint64_t>(value));
            case Target::Int: return std::to_string(static_cast<int>(value));
            case Target::Unsigned: return std::to_string(static_cast<unsigned>(value));
            case Target::Double: return std::to_string(static_cast<double>(value));
            case Target::Float: return std::to_string(static_cast<float>(value));
            // The quotes make an empty text visible in the result.
            case Target::String: return "'" + static_cast<const std::string&>(value) + "'";
            // The flag includes the alpha channel, so an opaque colour starts with FF.
            case Target::Colour: return static_cast<juce::Colour>(value).toDisplayString(true).toStdString();
        }
    }
    catch (const std::invalid_argument& error)
    {
        // The prefix records the kind of exception: invalid for a kind of value that cannot
        // convert, range for a number that does not fit.
        return std::string("invalid: ") + error.what();
    }
    catch (const std::out_of_range& error)
    {
        return std::string("range: ") + error.what();
    }
    // Reached only by a value outside the enumeration; it gives every path a result.
    return "?";
}

struct SConversionCase
{
    const char* mLabel;
    AttributeValue mValue;
    Target mTarget;
    std::string mExpected;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// The bytes are alpha, red, green and blue, which the display text prints as FF102030.
const juce::Colour kColour(0xFF102030u);
} // namespace

TEST(AttributeValueTests, ConversionsFollowTheRulesAndQuoteTheOffendingValue)
{
    // The reference in the table points to this string, so it is declared before the table and
    // outlives it.
    const std::string empty;
    // Doubles are cut towards zero, so 3.9 gives 3. The limits sit on exact powers of two: 2^63 as
    // a double is the first value above int64, while -2^63 still fits. Narrow targets can fail at
    // the wide type first, so -1 to unsigned reports uint64, while 2^32 passes that and reports
    // unsigned. A conversion to bool asks whether the number differs from zero and does not cut
    // first, so -0.5 is true. Text converts to no number, even when it reads as one.
    const SConversionCase cases[] = {
        {"true to signed", true, Target::Int64, "1"},
        {"true to unsigned", true, Target::UInt64, "1"},
        {"true to double", true, Target::Double, "1.000000"},
        {"true to float", true, Target::Float, "1.000000"},
        {"false to int", false, Target::Int, "0"},
        {"signed -1 to unsigned", int64_t(-1), Target::Unsigned,
         "range: Attribute value '-1' doesn't fit in an uint64."},
        {"unsigned 2^63 to signed", uint64_t(1) << 63, Target::Int64,
         "range: Attribute value '9223372036854775808' doesn't fit in an int64."},
        {"1e20 to signed", 1e20, Target::Int64,
         "range: Attribute value '100000000000000000000.000000' doesn't fit in an int64."},
        {"NaN to signed", kNaN, Target::Int64, "range: Attribute value 'nan' doesn't fit in an int64."},
        {"infinity to unsigned", kInf, Target::UInt64, "range: Attribute value 'inf' doesn't fit in an uint64."},
        {"-infinity to float", -kInf, Target::Float, "range: Attribute value '-inf' doesn't fit in a float."},
        {"NaN to float", kNaN, Target::Float, "range: Attribute value 'nan' doesn't fit in a float."},
        {"1e39 to float", 1e39, Target::Float,
         "range: Attribute value '999999999999999939709166371603178586112.000000' doesn't fit in a float."},
        {"3.9 to int", 3.9, Target::Int, "3"},
        {"-3.9 to int", -3.9, Target::Int, "-3"},
        {"double 2^63 to signed", 9223372036854775808.0, Target::Int64,
         "range: Attribute value '9223372036854775808.000000' doesn't fit in an int64."},
        {"double -2^63 to signed", -9223372036854775808.0, Target::Int64, "-9223372036854775808"},
        {"double 2^64 to unsigned", 18446744073709551616.0, Target::UInt64,
         "range: Attribute value '18446744073709551616.000000' doesn't fit in an uint64."},
        {"signed 2^31 to int", int64_t(1) << 31, Target::Int, "range: Attribute value '2147483648' doesn't fit in an int."},
        {"signed -2^31 to int", -(int64_t(1) << 31), Target::Int, "-2147483648"},
        {"unsigned 2^32 to unsigned", uint64_t(1) << 32, Target::Unsigned,
         "range: Attribute value '4294967296' doesn't fit in an unsigned."},
        {"unsigned 2^32-1 to unsigned", (uint64_t(1) << 32) - 1, Target::Unsigned, "4294967295"},
        {"true to string", true, Target::String,
         "invalid: Number attribute '1' can't implicitly convert to string. Use ToString()."},
        {"2.5 to string", 2.5, Target::String,
         "invalid: Number attribute '2.500000' can't implicitly convert to string. Use ToString()."},
        {"colour to bool", kColour, Target::Bool, "invalid: Colour attribute 'FF102030' can't convert to bool"},
        {"colour to int", kColour, Target::Int, "invalid: Colour attribute 'FF102030' can't convert to int"},
        {"colour to unsigned", kColour, Target::Unsigned, "invalid: Colour attribute 'FF102030' can't convert to int"},
        {"colour to double", kColour, Target::Double, "invalid: Colour attribute 'FF102030' can't convert to double"},
        {"colour to string", kColour, Target::String,
         "invalid: Colour attribute 'FF102030' can't implicitly convert to string. Use ToString()."},
        {"colour to colour", kColour, Target::Colour, "FF102030"},
        {"signed to colour", int64_t(-4), Target::Colour,
         "invalid: Number attribute '-4' can't convert to juce::Colour."},
        {"\"12\" to int", std::string("12"), Target::Int,
         "invalid: std::string attribute '12' can't implicitly convert to int. Use ToInt()"},
        {"\"12\" to unsigned", std::string("12"), Target::UInt64,
         "invalid: std::string attribute '12' can't implicitly convert to unsigned. Use ToUnsigned()"},
        {"\"1.5\" to float", std::string("1.5"), Target::Float,
         "invalid: std::string attribute '1.5' can't implicitly convert to double. Use ToDouble()"},
        {"empty string to bool", std::string(), Target::Bool, "invalid: std::string attribute '' can't convert to bool."},
        {"reference to colour", AttributeValue::Reference(empty), Target::Colour,
         "invalid: std::string attribute '' can't implicitly convert to Colour. Use ToColour()"},
        {"empty string to string", std::string(), Target::String, "''"},
        {"0.0 to bool", 0.0, Target::Bool, "false"},
        {"-0.5 to bool", -0.5, Target::Bool, "true"},
    };
    for (const SConversionCase& each : cases)
        EXPECT_EQ(Convert(each.mValue, each.mTarget), each.mExpected) << each.mLabel;
}

TEST(AttributeValueTests, ConstructionPicksTheAlternativeFromTheSourceType)
{
    const std::string text = "kept";
    // A default value is a boolean, so there is no empty state.
    EXPECT_EQ(AttributeValue().Index(), AttributeValue::kBool);
    EXPECT_EQ(AttributeValue(-3).Index(), AttributeValue::kSigned);
    EXPECT_EQ(AttributeValue(3u).Index(), AttributeValue::kUnsigned);
    EXPECT_EQ(AttributeValue(1.5f).Index(), AttributeValue::kDouble);
    EXPECT_EQ(AttributeValue(std::string("x")).Index(), AttributeValue::kOwnedString);
    EXPECT_EQ(AttributeValue::Reference(text).Index(), AttributeValue::kStringReference);
    EXPECT_EQ(AttributeValue(kColour).Index(), AttributeValue::kColour);
    // 0.1f is not the double 0.1, so the expected side is widened in the same way.
    EXPECT_EQ(static_cast<double>(AttributeValue(0.1f)), static_cast<double>(0.1f)) << "a float widens exactly";
}

TEST(AttributeValueTests, EqualityIsByKindThenValue)
{
    // Not const, because it is changed below to show that the reference follows it.
    std::string referenced = "abc";
    const AttributeValue reference = AttributeValue::Reference(referenced);
    // Numbers of different kinds are unequal even if they would convert to the same value: true,
    // signed 1, unsigned 1 and 1.0 do not mix.
    EXPECT_NE(AttributeValue(true), AttributeValue(int64_t(1)));
    EXPECT_NE(AttributeValue(int64_t(1)), AttributeValue(uint64_t(1)));
    EXPECT_NE(AttributeValue(1.0), AttributeValue(int64_t(1)));
    EXPECT_EQ(AttributeValue(uint64_t(7)), AttributeValue(7u));
    EXPECT_EQ(AttributeValue(kColour), AttributeValue(juce::Colour(0xFF102030u)));
    EXPECT_NE(AttributeValue(kColour), AttributeValue(juce::Colour(0xFF102031u)));
    // The two ways of holding text count as one kind, so a reference equals an owned string with
    // the same letters.
    EXPECT_EQ(reference, AttributeValue(std::string("abc")));
    EXPECT_NE(reference, AttributeValue(true));

    // The reference reads its referent as it is now; a copy copies the reference.
    const AttributeValue copy = reference;
    referenced = "changed";
    EXPECT_EQ(static_cast<const std::string&>(copy), "changed");
    EXPECT_EQ(copy, AttributeValue(std::string("changed")));
    EXPECT_NE(copy, AttributeValue(std::string("abc")));
    // The addresses are compared, because equal letters alone would not rule out a copy.
    EXPECT_EQ(&static_cast<const std::string&>(reference), &referenced) << "no copy of the text";
}

TEST(AttributeValueTests, AssignmentReplacesTheAlternative)
{
    // Goes from owned text to a number and back, so the old string has to be released and a new
    // one built in its place.
    AttributeValue value(std::string("owned"));
    value = AttributeValue(2.5);
    EXPECT_EQ(value.Index(), AttributeValue::kDouble);
    value = AttributeValue(std::string("again"));
    EXPECT_EQ(static_cast<std::string_view>(value), "again");
}

// Counts allocations while a scope is armed.
namespace
{
// Kept per thread, so allocations made by other threads while the count is armed do not disturb
// it.
thread_local bool tCounting = false;
thread_local size_t tAllocations = 0;
} // namespace

// Replaces the global function for the whole test program, so allocations inside the libraries
// linked to it can be seen as well. The default array form calls this one and is counted too.
void* operator new(size_t size)
{
    if (tCounting)
        ++tAllocations;
    // Size 0 asks for one byte, since malloc(0) may return null while this function has to return
    // a valid pointer or throw.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
// The non-throwing form too, so that every block these deletes free came from malloc
// (the standard library's temporary buffers use it).
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    if (tCounting)
        ++tAllocations;
    // Null is passed on to the caller, as this form reports failure by its result and must not
    // throw.
    return std::malloc(size == 0 ? 1 : size);
}
// The delete forms release with free because the blocks come from malloc; the two sides must be
// replaced together.
void operator delete(void* block) noexcept
{
    std::free(block);
}
// The compiler may call this form when it knows the size, which free does not need.
void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

TEST(AttributeValueTests, SuccessfulConversionsAllocateNothing)
{
    // A copy of a short text could stay inside the string object and go unnoticed; this one would
    // have to allocate.
    const std::string text = "a text long enough to live outside the small-string buffer";
    // Built before counting starts, so that only the conversions are measured. The order matters
    // below: the first four are the boolean and the numbers, index 4 is the text and index 5 the
    // colour.
    const AttributeValue values[] = {AttributeValue(true), AttributeValue(int64_t(-5)), AttributeValue(uint64_t(5)),
                                     AttributeValue(2.5), AttributeValue::Reference(text), AttributeValue(kColour)};
    tAllocations = 0;
    tCounting = true;
    double sum = 0.0;
    size_t length = 0;
    // Stops before the text and the colour, which would throw when converted to a number.
    for (int i = 0; i < 4; ++i)
    {
        sum += static_cast<double>(values[i]) + static_cast<float>(values[i]) + static_cast<int>(values[i]);
        sum += static_cast<bool>(values[i]) ? 1.0 : 0.0;
    }
    length += static_cast<const std::string&>(values[4]).size() + static_cast<std::string_view>(values[4]).size();
    // Copies the reference and not the letters, so this must not allocate either.
    const AttributeValue copy = values[4];
    const bool same = copy == values[4] && values[5] == AttributeValue(kColour);
    const juce::Colour colour = values[5];
    // Counting ends before the checks, because the test framework may allocate while it evaluates
    // them.
    tCounting = false;
    EXPECT_EQ(tAllocations, 0u);
    EXPECT_TRUE(same);
    // Uses the results so that the conversions cannot be dropped as unused. The loop adds up to
    // 14, and the lengths and the alpha of 255 are positive too.
    EXPECT_GT(sum + static_cast<double>(length) + colour.getAlpha(), 0.0);
}
