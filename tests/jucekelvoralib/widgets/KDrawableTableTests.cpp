// The drawable's attribute table: its entries in order, values by name, copies, failures.
#include "DrawableTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"

#include <stdexcept>
#include <typeinfo>

namespace
{
using DrawableTest::Probe;
using JuceKelvoraLib::AttributesHolder;
using JuceKelvoraLib::AttributesMap;
using JuceKelvoraLib::AttributeValue;

// Works on two drawables through the getters and setters of the table entries, and reads the
// members directly where the stored form matters.
class KDrawableTableTest : public DrawableTest::DrawableTest
{
protected:
    void SetUp() override
    {
        DrawableTest::DrawableTest::SetUp();
        // The parent size is what pixel offsets are divided by, so it has to be set before a test
        // can expect relative values. Both drawables get the same size, so equal fractions read
        // back as equal pixels.
        mA.SetParentBounds(200, 100);
        mB.SetParentBounds(200, 100);
    }

    // The reference outlives the temporary Probe because all drawables share one table, as the
    // first test checks. With a table per drawable it would dangle.
    static const AttributesMap::Entry& Entry(const std::string& name)
    {
        return Probe().GetAttributesMap().GetEntry(name);
    }
    static AttributeValue Get(const Probe& drawable, const std::string& name)
    {
        return Entry(name).mGetter(drawable);
    }
    static void Set(Probe& drawable, const std::string& name, const AttributeValue& value)
    {
        Entry(name).mSetter(drawable, value);
    }

    Probe mA{"a"};
    Probe mB{"b"};
};

TEST_F(KDrawableTableTest, OneTableOfFortyTwoNamesInOrder)
{
    // The addresses are compared, not the contents. The list below pins the order as well as the
    // names, so a new attribute has to be added here at its place in the table.
    const AttributesMap& table = mA.GetAttributesMap();
    EXPECT_EQ(&table, &mB.GetAttributesMap());
    EXPECT_EQ(table.GetName(), "drawable");
    const std::vector<std::string> expected = {
        "title", "bg-color", "gradient-direction", "grad-down", "gradient-color", "gradient-size",
        "grad-outline-color", "grad-vertical-outline", "grad-invert-hover", "border", "border-color",
        "border-thickness", "border-dash-length", "rounded-corners", "rounded-corners-size", "border-bottom",
        "border-offset", "inner-shadow-radius", "inner-shadow", "text", "text-x", "text-y", "text-w", "text-h",
        "text-color", "text-color-style", "text-justify", "text-display", "text-rotate", "text-rotate-style",
        "text-multiline", "text-fitted", "fitted-max-lines", "fitted-horizontal-squeeze", "text-glow", "fontsize",
        "font", "bold", "italic", "underline", "resize-font", "uppercase"};
    EXPECT_EQ(table.GetNames(), expected);
}

TEST_F(KDrawableTableTest, TheTableHasItsOwnDefaults)
{
    struct SRow
    {
        const char* mName;
        AttributeValue mDefault;
    };
    // 36 is JUCE's centred justification: 4 for the horizontal centre plus 32 for the vertical
    // one.
    const SRow rows[] = {
        {"border-bottom", false},
        {"fontsize", 14.0},
        {"text-color", juce::Colour(0xFF000000u)},
        {"gradient-direction", 1u},
        {"border-dash-length", -1.0},
        {"text-justify", 36},
        {"fitted-max-lines", 1000},
        {"resize-font", true},
        {"font", juce::Font::getDefaultSansSerifFontName().toStdString()},
        {"inner-shadow", 0u},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.mName);
        EXPECT_EQ(Entry(row.mName).mDefault, row.mDefault);
    }
    // The constructor's differ: the bottom edge is on and the font is 15 high.
    EXPECT_EQ(Get(mA, "border-bottom"), AttributeValue(true));
    // A fresh drawable does not hold the table's defaults throughout: the entry says 14 for
    // fontsize while the constructor makes a font of 15.
    EXPECT_EQ(mA.mFont.getHeight(), 15.0f);
    // Masked with the flag itself, so the test holds whatever other flags the entry carries.
    EXPECT_EQ(Entry("title").mFlags & JuceKelvoraLib::kAttributeNonCopyable, JuceKelvoraLib::kAttributeNonCopyable);
}

