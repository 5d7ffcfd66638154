// The on/off grid: a line's cells from its mask and its value's bits, the clicks that toggle
// one bit, its refusals, and the highlight's cross over the lines.
#include "SelectorTestSupport.h"

#include "../keyboards/KeyboardTestSupport.h"

#include "jucekelvoralib/src/widgets/selectors/MatrixLine.h"

#include <cmath>
#include <limits>

using JuceKelvoraLib::MatrixHighlight;
using JuceKelvoraLib::MatrixLine;

namespace
{
// The three rows take consecutive ids from here, so row n of the highlight test is kRow + n,
// counted from 0.
constexpr uint32_t kRow = 20;
// Both colours are fully opaque, so a pixel read back from a snapshot can be compared exactly,
// with no blending against what lies behind.
constexpr uint32_t kOn = 0xFF00FF00u;
constexpr uint32_t kOff = 0xFFFF0000u;

class MatrixLineTest : public SelectorTest::SelectorFixture
{
protected:
    void SetUp() override
    {
        SelectorFixture::SetUp();
        // The images are 20 by 20 because a line of 160 pixels with 8 columns gives cells of 20 by
        // 20; at that size they need no scaling.
        WritePng("cells/on.png", 20, 20, juce::Colour(kOn));
        WritePng("cells/off.png", 20, 20, juce::Colour(kOff));
        // No value names makes the parameter continuous, so mValue holds the plain number whose
        // bits the cells show, such as 5.0, and not a position between 0 and 1.
        AddParam(kRow, "Row", 0, 0);
        AddParam(kRow + 1, "Row 2", 0, 0);
        AddParam(kRow + 2, "Row 3", 0, 0);
    }
    static std::string Line(const std::string& attributes, const std::string& title = "W", int y = 0,
                            const std::string& param = "Row")
    {
        return "<matrixline title=\"" + title + "\" x=\"0\" y=\"" + std::to_string(y) + "\" w=\"160\" h=\"20\" param=\"" +
               param + "\" img-on=\"cells/on.png\" img-off=\"cells/off.png\" " + attributes + "/>";
    }
    // Each line of a test under a name of its own: the builder keeps every name it built.
    MatrixLine* MakeLine(const std::string& attributes, float value)
    {
        // The value is in place before the build, because no change call follows: the new line has
        // to show it by itself.
        Param(kRow).mValue = value;
        const std::string title = "Line " + std::to_string(++mLines);
        MatrixLine* line = Build<MatrixLine>(Line(attributes, title), title);
        if (line != nullptr)
            Notify(*line);
        // Notify has replaced the hook of each parameter by now, so a notified write reaches the
        // newest line and no longer the ones built before it.
        return line;
    }
    void Click(MatrixLine& line, float x)
    {
        line.mouseDown(KeyboardTest::MouseOn(line, {x, 10.0f}));
    }
    // Which of the cells' centres show the on image ("1"), the off one ("0") or nothing (".").
    std::string Cells(MatrixLine& line)
    {
        const juce::Image image = Snapshot(line);
        std::string cells;
        for (int i = 0; i < line.GetColumnCount(); ++i)
        {
            // Samples 10 pixels into the cell, the centre of a 20 pixel column: column 2 is read
            // at x = 2 * 20 + 10 = 50. A test with another spacing would need another offset.
            const uint32_t pixel = image.getPixelAt(static_cast<int>(i * line.GetColumnSpacing()) + 10, 10).getARGB();
            cells += pixel == kOn ? '1' : pixel == kOff ? '0' : '.';
        }
        return cells;
    }
    // The grid and the cross alone, without the lines over them.
    static juce::Image Grid(MatrixHighlight& highlight)
    {
        // The image starts out cleared to transparent, so a pixel with alpha 0 proves that nothing
        // was painted there.
        juce::Image image(juce::Image::ARGB, highlight.getWidth(), highlight.getHeight(), true);
        juce::Graphics graphics(image);
        highlight.PaintBackground(graphics);
        return image;
    }

    // Counts up through a test and is never reset, which keeps the titles from MakeLine distinct.
    int mLines = 0;
};
} // namespace

