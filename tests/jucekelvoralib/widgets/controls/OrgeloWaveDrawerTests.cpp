// The drawbars: a sweep sets each drawbar crossed to the pointer's height, Ctrl holds the
// first, double clicks reset, all within one gesture per drawbar; the row scales with its
// width and only shows when the parameters do not match the drawbars.
#include "StripWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/OrgeloWaveDrawer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using JuceKelvoraLib::OrgeloWaveDrawer;
using StripTest::PointerAt;

constexpr int kBars = 9;

class DrawbarTest : public StripTest::StripFixture
{
protected:
    void SetUp() override
    {
        StripTest::StripFixture::SetUp();
        for (int k = 1; k <= kBars; ++k)
        {
            mModel.Param(static_cast<uint32_t>(k)) = {"D" + std::to_string(k), {}, 0.5f, 0.0f, ""};
            WritePng("bars/" + std::to_string(k) + ".png", 20, 100, juce::Colours::white);
        }
    }

    static std::string Element(int params, const std::string& count = "9", const std::string& folder = "bars")
    {
        std::string xml = "<orgelo-wavedrawer image=\"" + folder + "/bar.png\" nb-sliders=\"" + count + "\">";
        for (int k = 1; k <= params; ++k)
            xml += "<multiple_params param=\"D" + std::to_string(k) + "\"/>";
        return xml + "</orgelo-wavedrawer>";
    }

    std::unique_ptr<OrgeloWaveDrawer> MakeDrawer(int params = kBars)
    {
        auto drawer = MakeNamed<OrgeloWaveDrawer>(Element(params), &OrgeloWaveDrawer::Create, "d", 300, 200);
        drawer->resized();
        return drawer;
    }

    // A press at the first x, a drag through the others, a release; the values then.
    void Sweep(OrgeloWaveDrawer& drawer, std::initializer_list<float> xs, float y, juce::ModifierKeys extra = {})
    {
        const juce::ModifierKeys mods = extra.withFlags(juce::ModifierKeys::leftButtonModifier);
        const float first = *xs.begin();
        drawer.mouseDown(PointerAt(drawer, mods, first, y, first, y));
        for (float x : xs)
            drawer.mouseDrag(PointerAt(drawer, mods, first, y, x, y));
        drawer.mouseUp(PointerAt(drawer, extra, first, y, *std::prev(xs.end()), y));
    }
    std::vector<float> Values()
    {
        std::vector<float> values;
        for (int k = 1; k <= kBars; ++k)
            values.push_back(mModel.Value(static_cast<uint32_t>(k)));
        return values;
    }
};

TEST_F(DrawbarTest, ASweepSetsTheDrawbarsItCrossesToThePointersHeight)
{
    auto drawer = MakeDrawer();
    Sweep(*drawer, {5, 30, 60, 90, 120, 140}, 50);
    EXPECT_EQ(Values(), (std::vector<float>{0.75f, 0.75f, 0.75f, 0.75f, 0.75f, 0, 0, 0, 0}));

    for (int k = 1; k <= kBars; ++k)
        mModel.Param(static_cast<uint32_t>(k)).mValue = 0.0f;
    Sweep(*drawer, {5, 60, 140, 290}, 50, juce::ModifierKeys(juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(Values(), (std::vector<float>{0.75f, 0, 0, 0, 0, 0, 0, 0, 0})) << "Ctrl holds the first drawbar";
}

TEST_F(DrawbarTest, TheHeightMapsToTheValueAndClampsOutside)
{
    auto drawer = MakeDrawer();
    const struct
    {
        float mY;
        float mValue;
    } cases[] = {{0, 1.0f}, {100, 0.5f}, {200, 0.0f}, {260, 0.0f}, {-30, 1.0f}};
    for (const auto& c : cases)
    {
        Sweep(*drawer, {150}, c.mY);
        EXPECT_FLOAT_EQ(mModel.Value(6), c.mValue) << c.mY; // drawbar 6 is nearest x 150
    }
}

// A press opens one gesture per drawbar, its release ends them. A double click comes as the
// toolkit sends it, after the second release: its reset still writes inside gestures of its
// own, one per drawbar it resets, all begun before the first write and ended after the last.
TEST_F(DrawbarTest, EveryDrawbarHasOneGesturePerPressAndADoubleClickResetsInsideGestures)
{
    auto drawer = MakeDrawer();
    const juce::ModifierKeys left = ButtonTest::LeftButton();
    drawer->mouseDown(PointerAt(*drawer, left, 5, 50, 5, 50));
    std::vector<std::string> journal = Journal();
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("begin ", 0) == 0; }),
              kBars);
    drawer->mouseUp(PointerAt(*drawer, {}, 5, 50, 5, 50));
    journal = Journal();
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("end ", 0) == 0; }),
              kBars);

    struct SCase
    {
        const char* mWhat;
        juce::ModifierKeys mMods;
        int mReset;
    };
    const SCase cases[] = {{"the drawbar at the pointer", left, 1},
                           {"Shift: all nine", left.withFlags(juce::ModifierKeys::shiftModifier), kBars}};
    for (const SCase& each : cases)
    {
        for (int k = 1; k <= kBars; ++k)
            mModel.Param(static_cast<uint32_t>(k)).mValue = 0.9f;
        drawer->mouseDown(PointerAt(*drawer, each.mMods, 5, 50, 5, 50, 2));
        drawer->mouseUp(PointerAt(*drawer, {}, 5, 50, 5, 50, 2));
        Journal();
        drawer->mouseDoubleClick(PointerAt(*drawer, each.mMods, 5, 50, 5, 50, 2));
        // The journal's words, one run per kind: every begin, then every write, then every end.
        std::string shape;
        int sets = 0;
        for (const std::string& line : Journal())
        {
            const std::string word = line.substr(0, line.find(' '));
            sets += word == "set" ? 1 : 0;
            if (shape.size() < word.size() || shape.compare(shape.size() - word.size(), word.size(), word) != 0)
                shape += (shape.empty() ? "" : " ") + word;
        }
        EXPECT_EQ(shape, "begin set end") << each.mWhat;
        EXPECT_EQ(sets, each.mReset) << each.mWhat;
    }
}

