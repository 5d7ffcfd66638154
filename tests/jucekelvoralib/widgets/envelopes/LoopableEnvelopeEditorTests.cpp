// The loopable envelope editor: pins dragged from point to point, the sustain and loop
// indices kept valid from either side, the sustain mark, and the band between the pins.
#include "BoundEnvelopeTestSupport.h"
#include "PixelChecks.h"

#include "jucekelvoralib/src/widgets/envelopes/LoopableMultipointEnvelopEditor.h"

namespace BoundEnvelopeTest
{
namespace
{
using Loopable = JuceKelvoraLib::LoopableMultipointEnvelopEditor;
using Pin = Loopable::LooperPin;

// Five points of six at x 0, 0.25 … 1, loop from 1 to 3, shown unless told.
class LoopableTest : public BoundFixture
{
protected:
    // Adds the parameters and then the widget, so a second call in one test clears the model
    // first. The list runs through the X and Y pairs, the five T values and the four roles.
    std::unique_ptr<Loopable> Make(bool shown = true, const std::string& attributes = "")
    {
        std::vector<std::string> names;
        for (int i = 1; i <= 6; ++i)
        {
            names.push_back("X" + std::to_string(i));
            names.push_back("Y" + std::to_string(i));
        }
        for (int j = 1; j < 6; ++j)
            names.push_back("T" + std::to_string(j));
        for (const char* role : {"EnvelopLastActivePointIndex", "E1 Sustain Point", "E1 Loop Start",
                                 "E1 Display Sust Point"})
            names.push_back(role);
        for (const std::string& name : names)
            Add(name, name[0] == 'T' ? 0.5f : 0.0f, 6);
        // Fills X1 to X5 with 0, 0.25, 0.5, 0.75 and 1. X6 stays at 0, beyond the last active
        // point.
        for (int i = 0; i < 5; ++i)
            Value("X" + std::to_string(i + 1)) = 0.25f * static_cast<float>(i);
        // Indices count from zero: 4 as the last active index means five points. The sustain point
        // doubles as the end of the loop.
        Value("EnvelopLastActivePointIndex") = Index(4);
        Value("E1 Sustain Point") = Index(3);
        Value("E1 Loop Start") = Index(1);
        // At 1 the editor is in loop mode and shows its pins; at 0 it marks the sustain point
        // instead.
        Value("E1 Display Sust Point") = shown ? 1.0f : 0.0f;
        return Build<Loopable>("<loopablemultisegment segment-color=\"FFFF8000\" max-points=\"6\" pin-color=\"FFFFFFFF\" " +
                                   attributes + ">" + Params(names) + "</loopablemultisegment>",
                               &Loopable::Create);
    }
    // An index as written: k / (N − 1), a little above so that the step reads back exactly.
    static float Index(int k) { return static_cast<float>(k) / 5.0f; }
    // Mouse positions are relative to the pin, so the distance is taken from its left edge: for a
    // pin at 100 and a target of 300 the mouse goes from 1 to 201. It is worked out before the
    // press, while the pin is still at its old place.
    static void DragPin(Pin& pin, int toX)
    {
        const juce::Point<float> down{1.0f, 1.0f};
        const juce::Point<float> to = down + juce::Point<float>(static_cast<float>(toX - pin.getX()), 0.0f);
        pin.mouseDown(EnvelopeTest::Event(pin, down, EnvelopeTest::kLeft, down));
        pin.mouseDrag(EnvelopeTest::Event(pin, to, EnvelopeTest::kLeft, down));
        pin.mouseUp(EnvelopeTest::Event(pin, to, EnvelopeTest::kLeft, down));
    }
    int Centre(Loopable& editor, int i) { return editor.PointCentre(i).x; }
};
} // namespace

// The start may come no closer than one point before the end, and the end no closer than one point
// before the last. Dropping the start pin on point 3 therefore leaves it at 2, which is written as
// 2 / 5 = 0.4.
TEST_F(LoopableTest, PinsStopShortOfEachOtherAndOfTheLastPoint)
{
    auto editor = Make();
    ASSERT_EQ(editor->GetLoopStart(), 1);
    ASSERT_EQ(editor->GetLoopEnd(), 3);
    EXPECT_EQ(editor->GetPin(Pin::kStart).getX(), Centre(*editor, 1)) << "the start pin's left edge on its point";
    EXPECT_EQ(editor->GetPin(Pin::kEnd).getRight(), Centre(*editor, 3));

    DragPin(editor->GetPin(Pin::kStart), Centre(*editor, 3));
    EXPECT_EQ(editor->GetLoopStart(), 2) << "one point before the end";
    EXPECT_EQ(Value("E1 Loop Start"), Index(2));
    DragPin(editor->GetPin(Pin::kEnd), 399);
    EXPECT_EQ(editor->GetLoopEnd(), 3) << "never the last point";

    // Make adds the same names again, so the old entries are removed first.
    mModel.mParams.clear();
    auto empty = Make(true, "support-empty-loop=\"1\"");
    // With empty loops supported the same drag may put the start on the end itself, 3 instead of
    // 2.
    DragPin(empty->GetPin(Pin::kStart), Centre(*empty, 3));
    EXPECT_EQ(empty->GetLoopStart(), 3);
    EXPECT_EQ(empty->GetLoopEnd(), 3);
}

TEST_F(LoopableTest, TheSustainParameterIsCorrectedAndMovesTheLoop)
{
    auto editor = Make();
    // Index 4 is the last of the five points, which can't be the sustain. The editor falls back to
    // 3 and writes that to the parameter, so model and display agree. The single write expected
    // below is the correction, not the change that caused it.
    Change(*editor, "E1 Sustain Point", Index(4));
    EXPECT_EQ(editor->GetLoopEnd(), 3);
    EXPECT_EQ(mModel.Writes(), (std::vector<std::string>{Write("E1 Sustain Point", Index(3))}));
    EXPECT_EQ(CountLogged("gui", "warning", "[MSEG] Pt 3"), 1);

    // Narrows the loop to 2 and 3, so that moving the end to 1 would put it before the start. The
    // start must then go to 0, one point before the new end.
    Change(*editor, "E1 Loop Start", Index(2));
    mModel.mJournal.clear();
    Change(*editor, "E1 Sustain Point", Index(1));
    EXPECT_EQ(editor->GetLoopEnd(), 1);
    EXPECT_EQ(editor->GetLoopStart(), 0) << "the start moves along";
    EXPECT_EQ(Value("E1 Loop Start"), 0.0f);

    Change(*editor, "E1 Sustain Point", Index(3));
    Change(*editor, "E1 Loop Start", Index(2));
    // One point before index 0 would be −1, so the start is held at 0.
    Change(*editor, "E1 Sustain Point", 0.0f);
    EXPECT_EQ(editor->GetLoopStart(), 0) << "never before the first point";
    EXPECT_EQ(Value("E1 Loop Start"), 0.0f);

    mModel.mParams.clear();
    // The same limit applies in sustain mode, where no loop is shown.
    auto sustain = Make(false);
    Change(*sustain, "E1 Sustain Point", Index(4));
    EXPECT_EQ(sustain->GetLoopEnd(), 3) << "the point before the last";
    EXPECT_EQ(Value("E1 Sustain Point"), Index(3));
}

// The click at x 50 falls between the first two points, so the new one takes index 1 and those
// behind it move up. The start goes from 1 to 2 and the end from 3 to 4, which keeps the loop on
// the same points. Both new indices must reach the parameters as well.
TEST_F(LoopableTest, InsertingAPointBeforeTheLoopShiftsBothIndices)
{
    auto editor = Make();
    editor->mouseDown(EnvelopeTest::Event(*editor, {50.0f, 100.0f}));
    editor->mouseUp(EnvelopeTest::Event(*editor, {50.0f, 100.0f}));
    ASSERT_EQ(editor->GetNbPoints(), 6);
    EXPECT_EQ(editor->GetLoopStart(), 2);
    EXPECT_EQ(editor->GetLoopEnd(), 4);
    EXPECT_EQ(Value("E1 Loop Start"), Index(2));
    EXPECT_EQ(Value("E1 Sustain Point"), Index(4));
}

TEST_F(LoopableTest, ADoubleClickMovesTheSustainOnlyInSustainModeAndOnAMiddlePoint)
{
    auto editor = Make(false);
    ASSERT_TRUE(editor->GetPoint(3)->IsDisplayImage()) << "the sustain point's mark";
    const auto doubleClick = [&](Loopable& e, int i) {
        JuceKelvoraLib::DraggablePoint& point = *e.GetPoint(i);
        // The handler is called directly on the point, in the point's own coordinates; the last
        // argument is the number of clicks.
        point.mouseDoubleClick(EnvelopeTest::Event(point, {5.0f, 5.0f}, EnvelopeTest::kLeft, {5.0f, 5.0f}, 2));
    };
    doubleClick(*editor, 2);
    EXPECT_EQ(editor->GetLoopEnd(), 2);
    EXPECT_TRUE(editor->GetPoint(2)->IsDisplayImage());
    EXPECT_FALSE(editor->GetPoint(3)->IsDisplayImage());
    EXPECT_EQ(Value("E1 Sustain Point"), Index(2));
    // The first and last points are refused, so the sustain stays on 2.
    for (const int end : {0, 4})
    {
        doubleClick(*editor, end);
        EXPECT_EQ(editor->GetLoopEnd(), 2) << end;
    }
    // Loop mode brings the pins up, and from here on a double click leaves the loop's end alone.
    Change(*editor, "E1 Display Sust Point", 1.0f);
    doubleClick(*editor, 1);
    EXPECT_EQ(editor->GetLoopEnd(), 2) << "loop mode";
    EXPECT_TRUE(editor->GetPin(Pin::kStart).isVisible());

    editor->SetStatus(1);
    // The parameter is already at 1, so it goes to 0 first to make the next line a real change
    // that updates the pins.
    Change(*editor, "E1 Display Sust Point", 0.0f);
    Change(*editor, "E1 Display Sust Point", 1.0f);
    EXPECT_FALSE(editor->GetPin(Pin::kStart).isVisible()) << "status 1 shows no pins";
}

// The colour has alpha 0x80, so full green over the black background comes out as about 0x80
// green. The loop runs from the point at x 0.25 to the one at 0.75; pixel 200 is between them and
// pixel 50 before them.
TEST_F(LoopableTest, TheBandBetweenThePinsIsTheLoopColour)
{
    auto editor = Make(true, "loop-color=\"8000FF00\"");
    juce::Image image(juce::Image::RGB, 400, 200, true);
    {
        // The inner scope ends the drawing before any pixel is read.
        juce::Graphics graphics(image);
        graphics.fillAll(juce::Colours::black);
        editor->paintEntireComponent(graphics, false);
    }
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(200, 80), juce::Colour(0, 0x80, 0), 3));
    EXPECT_EQ(image.getPixelAt(50, 80), juce::Colour(0xFF000000)) << "outside the loop";
}
// A point's outline takes the segment colour unless the layout gives it a highlight colour,
// white included.
TEST_F(LoopableTest, APointsOutlineIsItsHighlightOrTheSegmentColour)
{
    const struct
    {
        const char* mAttributes;
        juce::Colour mOutline;
    } cases[] = {
        {"", juce::Colour(0xFFFF8000u)},
        {"hl-color=\"FFFFFFFF\"", juce::Colour(0xFFFFFFFFu)},
    };
    for (const auto& test : cases)
    {
        // A square has a straight left side, which the middle row is sure to cross.
        auto editor = Make(true, std::string("pt-shape=\"square\" ") + test.mAttributes);
        juce::Component* point = editor->GetPoint(2);
        ASSERT_NE(point, nullptr);
        // A point this wide leaves at least two pixels in the left half of the row to look at.
        ASSERT_GT(point->getWidth(), 4);
        juce::Image image(juce::Image::RGB, point->getWidth(), point->getHeight(), true);
        {
            juce::Graphics graphics(image);
            graphics.fillAll(juce::Colours::black);
            point->paintEntireComponent(graphics, false);
        }
        // The brightest pixel of the middle row's left half is on the square's left side.
        const int row = point->getHeight() / 2;
        // Starting from the background colour, the loop keeps the pixel with the largest channel
        // sum. Soft edge pixels are mixed with black and so are darker than the outline itself:
        // the segment colour adds up to 255 + 128 + 0 = 383, white to 765.
        juce::Colour brightest = juce::Colours::black;
        for (int x = 0; x < point->getWidth() / 2; ++x)
        {
            const juce::Colour seen = image.getPixelAt(x, row);
            if (seen.getRed() + seen.getGreen() + seen.getBlue() >
                brightest.getRed() + brightest.getGreen() + brightest.getBlue())
                brightest = seen;
        }
        EXPECT_TRUE(PixelChecks::NearColour(brightest, test.mOutline, 12)) << test.mAttributes;
    }
}
} // namespace BoundEnvelopeTest
