/*
 * Paints preset result lists into images off screen and checks pixel by pixel which row a
 * highlight, a mark or a text lands on. The fixture copies two faces into a temporary resource
 * folder and drops the resource and font singletons around a test, so the lists draw with exactly
 * those files. A test writes the rows straight into the list, calls OnRowsChanged, sets selection
 * and hover after that, and takes the snapshot last. Marks are found by counting pixels of a known
 * colour, while texts are compared with the same text set in the same font.
 */
#include "ViewsTestSupport.h"

#include "../../widgets/lists/ResultListTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "basictools/Resources.h"

#include <gtest/gtest.h>

using namespace ViewsTest;

namespace
{
// Row height in pixels. Row r covers y from r * 20 to r * 20 + 19, so r * kRow + 10 is a point in
// its middle.
constexpr int kRow = 20;

class ListPaintTest : public ViewsFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the old Resources instance goes first, then the files are copied,
        // then the folder is registered on the new instance, and the font singleton is dropped
        // last so that it is built again with that folder known.
        ViewsFixture::SetUp();
        // The icon face as the bundle ships it.
        CSingleton<Kelvora::Resources>::DeleteInstance();
        // The trailing slash is needed, because the paths below are made by plain concatenation.
        const std::string resources = mDir.File("resources") + "/";
        std::filesystem::create_directories(resources + "fonts");
        std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", resources + "fonts/Kelvora.ttf");
        // And a text face, for where texts end.
        std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/Inter-Regular.ttf",
                                   resources + "fonts/Inter-Regular.ttf");
        Kelvora::Resources::Instance()->AddNewResourcesPath(resources);
        JuceKelvoraLib::KFont::DeleteInstance();
    }
    void TearDown() override
    {
        // Both singletons outlive a test. Left alive, they would carry this test's folder and
        // fonts into the next one.
        JuceKelvoraLib::KFont::DeleteInstance();
        CSingleton<Kelvora::Resources>::DeleteInstance();
        ViewsFixture::TearDown();
    }
    static SResultListInfos PaintInfos()
    {
        // The colours are opaque and far apart, so that the tests below can tell them from each
        // other: the blue selection has no red, and the red hover text has no green, so neither
        // passes as White.
        SResultListInfos infos;
        infos.mRowHeight = static_cast<float>(kRow);
        infos.mTextColour = juce::Colour(0xFFFFFFFFu);
        infos.mSelectedRowColour = juce::Colour(0xFF0000FFu);
        infos.mSelectedTextColour = juce::Colour(0xFFFFFFFFu);
        infos.mHoverRowColour = juce::Colour(0xFF000000u);
        infos.mHoverTextColour = juce::Colour(0xFFFF0000u);
        return infos;
    }
    // Pixels in [x0, x1) of the row that pass the test.
    template <class Test>
    static int Count(const juce::Image& image, int x0, int x1, int row, Test&& test)
    {
        int count = 0;
        // The first and last line of the row are left out, so that a neighbour's edge is not
        // counted. Row 2 is read from y = 41 to 58.
        for (int y = row * kRow + 1; y < (row + 1) * kRow - 1; ++y)
            for (int x = x0; x < x1; ++x)
                count += test(image.getPixelAt(x, y)) ? 1 : 0;
        return count;
    }
    // Blue needs no check: with the colours of PaintInfos, red and green together already single
    // out white.
    static bool White(juce::Colour c) { return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() > 200; }
    // The red hint at a fifth of its strength over the black hover row.
    static bool Hint(juce::Colour c) { return c.getRed() > 20 && c.getRed() < 120 && c.getGreen() < 10; }
};
} // namespace

TEST_F(ListPaintTest, MarksSelectionAndHoverHintLandOnTheirRowsOnly)
{
    PresetBrowserResultList list("L", PaintInfos(), *mController);
    list.SetLayoutBounds({0, 0, 400, 120});
    list.setBounds(0, 0, 400, 120);
    list.UpdateAfterChildrenLoading();
    list.mRows.assign(6, SBrowserRow{});
    for (int row = 0; row < 6; ++row)
        list.mRows[static_cast<size_t>(row)].mName = "P" + std::to_string(row);
    list.mRows[2].mFavorite = true;
    list.mRows[4].mFavorite = true;
    list.mRows[3].mFeatured = true;
    list.OnRowsChanged();
    list.SetSelectedRows({1}, false);
    // Row 0 is highlighted but neither selected nor hovered, so the loop below expects none of the
    // looks it checks there.
    list.SetHighlightedRow(0);
    // The mouse is at x = 10, far from the favourite square at 380: hovering anywhere on the row
    // is enough to bring up the hint in the square.
    list.mouseMove(SmartTest::MouseAt(list, 10, 5 * kRow + 10));
    ASSERT_EQ(list.GetHoverRow(), 5);

    const juce::Image image = list.createComponentSnapshot({0, 0, 400, 120}, true, 1.0f);
    for (int row = 0; row < 6; ++row)
    {
        // The colour is compared exactly, so the sample is taken near the left edge, where no
        // smoothed glyph edge should mix into it.
        const bool selected = image.getPixelAt(5, row * kRow + 10) == juce::Colour(0xFF0000FFu);
        EXPECT_EQ(selected, row == 1) << row;
        // More than ten pixels are asked for rather than an exact number, which would depend on
        // how the glyph is smoothed.
        const int favourite = Count(image, 380, 400, row, White);
        EXPECT_EQ(favourite > 10, row == 2 || row == 4) << row << ": " << favourite;
        const int featured = Count(image, 133, 152, row, White);
        EXPECT_EQ(featured > 10, row == 3) << row << ": " << featured;
        const int hint = Count(image, 380, 400, row, Hint);
        EXPECT_EQ(hint > 10, row == 5) << row << ": " << hint;
    }
}