TEST_F(DrawbarTest, ValuesPlaceTheDrawbarsAndTheRowScalesWithItsWidth)
{
    auto drawer = MakeDrawer();
    // Drawbar 4 rests at x 98 (of 300, 0.98 x 3 / 9).
    mModel.Param(4).mValue = 1.0f;
    drawer->OnParamValueChanged(4);
    EXPECT_EQ(drawer->GetDrawbar(3)->getBounds(), juce::Rectangle<int>(98, 0, 20, 100));
    mModel.Param(4).mValue = 0.0f;
    drawer->OnParamValueChanged(4);
    EXPECT_EQ(drawer->GetDrawbar(3)->getBounds(), juce::Rectangle<int>(99, 100, 20, 100))
        << "lowered by H - h and 1.5 % further right";

    drawer->setSize(600, 400);
    EXPECT_EQ(drawer->GetDrawbar(3)->getBoundsInParent(), juce::Rectangle<int>(198, 200, 40, 200))
        << "twice the size and the spacing";
    EXPECT_EQ(drawer->GetReferenceWidth(), 300);
}

TEST_F(DrawbarTest, ADrawerOfOtherParameterCountsOnlyShows)
{
    auto drawer = MakeDrawer(8);
    EXPECT_TRUE(drawer->IsDisplayOnly());
    for (int k = 0; k < kBars; ++k)
        EXPECT_EQ(drawer->GetDrawbar(k)->getY(), 50) << "mid height: (200 - 100) x 0.5";
    Sweep(*drawer, {5, 100}, 10);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(DrawbarTest, ADrawerWithoutWidthHitsNothing)
{
    auto drawer = MakeNamed<OrgeloWaveDrawer>(Element(kBars), &OrgeloWaveDrawer::Create, "d", 0, 200);
    EXPECT_EQ(drawer->DrawbarAt({10.0f, 10.0f}), -1);
    Sweep(*drawer, {0}, 10);
    EXPECT_TRUE(Journal().empty());
    drawer->setSize(300, 200);
    EXPECT_EQ(drawer->GetReferenceWidth(), 300) << "taken at the first width";
}

TEST_F(DrawbarTest, MissingImagesAndCountsOutOfRangeFailTheBuild)
{
    std::filesystem::remove(ResourceFile("bars/3.png"));
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { MakeDrawer(); })),
              "Can't find image bars/3.png for orgelo-wavedrawer d");
    for (const char* count : {"0", "500", "x"})
    {
        const std::string expected = std::string("orgelo-wavedrawer d: nb-sliders ") + (count[0] == 'x' ? "0" : count) +
                                     " out of 1..128";
        EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] {
                      MakeNamed<OrgeloWaveDrawer>(Element(kBars, count), &OrgeloWaveDrawer::Create, "d", 300, 200);
                  })),
                  expected)
            << count;
    }
}

// An image named without a folder: the drawbars' pictures are read from the resource folders,
// and a missing one is named as the layout's author placed it.
TEST_F(DrawbarTest, AnImageWithoutAFolderIsReadFromTheResourceFolders)
{
    for (int k = 1; k <= 2; ++k)
        WritePng(std::to_string(k) + ".png", 20, 100, juce::Colours::white);
    const std::string xml = R"(<orgelo-wavedrawer image="bar.png" nb-sliders="2"><multiple_params param="D1"/>)"
                            R"(<multiple_params param="D2"/></orgelo-wavedrawer>)";
    auto drawer = MakeNamed<OrgeloWaveDrawer>(xml, &OrgeloWaveDrawer::Create, "d", 300, 200);
    ASSERT_NE(drawer->GetDrawbar(1), nullptr);
    EXPECT_EQ(drawer->GetDrawbar(1)->getHeight(), 100) << "sized from its picture";

    std::filesystem::remove(ResourceFile("1.png"));
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>(
                  [&] { MakeNamed<OrgeloWaveDrawer>(xml, &OrgeloWaveDrawer::Create, "d", 300, 200); })),
              "Can't find image 1.png for orgelo-wavedrawer d");
}
} // namespace
