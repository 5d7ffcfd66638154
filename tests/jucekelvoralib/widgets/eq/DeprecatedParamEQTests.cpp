// The legacy four-band parametric EQ editor: its bounds and ranges from the layout, the
// presses and drags on its pins with their edit gestures, and its grids, labels and pins in
// snapshots.

#include "../envelopes/FixedEnvelopeTestSupport.h"

#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"
#include "jucekelvoralib/src/widgets/klavrov1/DeprecatedParamEQ.h"

#include "basictools/Exception.h"

#include <cmath>

namespace LegacyParamEQTest
{
using FixedEnvelopeTest::Event;
using FixedEnvelopeTest::kLeft;
using JuceKelvoraLib::DeprecatedParamEQ;
using JuceKelvoraLib::ParamEQMaths;

constexpr int kLegacyW = 300;
constexpr int kLegacyH = 200;

// Bands are counted in two ways here: PinOf and the maths take a band from 0, while
// GetSelectedBand answers from 1, with -1 for none, and attributes such as min1 also count from 1.
class DeprecatedParamEQTest : public FixedEnvelopeTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // Four pins apart on the axis, at 0 dB, all on.
        const float frequencies[] = {0.1f, 0.35f, 0.6f, 0.9f};
        // All 14 parameters start at 0.5, which for the gains is 0 dB; the loop after it then
        // overwrites only the frequencies and the on/off switches.
        for (int position = 0; position < 14; ++position)
            Add("p" + std::to_string(position), 0.5f);
        for (size_t band = 0; band < 4; ++band)
        {
            P(DeprecatedParamEQ::kFrequencyPositions[band]).mValue = frequencies[band];
            P(DeprecatedParamEQ::kOnOffPositions[band]).mValue = 1.0f;
        }
    }

    // Parameter ids start at 1 while positions start at 0. A position that was not added makes
    // at() throw.
    FixedEnvelopeTest::SParam& P(int position) { return Model().mParams.at(static_cast<uint32_t>(position + 1)); }

    // The editor gets one parameter for each of the 14 positions. The log is cleared last, so
    // whatever building the editor wrote doesn't count, and a test sees only its own gestures and
    // writes.
    std::unique_ptr<DeprecatedParamEQ> Make(const std::string& attributes = "", int w = kLegacyW, int h = kLegacyH)
    {
        std::string params;
        for (int position = 0; position < 14; ++position)
            params += Params({{"p" + std::to_string(position), "p" + std::to_string(position)}});
        auto editor = Fixture::Make<DeprecatedParamEQ>(
            R"(<param-eq color="FF00FF00" fg-color="00000000" )" + attributes + ">" + params + "</param-eq>",
            &DeprecatedParamEQ::Create, w, h);
        editor->setVisible(true);
        Model().mLog.clear();
        return editor;
    }

    std::string Failure(const std::string& attributes)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Make(attributes); }));
    }

    static void Down(DeprecatedParamEQ& editor, juce::Point<float> at)
    {
        editor.mouseDown(Event(editor, at, kLeft, at));
    }
    static void DragTo(DeprecatedParamEQ& editor, juce::Point<float> from, juce::Point<float> to)
    {
        editor.mouseDrag(Event(editor, to, kLeft, from));
    }
    static void Up(DeprecatedParamEQ& editor, juce::Point<float> from, juce::Point<float> to)
    {
        editor.mouseUp(Event(editor, to, kLeft, from));
    }

    static juce::Point<float> Pin(const DeprecatedParamEQ& editor, int band)
    {
        return editor.PinOf(band).toFloat();
    }

    static int Green(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getGreen(); }

    // The box of the pixels brighter than half in the area, empty when none is.
    static juce::Rectangle<int> LitBox(const juce::Image& image, juce::Rectangle<int> area)
    {
        // Snapshots of text are compared by this box instead of pixel by pixel: it fixes where the
        // glyphs lie and how large they are, and the threshold drops faint edge pixels.
        juce::Rectangle<int> box;
        bool any = false;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt(x, y).getGreen() > 128)
                {
                    const juce::Rectangle<int> pixel(x, y, 1, 1);
                    box = any ? box.getUnion(pixel) : pixel;
                    any = true;
                }
        return box;
    }
};

