// A drawable's look read from its layout element: one snippet per row, fields read back.
#include "DrawableTestSupport.h"

#include <cmath>
#include <stdexcept>

namespace
{
using DrawableTest::MessageOf;
using DrawableTest::Probe;
using JuceKelvoraLib::KDrawable;

// Each ReadFresh adds a new Probe on a 200 x 100 parent and Last returns the newest, so checks on
// Last must follow their own read. The probes are called "d" by default, which is the name seen in
// the expected messages. GoogleTest builds a new fixture for each test, so constants and styles
// put into mShared do not leak into the next one.
class KDrawableAttributesTest : public DrawableTest::DrawableTest
{
};

TEST_F(KDrawableAttributesTest, AnElementWithoutAttributesCoversItsParentPlainly)
{
    ASSERT_EQ(ReadFresh("<drawable/>"), "");
    // The reference would survive further reads, as a std::list does not move its elements.
    const Probe& d = Last();
    EXPECT_EQ(d.GetBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    EXPECT_EQ(d.mBgColour.getARGB(), 0x00FFFFFFu);
    EXPECT_FALSE(d.mBorder);
    EXPECT_EQ(d.GetBorderThickness(), 0.0f);
    EXPECT_EQ(d.GetText(), "");
    // Centred both ways: 4 for horizontal plus 32 for vertical in JUCE's justification flags.
    EXPECT_EQ(d.mJustification, 36);
    EXPECT_TRUE(d.mBorderBottom);
    EXPECT_EQ(d.mRoundedCorners, 0u);
}

TEST_F(KDrawableAttributesTest, Justification)
{
    struct SRow
    {
        const char* mValue;
        int mFlags;
        const char* mError;
    };
    // Letters add up JUCE's flags, and an axis that is not named is centred: "l" is 1 + 32 = 33,
    // "b" is 16 + 4 = 20, "tr" is 8 + 2 = 10. A number is taken as the flags themselves. Two
    // different letters on one axis are refused. mFlags is -1 where the read must fail, because 0
    // is a valid result.
    const SRow rows[] = {
        {"c", 36, ""},
        {"cc", 36, ""},
        {"l", 33, ""},
        {"tr", 10, ""},
        {"b", 20, ""},
        {"17", 17, ""},
        {"0", 0, ""},
        {"lr", -1, "2 horizontal flags in justification type for drawable d: \"lr\"."},
        {"tb", -1, "2 vertical flags in justification type for drawable d: \"tb\"."},
        {"x", -1, "Unknown justification flag 'x' for drawable d: \"x\"."},
        {"abc", -1, "Bad justification type for drawable d: \"abc\"."},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.mValue);
        const std::string error = ReadFresh(std::string("<drawable text-justify=\"") + row.mValue + "\"/>");
        // On success both sides are empty. On failure MessageOf drops the trailing source
        // location, so the expectations do not depend on where the exception is thrown.
        EXPECT_EQ(MessageOf(error), row.mError);
        if (row.mFlags >= 0)
        {
            EXPECT_EQ(Last().mJustification, row.mFlags);
        }
    }
}

TEST_F(KDrawableAttributesTest, RoundedCornersAndTheirSize)
{
    struct SRow
    {
        const char* mXml;
        int mFlags;
        const char* mError;
    };
    // The letters combine as bits: "t" is 1 and "tl" is 5, so "l" contributes 4, and 15 means all
    // corners. Of the numbers, 1 selects all and 2 none. When corners are named, a size does not
    // widen the selection, as the last row shows.
    const SRow rows[] = {
        {"<drawable rounded-corners=\"1\"/>", 15, ""},
        {"<drawable rounded-corners=\"2\"/>", 0, ""},
        {"<drawable rounded-corners=\"tl\"/>", 5, ""},
        {"<drawable rounded-corners=\"A\"/>", 15, ""},
        {"<drawable rounded-corners=\"tx\"/>", -1, "Unknown Corner flag 'x' for drawable drawable: \"tx\"."},
        // The size alone rounds every corner.
        {"<drawable rounded-corners-size=\"20\"/>", 15, ""},
        {"<drawable rounded-corners=\"t\" rounded-corners-size=\"20\"/>", 1, ""},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.mXml);
        EXPECT_EQ(MessageOf(ReadFresh(row.mXml)), row.mError);
        if (row.mFlags >= 0)
        {
            EXPECT_EQ(Last().mRoundedCorners, static_cast<uint32_t>(row.mFlags));
        }
    }
    // Reads the drawable of the last row, so that row has to keep a size of 20.
    EXPECT_FLOAT_EQ(Last().GetRoundedCornersSize(), 20.0f);
    // Stored relative to the parent's width: 20 / 200 = 0.1. Relative to the height it would be
    // 0.2.
    EXPECT_FLOAT_EQ(Last().mRoundedCornersSize, 0.1f);
}

