/*
 * Drives a ResultListHeader through clicks, menu answers and painting, and checks the result
 * through its column records, the events it sends and the pixels it draws. The fixture builds a
 * three-column header 400 wide with a recording presenter and a recording listener. Clicks go
 * straight to the header's click handler, the presenter holds a menu open until a test chooses a
 * row, and the listener turns callbacks into strings that are compared in order. The last test
 * builds its own headers and checks column edges, including those a list takes over from a header.
 */
#include "ResultListTestSupport.h"

#include "../../../support/RecordingMenuPresenter.h"

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/lists/ResultListHeader.h"

#include <gtest/gtest.h>

#include <memory>

using JuceKelvoraLib::Button;
using JuceKelvoraLib::ResultListHeader;
using JuceKelvoraLib::SResultListColumn;
using JuceKelvoraLib::SResultListInfos;

namespace
{
// Flattens callbacks into text so that one vector comparison checks order, arguments and count
// together. Choosing the first item for column 1 gives "type 1 0 refresh"; sorting that column
// upwards gives "sort 1 0 up".
class RecordingHeaderListener : public JuceKelvoraLib::IResultListHeaderListener
{
public:
    void OnColumnTypeChanged(uint64_t column, uint64_t choice, bool refresh) override
    {
        mEvents.push_back("type " + std::to_string(column) + " " + std::to_string(choice) + (refresh ? " refresh" : ""));
    }
    void OnSortColumnChanged(uint64_t column, uint64_t choice, bool up) override
    {
        mEvents.push_back("sort " + std::to_string(column) + " " + std::to_string(choice) + (up ? " up" : " down"));
    }
    std::vector<std::string> mEvents;
};

class ResultListHeaderFixture : public ::testing::Test
{
protected:
    ResultListHeaderFixture()
    {
        SResultListInfos infos;
        // Grey marks the sort buttons of columns that are not sorted, against the white text
        // colour set below for the sorted one. The title, header and bar colours are pure red,
        // green and blue so that the painting test can tell them apart by channel.
        infos.mGreyTextColour = juce::Colour(0xFF808080u);
        infos.mTitleColour = juce::Colour(0xFFFF0000u);
        infos.mHeaderColour = juce::Colour(0xFF00FF00u);
        infos.mBarColour = juce::Colour(0xFF0000FFu);
        infos.mFontSize = 12.0f;
        infos.mTitleFontSize = 8.0f;
        mHeader = std::make_unique<ResultListHeader>("H", infos);
        mHeader->SetTextColour(juce::Colour(0xFFFFFFFFu));
        mHeader->SetBgColour(juce::Colour(0xFF000000u));
        mHeader->SetMenuPresenter(mPresenter);
        std::vector<SResultListColumn> columns(3, SResultListColumn{1.0f / 3.0f, 0.0f, juce::Justification::centred});
        columns[1].mChoices = {"Name", "Author", "Date"};
        columns[1].mTitle = "Name";
        mHeader->SetColumns(columns);
        // Button names count from 1 while columns count from 0, so "H Sort Button 2" belongs to
        // column 1. The third column gets no sort button, and only column 1 gets a select button;
        // the first test relies on both gaps.
        for (const char* name : {"H Sort Button 1", "H Sort Button 2", "H Sel Button 2"})
            mHeader->AddChildWithRelativeBounds(new Button(name, false));
        mHeader->SetLayoutBounds({0, 0, 400, 30});
        mHeader->setBounds(0, 0, 400, 30);
        mHeader->UpdateAfterChildrenLoading();
        mHeader->LayoutChildren();
        // Attached last, so mEvents starts with nothing from the set-up above.
        mHeader->AddListener(&mListener);
    }
    Button* SortButton(size_t column) const { return mHeader->GetColumns()[column].mSortButton; }
    void Click(Button* button)
    {
        // Calls the handler directly with a left-button event at (1, 1) in the button, so no real
        // mouse input or window is needed.
        mHeader->onSmartComponentClicked(button, ResultListTest::MouseAt(*button, {1.0f, 1.0f}));
    }