TEST_F(MatrixLineTest, CellsAtTheirPlacesShowTheValuesBits)
{
    // Column 0 stands for the lowest bit. 5 is 101 in binary, so columns 0 and 2 are on and the
    // other six are off.
    MatrixLine* line = MakeLine(R"(nb-column="8" mask="255")", 5.0f);
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->GetColumnSpacing(), 20.0f);
    const juce::Image image = Snapshot(*line);
    EXPECT_EQ(image.getPixelAt(5, 10).getARGB(), kOn);
    EXPECT_EQ(image.getPixelAt(45, 10).getARGB(), kOn);
    EXPECT_EQ(image.getPixelAt(25, 10).getARGB(), kOff);
    // Pixels 19 and 20 are the last of cell 0 and the first of cell 1, so the two cells meet
    // without a gap or an overlap.
    EXPECT_EQ(image.getPixelAt(19, 10).getARGB(), kOn);
    EXPECT_EQ(image.getPixelAt(20, 10).getARGB(), kOff);
    // x = 25 falls in column 25 / 20 = 1, whose bit is worth 2. It was clear, so the value goes
    // from 5 to 7 and the first three cells are on.
    Click(*line, 25.0f);
    EXPECT_EQ(Param(kRow).mWrites, std::vector<float>{7.0f});
    EXPECT_EQ(Param(kRow).mNotified, std::vector<bool>{true});
    EXPECT_EQ(Cells(*line), "11100000");
}

TEST_F(MatrixLineTest, TheMaskKeepsCellsAndClicksToItsColumns)
{
    // 15 has bits 0 to 3 set, so columns 4 to 7 paint neither image and take no clicks.
    MatrixLine* line = MakeLine(R"(nb-column="8" mask="15")", 0.0f);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Cells(*line), "0000....");
    // These points fall in columns 4, 5, 6, 7 and 7 again, the last one at the line's right edge.
    for (float x : {85.0f, 105.0f, 125.0f, 145.0f, 159.0f})
        Click(*line, x);
    EXPECT_TRUE(Param(kRow).mWrites.empty());

    line = MakeLine(R"(nb-column="8" mask="7")", 5.0f);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Cells(*line), "101.....");
    // Column 1 is inside the mask 7, so the click adds 2 to 5. The single write also shows that
    // the earlier clicks on the first line left none behind.
    Click(*line, 25.0f);
    EXPECT_EQ(Param(kRow).mWrites, std::vector<float>{7.0f});
}

TEST_F(MatrixLineTest, AClickOnALineUnderADisabledParentDoesNothing)
{
    juce::Component parent;
    MatrixLine* line = MakeLine(R"(nb-column="8" mask="255")", 0.0f);
    ASSERT_NE(line, nullptr);
    // The line hangs under mRoot and is itself never disabled; a JUCE component counts as disabled
    // as soon as one of its parents is.
    mRoot->setEnabled(false);
    Click(*line, 5.0f);
    EXPECT_TRUE(Param(kRow).mWrites.empty());
    mRoot->setEnabled(true);
    Click(*line, 5.0f);
    EXPECT_EQ(Param(kRow).mWrites, std::vector<float>{1.0f});
}

TEST_F(MatrixLineTest, MaskTextsInEachBase)
{
    // A leading 0x means hexadecimal and a leading 0 octal, so 0x0F, 017 and 15 are the same mask.
    // 0xFFFF is cut to the 8 columns and gives 255. A text that is not a number to its end, such
    // as 12abc, gives 0 and not 12.
    const struct
    {
        const char* mMask;
        uint32_t mKept;
    } cases[] = {{"0x0F", 15}, {"017", 15}, {"15", 15}, {"0xFFFF", 255}, {"abc", 0}, {"12abc", 0}, {"0", 0}};
    for (const auto& c : cases)
    {
        MatrixLine* line = MakeLine(std::string("nb-column=\"8\" mask=\"") + c.mMask + "\"", 0.0f);
        ASSERT_NE(line, nullptr) << c.mMask;
        EXPECT_EQ(line->GetMask(), c.mKept) << c.mMask;
    }
    EXPECT_TRUE(LogHas("description", "unknown mask :abc"));
    // The value has all eight bits set, so the blank cells come from the zero mask alone.
    MatrixLine* none = MakeLine(R"(nb-column="8" mask="abc")", 255.0f);
    EXPECT_EQ(Cells(*none), "........");
}

TEST_F(MatrixLineTest, ColumnCountsOutsideTwoToTwentyFourAreRefused)
{
    // 1 and 25 are the first counts outside each end of the range. 24 columns is also as many bits
    // as a float can hold as an exact whole number.
    EXPECT_EQ(BuildFailure(Line(R"(nb-column="1" mask="1")")), "attribute nb-column too small: 1 (min 2)");
    EXPECT_EQ(BuildFailure(Line(R"(nb-column="25" mask="1")")), "attribute nb-column too big: 25 (max 24)");
    EXPECT_EQ(BuildFailure("<matrixhighlight title=\"W\" x=\"0\" y=\"0\" w=\"9\" h=\"9\" columns=\"1\"/>"),
              "attribute columns too small: 1 (min 2)");
}

