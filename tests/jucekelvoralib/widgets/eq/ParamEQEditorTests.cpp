// The parametric EQ editor: factory errors, point places, and what presses, drags and double
// clicks on its points write.

#include "ParamEQTestSupport.h"

#include <cmath>

// Inside the support namespace: its names win over those other files of a unity batch use.
namespace ParamEQTest
{

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ParamEQEditorTest : public Fixture
{
};

// The column of a frequency on the 300 px plot that starts at x = 0.
int ColumnOf(double hz, int plotWidth = 300)
{
    // The axis starts at 12 Hz and spans a factor of 1666, up to 19992 Hz. 20 Hz gives 300 *
    // 0.0689 = 20.7, so column 20. 20000 Hz lies just past the end and gives 300, one beyond the
    // last column, 299.
    return static_cast<int>(std::floor(plotWidth * std::log(hz / 12.0) / std::log(1666.0)));
}

TEST_F(ParamEQEditorTest, LayoutErrorsNameTheirCause)
{
    struct SCase
    {
        const char* mAttributes;
        int mCount;
        const char* mMessage;
    };
    // 18 parameters describe the bands and a 19th holds the selection, so 17 is one short. The
    // text "none" counts as 0 lines. 99999999999 does not fit 32 bits, yet has to be reported in
    // full rather than wrapped to a small number.
    const SCase cases[] = {
        {"", 17, "param-eq m: 18 band parameters expected, got 17"},
        {R"(freq-lines="0")", 19, "mNumGridLines must be greater than 0. ParamEQEditor"},
        {R"(freq-lines="none")", 19, "mNumGridLines must be greater than 0. ParamEQEditor"},
        {R"(freq-lines="101")", 19, "attribute freq-lines too big: 101 (max 100)"},
        {R"(dB-lines="101")", 19, "attribute dB-lines too big: 101 (max 100)"},
        {R"(dB-lines="99999999999")", 19, "attribute dB-lines too big: 99999999999 (max 100)"},
        {R"(pin-image="nothere.png")", 19, "Can't find image nothere.png for param-eq "},
    };
    for (const SCase& each : cases)
        EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Make(each.mAttributes, each.mCount); })),
                  each.mMessage)
            << each.mAttributes;
    // 100 is the largest count allowed, for both kinds of line.
    EXPECT_NO_THROW(Make(R"(freq-lines="100" dB-lines="100")"));
}

TEST_F(ParamEQEditorTest, PointsSitAtTheirBandsFrequencyAndGain)
{
    struct SCase
    {
        float mFrequencyValue;
        float mGainValue;
        double mHz;
    };
    // Frequencies follow a taper, not a straight line: 0.5 is 2018 Hz. Gain maps directly to rows:
    // 0.25 gives 1 + 112 = 113 on the 150 px plot, as 112.5 is cut.
    const SCase cases[] = {{0.0f, 0.0f, 20.0}, {0.5f, 0.25f, 2018.0}, {1.0f, 1.0f, 20000.0}, {0.3f, 0.7f, 661.677}};
    for (const SCase& each : cases)
    {
        // Positions 7 to 10 are band 2's frequency, gain, Q and switch. They are set before Make,
        // so the editor reads them while it is created.
        Param(7).mValue = each.mFrequencyValue;
        Param(8).mValue = each.mGainValue;
        auto editor = Make();
        const DraggablePoint& point = *editor->GetPoint(2);
        EXPECT_EQ(point.getWidth(), 10);
        EXPECT_EQ(Centre(point), juce::Point<int>(ColumnOf(each.mHz), 1 + static_cast<int>((1.0f - each.mGainValue) * 150)))
            << each.mHz;
        // A layout pass places them on the new plot.
        editor->setSize(601, 301);
        // The plot is one pixel smaller than the editor each way, 600 by 300 here, and starts at
        // row 1. A gain value of 0.25 now gives row 226.
        EXPECT_EQ(Centre(point),
                  juce::Point<int>(ColumnOf(each.mHz, 600), 1 + static_cast<int>((1.0f - each.mGainValue) * 300)))
            << each.mHz << " after the layout";
        EXPECT_EQ(point.getWidth(), 10) << "the point size follows the render scale only";
    }
}

