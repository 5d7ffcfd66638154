// The multi-band EQ editor and its bands: responses, the axis and curve, the points' gestures,
// the factory's errors and the points' colour slot.

#include "../envelopes/FixedEnvelopeTestSupport.h"

#include "jucekelvoralib/src/widgets/eq/MultiBandEQ.h"

#include "basictools/Exception.h"
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "tests/support/RepaintCounter.h"

#include <cmath>

namespace MultiBandEQTest
{
using FixedEnvelopeTest::Event;
using FixedEnvelopeTest::kCtrl;
using FixedEnvelopeTest::kLeft;
using JuceKelvoraLib::Band;
using JuceKelvoraLib::DraggablePoint;
using JuceKelvoraLib::MultiBandEQ;

// With 201 rows and a -15 to 15 dB plot, 0 dB falls on row 100. The 400 columns span 0 to 399, so
// expected positions below scale by 399 and 200, not by 400 and 201.
constexpr int kW = 400;
constexpr int kH = 201;
// Above the ids Add gives.
constexpr uint32_t kSelectionId = 1000;

// Stores the band index of each call, so a test can check both how often the owner was told and
// for which band. The band keeps a plain pointer to it, so tests declare the owner before the band
// and it is destroyed last.
class CountingOwner : public Band::Owner
{
public:
    void OnBandChanged(Band&, size_t index) override { mCalls.push_back(index); }
    std::vector<size_t> mCalls;
};

// 6.907755 is ln(1000), which matches the ratio between the ends of the 20 to 20000 Hz range that
// AddBand passes.
MappingTools::PotardMapping Log(float min, float max)
{
    MappingTools::PotardMapping mapping;
    MappingTools::GetPotardMapping(mapping, "Exp(6.907755)", 0, min, max);
    return mapping;
}

// A value v becomes min + v * (max - min): 0.5 on -15..15 is 0 dB, and 0.07 on 0..10 is a Q of
// 0.7.
MappingTools::PotardMapping Linear(float min, float max)
{
    return MappingTools::PotardMapping(1, -1, min, max, 1.0f, 0.5f);
}

class MultiBandEQTest : public FixedEnvelopeTest::Fixture
{
protected:
    // Frequency 20..20000 Hz (log), gain -15..15 dB, Q 0..10 (linear), on/off, per band k.
    void AddBand(int k, float freqValue = 0.5f, float gainValue = 0.5f, float qValue = 0.07f, float active = 1.0f)
    {
        // The order of the four Add calls matters. Ids count up from 1, so the "Active" switch of
        // the first band added is id 4, which some tests below use as a plain number.
        const std::string n = std::to_string(k);
        Add("f" + n, freqValue, Log(20.0f, 20000.0f));
        Add("g" + n, gainValue, Linear(-15.0f, 15.0f));
        Add("q" + n, qValue, Linear(0.0f, 10.0f));
        Add("a" + n, active);
    }

    // Ties the four roles to the names AddBand(k) gave its parameters, so the same k has to be
    // used in both.
    static std::string BandXml(int k, const std::string& type = "Peak")
    {
        const std::string n = std::to_string(k);
        return "<band type=\"" + type + "\">" +
               Params({{"Freq", "f" + n}, {"Gain", "g" + n}, {"Q", "q" + n}, {"Active", "a" + n}}) + "</band>";
    }

    // The editor needs a parameter of its own: unless the snippet names one, "sel" is its
    // "EditedBand", with one value per band.
    std::unique_ptr<MultiBandEQ> Make(const std::string& inner, const std::string& attributes = "", int w = kW,
                                      int h = kH)
    {
        std::string own;
        // A plain text search decides this: a snippet that mentions "EditedBand" anywhere supplies
        // its own selection parameter and gets nothing added.
        if (inner.find("EditedBand") == std::string::npos)
        {
            int bands = 0;
            // Closing tags start with "</", so only opening ones are counted. The enclosing
            // element is added later and is not part of the searched text.
            for (size_t at = inner.find("<band"); at != std::string::npos; at = inner.find("<band", at + 1))
                ++bands;
            // A test may call this method several times. The parameter is created once, under an
            // id of its own, so the ids of the band parameters stay as they were.
            if (Model().mParams.count(kSelectionId) == 0)
                Model().mParams[kSelectionId] = {"sel", 0.0f, {}, 0, false};
            // Set again on each call because the factory rejects a selection whose number of
            // values differs from the number of bands.
            Model().mParams[kSelectionId].mItems = bands;
            own = Params({{"EditedBand", "sel"}});
        }
        auto editor = Fixture::Make<MultiBandEQ>(R"(<multibandeq bg-color="FF000000" fg-color="FFFFFFFF" )" +
                                                     attributes + ">" + own + inner + "</multibandeq>",
                                                 &MultiBandEQ::Create, w, h);
        editor->setVisible(true);
        // Drops whatever creation logged, so tests see only what their own actions cause.
        Model().mLog.clear();
        return editor;
    }

