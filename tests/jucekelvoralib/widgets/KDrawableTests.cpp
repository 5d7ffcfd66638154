/*
 * Treats KDrawable as a store of sizes kept relative to its parent: values set in pixels become
 * fractions once the parent bounds are known, and the pixel getters scale them back. A small
 * subclass exposes the stored fractions so that a test can compare both sides. Every test gets a
 * fresh drawable without a parent size, so SetParentBounds has to come before a placement. Some
 * tests also reach the colour, font and image singletons, which the fixture deletes after each
 * test so that a changed table cannot leak into the next one.
 */
#include "../UiTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{
using JuceKelvoraLib::KColour;
using JuceKelvoraLib::KDrawable;
using JuceKelvoraLib::KelvoraImageManager;
using JuceKelvoraLib::KFont;
using JuceKelvoraLib::KLookAndFeel;

// Shows the stored, relative values next to the pixel accessors.
class Drawable : public KDrawable
{
public:
    // The name d turns up in the exception texts that the tests below match.
    Drawable() : KDrawable("d") {}
    float StoredCorner() const { return mRoundedCornersSize; }
    float StoredDash() const { return mBorderDashLength; }
    float StoredThickness() const { return mBorderThickness; }
    float StoredFontRelativeSize() const { return mFontRelativeSize; }
};

class KDrawableTest : public UiTest::JuceUiTest
{
protected:
    // Runs before gtest destroys the fixture's members, so mDrawable outlives both singletons. The
    // base teardown comes last.
    void TearDown() override
    {
        KLookAndFeel::DeleteInstance();
        KelvoraImageManager::DeleteInstance();
        UiTest::JuceUiTest::TearDown();
    }

    Drawable mDrawable;
};

TEST_F(KDrawableTest, PlacingBeforeTheParentSizeIsKnownRaises)
{
    try
    {
        // No SetParentBounds has run yet, so there is no size to relate the 10 by 10 placement to.
        mDrawable.SetRelBounds(0, 0, 10, 10);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        // rfind with position 0 can only match at the very start, which makes this a prefix test;
        // whatever follows "SetRelBounds:" is left open.
        EXPECT_EQ(std::string(error.what()).rfind("Parent Bounds should be defined before parsing the line(SetRelBounds:", 0),
                  0u)
            << error.what();
    }
}

TEST_F(KDrawableTest, DefaultsOfANewDrawable)
{
    // These getters are read before any parent size is known, so they have to answer without one.
    EXPECT_EQ(mDrawable.GetTextColour().getARGB(), 0xFF000000u);
    EXPECT_EQ(mDrawable.GetJustification(), juce::Justification::centred);
    EXPECT_EQ(mDrawable.GetBorderDashLength(), -1.0f);
    EXPECT_EQ(mDrawable.GetFont().getHeight(), 15.0f);
    EXPECT_TRUE(mDrawable.GetBorderBottom());
    EXPECT_TRUE(mDrawable.GetResizeFont());
}

TEST_F(KDrawableTest, ACornerSetInPixelsBecomesRelativeOnceTheWidthIsKnown)
{
    // Without a parent width the 20 is held as pixels and read back unchanged. With a width of 200
    // it becomes the fraction 20 / 200 = 0.1.
    mDrawable.SetRoundedCornersSize(20);
    EXPECT_EQ(mDrawable.GetRoundedCornersSize(), 20.0f);
    mDrawable.SetParentBounds(200, 100);
    EXPECT_FLOAT_EQ(mDrawable.StoredCorner(), 0.1f);
    EXPECT_FLOAT_EQ(mDrawable.GetRoundedCornersSize(), 20.0f);
    // The pixel value is converted only once: the fraction 0.1 is kept for the new width and now
    // gives 0.1 * 400 = 40.
    mDrawable.SetParentBounds(400, 100);
    EXPECT_FLOAT_EQ(mDrawable.GetRoundedCornersSize(), 40.0f);
}

