// The pitch ribbon: a drag moves the value from where the press began, the release returns it
// to the centre within one gesture, and the cursor shows the value for a second after it moved.
#include "StripWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/Ribbon.h"

#include <gtest/gtest.h>

namespace
{
using JuceKelvoraLib::Ribbon;
using StripTest::PointerAt;
using ViewTest::Number;

constexpr uint32_t kBend = 7;
const juce::Colour kCursor(0xFFFF0000);

// The strip is 110 px wide and the cursor 10 px, which leaves 100 px of travel. Whole journals are
// compared, begin and end lines included, so a stray write or a second gesture fails a test as
// surely as a wrong value.
class RibbonTest : public StripTest::StripFixture
{
protected:
    void SetUp() override
    {
        StripTest::StripFixture::SetUp();
        mModel.Param(kBend) = {"Bend", {}, 0.5f, 0.5f, ""};
        WritePng("cursor.png", 10, 20, kCursor);
        WritePng("wide.png", 110, 20, kCursor);
    }

    std::unique_ptr<Ribbon> MakeRibbon(const std::string& image = "cursor.png")
    {
        auto ribbon = MakeNamed<Ribbon>("<ribbon param=\"Bend\" image=\"" + image + "\"/>", &Ribbon::Create, "r", 110, 20);
        // The controller tells the view of every change, as the plug-in's does.
        Ribbon* view = ribbon.get();
        // The hook keeps a bare pointer, so it is good only while the returned ribbon lives, and a
        // second MakeRibbon replaces it.
        mModel.mAfterSet = [view](uint32_t id) { view->OnParamValueChanged(id); };
        return ribbon;
    }

    // Press at touch, drag to each x, release at the last; the journal of it.
    std::vector<std::string> Stroke(Ribbon& ribbon, float touch, std::initializer_list<float> xs, bool release = true)
    {
        const juce::ModifierKeys left = ButtonTest::LeftButton();
        ribbon.mouseDown(PointerAt(ribbon, left, touch, 10, touch, 10));
        float last = touch;
        for (float x : xs)
        {
            ribbon.mouseDrag(PointerAt(ribbon, left, touch, 10, x, 10));
            last = x;
        }
        // Without the release the gesture stays open, so a test can look at the ribbon while it is
        // held.
        if (release)
            ribbon.mouseUp(PointerAt(ribbon, juce::ModifierKeys(), touch, 10, last, 10));
        // Reading empties the journal, so a caller that drops this result sees only later lines at
        // its next read.
        return Journal();
    }

