// The ADSR editor: point places from the parameters, the display statuses, and drags that
// write times and levels inside one edit gesture per parameter.
#include "FixedEnvelopeTestSupport.h"

#include "PixelChecks.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/widgets/envelopes/ADSREnvelope.h"

#include <algorithm>
#include <functional>

// A namespace of its own: these names meet other test files in one unity batch.
namespace ADSREnvelopeTests
{
using FixedEnvelopeTest::CallSlot;
using FixedEnvelopeTest::Event;
using FixedEnvelopeTest::kLeft;
using FixedEnvelopeTest::kShift;
using FixedEnvelopeTest::SignalRecorder;
using JuceKelvoraLib::ADSREnvelope;
using JuceKelvoraLib::DraggablePoint;

// Drives an ADSR editor through its parameters, slots and mouse events, and compares point
// positions, curve elements, pixels, written values and signals with numbers worked out by hand.
// The fixture first adds the four required parameters at 0.5; a test changes or adds parameters,
// then builds an editor, which reads them as it is made. Point 0 is the start, 1 the delay, 2 the
// attack's peak, 3 the sustain and 4 the end of the release. Drags go the other way: mouse events
// on a point end as parameter writes and gestures in the model's log.
const juce::Colour kBlack(0xFF000000u);
const juce::Colour kGreen(0xFF00FF00u);
const juce::Colour kRed(0xFFFF0000u);

// Turns a throwing call into its message, so a refusal can be compared as text. Only exceptions
// derived from std::exception are caught; a call that returns normally gives "no error".
std::string ErrorOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "no error";
}

class ADSRTest : public FixedEnvelopeTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        mWidgetName = "Env";
        // The order matters: the shift drag test expects the parameter id 1 for attack and 2 for
        // decay.
        for (const char* name : {"attack", "decay", "sustain", "release"})
            Add(name, 0.5f);
    }
    // The element with its attributes; the four required roles, then the extra roles given.
    std::unique_ptr<ADSREnvelope> Make(const std::string& attributes, std::vector<std::string> extra = {}, int w = 300,
                                       int h = 150)
    {
        // Each role is bound to a parameter of the same name, so an extra role must have been
        // added to the model under that name before.
        std::vector<std::pair<std::string, std::string>> titled;
        for (const char* name : {"attack", "decay", "sustain", "release"})
            titled.emplace_back(name, name);
        for (const std::string& name : extra)
            titled.emplace_back(name, name);
        // Qualified because this class's own Make hides the fixture's. The three colours are pure
        // green, black and red, so a single channel of a pixel tells which one was drawn.
        auto editor = Fixture::Make<ADSREnvelope>(
            R"(<adsrenvelope fg-color="FF00FF00" bg-color="FF000000" hl-color="FFFF0000" )" + attributes + ">" +
                Params(titled) + "</adsrenvelope>",
            &ADSREnvelope::Create, w, h);
        editor->setVisible(true);
        return editor;
    }
    static juce::Point<int> Centre(const ADSREnvelope& editor, int i) { return editor.PointCentre(i); }
    // A press on the point's centre, a drag by the offset and, unless told, the release.
    static void DragPoint(DraggablePoint& point, juce::Point<float> offset, int mods = kLeft, bool release = true)
    {
        const juce::Point<float> centre = point.getLocalBounds().getCentre().toFloat();
        // The press position goes along with every event, so the drag's distance is counted from
        // the point's centre.
        point.mouseDown(Event(point, centre, mods, centre));
        point.mouseDrag(Event(point, centre + offset, mods, centre));
        // Without the release the gesture stays open, which lets a test look at the log in the
        // middle of a drag or end it in another way.
        if (release)
            point.mouseUp(Event(point, centre + offset, mods, centre));
    }
};

