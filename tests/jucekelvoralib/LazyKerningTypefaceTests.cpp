// The typeface of lazy kerning against the toolkit's FreeType typeface of the same font file:
// glyph positions, widths, outlines and painted pixels, whatever order the glyphs load in; and
// the look and feel's and the named fonts' use of it.
#include "UiTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/LookAndFeel/LazyKerningTypeface.h"
#include "jucekelvoralib/src/LookAndFeel/SystemSansTypefaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using JuceKelvoraLib::KFont;
using JuceKelvoraLib::KLookAndFeel;
using JuceKelvoraLib::LazyKerningTypeface;
using JuceKelvoraLib::SystemSansTypefaces;

// File names are appended to this directly, so the trailing slash has to stay.
const std::string kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

// Kerning pairs, digits, punctuation, accented letters, a character the faces lack and a long text.
const char* const kTexts[] = {
    "AV",
    "To",
    "Wa",
    "AVAWAY Tokyo Wave LTA",
    "0123456789 1/4 -12.5 dB",
    "\"Y.\" 'T,' f(j) r.v,",
    "\xc3\x9c" "ber caf\xc3\xa9 na\xc3\xafve \xc3\x85ngstr\xc3\xb6m \xc3\xa0\xc3\xa9\xc3\xae\xc3\xb5\xc3\xbc \xc3\x9f",
    "Kana \xe3\x81\x82 here",
    "The quick brown fox jumps over the lazy dog; PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS! "
    "Vexo V: AVOCADO, Wavy Toffee, LFO 2 -> Filter Cutoff (Yaw).",
};
// Whole and fractional heights, small and large, so that agreement at one scale can't hide a
// rounding difference at another. With nine texts and four font files the first test makes 4 x 9 x
// 4 = 144 layout comparisons.
const float kHeights[] = {9.0f, 13.5f, 15.0f, 37.0f};

// A file that can't be read is recorded as a failure with its path, but the caller still gets a
// vector, empty in that case, and goes on with it.
std::vector<char> ReadBytes(const std::string& path)
{
    juce::MemoryBlock block;
    EXPECT_TRUE(juce::File(path).loadFileAsData(block)) << path;
    return std::vector<char>(static_cast<const char*>(block.getData()),
                             static_cast<const char*>(block.getData()) + block.getSize());
}

// The same file through both typefaces.
struct SPair
{
    // Both members are reference-counted, so one side may be shared between pairs. The load order
    // test does this with a single toolkit typeface.
    juce::Typeface::Ptr mOurs;
    juce::Typeface::Ptr mTheirs;
};

// Builds two independent typefaces from the same bytes, so no glyph that one has loaded can serve
// the other. The raw pointer from get() is taken into a counted member within the same full
// expression, while the object FromData returned still exists.
SPair Load(const std::vector<char>& bytes)
{
    SPair pair{LazyKerningTypeface::FromData(bytes.data(), bytes.size()).get(),
               juce::Typeface::createSystemTypefaceFor(bytes.data(), bytes.size())};
    // A fatal assertion can't be used in a function that returns a value, so a null typeface is
    // noted here and returned all the same. A caller that needs to stop must assert for itself.
    EXPECT_NE(pair.mOurs, nullptr);
    return pair;
}

juce::String Text(const char* utf8)
{
    // Several texts hold bytes above 127, which juce::String's plain char constructor does not
    // accept. Decoding them explicitly as UTF-8 turns \xc3\xa9 into one character, not two.
    return juce::String::fromUTF8(utf8);
}

// Both sides of a comparison are built here, so their fonts differ in the typeface and in nothing
// else.
juce::Font FontOf(const juce::Typeface::Ptr& typeface, float height)
{
    return juce::Font(typeface).withHeight(height);
}