TEST_F(KDrawableTableTest, TextOffsetsAreKeptRelativeToTheParent)
{
    // 50 pixels in a parent 200 wide are stored as 50 / 200 = 0.25, and the getter multiplies back
    // to 50.
    Set(mA, "text-x", 50);
    EXPECT_FLOAT_EQ(mA.mTextArea.x, 0.25f);
    EXPECT_EQ(Get(mA, "text-x"), AttributeValue(int64_t(50)));

    // Without a parent size there is nothing to divide by, so 50 is kept as it is. The first
    // SetParentBounds turns it into 0.25, and both orders end in the same state.
    Probe unsized;
    Set(unsized, "text-x", 50);
    EXPECT_EQ(unsized.mTextArea.x, 50.0f);
    unsized.SetParentBounds(200, 100);
    EXPECT_FLOAT_EQ(unsized.mTextArea.x, 0.25f);
    EXPECT_EQ(Get(unsized, "text-x"), AttributeValue(int64_t(50)));
}

TEST_F(KDrawableTableTest, SettersConvertOrThrowAndLeaveTheDrawableUnchanged)
{
    // Sets a good value first, so the check after the throw can tell an unchanged member from one
    // reset to its default.
    Set(mA, "inner-shadow", 2u);
    EXPECT_THROW(Set(mA, "inner-shadow", -1), std::out_of_range);
    EXPECT_EQ(mA.mInnerShadowType, JuceKelvoraLib::KDrawable::kShadowLinearBacklight);
    EXPECT_THROW(Set(mA, "rounded-corners", -3), std::out_of_range);
    EXPECT_EQ(mA.mRoundedCorners, 0u);

    Set(mA, "gradient-size", 0.5);
    EXPECT_THROW(Set(mA, "gradient-size", juce::Colour(0xFF000000u)), std::invalid_argument);
    // Setters don't parse: the string "3" is refused although it reads as a number. Turning text
    // into a value is the job of the entry's parser.
    EXPECT_THROW(Set(mA, "fitted-max-lines", std::string("3")), std::invalid_argument);
    EXPECT_EQ(mA.mGradientSize, 0.5f);
    EXPECT_EQ(mA.mFittedMaxLines, 1000);

    // A negative dash is solid; fitted and multi-line exclude each other here too.
    Set(mA, "border-dash-length", -7.0);
    EXPECT_EQ(Get(mA, "border-dash-length"), AttributeValue(-1.0));
    // Setting fitted clears multi-line, and clearing fitted again does not bring multi-line back.
    Set(mA, "text-multiline", true);
    Set(mA, "text-fitted", true);
    EXPECT_EQ(Get(mA, "text-multiline"), AttributeValue(false));
    Set(mA, "text-fitted", false);
    EXPECT_EQ(Get(mA, "text-multiline"), AttributeValue(false));
    Set(mA, "uppercase", true);
    EXPECT_EQ(mA.mTextCase, 1);
    // The attribute is a yes or no, so a text case of 2 can only be set on the member. The getter
    // reports true for 1 but false for 2.
    mA.mTextCase = 2;
    EXPECT_EQ(Get(mA, "uppercase"), AttributeValue(false));
}