    // Three bands (0 low shelf, 1 peak, 2 high shelf) and the "EditedBand" selection.
    std::unique_ptr<MultiBandEQ> MakeThree()
    {
        // All parameters are added before the editor is built, which gives band k the ids 4k + 1
        // to 4k + 4.
        for (int k = 0; k < 3; ++k)
            AddBand(k);
        return Make(BandXml(0, "LowShelf") + BandXml(1) + BandXml(2, "HiShelf"));
    }

    // A band made directly, at 1 kHz with the gain and plain Q given.
    std::unique_ptr<Band> MakeBand(int32_t type, float db, float q, CountingOwner& owner)
    {
        // "bf" and "bg" have to be the first two parameters in the model, since the ids 1 and 2
        // are written out below. A test that makes several bands therefore clears the model's
        // parameters between them.
        Add("bf", 0.5f, Linear(0.0f, 20000.0f));
        Add("bg", 0.5f, Linear(-15.0f, 15.0f));
        // The plain Q is divided by the range's width to get the stored value: 0.7 becomes 0.07
        // and is read back as 0.7.
        const uint32_t qId = Add("bq", q / 10.0f, Linear(0.0f, 10.0f));
        const uint32_t activeId = Add("ba", 1.0f);
        // The same four ids are passed twice, as the list of parameters and as the array of roles
        // in the order frequency, gain, Q, active.
        auto band = std::make_unique<Band>(mBuilder.get(), std::vector<uint32_t>{1, 2, qId, activeId},
                                           std::array<int32_t, 4>{1, 2, static_cast<int32_t>(qId),
                                                                  static_cast<int32_t>(activeId)},
                                           &owner, type, 0);
        band->UpdateViewForAllParams();
        // Three probe points: two decades below the band's 1 kHz, exactly on it, and well above
        // it. A shelf shows its one end, its corner and its other end there.
        band->SetFrequencies({10.0f, 1000.0f, 30000.0f});
        // Replaces the frequency and gain read from the parameters. It also writes to the model
        // and calls the owner, so a test that checks writes or calls has to clear both records
        // first.
        band->SetFrequencyAndGain(1000.0f, db);
        return band;
    }

    static juce::Point<int> Centre(const DraggablePoint& point) { return point.GetCentre(); }

    void Press(DraggablePoint& point, int mods = kLeft)
    {
        // Events use the point's own coordinates. Position and press position are the same here,
        // so the press carries no movement.
        const juce::Point<float> c = point.getLocalBounds().getCentre().toFloat();
        point.mouseDown(Event(point, c, mods, c));
    }

