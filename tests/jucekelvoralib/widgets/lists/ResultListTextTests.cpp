// Where the list's cell texts end: a text that fits its column is drawn whole, a longer one is
// cut with an ellipsis at the column's right edge. Painted with a shipped face at a known width.

#include "ResultListTestSupport.h"

#include "../../UiTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ResultListTest;

namespace
{
constexpr const char* kTextFace = "Inter-Regular.ttf";
constexpr int kTextListWidth = 280;
constexpr int kTextRowHeight = 32;

class ResultListTextTest : public UiTest::JuceUiTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, then the font file is put in place, and last the KFont
        // instance is dropped, so that the next one is created with the file there. copy_file
        // throws if the target already exists, so the folder must not hold the face yet.
        UiTest::JuceUiTest::SetUp();
        std::filesystem::create_directories(ResourceFile("fonts"));
        std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/" + kTextFace,
                                   ResourceFile(std::string("fonts/") + kTextFace));
        JuceKelvoraLib::KFont::DeleteInstance();
    }
    void TearDown() override
    {
        // Dropped again, so that a later test does not get an instance made for this one.
        JuceKelvoraLib::KFont::DeleteInstance();
        UiTest::JuceUiTest::TearDown();
    }
    static SResultListInfos Infos()
    {
        SResultListInfos infos;
        infos.mRowHeight = static_cast<float>(kTextRowHeight);
        infos.mFontSize = 14.0f;
        infos.mFont = kTextFace;
        // Both text colours are white, so either column stands out against the black background in
        // the same way.
        infos.mTextColour = juce::Colour(0xFFFFFFFFu);
        infos.mGreyTextColour = juce::Colour(0xFFFFFFFFu);
        return infos;
    }
};
} // namespace

TEST_F(ResultListTextTest, ATextThatFitsIsWholeALongerOneIsCutAtTheColumnsEdge)
{
    TestList list(Infos());
    list.SetBgColour(juce::Colour(0xFF000000u));
    list.Place(kTextListWidth, kTextListWidth);
    list.SetExtraRows(0);
    // Name 0 .. 100 with its text from 20; the second column from 100 to 180, its text from 104.
    list.SetColumns({Column(100.0f / 280.0f, 20.0f / 280.0f), Column(80.0f / 280.0f, 4.0f / 280.0f)});
    // Row 0 fits both columns; row 1 is too long for both.
    list.mRows = {{"Saw Lead", "Template"}, {"Saw Lead Saw Lead Saw Lead", "Template Template"}};
    list.Refresh();
    const std::vector<SResultListColumn>& columns = list.GetColumns();
    // The fractions must come out as whole pixels at 280 wide: 100 + 4 = 104 for the second text,
    // 100 + 80 = 180 for its edge. The checks below depend on these numbers, so the test stops if
    // they differ.
    ASSERT_EQ(columns[0].mTextX, 20);
    ASSERT_EQ(columns[1].mTextX, 104);
    ASSERT_EQ(columns[1].mX + columns[1].mWidth, 180);
    ASSERT_EQ(list.GetColumnTextWidth(0), 80) << "the text runs to its column's edge";

    const juce::Image image = list.createComponentSnapshot(list.getLocalBounds(), true, 1.0f);
    // The same face and height as in Infos(), or the measured widths would not match the painted
    // ones.
    const juce::Font font = JuceKelvoraLib::KFont::Instance()->GetFont(kTextFace).withHeight(14.0f);
    const SRowText fits{image, juce::Colour(0xFF000000u), font, 0, kTextRowHeight};
    EXPECT_TRUE(fits.DrawnWhole("Saw Lead", 20, 100));
    EXPECT_TRUE(fits.DrawnWhole("Template", 104, 180));
    // Looks at the second row, which starts at y 32.
    const SRowText cut{image, juce::Colour(0xFF000000u), font, kTextRowHeight, kTextRowHeight};
    EXPECT_TRUE(cut.CutAt(20, 100, 104)) << "the name, up to the second column's text";
    // No column follows the second one, so the space up to the list's right edge is examined.
    EXPECT_TRUE(cut.CutAt(104, 180, kTextListWidth)) << "the second column";
}
