// The preset browser of the product's editor in a window, clicked through the window's peer
// as a user clicks it: the column titles of the result list sort its rows and show the sort's
// arrows beside them, the sort is kept at a restart, and the chip of an active filter shows
// its cross, a click on which removes the filter.
#include "ProductEditorWindowFixture.h"

#include "PixelChecks.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/FilterCallback.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledTypes.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultListHeader.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::EditableButton;
using JuceKelvoraLib::PresetBrowserResultList;
using JuceKelvoraLib::SimpleFilledComponent;

// Ink of the header's titles and arrows: as bright as the titles' grey at least, well above
// the bar and the backgrounds.
bool Inked(juce::Colour pixel)
{
    return pixel.getRed() + pixel.getGreen() + pixel.getBlue() >= 420;
}

// A run of ink across x, [mLeft, mRight), over the rows [mTop, mBottom).
struct SInkRun
{
    int mLeft = 0;
    int mRight = 0;
    int mTop = 0;
    int mBottom = 0;
};

// The runs of ink of the rows [top, bottom) between x = from and to, apart where five columns
// hold none (more than letters leave between them).
std::vector<SInkRun> InkRuns(const juce::Image& image, int from, int to, int top, int bottom)
{
    std::vector<SInkRun> runs;
    int blank = 5;
    for (int x = from; x < to; ++x)
    {
        bool inked = false;
        for (int y = top; y < bottom; ++y)
            inked = inked || Inked(image.getPixelAt(x, y));
        if (!inked)
        {
            ++blank;
            continue;
        }
        if (blank >= 5)
            runs.push_back({x, x + 1, top, bottom});
        runs.back().mRight = x + 1;
        blank = 0;
    }
    for (SInkRun& run : runs)
    {
        run.mTop = bottom;
        run.mBottom = top;
        for (int y = top; y < bottom; ++y)
            for (int x = run.mLeft; x < run.mRight; ++x)
                if (Inked(image.getPixelAt(x, y)))
                {
                    run.mTop = std::min(run.mTop, y);
                    run.mBottom = std::max(run.mBottom, y + 1);
                }
    }
    return runs;
}

int InkedInRow(const juce::Image& image, const SInkRun& run, int y)
{
    int count = 0;
    for (int x = run.mLeft; x < run.mRight; ++x)
        count += Inked(image.getPixelAt(x, y)) ? 1 : 0;
    return count;
}

juce::Colour Brightest(const juce::Image& image, const SInkRun& run)
{
    juce::Colour brightest;
    for (int y = run.mTop; y < run.mBottom; ++y)
        for (int x = run.mLeft; x < run.mRight; ++x)
            if (image.getPixelAt(x, y).getBrightness() > brightest.getBrightness())
                brightest = image.getPixelAt(x, y);
    return brightest;
}