TEST_F(KDrawableTest, TextOffsetsFollowTheParentSize)
{
    // The x offset follows the parent's width and the height its height: 20 of 200 and 10 of 100
    // are both 0.1, which gives 40 and 20 in a parent of 400 by 200.
    mDrawable.SetTextX(20);
    mDrawable.SetTextH(10);
    mDrawable.SetParentBounds(200, 100);
    EXPECT_EQ(mDrawable.GetTextX(), 20);
    EXPECT_EQ(mDrawable.GetTextH(), 10);
    mDrawable.SetParentBounds(400, 200);
    EXPECT_EQ(mDrawable.GetTextX(), 40);
    EXPECT_EQ(mDrawable.GetTextH(), 20);
    // With no text width or y set, the area starts at the top and runs from the offset to the
    // right edge: 400 - 40 = 360.
    EXPECT_EQ(mDrawable.GetTextArea(), juce::Rectangle<int>(40, 0, 360, 20));
}

TEST_F(KDrawableTest, PlacementShrinksCornerAndDashWithTheWidth)
{
    mDrawable.SetParentBounds(200, 100);
    mDrawable.SetRoundedCornersSize(20);
    mDrawable.SetBorderDashLength(10);
    // The placement covers half of the parent's width, yet the corner and the dash read back as
    // the 20 and 10 pixels that were set.
    mDrawable.SetRelBounds(50, 20, 100, 50);
    EXPECT_EQ(mDrawable.GetBounds(), juce::Rectangle<int>(50, 20, 100, 50));
    EXPECT_FLOAT_EQ(mDrawable.GetRoundedCornersSize(), 20.0f);
    EXPECT_FLOAT_EQ(mDrawable.GetBorderDashLength(), 10.0f);
}

TEST_F(KDrawableTest, FittedAndMultilineExcludeEachOther)
{
    mDrawable.SetTextMultiline(true);
    // The later setter wins: turning one mode on turns the other off, in both directions.
    mDrawable.SetFitted(true, 3);
    EXPECT_TRUE(mDrawable.GetFitted());
    EXPECT_FALSE(mDrawable.GetTextMultiline());
    EXPECT_EQ(mDrawable.GetFittedMaxLines(), 3);
    mDrawable.SetTextMultiline(true);
    EXPECT_TRUE(mDrawable.GetTextMultiline());
    EXPECT_FALSE(mDrawable.GetFitted());
    // Turning fitted off must not disturb the multiline mode that is on, and the -1 does not
    // replace the stored line count of 3.
    mDrawable.SetFitted(false, -1);
    EXPECT_TRUE(mDrawable.GetTextMultiline());
    EXPECT_EQ(mDrawable.GetFittedMaxLines(), 3);
}

TEST_F(KDrawableTest, WithResizeFontADoubledHeightDoublesThePointHeight)
{
    mDrawable.SetParentBounds(200, 100);
    const float points = mDrawable.GetFontSize();
    // Only the height changes, from 100 to 200, so the doubled font size comes from the height
    // alone.
    mDrawable.SetParentBounds(200, 200);
    EXPECT_FLOAT_EQ(mDrawable.GetFontSize(), 2 * points);
    // With resizing off the size returns to the one measured at height 100, although the parent is
    // still 200 high.
    mDrawable.SetResizeFont(false);
    EXPECT_FLOAT_EQ(mDrawable.GetFontSize(), points);
}

TEST_F(KDrawableTest, BorderThicknessNeedsABorderAndHasAFloor)
{
    mDrawable.SetParentBounds(200, 100);
    // The thickness is accepted while there is no border, but the getter reports 0 until one is
    // switched on. The value is not lost: it is stored as 4 / 200 = 0.02.
    mDrawable.SetBorderThickness(4);
    EXPECT_EQ(mDrawable.GetBorderThickness(), 0.0f);
    mDrawable.SetBorder(true);
    EXPECT_FLOAT_EQ(mDrawable.StoredThickness(), 0.02f);
    EXPECT_FLOAT_EQ(mDrawable.GetBorderThickness(), 4.0f);
    // A thickness below the floor is raised by the getter, so 0.001 pixels reads as 0.1.
    mDrawable.SetBorderThickness(0.001f);
    EXPECT_FLOAT_EQ(mDrawable.GetBorderThickness(), 0.1f);
}

