// The step sequencer over 16 classic step sliders: the playing step, the active length, accents
// and ties it shows, its picture, the draw, line and reset tools driven through the step
// sliders' own mouse handlers, the edit gestures the host sees, and its layout errors.

#include "../sliders/SliderTestSupport.h"
#include "../xy/XYTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/Slider.h"
#include "jucekelvoralib/src/widgets/sequencers/StepSequencer.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using JuceKelvoraLib::Slider;
using JuceKelvoraLib::StepSequencer;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

namespace StepSequencerTests
{
// Each test builds a sequencer from XML text into a root component, changes it through the model
// or the mouse helpers, and reads the outcome from the sequencer's getters, a snapshot, the
// model's values or the model's journal. The parameter ids below tie these views together: the
// fixture registers a name for each id, the XML refers to the name, and the journal prints the id.
// Mouse tests go through Press(), then DragTo(), then Release(), which share the pressed slider,
// the press point and the modifiers. Reading the journal empties it, so the moment of each read
// decides which edits a test sees.
constexpr uint32_t kLength = 1;
constexpr uint32_t kPosition = 2;
constexpr uint32_t kFirstStep = 100;
constexpr uint32_t kFirstLink = 200;
constexpr uint32_t kFirstAccent = 300;
constexpr int kSteps = 16;
// Sixteen steps of 20 pixels fill the width of 320 written in Element(). Step n starts at x = 20n
// and has its middle at 20n + 10, which is where most drags aim.
constexpr int kStepWidth = 20;
// The draw and line tools turn a height into a value as 1 - y / 100, so y = 25 writes 0.75 and y =
// 100 writes 0.
constexpr int kHeight = 100;
// These colours repeat the hexadecimal attributes written in Steps() and Element(): background,
// foreground, current, accent and disable colour. A change on one side must be made on the other.
const juce::Colour kBackground(0xFF404040u);
const juce::Colour kNormal(0xFFAAAAAAu);
const juce::Colour kCurrent(0xFFFF0000u);
const juce::Colour kAccented(0xFF0000FFu);
const juce::Colour kInactive(0xFF00A0F0u);

// Owns the root component and supplies the XML, mouse and journal helpers that the tests share.
class StepSequencerTest : public XYTest::XYFixture
{
protected:
    void SetUp() override
    {
        XYFixture::SetUp();
        // The length starts at 1, so all sixteen steps are active unless a test shortens it. The
        // names must match the param attributes in the XML.
        Model().mParams[kLength] = {"Length", 1.0f, 0.0f, true, {}};
        Model().mParams[kPosition] = {"Position", 0.0f, 0.0f, true, {}};
        for (uint32_t i = 0; i < kSteps; ++i)
        {
            Model().mParams[kFirstStep + i] = {"Step" + std::to_string(i), 0.0f, 0.0f, true, {}};
            Model().mParams[kFirstLink + i] = {"Link" + std::to_string(i), 0.0f, 0.0f, true, {}};
            Model().mParams[kFirstAccent + i] = {"Accent" + std::to_string(i), 0.0f, 0.0f, true, {}};
        }
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setBounds(0, 0, 400, 200);
    }
    void TearDown() override
    {
        // The sequencer goes before the base fixture is torn down, because its destruction can
        // still end open gestures in the model.
        mRoot.reset();
        XYFixture::TearDown();
    }