    // Declared first so that it is destroyed last: the header and its buttons need JUCE running
    // for as long as they live.
    juce::ScopedJuceInitialiser_GUI mJuce;
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
    std::unique_ptr<ResultListHeader> mHeader;
    RecordingHeaderListener mListener;
};
} // namespace

TEST_F(ResultListHeaderFixture, FindsItsButtonsAndColoursTheSortColumn)
{
    ASSERT_NE(SortButton(0), nullptr);
    ASSERT_NE(SortButton(1), nullptr);
    EXPECT_EQ(SortButton(2), nullptr) << "a missing button stays empty";
    EXPECT_EQ(mHeader->GetColumns()[0].mSelectButton, nullptr);
    EXPECT_NE(mHeader->GetColumns()[1].mSelectButton, nullptr);
    EXPECT_EQ(mHeader->GetSortColumn(), 0u);
    EXPECT_EQ(SortButton(0)->GetTextColour(), juce::Colour(0xFFFFFFFFu));
    EXPECT_EQ(SortButton(1)->GetTextColour(), juce::Colour(0xFF808080u));
}

TEST_F(ResultListHeaderFixture, TheFirstClickPicksTheColumnTheSecondFlipsIt)
{
    Click(SortButton(1));
    EXPECT_EQ(mHeader->GetSortColumn(), 1u);
    // Column 0 was the sort column until now, so this click only moves the sort and leaves the
    // direction up; the next click on the same column turns it down.
    EXPECT_TRUE(mHeader->GetColumns()[1].mSortUp);
    EXPECT_EQ(SortButton(1)->GetTextColour(), juce::Colour(0xFFFFFFFFu));
    EXPECT_EQ(SortButton(0)->GetTextColour(), juce::Colour(0xFF808080u));
    Click(SortButton(1));
    EXPECT_FALSE(mHeader->GetColumns()[1].mSortUp);
    EXPECT_EQ(SortButton(1)->GetText(), "") << "the header draws the arrow: the button's face has none";
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"sort 1 0 up", "sort 1 0 down"}));

    mListener.mEvents.clear();
    mHeader->SetSortDirection(7, true);
    EXPECT_TRUE(mListener.mEvents.empty()) << "no such column";
    mHeader->SetSortDirection(0, false);
    // A column without choices reports choice 0.
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"sort 0 0 down"});
    EXPECT_EQ(mHeader->GetSortColumn(), 0u);
}

TEST_F(ResultListHeaderFixture, TheSelectMenuAnswersLaterAndOnlyToALiveHeader)
{
    Click(mHeader->GetColumns()[1].mSelectButton);
    // Menu rows count from 1 and choices from 0, so row 1 stands for choice 0, the ticked current
    // one. Row 0 is the answer for a dismissed menu.
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"1 Name ticked", "2 Author", "3 Date"}));
    EXPECT_TRUE(mListener.mEvents.empty()) << "nothing before the menu answers";
    mPresenter->Choose(1);
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"type 1 0 refresh"}) << "the chosen item again";

    Click(mHeader->GetColumns()[1].mSelectButton);
    mPresenter->Choose(0);
    EXPECT_EQ(mListener.mEvents.size(), 1u) << "dismissed";

    Click(mHeader->GetColumns()[1].mSelectButton);
    mPresenter->Choose(3);
    // Row 3 becomes choice 2, and the column's title follows the chosen text.
    EXPECT_EQ(mHeader->GetColumnChoice(1), 2u);
    EXPECT_EQ(mHeader->GetColumns()[1].mTitle, "Date");

    Click(mHeader->GetColumns()[1].mSelectButton);
    // Destroys the header while its menu is still open. The late answer must add no event, so the
    // count stays at two: one from row 1 and one from row 3.
    mHeader.reset();
    mPresenter->Choose(2);
    EXPECT_EQ(mListener.mEvents.size(), 2u) << "the header went first";
}