// 300 × 150 without delay: three segments of at most 100 px, levels over 150 − 32 px.
TEST_F(ADSRTest, PointCentresFollowTheTimesAndLevels)
{
    auto editor = Make("");
    EXPECT_EQ(editor->GetReferenceHeight(), 150);
    EXPECT_EQ(editor->GetPoint(2)->getWidth(), 64);
    // The time 0.5 takes half of a 100 px segment, x 50. A full level rises 150 - 32 = 118 px, up
    // to y 32.
    EXPECT_EQ(Centre(*editor, 2), juce::Point<int>(50, 32)) << "an unbound peak: half a point below the top";
    // x is 50 + 50, and the sustain of 0.5 gives 150 - 0.5 * 118 = 91.
    EXPECT_EQ(Centre(*editor, 3), juce::Point<int>(100, 91));
    EXPECT_EQ(Centre(*editor, 4), juce::Point<int>(150, 150)) << "an unbound release level: the bottom edge";
    EXPECT_EQ(Centre(*editor, 0), juce::Point<int>(0, 150));
    EXPECT_FALSE(editor->GetPoint(0)->isVisible());
    EXPECT_FALSE(editor->GetPoint(1)->isVisible()) << "no delay point without delay";

    Add("delay", 0.5f);
    auto delayed = Make("", {"delay"});
    EXPECT_TRUE(delayed->GetPoint(1)->isVisible());
    // Half of 75 is 37.5, cut to 37. Each width is cut before it is added, so the next points
    // stand at 74, 111 and 148 and not at 75, 112 and 150.
    EXPECT_EQ(Centre(*delayed, 1).x, 37) << "four segments of 75 px";
    EXPECT_EQ(Centre(*delayed, 2).x, 74);
    EXPECT_EQ(Centre(*delayed, 3).x, 111);
    EXPECT_EQ(Centre(*delayed, 4).x, 148);
}

// A margin of 20 in 300 × 150: the envelope lives in the 260 × 110 box inside it, levels
// spanning its whole height, so a hovered point (0.6 of 64 px) stays inside the editor at the
// ends and at full level; a drag reads positions in that box.
TEST_F(ADSRTest, AMarginInsetsTheEnvelopeAndItsLevelsSpanTheInsetHeight)
{
    // A full sustain puts point 3 on the top edge of the box, the place where a hovered point
    // would be cut off first.
    Param("sustain").mValue = 1.0f;
    auto editor = Make(R"(margin="20" linear-time="0")");
    EXPECT_EQ(editor->GetDrawingArea(), juce::Rectangle<int>(20, 20, 260, 110));
    EXPECT_EQ(Centre(*editor, 0), juce::Point<int>(20, 130)) << "the start on the box's bottom left";
    // A third of 260 is 86.67 px, and half of it is cut to 43; the following points add 43 each,
    // giving 86 and 129.
    EXPECT_EQ(Centre(*editor, 2), juce::Point<int>(20 + 43, 20)) << "an unbound peak on the box's top edge";
    EXPECT_EQ(Centre(*editor, 3), juce::Point<int>(20 + 86, 20)) << "a full sustain there too";
    EXPECT_EQ(Centre(*editor, 4), juce::Point<int>(20 + 129, 130));
    for (int point = 2; point <= 4; ++point)
    {
        // 0.6 of 64 is 38.4, so the radius of 19.2 just fits into the margin of 20.
        const float radius = editor->GetPoint(point)->GetHoverDiameter() / 2.0f;
        EXPECT_TRUE(editor->getLocalBounds().toFloat().contains(
            juce::Rectangle<float>(2 * radius, 2 * radius).withCentre(Centre(*editor, point).toFloat())))
            << point;
    }
    EXPECT_TRUE(editor->GetDrawingArea().toFloat().contains(editor->BuildCurve().getBounds()));

    // The sustain point dropped 55 px down and 26 px right: half the level, 0.8 of a stage.
    DragPoint(*editor->GetPoint(3), {26, 55});
    // 55 px is half of the box's 110 px, so the full sustain falls to 0.5 and the point comes to
    // rest at 20 + 55 = 75.
    EXPECT_NEAR(Value("sustain"), 0.5f, 1e-6f);
    // The decay is the distance from point 2 to the drop, 86 + 26 - 43 = 69 px, divided by the
    // segment of 260 / 3 px: about 0.796.
    EXPECT_NEAR(Value("decay"), (86.0f + 26.0f - 43.0f) * 3.0f / 260.0f, 1e-6f);
    EXPECT_EQ(Centre(*editor, 3).y, 75);

    // Without a margin the levels keep half a point free at the top.
    auto plain = Make("");
    EXPECT_EQ(plain->GetMargin(), 0);
    EXPECT_EQ(plain->GetDrawingArea(), plain->getLocalBounds());
    // Here the same sustain of 0.5 spans 118 px instead of the whole height: 150 - 59 = 91.
    EXPECT_EQ(Centre(*plain, 3).y, 150 - static_cast<int>(0.5f * (150 - 32)));
}

