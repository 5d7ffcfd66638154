#include "DeclarativeUITestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"

#include <functional>
#include <stdexcept>
#include <typeinfo>

using JuceKelvoraLib::AttributesHolder;
using JuceKelvoraLib::AttributesMap;
using JuceKelvoraLib::AttributeValue;

namespace
{
enum class EShape : unsigned
{
    Round = 0,
    Square = 1
};

// A sibling base of the holders: its members are reached by a checked cross-cast.
struct Drawable
{
    virtual ~Drawable() = default;
    std::string mText = "drawn";
    juce::Colour mColour{0xFF000000u};
};

int gSetterCalls = 0;

class Knob : public AttributesHolder, public Drawable
{
public:
    const AttributesMap& GetAttributesMap() const override
    {
        static const AttributesMap table = [] {
            AttributesMap map("knob");
            map.DefReadWrite("size", &Knob::mSize, 3)
                .DefReadWrite("ratio", &Knob::mRatio, 0.5)
                .DefReadWrite("shape", &Knob::mShape, 1u, [](const std::string& text) {
                    return text == "square" ? EShape::Square : EShape::Round;
                })
                .DefNonCopyable("text", &Drawable::mText, std::string("untitled"))
                .DefReadWrite("colour", &Drawable::mColour, juce::Colour(0xFF000000u))
                .DefConstant("type", AttributeValue::Reference(KindName()))
                .DefAccessors("level", &Knob::GetLevel, &Knob::SetLevel, 0);
            // Redefinition replaces the whole entry.
            map.DefReadWrite("ratio", &Knob::mRatioAsFloat, 2.0);
            return map;
        }();
        return table;
    }

    static const std::string& KindName()
    {
        static const std::string name = "knob";
        return name;
    }

    int GetLevel() const { return mLevel; }
    void SetLevel(int level)
    {
        ++gSetterCalls;
        mLevel = level;
    }

    unsigned mSize = 0;
    double mRatio = 0.0;
    float mRatioAsFloat = 0.0f;
    EShape mShape = EShape::Round;
    int mLevel = 0;
};

// A derived table that overrides one entry and types "size" as signed.
class BigKnob : public Knob
{
public:
    const AttributesMap& GetAttributesMap() const override
    {
        static const AttributesMap table = [] {
            AttributesMap map("bigknob", Knob().GetAttributesMap());
            map.DefReadWrite("size", &BigKnob::mSignedSize, -1)
                .DefReadWrite("label", &BigKnob::mLabel, std::string("big"), [](const std::string& text, const std::string& owner) {
                    return owner + ":" + text;
                });
            return map;
        }();
        return table;
    }

    int mSignedSize = 0;
    std::string mLabel;
};

// A holder that is not a Drawable.
class Plain : public AttributesHolder
{
public:
    const AttributesMap& GetAttributesMap() const override { return Knob().GetAttributesMap(); }
};
} // namespace

TEST(AttributesMapTests, DefaultsAreStoredAsTheMemberTypeAndRedefinitionReplacesTheEntry)
{
    const AttributesMap& table = Knob().GetAttributesMap();
    EXPECT_EQ(table.GetName(), "knob");
    const AttributesMap::Entry& size = table.GetEntry("size");
    EXPECT_EQ(size.mType, JuceKelvoraLib::e_unsigned);
    EXPECT_EQ(size.mDefault.Index(), AttributeValue::kUnsigned);
    EXPECT_EQ(size.mDefault, AttributeValue(3u)) << "an int 3 for an unsigned member is unsigned 3";

    const AttributesMap::Entry& ratio = table.GetEntry("ratio");
    EXPECT_EQ(ratio.mType, JuceKelvoraLib::e_double);
    EXPECT_EQ(ratio.mDefault, AttributeValue(2.0));
    Knob knob;
    ratio.mSetter(knob, AttributeValue(0.25));
    EXPECT_EQ(knob.mRatioAsFloat, 0.25f) << "the second definition's member";
    EXPECT_EQ(knob.mRatio, 0.0);

    EXPECT_EQ(table.GetEntry("shape").mType, JuceKelvoraLib::e_unsigned);
    EXPECT_EQ(table.GetEntry("text").mFlags, JuceKelvoraLib::kAttributeNonCopyable);
    EXPECT_EQ(table.GetEntry("type").mFlags, JuceKelvoraLib::kAttributeConstant | JuceKelvoraLib::kAttributeNonCopyable);
    EXPECT_EQ(table.GetEntry("colour").mType, JuceKelvoraLib::e_colour);
    EXPECT_EQ(table.GetEntry("text").mType, JuceKelvoraLib::e_string);
}