TEST_F(ResultListHeaderFixture, PaintsTheBarAndTheTitlesBelowTheTitleBand)
{
    mHeader->SetTitle("Presets");
    // Works on a copy, so the new titles reach the header only through SetColumns.
    std::vector<SResultListColumn> columns = mHeader->GetColumns();
    for (SResultListColumn& column : columns)
        column.mTitle = "WWWW";
    mHeader->SetColumns(columns);
    mHeader->LayoutChildren();
    const juce::Image image = mHeader->createComponentSnapshot(mHeader->getLocalBounds(), true, 1.0f);
    EXPECT_EQ(image.getPixelAt(200, 26).getARGB(), 0xFF0000FFu);
    int greenAbove = 0;
    int greenBelow = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 400; ++x)
        {
            const juce::Colour pixel = image.getPixelAt(x, y);
            // Counts strongly green pixels only: white, red and blue all fail the test, as do
            // faint anti-aliased edges. Column titles must therefore lie wholly in the lower half,
            // from y = 15 down.
            if (pixel.getGreen() > 128 && pixel.getRed() < 64)
                (y < 15 ? greenAbove : greenBelow) += 1;
        }
    EXPECT_EQ(greenAbove, 0);
    EXPECT_GT(greenBelow, 0);
}

// Sort buttons that the layout places (PRL-like: name 0 .. 117, type 117 .. 190, third from 190)
// give the header's columns their edges, and a list that follows the header puts its columns
// at the same places; buttons with no place leave the shares.
TEST(ResultListHeaderColumns, PlacedSortButtonsGiveTheColumnsTheirEdges)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Both variants have the same shares and button names; only the layout bounds of the buttons
    // differ.
    const auto build = [](bool placed) {
        auto header = std::make_unique<ResultListHeader>("H", SResultListInfos{});
        header->SetColumns({ResultListTest::Column(0.35f, 0.07f), ResultListTest::Column(0.3f, 0.02f),
                            ResultListTest::Column(0.3f, 0.02f)});
        const int lefts[] = {0, 117, 190};
        const int widths[] = {117, 73, 10};
        for (int index = 0; index < 3; ++index)
        {
            auto* button = new Button("H Sort Button " + std::to_string(index + 1), false);
            if (placed)
                button->SetLayoutBounds({lefts[index], 0, widths[index], 28});
            header->addAndMakeVisible(button);
            header->AddChildWithRelativeBounds(button);
        }
        header->SetLayoutBounds({0, 0, 280, 28});
        header->setBounds(0, 0, 280, 28);
        header->UpdateAfterChildrenLoading();
        header->LayoutChildren();
        return header;
    };
    // Gives the left edge of each column and then the right edge of the last, so three columns
    // yield four numbers.
    const auto edges = [](const std::vector<SResultListColumn>& columns) {
        std::vector<int> at;
        for (const SResultListColumn& column : columns)
            at.push_back(column.mX);
        at.push_back(columns.back().mX + columns.back().mWidth);
        return at;
    };

    const auto header = build(true);
    EXPECT_TRUE(header->FollowsSortButtons());
    // The third button ends at 190 + 10 = 200, yet its column runs on to the header's right edge
    // at 280.
    EXPECT_EQ(edges(header->GetColumns()), (std::vector<int>{0, 117, 190, 280}));
    EXPECT_EQ(header->GetColumns()[1].mTextX, 117 + static_cast<int>(0.02f * 280.0f)) << "the inset stays";

    ResultListTest::TestList list(SResultListInfos{});
    // The first share differs from the header's: 0.36 of 280 would end near 100, so an edge at 117
    // can only come from the header.
    list.SetColumns({ResultListTest::Column(0.36f, 0.07f),
                     ResultListTest::Column(0.3f, 0.02f),
                     ResultListTest::Column(0.3f, 0.02f)});
    list.Place(280, 280);
    list.FollowColumnWidths(header->GetColumns());
    EXPECT_EQ(edges(list.GetColumns()), (std::vector<int>{0, 117, 190, 280}));
    // 0.07 of 280 is 19.6, cut to 19; following the header moves the edges but keeps this inset.
    EXPECT_EQ(list.GetColumns()[0].mTextX, 19) << "the list's own inset";

    const auto unplaced = build(false);
    EXPECT_FALSE(unplaced->FollowsSortButtons());
    // The shares alone decide: 0.35 of 280 is 98, and each 0.3 adds 84, giving 182 and 266. The
    // rest up to 280 stays unused.
    EXPECT_EQ(edges(unplaced->GetColumns()), (std::vector<int>{0, 98, 182, 266}));
}