TEST_F(ADSRTest, SegmentWidthsOfTheSustainLineRatesAndLinearTime)
{
    for (const char* name : {"attack", "decay", "release"})
        Param(name).mValue = 1.0f;
    auto line = Make(R"(sustain-style="line" sustain-size="1")");
    EXPECT_FLOAT_EQ(line->GetSustainWidth(), 100.0f) << "W / N";
    // The line takes 100 of the 300 px and leaves 200 / 3 = 66.67 for each stage, cut to 66. The
    // last point then stands at 132 + 100 + 66 = 298.
    EXPECT_EQ(Centre(*line, 2).x, 66) << "(W − W/N) / N at most";
    EXPECT_EQ(Centre(*line, 3).x, 132);
    EXPECT_EQ(Centre(*line, 4).x, 132 + 166) << "the sustain line before the release";

    Param("decay").mValue = 0.0f;
    auto rates = Make(R"(using-rates="1")");
    // With rates a stage is 1 - value of its segment wide: the attack of 1 takes 0 px and the
    // decay of 0 takes all 100.
    EXPECT_EQ(Centre(*rates, 2).x, 0) << "a rate of 1: no width";
    EXPECT_EQ(Centre(*rates, 3).x, 100) << "a rate of 0: the widest";

    // An exponential time: half the largest plain value takes half the segment with linear
    // time, whatever its knob position.
    const MappingTools::PotardMapping curve(4, -1, 1.0f, 5000.0f, 7.6f, 0.5f);
    // A straight mapping from 1 to 5000 has its middle at 2500.5. Unless the curve is well away
    // from that, linear and positional times would place the point alike and the checks below
    // could not tell them apart.
    ASSERT_GT(std::fabs(curve.ToPlain(0.5f) - 2500.5f), 100.0f) << "the mapping must be a curve";
    // The knob position whose plain value is half of the largest one, found by going to plain
    // values and back.
    const float half = curve.ToNormalized(curve.ToPlain(1.0f) / 2.0f);
    Param("attack") = {"attack", half, curve, 0};
    auto linear = Make(R"(linear-time="1")");
    // One pixel of tolerance, because the conversion there and back may fall just short of 50
    // before it is cut to a whole pixel.
    EXPECT_NEAR(Centre(*linear, 2).x, 50, 1);
    auto positional = Make(R"(linear-time="0")");
    EXPECT_EQ(Centre(*positional, 2).x, static_cast<int>(100.0f * half));
}

TEST_F(ADSRTest, ACurvedSegmentGetsAPointPerColumnAndNoneBelowOnePixel)
{
    Add("att_curve", 0.5f);
    Add("rel_curve", 0.5f);
    // Counts every path element, the start included, so a curve drawn column by column can be told
    // from a single straight line.
    const auto elements = [](const juce::Path& path) {
        int count = 0;
        for (juce::Path::Iterator it(path); it.next();)
            ++count;
        return count;
    };
    // 0.3 of a 100 px segment is 30 px, hence 30 elements for the curved attack.
    Param("attack").mValue = 0.3f;
    auto curved = Make("", {"att_curve"});
    // Start, the hidden delay point, 30 columns of attack, decay and release.
    EXPECT_EQ(elements(curved->BuildCurve()), 1 + 1 + 30 + 1 + 1);

    // 301 wide with a sustain line of 100.33 px: a release of 0.8 px ends 0.67 px after the line.
    Param("attack").mValue = 0.5f;
    // The stage width is (301 - 100.33) / 3 = 66.89 px, so this value makes the release 0.8 px
    // wide. Points 2 and 3 are cut to 33 and 66; the last one is 66 + 100.33 + 0.8, cut to 167.
    Param("release").mValue = 0.8f / ((301.0f - 301.0f / 3.0f) / 3.0f);
    auto tiny = Make(R"(sustain-style="line" sustain-size="1")", {"rel_curve"}, 301, 150);
    const juce::Path path = tiny->BuildCurve();
    // The start, the hidden delay point, the attack, the decay and the sustain line make five; a
    // sixth would be the release. The path therefore ends at 66 + 100.33, the end of the sustain
    // line.
    EXPECT_EQ(elements(path), 1 + 1 + 1 + 1 + 1 + 0) << "the sub-pixel release adds nothing";
    EXPECT_EQ(path.getCurrentPosition(), juce::Point<float>(Centre(*tiny, 3).x + tiny->GetSustainWidth(),
                                                            static_cast<float>(Centre(*tiny, 3).y)));
}