bool SameIn(const juce::Image& a, const juce::Image& b, const SInkRun& run)
{
    for (int y = run.mTop; y < run.mBottom; ++y)
        for (int x = run.mLeft; x < run.mRight; ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

class ProductBrowserWindowTest : public ProductLayoutSupport::ProductEditorWindowTest
{
protected:
    // The editor in its window with the browser open and its first lists shown.
    void OpenBrowser()
    {
        ASSERT_TRUE(OpenWindow()) << "needs an X server (scripts/xvfb-run-with-atoms)";
        ASSERT_TRUE(WaitForTheBrowsersLists());
        JuceKelvoraLib::DeclarativeUI::SmartComponent* browser = Find("Preset Browser");
        ASSERT_NE(browser, nullptr);
        ClickOn(*Find("Browse"));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return browser->isShowing(); })) << "the Browse button opens it";
        mList = dynamic_cast<PresetBrowserResultList*>(Find("PRL Body"));
        ASSERT_NE(mList, nullptr);
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return mList->GetRowCount() > 10; })) << "the factory presets";
    }

    // The texts of one column, row by row.
    std::vector<std::string> Column(size_t column) const
    {
        std::vector<std::string> texts;
        for (size_t row = 0; row < mList->GetRowCount(); ++row)
            texts.push_back(mList->GetRowText(row, column));
        return texts;
    }

    juce::Colour LayoutColour(const std::string& name)
    {
        const auto& colours = mController->GetEditor().GetUIBuilder(0)->GetShared().mColourConstants;
        const auto found = colours.find(name);
        EXPECT_NE(found, colours.end()) << name;
        return found == colours.end() ? juce::Colour() : found->second;
    }

    JuceKelvoraLib::PresetBrowserResultListHeader& Header()
    {
        auto* header = dynamic_cast<JuceKelvoraLib::PresetBrowserResultListHeader*>(Find("PRL Header"));
        EXPECT_NE(header, nullptr);
        return *header;
    }
    JuceKelvoraLib::DeclarativeUI::SmartComponent& Title(size_t column)
    {
        JuceKelvoraLib::DeclarativeUI::SmartComponent* title =
            Find("PRL Header Sort Button " + std::to_string(column + 1));
        EXPECT_NE(title, nullptr);
        return title != nullptr ? *title : Header();
    }
    // A click on a column's title, the pointer then out of the header.
    void ClickTitle(size_t column)
    {
        ClickOn(Title(column));
        Mouse(2, 2, false);
        TestWaits::PumpQueued();
    }
    juce::Image HeaderShot()
    {
        JuceKelvoraLib::PresetBrowserResultListHeader& header = Header();
        return header.createComponentSnapshot(header.getLocalBounds(), true, 1.0f);
    }
    // The ink runs of each column's band of titles: the title, then its arrow.
    std::vector<std::vector<SInkRun>> TitleRuns(const juce::Image& shot)
    {
        JuceKelvoraLib::PresetBrowserResultListHeader& header = Header();
        const int top = header.getLocalArea(&Title(0), Title(0).getLocalBounds()).getY();
        // Above the bar, which lies 4 units above the bottom.
        const int bottom = header.getHeight() - static_cast<int>(std::ceil(4.0f * header.GetScale())) - 1;
        std::vector<std::vector<SInkRun>> runs;
        for (const JuceKelvoraLib::SResultListColumn& column : header.GetColumns())
            runs.push_back(InkRuns(shot, column.mX, column.mX + column.mWidth, top, bottom));
        return runs;
    }
    // Each title as it was before any sort, an arrow right of it in the same column, lit in the
    // sorted column only, pointing up or down.
    void ExpectArrows(const std::vector<SInkRun>& titles, const juce::Image& before, size_t sorted, bool up)
    {
        const juce::Image shot = HeaderShot();
        const std::vector<std::vector<SInkRun>> runs = TitleRuns(shot);
        ASSERT_EQ(runs.size(), titles.size());
        for (size_t column = 0; column < runs.size(); ++column)
        {
            SCOPED_TRACE("column " + std::to_string(column + 1));
            EXPECT_TRUE(SameIn(shot, before, titles[column])) << "the title's ink changed";
            EXPECT_EQ(runs[column].size(), 2u) << "the title and one arrow apart from it";
            if (runs[column].size() < 2)
                continue;
            const SInkRun& arrow = runs[column][1];
            EXPECT_GE(arrow.mLeft, titles[column].mRight) << "right of the title";
            const juce::Colour ink = Brightest(shot, arrow);
            if (column == sorted)
            {
                EXPECT_TRUE(PixelChecks::NearColour(ink, LayoutColour("INK_BRIGHT"), 24)) << "lit";
                // The caret is narrow at its point.
                const int first = InkedInRow(shot, arrow, arrow.mTop);
                const int last = InkedInRow(shot, arrow, arrow.mBottom - 1);
                EXPECT_TRUE(up ? first < last : first > last) << (up ? "up: " : "down: ") << first << " then " << last;
            }
            else
            {
                EXPECT_TRUE(PixelChecks::NearColour(ink, LayoutColour("INK_LABEL"), 24)) << "grey";
            }
        }
    }

    PresetBrowserResultList* mList = nullptr;
};

// A click on a title sorts by its column; a second one reverses the order.
TEST_F(ProductBrowserWindowTest, AClickOnEachColumnTitleSortsTheRowsAndASecondReversesThem)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    for (size_t column = 0; column < 3; ++column)
    {
        SCOPED_TRACE("column " + std::to_string(column + 1));
        JuceKelvoraLib::DeclarativeUI::SmartComponent* title =
            Find("PRL Header Sort Button " + std::to_string(column + 1));
        ASSERT_NE(title, nullptr);
        ClickOn(*title);
        TestWaits::PumpQueued();
        const std::vector<std::string> first = Column(column);
        ClickOn(*title);
        std::vector<std::string> second;
        const bool reordered = TestWaits::PumpUntil([&] {
            second = Column(column);
            return second != first;
        });
        ASSERT_TRUE(reordered) << "the rows kept their order";
        std::reverse(second.begin(), second.end());
        EXPECT_EQ(second, first) << "the second click reverses the first one's order";
    }
}