TEST_F(KDrawableAttributesTest, BorderAttributes)
{
    ASSERT_EQ(ReadFresh("<drawable border-color=\"0xFF102030\"/>"), "");
    // A border colour alone switches the border on, with a thickness of 1 px. The next read shows
    // the same for a thickness alone.
    EXPECT_TRUE(Last().mBorder);
    EXPECT_FLOAT_EQ(Last().GetBorderThickness(), 1.0f);
    EXPECT_EQ(Last().mBorderColour.getARGB(), 0xFF102030u);

    ASSERT_EQ(ReadFresh("<drawable border-thickness=\"4\" border-dash-length=\"-5\"/>"), "");
    EXPECT_TRUE(Last().mBorder);
    EXPECT_FLOAT_EQ(Last().GetBorderThickness(), 4.0f);
    // A negative dash length is stored as -1 whatever its size; here -5 was given.
    EXPECT_EQ(Last().mBorderDashLength, -1.0f);

    ASSERT_EQ(ReadFresh("<drawable border=\"1\" border-dash-length=\"10\" border-bottom=\"0\"/>"), "");
    EXPECT_FLOAT_EQ(Last().GetBorderDashLength(), 10.0f);
    EXPECT_FALSE(Last().mBorderBottom);

    // Unscaled thickness stays in pixels.
    ASSERT_EQ(ReadFresh("<drawable border-resize=\"0\" border-thickness=\"3\"/>"), "");
    EXPECT_FALSE(Last().mBorderResize);
    // The raw field holds 3 itself, not a fraction of the parent's size, so the border would not
    // grow with the parent.
    EXPECT_EQ(Last().mBorderThickness, 3.0f);
}

