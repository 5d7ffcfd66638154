// The randomness marker: fans that fade from the point's edge to the reach of the randomness,
// none for a range inside the point, brighter for the edited point, and no clicks taken.
#include "EnvelopeEditorTestSupport.h"

#include "jucekelvoralib/src/widgets/envelopes/RandomnessMarker.h"

namespace EnvelopeTest
{
using JuceKelvoraLib::RandomnessMarker;

namespace
{
class RandomnessMarkerTest : public EditorFixture
{
protected:
    // The marker is 100 by 100 around a point 20 across, so its centre is (50, 50) and the point
    // covers 40 to 60 on both axes.
    juce::Image Paint(float rx, float ry, bool selected = false)
    {
        RandomnessMarker marker("m", 0);
        marker.setSize(100, 100);
        marker.SetPointSize(20);
        marker.SetSelected(selected);
        marker.SetRandomness(rx, ry);
        return Snapshot(marker);
    }
    static int MostAlpha(const juce::Image& image, juce::Rectangle<int> area)
    {
        int most = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                most = std::max(most, static_cast<int>(image.getPixelAt(x, y).getAlpha()));
        return most;
    }
};
} // namespace

TEST_F(RandomnessMarkerTest, NoRandomnessDrawsNothing)
{
    EXPECT_EQ(MostAlpha(Paint(0.0f, 0.0f), {0, 0, 100, 100}), 0);
}

TEST_F(RandomnessMarkerTest, VerticalFansFadeFromThePointsEdgeToTheirTips)
{
    // 0.5 of 100 pixels spans 50 in all, which is 25 to each side of the centre.
    const juce::Image image = Paint(0.0f, 0.5f);
    // The point's edge is 10 pixels above the centre; the upper tip at y = 25.
    EXPECT_GT(image.getPixelAt(50, 39).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(50, 25).getAlpha(), 0);
    EXPECT_GT(image.getPixelAt(50, 60).getAlpha(), 0) << "the mirror image below";
    EXPECT_GT(image.getPixelAt(50, 39).getAlpha(), image.getPixelAt(50, 30).getAlpha());
    EXPECT_EQ(MostAlpha(image, {0, 0, 40, 100}), 0) << "no horizontal fan";
}

TEST_F(RandomnessMarkerTest, ARangeInsideThePointDrawsNoFan)
{
    // 15 pixels in all is 7.5 to each side, less than the point's radius of 10, so nothing sticks
    // out.
    EXPECT_EQ(MostAlpha(Paint(0.15f, 0.0f), {0, 0, 100, 100}), 0) << "15 pixels against a point of 20";
    const juce::Image wide = Paint(0.5f, 0.0f);
    EXPECT_GT(wide.getPixelAt(39, 50).getAlpha(), 0);
    EXPECT_GT(wide.getPixelAt(60, 50).getAlpha(), 0);
}

TEST_F(RandomnessMarkerTest, TheEditedPointsFansAreBrighter)
{
    const int selected = Paint(0.0f, 0.5f, true).getPixelAt(50, 39).getAlpha();
    const int plain = Paint(0.0f, 0.5f, false).getPixelAt(50, 39).getAlpha();
    ASSERT_GT(plain, 0);
    // Both values come from the same pixel, so the fade cancels out and the quotient is that of
    // the two full strengths, about 1.67. The tolerance absorbs rounding to whole alpha steps.
    EXPECT_NEAR(static_cast<double>(selected) / plain, 127.0 / 76.0, 0.1);
}

TEST_F(RandomnessMarkerTest, APressOnAFanReachesThePointOrTheEditorBelow)
{
    auto editor = Read(kBase);
    editor->ShowRandomness(true);
    editor->mRandYs = {0.0f, 0.8f, 0.0f};
    Load(*editor);
    RandomnessMarker* marker = editor->GetMarker(1);
    ASSERT_NE(marker, nullptr);
    // Half of 100 is taken off the point's centre (200, 32), which gives 150 and -18: the marker
    // may reach outside the editor.
    EXPECT_EQ(marker->getBounds(), juce::Rectangle<int>(150, -18, 100, 100));
    // JUCE's getComponentAt finds nothing in a component that isn't visible.
    editor->setVisible(true);
    EXPECT_EQ(editor->getComponentAt(200, 32), editor->GetPoint(1));
    // 40 pixels to the right is inside the marker's bounds but beyond the point, so a marker that
    // took clicks would be returned here.
    EXPECT_EQ(editor->getComponentAt(240, 32), editor.get());
}
} // namespace EnvelopeTest