TEST_F(ADSRTest, TheReferenceHeightIsTheFirstNonZeroHeightAndTallerEditorsStillLayOut)
{
    auto editor = Make("", {}, 300, 72);
    // The first layout, at 72, has fixed the reference height; growing to 96 moves the points
    // while their size stays at its limit.
    editor->setSize(300, 96);
    EXPECT_EQ(editor->GetPoint(2)->getWidth(), 64) << "held at 64";
    EXPECT_EQ(Centre(*editor, 2), juce::Point<int>(50, 32));
    // The levels span 96 - 32 = 64 px, and half of that is 32.
    EXPECT_EQ(Centre(*editor, 3), juce::Point<int>(100, 96 - 32));
    EXPECT_EQ(Centre(*editor, 4).y, 96);

    // Collapsed while loading: laid out at height 0 first.
    const UITest::Xml element("<adsrenvelope x=\"0\" y=\"0\" w=\"300\" h=\"150\">" +
                              Params({{"attack", "attack"}, {"decay", "decay"}, {"sustain", "sustain"},
                                      {"release", "release"}}) +
                              "</adsrenvelope>");
    // Created by hand so that the height of 0 is already set when UpdateAfterChildrenLoading runs.
    std::unique_ptr<ADSREnvelope> collapsed(ADSREnvelope::Create(element.Root(), "Env", Shared()));
    collapsed->setBounds(0, 0, 300, 0);
    collapsed->UpdateAfterChildrenLoading();
    EXPECT_EQ(collapsed->GetReferenceHeight(), 0);
    EXPECT_EQ(collapsed->GetPoint(2)->getWidth(), 0);
    // The first height that is not 0 becomes the reference, and the points land where an editor
    // loaded at 150 has them.
    collapsed->setSize(300, 150);
    EXPECT_EQ(collapsed->GetReferenceHeight(), 150);
    EXPECT_EQ(collapsed->GetPoint(2)->getWidth(), 64);
    EXPECT_EQ(Centre(*collapsed, 3), juce::Point<int>(100, 91));
}

