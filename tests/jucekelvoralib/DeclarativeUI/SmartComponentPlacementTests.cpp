// Images by role and children placed relative to their parent.

#include "SmartComponentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SmartTest
{
namespace
{
// The number goes in front of the extension: index 3 turns "a/b.c/knob.png" into
// "a/b.c/knob3.png", so the size read is 12 by 7 and not the 8 by 8 of the file that was set. The
// dot in the directory "b.c" must not be taken for the start of the extension. A role that was not
// set returns false.
TEST_F(SmartComponentTest, IndexedImageSizeReadsTheNumberedFile)
{
    WritePng("a/b.c/knob.png", 8, 8, juce::Colours::red);
    WritePng("a/b.c/knob3.png", 12, 7, juce::Colours::red);
    SmartComponent component("c");
    ASSERT_TRUE(component.SetImage("image", "a/b.c/knob.png", true));
    int width = 0;
    int height = 0;
    ASSERT_TRUE(component.GetIndexedImageFileSize("image", 3, width, height));
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 7);
    EXPECT_FALSE(component.GetIndexedImageFileSize("other", 3, width, height));
}

// The width of 40 is positive and stays, while the height of 0 is replaced by the image's 17. The
// position is left alone, and a role without an image changes nothing.
TEST_F(SmartComponentTest, SizeFromImageKeepsAPositiveSideAndTakesTheOther)
{
    WritePng("img.png", 30, 17, juce::Colours::red);
    SmartComponent component("c");
    component.setBounds(5, 6, 40, 0);
    ASSERT_TRUE(component.SetImage("bg-image", "img.png", true));
    component.SetSizeFromImage("bg-image");
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(5, 6, 40, 17));
    component.SetSizeFromImage("missing-role");
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(5, 6, 40, 17));
}

TEST_F(SmartComponentTest, AMissingImageKeepsTheOldRole)
{
    WritePng("one.png", 2, 2, juce::Colours::red);
    SmartComponent component("c");
    ASSERT_TRUE(component.SetImage("bg-image", "one.png", true));
    const std::string before = component.GetImagePath("bg-image");
    // A failed load returns false and leaves the role's earlier path in place. An empty path
    // counts as a failure here too, not as a request to remove the image.
    EXPECT_FALSE(component.SetImage("bg-image", "nowhere.png", false));
    EXPECT_FALSE(component.SetImage("bg-image", "", false));
    EXPECT_EQ(component.GetImagePath("bg-image"), before);
    // A failed load must not leave an empty entry behind for a role that did not exist before.
    EXPECT_FALSE(component.SetImage("new-role", "nowhere.png", false));
    EXPECT_FALSE(component.HasImage("new-role"));
    // Two roles on one file: removing one leaves the other.
    ASSERT_TRUE(component.SetImage("bg-image-hover", "one.png", true));
    component.RemoveImage("bg-image");
    EXPECT_TRUE(component.HasImage("bg-image-hover"));
    EXPECT_TRUE(component.GetImage("bg-image-hover").isValid());
    EXPECT_FALSE(component.GetImage("bg-image").isValid());
}

TEST_F(SmartComponentTest, ImageStripsAreFoundByTheirFirstFrame)
{
    // No "strip.png" exists, only the numbered frames, so the strip is found by its first frame,
    // strip1.png. Frames count from 1: index 2 gives the blue strip2.png.
    WritePng("strip1.png", 3, 3, juce::Colours::red);
    WritePng("strip2.png", 3, 3, juce::Colours::blue);
    SmartComponent component("c");
    EXPECT_FALSE(component.SetImageStrip("image", "nostrip.png"));
    ASSERT_TRUE(component.SetImageStrip("image", "strip.png"));
    EXPECT_EQ(Pixel(component.GetImageFromStrip("image", 2), 1, 1), 0xFF0000FFu);
}

struct SChild
{
    SmartComponent* parent;
    SmartComponent* child;
};

// The parent gets its size before the child is recorded, because the child's fractions are taken
// from the parent's size at that moment. The child comes from a plain new and belongs to the
// parent once AddChildWithRelativeBounds has run; addAndMakeVisible alone takes no ownership.
SChild MakeParentWithChild(SmartComponent& parent, int pw, int ph, juce::Rectangle<int> bounds, int mode = 1)
{
    parent.setSize(pw, ph);
    auto* child = new SmartComponent("child");
    child->setBounds(bounds);
    child->SetPlacementMode(mode);
    parent.addAndMakeVisible(child);
    parent.AddChildWithRelativeBounds(child);
    return {&parent, child};
}