TEST_F(DeprecatedParamEQTest, BoundsRangesAndGridFromTheLayout)
{
    {
        auto editor = Make();
        // The ratio is a whole number, so the upper end is 12 * 1666 = 19992 and not a round
        // value.
        EXPECT_EQ(editor->GetMaths().GetFmin(), 12);
        EXPECT_EQ(editor->GetMaths().GetRatio(), 1666);
        EXPECT_EQ(editor->GetMaths().GetFmin() * editor->GetMaths().GetRatio(), 19992);
        EXPECT_EQ(editor->GetMaths().GetLeft(), 35);
        EXPECT_EQ(editor->GetMaths().GetBottom(), 14);
        EXPECT_EQ(editor->GetMaths().GetRight(), 10);
        EXPECT_EQ(editor->GetMaths().GetTop(), 5);
    }
    {
        auto editor = Make(R"(min-freq="20" max-freq="20000")");
        EXPECT_EQ(editor->GetMaths().GetRatio(), 1000);
        EXPECT_EQ(editor->GetMaths().SectionQ(1.0f), 1.0);
    }
    {
        auto editor = Make(R"(min1="30" max1="300")");
        // The attribute numbers bands from 1: min1 and max1 set the range of band 0, and band 1
        // still starts at 20.
        EXPECT_NEAR(editor->GetMaths().FrequencyFromValue(0, 0.0f), 30.0f, 1e-3f);
        EXPECT_NEAR(editor->GetMaths().FrequencyFromValue(0, 1.0f), 300.0f, 1e-3f);
        EXPECT_NEAR(editor->GetMaths().FrequencyFromValue(1, 0.0f), 20.0f, 1e-3f) << "only band 0";
    }
    {
        auto editor = Make(R"(min1="30")");
        EXPECT_NEAR(editor->GetMaths().FrequencyFromValue(0, 1.0f), 20000.0f, 1e-2f) << "the table taper";
    }
    {
        auto editor = Make(R"(draw-grid="0")");
        EXPECT_EQ(editor->GetMaths().GetLeft(), 0);
        EXPECT_EQ(editor->GetMaths().GetBottom(), 0);
        EXPECT_EQ(editor->GetMaths().GetRight(), 1);
        EXPECT_EQ(editor->GetMaths().GetTop(), 1);
    }
    EXPECT_NO_THROW(Make(R"(dB-lines="0")"));
}

TEST_F(DeprecatedParamEQTest, LayoutErrorsNameTheirCause)
{
    const std::string bounds = "param-eq m: min-freq and max-freq must satisfy 1 <= min-freq and span two table segments";
    const std::pair<const char*, std::string> cases[] = {
        {R"(min-freq="20")", "param-eq m: min-freq and max-freq must be given together"},
        {R"(max-freq="20000")", "param-eq m: min-freq and max-freq must be given together"},
        {R"(min-freq="0" max-freq="20000")", bounds},
        {R"(min-freq="20" max-freq="300")", bounds},
        {R"(min-freq="20000" max-freq="20")", bounds},
        {R"(freq-lines="0")", "mNumGridLines must be greater than 0. DeprecatedParamEQ"},
        {R"(freq-lines="101")", "attribute freq-lines too big: 101 (max 100)"},
        {R"(dB-lines="101")", "attribute dB-lines too big: 101 (max 100)"},
        {R"(pin-image="nothere.png")", "Can't find image nothere.png for param-eq "},
    };
    // Whole messages are compared, up to the trailing space in the image error. A range that is
    // reversed, too narrow or starts below 1 shares one text, while a bound without its partner
    // has its own.
    for (const auto& [attributes, message] : cases)
        EXPECT_EQ(Failure(attributes), message) << attributes;
}