    // The 7 is kBend written out, as in the begin and end lines expected below; they have to
    // change together.
    static std::string Set(float value) { return "set 7 " + Number(value) + " notify"; }
    // True when the cursor's left edge is at x: a column inside it has its colour and the columns
    // just outside do not. At x 0 or 100 one of those falls outside the image, where JUCE returns
    // transparent black, so the check still holds.
    static bool CursorAt(Ribbon& ribbon, int x)
    {
        const juce::Image shot = Snapshot(ribbon);
        return shot.getPixelAt(x + 5, 10) == kCursor && shot.getPixelAt(x - 1, 10) != kCursor &&
               shot.getPixelAt(x + 10, 10) != kCursor;
    }
};

TEST_F(RibbonTest, ADragMovesFromTheTouchAndTheReleaseReturnsToTheCentreInOneGesture)
{
    auto ribbon = MakeRibbon();
    ASSERT_EQ(ribbon->GetTravel(), 100);
    struct SCase
    {
        const char* mName;
        float mTouch;
        float mTo;
        float mWritten;
    };
    // The whole travel is worth half the value range: 30 to 80 gives 0.5 + 50 / 200 = 0.75, and 30
    // to 0 gives 0.5 - 30 / 200 = 0.35. A pointer at 150 counts as 100, the end of the travel,
    // hence 0.5 + 70 / 200 = 0.85.
    const SCase cases[] = {{"drag right", 30, 80, 0.75f}, {"drag left", 30, 0, 0.35f}, {"past the end", 30, 150, 0.85f}};
    for (const SCase& c : cases)
    {
        EXPECT_EQ(Stroke(*ribbon, c.mTouch, {c.mTo}),
                  (std::vector<std::string>{"begin 7", Set(c.mWritten), Set(0.5f), "end 7"}))
            << c.mName;
    }
    // The centre is written even though the value never left it.
    EXPECT_EQ(Stroke(*ribbon, 30, {}), (std::vector<std::string>{"begin 7", Set(0.5f), "end 7"}))
        << "a click without moving";
}

TEST_F(RibbonTest, TheCursorFollowsTheTouchOrTheCentreAndHidesASecondAfterTheLastChange)
{
    auto ribbon = MakeRibbon();
    EXPECT_FALSE(ribbon->IsCursorShown());
    ribbon->OnParamValueChanged(kBend);
    EXPECT_FALSE(ribbon->IsCursorShown()) << "a refresh that changes nothing, as the editor's opening";
    // Held on purpose, since the release would send the cursor back to the centre before the
    // picture is taken.
    Stroke(*ribbon, 30, {80}, false);
    EXPECT_TRUE(CursorAt(*ribbon, 80)) << "under the finger";
    ribbon->mouseUp(PointerAt(*ribbon, juce::ModifierKeys(), 30, 10, 80, 10));
    EXPECT_TRUE(ribbon->isTimerRunning());
    EXPECT_EQ(ribbon->getTimerInterval(), Ribbon::kCursorTimeoutMs);
    // Called by hand in place of waiting for the second to pass.
    ribbon->timerCallback();
    EXPECT_FALSE(ribbon->IsCursorShown());
    EXPECT_EQ(ribbon->GetTouchX(), -1) << "released: the touch is forgotten";

    // Host automation: without a touch, the value spans the travel from the centre.
    for (const auto& [value, x] : {std::pair<float, int>{0.25f, 0}, {0.75f, 100}})
    {
        // The centre is x 50, so 0.25 lands at 50 - 0.25 x 200 = 0 and 0.75 at 50 + 0.25 x 200 =
        // 100, the inverse of the drag's scale.
        mModel.Param(kBend).mValue = value;
        ribbon->OnParamValueChanged(kBend);
        EXPECT_TRUE(CursorAt(*ribbon, x)) << value;
    }
}

TEST_F(RibbonTest, AHeldPressKeepsItsTouchWhenTheCursorHides)
{
    auto ribbon = MakeRibbon();
    Stroke(*ribbon, 30, {40}, false);
    ribbon->timerCallback();
    EXPECT_FALSE(ribbon->IsCursorShown()) << "hidden at the timeout, though held";
    // Still measured from the touch at 30, so 0.5 + 50 / 200. Stroke already took the begin and
    // the first write out of the journal, which leaves this write alone.
    ribbon->mouseDrag(PointerAt(*ribbon, ButtonTest::LeftButton(), 30, 10, 80, 10));
    EXPECT_EQ(Journal(), std::vector<std::string>{Set(0.75f)}) << "no jump from a forgotten touch";
}

TEST_F(RibbonTest, ACursorAsWideAsTheStripWritesNothingAndSaysSoOnce)
{
    auto ribbon = MakeRibbon("wide.png");
    EXPECT_EQ(ribbon->GetTravel(), 0);
    // With no travel there is nothing to divide a drag by, so not even a gesture is opened.
    EXPECT_EQ(Stroke(*ribbon, 30, {80}), std::vector<std::string>{});
    int lines = 0;
    for (const UiTest::SLogLine& line : Logged())
        lines += line.mCategory == "gui" && line.mLevel == "error" &&
                 line.mText.find("ribbon r: the cursor image leaves no travel") != std::string::npos;
    // One line in all for the build, the press, the drag and the release.
    EXPECT_EQ(lines, 1);
}

TEST_F(RibbonTest, DisablingOrDeletingDuringAPressEndsTheGesture)
{
    auto ribbon = MakeRibbon();
    Stroke(*ribbon, 30, {80}, false);
    ribbon->setEnabled(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{Set(0.5f), "end 7"})) << "back to the centre, then the end";

    ribbon->setEnabled(true);
    Stroke(*ribbon, 30, {70}, false);
    // The destructor of a held ribbon still writes the centre, and the hook would call back into
    // the ribbon being destroyed.
    mModel.mAfterSet = nullptr;
    ribbon.reset();
    EXPECT_EQ(Journal(), (std::vector<std::string>{Set(0.5f), "end 7"})) << "deleted mid-bend: the centre, then the end";
}

TEST_F(RibbonTest, TheImageIsRequiredAndMustExist)
{
    // MakeRibbon always writes an image attribute, so the case without one needs its own element.
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>(
                  [&] { MakeNamed<Ribbon>("<ribbon param=\"Bend\"/>", &Ribbon::Create, "r", 110, 20); })),
              "Attribute (image) required not defined");
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { MakeRibbon("none.png"); })),
              "Can't find image none.png for ribbon r");
}
} // namespace
