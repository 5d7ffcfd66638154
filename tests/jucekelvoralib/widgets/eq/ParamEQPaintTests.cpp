// The parametric EQ editor's grids and curve in snapshots: the grid is the colour at alpha
// 0x33 over a black background, lines at rows and columns from the editor's own axes.

#include "ParamEQTestSupport.h"

#include <algorithm>
#include <cmath>

// Inside the support namespace: its names win over those other files of a unity batch use.
namespace ParamEQTest
{

class ParamEQPaintTest : public Fixture
{
protected:
    // Only the low shelf is on, +20 dB up to 20 kHz: the curve and its fill stay above the
    // 0 dB line and no point covers the grid.
    std::unique_ptr<ParamEQ> MakeShelf(const std::string& attributes)
    {
        for (int band = 1; band < ParamEQ::kBandCount; ++band)
            Param(ParamEQ::kOnOffPositions[static_cast<size_t>(band)]).mValue = 0.0f;
        Param(0).mValue = 1.0f;
        Param(1).mValue = 1.0f;
        return Make(attributes);
    }

    static int Green(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getGreen(); }

    // A one-pixel line drawn at row y covers rows y - 1 and y; it shows against the rows
    // a few pixels off it.
    static bool RowLit(const juce::Image& image, int x, int y)
    {
        const int line = std::max(Green(image, x, y - 1), Green(image, x, y));
        const int off = std::min(Green(image, x, y - 5), Green(image, x, y + 4));
        return line > off + 8;
    }

    static int LevelRow(const ParamEQ& editor, double db)
    {
        return static_cast<int>(std::floor(editor.GetMaths().YFromLevel(db)));
    }

    static bool AnyGreen(const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (Green(image, x, y) > 10)
                    return true;
        return false;
    }
};

TEST_F(ParamEQPaintTest, OneFrequencyCellHasNoLineAndTheTwoEndLabels)
{
    auto editor = MakeShelf("");
    const juce::Image image = Snapshot(*editor);
    const int labelTop = kHeight - static_cast<int>(editor->GetFont().getHeight());
    const int middle = editor->GetMaths().XFromFrequency(12.0 * std::sqrt(1666.0));
    EXPECT_FALSE(AnyGreen(image, {middle - 2, 80, 5, 25})) << "no vertical line";
    EXPECT_TRUE(AnyGreen(image, {0, labelTop, 12, kHeight - labelTop})) << "12Hz at the left edge";
    EXPECT_TRUE(AnyGreen(image, {kWidth - 40, labelTop, 40, kHeight - labelTop})) << "20K near the right";
    EXPECT_FALSE(AnyGreen(image, {60, labelTop, 180, kHeight - labelTop})) << "nothing between";

    auto two = MakeShelf(R"(freq-lines="2")");
    const juce::Image split = Snapshot(*two);
    EXPECT_TRUE(AnyGreen(split, {middle - 2, 80, 5, 25})) << "the line between two cells";
    EXPECT_TRUE(AnyGreen(split, {100, labelTop, 100, kHeight - labelTop})) << "and its label";
}

TEST_F(ParamEQPaintTest, LevelLinesAreSpacedByTheWholeStep)
{
    struct SCase
    {
        const char* mAttributes;
        std::vector<double> mLit;
        std::vector<double> mDark;
    };
    const SCase cases[] = {
        {"", {-15.0, 0.0, 15.0}, {-7.0, 7.0, -21.0}},
        {R"(dB-lines="4")", {-21.0, -14.0, -7.0, 0.0, 7.0, 14.0, 21.0}, {-15.0, 15.0}},
        {R"(dB-lines="0")", {}, {-15.0, 0.0, 15.0}},
        {R"(dB-lines="-3")", {}, {-15.0, 0.0, 15.0}},
    };
    for (const SCase& each : cases)
    {
        auto editor = MakeShelf(each.mAttributes);
        const juce::Image image = Snapshot(*editor);
        for (double db : each.mLit)
            EXPECT_TRUE(RowLit(image, 100, LevelRow(*editor, db))) << each.mAttributes << " " << db << " dB";
        for (double db : each.mDark)
            EXPECT_FALSE(RowLit(image, 100, LevelRow(*editor, db))) << each.mAttributes << " " << db << " dB";
        // The curve is drawn whatever the grid: the +20 dB shelf at column 100.
        const float row = editor->GetMaths().GetRows().at(99);
        EXPECT_GT(Green(image, 100, static_cast<int>(row)), 200) << each.mAttributes;
    }
}

TEST_F(ParamEQPaintTest, TheZeroLineIsSolidTheOthersDashedAndDashesScaleWithHeight)
{
    auto editor = MakeShelf("");
    const juce::Image image = Snapshot(*editor);
    const int below = LevelRow(*editor, -15.0);
    const int zero = LevelRow(*editor, 0.0);
    // Dashes of 5 px, gaps of 2 px from the left edge.
    for (int x : {2, 9, 16})
        EXPECT_TRUE(RowLit(image, x, below)) << x;
    for (int x : {5, 6, 12, 13})
    {
        EXPECT_FALSE(RowLit(image, x, below)) << x;
        EXPECT_TRUE(RowLit(image, x, zero)) << x << ": the solid line";
    }

    // Twice the height the layout was made for: dashes of 10 px, gaps of 4 px.
    editor->setSize(kWidth, 2 * kHeight);
    EXPECT_FLOAT_EQ(editor->GetLineScale(), 2.0f);
    const juce::Image tall = Snapshot(*editor);
    const int tallBelow = LevelRow(*editor, -15.0);
    for (int x : {2, 8, 16, 22})
        EXPECT_TRUE(RowLit(tall, x, tallBelow)) << x;
    for (int x : {11, 12, 25, 26})
        EXPECT_FALSE(RowLit(tall, x, tallBelow)) << x;
}

TEST_F(ParamEQPaintTest, TheGlowWidensTheCurveAndTheGridCanBeOff)
{
    for (int band = 1; band < ParamEQ::kBandCount; ++band)
        Param(ParamEQ::kOnOffPositions[static_cast<size_t>(band)]).mValue = 0.0f;
    auto plain = Make(R"(draw-grid="0")");
    auto glowing = Make(R"(draw-grid="0" draw-glow="1")");
    const juce::Image plainImage = Snapshot(*plain);
    const juce::Image glowImage = Snapshot(*glowing);
    // The flat curve at mid-plot, 3 px thick; the glow reaches 15 px either side.
    EXPECT_GT(Green(plainImage, 100, 76), 200);
    EXPECT_GT(Green(glowImage, 100, 76), 200);
    EXPECT_EQ(Green(plainImage, 100, 84), 0);
    EXPECT_GT(Green(glowImage, 100, 84), 3);
    EXPECT_FALSE(RowLit(plainImage, 100, LevelRow(*plain, -15.0))) << "no grid";
    EXPECT_EQ(Green(plainImage, 150, 100), 0) << "no grid";
}

TEST_F(ParamEQPaintTest, WithoutAReferenceHeightLinesKeepTheirSize)
{
    auto editor = MakeShelf("");
    editor->setSize(kWidth, 0);
    editor->UpdateAfterChildrenLoading();
    EXPECT_EQ(editor->GetReferenceHeight(), 0);
    EXPECT_FLOAT_EQ(editor->GetLineScale(), 1.0f);
    editor->setSize(kWidth, 2 * kHeight);
    EXPECT_EQ(editor->GetReferenceHeight(), 2 * kHeight) << "the first height laid out";
    EXPECT_FLOAT_EQ(editor->GetLineScale(), 1.0f);
}
} // namespace ParamEQTest