TEST_F(ADSRTest, StatusesSetStackingPointsColoursAndFill)
{
    const juce::Colour defaultColour(0x4C6551D0u);
    // One row per status; 7 stands for an unknown number and looks like 0. The colours are those
    // painted over the black background, and an empty one means no fill.
    const struct
    {
        int mStatus;
        bool mFront;
        bool mPoints;
        juce::Colour mCurve;
        juce::Colour mFill;
    } cases[] = {
        {0, false, false, defaultColour, juce::Colour()},
        {1, true, false, kGreen.withAlpha(static_cast<juce::uint8>(0x4C)), kGreen.withAlpha(static_cast<juce::uint8>(0x33))},
        {2, true, false, kRed.withAlpha(static_cast<juce::uint8>(0x99)), kRed.withAlpha(static_cast<juce::uint8>(0x33))},
        {3, true, true, kGreen, kGreen.withAlpha(static_cast<juce::uint8>(0x19))},
        {7, false, false, defaultColour, juce::Colour()},
    };
    for (const auto& c : cases)
    {
        juce::Component parent;
        parent.setSize(300, 150);
        // The glow is off because it would tint the pixels compared below.
        auto editor = Make(R"(draw-glow="0")");
        juce::Component sibling;
        parent.addAndMakeVisible(*editor);
        parent.addAndMakeVisible(sibling);
        // 7 keeps the order: the editor stays behind the sibling added after it.
        editor->SetStatus(c.mStatus);
        // The editor was added first and starts at index 0. Index 1 means that the status brought
        // it in front of its sibling.
        EXPECT_EQ(parent.getIndexOfChildComponent(editor.get()), c.mFront ? 1 : 0) << c.mStatus;
        for (int i = 2; i <= 4; ++i)
            EXPECT_EQ(editor->GetPoint(i)->isVisible(), c.mPoints) << c.mStatus << " point " << i;
        EXPECT_FALSE(editor->GetPoint(0)->isVisible());
        const juce::Point<int> p3 = Centre(*editor, 3);
        // Hidden points must not catch the mouse either: the centre of point 3 is hit only in the
        // status that shows the points.
        EXPECT_EQ(editor->hitTest(p3.x, p3.y), c.mPoints) << c.mStatus;
        EXPECT_FALSE(editor->hitTest(280, 10)) << "outside the points nothing is hit";

        // Taken out of the parent, so the picture is of the editor alone.
        parent.removeChildComponent(editor.get());
        const juce::Image image = Snapshot(*editor);
        // Above the decay line (from (50, 32) to (100, 91)) but inside its stroke, and deep in the fill.
        EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(75, 60), kBlack.overlaidWith(c.mCurve), 2))
            << c.mStatus << ": " << image.getPixelAt(75, 60).toDisplayString(true);
        EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(75, 140), kBlack.overlaidWith(c.mFill), 2))
            << c.mStatus << ": " << image.getPixelAt(75, 140).toDisplayString(true);
    }
}

TEST_F(ADSRTest, PrettyAlphaFillsWithAGradientThatFadesAtNineTenths)
{
    auto editor = Make(R"(draw-glow="0" pretty-alpha="1")");
    const juce::Image image = Snapshot(*editor);
    // The fill's alpha runs from 0x4C at the top down to 0 at 0.9 * 150 = 135. At y 100 that
    // leaves 76 * (1 - 0.74), about 20, and pure green over black shows the alpha as the green
    // value.
    const float at100 = 0x4C * (1.0f - 100.0f / 135.0f);
    EXPECT_NEAR(image.getPixelAt(75, 100).getGreen(), at100, 3);
    EXPECT_NEAR(image.getPixelAt(75, 140).getGreen(), 0, 1) << "below 0.9 H";
}

TEST_F(ADSRTest, TheStatusSlotReachesTheEditorOfTheNextIndexOnly)
{
    auto first = Make(R"(index="1")");
    auto unnumbered = Make("");
    EXPECT_EQ(unnumbered->GetIndex(), -1);
    // Sends index 0 with status 1 to both editors. The one numbered 1 takes it, while the one
    // without a number keeps its starting status of 3.
    for (ADSREnvelope* editor : {first.get(), unnumbered.get()})
        CallSlot<void(int, int)>(*editor, "adsrenvelope_status", 0, 1);
    EXPECT_EQ(first->GetStatus(), 1);
    EXPECT_EQ(unnumbered->GetStatus(), 3);
    // Index 1 means the editor numbered 2, so this one keeps its status.
    CallSlot<void(int, int)>(*first, "adsrenvelope_status", 1, 2);
    EXPECT_EQ(first->GetStatus(), 1) << "the envelope after it";
}

