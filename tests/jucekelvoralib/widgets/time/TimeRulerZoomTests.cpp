// The time ruler as the zoom and scroll control of a time axis: the zoom arithmetic and the
// slots, the drag gesture with its dead zone, the double click, the hidden pointer, the
// signals a build sends, and the layout's mistakes.
#include "TimeRulerTestSupport.h"

#include "DisplayLock.h"
#include "Waits.h"

#include <cmath>
#include <functional>
#include <limits>

// A namespace of its own: the unity batches share one anonymous namespace.
namespace RulerZoomTests
{
using namespace RulerTest;
using UI::e_void_double;
using UI::e_void_double_double;
using UI::e_void_int;
using UI::e_void_void;

// The tag is left open on purpose: Make appends the extra attributes and the closing "/>".
// Attributes passed there must not repeat max_time or ruler_height, since XML forbids the same
// attribute twice in one element.
constexpr const char* kRuler = R"(<timeruler max_time="10" ruler_height="24")";

class TimeRulerZoom : public RulerFixture
{
protected:
    // Each ruler starts 400 px wide, which is the visible width that the expected zoom widths and
    // offsets are computed from. The default height equals the band's 24 px; a larger one leaves
    // an area below the band, where a press should have no effect.
    TimeRuler* Make(const std::string& attributes = "", int height = 24)
    {
        return Build(std::string(kRuler) + " " + attributes + "/>", 400, height);
    }
    // A drag inside the band from (x, y) through the points, released at the last.
    void Stroke(juce::Point<float> from, std::initializer_list<juce::Point<float>> through)
    {
        Press(from);
        // Starting at the press lets an empty list act as a plain click: press and release at the
        // same point.
        juce::Point<float> last = from;
        for (juce::Point<float> at : through)
            DragTo(last = at, from);
        Release(last, from);
    }
};

// Runs one action per row on a freshly built ruler, then compares zoom, width, x and the number of
// signals. The width is 400 times the zoom, and x stays between 400 minus that width and 0, so the
// ruler covers the whole visible width.
TEST_F(TimeRulerZoom, ZoomScrollAndTheSlotsPlaceTheRulerInItsParent)
{
    struct SCase
    {
        const char* mWhat;
        const char* mAttributes;
        // A std::function and not a plain function pointer, because the drag rows capture the
        // fixture to reach Stroke.
        std::function<void(TimeRuler&)> mAct;
        float mZoom;
        int mWidth;
        int mX;
        // Counts what the action itself sends. The rows that call the ruler directly or use
        // NewZoom expect none, while drags, AutoZoom and ResetZoom expect one.
        size_t mSignals;
    };
    const SCase cases[] = {
        {"zoom 2 anchored at half the width under x 200", "",
         [](TimeRuler& r) {
             r.SetZoom(2.0f);
             // The anchor ties a fraction of the ruler to a position in the parent: at zoom 2 the
             // ruler is 800 wide, half of it is 400, and 200 - 400 gives x = -200.
             r.SetAnchor(0.5f, 200);
             r.ApplyZoom();
         },
         2.0f, 800, -200, 0},
        {"a drag right at zoom 1", "", [&](TimeRuler&) { Stroke({100, 5}, {{180, 5}}); }, 1.0f, 400, 0, 1},
        {"a drag left at zoom 1", "", [&](TimeRuler&) { Stroke({300, 5}, {{220, 5}}); }, 1.0f, 400, 0, 1},
        {"scrolled right of 0", "",
         [](TimeRuler& r) {
             r.SetZoom(2.0f);
             r.ApplyZoom();
             // At x = 0 the left end is already in view, so a move of +50 is clamped back to 0.
             r.ScrollBy(50);
         },
         2.0f, 800, 0, 0},
        {"scrolled past the right end", "",
         [](TimeRuler& r) {
             r.SetZoom(2.0f);
             r.ApplyZoom();
             r.ScrollBy(50);
             // An 800 px ruler in a 400 px view can go no further left than 400 - 800 = -400, so
             // the rest of the 900 is dropped.
             r.ScrollBy(-900);
         },
         2.0f, 800, -400, 0},
        {"NewZoom (0.5, 0.25)", "", [](TimeRuler& r) { CallSlot<e_void_double_double>(r, "NewZoom", 0.5, 0.25); },
         2.0f, 800, -200, 0},
        {"AutoZoom 0.5 fills about 95 %", "", [](TimeRuler& r) { CallSlot<e_void_double>(r, "AutoZoom", 0.5); },
         1.0f / static_cast<float>(0.525), static_cast<int>(1.0f / static_cast<float>(0.525) * 400.0f), 0, 1},
        {"AutoZoom 0", "default_zoom=\"3\"", [](TimeRuler& r) { CallSlot<e_void_double>(r, "AutoZoom", 0.0); }, 3.0f,
         1200, 0, 1},
        {"AutoZoom -1", "default_zoom=\"3\"", [](TimeRuler& r) { CallSlot<e_void_double>(r, "AutoZoom", -1.0); },
         3.0f, 1200, 0, 1},
        {"ResetZoom", "default_zoom=\"3\"",
         [](TimeRuler& r) {
             // Leaves the default zoom first, so that returning to 3 (3 * 400 = 1200 px) shows
             // that the slot did something.
             r.SetZoom(5.0f);
             r.ApplyZoom();
             CallSlot<e_void_void>(r, "ResetZoom");
         },
         3.0f, 1200, 0, 1},
        {"NewZoom with a visible fraction of 0 or NaN, or a NaN offset", "",
         [](TimeRuler& r) {
             // One valid call sets a state to keep: a visible fraction of 0.5 gives zoom 2, and an
             // offset of 0.25 * 800 gives x = -200. The four calls after it must leave both
             // untouched; a division by 0 or a NaN let through would show up in the zoom, the
             // width or x.
             CallSlot<e_void_double_double>(r, "NewZoom", 0.5, 0.25);
             const double nan = std::numeric_limits<double>::quiet_NaN();
             CallSlot<e_void_double_double>(r, "NewZoom", 0.0, 0.0);
             CallSlot<e_void_double_double>(r, "NewZoom", nan, 0.0);
             CallSlot<e_void_double_double>(r, "NewZoom", -0.5, 0.0);
             CallSlot<e_void_double_double>(r, "NewZoom", 0.25, nan);
         },
         2.0f, 800, -200, 0},
    };
    for (const SCase& c : cases)
    {
        TimeRuler* ruler = Make(c.mAttributes);
        ASSERT_NE(ruler, nullptr);
        // Throws away the signals sent by the build, so that the count below belongs to the action
        // alone.
        mRecorder.Take();
        c.mAct(*ruler);
        EXPECT_FLOAT_EQ(ruler->GetZoom(), c.mZoom) << c.mWhat;
        EXPECT_EQ(ruler->getWidth(), c.mWidth) << c.mWhat;
        EXPECT_EQ(ruler->getX(), c.mX) << c.mWhat;
        // The reference width is the visible width the zoom multiplies. It must survive the
        // ruler's own resizing; if it followed the zoomed width, a second zoom would multiply an
        // already multiplied value.
        EXPECT_EQ(ruler->GetReferenceWidth(), 400) << c.mWhat;
        EXPECT_EQ(mRecorder.Take().size(), c.mSignals) << c.mWhat;
    }
}

TEST_F(TimeRulerZoom, AMinimumTimeIntervalSetsTheMaximumZoomAndANewMaximumTimeMovesIt)
{
    // The maximum zoom is the maximum time divided by the smallest interval: 10 / 0.5 = 20.
    TimeRuler* ruler = Make("min-time-interval=\"0.5\"");
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->GetMaxZoom(), 20);
    ruler->SetZoom(10.0f);
    ruler->ApplyZoom();
    // The new limit is 2 / 0.5 = 4, below the current zoom of 10, so the zoom is pulled down to 4
    // and the width becomes 4 * 400 = 1600 at once.
    CallSlot<e_void_double>(*ruler, "SetMaxValue", 2.0);
    EXPECT_EQ(ruler->GetMaxZoom(), 4);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 4.0f);
    EXPECT_EQ(ruler->getWidth(), 1600);
    // The integer slot follows the same path: 6 / 0.5 = 12. Raising the limit leaves the zoom at
    // 4.
    CallSlot<e_void_int>(*ruler, "SetMaxValueInt", 6);
    EXPECT_EQ(ruler->GetMaxZoom(), 12);
    EXPECT_FLOAT_EQ(ruler->GetMaxTime(), 6.0f);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 4.0f) << "a larger maximum pulls nothing";
}