    // Numbers the names from 0, so Params("Link", 3) refers to Link0, Link1 and Link2. A count
    // below sixteen gives a deliberately short list.
    static std::string Params(const std::string& prefix, int count)
    {
        std::string xml;
        for (int i = 0; i < count; ++i)
            xml += "<multiple_params param=\"" + prefix + std::to_string(i) + "\"/>";
        return xml;
    }
    // Lays the faders edge to edge, with fader i editing the parameter "Step" + i. The order here
    // is also the child order that Step() relies on.
    static std::string Steps(int count)
    {
        std::string xml;
        for (int i = 0; i < count; ++i)
        {
            xml += "<fader title=\"S" + std::to_string(i) + "\" param=\"Step" + std::to_string(i) +
                   "\" style=\"kVerticalBar\" image-nb=\"0\" x=\"" + std::to_string(i * kStepWidth) + "\" y=\"0\" w=\"" +
                   std::to_string(kStepWidth) + "\" h=\"" + std::to_string(kHeight) + "\"";
            // The first fader alone carries the colours, yet the tests expect them on later steps
            // too, such as the plain foreground colour on step 6.
            if (i == 0)
                xml += " bg-color=\"0xFF404040\" fg-color=\"0xFFAAAAAA\" disable-color=\"0xFF00A0F0\"";
            xml += "/>";
        }
        return xml;
    }
    // The sequencer's element with its length, position, links and accents before the steps.
    static std::string Element(const std::string& attributes, const std::string& params, const std::string& steps)
    {
        // The order of the parameters is their index: length 0, position 1, then whatever params
        // holds from index 2. With sixteen links, the accents therefore start at index 18.
        return "<step-sequencer title=\"Seq\" x=\"0\" y=\"0\" w=\"320\" h=\"" + std::to_string(kHeight) +
               "\" current-color=\"0xFFFF0000\" accent-color=\"0xFF0000FF\" axis-color=\"0xFF00FF00\" " + attributes +
               "><multiple_params param=\"Length\"/><multiple_params param=\"Position\"/>" + params + steps +
               "</step-sequencer>";
    }
    StepSequencer& Build(const std::string& attributes = "nb-steps=\"16\"")
    {
        return BuildXml(Element(attributes, Params("Link", kSteps) + Params("Accent", kSteps), Steps(kSteps)));
    }
    // Replaces any earlier sequencer, so a reference from a previous Build() must not be used
    // after this call. The model's values are not reset and carry over to the new sequencer.
    StepSequencer& BuildXml(const std::string& xml)
    {
        mRoot->RemoveAllChildrenWithRelativeBounds();
        Shared().mComponents.clear();
        const UITest::Xml element(xml);
        mBuilder->BuildComponentNode(element.Root(), mRoot.get(), 0);
        auto* sequencer = dynamic_cast<StepSequencer*>(mRoot->FindChild("Seq", true));
        if (sequencer == nullptr)
            throw std::runtime_error("no sequencer built");
        // Drops whatever the build wrote to the journal, so that the edits read later come from
        // the test's own actions.
        Model().Take();
        return *sequencer;
    }
    std::string BuildFailure(const std::string& xml)
    {
        try
        {
            BuildXml(xml);
        }
        catch (const std::exception& e)
        {
            const std::string text = e.what();
            // Cuts the message at its last opening bracket. The expected texts keep "(max 256)"
            // and "(length and position)", so the message must end in a further bracketed part for
            // those to survive. Without any bracket the whole text is returned.
            return text.substr(0, text.rfind('('));
        }
        // Matches no expected message, so a layout that is accepted by mistake fails the
        // comparison.
        return "built";
    }

    // Takes the step sliders to be the first children, in step order. The cast to a reference
    // throws if the child is of another type.
    static Slider& Step(StepSequencer& sequencer, int i) { return dynamic_cast<Slider&>(*sequencer.getChildComponent(i)); }
    void Show(StepSequencer& sequencer, uint32_t id, float value)
    {
        // Writing the field alone tells nobody, so the sequencer is notified by hand. Values
        // written before this call without a notice can be picked up by the same refresh.
        Model().mParams[id].mValue = value;
        sequencer.OnParamValueChanged(id);
    }
    float Value(int step) { return Model().mParams[kFirstStep + static_cast<uint32_t>(step)].mValue; }
    // Gives the steps a known starting value directly in the model. This leaves no journal line,
    // so a later "set" line comes from the sequencer.
    void SetSteps(float value)
    {
        for (uint32_t i = 0; i < kSteps; ++i)
            Model().mParams[kFirstStep + i].mValue = value;
    }