    void DragBy(DraggablePoint& point, juce::Point<int> offset, int mods = kLeft)
    {
        // The press position stays at the centre and only the current position is offset. Nothing
        // is pressed here: call Press first, with the same modifiers. The offset counts from where
        // the point is now, so after a drag that moved the point a second call starts from its new
        // place.
        const juce::Point<float> c = point.getLocalBounds().getCentre().toFloat();
        point.mouseDrag(Event(point, c + offset.toFloat(), mods, c));
    }
};

TEST_F(MultiBandEQTest, BandResponses)
{
    // The factor is ln(10) / 40, so this is 10^(dB / 40), the square root of the linear gain. For
    // 12 dB it is about 1.995 and its square about 3.98. A shelf reaches a at its corner and a * a
    // at its far end, while a peak reaches a * a at its centre.
    const float a = std::exp(12.0f * 0.057564627f);
    struct SCase
    {
        const char* mWhat;
        int32_t mType;
        float mDb;
        float mQ;
        std::array<float, 3> mExpected;
        // Zero asks for an exact match: at 0 dB the response has to be 1 itself, not merely close
        // to it.
        float mTolerance;
    };
    const SCase cases[] = {
        {"flat low shelf", Band::kLowShelf, 0.0f, 0.7f, {1.0f, 1.0f, 1.0f}, 0.0f},
        {"flat high shelf", Band::kHiShelf, 0.0f, 0.7f, {1.0f, 1.0f, 1.0f}, 0.0f},
        {"flat peak", Band::kPeak, 0.0f, 0.7f, {1.0f, 1.0f, 1.0f}, 0.0f},
        {"low shelf +12", Band::kLowShelf, 12.0f, 0.7f, {3.98f, a, 1.0f}, 0.02f},
        {"high shelf +12", Band::kHiShelf, 12.0f, 0.7f, {1.0f, a, 3.98f}, 0.02f},
    };
    for (const SCase& each : cases)
    {
        CountingOwner owner;
        auto band = MakeBand(each.mType, each.mDb, each.mQ, owner);
        const std::vector<float>& response = band->GetResponse();
        ASSERT_EQ(response.size(), 3u) << each.mWhat;
        for (size_t i = 0; i < 3; ++i)
        {
            // The middle probe sits on the corner, where the value is known exactly, so it gets
            // the tight 1e-4. The outer probes only approach their limits and get the case's wider
            // tolerance.
            if (each.mTolerance == 0.0f)
                EXPECT_EQ(response[i], each.mExpected[i]) << each.mWhat << " at " << i;
            else
                EXPECT_NEAR(response[i], each.mExpected[i], i == 1 ? 1e-4f : each.mTolerance) << each.mWhat << " at " << i;
        }
        // Lets the next round's "bf" and "bg" take ids 1 and 2 again, as MakeBand expects.
        Model().mParams.clear();
    }
    EXPECT_NEAR(a, 1.995f, 1e-3f);
    // A Q of 0 is the edge case: it is kept as 0 and has to give finite numbers, but no height is
    // expected of it. For the other two the height at the centre is the same whatever the Q.
    for (float q : {0.7f, 4.0f, 0.0f})
    {
        CountingOwner owner;
        auto band = MakeBand(Band::kPeak, 12.0f, q, owner);
        EXPECT_EQ(band->GetQ(), q);
        for (float v : band->GetResponse())
            EXPECT_TRUE(std::isfinite(v)) << "Q " << q;
        if (q > 0.0f)
        {
            EXPECT_NEAR(band->GetResponse()[1], a * a, 1e-3f) << "Q " << q;
        }
        Model().mParams.clear();
    }
}

TEST_F(MultiBandEQTest, ActiveSwitchesAboveHalf)
{
    CountingOwner owner;
    auto band = MakeBand(Band::kPeak, 6.0f, 0.7f, owner);
    const uint32_t activeId = static_cast<uint32_t>(band->GetRoleId(Band::kActive));
    band->SetParamValueById(activeId, true, 0.4f);
    EXPECT_FALSE(band->IsActive());
    band->SetParamValueById(activeId, true, 0.6f);
    EXPECT_TRUE(band->IsActive());
    // The band is on at this point, so the result shows that 0.5 switches it off rather than
    // leaving it as it was.
    band->SetParamValueById(activeId, true, 0.5f);
    EXPECT_FALSE(band->IsActive()) << "exactly one half is off";
}

TEST_F(MultiBandEQTest, SettingBeyondTheRangesStoresTheLimits)
{
    CountingOwner owner;
    auto band = MakeBand(Band::kPeak, 0.0f, 0.7f, owner);
    // MakeBand has already written both parameters and called the owner once.
    owner.mCalls.clear();
    Model().mLog.clear();
    // Both arguments lie outside the ranges: 30000 Hz is held at 20000, stored as 1, and -40 dB at
    // -15, stored as 0.
    band->SetFrequencyAndGain(30000.0f, -40.0f);
    EXPECT_EQ(band->GetFrequency(), 20000.0f);
    EXPECT_EQ(band->GetGain(), -15.0f);
    EXPECT_EQ(Model().mLog, (std::vector<std::string>{"set bf 1", "set bg 0"})) << "frequency first";
    EXPECT_EQ(owner.mCalls, std::vector<size_t>{0}) << "no notification, one owner call";
}

TEST_F(MultiBandEQTest, AxisCurveAndGrid)
{
    AddBand(0, 0.5f, 0.5f, 0.07f, 0.0f);
    // Widened before the editor is made, so that the +20 dB set further down is not held at 15 and
    // can leave the -15 to 15 dB plot.
    Param("g0").mMapping = Linear(-30.0f, 30.0f);
    auto editor = Make(BandXml(0));
    ASSERT_EQ(editor->GetCurve().size(), static_cast<size_t>(kW));
    for (float y : editor->GetCurve())
        ASSERT_EQ(y, 100.0f) << "no active band: the 0 dB row";

    const std::vector<float>& axis = editor->GetFrequencyAxis();
    // Finds the first column at or above a frequency. The factor 0.99999 lets a column count when
    // rounding has left it a hair below the frequency it stands for.
    const auto firstReaching = [&](float hz) {
        return static_cast<size_t>(std::find_if(axis.begin(), axis.end(), [&](float f) { return f >= hz * 0.99999f; }) -
                                   axis.begin());
    };
    const std::vector<size_t> decades{firstReaching(100.0f), firstReaching(1000.0f), firstReaching(10000.0f)};
    EXPECT_EQ(editor->GetDecadeColumns(), decades);
    const std::vector<size_t>& grid = editor->GetGridColumns();
    for (float hz : {20.0f, 30.0f, 90.0f, 100.0f, 200.0f, 20000.0f, 30000.0f})
        EXPECT_NE(std::find(grid.begin(), grid.end(), firstReaching(hz)), grid.end()) << hz;
    // The total of 29 leaves no room for extra columns. Decade columns belong to this list as
    // well: 100 Hz is in both.
    EXPECT_EQ(grid.size(), 8u + 9u + 9u + 3u) << "20..90, 100..900, 1k..9k, 10k 20k 30k";

    // A band at 1 kHz and +20 dB, switched on.
    editor->GetBand(0).SetParamValueById(4, true, 1.0f);
    editor->GetBand(0).SetFrequencyAndGain(1000.0f, 20.0f);
    // The axis runs from 10 to 30000 Hz, and log10(3000) is 3.4771213. 1 kHz is two decades up:
    // 399 * 2 / 3.4771213 = 229.5, cut to 229.
    EXPECT_EQ(Centre(*editor->GetPoint(0)).x, static_cast<int>(399.0f * 2.0f / 3.4771213f));
    EXPECT_EQ(Centre(*editor->GetPoint(0)).x, 229);
    // The row of a gain is 200 * ((-15 - dB) / 30 + 1): 0 dB gives 100 and 20 dB gives about -33.
    EXPECT_NEAR(editor->GetCurve()[229], 200.0f * ((-15.0f - 20.0f) / 30.0f + 1.0f), 0.5f)
        << "above row 0, unclamped";
}

TEST_F(MultiBandEQTest, PressSelectsTheEditedBand)
{
    auto editor = MakeThree();
    Press(*editor->GetPoint(2));
    EXPECT_EQ(Value("sel"), 1.0f) << "index 2 of three values";
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(editor->GetPoint(k)->IsCircled(), k == 2) << k;
    // Stands in for a change from outside, without a press. The stored value is index / (count -
    // 1), so 0.5 of three values is index 1.
    editor->SetParamValueById(static_cast<uint32_t>(editor->GetRoleParamIds()[0]), true, 0.5f);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(editor->GetPoint(k)->IsCircled(), k == 1) << k << " after the change elsewhere";
}

TEST_F(MultiBandEQTest, DragWritesFrequencyThenGain)
{
    auto editor = MakeThree();
    DraggablePoint& point = *editor->GetPoint(1);
    Press(point);
    // The press itself writes the selection, which would otherwise count among the writes checked
    // below.
    Model().mLog.clear();
    // Read before the drag, because the point moves with it.
    const juce::Point<int> from = Centre(point);
    DragBy(point, {-100, -50});
    const std::vector<std::string> writes = Model().Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].rfind("set f1 ", 0), 0u);
    EXPECT_EQ(writes[1].rfind("set g1 ", 0), 0u);
    // The expected frequency is taken from the axis at the target column. For the gain, a start at
    // row 100 ends at row 50, which is -15 + 30 * 0.75 = 7.5 dB.
    const float hz = editor->GetFrequencyAxis()[static_cast<size_t>(from.x - 100)];
    EXPECT_NEAR(editor->GetBand(1).GetFrequency(), hz, hz * 1e-4f);
    EXPECT_NEAR(editor->GetBand(1).GetGain(), -15.0f + 30.0f * (1.0f - (from.y - 50) / 200.0f), 1e-3f);
    EXPECT_EQ(Centre(point), juce::Point<int>(from.x - 100, from.y - 50)) << "the point follows";
    // Rows grow downwards, so a boost gives a smaller row number.
    EXPECT_LT(editor->GetCurve()[static_cast<size_t>(from.x - 100)], 100.0f) << "the curve rises at the band";
}