TEST_F(KDrawableTableTest, ParsersOfTheTable)
{
    // The second argument is the name of the owner, which the parsers put into their error
    // messages.
    EXPECT_EQ(Entry("gradient-direction").mParser("right", "x"), AttributeValue(3u));
    // A try block rather than EXPECT_THROW, because the text of the message is checked too. FAIL
    // covers the case where nothing is thrown.
    try
    {
        Entry("gradient-direction").mParser("Up", "owner");
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "owner: string Up doesn't represent a gradient direction.");
    }
    EXPECT_EQ(Entry("rounded-corners").mParser("tl", "x"), AttributeValue(5));
    EXPECT_EQ(Entry("rounded-corners").mParser("15", "x"), AttributeValue(0));
    // JUCE's flags: 64 for justified plus 32 for the vertical centre make 96, so a missing
    // vertical letter means centred. "br" is 16 + 2 = 18.
    EXPECT_EQ(Entry("text-justify").mParser("j", "x"), AttributeValue(96));
    EXPECT_EQ(Entry("text-justify").mParser("br", "x"), AttributeValue(18));
    try
    {
        Entry("rounded-corners").mParser("", "owner");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(::DrawableTest::MessageOf(error.what()), "Bad corner flag for drawable owner: \"\".");
    }
    try
    {
        // Both l and j set the horizontal direction, hence the count of 2 in the message.
        Entry("text-justify").mParser("lj", "owner");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(::DrawableTest::MessageOf(error.what()),
                  "2 horizontal flags in justification type for drawable owner: \"lj\".");
    }
}

TEST_F(KDrawableTableTest, CopyingCopiesEverythingButTheTitle)
{
    InstallFont("Kelvora.ttf");
    Set(mA, "bg-color", juce::Colour(0xFF102030u));
    Set(mA, "border", true);
    Set(mA, "border-thickness", 3.0);
    Set(mA, "rounded-corners", 6u);
    Set(mA, "rounded-corners-size", 12.0);
    Set(mA, "text", std::string("hello"));
    Set(mA, "text-y", 10);
    Set(mA, "text-justify", 33);
    Set(mA, "text-rotate", 0.5);
    Set(mA, "fontsize", 20.0);
    Set(mA, "font", std::string("DejaVu Sans"));
    Set(mA, "bold", true);
    Set(mA, "italic", true);
    Set(mA, "uppercase", true);

    // The destination comes first and the source second. The values set above differ from a fresh
    // drawable's, so an entry that was skipped shows up as a mismatch.
    AttributesMap::CopyAttributes(mB, mA);
    for (const std::string& name : mA.GetAttributesMap().GetNames())
    {
        SCOPED_TRACE(name);
        // The title entry is flagged as non-copyable, so the copy keeps its own name, "b".
        if (name == "title")
            EXPECT_EQ(Get(mB, name), AttributeValue(std::string("b")));
        else
            EXPECT_EQ(Get(mB, name), Get(mA, name));
    }
}

TEST_F(KDrawableTableTest, FontEntriesWorkOnTheEffectiveFont)
{
    InstallFont("Kelvora.ttf");
    Set(mA, "font", std::string("Kelvora.ttf"));
    EXPECT_EQ(Get(mA, "font"), AttributeValue(std::string("Kelvora.ttf")));
    try
    {
        // Bold is refused for this font file, and the getter must still say false afterwards. Only
        // a fragment of the message is looked for, which leaves the rest free to change.
        Set(mA, "bold", true);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_NE(std::string(error.what()).find("(SetBold:"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Get(mA, "bold"), AttributeValue(false));
    Set(mA, "fontsize", 30.0);
    // Compared with a tolerance because the height passes through a float.
    EXPECT_NEAR(Get(mA, "fontsize").ToDoubleValue(), 30.0, 1e-4);
    Set(mA, "underline", true);
    EXPECT_EQ(Get(mA, "underline"), AttributeValue(true));
}

TEST_F(KDrawableTableTest, TheTitleOfAHolderThatIsNoDrawableIsABadCast)
{
    // Hands out the drawable's table without being a drawable. The title getter has to cast the
    // holder it is given, and a failed dynamic_cast to a reference throws std::bad_cast, where one
    // to a pointer would give null.
    struct SNotADrawable : AttributesHolder
    {
        const AttributesMap& GetAttributesMap() const override { return Probe().GetAttributesMap(); }
    } holder;
    EXPECT_THROW(Entry("title").mGetter(holder), std::bad_cast);
    EXPECT_EQ(Get(mA, "title"), AttributeValue(std::string("a")));
    Set(mA, "title", std::string("renamed"));
    EXPECT_EQ(mA.GetName(), "renamed");
}
} // namespace
