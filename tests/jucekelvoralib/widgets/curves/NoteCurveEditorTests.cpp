// The note curve editor: its stored record byte by byte, corrupted records refused or
// repaired, the processor's table sampled from the drawn curve, and the notes' markers.
#include "../envelopes/BoundEnvelopeTestSupport.h"

#include "jucekelvoralib/src/widgets/curves/NoteCurveEditor.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace BoundEnvelopeTest
{
namespace
{
using JuceKelvoraLib::NoteCurveEditor;
using JuceKelvoraLib::SNoteCurveData;

// A record of that many bytes: count, then x, y and bend arrays, little-endian.
std::vector<unsigned char> Record(int32_t count, std::vector<float> xs, std::vector<float> ys,
                                  std::vector<float> bends = {}, size_t size = 384)
{
    // The 384 bytes are 4 for the count, 32 x from 4, 32 y from 132 and 31 bends from 260, one for
    // each gap between 32 points.
    std::vector<unsigned char> bytes(size, 0);
    // A value that would reach past the end is skipped, so a record can be cut short, as with 100
    // bytes, without writing outside the vector.
    const auto put = [&](size_t at, const void* value) {
        if (at + 4 <= size)
            std::memcpy(bytes.data() + at, value, 4);
    };
    put(0, &count);
    for (size_t i = 0; i < xs.size(); ++i)
        put(4 + 4 * i, &xs[i]);
    for (size_t i = 0; i < ys.size(); ++i)
        put(132 + 4 * i, &ys[i]);
    for (size_t i = 0; i < bends.size(); ++i)
        put(260 + 4 * i, &bends[i]);
    return bytes;
}

class NoteCurveTest : public BoundFixture
{
protected:
    void SetUp() override
    {
        BoundFixture::SetUp();
        Configure("LogInRelease 1\ngui debug\npreset debug\n");
    }
    // The order is part of the contract: 128 notes, then the curve data, then the table if there
    // is one. Without a table the attribute send-to-processor="0" has to say so, or the list is
    // one too short.
    std::string Element(bool table, const std::string& attributes = "max-points=\"32\"")
    {
        std::vector<std::string> names;
        for (int k = 0; k < 128; ++k)
            names.push_back("Note" + std::to_string(k));
        names.push_back("Curve Data");
        if (table)
            names.push_back("Curve Table");
        // Parameters that already exist are kept, so a test may ask for a second element while an
        // editor is in use.
        for (const std::string& name : names)
            if (Id(name) == 0)
                Add(name);
        return "<notecurveeditor segment-color=\"FFFF8000\" " + attributes + (table ? "" : " send-to-processor=\"0\"") +
               ">" + Params(names) + "</notecurveeditor>";
    }
    std::unique_ptr<NoteCurveEditor> Make(std::vector<unsigned char> data, bool table = true)
    {
        // The element comes first because making it adds the parameters; before that there is no
        // "Curve Data" to put the bytes into.
        const std::string element = Element(table);
        mModel.mParams[Id("Curve Data")].mData = std::move(data);
        return Build<NoteCurveEditor>(element, &NoteCurveEditor::Create);
    }
    std::vector<unsigned char>& Data() { return mModel.mParams[Id("Curve Data")].mData; }
    // The table is stored as raw floats, 4 bytes each, so 128 notes take 512 bytes.
    std::vector<float> Table()
    {
        const std::vector<unsigned char>& bytes = mModel.mParams[Id("Curve Table")].mData;
        std::vector<float> values(bytes.size() / 4);
        std::memcpy(values.data(), bytes.data(), values.size() * 4);
        return values;
    }
};
} // namespace

TEST_F(NoteCurveTest, TheRecordIsWrittenByteByByteAndBendsReadAsTensions)
{
    auto editor = Make(Record(2, {0.0f, 1.0f}, {0.5f, 0.5f}));
    editor->SendPointsFrom(0);
    const std::vector<unsigned char>& bytes = Data();
    ASSERT_EQ(bytes.size(), 384u);
    // Everything not set below must be zero, including the bend, which is 0 for a straight
    // segment, and the slots of unused points.
    std::vector<unsigned char> golden(384, 0);
    golden[0] = 2;
    // In little-endian order 1.0f is 00 00 80 3F and 0.5f is 00 00 00 3F, so x needs its two upper
    // bytes and each y only its last.
    golden[4 + 4 + 2] = 0x80, golden[4 + 4 + 3] = 0x3F;       // x[1] = 1
    golden[132 + 3] = 0x3F, golden[136 + 3] = 0x3F;           // y = 0.5
    EXPECT_EQ(bytes, golden);

    // With the parameters cleared, the next Make adds them all anew, without the record written
    // above.
    mModel.mParams.clear();
    auto bent = Make(Record(2, {0.0f, 1.0f}, {0.5f, 0.5f}, {-5.0f}));
    // The stored bend and the tension read from it have different scales: -5 reads as 0.25 here,
    // and a far too large bend stops at 1 in the next test.
    EXPECT_FLOAT_EQ(bent->GetTension(0), 0.25f);
}

TEST_F(NoteCurveTest, CorruptedRecordsAreRefusedOrRepaired)
{
    // A count of 0 is raised to the minimum of two points while the stored coordinates are kept:
    // the first x stays 0.1 and is not pulled to 0.
    auto editor = Make(Record(0, {0.1f, 0.9f}, {0.2f, 0.3f}));
    EXPECT_EQ(editor->GetNbPoints(), 2);
    EXPECT_FLOAT_EQ(editor->GetX(0), 0.1f);
    EXPECT_EQ(Data()[0], 2) << "the stored bytes are repaired";
    EXPECT_EQ(CountLogged("preset", "error", "Note curve editor : corrupted preset data"), 1);

    // One record is too short and one too long. Both say three points, so a curve still at two
    // shows that nothing was taken from them.
    for (const size_t size : {size_t{100}, size_t{400}})
    {
        Data() = Record(3, {0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 0.0f}, {}, size);
        editor->OnParamValueChanged(Id("Curve Data"));
        EXPECT_EQ(editor->GetNbPoints(), 2) << size << ": the curve is kept";
    }
    // The log count is cumulative: one entry from the repaired count and one for each wrong size.
    EXPECT_EQ(CountLogged("preset", "error", "Note curve editor : corrupted preset data"), 3);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> xs(32, 0.5f);
    xs[0] = nan;
    // This record has the right size but bad contents, and each value is repaired by itself: count
    // 40 becomes 32, NaN becomes 0 and a y of 7 becomes 1.
    Data() = Record(40, xs, {nan, 7.0f}, {1e30f});
    editor->OnParamValueChanged(Id("Curve Data"));
    EXPECT_EQ(editor->GetNbPoints(), 32);
    EXPECT_EQ(editor->GetX(0), 0.0f);
    EXPECT_EQ(editor->GetY(0), 0.0f);
    EXPECT_EQ(editor->GetY(1), 1.0f);
    EXPECT_FLOAT_EQ(editor->GetTension(0), 1.0f) << "the bend limited to the maximum";

    // The record has room for 32 x values, so an editor allowed 33 points could not store them and
    // is refused at creation.
    EXPECT_NE(BuildError(Element(true, "max-points=\"33\""), &NoteCurveEditor::Create).find("at most 32 points"),
              std::string::npos);
}

TEST_F(NoteCurveTest, TheTableFollowsTheDrawnCurveAndHoldsItsEnds)
{
    auto editor = Make(Record(2, {0.0f, 1.0f}, {0.8f, 0.2f}));
    editor->SendPointsFrom(0);
    std::vector<float> table = Table();
    ASSERT_EQ(table.size(), 128u);
    // The stored y runs downwards from the top, so the table holds 1 - y: a record from 0.8 to 0.2
    // gives values rising from 0.2 to 0.8.
    const float low = 1.0f - 0.8f;
    const float high = 1.0f - 0.2f;
    for (int k = 0; k < 128; ++k)
    {
        // The curve is sampled at whole pixels of the 400 wide editor. Note 64 is at 201.57, cut
        // to 201, so u is 0.5025 and the value 0.2 + 0.6 × 0.5025 = 0.5015. A rounded or exact
        // position would miss the tolerance.
        const float u = static_cast<float>(static_cast<int>(k * 400 * 0.007874016f)) / 400.0f;
        EXPECT_NEAR(table[static_cast<size_t>(k)], low + (high - low) * u, 1e-5) << k;
    }
    EXPECT_NEAR(table[127], high, 1e-6) << "the last note takes the last point's value";

    Data() = Record(2, {0.0f, 1.0f}, {0.8f, 0.2f}, {3.0f});
    editor->OnParamValueChanged(Id("Curve Data"));
    editor->SendPointsFrom(0);
    table = Table();
    for (const int k : {10, 64, 100})
    {
        const float u = static_cast<float>(static_cast<int>(k * 400 * 0.007874016f)) / 400.0f;
        // With bend b the segment follows expm1(b × u) / expm1(b), which still meets both end
        // points. For note 64 that is about 0.184, so y is 0.69 and the table holds 0.31 instead
        // of the straight line's 0.50.
        const float y = 0.8f + (0.2f - 0.8f) * std::expm1(3.0f * u) / std::expm1(3.0f);
        EXPECT_NEAR(table[static_cast<size_t>(k)], 1.0f - y, 1e-4) << k;
    }
}

TEST_F(NoteCurveTest, WithoutTheTableOneParameterFewerAndNoTableWritten)
{
    auto editor = Make(Record(2, {0.0f, 1.0f}, {0.5f, 0.5f}), false);
    editor->SendPointsFrom(0);
    // A table of 128 floats is 512 bytes, so a journal line with that size would be a table write.
    for (const std::string& line : mModel.mJournal)
        EXPECT_EQ(line.find(" 512"), std::string::npos) << line;
    mModel.mParams.clear();
    std::string element = Element(true);
    // The 38 characters are the whole table entry. The element still lacks send-to-processor="0",
    // so the editor expects a table and finds one parameter too few.
    element.erase(element.find("<multiple_params param=\"Curve Table\"/>"), 38);
    EXPECT_EQ(BuildError(element, &NoteCurveEditor::Create).rfind("Note curve editor - Wrong number of parameters", 0),
              0u);
}

TEST_F(NoteCurveTest, ANoteMarkerFadesInTwentyTicksAndStaysInside)
{
    auto editor = Make(Record(2, {0.0f, 1.0f}, {0.5f, 0.5f}));
    Change(*editor, "Note60", 1.0f);
    EXPECT_EQ(editor->GetMarkerHeight(60), 200);
    EXPECT_TRUE(editor->isTimerRunning());
    juce::Image image(juce::Image::RGB, 400, 200, true);
    {
        juce::Graphics graphics(image);
        graphics.fillAll(juce::Colours::black);
        editor->paintEntireComponent(graphics, false);
    }
    // Note 60 is at 188.98, cut to 188. Row 20 is far above the curve, which runs at half height,
    // so the marker alone gives the colour there.
    const int x = static_cast<int>(60 * 400 * 0.007874016f);
    EXPECT_EQ(image.getPixelAt(x, 20), juce::Colour(0xFFFF8000)) << "opaque in the segment colour";
    // The twentieth tick brings the countdown to 0 and also stops the timer, so an idle editor
    // does not keep ticking.
    for (int tick = 0; tick < 20; ++tick)
        editor->timerCallback();
    EXPECT_EQ(editor->GetMarkerCountdown(60), 0);
    EXPECT_FALSE(editor->isTimerRunning());

    // A value of 1e12 times the height does not fit an int, so it has to be limited before the
    // conversion.
    Change(*editor, "Note61", 1e12f);
    EXPECT_EQ(editor->GetMarkerHeight(61), 200) << "within the editor";
}

TEST_F(NoteCurveTest, MovingAPointPlacesTheFollowingHandlesBeforeItTells)
{
    std::vector<float> xs{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    auto editor = Make(Record(6, xs, std::vector<float>(6, 0.5f)));
    std::vector<juce::Point<int>> seen;
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(editor->GetSignal("PointMoved", entry));
    // The handles are read inside the slot, at the moment of the signal. Reading them after
    // MovePoint returns would also pass if they were placed too late.
    boost::any_cast<UI::Signal<void(int)>*>(entry.object)->connect([&](int i) {
        if (i == 3)
            for (const int j : {2, 3, 4})
                seen.push_back(editor->GetSegment(j)->getBounds().getCentre());
    });
    const int y = editor->PointCentre(3).y;
    editor->MovePoint(editor->PointCentre(3).x, y - 40, 3, false, false);
    ASSERT_FALSE(seen.empty());
    // The slot adds three centres per signal, so one signal is enough for the three checked here,
    // the handles of segments 2 to 4.
    for (size_t i = 0; i < 3; ++i)
    {
        const int j = static_cast<int>(i) + 2;
        const juce::Point<int> a = editor->PointCentre(j);
        const juce::Point<int> b = editor->PointCentre(j + 1);
        // Segment j joins points j and j + 1, and unbent its handle is midway between them.
        // Segment 4 does not touch the moved point 3, yet its handle has to be in place as well.
        EXPECT_EQ(seen[i].x, (a.x + b.x) / 2) << j;
        EXPECT_NEAR(seen[i].y, (a.y + b.y) / 2, 1) << j;
    }
}
} // namespace BoundEnvelopeTest