// A value written through the attribute table changes the drawing: a longer sustain line
// reaches where the release fell before.
TEST_F(ADSRTest, ASustainSizeSetThroughTheAttributeTableLengthensTheDrawnLine)
{
    auto editor = Make(R"(draw-glow="0" sustain-style="line" sustain-size="0.5")");
    // The brightest green at the sustain level, 75 px after the sustain point (past its disc).
    const auto greenAtSustainLevel = [&editor] {
        const juce::Image image = Snapshot(*editor);
        const juce::Point<int> sustain = Centre(*editor, 3);
        int green = 0;
        // Looks at three rows, so the result does not hang on the exact row the line's stroke
        // falls on.
        for (int y = sustain.y - 1; y <= sustain.y + 1; ++y)
            green = std::max(green, static_cast<int>(image.getPixelAt(sustain.x + 75, y).getGreen()));
        return green;
    };
    // The line ends at 50 px and the release after it is about 41 px wide, so 75 px after the
    // point it has sunk well below the sustain level.
    EXPECT_FLOAT_EQ(editor->GetSustainWidth(), 50.0f);
    EXPECT_LT(greenAtSustainLevel(), 0x40) << "the release has fallen away from the level there";

    editor->GetAttributesMap().GetEntry("sustain-size").mSetter(*editor, JuceKelvoraLib::AttributeValue(1.0));
    // The setter only writes the value; laying out again is what gives the sustain line its new
    // width.
    editor->resized();
    EXPECT_FLOAT_EQ(editor->GetSustainWidth(), 100.0f);
    EXPECT_GT(greenAtSustainLevel(), 0xA0) << "the sustain line runs on there";
}

TEST_F(ADSRTest, PressingAPointWritesTheEditedPointAndItsSignal)
{
    // Four steps number the points from the delay as 0 to the release as 3, stored as thirds:
    // point 3 has index 2 and is written as 2 / 3.
    Add("edited_point", 0.0f, {}, 4);
    auto editor = Make("", {"edited_point"});
    SignalRecorder signals;
    signals.Int(*editor, "DiscreteParameterValueChanged");
    DragPoint(*editor->GetPoint(3), {0, 0});
    EXPECT_FLOAT_EQ(Value("edited_point"), 0.6666667f);
    DragPoint(*editor->GetPoint(4), {0, 0});
    EXPECT_EQ(Value("edited_point"), 1.0f) << "three thirds stay at 1";
    // One signal for each press; the drag by nothing and the release add none.
    EXPECT_EQ(signals.mCalls,
              (std::vector<std::string>{"DiscreteParameterValueChanged(2)", "DiscreteParameterValueChanged(3)"}));
}

TEST_F(ADSRTest, ShiftDragStopsAtTheNextPointOrTheSegmentsMaximumAndKeepsTheNextPoint)
{
    const uint32_t attack = 1, decay = 2;
    // With a peak parameter bound, the drag also writes a level, which makes it the third signal.
    const uint32_t peak = Add("peak", 1.0f);
    const struct
    {
        float mDecay;
        float mAttackAfter;
        float mDecayAfter;
        int mP2;
    } cases[] = {
        {0.5f, 0.7f, 0.0f, 70},  // stops on P3 at 70
        {1.0f, 1.0f, 0.2f, 100}, // stops where the attack reaches E = 100
    };
    for (const auto& c : cases)
    {
        // The case before has written both values, so they are set again before the next editor
        // reads them.
        Param("attack").mValue = 0.2f;
        Param("decay").mValue = c.mDecay;
        auto editor = Make(R"(shift-drag-enable="1")", {"peak"});
        const juce::Point<int> p3 = Centre(*editor, 3);
        SignalRecorder signals;
        signals.IntFloat(*editor, "ParameterValueChangedWithParamId");
        // 200 px is farther than either limit allows. In the first case point 3 stands at 20 + 50
        // = 70 and stops the drag there; in the second it stands at 120, so the attack reaches its
        // full 100 px first.
        DragPoint(*editor->GetPoint(2), {200, 0}, kLeft | kShift);
        EXPECT_FLOAT_EQ(Value("attack"), c.mAttackAfter);
        EXPECT_NEAR(Value("decay"), c.mDecayAfter, 1e-6f);
        // The sum of both times stays the same, 0.7 in the first case and 1.2 in the second, which
        // is what holds point 3 in place.
        EXPECT_NEAR(c.mAttackAfter - 0.2f, c.mDecay - Value("decay"), 1e-6f) << "decay shrinks as the attack grows";
        EXPECT_EQ(Centre(*editor, 2).x, c.mP2);
        EXPECT_EQ(Centre(*editor, 3), p3) << "P3 does not move";
        ASSERT_EQ(signals.mCalls.size(), 3u);
        // rfind with position 0 tests whether the text starts this way; the value after the id is
        // left open.
        EXPECT_EQ(signals.mCalls[0].rfind("ParameterValueChangedWithParamId(" + std::to_string(attack) + ",", 0), 0u);
        EXPECT_EQ(signals.mCalls[1].rfind("ParameterValueChangedWithParamId(" + std::to_string(decay) + ",", 0), 0u);
        EXPECT_EQ(signals.mCalls[2].rfind("ParameterValueChangedWithParamId(" + std::to_string(peak) + ",", 0), 0u);
    }
}