TEST_F(MatrixLineTest, ValuesBeyondTwentyFourBitsPaintLimited)
{
    // 1e9 is 0x3B9ACA00, whose low byte is 0: converted as it stands it would show eight cells
    // off. Limited to 16777215, which is 24 bits all set, it shows eight on. NaN and negative
    // values count as 0.
    const struct
    {
        float mValue;
        const char* mCells;
    } cases[] = {{1e9f, "11111111"},
                 {std::numeric_limits<float>::quiet_NaN(), "00000000"},
                 {-3.0f, "00000000"},
                 {16777215.0f, "11111111"}};
    for (const auto& c : cases)
    {
        MatrixLine* line = MakeLine(R"(nb-column="8" mask="255")", c.mValue);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(Cells(*line), c.mCells) << c.mValue;
    }
    EXPECT_EQ(MatrixLine::BitsOf(1e9f), 16777215u);
    EXPECT_EQ(MatrixLine::BitsOf(std::nanf("")), 0u);
}

TEST_F(MatrixLineTest, TheHighlightFollowsTheHoveredCellOfItsLines)
{
    // Three lines of 20 pixels are stacked in a highlight 60 high, each on its own parameter. The
    // last one turns mouse-to-parent off, which the end of the test relies on.
    const std::string xml = R"(<matrixhighlight title="W" x="0" y="0" w="160" h="60" columns="8" )"
                            R"(color="FF0000FF" hl-color="FFFFFFFF">)" +
                            Line(R"(nb-column="8" mask="255")", "L0", 0) +
                            Line(R"(nb-column="8" mask="255")", "L1", 20, "Row 2") +
                            Line(R"(nb-column="8" mask="255" mouse-to-parent="0")", "L2", 40, "Row 3") +
                            "</matrixhighlight>";
    auto* highlight = Build<MatrixHighlight>(xml);
    ASSERT_NE(highlight, nullptr);
    // With columns of 20 pixels the first centre is at 10 and the others follow 20 apart.
    EXPECT_EQ(highlight->GetColumnCentres(), (std::vector<int32_t>{10, 30, 50, 70, 90, 110, 130, 150}));
    EXPECT_EQ(highlight->GetRowTops(), (std::vector<int32_t>{0, 20, 40}));
    auto* second = dynamic_cast<MatrixLine*>(highlight->FindChild("L1", false));
    auto* third = dynamic_cast<MatrixLine*>(highlight->FindChild("L2", false));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);

    // The positions are local to the line: x = 30 is column 1, while the row top of 20 is the
    // line's place inside the highlight.
    second->mouseEnter(KeyboardTest::MouseOn(*second, {30.0f, 10.0f}));
    EXPECT_TRUE(highlight->IsGridHovered());
    second->mouseMove(KeyboardTest::MouseOn(*second, {30.0f, 10.0f}));
    EXPECT_EQ(highlight->GetHoveredColumn(), 1);
    EXPECT_EQ(highlight->GetHoveredRowTop(), 20);
    second->mouseMove(KeyboardTest::MouseOn(*second, {51.0f, 10.0f}));
    EXPECT_EQ(highlight->GetHoveredColumn(), 2);

    // The cross's column in the hover colour, the other columns in the grid colour; nothing
    // between the columns.
    const juce::Image grid = Grid(*highlight);
    // x = 50 is the centre of hovered column 2, and y = 5 lies in the first row, away from the
    // hovered row at 20 to 40. The pixel therefore shows the column part of the cross alone.
    const juce::Colour cross = grid.getPixelAt(50, 5);
    EXPECT_GT(cross.getAlpha(), 0);
    // White over the blue column line.
    EXPECT_GT(cross.getRed(), 0) << cross.toString();
    // Column 1 was hovered before the second move, so a missing red part also shows that the cross
    // has left it.
    const juce::Colour column = grid.getPixelAt(30, 5);
    EXPECT_GT(column.getAlpha(), 0);
    EXPECT_EQ(column.getRed(), 0);
    EXPECT_GT(column.getBlue(), 0);
    EXPECT_EQ(grid.getPixelAt(40, 5).getAlpha(), 0);

    // The last line keeps its mouse to itself.
    third->mouseMove(KeyboardTest::MouseOn(*third, {110.0f, 10.0f}));
    // Had these events reached the highlight, the move would have set column 5 and row top 40, and
    // the exit could have ended the hover.
    third->mouseExit(KeyboardTest::MouseOn(*third, {110.0f, 10.0f}));
    EXPECT_EQ(highlight->GetHoveredColumn(), 2);
    EXPECT_EQ(highlight->GetHoveredRowTop(), 20);
    EXPECT_TRUE(highlight->IsGridHovered());
}