    // A press on a step slider at its local point, then drags to local points of the same
    // slider (the pressed slider keeps the mouse), then the release.
    void Press(StepSequencer& sequencer, int step, float x, float y, juce::ModifierKeys mods = {})
    {
        mPressed = &Step(sequencer, step);
        mDown = {x, y};
        mMods = mods;
        // The press point is passed twice, as the point where the button went down and as the
        // current point. DragTo() changes the second pair alone.
        mPressed->mouseDown(StripTest::PointerAt(*mPressed, mods, x, y, x, y));
    }
    // To a point in sequencer coordinates.
    void DragTo(float x, float y)
    {
        // The event must be local to the pressed slider. After a press on step 1, at x = 20,
        // DragTo(110, 25) sends the local point (90, 25), far outside that slider but over step 5
        // of the sequencer.
        mPressed->mouseDrag(StripTest::PointerAt(*mPressed, mMods, mDown.x, mDown.y, x - mPressed->getX(),
                                                 y - mPressed->getY()));
    }
    void Release()
    {
        // The release is reported at the press point, not at the last drag point. The values
        // checked afterwards thus also show that the release does not redraw anything to its own
        // position.
        mPressed->mouseUp(StripTest::PointerAt(*mPressed, mMods, mDown.x, mDown.y, mDown.x, mDown.y));
    }
    // The "begin", "set" and "end" lines of the journal.
    std::vector<std::string> Edits()
    {
        // Filters out the lines that start with "select" and keeps the rest in order. Taking the
        // journal empties it, so a second call returns what was written since the first.
        std::vector<std::string> edits;
        for (const std::string& line : Model().Take())
            if (line.rfind("select", 0) != 0)
                edits.push_back(line);
        return edits;
    }
    // Set(3, "0.5") gives "set 103 0.5 notify". The value is text and must be spelled as the
    // journal prints it, for example "1" and not "1.0".
    static std::string Set(int step, const std::string& value)
    {
        return "set " + std::to_string(kFirstStep + static_cast<uint32_t>(step)) + " " + value + " notify";
    }
    static std::string Begin(int step) { return "begin " + std::to_string(kFirstStep + static_cast<uint32_t>(step)); }
    static std::string End(int step) { return "end " + std::to_string(kFirstStep + static_cast<uint32_t>(step)); }