TEST_F(ADSRTest, EveryDragIsOneGesturePerParameterWritten)
{
    // With every optional role bound, each of the four movable points writes both a time and a
    // level.
    for (const char* name : {"delay", "initialPeak", "peak", "releaseLevel"})
        Add(name, 0.5f);
    const std::vector<std::string> extra{"delay", "initialPeak", "peak", "releaseLevel"};
    const struct
    {
        int mPoint;
        const char* mTime;
        const char* mLevel;
    } cases[] = {{1, "delay", "initialPeak"}, {2, "attack", "peak"}, {3, "decay", "sustain"}, {4, "release", "releaseLevel"}};
    for (const auto& c : cases)
    {
        Model().mLog.clear();
        auto editor = Make("", extra);
        DragPoint(*editor->GetPoint(c.mPoint), {5, -5}, kLeft, false);
        // A second move within the same press, to show that no second begin follows. {32, 32} is
        // the centre of the 64 px point.
        editor->GetPoint(c.mPoint)->mouseDrag(Event(*editor->GetPoint(c.mPoint), {40, 20}, kLeft, {32, 32}));
        const std::string time = c.mTime, level = c.mLevel;
        EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin " + time, "begin " + level})) << c.mPoint;
        EXPECT_FALSE(Model().Writes().empty());
        // The release ends both gestures, in the order in which they were begun.
        editor->GetPoint(c.mPoint)->mouseUp(Event(*editor->GetPoint(c.mPoint), {40, 20}, kLeft, {32, 32}));
        EXPECT_EQ(Model().Gestures(),
                  (std::vector<std::string>{"begin " + time, "begin " + level, "end " + time, "end " + level}))
            << c.mPoint;
    }

    // Cut short by the editor going away, or by disabling it.
    Model().mLog.clear();
    auto destroyed = Make("", extra);
    DragPoint(*destroyed->GetPoint(3), {5, -5}, kLeft, false);
    // The button is still held here. Going away has to end both gestures, or they would stay open
    // in the model.
    destroyed.reset();
    EXPECT_EQ(Model().Gestures(),
              (std::vector<std::string>{"begin decay", "begin sustain", "end decay", "end sustain"}));
    Model().mLog.clear();
    auto disabled = Make("", extra);
    DragPoint(*disabled->GetPoint(2), {5, -5}, kLeft, false);
    // Disabling in the middle of a drag has the same effect, without waiting for the mouse to be
    // released.
    disabled->setEnabled(false);
    EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin attack", "begin peak", "end attack", "end peak"}));
}

TEST_F(ADSRTest, AFailedWriteInADragIsLoggedAndClosesTheGestures)
{
    auto editor = Make("");
    // The write fails after both gestures have begun, so the sustain must be ended too although
    // the failure was the decay's.
    Param("decay").mThrows = true;
    // The exception must not leave the mouse handler. No release follows, so the two ends in the
    // log come from handling the failure.
    EXPECT_NO_THROW(DragPoint(*editor->GetPoint(3), {5, -5}, kLeft, false));
    EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin decay", "begin sustain", "end decay", "end sustain"}));
    EXPECT_EQ(GuiErrorsWith("Env OnPointDragged: write refused"), 1);
}

