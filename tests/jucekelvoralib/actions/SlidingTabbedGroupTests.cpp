// The sliding tabbed group: ticks of its timer (called directly) move the old page out and
// the new one in along the easing curve, blur the pages that can blur by their speed, end
// with the new page at the origin and stop the timer; a slide can be redirected, and a slide
// whose page is destroyed stops.

#include "TabbedGroupTestSupport.h"

#include "jucekelvoralib/src/actions/layout/SlidingTabbedGroupControlled.h"
#include "jucekelvoralib/src/widgets/effects/IBlurable.h"

namespace
{
using namespace TabbedGroupSupport;
using DispatchersTest::Invoke;
using JuceKelvoraLib::SlidingTabbedGroupControlled;
using JuceKelvoraLib::DeclarativeUI::e_void_int;


// A page that writes "<mode> <amount>" for each blur it is given.
class RecordingBlurPage : public SmartComponent, public JuceKelvoraLib::IBlurable
{
public:
    explicit RecordingBlurPage(const std::string& name) : SmartComponent(name) {}
    void SetBlur(int mode, float amount) override
    {
        // Stores one entry per call, so a test can compare the number and order of blur changes as
        // well as their values.
        mBlurs.push_back(std::to_string(mode) + " " + DispatchersTest::Number(amount));
    }
    std::vector<std::string> mBlurs;
};

class SlidingTabbedGroupTest : public TabbedGroupTestBase
{
protected:
    // The parameter starts at tab 0.
    bool BuildSliding(const std::string& attributes, const std::string& pageElement = "smartcomponent")
    {
        // The value is written into the model before the build and without a change notification,
        // so the group finds tab 0 as its starting state.
        mModel.Param(kThree).mValue = 0.0f;
        return BuildGroup("<sliding_tabbed_group title=\"G\" " + attributes + ">" + Controllers(3) +
                              "<default param=\"3\"/></sliding_tabbed_group>",
                          pageElement);
    }
    SlidingTabbedGroupControlled& Sliding() const { return *dynamic_cast<SlidingTabbedGroupControlled*>(&Group()); }
    // Calling the callback directly advances the slide by one tick, independent of real time and
    // of a running message loop.
    void Tick() { Sliding().timerCallback(); }
    // "x of page a, x of page b", "-" for a hidden page.
    std::string Xs(int a, int b) const
    {
        // A hidden page may keep an old position, so it is shown as "-" and its x is not compared.
        auto x = [&](int i) { return Page(i).GetRequestedVisible() ? std::to_string(Page(i).getX()) : std::string("-"); };
        return x(a) + " " + x(b);
    }
    uint32_t PixelAt(int x, int y) const
    {
        // The snapshot has scale 1, so image pixels match Area's coordinates.
        const juce::Image image = Find("Area")->createComponentSnapshot({0, 0, kPageWidth, kPageHeight}, true, 1.0f);
        return image.getPixelAt(x, y).getARGB();
    }
};

TEST_F(SlidingTabbedGroupTest, TheOldPageSlidesOutAndTheNewOneInAlongTheCurve)
{
    ASSERT_TRUE(BuildSliding(R"(time-ms="200" horizontal-sliding="1" easing="Linear")")) << Error();
    EXPECT_EQ(Sliding().GetNbSteps(), 4);
    ListenToSignals();
    mModel.Change(kThree, 1.0f);
    ASSERT_TRUE(Sliding().IsSliding());
    struct SStep
    {
        const char* mXs;
        Events mEvents;
    };
    // Linear steps of 300 / 4 = 75 keep the pages 300 apart. Tick 4 hides the old page and sends
    // its two signals while the new page still stands at 75; tick 5 brings it to 0 and reports the
    // end. Four steps therefore take five ticks.
    const SStep steps[] = {
        {"-75 225", {}},
        {"-150 150", {}},
        {"-225 75", {}},
        {"- 75", {"SwitchVisible 0", "ChangeFinishedForComponent 0"}},
        {"- 0", {"ChangeFinished"}},
    };
    int tick = 0;
    for (const SStep& step : steps)
    {
        Tick();
        ++tick;
        EXPECT_EQ(Xs(0, 2), step.mXs) << "tick " << tick;
        EXPECT_EQ(TakeEvents(), step.mEvents) << "tick " << tick;
    }
    EXPECT_FALSE(Sliding().IsSliding());
    EXPECT_EQ(Page(2).getBounds(), juce::Rectangle<int>(0, 0, kPageWidth, kPageHeight));
    EXPECT_EQ(Shown(), "001");
}

TEST_F(SlidingTabbedGroupTest, DirectionEasingAndRedirection)
{
    struct SCase
    {
        const char* mAttributes;
        const char* mFirstTick;
    };
    // With circular-order the way from tab 0 to 2 of three is one step back, so the new page
    // enters from the left. An unknown easing name acts as Linear. InQuad covers (1/4) x (1/4) x
    // 300 = 18.75 in the first tick, hence -19 and 281.
    const SCase cases[] = {
        {R"(time-ms="200" horizontal-sliding="1" circular-order="1")", "75 -225"},
        {R"(time-ms="200" horizontal-sliding="1" easing="NoSuchCurve")", "-75 225"},
        {R"(time-ms="200" horizontal-sliding="1" easing="InQuad")", "-19 281"},
    };
    for (const SCase& each : cases)
    {
        ASSERT_TRUE(BuildSliding(each.mAttributes)) << Error();
        mModel.Change(kThree, 1.0f);
        Tick();
        EXPECT_EQ(Xs(0, 2), each.mFirstTick) << each.mAttributes;
    }

    // Back to tab 0 after two ticks: the slide restarts from tab 2, which now leaves.
    ASSERT_TRUE(BuildSliding(R"(time-ms="200" horizontal-sliding="1")")) << Error();
    mModel.Change(kThree, 1.0f);
    Tick();
    Tick();
    mModel.Change(kThree, 0.0f);
    EXPECT_EQ(Sliding().GetCurrentIdx(), 2);
    Tick();
    // The new slide begins with page 2 at the origin, not at the 150 it had reached, and runs the
    // other way: 75 and 75 - 300 = -225.
    EXPECT_EQ(Xs(2, 0), "75 -225");
}

TEST_F(SlidingTabbedGroupTest, TheFirstSelectionShowsThePageAtOnce)
{
    // With set-active-on-show off no page is active after the build, so the first selection has no
    // old page to slide out.
    ASSERT_TRUE(BuildSliding(R"(time-ms="200" set-active-on-show="0")")) << Error();
    mModel.Change(kThree, 0.5f);
    EXPECT_FALSE(Sliding().IsSliding());
    EXPECT_EQ(Shown(), "010");
    EXPECT_EQ(Sliding().GetCurrentIdx(), 1);
    // Vertical from here on.
    mModel.Change(kThree, 1.0f);
    Tick();
    // Without horizontal-sliding the pages move along y, by 100 / 4 = 25 in a tick.
    EXPECT_EQ(Page(1).getY(), -25);
    EXPECT_EQ(Page(2).getY(), 75);
}

TEST_F(SlidingTabbedGroupTest, AShortSlideStillEndsLikeAnyOther)
{
    ASSERT_TRUE(BuildSliding(R"(time-ms="30" horizontal-sliding="1")")) << Error();
    // 30 ms still gives one step. Hiding the old page and finishing remain separate ticks, so two
    // are needed.
    EXPECT_EQ(Sliding().GetNbSteps(), 1);
    ListenToSignals();
    mModel.Change(kThree, 1.0f);
    Tick();
    EXPECT_EQ(Shown().substr(0, 1), "0") << "the old page is hidden at the first tick";
    EXPECT_EQ(TakeEvents(), (Events{"SwitchVisible 0", "ChangeFinishedForComponent 0"}));
    Tick();
    EXPECT_EQ(Shown(), "001");
    EXPECT_EQ(Page(2).getPosition(), juce::Point<int>(0, 0));
    EXPECT_FALSE(Sliding().IsSliding());

    EXPECT_FALSE(BuildSliding(R"(time-ms="600001")"));
    EXPECT_EQ(Cause(), "attribute time-ms too big: 600001 (max 600000)");
}

TEST_F(SlidingTabbedGroupTest, APageDestroyedDuringASlideStopsIt)
{
    ASSERT_TRUE(BuildSliding(R"(time-ms="200" horizontal-sliding="1")")) << Error();
    mModel.Change(kThree, 1.0f);
    Tick();
    Tick();
    // After two ticks page 0 is at -150 and the slide still refers to page 2, which is now
    // removed. The next tick has to stop the timer before moving anything.
    Find("Area")->RemoveChildWithRelativeBounds(&Page(2));
    Tick();
    EXPECT_FALSE(Sliding().IsSliding());
    EXPECT_EQ(Page(0).getX(), -150) << "no page moves after the connections are gone";
}

TEST_F(SlidingTabbedGroupTest, PagesThatCanBlurAreBlurredByTheirSpeed)
{
    // The factory must be set before the build, which uses it to create the pages from the
    // blurpage elements.
    mCustomWidget = [](const XmlTools::Node*, const std::string& name) -> SmartComponent* {
        return new RecordingBlurPage(name);
    };
    ASSERT_TRUE(BuildSliding(R"(time-ms="200" horizontal-sliding="1")", "blurpage")) << Error();
    mModel.Change(kThree, 1.0f);
    for (int i = 0; i < 5; ++i)
        Tick();
    // Both moving pages receive the same four calls over five ticks. The last one has amount 0, so
    // no blur remains on a page after the slide.
    const Events expected{"1 9", "1 3", "1 3", "0 0"};
    EXPECT_EQ(dynamic_cast<RecordingBlurPage&>(Page(0)).mBlurs, expected);
    EXPECT_EQ(dynamic_cast<RecordingBlurPage&>(Page(2)).mBlurs, expected);
    EXPECT_TRUE(dynamic_cast<RecordingBlurPage&>(Page(1)).mBlurs.empty());
}

TEST_F(SlidingTabbedGroupTest, HalfWayTheAreaShowsHalfOfEachPage)
{
    ASSERT_TRUE(BuildSliding(R"(time-ms="200" horizontal-sliding="1")")) << Error();
    mModel.Change(kThree, 1.0f);
    Tick();
    Tick();
    // After two ticks the old page spans -150 to 149 and the new one starts at 150, so 149 and 150
    // test the seam without a gap or an overlap.
    for (int x : {0, 75, 149})
        EXPECT_EQ(PixelAt(x, 50), kPageColours[0]) << x;
    for (int x : {150, 220, 299})
        EXPECT_EQ(PixelAt(x, 50), kPageColours[2]) << x;

    // A plain group shows the selected page alone.
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"G\">" + Controllers(3) + "</tabbed_group>")) << Error();
    Invoke<e_void_int>(Group(), "SetActive", 2);
    for (int x : {0, 150, 299})
        for (int y : {0, 50, 99})
            EXPECT_EQ(PixelAt(x, y), kPageColours[2]) << x << "," << y;
}
} // namespace