TEST_F(KDrawableTest, BoldOnAnInstalledFaceWorks)
{
    mDrawable.SetParentBounds(200, 100);
    // The face is asked for by name, so DejaVu Sans has to be installed where the test runs.
    mDrawable.SetFont(KFont::Instance()->GetFont("DejaVu Sans"));
    mDrawable.SetBold(true);
    EXPECT_TRUE(mDrawable.GetBold());
    // Italic goes on while bold is on, then bold goes off: clearing one style must keep the other,
    // and the reported name must stay the plain face name.
    mDrawable.SetItalic(true);
    mDrawable.SetBold(false);
    EXPECT_FALSE(mDrawable.GetBold());
    EXPECT_TRUE(mDrawable.GetItalic());
    EXPECT_EQ(mDrawable.GetFontName(), "DejaVu Sans");
}

TEST_F(KDrawableTest, BoldOnAFaceWithoutABoldStyleRaisesWithItsStyles)
{
    std::filesystem::create_directories(ResourceFile("fonts"));
    // copy_file without options throws when the target exists, so the resource folder must not
    // hold this font yet.
    std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", ResourceFile("fonts/Kelvora.ttf"));
    mDrawable.SetParentBounds(200, 100);
    mDrawable.SetFontName("Kelvora.ttf");
    EXPECT_EQ(mDrawable.GetFontName(), "Kelvora.ttf");
    try
    {
        mDrawable.SetBold(true);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        // The message names the drawable, the face with its current style, and the list of styles
        // on offer, which is empty for this font.
        EXPECT_EQ(std::string(error.what()).rfind("Component: d, bold type not available for the following font : "
                                                  "Kelvora<Regular> Available: []",
                                                  0),
                  0u)
            << error.what();
    }
    // The failed call must leave the drawable usable: clearing bold on the same face raises
    // nothing and the font name is still the one set.
    EXPECT_NO_THROW(mDrawable.SetBold(false));
    EXPECT_EQ(mDrawable.GetFontName(), "Kelvora.ttf");
}

TEST_F(KDrawableTest, AnEmptyPlacementLeavesEveryValueFinite)
{
    mDrawable.SetParentBounds(200, 100);
    mDrawable.SetRoundedCornersSize(20);
    mDrawable.SetBorderDashLength(6);
    mDrawable.SetBorder(true);
    mDrawable.SetBorderThickness(2);
    // Zero width, zero height and both at once are the sizes where a division could give infinity
    // or NaN. The real size comes last, so that it also shows whether an earlier bad value stuck.
    for (const juce::Rectangle<int> area : {juce::Rectangle<int>(0, 0, 0, 50), juce::Rectangle<int>(0, 0, 100, 0),
                                            juce::Rectangle<int>(0, 0, 0, 0), juce::Rectangle<int>(0, 0, 100, 50)})
    {
        SCOPED_TRACE(area.toString());
        mDrawable.SetRelBounds(area.getX(), area.getY(), area.getWidth(), area.getHeight());
        // The stored fractions are checked beside the pixel values, because a non-finite fraction
        // would spoil every later placement.
        for (const float value :
             {mDrawable.GetFontSize(), mDrawable.GetFont().getHeight(), mDrawable.GetRoundedCornersSize(),
              mDrawable.GetBorderDashLength(), mDrawable.GetBorderThickness(), mDrawable.StoredCorner(),
              mDrawable.StoredDash(), mDrawable.StoredFontRelativeSize()})
            EXPECT_TRUE(std::isfinite(value)) << value;
    }
    // Back at a real size the corner is the one set, not a leftover of the empty placement.
    EXPECT_FLOAT_EQ(mDrawable.GetRoundedCornersSize(), 20.0f);
}