TEST_F(KDrawableAttributesTest, TextAttributes)
{
    // "uppercase" counts by its presence.
    ASSERT_EQ(ReadFresh("<drawable text=\"Hi\" uppercase=\"0\"/>"), "");
    EXPECT_EQ(Last().GetText(), "Hi");
    // The attribute's value is "0", yet the text case is set.
    EXPECT_EQ(Last().mTextCase, 1);

    ASSERT_EQ(ReadFresh("<drawable resize-font=\"0\"/>"), "");
    // Without any other font attribute, resize-font="0" has no effect and the flag keeps its
    // default of true. FontAttributes reads the same attribute next to a font and a size, and
    // there it counts.
    EXPECT_TRUE(Last().mResizeFont);
    EXPECT_EQ(Last().mFont.getHeight(), 15.0f);

    EXPECT_EQ(MessageOf(ReadFresh("<drawable text-multiline=\"1\" text-fitted=\"1\"/>")),
              "Component: d, text-multiline and text-fitted are exclusive.");
    // text-multiline takes precedence by being present, even with the value 0: text-fitted is then
    // passed over without an error and the line limit stays at its default of 1000. The following
    // read without text-multiline takes both values.
    ASSERT_EQ(ReadFresh("<drawable text-multiline=\"0\" text-fitted=\"1\" fitted-max-lines=\"3\"/>"), "");
    EXPECT_FALSE(Last().mFitted);
    EXPECT_EQ(Last().mFittedMaxLines, 1000);
    ASSERT_EQ(ReadFresh("<drawable text-fitted=\"1\" fitted-max-lines=\"3\" fitted-horizontal-squeeze=\"0.5\"/>"), "");
    EXPECT_TRUE(Last().mFitted);
    EXPECT_EQ(Last().mFittedMaxLines, 3);
    EXPECT_FLOAT_EQ(Last().mFittedHorizontalSqueeze, 0.5f);

    ASSERT_EQ(ReadFresh("<drawable text-rotate=\"90\"/>"), "");
    // 90 degrees are stored as radians, 90 * pi / 180 = 1.5707964.
    EXPECT_EQ(Last().GetTextRotation(), 1.5707964f);
    EXPECT_EQ(Last().GetTextRotationStyle(), KDrawable::kRotateCentre);
    ASSERT_EQ(ReadFresh("<drawable text-rotate=\"90\" text-rotate-style=\"left\"/>"), "");
    EXPECT_EQ(Last().GetTextRotationStyle(), KDrawable::kRotateLeft);
    // "left" is the accepted word; centring is what a missing style gives and cannot be spelled
    // out.
    EXPECT_EQ(MessageOf(ReadFresh("<drawable text-rotate=\"90\" text-rotate-style=\"center\"/>")),
              "Component: d, text-rotate-style expected string value left.");
    // Without a rotation the style is not looked at.
    EXPECT_EQ(ReadFresh("<drawable text-rotate-style=\"center\"/>"), "");

    ASSERT_EQ(ReadFresh("<drawable text-x=\"50\" text-y=\"10\" text-w=\"100\" text-h=\"20\" text-display=\"0\" "
                        "text-glow=\"1\" text-color=\"0xFF00FF00\"/>"),
              "");
    // The text box reads back in the pixels given, on the same 200 x 100 parent.
    EXPECT_EQ(Last().GetTextArea(), juce::Rectangle<int>(50, 10, 100, 20));
    EXPECT_FALSE(Last().mTextDisplay);
    EXPECT_TRUE(Last().mTextGlow);
    EXPECT_EQ(Last().mTextColour.getARGB(), 0xFF00FF00u);
}

TEST_F(KDrawableAttributesTest, DecimalsReadTheSameUnderACommaLocale)
{
    // The object must live to the end of the test, since the reads below have to run while the
    // comma locale is in force.
    const UiTest::ScopedCommaLocale comma(mDir.Path());
    // A machine without such a locale skips the test rather than reporting a pass that checked
    // nothing.
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma available";
    ASSERT_EQ(ReadFresh("<drawable text-rotate=\"90\"/>"), "");
    EXPECT_EQ(Last().GetTextRotation(), 1.5707964f);
    // This is the value that exposes the locale: a parser that follows it stops at the point and
    // reads 22 instead of 22.5. The 90 above has no fraction to lose.
    ASSERT_EQ(ReadFresh("<drawable text-rotate=\"22.5\"/>"), "");
    EXPECT_FLOAT_EQ(Last().GetTextRotation(), 22.5f * 0.017453292f);
}