TEST_F(DeprecatedParamEQTest, APressNearAPinGrabsIt)
{
    auto editor = Make();
    const juce::Point<float> pin = Pin(*editor, 1);
    // With margins of 5 above and 14 below, the plot runs from row 5 to 186, and its middle is
    // 95.5.
    ASSERT_EQ(pin.y, 95.5f) << "0 dB at mid-plot, not truncated";
    // 5 px across and 2.5 px down: 31.25 > 3 x point size.
    const juce::Point<float> far{pin.x + 5.0f, 98.0f};
    Down(*editor, far);
    EXPECT_EQ(editor->GetSelectedBand(), -1);
    DragTo(*editor, far, far + juce::Point<float>(40.0f, 40.0f));
    Up(*editor, far, far);
    EXPECT_TRUE(Model().mLog.empty()) << "no gesture, no write";

    // 1.5 px down: 27.25.
    const juce::Point<float> near{pin.x + 5.0f, 97.0f};
    Down(*editor, near);
    // 5 * 5 + 1.5 * 1.5 = 27.25 is inside the squared reach, where the 31.25 of the press before
    // was outside.
    EXPECT_EQ(editor->GetSelectedBand(), 2);
    Up(*editor, near, near);

    // Two pins in one place: the lower band wins.
    P(7).mValue = P(3).mValue;
    P(8).mValue = P(4).mValue;
    // The values were changed directly in the model, so the editor has to be told before its pins
    // move.
    editor->OnParamValueChanged(0);
    Down(*editor, Pin(*editor, 1));
    EXPECT_EQ(editor->GetSelectedBand(), 2);
    Up(*editor, Pin(*editor, 1), Pin(*editor, 1));

    // A band switched off cannot be grabbed.
    P(6).mValue = 0.0f;
    // Both overlapping bands are switched off, since the other one would otherwise take the press.
    P(10).mValue = 0.0f;
    editor->OnParamValueChanged(0);
    Model().mLog.clear();
    Down(*editor, Pin(*editor, 1));
    EXPECT_EQ(editor->GetSelectedBand(), -1);
    EXPECT_TRUE(Model().Gestures().empty());
}

TEST_F(DeprecatedParamEQTest, APeakDragIsOneGesturePerParameter)
{
    auto editor = Make();
    const juce::Point<float> from = Pin(*editor, 1);
    Down(*editor, from);
    DragTo(*editor, from, from + juce::Point<float>(10.0f, -20.0f));
    // Both drags are measured from the press, so the second replaces the first instead of adding
    // to it and ends 40 pixels up.
    DragTo(*editor, from, from + juce::Point<float>(20.0f, -40.0f));
    EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin p3", "begin p4", "begin p5"}));
    Up(*editor, from, from + juce::Point<float>(20.0f, -40.0f));
    // The release adds the three ends and nothing else. One begin and one end per parameter lets a
    // host see the whole drag as a single edit.
    EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin p3", "begin p4", "begin p5", "end p3", "end p4",
                                                            "end p5"}));
    const std::vector<std::string> writes = Model().Writes();
    EXPECT_EQ(std::count_if(writes.begin(), writes.end(), [](const std::string& w) { return w.rfind("set p3 ", 0) == 0; }),
              3) << "the press and both drags";
    // 95.5 - 40 + 0.5 = 56: the editor works out the gain from a whole pixel row, so the expected
    // value must be rounded in the same way.
    EXPECT_NEAR(P(4).mValue, editor->GetMaths().GainValueFromY(static_cast<int>(from.y - 40.0f + 0.5f)), 1e-6f);
    EXPECT_GT(P(4).mValue, 0.5f) << "dragged up";
}

TEST_F(DeprecatedParamEQTest, ADragCutShortEndsItsGesturesOnce)
{
    const std::vector<std::string> whole{"begin p3", "begin p4", "begin p5", "end p3", "end p4", "end p5"};
    {
        auto editor = Make();
        const juce::Point<float> from = Pin(*editor, 1);
        Down(*editor, from);
        // Disabling closes the open gestures at once. The release that follows must find nothing
        // to close, because a second end would have no begin to match.
        editor->setEnabled(false);
        EXPECT_EQ(Model().Gestures(), whole) << "disabled mid-drag";
        Up(*editor, from, from);
        EXPECT_EQ(Model().Gestures(), whole) << "the release ends nothing more";
    }
    Model().mLog.clear();
    {
        auto editor = Make();
        const juce::Point<float> from = Pin(*editor, 1);
        Down(*editor, from);
        Model().mLog.clear();
        editor.reset();
        EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"end p3", "end p4", "end p5"})) << "destroyed";
    }
    Model().mLog.clear();
    {
        auto editor = Make();
        const juce::Point<float> from = Pin(*editor, 1);
        Down(*editor, from);
        Model().mLog.clear();
        // Hiding the editor counts as the end of the drag too: no mouse-up is sent in this block.
        editor->setVisible(false);
        EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"end p3", "end p4", "end p5"})) << "hidden";
    }
    {
        auto editor = Make();
        editor->setEnabled(false);
        Down(*editor, Pin(*editor, 1));
        EXPECT_EQ(editor->GetSelectedBand(), -1) << "a disabled editor takes no press";
    }
}

