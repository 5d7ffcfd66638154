/*
 * Checks the row that stands for one tutorial step: its layout, its label texts, the colours it
 * paints and what clicks on it do. The first three tests build single rows with a null controller;
 * the last one registers a small observer with a real controller. That observer throws its rows
 * away and builds new ones in Update, so a click on a row ends in the destruction of that row. For
 * this reason the last test keeps no row pointer over an update, and waits for the update counter
 * to grow before it looks at the list again.
 */
#include "TutoEditorTestSupport.h"

#include "PixelChecks.h"
#include "Waits.h"

#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoStepItem.h"

namespace TutoEditorTest
{
namespace
{
using JuceKelvoraLib::TutoEditor::TutoStepItem;
using PixelChecks::NearColour;

// The content window's part: one item per step, all replaced at each update.
class StepItemList : public TutoCompObserver
{
public:
    explicit StepItemList(TutoEditorController& controller) : mController(controller) {}
    void Update() override
    {
        // The old rows die here, so a row pointer taken before an update is invalid after it.
        mItems.clear();
        // The number shown counts list positions from 1; step.index is handed over separately as
        // the step's own key.
        int number = 1;
        for (const TutoStep& step : mController.GetSteps())
        {
            // The current step is recognised by its address, so the loop must take each step by
            // reference: a copy would never compare equal.
            auto item = std::make_unique<TutoStepItem>(&mController, number++, step.title, step.index,
                                                       &step == mController.GetCurrentStep());
            item->setSize(800, 40);
            mItems.push_back(std::move(item));
        }
        // Counted last, so whoever sees the count grow also finds the complete new list.
        ++mUpdates;
    }
    TutoEditorController& mController;
    std::vector<std::unique_ptr<TutoStepItem>> mItems;
    int mUpdates = 0;
};

class TutoStepItemTest : public EditorTest
{
protected:
    static juce::Image Snapshot(TutoStepItem& item)
    {
        return item.createComponentSnapshot(item.getLocalBounds(), true, 1.0f);
    }
};

TEST_F(TutoStepItemTest, TheChildrenAreLaidOutByTheItemsWidth)
{
    // The title takes half the width up to 400: 600 gives 300, while 1000 would give 500 and is
    // held at 400. The remove button keeps 20 pixels to the right edge, as width - 70 + 50 = width
    // - 20.
    for (const auto& [width, titleWidth] : {std::pair{800, 400}, std::pair{600, 300}, std::pair{1000, 400}})
    {
        TutoStepItem item(nullptr, 1, "Title", 0, false);
        item.setSize(width, 40);
        EXPECT_EQ(item.GetNumberLabel().getBounds(), Rect(20, 10, 50, 20)) << width;
        EXPECT_EQ(item.GetTitleLabel().getBounds(), Rect(90, 10, titleWidth, 20)) << width;
        EXPECT_EQ(item.GetRemoveButton().getBounds(), Rect(width - 70, 10, 50, 20)) << width;
    }
}

TEST_F(TutoStepItemTest, TheLabelsShowTheNumberAndTheTitleOnOneLine)
{
    // The line break is dropped with nothing put in its place, hence "oneline".
    TutoStepItem item(nullptr, 3, "Line one\nline two", 0, false);
    EXPECT_EQ(item.GetNumberLabel().getText(), "Step 3: ");
    EXPECT_EQ(item.GetTitleLabel().getText(), "Line oneline two");
    const std::string longTitle(60, 'x');
    EXPECT_EQ(TutoStepItem::ShownTitle(longTitle), juce::String(std::string(50, 'x')));
    // Five bytes, three characters: the title must be decoded as UTF-8, not byte by byte.
    EXPECT_EQ(TutoStepItem::ShownTitle("\xC3\xA9t\xC3\xA9"), juce::String::fromUTF8("\xC3\xA9t\xC3\xA9"));
}

TEST_F(TutoStepItemTest, TheItemShowsHoverAndSelectionTheOutlineOverTheHover)
{
    const juce::Colour background(TutoStepItem::kBackgroundColour);
    const juce::Colour hover(TutoStepItem::kHoverColour);
    const juce::Colour selected(TutoStepItem::kSelectedColour);
    // A point of the fill between the labels, and one of the outline.
    const juce::Point<int> fill(80, 20);
    // The number label ends at x = 70 and the title starts at 90, so x = 80 meets no text.
    const juce::Point<int> edge(1, 20);
    struct SCase
    {
        bool mHovered;
        bool mSelected;
        juce::Colour mFill;
        juce::Colour mEdge;
    };
    // Hover alone colours fill and outline alike; selection changes the outline only, and wins
    // there when both apply.
    for (const SCase& each : {SCase{false, false, background, background}, SCase{true, false, hover, hover},
                              SCase{false, true, background, selected}, SCase{true, true, hover, selected}})
    {
        TutoStepItem item(nullptr, 1, "t", 0, each.mSelected);
        item.setSize(800, 40);
        if (each.mHovered)
            item.mouseEnter(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                             &item, &item, juce::Time::getCurrentTime(), {}, juce::Time(), 0, false));
        const juce::Image image = Snapshot(item);
        EXPECT_TRUE(NearColour(image.getPixelAt(fill.x, fill.y), each.mFill, 1)) << each.mHovered << each.mSelected;
        EXPECT_TRUE(NearColour(image.getPixelAt(edge.x, edge.y), each.mEdge, 1)) << each.mHovered << each.mSelected;
        // The last pixel of an 800 x 40 item, so the outline must reach the far corner too.
        EXPECT_TRUE(NearColour(image.getPixelAt(799, 39), each.mEdge, 1)) << each.mHovered << each.mSelected;
    }
}

TEST_F(TutoStepItemTest, AClickSelectsTheStepAndRemoveRemovesItWhileTheListReplacesTheItems)
{
    BuildEditor({{"three", Screen("A") + Screen("B") + Screen("C")}});
    StepItemList list(*mController);
    // Registered before the load, because the list has no rows until an Update reaches it.
    mController->AddObserver(&list);
    Load("three");
    ASSERT_EQ(list.mItems.size(), 3u);
    EXPECT_TRUE(list.mItems[0]->IsSelected());
    EXPECT_NE(dynamic_cast<JuceKelvoraLib::TutoEditor::TELookAndFeel*>(&list.mItems[0]->GetRemoveButton().getLookAndFeel()),
              nullptr);

    // The count is read before the click. JUCE's triggerClick posts the click as a message, so
    // nothing has changed until the queue is pumped.
    int updates = list.mUpdates;
    list.mItems[1]->triggerClick();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return list.mUpdates > updates; }));
    EXPECT_EQ(CurrentTitle(), "B");
    ASSERT_EQ(list.mItems.size(), 3u);
    EXPECT_TRUE(list.mItems[1]->IsSelected());
    EXPECT_FALSE(list.mItems[0]->IsSelected());

    updates = list.mUpdates;
    list.mItems[2]->GetRemoveButton().triggerClick();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return list.mUpdates > updates; }));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list.mItems.size(), 2u);
    // The list is a local object while the controller belongs to the fixture, so it must be
    // unregistered before it goes out of scope.
    mController->RemoveObserver(&list);
}
} // namespace
} // namespace TutoEditorTest