TEST_F(MultiBandEQTest, QDragMeasuresFromThePress)
{
    auto editor = MakeThree();
    DraggablePoint& point = *editor->GetPoint(1);
    Press(point, kLeft | kCtrl);
    // This is the stored value in 0..1, not the plain Q of 0.7.
    const float pressQ = editor->GetPressQ();
    EXPECT_NEAR(pressQ, 0.07f, 1e-6f);
    // Each drag reports the same 50 px from the press, so repeating it must not add up. Moving
    // down raises Q here, by 0.02 for 50 px.
    for (int i = 0; i < 3; ++i)
        DragBy(point, {0, 50}, kLeft | kCtrl);
    EXPECT_NEAR(Value("q1"), pressQ + 0.02f, 1e-6f) << "not + 0.06";
    EXPECT_NEAR(editor->GetBand(1).GetQ(), (pressQ + 0.02f) * 10.0f, 1e-5f);
}

TEST_F(MultiBandEQTest, DoubleClickResetsTheGainOnly)
{
    // Both values are off the middle, so a wrongly reset frequency would show too.
    AddBand(0, 0.3f, 0.9f);
    auto editor = Make(BandXml(0));
    const float before = Value("f0");
    editor->OnPointDoubleClicked(editor->GetPoint(0), 0, Event(*editor->GetPoint(0), {}));
    EXPECT_NEAR(Value("f0"), before, 1e-6f);
    EXPECT_EQ(Value("g0"), 0.5f);
}

