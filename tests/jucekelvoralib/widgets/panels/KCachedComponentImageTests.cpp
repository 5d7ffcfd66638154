/*
 * Checks a cached picture of a component that repaints only what was marked invalid since its last
 * update. Tests mark areas with invalidate or invalidateAll, then call IsValid, which does the
 * update itself and tells whether it rendered anything, and read the result from GetImage or
 * GetFinishedSnapshot. The owner fills itself with one colour and records the clip of each paint,
 * which shows the areas an update touched. Since IsValid renders, most tests call it once to get
 * the first full image and clear the recorded clips before the step they measure.
 */
#include "../../UiTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/panels/KCachedComponentImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using JuceKelvoraLib::KCachedComponentImage;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

namespace
{
// Fills itself with one colour and records the clip of every paint.
class PaintedOwner : public SmartComponent
{
public:
    PaintedOwner() : SmartComponent("owner") { setSize(200, 100); }
    void paint(juce::Graphics& graphics) override
    {
        // The clip is the part the cache asked for. The fill below is confined to it, so pixels
        // outside keep their old colour.
        mClips.push_back(graphics.getClipBounds());
        graphics.fillAll(mColour);
    }
    juce::Colour mColour = juce::Colours::red;
    std::vector<juce::Rectangle<int>> mClips;
};

class CachedComponentImageTest : public UiTest::JuceUiTest
{
protected:
    // The owner is declared before the cache that points to it, so it is built first and destroyed
    // last.
    PaintedOwner mOwner;
    KCachedComponentImage mCache{&mOwner};
};

int Area(const juce::Rectangle<int>& r)
{
    return r.getWidth() * r.getHeight();
}
} // namespace

TEST_F(CachedComponentImageTest, TheFirstUpdateRendersTheWholeOwnerAndTheNextOneNothing)
{
    // There is no image until the first call of IsValid, which then renders all of the owner.
    EXPECT_TRUE(mCache.GetImage().isNull());
    EXPECT_TRUE(mCache.IsValid());
    // The reference is painted by the owner itself, apart from the cache. That paint is recorded
    // too, which is one reason for clearing the clips below.
    const juce::Image expected = mOwner.RenderToImage();
    const juce::Image& snapshot = mCache.GetImage();
    ASSERT_EQ(snapshot.getBounds(), expected.getBounds());
    for (int y = 0; y < 100; y += 33)
        for (int x = 0; x < 200; x += 49)
            EXPECT_EQ(snapshot.getPixelAt(x, y), expected.getPixelAt(x, y)) << x << "," << y;
    EXPECT_EQ(snapshot.getPixelAt(199, 99), juce::Colours::red);

    mOwner.mClips.clear();
    EXPECT_FALSE(mCache.IsValid());
    EXPECT_TRUE(mOwner.mClips.empty()) << "nothing invalidated, nothing painted";
}

TEST_F(CachedComponentImageTest, OverlappingInvalidationsRepaintEveryPixelOnce)
{
    ASSERT_TRUE(mCache.IsValid());
    mOwner.mClips.clear();
    const juce::Rectangle<int> first(10, 10, 50, 40);
    const juce::Rectangle<int> second(30, 20, 60, 50);
    EXPECT_TRUE(mCache.invalidate(first));
    EXPECT_TRUE(mCache.invalidate(second));
    // An empty area is accepted and still answers true, so the return value does not tell whether
    // anything was added.
    EXPECT_TRUE(mCache.invalidate({})) << "an empty area adds nothing";
    EXPECT_TRUE(mCache.IsValid());
    // The update uses up the invalid area, so a further one would have nothing to paint.
    EXPECT_TRUE(mCache.GetInvalidArea().isEmpty());

    int painted = 0;
    for (size_t i = 0; i < mOwner.mClips.size(); ++i)
    {
        painted += Area(mOwner.mClips[i]);
        for (size_t j = i + 1; j < mOwner.mClips.size(); ++j)
            EXPECT_FALSE(mOwner.mClips[i].intersects(mOwner.mClips[j])) << i << " and " << j << " overlap";
    }
    juce::RectangleList<int> expected(first);
    expected.add(second);
    juce::RectangleList<int> paintedList;
    for (const juce::Rectangle<int>& clip : mOwner.mClips)
        paintedList.add(clip);
    // The areas are 50 x 40 = 2000 and 60 x 50 = 3000, and they share 30 x 30 = 900, so 4100
    // pixels are due. With no two clips overlapping, this sum means that each pixel was painted
    // once.
    EXPECT_EQ(painted, Area(first) + Area(second) - Area(first.getIntersection(second)));
    // The list is asked because a rectangle may have been painted in several pieces, none of which
    // contains it alone.
    EXPECT_TRUE(paintedList.containsRectangle(first) && paintedList.containsRectangle(second));
}