// An installation without the icon face (a damaged or partial copy) still paints its rows: the
// marks fall back to the default face, the reason is logged once, and no paint throws.
TEST_F(ListPaintTest, WithoutTheIconFaceTheRowsStillPaintAndTheReasonIsLoggedOnce)
{
    // SetUp has just dropped the font singleton, so the file is gone before the list asks for the
    // face.
    std::filesystem::remove(mDir.File("resources") + "/fonts/Kelvora.ttf");
    PresetBrowserResultList list("L", PaintInfos(), *mController);
    list.SetLayoutBounds({0, 0, 400, 120});
    list.setBounds(0, 0, 400, 120);
    list.UpdateAfterChildrenLoading();
    list.mRows.assign(3, SBrowserRow{});
    list.mRows[0].mFavorite = true;
    list.mRows[1].mFeatured = true;
    list.OnRowsChanged();
    list.SetSelectedRows({2}, false);
    list.mouseMove(SmartTest::MouseAt(list, 10, 2 * kRow + 10));

    // The second paint is there for the log: a reason written on each paint would be counted twice
    // below.
    for (int paint = 0; paint < 2; ++paint)
    {
        juce::Image image;
        EXPECT_NO_THROW(image = list.createComponentSnapshot({0, 0, 400, 120}, true, 1.0f));
        ASSERT_TRUE(image.isValid());
        // Row 2 is both selected and under the mouse. The selection's blue wins over the hover
        // row's black.
        EXPECT_EQ(image.getPixelAt(5, 2 * kRow + 10), juce::Colour(0xFF0000FFu)) << paint;
    }
    int reasons = 0;
    for (const std::string& line : SinkLines())
        reasons += line.find("Font Kelvora.ttf not existing on folder fonts/") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reasons, 1);
}

// In a 280-pixel list of 32-pixel rows the columns are 0 .. 100, 100 .. 184 and 184 .. 268 with
// their texts from 19, 105 and 189; the featured square starts at 93, the favourite one at 248.
// A name or type that fits is drawn whole; a longer one stops at its column's edge, or at the
// mark's square inside the column.
TEST_F(ListPaintTest, TextsThatFitAreWholeLongerOnesStopAtTheirColumnOrMark)
{
    SResultListInfos infos = PaintInfos();
    infos.mRowHeight = 32.0f;
    infos.mFontSize = 14.0f;
    infos.mFont = "Inter-Regular.ttf";
    // Grey texts are made white as well, so that they stand out from the black background as
    // strongly as the others.
    infos.mGreyTextColour = juce::Colour(0xFFFFFFFFu);
    PresetBrowserResultList list("L", infos, *mController);
    list.SetBgColour(juce::Colour(0xFF000000u));
    list.SetLayoutBounds({0, 0, 280, 64});
    list.setBounds(0, 0, 280, 64);
    list.UpdateAfterChildrenLoading();
    list.mRows.assign(2, SBrowserRow{});
    list.mRows[0].mName = "Saw Lead";
    list.mRows[0].mType = "Template";
    list.mRows[1].mName = "Saw Lead Saw Lead Saw Lead";
    list.mRows[1].mType = "Template Template";
    list.mRows[1].mThirdColumn = "Vexo Factory Vexo Factory";
    list.OnRowsChanged();
    list.SetExtraRows(0);
    list.setSize(280, 64);
    // The ranges below are built on these two numbers. The favourite square is one row height
    // wide: 280 - 32 = 248, as 400 - 20 = 380 in the lists above.
    ASSERT_EQ(list.GetFeaturedX(), 93);
    ASSERT_EQ(list.GetFavoriteX(), 248);

    const juce::Image image = list.createComponentSnapshot({0, 0, 280, 64}, true, 1.0f);
    // The face and height must equal those given in infos, or the measured text would not match
    // the painted one.
    const juce::Font font = JuceKelvoraLib::KFont::Instance()->GetFont("Inter-Regular.ttf").withHeight(14.0f);
    const ResultListTest::SRowText fits{image, juce::Colour(0xFF000000u), font, 0, 32};
    EXPECT_TRUE(fits.DrawnWhole("Saw Lead", 19, 93));
    EXPECT_TRUE(fits.DrawnWhole("Template", 105, 184));
    const ResultListTest::SRowText cut{image, juce::Colour(0xFF000000u), font, 32, 32};
    // The three numbers are where the text starts, where it must stop, and the end of the strip,
    // which is the next text's start or the list's right edge. The row sets neither mark, yet its
    // name and third column stop at the squares.
    EXPECT_TRUE(cut.CutAt(19, 93, 105)) << "the name, at the featured square";
    EXPECT_TRUE(cut.CutAt(105, 184, 189)) << "the type, at its column's edge";
    EXPECT_TRUE(cut.CutAt(189, 248, 280)) << "the third column, at the favourite square";
}