TEST_F(SmartComponentTest, ChildrenArePlacedByTheirMode)
{
    // The parent grows from 100 by 200 to 200 by 400. Mode 1 keeps the fractions: x is 10/100 of
    // 200, so 20, and the height is 40/200 of 400, so 80. Modes 0 and 2 give the starting bounds
    // back here, and mode 3 halves them without regard to the parent's growth.
    const struct
    {
        int mode;
        juce::Rectangle<int> start;
        juce::Rectangle<int> expected;
    } cases[] = {
        {1, {10, 20, 30, 40}, {20, 40, 60, 80}},
        {2, {10, 20, 30, 40}, {10, 20, 30, 40}}, // scale 1 without an OpenGL render state
        {3, {10, 20, 30, 40}, {5, 10, 15, 20}},
        {0, {10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const auto& c : cases)
    {
        SmartComponent parent("p");
        const SChild made = MakeParentWithChild(parent, 100, 200, c.start, c.mode);
        parent.setSize(200, 400);
        EXPECT_EQ(made.child->getBounds(), c.expected) << "mode " << c.mode;
    }
}

TEST_F(SmartComponentTest, FractionsRoundHalfUp)
{
    // 25 of 100 at a width of 42 is 10.5 and rounds up to 11. 1049 of 10000 at a width of 100 is
    // 10.49 and must give 10; rounding it first to 10.5 and then again would wrongly give 11.
    const struct
    {
        int parentWidth;
        int childX;
        int newWidth;
        int expectedX;
    } cases[] = {{100, 25, 42, 11}, {10000, 1049, 100, 10}};
    for (const auto& c : cases)
    {
        SmartComponent parent("p");
        const SChild made = MakeParentWithChild(parent, c.parentWidth, 100, {c.childX, 0, 10, 10});
        parent.setSize(c.newWidth, 100);
        EXPECT_EQ(made.child->getX(), c.expectedX) << c.childX << " of " << c.parentWidth;
    }
}

// A parent without a size would mean a division by zero, so the fractions are recorded as 0. The
// child's own 30 by 40 is then lost: when the parent grows to 100 by 100, the child lands at zero
// size in the corner until it is recorded again.
TEST_F(SmartComponentTest, AZeroSizedParentRecordsZeroFractions)
{
    SmartComponent parent("p");
    const SChild made = MakeParentWithChild(parent, 0, 0, {10, 20, 30, 40});
    const auto* entry = parent.FindRelativeEntry(made.child);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mFx, 0.0);
    EXPECT_EQ(entry->mFh, 0.0);
    parent.setSize(100, 100);
    EXPECT_EQ(made.child->getBounds(), juce::Rectangle<int>(0, 0, 0, 0));
}

// The new x would be 2000000000 / 100 * 400, or 8000000000, which an int cannot hold, so it stops
// at 1073741824. Each side is limited on its own: the width still scales normally from 10 to 40.
TEST_F(SmartComponentTest, AChildCarriedBeyondAnIntStopsAtItsRange)
{
    SmartComponent parent("p");
    const SChild made = MakeParentWithChild(parent, 100, 100, {2000000000, 0, 10, 10});
    parent.setSize(400, 100);
    EXPECT_EQ(made.child->getX(), 1 << 30);
    EXPECT_EQ(made.child->getWidth(), 40);
}

TEST_F(SmartComponentTest, RotationTurnsAboutTheCentreAndZeroRestores)
{
    SmartComponent component("c");
    component.setSize(100, 50);
    component.SetRotation(90);
    // The transform is read after a layout pass, both for the turn and for the return to zero.
    component.LayoutChildren();
    const juce::AffineTransform turned = component.getTransform();
    float x = 50;
    float y = 25;
    turned.transformPoint(x, y);
    EXPECT_NEAR(x, 50, 1e-4);
    EXPECT_NEAR(y, 25, 1e-4);
    // The middle of the right edge lies 50 to the right of the centre (50, 25). A quarter turn
    // puts it 50 below, at (50, 75), which is clockwise on screen because y grows downwards.
    float cx = 100;
    float cy = 25;
    turned.transformPoint(cx, cy);
    EXPECT_NEAR(cx, 50, 1e-4);
    EXPECT_NEAR(cy, 75, 1e-4);
    component.SetRotation(0);
    component.LayoutChildren();
    EXPECT_TRUE(component.getTransform().isIdentity());
}

// The second add replaces the recorded fractions instead of adding an entry. The new bounds give
// 50/100 and 20/100, so a parent of 200 places the child at 100 with a size of 40; the first
// record would have given 20 and 20.
TEST_F(SmartComponentTest, AChildAddedTwiceIsOwnedOnceAndReRecorded)
{
    SmartComponent parent("p");
    const SChild made = MakeParentWithChild(parent, 100, 100, {10, 10, 10, 10});
    made.child->setBounds(50, 50, 20, 20);
    parent.AddChildWithRelativeBounds(made.child);
    EXPECT_EQ(parent.GetRelativeChildCount(), 1u);
    parent.setSize(200, 200);
    EXPECT_EQ(made.child->getBounds(), juce::Rectangle<int>(100, 100, 40, 40));
}

// Taking a child hands its ownership to the caller, so a second take by the same name finds
// nothing. The inner scope destroys the parent first, and the bounds are read afterwards to show
// that the child outlived it.
TEST_F(SmartComponentTest, TakenChildrenLeaveTheListAndSurviveTheParent)
{
    std::unique_ptr<SmartComponent> taken;
    {
        SmartComponent parent("p");
        MakeParentWithChild(parent, 100, 100, {1, 2, 3, 4});
        taken.reset(parent.TakeChildWithRelativeBounds("child"));
        EXPECT_EQ(parent.TakeChildWithRelativeBounds("child"), nullptr);
        EXPECT_EQ(parent.GetRelativeChildCount(), 0u);
    }
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getBounds(), juce::Rectangle<int>(1, 2, 3, 4));
}

TEST_F(SmartComponentTest, MovedChildIsReRecordedInItsNearestSmartParent)
{
    SmartComponent parent("p");
    const SChild made = MakeParentWithChild(parent, 100, 100, {0, 0, 10, 10});
    made.child->setBounds(30, 40, 10, 10);
    // Moving a child does not by itself serve as a new record. The static call finds the parent
    // from the child and stores 30/100 and 40/100, which a parent of 50 turns into 15 and 20. With
    // the old fractions the child would go back to 0, 0.
    SmartComponent::UpdateRelativeBounds(made.child);
    parent.setSize(50, 50);
    EXPECT_EQ(made.child->getBounds(), juce::Rectangle<int>(15, 20, 5, 5));
}
} // namespace
} // namespace SmartTest