// Positions, widths and the outline of each glyph of `text`, laid out in both typefaces.
void ExpectSameLayout(const SPair& pair, const juce::String& text, float height, const std::string& where)
{
    // Puts the file or load order, the text and the height on each failure below. Without it a
    // failure inside the many nested loops could not be traced to its case.
    SCOPED_TRACE(where + " \"" + text.toStdString() + "\" at " + std::to_string(height));
    const juce::Font ours = FontOf(pair.mOurs, height);
    const juce::Font theirs = FontOf(pair.mTheirs, height);
    // Compared for exact equality, not nearness: the advances and kerning values must add up to
    // the very same float in both typefaces.
    EXPECT_EQ(ours.getStringWidthFloat(text), theirs.getStringWidthFloat(text));
    EXPECT_EQ(ours.getAscent(), theirs.getAscent());
    EXPECT_EQ(ours.getDescent(), theirs.getDescent());

    // The glyph numbers gathered here serve twice: they are compared with each other, and they
    // later select the outlines to compare.
    juce::Array<int> oursIds, theirIds;
    juce::Array<float> oursOffsets, theirOffsets;
    ours.getGlyphPositions(text, oursIds, oursOffsets);
    theirs.getGlyphPositions(text, theirIds, theirOffsets);
    // Fatal because the loop below uses these numbers to fetch outlines, and different glyphs
    // would bury the real cause under outline failures. It leaves this helper only; the calling
    // test carries on with its next case.
    ASSERT_EQ(oursIds, theirIds);
    EXPECT_EQ(oursOffsets, theirOffsets);

    // Goes through the arrangement as well as the raw positions, since this is the route that adds
    // an origin, here 3 across and 20 down, to each glyph.
    juce::GlyphArrangement oursGlyphs, theirGlyphs;
    oursGlyphs.addLineOfText(ours, text, 3.0f, 20.0f);
    theirGlyphs.addLineOfText(theirs, text, 3.0f, 20.0f);
    // The loop runs to our count but reads both arrangements, so the counts must agree before it
    // starts.
    ASSERT_EQ(oursGlyphs.getNumGlyphs(), theirGlyphs.getNumGlyphs());
    for (int i = 0; i < oursGlyphs.getNumGlyphs(); ++i)
    {
        const juce::PositionedGlyph& a = oursGlyphs.getGlyph(i);
        const juce::PositionedGlyph& b = theirGlyphs.getGlyph(i);
        ASSERT_EQ(a.getCharacter(), b.getCharacter()) << i;
        EXPECT_EQ(a.getLeft(), b.getLeft()) << i;
        EXPECT_EQ(a.getRight(), b.getRight()) << i;
        EXPECT_EQ(a.getBaselineY(), b.getBaselineY()) << i;

        // The index i is used for the placed glyphs and for the glyph numbers alike, which relies
        // on the arrangement holding one entry for each number, in the same order.
        juce::Path oursPath, theirPath;
        EXPECT_EQ(pair.mOurs->getOutlineForGlyph(oursIds[i], oursPath),
                  pair.mTheirs->getOutlineForGlyph(theirIds[i], theirPath));
        // The bounds show by how much and on which side an outline is off. The text form after
        // them compares the whole path, so a difference inside equal bounds is found too.
        const juce::Rectangle<float> oursBounds = oursPath.getBounds(), theirBounds = theirPath.getBounds();
        EXPECT_NEAR(oursBounds.getX(), theirBounds.getX(), 1e-4) << i;
        EXPECT_NEAR(oursBounds.getY(), theirBounds.getY(), 1e-4) << i;
        EXPECT_NEAR(oursBounds.getRight(), theirBounds.getRight(), 1e-4) << i;
        EXPECT_NEAR(oursBounds.getBottom(), theirBounds.getBottom(), 1e-4) << i;
        EXPECT_EQ(oursPath.toString(), theirPath.toString()) << i;
    }
}

class LazyKerningTypefaceTest : public UiTest::JuceUiTest
{
};

TEST_F(LazyKerningTypefaceTest, LaysOutAndShapesEveryTextAsTheToolkitsTypefaceOfTheSameFile)
{
    // The system's face and its bold, and the shipped faces: one made from it, one of cubic outlines.
    for (const std::string& path : {kDejaVuFolder + "DejaVuSans.ttf", kDejaVuFolder + "DejaVuSans-Bold.ttf",
                                    std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf",
                                    std::string(VEXO_FONTS_DIR) + "/Inter-Regular.ttf"})
    {
        // Read once for each file; the pairs below are all built from these bytes.
        const std::vector<char> bytes = ReadBytes(path);
        {
            // This pair lives in its own block and is gone before the texts are compared, so
            // nothing it loaded is still around.
            const SPair pair = Load(bytes);
            ASSERT_NE(pair.mOurs, nullptr) << path;
            EXPECT_EQ(pair.mOurs->getName(), pair.mTheirs->getName());
            EXPECT_EQ(pair.mOurs->getStyle(), pair.mTheirs->getStyle());
            EXPECT_EQ(pair.mOurs->getAscent(), pair.mTheirs->getAscent());
        }
        // Fresh typefaces for each text: its characters load in its own order.
        for (const char* text : kTexts)
        {
            // The four heights share this pair. The first one meets fresh typefaces and the other
            // three meet glyphs already loaded, so both states are compared.
            const SPair pair = Load(bytes);
            for (const float height : kHeights)
                ExpectSameLayout(pair, Text(text), height, path);
        }
    }
}