TEST_F(TimeRulerZoom, ANegativeOrNonFiniteMaximumTimeIsIgnoredWithAnError)
{
    TimeRuler* ruler = Make();
    ASSERT_NE(ruler, nullptr);
    CallSlot<e_void_double>(*ruler, "SetMaxValue", -1.0);
    CallSlot<e_void_double>(*ruler, "SetMaxValue", std::numeric_limits<double>::quiet_NaN());
    CallSlot<e_void_double>(*ruler, "SetMaxValue", std::numeric_limits<double>::infinity());
    // Finite as a double but far beyond the range of a float, so it has to be refused like an
    // infinity.
    CallSlot<e_void_double>(*ruler, "SetMaxValue", 1e300);
    CallSlot<e_void_int>(*ruler, "SetMaxValueInt", -5);
    EXPECT_FLOAT_EQ(ruler->GetMaxTime(), 10.0f);
    // Five refused calls must log five errors, one each. The count is taken before the call with
    // 0, which is a valid value.
    int errors = 0;
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" && line.mLevel == "error" && line.mText.find("max time") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 5);
    CallSlot<e_void_double>(*ruler, "SetMaxValue", 0.0);
    EXPECT_FLOAT_EQ(ruler->GetMaxTime(), 0.0f) << "0 is an inert ruler";
}