TEST_F(ParamEQEditorTest, TheSelectionFollowsItsParameterAndThePresses)
{
    auto editor = Make();
    Press(*editor->GetPoint(1));
    // Five bands share the 0..1 range, so band 1 is stored as 1 / 4 = 0.25.
    EXPECT_EQ(Param(18).mWrites, std::vector<float>{0.25f});
    EXPECT_EQ(Param(18).mNotified, std::vector<bool>{false}) << "the selection is written without notification";
    EXPECT_TRUE(editor->GetPoint(1)->IsCircled());
    EXPECT_EQ(Written(), std::vector<int>{18}) << "a press moves nothing";

    ClearWrites();
    // The model is changed first and the editor told afterwards, as it reads the value when
    // notified. 0.75 * 4 is band 3.
    Param(18).mValue = 0.75f;
    editor->OnParamValueChanged(kSelectionId);
    EXPECT_TRUE(editor->GetPoint(3)->IsCircled());
    EXPECT_FALSE(editor->GetPoint(1)->IsCircled()) << "the previous mark is cleared";
    EXPECT_EQ(editor->GetSelectedBand(), 3u);
    EXPECT_TRUE(Written().empty()) << "the parameter already holds the selection";

    // With 18 parameters there is no selection: its id is -1, a press marks no point, and nothing
    // is written.
    auto unselected = Make("", 18);
    EXPECT_EQ(unselected->GetSelectionParamId(), -1);
    Press(*unselected->GetPoint(1));
    for (int band = 0; band < ParamEQ::kBandCount; ++band)
        EXPECT_FALSE(unselected->GetPoint(band)->IsCircled()) << band;
    EXPECT_TRUE(Written().empty());
}

TEST_F(ParamEQEditorTest, DragsWriteFrequencyGainOrQ)
{
    struct SCase
    {
        const char* mWhat;
        int mBand;
        int mMods;
        // The target centre, or the offset for the Q drags.
        juce::Point<int> mTo;
        bool mAbsolute;
        std::vector<int> mWritten;
    };
    // The last column lists parameter positions. Shelves have no Q, so right-drags and ctrl-drags
    // on them write nothing, while peaks 1 and 2 write their Q at positions 5 and 9.
    const SCase cases[] = {
        {"left-drag of the low shelf to the centre", 0, kLeft, {150, 76}, true, {0, 1}},
        {"left-drag of the high shelf", 4, kLeft, {150, 76}, true, {15, 16}},
        {"right-drag of the low shelf", 0, kRight, {0, -30}, false, {}},
        {"ctrl-drag of the low shelf", 0, kLeft | kCtrl, {0, -30}, false, {}},
        {"right-drag of the high shelf", 4, kRight, {0, -30}, false, {}},
        {"ctrl-drag of the high shelf", 4, kLeft | kCtrl, {0, -30}, false, {}},
        {"ctrl-drag of peak 2", 2, kLeft | kCtrl, {0, -30}, false, {9}},
        {"right-drag of peak 1", 1, kRight, {0, -30}, false, {5}},
    };
    for (const SCase& each : cases)
    {
        // Both Q values start at 0.4 in each round, so 30 px up on the 150 px plot ends at 0.4 +
        // 30 / 150 = 0.6.
        Param(9).mValue = 0.4f;
        Param(5).mValue = 0.4f;
        // Made without a selection parameter, so the press that begins the drag adds no write of
        // its own.
        auto editor = Make("", 18);
        DraggablePoint& point = *editor->GetPoint(each.mBand);
        // Turns a target centre into the offset that DragPoint needs; Q cases already hold an
        // offset.
        const juce::Point<int> offset = each.mAbsolute ? each.mTo - Centre(point) : each.mTo;
        DragPoint(point, offset, each.mMods);
        EXPECT_EQ(Written(), each.mWritten) << each.mWhat;
        for (int position : each.mWritten)
            EXPECT_EQ(Param(position).mNotified, std::vector<bool>{true}) << each.mWhat << " " << position;
        if (each.mWritten.size() == 1)
        {
            EXPECT_NEAR(Param(each.mWritten[0]).mWrites.at(0), 0.6f, 1e-6) << each.mWhat << ": up by 30 of 150 px";
        }
        if (each.mBand == 0 && each.mAbsolute)
        {
            // 489.8 Hz = 12 * sqrt(1666): the middle of the logarithmic axis.
            EXPECT_NEAR(Param(0).mWrites.at(0), 0.2497f, 1e-4);
            // Row 76 is 1 + 75, the middle of the plot, so the gain value is 0.5.
            EXPECT_NEAR(Param(1).mWrites.at(0), 0.5f, 1e-6);
        }
    }
}

