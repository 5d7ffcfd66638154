// The envelope's curve and its bend handles: tension and bend, where a handle sits, how a
// drag bends the segment, the pointer during a drag, and the curve's and handles' pixels.
#include "EnvelopeEditorTestSupport.h"

#include "PixelChecks.h"

#include <cmath>

namespace EnvelopeTest
{
using PixelChecks::NearColour;
using Segment = IMultiPointEnvelopeEditor::BendableSegment;

namespace
{
// Without the glow the stroke stands alone above the fill, which lets StrokeTop find it by
// brightness.
constexpr const char* kFlat = R"(segment-color="FFFF8000" max-points="4" draw-glow="0")";

class EnvelopeCurveTest : public EditorFixture
{
protected:
    // Three points make two segments, so two tensions are given. On the 400 × 200 editor the curve
    // runs from (0, 168) up to (200, 32) and down to (400, 168).
    std::unique_ptr<RecordingEditor> MakeWith(std::vector<float> tensions, const std::string& attributes = kBase)
    {
        auto editor = Read(attributes);
        Load(*editor, {0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f}, std::move(tensions));
        return editor;
    }
    // Vertical drag of the handle in one-pixel steps, released at the end.
    static void DragHandle(Segment& handle, int pixels, int mods = kLeft)
    {
        const juce::Point<float> centre = handle.getLocalBounds().getCentre().toFloat();
        handle.mouseDown(Event(handle, centre, mods, centre));
        // The sign gives the direction and the loop compares magnitudes, so one loop serves both
        // ways. With 0 pixels no drag is sent, just the press and the release.
        const int step = pixels < 0 ? -1 : 1;
        for (int y = step; std::abs(y) <= std::abs(pixels); y += step)
            handle.mouseDrag(Event(handle, centre + juce::Point<float>(0, static_cast<float>(y)), mods, centre));
        handle.mouseUp(Event(handle, centre + juce::Point<float>(0, static_cast<float>(pixels)), mods, centre));
    }
    // The editor's own painting over black.
    static juce::Image OnBlack(RecordingEditor& editor, juce::Rectangle<int> clip = {})
    {
        juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        juce::Graphics graphics(image);
        // On an opaque black ground a translucent colour shows as a darker one, so its alpha can
        // be read from red, green and blue. The fill comes before the clip, so pixels outside the
        // clip are black too.
        graphics.fillAll(juce::Colours::black);
        if (!clip.isEmpty())
            graphics.reduceClipRegion(clip);
        // The curve is painted directly, without the child components, so no handle or point
        // covers the pixels under test.
        editor.PaintCurve(graphics);
        return image;
    }
    // The first opaque stroke pixel from the top of the column.
    static int StrokeTop(const juce::Image& image, int x)
    {
        // The fill reaches a red of about 76 and stays far below 240, so just the stroke passes. A
        // column without a stroke gives -1.
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y).getRed() > 240)
                return y;
        return -1;
    }
};
} // namespace

TEST_F(EnvelopeCurveTest, TensionAndBendConvert)
{
    // Bend is 20 × tension - 10: 0.75 gives 5, and a tension of 0.5 is a straight segment.
    const struct
    {
        float mTension;
        float mBend;
    } cases[] = {{0.5f, 0.0f}, {1.0f, 10.0f}, {0.0f, -10.0f}, {0.75f, 5.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MakeWith({c.mTension, 0.5f})->GetSegment(0)->GetBend(), c.mBend) << c.mTension;

    auto editor = MakeWith({0.5f, 0.5f});
    // Setting the bend changes the handle; UpdateSegmentTension then carries it back into the
    // editor's tension, (-5 + 10) / 20 = 0.25.
    editor->GetSegment(0)->SetBend(-5.0f);
    editor->UpdateSegmentTension(0);
    EXPECT_FLOAT_EQ(editor->GetTension(0), 0.25f);
}

TEST_F(EnvelopeCurveTest, AHandleSitsOnTheCurveHalfwayBetweenItsPoints)
{
    auto straight = MakeWith({0.5f, 0.5f});
    // The middle of (0, 168) and (200, 32) is (100, 100). Taking off half of the 26 × 38 handle
    // gives (87, 81).
    EXPECT_EQ(straight->GetSegment(0)->getBounds(), juce::Rectangle<int>(87, 81, 26, 38));

    // Bent: the handle's middle is the curve at u = 0.5.
    auto bent = MakeWith({0.8f, 0.5f});
    // Tension 0.8 is a bend of 6. Halfway along, the curve has risen by only about 0.047 of the
    // 136 pixels, which puts the middle near 161.5. The tolerance covers rounding to whole pixels.
    const float b = 6.0f;
    const float expected = 168.0f + (32.0f - 168.0f) * std::expm1(0.5f * b) / std::expm1(b);
    EXPECT_NEAR(bent->GetSegment(0)->getBounds().getCentreY(), expected, 1.0f);

    auto editor = Read(std::string(kBase) + R"( constrained-last-point="0")");
    Load(*editor, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.8f, 0.5f});
    // The shared x is 0, so half of the handle lies left of the editor. The 0.8 tension does not
    // move it off the middle row, 100.
    EXPECT_EQ(editor->GetSegment(0)->getBounds(), juce::Rectangle<int>(-13, 81, 26, 38))
        << "two points at the same x: the vertical middle";
    // A segment without width has to be a plain line to the second point at (0, 32), so the path
    // is searched for one.
    bool vertical = false;
    for (juce::Path::Iterator it(editor->GetCurve()); it.next();)
        vertical = vertical || (it.elementType == juce::Path::Iterator::lineTo && it.x1 == 0.0f && it.y1 == 32.0f);
    EXPECT_TRUE(vertical);
}