// Each drag step scales the zoom by 1 % per pixel moved since the previous step, once the dead
// zone is left: 10 px down multiplies by 1.1, 10 px up by 0.9. The maximum of 2 caps the result.
TEST_F(TimeRulerZoom, AVerticalDragZoomsPastTheDeadZoneAroundThePress)
{
    TimeRuler* ruler = Make("max-zoom-factor=\"2\"");
    ASSERT_NE(ruler, nullptr);
    mRecorder.Take();
    const juce::Point<float> press{200, 2};
    Press(press);
    DragTo({200, 12}, press);
    // Names also empties the recorder, so each of these checks sees one drag step. The step sends
    // a signal even though the zoom has not moved.
    EXPECT_EQ(mRecorder.Names(), std::vector<std::string>{"ZoomChanged"}) << "10 px: inside the dead zone of 12";
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f);
    DragTo({200, 22}, press);
    EXPECT_EQ(mRecorder.Names(), std::vector<std::string>{"ZoomChanged"});
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f) << "20 px below the press only arms the zoom";
    // Measured from the step that armed the zoom and not from the press: 10 px give 1.1, where the
    // full 30 px would give more.
    DragTo({200, 32}, press);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.1f);
    EXPECT_EQ(ruler->getWidth(), 440);
    // The press at 200 is half of the 400 px ruler. Half of 440 is 220, and 200 - 220 = -20.
    EXPECT_EQ(ruler->getX(), -20) << "the time under the press stays under it";
    const std::vector<SSignal> signals = mRecorder.Take();
    ASSERT_EQ(signals.size(), 1u);
    // The divisor is a float on purpose: the zoom is held as a float, and 1.0 / 1.1 in doubles
    // would differ by more than this comparison allows.
    EXPECT_DOUBLE_EQ(signals[0].mVisible, 1.0 / 1.1f);
    EXPECT_DOUBLE_EQ(signals[0].mOffset, 20.0 / 440.0);
    // 100 px further down would more than double 1.1, so the cap of 2 decides.
    DragTo({200, 132}, press);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 2.0f) << "up to the maximum";
    DragTo({200, 122}, press);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.8f) << "upwards shrinks";
    Release({200, 122}, press);

    // A new gesture: once it moved sideways, vertical motion zooms at once.
    Press(press);
    // The 30 px sideways end the dead zone for this gesture. The following 10 px down would
    // otherwise be swallowed, being less than 12; here they raise 1.8 to 1.98, still below the
    // maximum.
    DragTo({230, 2}, press);
    DragTo({230, 12}, press);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.8f * 1.1f);
    Release({230, 12}, press);
}

TEST_F(TimeRulerZoom, APressBelowTheBandOrOnAnEmptyRulerStartsNothing)
{
    // With the mouse not shown, an accepted press would reach the pointer port, so its empty lists
    // prove that the press was turned down before that step. The height of 40 leaves 16 px below
    // the 24 px band.
    TimeRuler* ruler = Make("display-mouse=\"0\"", 40);
    ASSERT_NE(ruler, nullptr);
    ASSERT_EQ(ruler->GetBandHeight(), 24);
    mRecorder.Take();
    Stroke({200, 30}, {{200, 60}, {300, 60}});
    EXPECT_TRUE(mRecorder.Take().empty());
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f);
    EXPECT_TRUE(mPort.mUnbounded.empty());
    EXPECT_TRUE(mPort.mMoves.empty()) << "nothing hidden, nothing put back";

    // The layout squeezes the ruler to nothing.
    ruler->setBounds(0, 0, 0, 40);
    ASSERT_EQ(ruler->getWidth(), 0);
    // This press is inside the band's height, so the missing width is what must stop it; a
    // fraction of a width of 0 cannot be computed.
    Stroke({0, 2}, {{0, 30}, {0, 60}});
    EXPECT_TRUE(mRecorder.Take().empty()) << "no width to anchor in";
}