TEST_F(ADSRTest, APlayingStagePutsTheDotOnItsSegment)
{
    // Five stage values 0 … 4 without delay; the position halfway.
    Add("feedback_current_phase", 0.0f, {}, 5);
    Add("feedback_phase_position", 0.5f);
    const std::vector<std::string> extra{"feedback_current_phase", "feedback_phase_position"};
    const struct
    {
        int mStage;
        bool mDot;
        juce::Point<float> mCentre;
    } cases[] = {
        {0, false, {}},
        {1, true, {25.0f, 91.0f}},    // attack: from P1 (0, 150) to P2 (50, 32)
        {2, true, {75.0f, 61.5f}},    // decay: P2 to P3 (100, 91)
        {3, true, {100.0f, 91.0f}},   // sustain: on P3
        {4, true, {125.0f, 120.5f}},  // release: P3 to P4 (150, 150)
    };
    for (const auto& c : cases)
    {
        // Five stage values are spread evenly over 0 to 1, so stage 2, for example, is stored as
        // 0.5.
        Param("feedback_current_phase").mValue = static_cast<float>(c.mStage) / 4.0f;
        auto editor = Make("", extra);
        juce::Rectangle<float> dot;
        // Asserted, because the rectangle is read only in cases where a dot was reported.
        ASSERT_EQ(editor->PhaseDot(dot), c.mDot) << c.mStage;
        if (c.mDot)
        {
            // Halfway along a stage is the middle between its two points: for the decay, (50 +
            // 100) / 2 = 75 and (32 + 91) / 2 = 61.5.
            EXPECT_NEAR(dot.getCentreX(), c.mCentre.x, 0.01f) << c.mStage;
            EXPECT_NEAR(dot.getCentreY(), c.mCentre.y, 0.01f) << c.mStage;
            // 0.4 of the point's 64 px.
            EXPECT_NEAR(dot.getWidth(), 25.6f, 0.01f);
        }
    }
}

TEST_F(ADSRTest, TheLastPointPositionAtTheLeftEdgeIsSentAsThreeTenths)
{
    // With no time in any stage all points gather at x 0, the left edge, where the signal still
    // carries 0.3.
    for (const char* name : {"attack", "decay", "release"})
        Param(name).mValue = 0.0f;
    juce::Component parent;
    parent.setSize(300, 150);
    auto editor = Make("");
    parent.addAndMakeVisible(*editor);
    SignalRecorder signals;
    signals.Double(*editor, "SendLastPtPosition");
    CallSlot<void()>(*editor, "LastPtPositionAsked");
    EXPECT_EQ(signals.mCalls, std::vector<std::string>{"SendLastPtPosition(0.3)"});
    EXPECT_EQ(editor->GetAutoZoomValue(), 0.0f);
    // Leaves the parent before the editor is destroyed.
    parent.removeChildComponent(editor.get());
}

TEST_F(ADSRTest, ARequiredParameterOrAnOversizedSustainLineIsRefused)
{
    // Calls the fixture's Make directly, because this class's own would bind all four required
    // roles.
    auto without = [&](const std::string& attributes, const std::vector<std::pair<std::string, std::string>>& params) {
        return ErrorOf([&] {
            Fixture::Make<ADSREnvelope>("<adsrenvelope " + attributes + ">" + Params(params) + "</adsrenvelope>",
                                        &ADSREnvelope::Create, 300, 150);
        });
    };
    EXPECT_EQ(without("", {{"attack", "attack"}, {"decay", "decay"}, {"release", "release"}})
                  .rfind("Env: Missing required parameter .", 0),
              0u);
    const std::vector<std::pair<std::string, std::string>> all{
        {"attack", "attack"}, {"decay", "decay"}, {"sustain", "sustain"}, {"release", "release"}};
    // The size counts in thirds of the width here, so 3 would take all 300 px and leave none for
    // the stages. A negative size is refused with the same message.
    for (const char* size : {"3", "-0.5", "7"})
        EXPECT_NE(without(std::string(R"(sustain-style="line" sustain-size=")") + size + "\"", all).find("too big"),
                  std::string::npos)
            << size;
    // 2.9 thirds are 290 px, which leaves 10 px for the three stages and is accepted.
    EXPECT_EQ(without(R"(sustain-style="line" sustain-size="2.9")", all), "no error");
}
} // namespace ADSREnvelopeTests