TEST_F(KDrawableAttributesTest, ShadowAndGradient)
{
    ASSERT_EQ(ReadFresh("<drawable inner-shadow=\"soft\" inner-shadow-radius=\"4\"/>"), "");
    EXPECT_EQ(Last().mInnerShadowType, KDrawable::kShadowDownPos);
    EXPECT_EQ(Last().mInnerShadowRadius, 4.0f);
    ASSERT_EQ(ReadFresh("<drawable inner-shadow=\"linear-backlight\"/>"), "");
    EXPECT_EQ(Last().mInnerShadowType, KDrawable::kShadowLinearBacklight);

    // One probe is kept for the whole rest of the test, so that the second gradient read meets
    // fields the first one has set. ReadFresh would start from a new drawable and prove nothing
    // about resetting.
    Probe probe;
    probe.SetParentBounds(200, 100);
    try
    {
        // Called directly because Read turns every std::exception into text, and here the type
        // matters too. Direction names are case-sensitive, so "Up" is refused.
        KDrawable::GetDrawableAttribute(Parse("<drawable gradient-direction=\"Up\"/>"), probe, mShared, false);
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& error)
    {
        // Compared whole, without MessageOf, as this exception carries no source location.
        EXPECT_STREQ(error.what(), "d: string Up doesn't represent a gradient direction.");
    }

    // Every gradient field is assigned at each read: absent ones go back to their defaults.
    ASSERT_EQ(Read("<drawable gradient-direction=\"left\" grad-down=\"1\" gradient-color=\"0xFF112233\" "
                   "gradient-size=\"0.5\" grad-invert-hover=\"1\" grad-outline-color=\"0xFF445566\" "
                   "grad-vertical-outline=\"1\"/>",
                   probe),
              "");
    EXPECT_EQ(probe.mGradientDirection, KDrawable::kGradientLeft);
    EXPECT_TRUE(probe.mGradDown);
    EXPECT_EQ(probe.mGradientColour.getARGB(), 0xFF112233u);
    EXPECT_EQ(probe.mGradientSize, 0.5f);
    EXPECT_TRUE(probe.mGradInvertHover);
    EXPECT_EQ(probe.mGradOutlineColour.getARGB(), 0xFF445566u);
    EXPECT_TRUE(probe.mGradVerticalOutline);
    // Only grad-down is given, so the direction returns to down, the colours to transparent white,
    // the size to 0 and the flags to false, although the previous read had set them all.
    ASSERT_EQ(Read("<drawable grad-down=\"1\"/>", probe), "");
    EXPECT_EQ(probe.mGradientDirection, KDrawable::kGradientDown);
    EXPECT_EQ(probe.mGradientColour.getARGB(), 0x00FFFFFFu);
    EXPECT_EQ(probe.mGradientSize, 0.0f);
    EXPECT_FALSE(probe.mGradInvertHover);
    EXPECT_EQ(probe.mGradOutlineColour.getARGB(), 0x00FFFFFFu);
    EXPECT_FALSE(probe.mGradVerticalOutline);
}

TEST_F(KDrawableAttributesTest, AttributesComeFromThePredefinedStyleUnlessTheElementHasThem)
{
    // The map holds a pointer into the parsed document, which stays valid because Parse keeps text
    // and document in the fixture.
    mShared.mPredefinedStyles["S"] = Parse("<style bg-color=\"0xFF0000FF\" text=\"from style\"/>");
    // Both the style and the element define text, and the element's own value wins; bg-color is
    // found in the style alone.
    ASSERT_EQ(ReadFresh("<drawable predefined-style=\"S\" text=\"own\"/>"), "");
    EXPECT_EQ(Last().mBgColour.getARGB(), 0xFF0000FFu);
    EXPECT_EQ(Last().GetText(), "own");
    EXPECT_EQ(MessageOf(ReadFresh("<drawable predefined-style=\"X\"/>")), "Style X not existing");
}

TEST_F(KDrawableAttributesTest, TheRecordingSwitchRecordsGradientColoursThatArePresent)
{
    mShared.mRecordUsedComponents = true;
    ASSERT_EQ(ReadFresh("<drawable bg-color=\"0xFF000000\"/>"), "");
    // An ordinary colour is not recorded even with the switch on.
    EXPECT_TRUE(mShared.mUsedComponents.empty());
    ASSERT_EQ(ReadFresh("<drawable gradient-color=\"0xFF000000\"/>"), "");
    EXPECT_EQ(mShared.mUsedComponents, std::set<std::string>{"gradient-color"});
    ASSERT_EQ(ReadFresh("<drawable grad-outline-color=\"0xFF000000\"/>"), "");
    // The set belongs to mShared, not to a drawable, so names pile up over successive reads.
    EXPECT_EQ(mShared.mUsedComponents, (std::set<std::string>{"gradient-color", "grad-outline-color"}));

    mShared.mRecordUsedComponents = false;
    // Without clearing, the names from the earlier reads would still be there and the last check
    // would fail.
    mShared.mUsedComponents.clear();
    ASSERT_EQ(ReadFresh("<drawable gradient-color=\"0xFF000000\"/>"), "");
    EXPECT_TRUE(mShared.mUsedComponents.empty());
}