TEST_F(KDrawableTest, ApplySkinTakesTheTextColourOfItsStyle)
{
    XmlTools::Document document;
    // The parser is handed the string's own writable buffer, so xml has to be a non-const variable
    // that stays in scope while the skin is read.
    std::string xml = "<skin name=\"dark\"><style name=\"label\" color=\"0x80102030\"/></skin>";
    document.parse<0>(xml.data());
    KColour::Instance()->LoadSkin(document.first_node(), JuceKelvoraLib::DeclarativeUI::SShared());
    // No style name is set yet, so the skin has nothing to look up and the default black stays.
    mDrawable.ApplySkin("dark");
    EXPECT_EQ(mDrawable.GetTextColour().getARGB(), 0xFF000000u);
    // With the style named, the same skin delivers its colour, including the alpha of 0x80.
    mDrawable.SetTextColorStyle("label");
    mDrawable.ApplySkin("dark");
    EXPECT_EQ(mDrawable.GetTextColour().getARGB(), 0x80102030u);
}

TEST_F(KDrawableTest, CheckParentBoundsNamesTheMissingDimension)
{
    try
    {
        // Both dimensions are missing here, and the width is the one reported.
        KDrawable::CheckParentBounds(mDrawable);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(std::string(error.what()).rfind("Parent Component WIDTH of drawable d is null(CheckParentBounds:", 0), 0u);
    }
    // A width alone is not enough: a height of 0 still raises.
    mDrawable.SetParentBounds(10, 0);
    EXPECT_THROW(KDrawable::CheckParentBounds(mDrawable), CException);
    mDrawable.SetParentBounds(10, 5);
    EXPECT_NO_THROW(KDrawable::CheckParentBounds(mDrawable));
}

// As the plug-in's last terminate does: the look and feel (and with it the colour and font
// tables) and the image manager end; the next use starts afresh.
TEST_F(KDrawableTest, TheSingletonsEndAsTerminateEndsThemAndStartAgain)
{
    std::filesystem::create_directories(ResourceFile("fonts"));
    // Done once, outside the loop, because a second copy onto the existing file would throw.
    std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", ResourceFile("fonts/Kelvora.ttf"));
    // The second round repeats the same expectations on new instances, so anything that survived
    // the deletions of the first round would show.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        juce::LookAndFeel::setDefaultLookAndFeel(KLookAndFeel::Instance());
        EXPECT_EQ(KColour::Instance()->GetColour("window-bg").getARGB(), 0xFF27272Du);
        // Changes the table on purpose: the default colour expected above can only hold in the
        // second round if the table was built anew.
        KColour::Instance()->SetColour("window-bg", juce::Colour(0xFF000001u));
        EXPECT_EQ(KFont::Instance()->GetFont("Kelvora.ttf").getTypefaceName(), "Kelvora");
        juce::Image image(juce::Image::ARGB, 8, 8, true);
        juce::File file(ResourceFile("pic.png"));
        // The file of the first round is still there in the second, and a FileOutputStream would
        // append to it instead of starting over.
        file.deleteFile();
        {
            // The inner scope closes the stream, so the PNG is completely written before it is
            // loaded.
            juce::FileOutputStream stream(file);
            ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
        }
        // The file exists, but the lookup gives an invalid image until ReloadImage has loaded it.
        // In the second round this also shows that the earlier image went with its manager.
        EXPECT_FALSE(KelvoraImageManager::Instance()->GetImage("pic.png").isValid());
        KelvoraImageManager::Instance()->ReloadImage("pic.png");
        EXPECT_TRUE(KelvoraImageManager::Instance()->GetImage("pic.png").isValid());

        // JUCE expects a look and feel to be out of use when it is deleted, so the default is
        // reset first.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        KLookAndFeel::DeleteInstance();
        KelvoraImageManager::DeleteInstance();
        EXPECT_FALSE(KColour::HasInstance());
        EXPECT_FALSE(KFont::HasInstance());
        EXPECT_FALSE(KelvoraImageManager::HasInstance());
    }
}
} // namespace