TEST_F(MultiBandEQTest, ActiveOffHidesThePointAndFlattensTheCurve)
{
    AddBand(0, 0.5f, 1.0f);
    auto editor = Make(BandXml(0));
    EXPECT_TRUE(editor->GetPoint(0)->isVisible());
    // Column 200 is about 553 Hz, where the band's +15 dB lifts the curve above row 100.
    EXPECT_LT(editor->GetCurve()[200], 100.0f);
    editor->GetBand(0).SetParamValueById(4, true, 0.0f);
    EXPECT_FALSE(editor->GetPoint(0)->isVisible());
    EXPECT_EQ(editor->GetCurve()[200], 100.0f);
}

TEST_F(MultiBandEQTest, TooSmallForAPlot)
{
    AddBand(0);
    // A single pixel leaves no span to map, so there is no curve. Presses still have to be
    // accepted, but a drag has no scale to turn pixels into values and writes nothing.
    auto editor = Make(BandXml(0), "", 1, 1);
    EXPECT_TRUE(editor->GetCurve().empty());
    Press(*editor->GetPoint(0));
    Model().mLog.clear();
    DragBy(*editor->GetPoint(0), {5, 5});
    EXPECT_TRUE(Model().Writes().empty());
}

TEST_F(MultiBandEQTest, LayoutErrorsNameTheirCause)
{
    for (int k = 0; k < 2; ++k)
        AddBand(k);
    // Three values against the two bands of its case. Naming "EditedBand" there also keeps Make
    // from adding a matching selection.
    Add("sel3", 0.0f, {}, 3);
    // Enough for a valid band: Q and Active may be left out, as the 32-band layout at the end
    // shows.
    const std::string twoParams = Params({{"Freq", "f0"}, {"Gain", "g0"}});
    std::string many;
    for (int k = 0; k < 33; ++k)
        many += "<band type=\"Peak\">" + twoParams + "</band>";
    struct SCase
    {
        std::string mInner;
        std::string mMessage;
    };
    const SCase cases[] = {
        {"<band>" + twoParams + "</band>", "Attribute (type) required not defined"},
        {"<band type=\"Notch\">" + twoParams + "</band>", "[MultiBandEQ] Unknown band type : Notch."},
        {"<band type=\"Peak\">" + Params({{"Freq", "f0"}, {"Gain", "g0"}, {"Q", "q0"}, {"Active", "a0"}, {"X", "f1"}}) +
             "</band>",
         "[MultiBandEQ] Too many parameters for a band."},
        {"<band type=\"Peak\">" + Params({{"Gain", "g0"}}) + "</band>",
         "[MultiBandEQ] Unable to find mandatory parameter(s) : Freq."},
        {"<band type=\"Peak\">" + Params({{"Freq", "f0"}}) + "</band>",
         "[MultiBandEQ] Unable to find mandatory parameter(s) : Gain."},
        {Params({{"EditedBand", "sel3"}}) + BandXml(0) + BandXml(1),
         "multibandeq m: the number of bands (2) must match the number of values in the EditedBand param (3)."},
        {many, "multibandeq m: at most 32 bands"},
    };
    // The 33-band case reaches the limit check because Make sets its selection to 33 values, so
    // the counts agree.
    for (const SCase& each : cases)
        EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Make(each.mInner); })), each.mMessage)
            << each.mInner;
    // The 33 pieces are equally long, so this cuts exactly one whole band and leaves 32, the
    // largest number accepted.
    EXPECT_NO_THROW(Make(many.substr(0, many.size() / 33 * 32)));
}