TEST_F(KDrawableAttributesTest, FontAttributes)
{
    ASSERT_EQ(ReadFresh("<drawable font=\"DejaVu Sans\" fontsize=\"20\" bold=\"1\" italic=\"1\" underline=\"1\" "
                        "resize-font=\"0\"/>"),
              "");
    EXPECT_EQ(Last().GetFontName(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(Last().GetFontSize(), 20.0f);
    EXPECT_TRUE(Last().GetBold());
    EXPECT_TRUE(Last().GetItalic());
    EXPECT_TRUE(Last().GetUnderline());
    // Next to a font and a size, resize-font="0" takes effect.
    EXPECT_FALSE(Last().mResizeFont);

    // The font file has to be in the resource folder before the read that names it.
    InstallFont("Kelvora.ttf");
    const std::string error = ReadFresh("<drawable font=\"Kelvora.ttf\" bold=\"1\"/>");
    // The list of available styles is asked from JUCE at run time and joined in the same format,
    // so the expectation follows the styles that are really found.
    EXPECT_EQ(MessageOf(error),
              "Component: d, bold type not available for the following font : Kelvora<Regular> Available: [" +
                  juce::Font::findAllTypefaceStyles("Kelvora").joinIntoString(", ").toStdString() + "]");
    // Checks the part that MessageOf cut off: the full text names the function that threw.
    EXPECT_NE(error.find("(GetDrawableAttribute:"), std::string::npos) << error;
}

TEST_F(KDrawableAttributesTest, ErrorsOfTheParentAndOfOtherServices)
{
    // Deliberately without SetParentBounds, so even an element with no attributes fails.
    Probe probe;
    EXPECT_EQ(MessageOf(Read("<drawable/>", probe)), "Parent Component WIDTH of drawable d is null");
    // Here it is enough that the read fails; the wording is not pinned. "yes" is no number and "1
    // +" is an unfinished expression.
    EXPECT_NE(ReadFresh("<drawable border=\"yes\"/>"), "");
    EXPECT_NE(ReadFresh("<drawable x=\"1 +\"/>"), "");
    // Geometry no int holds fails the read instead of truncating into an undefined value.
    EXPECT_EQ(MessageOf(ReadFresh("<drawable w=\"1/0\"/>")), "Invalid value of w for drawable d (inf)");
    // -3000000000 lies below the smallest 32-bit int, -2147483648. MessageOf cuts at the last
    // opening parenthesis, which begins the location, so the value in parentheses stays in the
    // message.
    EXPECT_EQ(MessageOf(ReadFresh("<drawable x=\"0\" y=\"0-3000000000\"/>")), "Invalid value of y for drawable d (-3000000000.000000)");
    // So does the text's box.
    EXPECT_EQ(MessageOf(ReadFresh("<drawable text-x=\"1/0\"/>")), "Invalid value of text-x for drawable d (inf)");
    // 0/0 is not a number, and its printed form differs between platforms (nan or -nan). So just
    // the beginning is compared: rfind with position 0 can match nowhere but at the start.
    EXPECT_EQ(MessageOf(ReadFresh("<drawable text-h=\"0/0\"/>")).rfind("Invalid value of text-h for drawable d (", 0), 0u);
    EXPECT_EQ(MessageOf(ReadFresh("<drawable text-w=\"3000000000\"/>")),
              "Invalid value of text-w for drawable d (3000000000.000000)");
}

TEST_F(KDrawableAttributesTest, GeometryIsEvaluatedAndPlacedOrSkipped)
{
    mShared.mConstants["M"] = 10;
    // x is 10 * 2 = 20, and the width of 100.9 is truncated to 100.
    ASSERT_EQ(ReadFresh("<drawable x=\"M * 2\" y=\"M\" w=\"100.9\" h=\"50\"/>"), "");
    EXPECT_EQ(Last().GetBounds(), juce::Rectangle<int>(20, 10, 100, 50));

    Probe probe;
    probe.SetParentBounds(200, 100);
    // With true as the last argument the geometry is not applied: despite x and w the drawable
    // keeps covering its parent. Read passes false, which is why this call is made directly.
    KDrawable::GetDrawableAttribute(Parse("<drawable x=\"20\" w=\"100\"/>"), probe, mShared, true);
    EXPECT_EQ(probe.GetBounds(), juce::Rectangle<int>(0, 0, 200, 100));
}
} // namespace