TEST_F(EnvelopeCurveTest, AboutAHundredAndTwentyPixelsBendAStraightSegmentFully)
{
    for (const int direction : {1, -1})
    {
        // The bend grows exponentially with the distance, at about 0.02 a pixel: 100 pixels give
        // expm1(2), about 6.4, and 120 give expm1(2.4), about 10.
        auto shortDrag = MakeWith({0.5f, 0.5f});
        DragHandle(*shortDrag->GetSegment(0), 100 * direction);
        EXPECT_LT(std::abs(shortDrag->GetSegment(0)->GetBend()), 10.0f) << direction;

        auto editor = MakeWith({0.5f, 0.5f});
        // 125 pixels go past the limit, so the bend must be held at exactly 10 or -10. Dragging
        // down gives the positive bend on this rising segment.
        DragHandle(*editor->GetSegment(0), 125 * direction);
        EXPECT_FLOAT_EQ(editor->GetSegment(0)->GetBend(), 10.0f * static_cast<float>(direction));
        EXPECT_FLOAT_EQ(editor->GetTension(0), direction > 0 ? 1.0f : 0.0f);
        EXPECT_EQ(editor->mSent.back(), "SendSegmentTension(0)");
    }
    auto fine = MakeWith({0.5f, 0.5f});
    // 120 pixels at 0.002 each make 0.24, and expm1(0.24) is about 0.27.
    DragHandle(*fine->GetSegment(0), 120, kRight);
    EXPECT_NEAR(fine->GetSegment(0)->GetBend(), std::expm1(0.24f), 1e-3f) << "the popup modifier drags ten times finer";
}

TEST_F(EnvelopeCurveTest, DraggingUpBendsTheDrawnCurveUpOnRisingAndFallingSegments)
{
    // Segment 0 rises (x = 100 at its middle), segment 1 falls (x = 300).
    for (const int segment : {0, 1})
    {
        const int column = segment == 0 ? 100 : 300;
        auto editor = MakeWith({0.5f, 0.5f}, kFlat);
        const int before = StrokeTop(OnBlack(*editor), column);
        // Upwards means a negative bend on a rising segment and a positive one on a falling
        // segment, so the drawn pixels are compared and not the bend's sign.
        DragHandle(*editor->GetSegment(segment), -30);
        const int after = StrokeTop(OnBlack(*editor), column);
        // The row must be a real one and not StrokeTop's -1, or the comparison below would mean
        // nothing.
        EXPECT_GT(before, 0);
        EXPECT_LT(after, before - 10) << "segment " << segment;
    }
}

TEST_F(EnvelopeCurveTest, ADoubleClickStraightensTheSegment)
{
    auto editor = MakeWith({0.9f, 0.5f});
    Segment& handle = *editor->GetSegment(0);
    handle.mouseDoubleClick(Event(handle, {13, 19}, kLeft, {13, 19}, 2));
    EXPECT_FLOAT_EQ(editor->GetTension(0), 0.5f);
    EXPECT_FLOAT_EQ(handle.GetBend(), 0.0f);
    EXPECT_EQ(handle.getBounds(), juce::Rectangle<int>(87, 81, 26, 38));
    // The whole list is compared, so the double click has to send the tension exactly once and
    // nothing else.
    EXPECT_EQ(editor->mSent, std::vector<std::string>{"SendSegmentTension(0)"});
}

TEST_F(EnvelopeCurveTest, ThePointerMovesFreelyDuringTheDragAndComesBackOntoTheHandle)
{
    auto editor = MakeWith({0.5f, 0.5f});
    Segment& handle = *editor->GetSegment(0);
    handle.mouseDown(Event(handle, {13, 19}, kLeft, {13, 19}));
    EXPECT_EQ(mPort.mSteps, std::vector<std::string>{"unbounded on"});
    handle.mouseDrag(Event(handle, {13, 29}, kLeft, {13, 19}));
    // Read after the drag, because the handle moves with the bent curve, and the pointer must land
    // where it is now.
    const juce::Point<int> centre = handle.getBounds().getCentre();
    handle.mouseUp(Event(handle, {13, 29}, kLeft, {13, 19}));
    // The order matters: unbounded movement ends first, then the pointer is placed.
    EXPECT_EQ(mPort.mSteps, (std::vector<std::string>{"unbounded on", "unbounded off", "move"}));
    ASSERT_EQ(mPort.mMoves.size(), 1u);
    EXPECT_EQ(mPort.mMoves[0], editor->localPointToGlobal(centre).toFloat());
}