    std::unique_ptr<SmartComponent> mRoot;
    // Not owned: it points into the sequencer under mRoot and is valid until that is rebuilt or
    // destroyed. DragTo() and Release() need a Press() first.
    Slider* mPressed = nullptr;
    // Local to the pressed slider, unlike the arguments of DragTo().
    juce::Point<float> mDown;
    juce::ModifierKeys mMods;
};

TEST_F(StepSequencerTest, ShowsThePlayingStepTheActiveLengthAndTheAccents)
{
    struct SCase
    {
        const char* mWhat;
        const char* mAttributes;
        uint32_t mParam;
        float mValue;
        size_t mCurrent;
        size_t mActive;
    };
    // The position picks floor(position * 16), held at 15: 0.99 gives 15.84 and step 15, and 1
    // gives 16 and also step 15. The length runs from min-step to the step count and is rounded:
    // with min-step 4, 0.75 gives 4 + 0.75 * 12 = 13. A min-step of 20 is held to the sixteen
    // steps.
    const SCase cases[] = {
        {"position 0.5", R"(nb-steps="16")", kPosition, 0.5f, 8, 16},
        {"position 0.99", R"(nb-steps="16")", kPosition, 0.99f, 15, 16},
        {"position 1", R"(nb-steps="16")", kPosition, 1.0f, 15, 16},
        {"length 0", R"(nb-steps="16" min-step="4")", kLength, 0.0f, 0, 4},
        {"length 0.5", R"(nb-steps="16" min-step="4")", kLength, 0.5f, 0, 10},
        {"length 0.75", R"(nb-steps="16" min-step="4")", kLength, 0.75f, 0, 13},
        {"length 1", R"(nb-steps="16" min-step="4")", kLength, 1.0f, 0, 16},
        {"9.5 rounds up", R"(nb-steps="16")", kLength, 9.5f / 16.0f, 0, 10},
        {"9.49 rounds down", R"(nb-steps="16")", kLength, 9.49f / 16.0f, 0, 9},
        {"min-step 20", R"(nb-steps="16" min-step="20")", kLength, 0.0f, 0, 16},
    };
    for (const SCase& each : cases)
    {
        StepSequencer& sequencer = Build(each.mAttributes);
        Show(sequencer, each.mParam, each.mValue);
        EXPECT_EQ(sequencer.GetCurrentStep(), each.mCurrent) << each.mWhat;
        EXPECT_EQ(sequencer.GetActiveLength(), each.mActive) << each.mWhat;
        // Each case sets one of the two parameters and expects the other at its default. The model
        // outlives the rebuild, so both go back here.
        Model().mParams[kLength].mValue = 1.0f;
        Model().mParams[kPosition].mValue = 0.0f;
    }
    // The excessive min-step is reported as a warning and does not stop the build. That case is
    // built once, so one line is expected.
    int warnings = 0;
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" && line.mLevel == "warning" && line.mText.find("min-step 20") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(StepSequencerTest, TheCurrentStepTakesItsColourOverAnAccentAndAZeroAccentIsNone)
{
    StepSequencer& sequencer = Build();
    // The accents are written without a notice; the position change below makes the sequencer
    // recolour all the steps.
    Model().mParams[kFirstAccent + 3].mValue = 1.0f;
    Model().mParams[kFirstAccent + 5].mValue = 0.4f;
    Model().mParams[kFirstAccent + 6].mValue = 0.0f;
    // 3.5 / 16 lies in the middle of step 3, away from a rounding edge. Step 3 is accented as
    // well, so it shows which colour wins. Step 5 shows that 0.4 already counts as an accent.
    Show(sequencer, kPosition, 3.5f / 16.0f);
    EXPECT_EQ(Step(sequencer, 3).GetForegroundColour(), kCurrent);
    EXPECT_EQ(Step(sequencer, 5).GetForegroundColour(), kAccented);
    EXPECT_EQ(Step(sequencer, 6).GetForegroundColour(), kNormal);
}

TEST_F(StepSequencerTest, StepsArePaintedInGroupsOfFourWithTheInactiveStepsVeiled)
{
    // Samples the middle of a step in x, away from its borders.
    const auto alphaAt = [](const juce::Image& image, int step) {
        return image.getPixelAt(step * kStepWidth + kStepWidth / 2, 20).getAlpha();
    };
    const int dimmed = kBackground.withMultipliedAlpha(0.6f).getAlpha();
    for (const bool uniform : {false, true})
    {
        StepSequencer& sequencer =
            Build(std::string(R"(nb-steps="16" draw-gradient="0" uniform-steps-color=")") + (uniform ? "1" : "0") + "\"");
        // The sliders would cover the sequencer's own background, so they are hidden before the
        // snapshot. The gradient is switched off for the same reason: it would tint the sampled
        // pixels.
        for (int i = 0; i < kSteps; ++i)
            Step(sequencer, i).setVisible(false);
        Show(sequencer, kLength, 1.0f);
        const juce::Image image = Snapshot(sequencer);
        for (int i = 0; i < kSteps; ++i)
            EXPECT_EQ(alphaAt(image, i), !uniform && (i / 4) % 2 == 1 ? dimmed : 255) << "step " << i;
    }
    StepSequencer& sequencer = Build(R"(nb-steps="16" draw-gradient="0")");
    for (int i = 0; i < kSteps; ++i)
        Step(sequencer, i).setVisible(false);
    // Ten active steps are 0 to 9, so step 9 is the last without the veil and 10 and 15 are the
    // first and last with it.
    Show(sequencer, kLength, 10.0f / 16.0f);
    const juce::Image veiled = Snapshot(sequencer);
    EXPECT_NE(veiled.getPixelAt(9 * kStepWidth + 10, 20), kInactive);
    for (const int step : {10, 15})
        EXPECT_EQ(veiled.getPixelAt(step * kStepWidth + 10, 20), kInactive) << "step " << step;
}

TEST_F(StepSequencerTest, TheTrailFadesInOverFiveStepsUpToThePlayingStep)
{
    // Tinted where the axis colour (green) shows over the grey steps.
    const auto tinted = [](const juce::Image& image, int x) {
        const juce::Colour c = image.getPixelAt(x, 20);
        // Red and green are equal in a grey, so the margin of 8 levels keeps rounding from
        // counting as a tint.
        return c.getGreen() > c.getRed() + 8;
    };
    StepSequencer& sequencer = Build(R"(nb-steps="16" gradient-alpha="0.8")");
    for (int i = 0; i < kSteps; ++i)
        Step(sequencer, i).setVisible(false);
    // The full length matters here: the veil's colour has more green than red and would pass for
    // the trail.
    Model().mParams[kLength].mValue = 1.0f;
    // Step 2 is playing, so the trail ends at x = 60. Five widths back would be x = -40, outside
    // the sequencer, so the trail is already visible at its left edge.
    Show(sequencer, kPosition, 2.5f / 16.0f);
    juce::Image image = Snapshot(sequencer);
    EXPECT_TRUE(tinted(image, 1)) << "from the steps' left edge";
    EXPECT_TRUE(tinted(image, 3 * kStepWidth - 3));
    EXPECT_FALSE(tinted(image, 3 * kStepWidth + 3)) << "nothing after the playing step";

    Show(sequencer, kPosition, 7.5f / 16.0f);
    image = Snapshot(sequencer);
    // Step 7 is playing, so the trail ends at 160 and starts at 60. The samples at 57, 157 and 163
    // lie three pixels outside or inside those edges; the faint first pixels are not tested.
    const int right = 8 * kStepWidth;
    const int start = right - 5 * kStepWidth;
    EXPECT_FALSE(tinted(image, start - 3)) << "nothing before five step widths";
    EXPECT_TRUE(tinted(image, right - 3));
    EXPECT_FALSE(tinted(image, right + 3));
}

TEST_F(StepSequencerTest, ALinkTiesAStepToItsRightHandNeighbour)
{
    StepSequencer& sequencer = Build();
    // A tied step reaches from its own left edge to its neighbour's. With the steps edge to edge
    // that is 80 - 60 = 20, the same as its normal width, so this part alone cannot show a tie.
    Show(sequencer, kFirstLink + 3, 1.0f);
    EXPECT_EQ(Step(sequencer, 3).getWidth(), Step(sequencer, 4).getX() - Step(sequencer, 3).getX());
    EXPECT_EQ(Step(sequencer, 3).getWidth(), kStepWidth);
    // Moving step 4 to x = 95 opens a gap that makes the tie measurable: 95 - 60 = 35. The link is
    // then shown again so that the width is recomputed.
    Step(sequencer, 4).setTopLeftPosition(5 * kStepWidth - 5, 0);
    Show(sequencer, kFirstLink + 3, 1.0f);
    EXPECT_EQ(Step(sequencer, 3).getWidth(), 2 * kStepWidth - 5);
    Show(sequencer, kFirstLink + 3, 0.0f);
    EXPECT_EQ(Step(sequencer, 3).getWidth(), kStepWidth) << "back to its laid-out width";
    Show(sequencer, kFirstLink + 15, 1.0f);
    EXPECT_EQ(Step(sequencer, 15).getWidth(), kStepWidth) << "the last step has no neighbour";
}

TEST_F(StepSequencerTest, WithoutLinksTheAccentsFollowThePositionAtNPlusOne)
{
    // Accent i at index 17 + i: "Link15" fills index 2 .. 16, unread, then the accents.
    StepSequencer& sequencer = BuildXml(Element(R"(nb-steps="16" link="0")",
                                                Params("Link", kSteps - 1) + Params("Accent", kSteps), Steps(kSteps)));
    EXPECT_EQ(sequencer.GetFirstAccentIndex(), 17u);
    // Accent 4 sits at index 17 + 4 = 21. The position is left on step 0, so the current colour
    // does not hide the accent.
    Model().mParams[kFirstAccent + 4].mValue = 1.0f;
    Show(sequencer, kPosition, 0.0f);
    EXPECT_EQ(Step(sequencer, 4).GetForegroundColour(), kAccented);
    EXPECT_EQ(Step(sequencer, 5).GetForegroundColour(), kNormal);
}

TEST_F(StepSequencerTest, TheLineToolDrawsAStraightLineAndRewritesOnlyItsSpan)
{
    StepSequencer& sequencer = Build();
    sequencer.SelectCurrentTool(StepSequencer::kLine);
    SetSteps(0.3f);
    // The line runs from the middle of step 2 at the top, value 1, to the middle of step 6 at the
    // bottom, value 0. Four steps apart, each loses 0.25.
    Press(sequencer, 2, 10.0f, 0.0f);
    DragTo(6 * kStepWidth + 10, kHeight);
    const float expected[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(Value(2 + k), expected[k]) << "step " << 2 + k;
    EXPECT_FLOAT_EQ(Value(1), 0.3f);
    EXPECT_FLOAT_EQ(Value(7), 0.3f);

    // Fresh values on the steps that the shorter line gives up. They must stay at 0.9, which shows
    // that those steps are neither redrawn nor put back to 0.3.
    Model().mParams[kFirstStep + 5].mValue = 0.9f;
    Model().mParams[kFirstStep + 6].mValue = 0.9f;
    Model().Take();
    DragTo(4 * kStepWidth + 10, kHeight);
    // The three steps already have open gestures from the first drag, so no "begin" appears. Step
    // 2 is written again although its value stays 1.
    EXPECT_EQ(Edits(), (std::vector<std::string>{Set(2, "1"), Set(3, "0.5"), Set(4, "0")}));
    EXPECT_FLOAT_EQ(Value(5), 0.9f);
    EXPECT_FLOAT_EQ(Value(6), 0.9f);
    Release();
}

TEST_F(StepSequencerTest, TheDrawToolWritesOnlyTheStepsUnderTheEvents)
{
    StepSequencer& sequencer = Build();
    SetSteps(0.3f);
    // The drags jump from step 1 to 5 and from 5 to 9. The steps passed over get no event of their
    // own and keep 0.3, as the draw tool does not interpolate.
    Press(sequencer, 1, 10.0f, 50.0f);
    DragTo(5 * kStepWidth + 10, 25.0f);
    DragTo(9 * kStepWidth + 10, 75.0f);
    Release();
    for (int i = 0; i < kSteps; ++i)
    {
        const float expected = i == 1 ? 0.5f : i == 5 ? 0.75f : i == 9 ? 0.25f : 0.3f;
        EXPECT_FLOAT_EQ(Value(i), expected) << "step " << i;
    }
}

TEST_F(StepSequencerTest, ARightPressResetsInDrawModeAndStartsALineInLineMode)
{
    for (const juce::ModifierKeys mods : {juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)})
    {
        StepSequencer& sequencer = Build();
        SetSteps(0.1f);
        Press(sequencer, 2, 10.0f, 20.0f, mods);
        // The right press changes the mode for this gesture; the chosen tool is kept and returns
        // at the release.
        EXPECT_EQ(sequencer.GetMode(), static_cast<uint32_t>(StepSequencer::kReset));
        DragTo(4 * kStepWidth + 10, 90.0f);
        Release();
        // Reset writes 0.5 whatever the height: y = 20 and y = 90 would give 0.8 and 0.1 with the
        // draw tool.
        EXPECT_FLOAT_EQ(Value(2), 0.5f);
        EXPECT_FLOAT_EQ(Value(3), 0.1f) << "skipped by the drag";
        EXPECT_FLOAT_EQ(Value(4), 0.5f);
        EXPECT_EQ(sequencer.GetMode(), static_cast<uint32_t>(StepSequencer::kDraw)) << "back to the tool";

        // With the line tool the same button draws: from 0.8 at step 2 to 0.4 at step 4, with step
        // 3 halfway at 0.6.
        sequencer.SelectCurrentTool(StepSequencer::kLine);
        SetSteps(0.1f);
        Press(sequencer, 2, 10.0f, 20.0f, mods);
        EXPECT_FLOAT_EQ(Value(2), 0.8f) << "the press height";
        DragTo(4 * kStepWidth + 10, 60.0f);
        Release();
        EXPECT_FLOAT_EQ(Value(3), 0.6f);
        EXPECT_FLOAT_EQ(Value(4), 0.4f);
    }
}

// Control is the command key: its press lets the pressed step's own slider edit that step
// alone, wherever the drag goes; the release gives the steps back to the tool.
TEST_F(StepSequencerTest, AControlDragMovesThePressedStepAlone)
{
    StepSequencer& sequencer = Build();
    SetSteps(0.1f);
    Press(sequencer, 2, 10.0f, 50.0f,
          juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier));
    // The draw tool would have written 0.5 at this height.
    EXPECT_FLOAT_EQ(Value(2), 0.1f) << "the press writes nothing";
    DragTo(4 * kStepWidth + 10, 0.0f);
    Release();
    // The slider's own drag decides how far the value moves, so the direction is tested and not an
    // exact number.
    EXPECT_GT(Value(2), 0.1f) << "the pressed step follows the drag upward";
    for (int i = 0; i < kSteps; ++i)
        if (i != 2)
            EXPECT_FLOAT_EQ(Value(i), 0.1f) << "step " << i;
    EXPECT_EQ(sequencer.GetMode(), static_cast<uint32_t>(StepSequencer::kDraw)) << "back to the tool";

    // The draw tool again: the steps under the drag.
    Press(sequencer, 1, 10.0f, 50.0f);
    DragTo(5 * kStepWidth + 10, 25.0f);
    Release();
    EXPECT_FLOAT_EQ(Value(1), 0.5f);
    EXPECT_FLOAT_EQ(Value(5), 0.75f);
}

// A Control-drag makes the pressed step's pointer unbounded from the press, before the first
// move, so that the release bounds it again and places it where the value is; a drag of the
// draw tool leaves the pointer alone.
TEST_F(StepSequencerTest, AControlDragIsUnboundedFromThePressAndPlacesThePointerAtTheRelease)
{
    StepSequencer& sequencer = Build();
    SetSteps(0.1f);
    // Sized in full before the addresses are handed out, since growing the vector would move the
    // ports the sliders point to. One port for each step shows which slider acted.
    std::vector<SliderTest::RecordingPointerPort> ports(kSteps);
    for (int i = 0; i < kSteps; ++i)
        Step(sequencer, i).SetPointerPort(&ports[static_cast<size_t>(i)]);
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    Press(sequencer, 2, 10.0f, 50.0f, ctrl);
    EXPECT_EQ(ports[2].mUnbounded, std::vector<bool>{true}) << "before the first move";
    DragTo(2 * kStepWidth + 10, 20.0f);
    Release();
    EXPECT_EQ(ports[2].mUnbounded, (std::vector<bool>{true, false}));
    EXPECT_EQ(ports[2].mMoves.size(), 1u) << "placed once, at the release";

    // Assigning a fresh recorder in place clears it while its address, held by the slider, stays
    // the same.
    ports[2] = SliderTest::RecordingPointerPort();
    Press(sequencer, 2, 10.0f, 50.0f);
    DragTo(4 * kStepWidth + 10, 25.0f);
    Release();
    // The drag passes from step 2 to step 4, so all the ports are checked and not just that of the
    // pressed step.
    for (int i = 0; i < kSteps; ++i)
    {
        EXPECT_TRUE(ports[static_cast<size_t>(i)].mUnbounded.empty()) << "step " << i;
        EXPECT_TRUE(ports[static_cast<size_t>(i)].mMoves.empty()) << "step " << i;
    }
}

TEST_F(StepSequencerTest, ToolNumbersOutsideTheThreeAreIgnored)
{
    StepSequencer& sequencer = Build();
    sequencer.SelectCurrentTool(StepSequencer::kLine);
    // These lie directly on either side of the valid numbers 0 to 2. The line tool is chosen first
    // so that falling back to the draw tool would be noticed.
    for (const int tool : {3, -1})
    {
        sequencer.SelectCurrentTool(tool);
        EXPECT_EQ(sequencer.GetTool(), static_cast<uint32_t>(StepSequencer::kLine)) << tool;
        EXPECT_EQ(sequencer.GetMode(), static_cast<uint32_t>(StepSequencer::kLine)) << tool;
    }
}

TEST_F(StepSequencerTest, PressesAtANegativePositionOrWithoutHeightWriteNothing)
{
    StepSequencer& sequencer = Build();
    SetSteps(0.3f);
    // The local x of 2 becomes 2 - 10 = -8 in the sequencer, left of its first step. At y = 10 a
    // normal press would have written 0.9.
    Step(sequencer, 0).setTopLeftPosition(-10, 0);
    Press(sequencer, 0, 2.0f, 10.0f);
    Release();
    EXPECT_FLOAT_EQ(Value(0), 0.3f);

    StepSequencer& flat = Build();
    // With no height there is nothing to divide y by, so no value can be derived from a press or a
    // drag.
    flat.setSize(320, 0);
    Press(flat, 3, 10.0f, 0.0f);
    DragTo(5 * kStepWidth, 0.0f);
    Release();
    // Looks for lines that begin with "set"; gestures that open and close without a write are
    // accepted.
    for (const std::string& line : Edits())
        EXPECT_EQ(line.rfind("set", 0), std::string::npos) << line;
}

TEST_F(StepSequencerTest, EachStepADragWritesGetsOneGestureThatEndsAtTheRelease)
{
    StepSequencer& sequencer = Build();
    Press(sequencer, 0, 10.0f, 50.0f);
    DragTo(1 * kStepWidth + 10, 40.0f);
    DragTo(2 * kStepWidth + 10, 30.0f);
    // This second event on step 2 writes again but must not open a second gesture.
    DragTo(2 * kStepWidth + 12, 20.0f);
    // This read empties the journal, so the later one holds just what the release adds.
    std::vector<std::string> before = Edits();
    for (int step = 0; step < 3; ++step)
    {
        EXPECT_EQ(std::count(before.begin(), before.end(), Begin(step)), 1) << step;
        EXPECT_EQ(std::count(before.begin(), before.end(), End(step)), 0) << step;
    }
    Release();
    const std::vector<std::string> after = Edits();
    for (int step = 0; step < 3; ++step)
    {
        EXPECT_EQ(std::count(after.begin(), after.end(), Begin(step)), 0) << step;
        EXPECT_EQ(std::count(after.begin(), after.end(), End(step)), 1) << step;
    }
}

TEST_F(StepSequencerTest, EraseAndRandomizeBracketEveryWrite)
{
    StepSequencer& sequencer = Build();
    sequencer.EraseAll();
    std::vector<std::string> expected;
    // Every step is begun, set and ended before the next is begun, which makes 48 lines in step
    // order.
    for (int i = 0; i < kSteps; ++i)
        expected.insert(expected.end(), {Begin(i), Set(i, "0.5"), End(i)});
    EXPECT_EQ(Edits(), expected);

    // Two generators with the same seed: one feeds the sequencer, the other predicts its values.
    // They stay in step if exactly one number is drawn for each step, in step order.
    juce::Random seeded(1234);
    juce::Random same(1234);
    sequencer.SetRandomSource([&seeded] { return seeded.nextFloat(); });
    sequencer.Randomize();
    const std::vector<std::string> edits = Edits();
    ASSERT_EQ(edits.size(), static_cast<size_t>(3 * kSteps));
    for (int i = 0; i < kSteps; ++i)
    {
        const float value = same.nextFloat();
        EXPECT_EQ(edits[static_cast<size_t>(3 * i)], Begin(i));
        // The value is compared in the model, with float tolerance, instead of through the text of
        // the "set" line between the two others.
        EXPECT_FLOAT_EQ(Value(i), value) << "step " << i;
        EXPECT_EQ(edits[static_cast<size_t>(3 * i + 2)], End(i));
    }
}

TEST_F(StepSequencerTest, RefusesLayoutsItCannotShow)
{
    const std::string both = Params("Link", kSteps) + Params("Accent", kSteps);
    const struct
    {
        std::string mXml;
        const char* mText;
    } cases[] = {
        {Element("", both, Steps(kSteps)), "Invalid number of steps, must be at least 2"},
        {Element(R"(nb-steps="1")", both, Steps(kSteps)), "Invalid number of steps, must be at least 2"},
        {Element(R"(nb-steps="300")", both, Steps(kSteps)), "attribute nb-steps too big: 300 (max 256)"},
        {Element(R"(nb-steps="16")", Params("Link", 10), Steps(kSteps)),
         "[StepSequencer] Not enough link parameters given"},
        {Element(R"(nb-steps="16")", Params("Link", kSteps) + Params("Accent", 3), Steps(kSteps)),
         "[StepSequencer] Not enough accent parameters given"},
        {Element(R"(nb-steps="16")", both, Steps(15)), "Incompatible number of steps and sliders in sequencer"},
        {R"(<step-sequencer title="Seq" x="0" y="0" w="320" h="100" nb-steps="16" link="0" accent="0" param="Length">)" +
             Steps(kSteps) + "</step-sequencer>",
         "[StepSequencer] Not enough parameters given (length and position)"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(BuildFailure(each.mXml), each.mText) << each.mXml.substr(0, 120);
}

TEST_F(StepSequencerTest, ASequencerDestroyedDuringADragEndsEachOpenGestureOnce)
{
    StepSequencer& sequencer = Build();
    Press(sequencer, 0, 10.0f, 50.0f);
    DragTo(1 * kStepWidth + 10, 40.0f);
    DragTo(2 * kStepWidth + 10, 30.0f);
    // Discards the edits of the drag, so that what follows was written by the destruction.
    Edits();
    // Destroys the sequencer with no release before it. The pressed slider goes with it, so
    // Release() must not be called after this.
    mRoot.reset();
    const std::vector<std::string> after = Edits();
    for (int step = 0; step < 3; ++step)
        EXPECT_EQ(std::count(after.begin(), after.end(), End(step)), 1) << step;
    EXPECT_EQ(std::count(after.begin(), after.end(), End(3)), 0) << "a step never touched";
}

TEST_F(StepSequencerTest, TheToolSlotSetsBothTools)
{
    StepSequencer& sequencer = Build();
    // Calls the slot through its name and signature, so a renamed slot fails when the test runs
    // and not when it is compiled.
    ButtonTest::CallSlot<void(int)>(sequencer, "SelectCurrentTool", 2);
    EXPECT_EQ(sequencer.GetTool(), 2u);
    EXPECT_EQ(sequencer.GetMode(), 2u);
}
} // namespace StepSequencerTests