TEST_F(CachedComponentImageTest, InvalidateAllCoversTheOwnerOrNothing)
{
    EXPECT_TRUE(mCache.invalidateAll());
    EXPECT_EQ(mCache.GetInvalidArea().getNumRectangles(), 1);
    EXPECT_EQ(mCache.GetInvalidArea().getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    // With a width of 0 the owner has no area, and the 200 x 100 rectangle marked before must not
    // survive.
    mOwner.setSize(0, 100);
    EXPECT_TRUE(mCache.invalidateAll());
    EXPECT_TRUE(mCache.GetInvalidArea().isEmpty());
}

TEST_F(CachedComponentImageTest, AResizedOwnerIsRenderedWhole)
{
    ASSERT_TRUE(mCache.IsValid());
    mOwner.mClips.clear();
    // The cache is not installed on the owner here, so no repaint request reaches it. It has to
    // notice the new size by itself in IsValid.
    mOwner.setSize(300, 100);
    EXPECT_TRUE(mCache.IsValid());
    EXPECT_EQ(mCache.GetImage().getWidth(), 300);
    EXPECT_EQ(mOwner.mClips, (std::vector<juce::Rectangle<int>>{{0, 0, 300, 100}}));
    EXPECT_FALSE(mCache.IsValid());
}

TEST_F(CachedComponentImageTest, OnlyTheInvalidatedAreaTakesTheNewLook)
{
    ASSERT_TRUE(mCache.IsValid());
    // A juce::Image is a handle to shared pixels, so this one would turn blue too if the next
    // update drew into the same pixel data.
    const juce::Image before = mCache.GetFinishedSnapshot();
    mOwner.mColour = juce::Colours::blue;
    // The area covers x from 50 to 89 and y from 20 to 49. The samples below take its first and
    // last pixel and then their neighbours just outside.
    mCache.invalidate({50, 20, 40, 30});
    ASSERT_TRUE(mCache.IsValid());
    const juce::Image& snapshot = mCache.GetImage();
    EXPECT_EQ(snapshot.getPixelAt(50, 20), juce::Colours::blue);
    EXPECT_EQ(snapshot.getPixelAt(89, 49), juce::Colours::blue);
    EXPECT_EQ(snapshot.getPixelAt(49, 20), juce::Colours::red);
    EXPECT_EQ(snapshot.getPixelAt(90, 49), juce::Colours::red);
    EXPECT_EQ(snapshot.getPixelAt(89, 50), juce::Colours::red);
    EXPECT_EQ(snapshot.getPixelAt(0, 0), juce::Colours::red);

    EXPECT_EQ(before.getPixelAt(60, 30), juce::Colours::red) << "a finished snapshot is not written again";
    EXPECT_EQ(mCache.GetFinishedSnapshot().getPixelAt(60, 30), juce::Colours::blue);
}

TEST_F(CachedComponentImageTest, PaintLeavesTheTargetUntouched)
{
    ASSERT_TRUE(mCache.IsValid());
    juce::Image target(juce::Image::ARGB, 20, 20, true);
    target.clear(target.getBounds(), juce::Colours::green);
    {
        // The scope ends the drawing before the target's pixels are read.
        juce::Graphics graphics(target);
        mCache.paint(graphics);
    }
    for (int y = 0; y < 20; y += 19)
        for (int x = 0; x < 20; x += 19)
            EXPECT_EQ(target.getPixelAt(x, y), juce::Colours::green);
}

TEST_F(CachedComponentImageTest, InstalledOnItsOwnerItReceivesTheRepaintRequests)
{
    // The component takes ownership of the image it is given, so there is no delete here: setting
    // null at the end destroys the cache.
    auto* cache = new KCachedComponentImage(&mOwner);
    // JUCE drops repaint requests of an invisible component, so the owner must be visible for the
    // request to arrive.
    mOwner.setVisible(true);
    mOwner.setCachedComponentImage(cache);
    // This first update clears the invalid area, so that afterwards it holds only the rectangle of
    // the one repaint.
    ASSERT_TRUE(cache->IsValid());
    mOwner.repaint(5, 6, 7, 8);
    EXPECT_EQ(cache->GetInvalidArea().getBounds(), juce::Rectangle<int>(5, 6, 7, 8));
    mOwner.setCachedComponentImage(nullptr);
}

TEST_F(CachedComponentImageTest, WithoutAnOwnerNothingIsEverValid)
{
    // A null owner is allowed: marking is accepted, but there is nothing to render, so IsValid
    // stays false.
    KCachedComponentImage orphan(nullptr);
    EXPECT_TRUE(orphan.invalidateAll());
    EXPECT_FALSE(orphan.IsValid());
}

TEST_F(CachedComponentImageTest, InvalidationOffTheMessageThreadIsReported)
{
    // The join makes sure the call has finished before the log is read.
    std::thread([&] { mCache.invalidate({0, 0, 4, 4}); }).join();
    int reports = 0;
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "internal" && line.mText.find("assert fail") == 0 &&
            line.mText.find("KCachedComponentImage::invalidate off the message thread") != std::string::npos)
            ++reports;
    // One call off the thread gives exactly one report.
    EXPECT_EQ(reports, 1);
}