// Each title's sort arrow is drawn right of it in the icon face, never over it: lit in the
// sorted column, grey in the others. The sort is kept when the plug-in starts again.
TEST_F(ProductBrowserWindowTest, SortArrowsStandRightOfTheTitlesLitInTheSortedColumnAndTheSortIsKept)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const juce::Image before = HeaderShot();
    std::vector<SInkRun> titles;
    for (const std::vector<SInkRun>& runs : TitleRuns(before))
    {
        ASSERT_FALSE(runs.empty()) << "a column without its title";
        titles.push_back(runs.front());
    }
    // Names first: a click there turns the order down; the other columns start up.
    ClickTitle(0);
    ExpectArrows(titles, before, 0, false);
    ClickTitle(1);
    ExpectArrows(titles, before, 1, true);
    ClickTitle(2);
    ExpectArrows(titles, before, 2, true);
    ClickTitle(2);
    ExpectArrows(titles, before, 2, false);
    std::vector<std::string> designers;
    ASSERT_TRUE(TestWaits::PumpUntil([&] {
        designers = Column(2);
        return std::is_sorted(designers.rbegin(), designers.rend(),
                              [](const std::string& a, const std::string& b) { return juce::String(a).compareIgnoreCase(b) < 0; });
    })) << "the designers descending";

    mEditor->removeFromDesktop();
    mEditor = nullptr;
    ASSERT_NO_FATAL_FAILURE(ClosePlugIn());
    ASSERT_NO_FATAL_FAILURE(StartPlugIn());
    ASSERT_NO_FATAL_FAILURE(OpenView());
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    EXPECT_EQ(Header().GetSortColumn(), 2u);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return Column(2) == designers; })) << "the rows in the kept order";
    ExpectArrows(titles, before, 2, false);
}

// The chip's cross is drawn at its right end in the panel's active text colour; the cross
// takes no click of its own, so a click on it reaches the chip, which removes its filter.
TEST_F(ProductBrowserWindowTest, AFilterChipShowsItsCrossAndAClickOnTheCrossRemovesTheFilter)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* types = dynamic_cast<JuceKelvoraLib::SmartFilledTypes*>(Find("Types Filter"));
    auto* chips = dynamic_cast<SimpleFilledComponent*>(Find("Active Filters"));
    ASSERT_NE(types, nullptr);
    ASSERT_NE(chips, nullptr);
    ASSERT_NE(types->GetController(), nullptr);
    JuceKelvoraLib::PresetBrowserController& browser = JuceKelvoraLib::BrowserControllerOf(*mController->GetPresetManager());
    JuceKelvoraLib::FilterCallback(1, "Bass", &browser).Invoke();
    ASSERT_EQ(chips->GetNbItems(), 1u);
    EditableButton* chip = chips->GetItem(0);
    ASSERT_NE(chip, nullptr);
    ASSERT_EQ(chip->GetFullText(), "Bass");
    ASSERT_TRUE(chip->isShowing());
    ASSERT_NE(chip->GetCross(), nullptr);

    // The cross's square at the chip's right end, in the window's pixels.
    const int side = chip->getHeight();
    const juce::Rectangle<int> cross =
        mEditor->getLocalArea(chip, juce::Rectangle<int>(chip->getWidth() - side, 0, side, side));
    const juce::Image shot = mEditor->createComponentSnapshot(cross, true, 1.0f);
    const juce::Colour ink = LayoutColour("INK_LABEL");
    int inked = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            inked += PixelChecks::NearColour(shot.getPixelAt(x, y), ink, 40) ? 1 : 0;
    EXPECT_GE(inked, side / 2) << "the cross's glyph in its square";

    ClickOn(*chip, juce::Point<int>(chip->getWidth() - side / 2, side / 2));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return types->GetSelectedNames().empty(); })) << "the filter goes";
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        for (size_t i = 0; i < chips->GetNbItems(); ++i)
            if (chips->GetItem(i)->isVisible() && chips->GetItem(i)->GetFullText() == "Bass")
                return false;
        return true;
    })) << "and its chip";
}
} // namespace
#endif
