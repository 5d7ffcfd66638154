// The preset browser's result list in the product at every size the editor offers: shown in a
// viewport of its box, with more rows than the box holds the vertical bar shows beside the
// rows (never over them), the rows keep the layout's height at that size, and walking down
// with the keys keeps the selected row inside the box.

#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::PresetBrowserResultList;
using JuceKelvoraLib::ZoomableComponent;

// Finds the viewport box by its name in the built layout and takes the list from what is attached
// to it, so a list placed anywhere else fails in SetUp before a test body runs.
class ProductResultListViewportTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        StartWithBuiltLayout();
        // A fatal failure inside StartWithBuiltLayout returns only from that call, so without this
        // check the lookup below could go through an mRoot that was not set.
        if (HasFatalFailure())
            return;
        mBox = dynamic_cast<ZoomableComponent*>(mRoot->FindOptionalChild("PRL Viewport", true));
        ASSERT_NE(mBox, nullptr);
        mList = dynamic_cast<PresetBrowserResultList*>(mBox->GetAttachedComponent());
        ASSERT_NE(mList, nullptr) << "the list is the viewport's";
    }

    ZoomableComponent* mBox = nullptr;
    PresetBrowserResultList* mList = nullptr;
};

TEST_F(ProductResultListViewportTest, TheBarShowsBesideTheRowsAndTheKeysKeepTheSelectedRowInSightAtEverySize)
{
    const auto& resolutions = mBuilder->GetShared().mResolutions;
    ASSERT_EQ(resolutions.size(), 3u);
    // 100% comes again at the end so that growing back from a smaller size is checked too, not
    // only the first layout.
    for (const char* name : {"100%", "75%", "90%", "100%"})
    {
        const auto found = std::find_if(resolutions.begin(), resolutions.end(),
                                        [&](const auto& resolution) { return resolution.mName == name; });
        ASSERT_NE(found, resolutions.end()) << name;
        SCOPED_TRACE(name);
        mBuilder->SetResolution(found->mName);
        const double scale = static_cast<double>(found->mWidth) / Constant("EDITOR_W");

        // The same list serves each pass, and the one before left row 30 selected and the view
        // scrolled. Refilling the rows and selecting row 0 gives the key walk a known start.
        mList->mRows.clear();
        for (int row = 0; row < 48; ++row)
            mList->mRows.push_back({"Preset " + std::to_string(row), "Bass", "Mine"});
        mList->RefreshRows();
        mList->SetSelectedRows({0}, true);

        EXPECT_NEAR(mBox->getWidth(), (Constant("PRL_W") + Constant("PRL_SCROLLBAR_W")) * scale, 1.0);
        EXPECT_NEAR(mBox->getHeight(), Constant("PRL_BODY_H") * scale, 1.0) << "the list's box";
        juce::Viewport& viewport = mBox->GetViewport();
        EXPECT_TRUE(viewport.isVerticalScrollBarShown());
        EXPECT_FALSE(viewport.isHorizontalScrollBarShown());
        // The maximum visible width leaves out the bar's thickness while the bar shows, so a wider
        // list would run under it.
        EXPECT_LE(mList->getWidth(), viewport.getMaximumVisibleWidth()) << "the rows end before the bar";
        EXPECT_NEAR(mList->getWidth(), Constant("PRL_W") * scale, 3.0);
        EXPECT_NEAR(mList->GetRowHeight(), Constant("PRL_PITCH") * scale, 1.0);
        EXPECT_EQ(viewport.getViewPositionY(), 0);

        for (int step = 0; step < 30; ++step)
            ASSERT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
        ASSERT_EQ(mList->GetSelectedRows(), std::vector<int>{30});
        // The row's rectangle and the view area are both in the list's coordinates, and contains()
        // needs the whole row inside: one cut off at the bottom edge fails.
        const juce::Rectangle<int> row(0, mList->GetRowY(30), mList->getWidth(), mList->GetRowHeight());
        EXPECT_TRUE(viewport.getViewArea().contains(row))
            << "row 30 at " << row.toString() << ", the box shows " << viewport.getViewArea().toString();
        // A box tall enough for 31 rows would pass the check above without scrolling; these two
        // show that the view and its bar did move.
        EXPECT_GT(viewport.getViewPositionY(), 0);
        EXPECT_GT(viewport.getVerticalScrollBar().getCurrentRangeStart(), 0.0) << "the thumb moved";
    }
}
} // namespace
#endif