TEST_F(DeprecatedParamEQTest, AFailingWriteIsLoggedWithTheEditorsName)
{
    auto editor = Make();
    // Position 3 is the frequency of the second band, the first of the three parameters whose
    // gestures the press opens. The write fails, but all three begins are recorded and the release
    // has to end them.
    P(3).mThrows = true;
    const juce::Point<float> from = Pin(*editor, 1);
    Down(*editor, from);
    EXPECT_EQ(GuiErrorsWith("m mouseDown: write refused"), 1);
    Up(*editor, from, from);
    EXPECT_EQ(Model().Gestures(), (std::vector<std::string>{"begin p3", "begin p4", "begin p5", "end p3", "end p4",
                                                            "end p5"}))
        << "the release still closes the gestures the press opened";
}

TEST_F(DeprecatedParamEQTest, LevelGridLabelsAndNumberedDots)
{
    // With the bands off, no pin or digit lies over the grid lines and labels that are checked
    // first.
    for (size_t band = 0; band < 4; ++band)
        P(DeprecatedParamEQ::kOnOffPositions[band]).mValue = 0.0f;
    auto editor = Make(R"(dB-lines="2")");
    const juce::Image image = Snapshot(*editor);
    const int base = kLegacyH - 14;
    const double h = editor->GetMaths().PlotHeight();
    for (int i = -2; i <= 2; ++i)
    {
        // The plot spans 80 dB from row 186 up. For 0 dB this is 186 - 40 * 181 / 80 = 95.5,
        // floored to 95. The outer lines at -40 and 40 fall on the plot's edges and are left out
        // of the line check.
        const int y = static_cast<int>(std::floor(base - (40 + i * 20) * h / 80.0));
        if (i > -2 && i < 2)
            EXPECT_GT(Green(image, 150, y), 60) << i * 20 << " dB line";
        const juce::String text = ParamEQMaths::FormatGridLabel(i * 20.0) + " db";
        const juce::Rectangle<int> box(0, y - 4, 31, 8);
        // The same text in the same font and box is drawn on an empty image, which makes the
        // expected position independent of the font installed.
        juce::Image plain(juce::Image::ARGB, kLegacyW, kLegacyH, true);
        {
            juce::Graphics g(plain);
            g.setColour(juce::Colour(0xFF00FF00u));
            g.setFont(8.0f);
            g.drawText(text, box, juce::Justification::centred, false);
        }
        // Two extra rows above and below catch a label that is slightly off; clipping is needed at
        // the top, where the box for 40 dB starts at row 1.
        const juce::Rectangle<int> area = box.expanded(0, 2).getIntersection(image.getBounds());
        // Without this, two empty boxes would compare as equal and the check would pass with no
        // text at all.
        EXPECT_FALSE(LitBox(plain, area).isEmpty()) << text;
        EXPECT_EQ(LitBox(image, area).toString(), LitBox(plain, area).toString()) << text;
    }
    EXPECT_EQ(ParamEQMaths::FormatGridLabel(-40.0) + " db", "-40 db");

    // The dots, each with its band number under it.
    for (size_t band = 0; band < 4; ++band)
        P(DeprecatedParamEQ::kOnOffPositions[band]).mValue = 1.0f;
    editor->OnParamValueChanged(0);
    const juce::Image dots = Snapshot(*editor);
    for (int band = 0; band < 4; ++band)
    {
        const juce::Point<int> pin = editor->PinOf(band).toInt();
        EXPECT_GT(Green(dots, pin.x, pin.y), 200) << band;
        const juce::Rectangle<int> digit(pin.x - 5, pin.y + 7, 10, 10);
        juce::Image plain(juce::Image::ARGB, kLegacyW, kLegacyH, true);
        {
            juce::Graphics g(plain);
            g.setColour(juce::Colour(0xFF00FF00u));
            g.setFont(8.0f);
            g.drawText(juce::String(band + 1), digit, juce::Justification::centred, true);
        }
        EXPECT_FALSE(LitBox(plain, digit).isEmpty());
        EXPECT_EQ(LitBox(dots, digit).toString(), LitBox(plain, digit).toString()) << "digit " << band + 1;
    }
}