TEST_F(LazyKerningTypefaceTest, KernsTheSameWhateverOrderTheGlyphsLoadIn)
{
    const std::vector<char> bytes = ReadBytes(kDejaVuFolder + "DejaVuSans.ttf");
    // Its toolkit side is the yardstick for each load order below. Our side is built afresh for
    // each order instead, because what it has already loaded is the thing under test.
    const SPair reference = Load(bytes);
    // The table kerns: "AV" is narrower than its letters apart.
    EXPECT_LT(reference.mTheirs->getStringWidth("AV"),
              reference.mTheirs->getStringWidth("A") + reference.mTheirs->getStringWidth("V") - 0.01f);

    // Characters that occur in several texts stay in as duplicates, so the loaders below also ask
    // for glyphs that are already there.
    juce::String all;
    for (const char* text : kTexts)
        all += Text(text);
    // Gives the characters of the texts in code order, or in reverse. Sorting puts duplicates side
    // by side, so a glyph is asked for again straight after its first load.
    const auto byCharacter = [&](bool reversed) {
        std::vector<juce::juce_wchar> characters;
        // The pointer walks the captured string itself, which outlives the call and is not changed
        // meanwhile.
        for (auto t = all.getCharPointer(); !t.isEmpty();)
            characters.push_back(t.getAndAdvance());
        std::sort(characters.begin(), characters.end());
        if (reversed)
            std::reverse(characters.begin(), characters.end());
        return characters;
    };

    struct SOrder
    {
        const char* mName;
        // Runs on a fresh typeface before any comparison. What it computes is thrown away; the
        // glyphs it causes to load, and their order, are what counts.
        std::function<void(juce::Typeface&)> mLoad;
    };
    const SOrder orders[] = {
        {"one character at a time, last code first",
         [&](juce::Typeface& face) {
             // A string of one character has no neighbour, so each glyph loads without a kerning
             // pair in sight. The pairs have to be found later, when both glyphs are long there.
             for (const juce::juce_wchar c : byCharacter(true))
                 face.getStringWidth(juce::String::charToString(c));
         }},
        {"outlines first, first code first",
         [&](juce::Typeface& face) {
             // Merely somewhere to put the outlines; its contents are never read.
             juce::Path path;
             // The character code is passed as the glyph number with no mapping between them. This
             // order reaches the glyphs through their shapes, with no width asked first.
             for (const juce::juce_wchar c : byCharacter(false))
                 face.getOutlineForGlyph(static_cast<int>(c), path);
         }},
        {"each text backwards, last text first",
         [&](juce::Typeface& face) {
             // Laid out backwards, the first text meets its letters as "VA" where the comparison
             // later wants "AV", so the pair is first seen the wrong way round.
             for (auto text = std::rbegin(kTexts); text != std::rend(kTexts); ++text)
             {
                 // The pointer walks a string that lives as long as the loop.
                 const juce::String forwards = Text(*text);
                 // Each character is put in front of those before it: "To" becomes "T", then "oT".
                 juce::String backwards;
                 for (auto t = forwards.getCharPointer(); !t.isEmpty();)
                     backwards = juce::String::charToString(t.getAndAdvance()) + backwards;
                 face.getStringWidth(backwards);
             }
         }},
    };
    for (const SOrder& order : orders)
    {
        // A new typeface of ours for each order, so that one order's glyphs can't help the next.
        // The toolkit's typeface is shared, as its results are the reference.
        const SPair pair{LazyKerningTypeface::FromData(bytes.data(), bytes.size()).get(), reference.mTheirs};
        order.mLoad(*pair.mOurs);
        // By now each character of these texts has been loaded in the order under test, so these
        // layouts depend on kerning between glyphs that are already present.
        for (const char* text : kTexts)
            for (const float height : {13.5f, 37.0f})
                ExpectSameLayout(pair, Text(text), height, order.mName);
        // Pairs the texts never held, each of whose glyphs loaded long before.
        ExpectSameLayout(pair, "VA oT aW yT LV kF", 15.0f, order.mName);
    }
}