TEST_F(TimeRulerZoom, ADoubleClickResetsOrAsksForAnAutomaticZoomOnlyWhenAllowed)
{
    struct SCase
    {
        const char* mAttributes;
        float mZoom;
        std::vector<std::string> mSignals;
    };
    // zoom_reset is the switch for both behaviours: auto_zoom_reset without it does nothing. With
    // both set the zoom stays at 5, because the ruler asks for an automatic zoom through a signal
    // and nothing here answers.
    const SCase cases[] = {
        {"", 5.0f, {}},
        {"zoom_reset=\"1\" default_zoom=\"2\"", 2.0f, {"ZoomChanged"}},
        {"zoom_reset=\"1\" auto_zoom_reset=\"1\"", 5.0f, {"AutoZoomReset", "ZoomChanged"}},
        {"auto_zoom_reset=\"1\"", 5.0f, {}},
    };
    for (const SCase& c : cases)
    {
        TimeRuler* ruler = Make(c.mAttributes);
        ASSERT_NE(ruler, nullptr);
        // A zoom that differs from the default in every row, so that a reset, or its absence, can
        // be told apart.
        ruler->SetZoom(5.0f);
        ruler->ApplyZoom();
        mRecorder.Take();
        ruler->mouseDoubleClick(At({100, 5}, {100, 5}, 2));
        EXPECT_FLOAT_EQ(ruler->GetZoom(), c.mZoom) << c.mAttributes;
        const std::vector<SSignal> signals = mRecorder.Take();
        std::vector<std::string> names;
        for (const SSignal& signal : signals)
            names.push_back(signal.mName);
        EXPECT_EQ(names, c.mSignals) << c.mAttributes;
        if (!signals.empty())
            EXPECT_DOUBLE_EQ(signals.back().mVisible, 1.0 / c.mZoom) << "the current window";
    }
}

TEST_F(TimeRulerZoom, WithoutTheMouseShownThePointerIsHiddenAndPutBackAtThePress)
{
    TimeRuler* ruler = Make("display-mouse=\"0\"");
    ASSERT_NE(ruler, nullptr);
    // Moves the parent off the origin so that ruler and screen coordinates differ: the press at
    // (120, 4) lies at (150, 54) on the screen.
    mParent.setTopLeftPosition(30, 50);
    const juce::Point<float> press{120, 4};
    Press(press);
    EXPECT_EQ(mPort.mUnbounded, std::vector<bool>{true});
    DragTo({120, 40}, press);
    DragTo({160, 40}, press);
    // The pointer is put back at the release and not during the drag.
    EXPECT_TRUE(mPort.mMoves.empty());
    Release({160, 40}, press);
    EXPECT_EQ(mPort.mUnbounded, (std::vector<bool>{true, false}));
    ASSERT_EQ(mPort.mMoves.size(), 1u);
    EXPECT_EQ(mPort.mMoves[0], juce::Point<float>(150.0f, 54.0f)) << "the press, on the screen";
}

TEST_F(TimeRulerZoom, TheReleasePutsTheRealPointerBackNeedsDisplay)
{
    // Declared first and so released last: the window is taken off the desktop at the end of the
    // test while the lock is still held.
    const UiTest::DisplayLock lock;
    TimeRuler* ruler = Make("display-mouse=\"0\"");
    ASSERT_NE(ruler, nullptr);
    // Drops the recording port of the fixture, so that the release moves the real mouse pointer.
    ruler->SetPointerPort(nullptr);
    mParent.setTopLeftPosition(200, 150);
    mParent.addToDesktop(0);
    mParent.setVisible(true);
    const juce::Point<float> press{120, 4};
    Press(press);
    DragTo({120, 40}, press);
    Release({120, 40}, press);
    const juce::Point<int> expected(320, 154);
    // The new pointer position may not be visible at once, so the test pumps messages until it
    // arrives. The target is the parent's (200, 150) plus the press at (120, 4).
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return juce::Desktop::getMousePosition() == expected; }))
        << juce::Desktop::getMousePosition().toString() << " for " << expected.toString();
    mParent.removeFromDesktop();
}

TEST_F(TimeRulerZoom, TheBuildSendsTheInitialWindowAndTheEndOfTheInterfaceSendsItAgain)
{
    TimeRuler* ruler = Make("default_zoom=\"2\"");
    ASSERT_NE(ruler, nullptr);
    std::vector<SSignal> signals = mRecorder.Take();
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0].mName, "ZoomChanged");
    EXPECT_DOUBLE_EQ(signals[0].mVisible, 0.5);
    EXPECT_DOUBLE_EQ(signals[0].mOffset, 0.0);
    EXPECT_EQ(ruler->getWidth(), 800);
    // Nothing has changed since the build, yet the window is sent once more, with the same visible
    // half of 1 / 2.
    ruler->InitAfterAllGUILoaded(nullptr);
    signals = mRecorder.Take();
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_DOUBLE_EQ(signals[0].mVisible, 0.5);
}

