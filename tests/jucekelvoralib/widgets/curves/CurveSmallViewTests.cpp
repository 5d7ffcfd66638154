// The curve small view: the staircase of its steps, values beyond the view, the remanence
// trails with their fading alphas, the tracked ages and the active switch, refused data and
// engine values that lie outside the curve.
#include "CurveWidgetTestSupport.h"

#include "../../../support/PixelChecks.h"

#include "jucekelvoralib/src/widgets/curves/CurveSmallView.h"

#include <set>

namespace CurveTest
{
namespace
{
using JuceKelvoraLib::CurveSmallView;


class CurveViewTest : public CurveFixture
{
protected:
    // 48 samples, 10 px each, in a view 100 px high; the roles given are bound.
    std::unique_ptr<CurveSmallView> Make(const std::vector<std::string>& roles, std::vector<float> samples = {},
                                         int historySteps = 4)
    {
        std::vector<std::pair<std::string, std::string>> params;
        for (const std::string& role : roles)
        {
            if (Id("P" + role) == 0)
                Add("P" + role);
            params.push_back({"P" + role, role});
        }
        if (samples.empty())
            samples.assign(kSamples, 0.0f);
        Data("PCurve") = Bytes(samples);
        if (Id("PRemanence") != 0)
            Data("PRemanence").assign(static_cast<size_t>(128 * historySteps), 0);
        auto view = Load<CurveSmallView>("<curve-small-view color=\"FF0080FF\">" + Titled(params) +
                                             "</curve-small-view>",
                                         &CurveSmallView::Create, 480, 100);
        view->OnParamValueChanged(Id("PCurve"));
        return view;
    }
    // Row r's positions, newest first.
    void SetRemanence(CurveSmallView& view, int row, const std::vector<float>& positions, int historySteps = 4)
    {
        std::vector<float> block = Floats(Data("PRemanence"));
        for (size_t s = 0; s < positions.size(); ++s)
            block[static_cast<size_t>(historySteps * row) + s] = positions[s];
        Data("PRemanence") = Bytes(block);
        view.OnParamValueChanged(Id("PRemanence"));
    }
    // The y of each sample the path draws after its start.
    static std::vector<float> DrawnYs(const juce::Path& path)
    {
        std::vector<float> ys;
        for (juce::Path::Iterator it(path); it.next();)
            if (it.elementType == juce::Path::Iterator::lineTo)
                ys.push_back(it.y1);
        return ys;
    }
    static std::vector<float> Ramp()
    {
        std::vector<float> samples;
        for (int i = 0; i < kSamples; ++i)
            samples.push_back(-1.0f + 2.0f * static_cast<float>(i) / (kSamples - 1));
        return samples;
    }
};
} // namespace

TEST_F(CurveViewTest, TheStepsMakeAStaircaseOfTheCurve)
{
    Add("PQuantization", 0.0f, 8);
    struct SCase
    {
        int mIndex;
        int mRuns;
        int mRunLength;
    };
    for (const SCase& each : {SCase{1, 16, 3}, SCase{7, 2, 24}, SCase{9, 48, 1}})
    {
        mModel.mParams[Id("PQuantization")].mItems = each.mIndex < 8 ? 8 : 10;
        Value("PQuantization") = (static_cast<float>(each.mIndex) + 0.5f) /
                                 static_cast<float>(mModel.mParams[Id("PQuantization")].mItems);
        auto view = Make({"Curve", "Quantization"}, Ramp());
        const std::vector<float> ys = DrawnYs(view->GetCurvePath());
        ASSERT_EQ(ys.size(), static_cast<size_t>(kSamples)) << each.mIndex;
        int runs = 1;
        for (size_t i = 1; i < ys.size(); ++i)
        {
            if (ys[i] != ys[i - 1])
                ++runs;
            else
                EXPECT_NE(i % static_cast<size_t>(each.mRunLength), 0u) << each.mIndex << " at " << i;
        }
        EXPECT_EQ(runs, each.mRuns) << each.mIndex;
    }
}

TEST_F(CurveViewTest, ValuesBeyondTheViewAreDrawnAtItsEdges)
{
    std::vector<float> samples(kSamples, 0.0f);
    samples[10] = 1.5f;
    samples[20] = -3.0f;
    auto view = Make({"Curve"}, samples);
    const std::vector<float> ys = DrawnYs(view->GetCurvePath());
    EXPECT_EQ(ys[10], 0.0f);
    EXPECT_EQ(ys[20], 100.0f);
    EXPECT_EQ(ys[30], 50.0f);
}

TEST_F(CurveViewTest, RemanenceTrailsFollowTheCurveBackToTheOlderPosition)
{
    struct SCase
    {
        std::vector<float> mPositions;
        float mLeft;
        float mRight;
        bool mEmpty;
    };
    for (const SCase& each : {SCase{{0, 10, 20}, 0, 0, true}, SCase{{40, 30}, 300, 400, false},
                              SCase{{5, 40}, 400, 400, true}})
    {
        auto view = Make({"Curve", "Remanence"});
        SetRemanence(*view, 3, each.mPositions);
        ASSERT_EQ(view->GetRemanenceTrails().size(), 4u);
        const juce::Path& trail = view->GetRemanenceTrails()[1];
        EXPECT_EQ(trail.isEmpty(), each.mEmpty) << each.mPositions[0];
        if (!each.mEmpty)
        {
            EXPECT_FLOAT_EQ(trail.getBounds().getX(), each.mLeft);
            EXPECT_FLOAT_EQ(trail.getBounds().getRight(), each.mRight);
        }
        EXPECT_EQ(view->GetRemanenceDots().isEmpty(), each.mPositions[0] == 0.0f);
    }
}

TEST_F(CurveViewTest, EachTrailFadesToFourFifthsOfTheOneBefore)
{
    Add("PTracking");
    Add("PActive", 0.0f);
    auto view = Make({"Curve", "Remanence", "Tracking", "Active"});
    // The curve itself hidden (Active 0): only the trails paint, on the flat curve at y 50.
    SetRemanence(*view, 0, {40, 30, 20, 10});
    EXPECT_EQ(view->GetLightColour(), juce::Colour(0xFF48A4FFu));
    const juce::Image image = Snapshot(*view);
    const int expected[] = {255, 204, 163};
    // The three strokes cover the row alike: their alphas keep the ratios of the trails'.
    const double first = image.getPixelAt(350, 49).getAlpha();
    ASSERT_GT(first, 0.0);
    for (int s = 0; s < 3; ++s)
    {
        const juce::Colour pixel = image.getPixelAt(350 - 100 * s, 49);
        EXPECT_TRUE(PixelChecks::NearColour(pixel, view->GetLightColour(), 3)) << s;
        EXPECT_NEAR(pixel.getAlpha() * 255.0 / first, expected[s], 4.0) << s;
    }
}

TEST_F(CurveViewTest, TrackingResetsTheAgesSweptAndActiveShowsTheCurve)
{
    Add("PTracking");
    Add("PActive", 1.0f);
    auto view = Make({"Curve", "Tracking", "Active"});
    const auto ages = [&](std::initializer_list<float> values) {
        for (const float value : values)
        {
            Value("PTracking") = value;
            view->OnParamValueChanged(Id("PTracking"));
        }
        std::set<int> fresh;
        for (int i = 0; i < kSamples; ++i)
            if (view->GetTrackingAges()[static_cast<size_t>(i)] == 0)
                fresh.insert(i);
        return fresh;
    };
    // Index roundf((t + 1) × 23.5): 0.2 gives 28, 0.5 gives 35.
    EXPECT_EQ(ages({0.2f, 100.5f}), (std::set<int>{28, 29, 30, 31, 32, 33, 34, 35}));
    EXPECT_EQ(ages({0.5f, -99.5f}), (std::set<int>{35}));

    for (const auto& [active, shown] : {std::pair<float, bool>{0.0f, false}, {0.1f, true}})
    {
        Value("PActive") = active;
        Value("PTracking") = 0.0f;
        view->OnParamValueChanged(Id("PActive"));
        EXPECT_EQ(Snapshot(*view).getPixelAt(100, 49).getAlpha() > 0, shown) << active;
    }
}

TEST_F(CurveViewTest, DataOfAnotherSizeIsRefusedByName)
{
    auto view = Make({"Curve"});
    Data("PCurve").resize(190);
    view->OnParamValueChanged(Id("PCurve"));
    EXPECT_TRUE(view->GetCurvePath().isEmpty());
    EXPECT_EQ(CountContaining("parameters", "Data number incorrectPCurve"), 1);
}

TEST_F(CurveViewTest, EnginePositionsOutsideTheCurveReadAndWriteNothingBeyondIt)
{
    Add("PTracking", 105.0f);
    auto view = Make({"Curve", "Remanence", "Tracking"});
    SetRemanence(*view, 1, {500, 30});
    SetRemanence(*view, 2, {20, 1e30f, -7, 10});
    EXPECT_TRUE(view->GetRemanenceTrails()[1].isEmpty());
    EXPECT_FALSE(view->GetRemanenceTrails()[3].isEmpty()) << "past the positions skipped";
    EXPECT_EQ(view->GetTrackingAges()[kSamples - 1], 0) << "105 tracks forward to the last sample";

    Data("PRemanence").resize(64);
    view->OnParamValueChanged(Id("PCurve"));
    EXPECT_TRUE(view->GetRemanenceTrails()[1].isEmpty());
    (void)Snapshot(*view);
}

TEST_F(CurveViewTest, AViewWithoutCurveFailsAtLoading)
{
    Add("PQuantization");
    const UITest::Xml xml("<curve-small-view>" + Titled({{"PQuantization", "Quantization"}}) + "</curve-small-view>");
    std::unique_ptr<UI::SmartComponent> view(CurveSmallView::Create(xml.Root(), "small", mBuilder->Shared()));
    EXPECT_THROW(view->UpdateAfterChildrenLoading(), CException);
}
} // namespace CurveTest
