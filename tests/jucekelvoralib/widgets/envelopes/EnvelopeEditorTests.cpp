// The five-point envelope editor: which painted point a press takes, drags at the chosen
// precision, the locked end level, the release switch, and its refused layouts.
#include "FixedEnvelopeTestSupport.h"

#include "jucekelvoralib/src/widgets/curves/ModulationCurve.h"
#include "jucekelvoralib/src/widgets/envelopes/EnvelopeEditor.h"
#include "jucekelvoralib/src/widgets/envelopes/EnvelopeMixer.h"

#include <functional>
#include <utility>

// A namespace of its own: these names meet other test files in one unity batch.
namespace EnvelopeEditorTests
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using FixedEnvelopeTest::Event;
using FixedEnvelopeTest::kCtrl;
using FixedEnvelopeTest::kLeft;
using FixedEnvelopeTest::kRight;
using JuceKelvoraLib::EnvelopeEditor;

// The order matters twice: SetUp pairs these names with its values by index, and Element lists
// them in this order from the front. A count of 10 therefore leaves out just "switch".
const char* const kNames[] = {"l0", "d1", "l1", "d2", "l2", "d3", "l3", "rel", "l4", "rel2", "switch"};

// 429 × 106: display x is at pixel (x + 0.05) × 100, display y at (1.03 − y) × 100.
class EnvelopeEditorTest : public FixedEnvelopeTest::Fixture
{
protected:
    // The levels are stored as they are, while each time is the distance from the point before.
    // The x positions are therefore running sums: 0.5, then 0.5 + 0.5 = 1, then 1 + 0.5 = 1.5. The
    // release starts at the end of the sustain, 1.7 + 0.5 = 2.2. The alternative release of 0.8
    // takes effect once "switch" is on.
    void SetUp() override
    {
        Fixture::SetUp();
        // The widget's name opens the messages that the refusal and logging tests compare, so a
        // change here must be made there too.
        mWidgetName = "Env5";
        // Points (0, 0), (0.5, 1), (1, 0.5), (1.5, 0.5), sustain to 1.7, (2.2, 0).
        const float values[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.8f, 0.0f};
        for (size_t i = 0; i < 11; ++i)
            Add(kNames[i], values[i]);
    }
    // Each parameter's title equals its name. The attributes go in unescaped, so a test passes
    // them as finished XML.
    static std::string Element(const std::string& attributes, size_t count = 11)
    {
        std::vector<std::pair<std::string, std::string>> listed;
        for (size_t i = 0; i < count; ++i)
            listed.emplace_back(kNames[i], kNames[i]);
        return "<envelopeeditor line-color=\"FFFFFFFF\" " + attributes + ">" + Params(listed) + "</envelopeeditor>";
    }
    // Builds from the parameters as they stand. Tests that need another starting shape write
    // Param(...).mValue before this call, because such a direct write tells no view about the
    // change.
    std::unique_ptr<EnvelopeEditor> Make(const std::string& attributes = "")
    {
        return Fixture::Make<EnvelopeEditor>(Element(attributes), &EnvelopeEditor::Create, 429, 106);
    }
    // Returns the exception's text, or "no error" when the widget could be built, so that a test
    // can compare both outcomes as strings.
    std::string ErrorOf(const std::string& xml)
    {
        try
        {
            Fixture::Make<EnvelopeEditor>(xml, &EnvelopeEditor::Create, 429, 106);
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return "no error";
    }
    // Turns display coordinates into pixels, with y running upwards. Display (0.5, 1) gives x (0.5
    // + 0.05) × 100 = 55 and y (1.03 − 1) × 100 = 3.
    static juce::Point<float> At(float x, float y) { return {(x + 0.05f) * 100.0f, (1.03f - y) * 100.0f}; }
    // Press at one display point, drag to another (optionally with other modifiers), release.
    static void Drag(EnvelopeEditor& editor, juce::Point<float> from, juce::Point<float> to, int pressMods = kLeft,
                     int dragMods = kLeft)
    {
        // All three events carry the same press position. Event derives its moved flag from it, so
        // a drag from a point to itself counts as a click without movement.
        editor.mouseDown(Event(editor, At(from.x, from.y), pressMods, At(from.x, from.y)));
        editor.mouseDrag(Event(editor, At(to.x, to.y), dragMods, At(from.x, from.y)));
        editor.mouseUp(Event(editor, At(to.x, to.y), dragMods, At(from.x, from.y)));
    }
};

// The press at (0.5, 0.5) is half a display unit, 50 pixels, from both (0.5, 1) and (1, 0.5), the
// nearest points. The empty log rules out an opened gesture as well as a write.
TEST_F(EnvelopeEditorTest, APressFarFromEveryPointStartsNothing)
{
    auto editor = Make();
    Drag(*editor, {0.5f, 0.5f}, {0.8f, 0.2f});
    EXPECT_EQ(editor->GetDraggedPoint(), -1);
    EXPECT_TRUE(Model().mLog.empty());
}

// The first point has a level but no time, so it opens one gesture; the others open two. The time
// comes before the level both when the gestures begin and when they end, so they are not closed in
// reverse order.
TEST_F(EnvelopeEditorTest, EachPointsGestureBracketsItsTimeAndLevel)
{
    const struct
    {
        juce::Point<float> mPoint;
        std::vector<std::string> mNames;
    } cases[] = {
        {{0.0f, 0.0f}, {"l0"}},         {{0.5f, 1.0f}, {"d1", "l1"}}, {{1.0f, 0.5f}, {"d2", "l2"}},
        {{1.5f, 0.5f}, {"d3", "l3"}},   {{2.2f, 0.0f}, {"rel", "l4"}},
    };
    for (const auto& c : cases)
    {
        // Every case gets a new editor and an empty log, so gestures of the previous point can't
        // leak into the comparison.
        auto editor = Make();
        Model().mLog.clear();
        Drag(*editor, c.mPoint, c.mPoint);
        std::vector<std::string> expected;
        for (const std::string& name : c.mNames)
            expected.push_back("begin " + name);
        for (const std::string& name : c.mNames)
            expected.push_back("end " + name);
        // Gestures() leaves the "set" lines out, so this holds whether or not a drag without
        // movement writes values.
        EXPECT_EQ(Model().Gestures(), expected) << c.mNames.front();
    }
}

TEST_F(EnvelopeEditorTest, OfTwoPointsAtOnePlaceTheLowerNumberedIsTaken)
{
    // With no time between them and the same level, point 2 lands on point 1 at (0.5 + 0, 1).
    Param("d2").mValue = 0.0f;
    Param("l2").mValue = 1.0f;
    auto editor = Make();
    ASSERT_EQ(editor->PointAt(1), editor->PointAt(2));
    editor->mouseDown(Event(*editor, At(0.5f, 1.0f), kLeft, At(0.5f, 1.0f)));
    // GetDraggedPoint counts from one, while PointAt counts from zero, hence 2 for the point that
    // PointAt(1) returns. No point is −1.
    EXPECT_EQ(editor->GetDraggedPoint(), 2) << "point 1";
}

// The mouse moves 0.3 to the right and 0.2 up. The horizontal part is dropped altogether: there is
// one write, to the level, and x is compared exactly with 0.
TEST_F(EnvelopeEditorTest, TheFirstPointMovesOnlyVertically)
{
    auto editor = Make();
    Drag(*editor, {0.0f, 0.0f}, {0.3f, 0.2f});
    EXPECT_EQ(Model().Writes().size(), 1u);
    EXPECT_NEAR(Value("l0"), 0.2f, 1e-5f);
    EXPECT_EQ(editor->PointAt(0).x, 0.0f);
}

// Precision is settled by the press. Moving 0.2 gives 0.5 + 0.2 = 0.7 at the normal rate and 0.5 +
// 0.2 / 5 = 0.54 at the fine one. In the last case ctrl arrives with the drag event, too late to
// change the rate.
TEST_F(EnvelopeEditorTest, ControlOrTheRightButtonAtThePressMakesTheWholeDragFiveTimesFiner)
{
    const struct
    {
        const char* mWhat;
        int mPress;
        int mDrag;
        float mFactor;
    } cases[] = {
        {"left", kLeft, kLeft, 1.0f},
        {"ctrl at the press", kLeft | kCtrl, kLeft | kCtrl, 5.0f},
        {"right button", kRight, kRight, 5.0f},
        {"ctrl pressed later", kLeft, kLeft | kCtrl, 1.0f},
    };
    for (const auto& c : cases)
    {
        // The previous case has moved this point, so both values go back to 0.5 before a new
        // editor reads them.
        Param("d2").mValue = 0.5f;
        Param("l2").mValue = 0.5f;
        auto editor = Make();
        Drag(*editor, {1.0f, 0.5f}, {1.2f, 0.7f}, c.mPress, c.mDrag);
        EXPECT_NEAR(Value("d2"), 0.5f + 0.2f / c.mFactor, 1e-4f) << c.mWhat;
        EXPECT_NEAR(Value("l2"), 0.5f + 0.2f / c.mFactor, 1e-4f) << c.mWhat;
    }
}

TEST_F(EnvelopeEditorTest, ALockedLastPointKeepsItsLevel)
{
    auto editor = Make(R"(y5-locked="1")");
    Drag(*editor, {2.2f, 0.0f}, {2.3f, 0.6f});
    EXPECT_EQ(Value("l4"), 0.0f);
    EXPECT_NEAR(Value("rel"), 0.6f, 1e-4f);
}

// The last point now stands at 1.7 + 0.8 = 2.5. Dragging it to 2.6 must leave 2.6 − 1.7 = 0.9 in
// "rel2", and the gestures must name "rel2" as well, since that is the parameter being written.
TEST_F(EnvelopeEditorTest, WithTheReleaseSwitchOnTheLastPointFollowsTheMouseThroughTheAlternativeRelease)
{
    Param("switch").mValue = 1.0f;
    auto editor = Make();
    ASSERT_NEAR(editor->PointAt(4).x, 1.7f + 0.8f, 1e-5f);
    Drag(*editor, {2.5f, 0.0f}, {2.6f, 0.3f});
    EXPECT_NEAR(Value("rel2"), 0.9f, 1e-4f);
    EXPECT_EQ(Value("rel"), 0.5f) << "the hidden release stays";
    EXPECT_NEAR(editor->PointAt(4).x, 2.6f, 1e-4f);
    EXPECT_NEAR(editor->PointAt(4).y, 0.3f, 1e-4f);
    EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin rel2", "begin l4", "end rel2", "end l4"}));
}

// The controller throws before it stores or logs anything. The editor has to catch that inside
// mouseDrag and still close both gestures, or the begin lines would stay without their ends.
TEST_F(EnvelopeEditorTest, AFailedWriteInADragIsLoggedAndEndsTheGestures)
{
    auto editor = Make();
    Param("d2").mThrows = true;
    EXPECT_NO_THROW(Drag(*editor, {1.0f, 0.5f}, {1.2f, 0.7f}));
    EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin d2", "begin l2", "end d2", "end l2"}));
    // One drag event is sent, so one error line is expected. Its text joins the widget's name, the
    // handler and the exception's message.
    EXPECT_EQ(GuiErrorsWith("Env5 mouseDrag: write refused"), 1);
    EXPECT_EQ(editor->GetDraggedPoint(), -1);
}

// The values are zero, text without a number, zero for the fine rate, and a number beyond the
// range of a 32-bit int. The shared prefix covers both attribute names, as
// "mouse-precision-finetune" starts with it too.
TEST_F(EnvelopeEditorTest, AZeroPrecisionOrAShortListIsRefused)
{
    for (const char* precision : {R"(mouse-precision="0")", R"(mouse-precision="none")",
                                  R"(mouse-precision-finetune="0")", R"(mouse-precision="99999999999")"})
    {
        const std::string error = ErrorOf(Element(precision));
        // Searching backwards from position 0 can match at the start of the text alone, so this is
        // a "starts with" check.
        EXPECT_EQ(error.rfind("Env5: mouse-precision", 0), 0u) << precision << ": " << error;
    }
    EXPECT_EQ(ErrorOf(Element(R"(mouse-precision="2abc")")), "no error") << "leading digits";
    EXPECT_EQ(ErrorOf(Element("", 10)).rfind("Env5: Envelope editor - Wrong number of parameters", 0), 0u);
}
// What a listener of the widget hears, in order.
class HeardEvents : public JuceKelvoraLib::DeclarativeUI::ISmartComponentListener
{
public:
    HeardEvents() : ISmartComponentListener("heard") {}
    void onSmartComponentClicked(UI::SmartComponent*, const juce::MouseEvent&) override { mHeard.push_back("clicked"); }
    void onSmartComponentMouseDown(UI::SmartComponent*, const juce::MouseEvent&) override
    {
        mHeard.push_back("mouse down");
    }
    void onSmartComponentMouseUp(UI::SmartComponent*, const juce::MouseEvent&) override { mHeard.push_back("mouse up"); }
    // Hands over what was heard and leaves the list empty, so each check sees the calls since the
    // previous one.
    std::vector<std::string> Take() { return std::exchange(mHeard, {}); }

private:
    std::vector<std::string> mHeard;
};

// The three editors report a press as the click and a release as a release only.
TEST_F(EnvelopeEditorTest, APressIsTheClickAndAReleaseIsNoSecondClick)
{
    // These values put all five mixer points at the middle of the square, and they serve the curve
    // as well. The envelope editor uses the parameters that SetUp has added.
    for (const char* name : {"X0", "Y0", "X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4", "start", "cx", "cy", "end"})
        Add(name, 0.5f);
    std::vector<std::pair<std::string, std::string>> points, curve;
    for (int k = 0; k < 5; ++k)
        for (const char* axis : {"X", "Y"})
            points.emplace_back(axis + std::to_string(k), axis + std::to_string(k));
    for (const char* name : {"start", "cx", "cy", "end"})
        curve.emplace_back(name, name);
    // The widgets are built inside the loop, one at a time. The lambdas refer to the local lists,
    // which outlive the calls.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<UI::SmartComponent>()>>> widgets = {
        {"envelope editor", [this] { return Make(); }},
        {"envelope mixer",
         [&] {
             return Fixture::Make<JuceKelvoraLib::EnvelopeMixer>(
                 "<envelopemixer line-color=\"FF00FF00\">" + Params(points) + "</envelopemixer>",
                 &JuceKelvoraLib::EnvelopeMixer::Create, 401, 401);
         }},
        {"modulation curve",
         [&] {
             return Fixture::Make<JuceKelvoraLib::ModulationCurve>(
                 "<modulation-curve line-color=\"FFFFFFFF\">" + Params(curve) + "</modulation-curve>",
                 &JuceKelvoraLib::ModulationCurve::Create, 220, 120);
         }},
    };
    for (const auto& [title, make] : widgets)
    {
        std::unique_ptr<UI::SmartComponent> widget = make();
        HeardEvents heard;
        widget->AddListener(&heard);
        // The click report must not depend on hitting a point. For the envelope editor the centre
        // is pixel (214, 53), display (2.09, 0.5), more than half a unit from the nearest point.
        const juce::Point<float> centre = widget->getLocalBounds().getCentre().toFloat();
        widget->mouseDown(Event(*widget, centre, kLeft, centre));
        EXPECT_EQ(heard.Take(), (std::vector<std::string>{"clicked", "mouse down"})) << title;
        widget->mouseUp(Event(*widget, centre, kLeft, centre));
        EXPECT_EQ(heard.Take(), (std::vector<std::string>{"mouse up"})) << title;
        // The listener is declared after the widget and so is destroyed before it. It has to be
        // taken off first, or the widget would keep a pointer to a dead object.
        widget->RemoveListener(&heard);
    }
}
} // namespace EnvelopeEditorTests