TEST_F(ParamEQEditorTest, ADragOnAPlotWithoutHeightWritesNothing)
{
    // An editor 1 px high has a plot of height 0, on which no gain or Q can be worked out. Even
    // the purely sideways drag then writes no frequency.
    auto editor = Make("", 18, kWidth, 1);
    DragPoint(*editor->GetPoint(0), {-40, 0});
    DragPoint(*editor->GetPoint(2), {0, -10}, kLeft | kCtrl);
    EXPECT_TRUE(Written().empty());
}

TEST_F(ParamEQEditorTest, ADoubleClickResetsTheGainUnlessItIsAPopupClick)
{
    Param(16).mValue = 0.9f;
    auto editor = Make();
    DraggablePoint& point = *editor->GetPoint(4);
    const juce::Point<float> centre = point.getLocalBounds().getCentre().toFloat();
    // The popup click comes first, while no write has been recorded, so the next check needs no
    // clearing.
    point.mouseDoubleClick(Event(point, centre, kLeft | kCtrl, centre));
    EXPECT_TRUE(Written().empty());
    point.mouseDoubleClick(Event(point, centre, kLeft, centre));
    EXPECT_EQ(Param(16).mWrites, std::vector<float>{0.5f});
    EXPECT_EQ(Param(16).mNotified, std::vector<bool>{true});
    EXPECT_EQ(Written(), std::vector<int>{16});
}

TEST_F(ParamEQEditorTest, ADisabledBandHidesItsPointAndLeavesTheCurve)
{
    // Full gain on band 2 bends the curve, so switching the band off has something to flatten.
    Param(8).mValue = 1.0f;
    auto editor = Make();
    EXPECT_TRUE(editor->GetPoint(2)->isVisible());
    EXPECT_TRUE(editor->GetMaths().WasDetailed());
    // Position 10 is band 2's switch. The change reaches the editor only through the notification
    // on the next line.
    Param(10).mValue = 0.0f;
    editor->OnParamValueChanged(IdOf(10));
    EXPECT_FALSE(editor->GetPoint(2)->isVisible());
    EXPECT_FALSE(editor->GetMaths().WasDetailed());
    for (float row : editor->GetMaths().GetRows())
        ASSERT_EQ(row, 76.0f) << "a flat curve at mid-plot";
}

TEST_F(ParamEQEditorTest, PlainFrequencyRangesRescaleTheTaper)
{
    // With a plain range of 30 to 300 Hz, a value of 1 means 300 Hz, column 130, instead of the
    // taper's 20000 Hz. Band 2 keeps its [0, 1] range for comparison.
    Param(3).mMapping = MappingTools::PotardMapping(1, -1, 30.0f, 300.0f, 1.0f, 0.5f);
    Param(3).mValue = 1.0f;
    Param(7).mValue = 1.0f;
    auto editor = Make();
    EXPECT_EQ(Centre(*editor->GetPoint(1)).x, ColumnOf(300.0));
    EXPECT_EQ(Centre(*editor->GetPoint(2)).x, ColumnOf(20000.0)) << "a [0, 1] range keeps the table";
}

TEST_F(ParamEQEditorTest, AFailingWriteIsLoggedWithTheEditorsName)
{
    auto editor = Make();
    // Position 1 is the low shelf's gain. A left-drag writes it even when the point moves only
    // sideways, so the drag below meets the exception.
    Param(1).mOnWrite = [](float) { throw std::runtime_error("write refused"); };
    DragPoint(*editor->GetPoint(0), {-20, 0});
    bool logged = false;
    // The exception must not leave the drag, or the test would end before this loop. The log line
    // carries the editor's name, the handler's name and the exception's text.
    for (const UiTest::SLogLine& line : Logged())
        logged |= line.mCategory == "gui" && line.mText.find("m OnPointDragged: write refused") != std::string::npos;
    EXPECT_TRUE(logged);
}
} // namespace ParamEQTest