TEST_F(LazyKerningTypefaceTest, PaintsTheSamePixelsAsTheToolkitsTypeface)
{
    const std::vector<char> bytes = ReadBytes(kDejaVuFolder + "DejaVuSans.ttf");
    const SPair pair = Load(bytes);
    const juce::String text = Text("AVATAR Wave To 0123 caf\xc3\xa9");

    // Paints the text with one typeface on a new image. White on black makes a pixel's brightness
    // a measure of how much of it the glyph covers, which the ink count below relies on.
    const auto paint = [&](const juce::Typeface::Ptr& typeface) {
        // The renderer keeps glyphs by the font's name and height, which both typefaces share.
        juce::Typeface::clearTypefaceCache();
        // The last argument clears the image, so no leftover memory can show up as a difference.
        juce::Image image(juce::Image::ARGB, 420, 60, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        g.setColour(juce::Colours::white);
        g.setFont(FontOf(typeface, 27.0f));
        g.drawSingleLineText(text, 5, 40);
        return image;
    };
    const juce::Image ours = paint(pair.mOurs);
    const juce::Image theirs = paint(pair.mTheirs);

    // A grid of points over each glyph's box, where the two paintings' edges would part first.
    juce::GlyphArrangement glyphs;
    // Uses the same height and origin as the painting, so the boxes lie where the letters were
    // drawn. The toolkit's layout gives the boxes for both images.
    glyphs.addLineOfText(FontOf(pair.mTheirs, 27.0f), text, 5.0f, 40.0f);
    // Two blank images would agree at each point. Counting the points and those with ink shows
    // that letters were really sampled.
    int inked = 0, compared = 0;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        // Each box gives 7 x 5 = 35 points, a space's box included.
        const juce::Rectangle<float> box = glyphs.getGlyph(i).getBounds();
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
            {
                // Samples the middle of each cell, away from the box's border: the five columns
                // fall at 0.1, 0.3, 0.5, 0.7 and 0.9 of the width. In a box 20 wide that starts at
                // 5, the middle column reads x = 15.
                const float across = (static_cast<float>(column) + 0.5f) / 5.0f;
                const float down = (static_cast<float>(row) + 0.5f) / 7.0f;
                const int x = juce::roundToInt(box.getX() + box.getWidth() * across);
                const int y = juce::roundToInt(box.getY() + box.getHeight() * down);
                const juce::Colour a = ours.getPixelAt(x, y), b = theirs.getPixelAt(x, y);
                EXPECT_EQ(a.getARGB(), b.getARGB()) << "glyph " << i << " at " << x << "," << y;
                // The low threshold counts the grey pixels of a smoothed edge as ink too. Our
                // image alone is counted, since the line above has already compared the two.
                inked += a.getBrightness() > 0.1f ? 1 : 0;
                ++compared;
            }
    }
    // The points do fall on the letters as well as between them.
    EXPECT_GT(inked, compared / 10);
    EXPECT_LT(inked, compared);
}

TEST_F(LazyKerningTypefaceTest, ReadsNothingItCannotParse)
{
    // The size passed below takes in the terminating zero: 18 bytes for 17 characters.
    const char garbage[] = "not a font at all";
    EXPECT_EQ(LazyKerningTypeface::FromData(garbage, sizeof garbage), nullptr);
    EXPECT_EQ(LazyKerningTypeface::FromFile(juce::File("/nonexistent/face.ttf")), nullptr);
}

class SystemSansTypefacesTest : public UiTest::JuceUiTest
{
protected:
    // The look and feel goes before the base fixture is torn down, and the next test begins with a
    // new instance that holds no typefaces from this one.
    void TearDown() override
    {
        KLookAndFeel::DeleteInstance();
        UiTest::JuceUiTest::TearDown();
    }

    // Asks the toolkit's default look-up directly and so goes round the look and feel, which gives
    // the tests something independent to compare with.
    static juce::Typeface::Ptr Toolkits(const juce::Font& font) { return juce::Font::getDefaultTypefaceForFont(font); }
};