TEST_F(DeprecatedParamEQTest, APinImageIsDrawnAtItsScaledSize)
{
    WritePng("pin.png", 20, 20, juce::Colour(0xFFFF0000u));
    auto editor = Make(R"(pin-image="pin.png")");
    EXPECT_EQ(editor->GetPinImageHeight(), 20);
    EXPECT_EQ(editor->GetPinSide(), 20);
    const juce::Image image = Snapshot(*editor);
    const juce::Point<int> pin{editor->GetMaths().XFromFrequency(editor->GetMaths().FrequencyFromValue(2, 0.6f)),
                               editor->GetMaths().YFromGainValue(0.5f)};
    // A side of 20 reaches 10 pixels from the centre: 9 is still red, 12 is past the edge.
    EXPECT_GT(image.getPixelAt(pin.x - 9, pin.y - 9).getRed(), 200);
    EXPECT_GT(image.getPixelAt(pin.x + 9, pin.y + 9).getRed(), 200);
    EXPECT_LT(image.getPixelAt(pin.x + 12, pin.y).getRed(), 50);
    EXPECT_LT(image.getPixelAt(pin.x, pin.y - 12).getRed(), 50);
    // The hit radius follows the image: 9 px away still grabs it.
    Down(*editor, pin.toFloat() + juce::Point<float>(0.0f, 9.0f));
    // 9 pixels off is 81 squared, far beyond the 27.25 to 31.25 between which a plain pin's reach
    // ends.
    EXPECT_EQ(editor->GetSelectedBand(), 3);
}

TEST_F(DeprecatedParamEQTest, ATooltipIsRegisteredOnce)
{
    JuceKelvoraLib::MessageManager display("Message Manager");
    JuceKelvoraLib::ParamTooltipManager tooltips(&display);
    Shared().mParamTooltipManager = &tooltips;
    auto editor = Make(R"(param-tooltip="1")");
    EXPECT_TRUE(tooltips.IsRegistered(editor.get()));
    EXPECT_EQ(tooltips.GetRegisteredCount(), 1u);
    // The editor is destroyed while the manager it registered with still exists. The shared
    // pointer refers to a local object, so it is reset before the test ends.
    editor.reset();
    Shared().mParamTooltipManager = nullptr;
}
TEST_F(DeprecatedParamEQTest, WithoutTheGridOnlyTheCurveIsDrawn)
{
    for (size_t band = 0; band < 4; ++band)
        P(DeprecatedParamEQ::kOnOffPositions[band]).mValue = 0.0f;
    // Green away from the flat curve at 0 dB.
    const auto litOffCurve = [&](const juce::Image& image, float curveRow) {
        // Rows within 4 of the curve are skipped so that its own thickness and soft edges aren't
        // counted.
        int lit = 0;
        for (int y = 0; y < kLegacyH; ++y)
            for (int x = 0; x < kLegacyW; ++x)
                lit += std::abs(static_cast<float>(y) - curveRow) > 4.0f && Green(image, x, y) > 10;
        return lit;
    };
    auto bare = Make(R"(draw-grid="0")");
    const float bareRow = bare->GetMaths().YFromLevel(0.0);
    EXPECT_EQ(litOffCurve(Snapshot(*bare), bareRow), 0) << "no grid, labels or frame";
    EXPECT_GT(Green(Snapshot(*bare), 150, static_cast<int>(bareRow)), 200) << "the curve";
    // The counter check: with the grid the same count is above 0, so the zero before is not due to
    // a blind measure.
    auto framed = Make();
    EXPECT_GT(litOffCurve(Snapshot(*framed), framed->GetMaths().YFromLevel(0.0)), 0);
}
} // namespace LegacyParamEQTest