TEST_F(EnvelopeCurveTest, AHandleIsTwoBrightenedTrianglesWithAGap)
{
    auto editor = MakeWith({0.5f, 0.5f}, R"(segment-color="FF0080FF" max-points="4")");
    const juce::Image image = Snapshot(*editor->GetSegment(0));
    // Each channel goes towards 255 by the factor 1.4: 0 becomes 72, 128 becomes 164, and 255
    // stays.
    const juce::Colour brightened(static_cast<juce::uint8>(255 - 255 / 1.4), static_cast<juce::uint8>(255 - 127 / 1.4),
                                  static_cast<juce::uint8>(255));
    // One pixel in each triangle, above and below the gap at row 19. 0x7F is half alpha.
    for (const juce::Point<int> at : {juce::Point<int>(13, 7), juce::Point<int>(13, 30)})
    {
        EXPECT_NEAR(image.getPixelAt(at.x, at.y).getAlpha(), 0x7F, 1) << at.toString();
        EXPECT_TRUE(NearColour(image.getPixelAt(at.x, at.y), brightened, 2)) << at.toString();
    }
    EXPECT_EQ(image.getPixelAt(13, 19).getAlpha(), 0);
}

TEST_F(EnvelopeCurveTest, TheCurveIsStrokedAndFilledDownToTheBottom)
{
    auto editor = MakeWith({0.5f, 0.5f}, kFlat);
    const juce::Image image = OnBlack(*editor);
    // A quarter of the way up the first line, 168 - 136 × 50 / 200 is 134.
    EXPECT_TRUE(NearColour(image.getPixelAt(50, 134), juce::Colour(0xFFFF8000u), 2)) << "on the first line";
    EXPECT_TRUE(NearColour(image.getPixelAt(200, 150), juce::Colour(76, 38, 0), 2)) << "the fill at alpha 76";
    EXPECT_TRUE(NearColour(image.getPixelAt(200, 10), juce::Colours::black, 0)) << "above the apex";

    auto pretty = MakeWith({0.5f, 0.5f}, std::string(kFlat) + R"( draw-alpha="1" pretty-alpha="1")");
    // The fade ends at row 180, so row 150 has 0.3 × (1 - 150 / 180) = 0.05 of the orange left,
    // about (13, 6, 0), and row 190 has none.
    const juce::Image faded = OnBlack(*pretty);
    // 0.3 of orange at the top fading to nothing at 0.9 of the height.
    EXPECT_TRUE(NearColour(faded.getPixelAt(200, 150), juce::Colour(13, 6, 0), 2));
    EXPECT_TRUE(NearColour(faded.getPixelAt(200, 190), juce::Colours::black, 0));
}

TEST_F(EnvelopeCurveTest, AnEqualCurveIsNotStoredAgain)
{
    auto editor = MakeWith({0.5f, 0.5f});
    const int revision = editor->GetCurveRevision();
    // Both calls work out the same curve, so the revision must stand still. Moving the apex
    // afterwards shows that it does count real changes.
    editor->RebuildCurve();
    editor->UpdateSegment(0);
    EXPECT_EQ(editor->GetCurveRevision(), revision);
    editor->MovePoint(220, 40, 1, false, false);
    EXPECT_GT(editor->GetCurveRevision(), revision);
}

TEST_F(EnvelopeCurveTest, AClippedPaintDrawsTheSamePixelsStillClosedToTheBaseLine)
{
    for (const char* attributes : {kBase, kFlat})
    {
        auto editor = MakeWith({0.9f, 0.2f}, attributes);
        const juce::Rectangle<int> clip(100, 0, 50, 200);
        const juce::Image whole = OnBlack(*editor);
        const juce::Image clipped = OnBlack(*editor, clip);
        int worst = 0;
        for (int y = clip.getY(); y < clip.getBottom(); ++y)
            // The rasteriser antialiases a clip's last column a little differently whatever
            // the path: the columns before it are compared.
            for (int x = clip.getX(); x < clip.getRight() - 1; ++x)
            {
                const juce::Colour a = whole.getPixelAt(x, y);
                const juce::Colour b = clipped.getPixelAt(x, y);
                // The ground is opaque, so comparing the three colour channels is enough.
                const int d = std::max({std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                                  std::abs(a.getBlue() - b.getBlue())});
                worst = std::max(worst, d);
            }
        EXPECT_LE(worst, 2) << attributes;
        // Just above the bottom edge, inside the clip: a clipped path not closed down to the base
        // line would leave this pixel black.
        EXPECT_TRUE(NearColour(clipped.getPixelAt(125, 198), juce::Colour(76, 38, 0), 2)) << attributes;
    }
}
} // namespace EnvelopeTest