TEST_F(SystemSansTypefacesTest, TheLookAndFeelGivesOursForTheDefaultSansFaceOnceEach)
{
    KLookAndFeel& lookAndFeel = *KLookAndFeel::Instance();
    // The first and the last name the same face in two ways, by default and by family name, and at
    // different heights. They are expected to share one typeface below, so neither way of asking
    // may produce a second.
    const juce::Font plain(13.0f), bold(13.0f, juce::Font::bold), byName("DejaVu Sans", 20.0f, juce::Font::plain);
    for (const juce::Font& font : {plain, bold, byName})
    {
        SCOPED_TRACE(font.getTypefaceName() + " " + font.getTypefaceStyle());
        const juce::Typeface::Ptr theirs = Toolkits(font);
        ASSERT_EQ(theirs->getName(), "DejaVu Sans"); // the machine's default sans face
        const juce::Typeface::Ptr ours = lookAndFeel.getTypefaceForFont(font);
        // Fatal, since the lines below dereference the result. The cast gives null both for a null
        // typeface and for one of another class.
        ASSERT_NE(dynamic_cast<LazyKerningTypeface*>(ours.get()), nullptr);
        EXPECT_EQ(ours->getName(), theirs->getName());
        EXPECT_EQ(ours->getStyle(), theirs->getStyle());
        // The same pointer, not merely an equal typeface: a second request must not build another,
        // which would have to load its glyphs again.
        EXPECT_EQ(lookAndFeel.getTypefaceForFont(font), ours);
    }
    EXPECT_EQ(lookAndFeel.getTypefaceForFont(plain), lookAndFeel.getTypefaceForFont(byName));
    EXPECT_NE(lookAndFeel.getTypefaceForFont(plain), lookAndFeel.getTypefaceForFont(bold));
    EXPECT_EQ(lookAndFeel.getTypefaceForFont(bold)->getStyle(), "Bold");

    // Another family, and a style of the family that no file here holds, stay the toolkit's.
    for (const juce::Font& font : {juce::Font("DejaVu Serif", 13.0f, juce::Font::plain),
                                   juce::Font("DejaVu Sans", "Oblique", 13.0f)})
    {
        // Names and styles are compared with the toolkit's own answer, not with fixed strings, so
        // this holds even where the toolkit substitutes another face for a missing one.
        const juce::Typeface::Ptr typeface = lookAndFeel.getTypefaceForFont(font);
        EXPECT_EQ(dynamic_cast<LazyKerningTypeface*>(typeface.get()), nullptr);
        EXPECT_EQ(typeface->getName(), Toolkits(font)->getName());
        EXPECT_EQ(typeface->getStyle(), Toolkits(font)->getStyle());
    }
}

TEST_F(SystemSansTypefacesTest, AFileOfAnotherFaceOrNoFileLeavesTheToolkitsTypeface)
{
    const juce::Font plain(13.0f);
    for (const std::string& file : {kDejaVuFolder + "DejaVuSerif.ttf", kDejaVuFolder + "DejaVuSansCondensed.ttf",
                                    std::string("/nonexistent/DejaVuSans.ttf")})
    {
        // Built on a single file, without the look and feel, so the outcome depends on that file
        // alone. The list covers a different family, a different cut of the sans face and a path
        // that doesn't exist.
        SystemSansTypefaces faces({file});
        // The callable supplies the toolkit's typeface when the files have none that fits. It
        // captures by reference, which is fine as long as it is called within Get.
        const juce::Typeface::Ptr typeface = faces.Get(plain, [&] { return Toolkits(plain); });
        EXPECT_EQ(dynamic_cast<LazyKerningTypeface*>(typeface.get()), nullptr) << file;
        EXPECT_EQ(typeface->getName(), Toolkits(plain)->getName()) << file;
    }
}

class NamedFontTypefaceTest : public UiTest::JuceUiTest
{
protected:
    // Both instances are dropped on the way in as well as on the way out, so a font looked up by
    // another test can't answer for the file this test is about to copy.
    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        KFont::DeleteInstance();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
    }
    void TearDown() override
    {
        KFont::DeleteInstance();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        UiTest::JuceUiTest::TearDown();
    }
};

TEST_F(NamedFontTypefaceTest, AShippedFontLaysOutAsTheToolkitsTypefaceOfItsFile)
{
    const std::string shipped = std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf";
    // The copy has to be in place before the fonts are first asked for below. copy_file throws if
    // the target already exists, so this counts on a resource folder without that font.
    std::filesystem::create_directories(ResourceFile("fonts"));
    std::filesystem::copy_file(shipped, ResourceFile("fonts/Kelvora.ttf"));
    const std::vector<char> bytes = ReadBytes(shipped);

    // One side comes by name through the resource folder, the other straight from the shipped
    // file's bytes; the copy makes them the same font.
    const SPair pair{KFont::Instance()->GetFont("Kelvora.ttf").getTypefacePtr(),
                     juce::Typeface::createSystemTypefaceFor(bytes.data(), bytes.size())};
    EXPECT_EQ(pair.mOurs->getName(), "Kelvora");
    for (const char* text : kTexts)
        ExpectSameLayout(pair, Text(text), 14.0f, "Kelvora.ttf");
}
} // namespace