TEST_F(TimeRulerZoom, ALayoutResizeKeepsTheZoomAndItsOwnResizesAreNotTakenForOne)
{
    TimeRuler* ruler = Make();
    ASSERT_NE(ruler, nullptr);
    ruler->SetZoom(2.0f);
    ruler->SetAnchor(0.5f, 200);
    ruler->ApplyZoom();
    ASSERT_EQ(ruler->GetReferenceWidth(), 400) << "the zoom's resize is its own";
    mRecorder.Take();
    // A resize from outside sets a new visible width and not the zoomed one: 300 * 2 = 600. The
    // anchor position shrinks from 200 to 150, and 150 - 0.5 * 600 gives x = -150.
    ruler->setBounds(0, 0, 300, 24);
    EXPECT_EQ(ruler->GetReferenceWidth(), 300);
    EXPECT_EQ(ruler->getWidth(), 600);
    EXPECT_EQ(ruler->getX(), -150) << "the anchor scaled with the width";
    EXPECT_TRUE(mRecorder.Take().empty());
}

TEST_F(TimeRulerZoom, TheScrollStepBringsADraggedPointBackInsideTheMargin)
{
    TimeRuler* ruler = Make("max-zoom-factor=\"8\"");
    ASSERT_NE(ruler, nullptr);
    // Makes the ruler 2000 px wide. With x at -300 the view shows the ruler's pixels 300 to 700,
    // and the margin of 6 narrows that to 306 to 694.
    ruler->SetZoom(5.0f);
    ruler->ApplyZoom();
    ruler->ScrollBy(-300);
    ASSERT_EQ(ruler->getX(), -300);
    // 694 - 800 = -106: the ruler must move left by that much to bring the point inside. In the
    // same way 306 - 302 = 4 below.
    EXPECT_EQ(ruler->ClampScrollDelta(800, 6), -106) << "past the right edge";
    EXPECT_EQ(ruler->ClampScrollDelta(302, 6), 4) << "past the left edge";
    EXPECT_EQ(ruler->ClampScrollDelta(400, 6), 0) << "inside";
    ruler->ScrollBy(-1300);
    ASSERT_EQ(ruler->getX(), -1600);
    // At -1600 the view ends at the ruler's last pixel, 2000. The point asks for a move further
    // left, but none remains, so the step is cut to 0.
    EXPECT_EQ(ruler->ClampScrollDelta(2100, 6), 0) << "the right end stays at the visible width";
    ruler->ScrollBy(1600);
    EXPECT_EQ(ruler->ClampScrollDelta(-20, 6), 0) << "nothing right of 0";
}

TEST_F(TimeRulerZoom, TheLayoutsMistakesAreNamed)
{
    // An entry with a text must match the build error exactly; an empty text accepts any error, as
    // long as the build reports one.
    const struct
    {
        const char* mElement;
        const char* mError;
    } cases[] = {
        {R"(<timeruler ruler_height="20"/>)", "Time Ruler - undefined max time value"},
        {R"(<timeruler max_time="10"/>)", "Time Ruler - undefined ruler height"},
        {R"(<timeruler max_time="10" ruler_height="20" max-zoom-factor="4" min-time-interval="1"/>)",
         "TimeRuler 'r': max-zoom-factor and min-time-interval are mutually exclusive."},
        {R"(<timeruler max_time="-1" ruler_height="20"/>)", "Time Ruler - invalid max time value"},
        {R"(<timeruler max_time="inf" ruler_height="20"/>)", "Time Ruler - invalid max time value"},
        {R"(<timeruler max_time="nan" ruler_height="20"/>)", "Time Ruler - invalid max time value"},
        {R"(<timeruler max_time="ten" ruler_height="20"/>)", "Time Ruler - invalid max time value"},
        {R"(<timeruler max_time="10" ruler_height="20" zoom_reset="yes"/>)", ""},
    };
    for (const auto& c : cases)
    {
        const std::string error = BuildError(c.mElement);
        if (*c.mError == '\0')
            EXPECT_FALSE(error.empty()) << c.mElement;
        else
            EXPECT_EQ(error, c.mError) << c.mElement;
    }
}
} // namespace RulerZoomTests