TEST_F(MultiBandEQTest, SetPointsColorRecolours)
{
    auto editor = MakeThree();
    // Gives one point the target colour in advance, before its counter exists, to check that
    // setting an equal colour causes no repaint.
    editor->GetPoint(1)->SetHighlightColour(juce::Colour(0xff00ff00u));
    {
        RepaintCounting::RepaintCounter recoloured(*editor->GetPoint(0));
        RepaintCounting::RepaintCounter unchanged(*editor->GetPoint(1));
        FixedEnvelopeTest::CallSlot<void(const std::string&)>(*editor, "SetPointsColor", std::string("ff00ff00"));
        EXPECT_GT(recoloured.Take(), 0);
        EXPECT_EQ(unchanged.Take(), 0) << "it had that colour already";
    }
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(editor->GetPoint(k)->GetHighlightColour(), juce::Colour(0xff00ff00u)) << k;
    // Text that is not a colour leaves the points as they are and logs one warning.
    FixedEnvelopeTest::CallSlot<void(const std::string&)>(*editor, "SetPointsColor", std::string("zz"));
    EXPECT_EQ(editor->GetPoint(0)->GetHighlightColour(), juce::Colour(0xff00ff00u));
    int warnings = 0;
    // Each matching line adds 1. The text has to start with the editor's name, "m", so warnings
    // from elsewhere are not counted.
    for (const UiTest::SLogLine& line : Logged())
        warnings += line.mCategory == "gui" && line.mLevel == "warning" && line.mText.find("m ") == 0;
    EXPECT_EQ(warnings, 1);
}
TEST_F(MultiBandEQTest, PaintsTheGridTheZeroLineAndTheCurve)
{
    AddBand(0, 0.5f, 0.5f, 0.07f, 0.0f);
    auto editor = Make(BandXml(0), R"(grid-color="FF808080")");
    // Keeps the point from being drawn over the pixels sampled below.
    editor->GetPoint(0)->setVisible(false);
    const juce::Image image = Snapshot(*editor);
    // Entry 1 of the decades is 1 kHz. Row 20 is used for the lines because the flat curve and the
    // 0 dB line stay around row 100.
    const size_t decade = editor->GetDecadeColumns().at(1);
    const size_t grid = editor->GetGridColumns().at(1);
    EXPECT_EQ(image.getPixelAt(static_cast<int>(decade), 20).getRed(), 0x80) << "a decade line";
    // Half the alpha over the black background.
    EXPECT_NEAR(image.getPixelAt(static_cast<int>(grid), 20).getRed(), 0x40, 2) << "a grid line";
    EXPECT_EQ(image.getPixelAt(static_cast<int>(grid) + 2, 20).getRed(), 0) << "between lines";
    // The flat curve, 2 px thick in white, over the 0 dB line at rows 99 and 100.
    EXPECT_GT(image.getPixelAt(static_cast<int>(grid) + 2, 100).getRed(), 200);
    // Four rows below the middle the thick curve has ended and the black background shows again.
    EXPECT_EQ(image.getPixelAt(static_cast<int>(grid) + 2, 104).getRed(), 0);
}
} // namespace MultiBandEQTest