TEST(AttributesMapTests, GettersAndSettersReachTheMembers)
{
    Knob knob;
    const AttributesMap& table = knob.GetAttributesMap();
    table.GetEntry("size").mSetter(knob, AttributeValue(int64_t(12)));
    EXPECT_EQ(knob.mSize, 12u);
    EXPECT_EQ(table.GetEntry("size").mGetter(knob), AttributeValue(12u));

    // String members are read by reference, colours through the sibling base.
    const AttributeValue text = table.GetEntry("text").mGetter(knob);
    EXPECT_EQ(text.Index(), AttributeValue::kStringReference);
    EXPECT_EQ(&static_cast<const std::string&>(text), &knob.mText);
    table.GetEntry("colour").mSetter(knob, AttributeValue(juce::Colour(0x80FF0000u)));
    EXPECT_EQ(knob.mColour.getARGB(), 0x80FF0000u);

    table.GetEntry("level").mSetter(knob, AttributeValue(7.9));
    EXPECT_EQ(knob.GetLevel(), 7);
    EXPECT_EQ(table.GetEntry("level").mGetter(knob), AttributeValue(int64_t(7)));

    // The constant answers for any holder and ignores what it is given.
    table.GetEntry("type").mSetter(knob, AttributeValue(std::string("other")));
    EXPECT_EQ(static_cast<std::string_view>(table.GetEntry("type").mGetter(Plain())), "knob");

    // A wrong kind fails in the conversion and keeps the member.
    EXPECT_THROW(table.GetEntry("size").mSetter(knob, AttributeValue(std::string("3"))), std::invalid_argument);
    EXPECT_THROW(table.GetEntry("size").mSetter(knob, AttributeValue(int64_t(-1))), std::out_of_range);
    EXPECT_EQ(knob.mSize, 12u);
}

TEST(AttributesMapTests, LookupsAndCastsReportMisuseWithStandardExceptions)
{
    const AttributesMap& table = Knob().GetAttributesMap();
    EXPECT_EQ(UITest::ThrownText<std::out_of_range>([&] { table.GetEntry("foo"); }), "attribute foo not found.");
    EXPECT_EQ(table.FindEntry("foo"), nullptr);

    Plain plain;
    EXPECT_THROW(table.GetEntry("text").mGetter(plain), std::bad_cast);
    EXPECT_THROW(table.GetEntry("colour").mSetter(plain, AttributeValue(juce::Colour())), std::bad_cast);
}

TEST(AttributesMapTests, ParsersTakeOneOrTwoStrings)
{
    const AttributesMap& knobTable = Knob().GetAttributesMap();
    const AttributeValue shape = knobTable.GetEntry("shape").mParser("square", "owner ignored");
    EXPECT_EQ(shape, AttributeValue(1u)) << "an unsigned enumeration parses to the unsigned alternative";
    const AttributeValue label = BigKnob().GetAttributesMap().GetEntry("label").mParser("text", "BigKnob_1");
    EXPECT_EQ(label, AttributeValue(std::string("BigKnob_1:text")));
    EXPECT_FALSE(knobTable.GetEntry("size").mParser) << "no parser unless one is given";
}

TEST(AttributesMapTests, DerivedTableCopiesAndOverridesWithoutTouchingTheBase)
{
    const AttributesMap& base = Knob().GetAttributesMap();
    const AttributesMap& derived = BigKnob().GetAttributesMap();
    EXPECT_EQ(derived.GetName(), "bigknob");
    EXPECT_EQ(derived.GetEntry("size").mType, JuceKelvoraLib::e_int);
    EXPECT_EQ(derived.GetEntry("size").mDefault, AttributeValue(int64_t(-1)));
    EXPECT_EQ(base.GetEntry("size").mType, JuceKelvoraLib::e_unsigned);
    EXPECT_EQ(base.FindEntry("label"), nullptr);
    EXPECT_NE(derived.FindEntry("colour"), nullptr) << "inherited entries stay";
    EXPECT_EQ(&BigKnob().GetAttributesMap(), &derived) << "one table per class";
}

TEST(AttributesMapTests, CopyCallsNoSetterBetweenEqualObjectsAndSkipsTheUncopyable)
{
    Knob source;
    Knob destination;
    gSetterCalls = 0;
    AttributesMap::CopyAttributes(destination, source);
    EXPECT_EQ(gSetterCalls, 0) << "equal values call no setter";

    source.SetLevel(5);
    source.mSize = 9;
    source.mText = "source text";
    gSetterCalls = 0;
    AttributesMap::CopyAttributes(destination, source);
    EXPECT_EQ(gSetterCalls, 1);
    EXPECT_EQ(destination.GetLevel(), 5);
    EXPECT_EQ(destination.mSize, 9u);
    EXPECT_EQ(destination.mText, "drawn") << "non-copyable";
}

TEST(AttributesMapTests, CopyBetweenClassesTakesOnlyNamesOfTheSameType)
{
    Knob source;
    source.mSize = 9;
    source.mColour = juce::Colour(0xFF00FF00u);
    source.SetLevel(4);
    BigKnob destination;
    AttributesMap::CopyAttributes(destination, source);
    EXPECT_EQ(destination.mSignedSize, 0) << "e_unsigned against e_int is skipped";
    EXPECT_EQ(destination.mSize, 0u);
    EXPECT_EQ(destination.mColour.getARGB(), 0xFF00FF00u);
    EXPECT_EQ(destination.GetLevel(), 4);
    EXPECT_EQ(destination.mLabel, "") << "a name the source lacks";
}

TEST(AttributesMapTests, CopyOfAnEntryWithoutFunctionsFails)
{
    class Bare : public AttributesHolder
    {
    public:
        const AttributesMap& GetAttributesMap() const override
        {
            static const AttributesMap table = [] {
                AttributesMap map("bare");
                map.SetEntry("empty", AttributesMap::Entry{});
                return map;
            }();
            return table;
        }
    };
    Bare a;
    Bare b;
    EXPECT_THROW(AttributesMap::CopyAttributes(a, b), std::bad_function_call);
}
