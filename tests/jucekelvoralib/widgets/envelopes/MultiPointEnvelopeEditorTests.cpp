// The multi-point envelope editor: inserting points by pressing the background, the limits of
// a point's x, moving, removing and resetting points, the element's attributes, and counts
// and rebuilds that arrive while a drag is under way.
#include "EnvelopeEditorTestSupport.h"

#include <boost/any.hpp>

#include <gmock/gmock.h>

namespace EnvelopeTest
{
using JuceKelvoraLib::DeclarativeUI::SignalOf;
using JuceKelvoraLib::DeclarativeUI::SignalSlotEntry;
using JuceKelvoraLib::DeclarativeUI::e_void_int;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{
class MultiPointEditorTest : public EditorFixture
{
protected:
    // Every "PointMoved" index from now on.
    void WatchPointMoved(RecordingEditor& editor)
    {
        SignalSlotEntry entry;
        // ASSERT_TRUE returns from this helper alone. If the signal is missing the test is marked
        // failed but its body runs on, with nothing recorded in mMoved.
        ASSERT_TRUE(editor.GetSignal("PointMoved", entry));
        // The entry carries the signal as a pointer inside a boost::any, and any_cast throws
        // bad_any_cast unless the type matches exactly. Assigning to the scoped connection also
        // drops an earlier connection.
        mConnection = boost::any_cast<SignalOf<e_void_int>*>(entry.object)->connect([this](int i) { mMoved.push_back(i); });
    }
    std::string ReadError(const std::string& attributes)
    {
        try
        {
            Read(attributes);
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return "no error";
    }
    // Pixel x of each point in index order. The editors here are 400 wide, so a parameter x of
    // 0.25 shows up as 100 and 1 as 400.
    static std::vector<int> Centres(const RecordingEditor& editor)
    {
        std::vector<int> xs;
        for (int i = 0; i < editor.GetNbPoints(); ++i)
            xs.push_back(editor.PointCentre(i).x);
        return xs;
    }

    std::vector<int> mMoved;
    // Declared after mMoved so that it is destroyed first: the connection, whose slot writes into
    // mMoved, is cut before the vector goes.
    boost::signals2::scoped_connection mConnection;
};
} // namespace

TEST_F(MultiPointEditorTest, ABackgroundPressInsertsAPointInXOrderAndDragsIt)
{
    auto editor = Read(kBase);
    Load(*editor, {0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.2f, 0.7f});
    // 300 lies between the points at 200 and 400, so the press splits segment 1 and the new point
    // takes index 2; the old last point moves up to index 3.
    editor->mouseDown(Event(*editor, {300, 100}, kLeft, {300, 100}));
    ASSERT_EQ(editor->GetNbPoints(), 4);
    EXPECT_EQ(Centres(*editor), (std::vector<int>{0, 200, 300, 400}));
    EXPECT_FLOAT_EQ(editor->GetTension(1), 0.7f) << "its left tension is the tension of the segment pressed";
    EXPECT_FLOAT_EQ(editor->GetTension(2), 0.5f);
    EXPECT_EQ(editor->GetEditedPoint(), 2);
    // The order is part of the check: the insertion and the count go out first, then the new point
    // with its tension and randomness, then the point that was shifted from index 2 to 3.
    EXPECT_THAT(editor->mSent, ElementsAre("SendAddedPoint(2)", "SendNbPoints", "SendPoint(2)", "SendSegmentTension(2)",
                                           "SendPointRandomness(2)", "SendPoint(3)", "SendPointRandomness(3)"));

    editor->mSent.clear();
    // The press landed on the editor and not on a point, so the editor receives the rest of the
    // gesture and has to pass the movement on to the point it inserted.
    editor->mouseDrag(Event(*editor, {320, 120}, kLeft, {300, 100}));
    EXPECT_EQ(editor->PointCentre(2).x, 320);
    EXPECT_NEAR(editor->PointCentre(2).y, 120, 1);
    EXPECT_THAT(editor->mSent, ElementsAre("SendPoint(2)"));
    editor->mouseUp(Event(*editor, {320, 120}, kLeft, {300, 100}));

    editor->mSent.clear();
    editor->mouseDown(Event(*editor, {100, 100}, kLeft, {100, 100}));
    EXPECT_EQ(editor->GetNbPoints(), 4) << "at max points a press adds nothing";
    EXPECT_TRUE(editor->mSent.empty());
}

TEST_F(MultiPointEditorTest, APointsXStaysBetweenItsNeighbours)
{
    const struct
    {
        const char* mWhat;
        bool mConstrained;
        std::vector<float> mXs;
        int mIndex, mX;
        bool mFollowing;
        int mExpected;
    } cases[] = {
        {"the first point stays at the left edge", true, {0, .25f, .5f, 1}, 0, 50, false, 0},
        {"the constrained last point stays at the right edge", true, {0, .25f, .5f, 1}, 3, 100, false, 400},
        {"the right neighbour bounds", true, {0, .25f, .5f, 1}, 1, 250, false, 200},
        {"the left neighbour bounds", true, {0, .25f, .5f, 1}, 2, 50, false, 100},
        {"following points leave room up to the edge", false, {0, .25f, .5f, .75f}, 1, 350, true, 350},
        {"no room once the last point is at the edge", false, {0, .25f, .5f, 1}, 1, 350, true, 200},
    };
    for (const auto& c : cases)
    {
        auto editor = Read(kBase);
        if (!c.mConstrained)
            editor->SetUnconstrained();
        Load(*editor, c.mXs, {0, 0, 0, 0});
        // With 400 pixels, 0.25, 0.5 and 0.75 are 100, 200 and 300. Without following, a request
        // for 250 stops at the neighbour's 200. With following, the neighbours give way and 350 is
        // accepted, unless the last point already sits at 400: then the neighbour's 200 is the
        // bound again.
        EXPECT_EQ(editor->ClampPointX(c.mIndex, c.mX, c.mFollowing), c.mExpected) << c.mWhat;
    }
}

TEST_F(MultiPointEditorTest, ADragMovesThePointAndEmitsPointMovedTwice)
{
    auto editor = Make();
    WatchPointMoved(*editor);
    // The point starts at (200, 32). Fifty right gives 250, while 300 down goes far past the
    // bottom row at 168, so y is cut to 0.
    DragPoint(*editor->GetPoint(1), {50, 300});
    EXPECT_EQ(editor->PointCentre(1).x, 250);
    EXPECT_FLOAT_EQ(editor->GetY(1), 0.0f) << "y is held to 0 … 1";
    EXPECT_THAT(mMoved, ElementsAre(1, 1));
    EXPECT_THAT(editor->mSent, ElementsAre("SendPoint(1)"));
    // The midpoint between 0 and 250 is 125 and half of 26 is 13, so the handle's left edge is
    // expected at 112.
    EXPECT_EQ(editor->GetSegment(0)->getX(), (0 + 250 - 26) / 2) << "the handles follow";
}

TEST_F(MultiPointEditorTest, AShiftDragMovesTheFollowingPointsByTheSameDelta)
{
    const struct
    {
        const char* mWhat;
        bool mConstrained;
        std::vector<float> mXs;
        std::vector<float> mExpected;
    } cases[] = {
        {"each follows", false, {0, .25f, .5f, .75f}, {0, .375f, .625f, .875f}},
        {"capped at 1", false, {0, .25f, .5f, .95f}, {0, .375f, .625f, 1}},
        {"a constrained last point keeps the others", true, {0, .25f, .5f, 1}, {0, .375f, .5f, 1}},
    };
    for (const auto& c : cases)
    {
        auto editor = Read(kBase);
        if (!c.mConstrained)
            editor->SetUnconstrained();
        Load(*editor, c.mXs, {0, 0, 0, 0});
        // Fifty of 400 pixels is 0.125, so 0.25 becomes 0.375 and 0.5 becomes 0.625. In the capped
        // row 0.95 would reach 1.075 and is held at 1. In the constrained row the last point
        // leaves no room, so the dragged point moves alone.
        DragPoint(*editor->GetPoint(1), {50, 0}, kLeft | kShift);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(editor->GetX(i), c.mExpected[static_cast<size_t>(i)], 1e-5f) << c.mWhat << ", point " << i;
        for (int i = 1; i < 4; ++i)
            EXPECT_GE(editor->GetX(i), editor->GetX(i - 1)) << c.mWhat;
    }
}

TEST_F(MultiPointEditorTest, APopupClickRemovesAPointAtReleaseWhereAllowed)
{
    const struct
    {
        const char* mWhat;
        const char* mAttributes;
        int mIndex;
        int mMods;
        int mLeft;
        bool mCanRemoveLast = false;
    } cases[] = {
        {"right click", "", 1, kRight, 2},
        // The released point is the one deleted.
        {"an unconstrained last point the editor lets go", R"( constrained-last-point="0")", 2, kRight, 2, true},
        {"an unconstrained last point the editor keeps", R"( constrained-last-point="0")", 2, kRight, 3},
        {"control click", "", 1, kLeft | kCtrl, 2},
        {"never the first point", "", 0, kRight, 3},
        {"never the constrained last point", "", 2, kRight, 3},
        {"not below min points", R"( min-points="3")", 1, kRight, 3},
        {"a plain click", "", 1, kLeft, 3},
    };
    for (const auto& c : cases)
    {
        auto editor = Make(std::string(kBase) + c.mAttributes);
        editor->mCanRemoveLast = c.mCanRemoveLast;
        DraggablePoint& point = *editor->GetPoint(c.mIndex);
        const juce::Point<float> centre = point.getLocalBounds().getCentre().toFloat();
        point.mouseDown(Event(point, centre, c.mMods, centre));
        EXPECT_EQ(editor->GetNbPoints(), 3) << c.mWhat << ": nothing before the release";
        point.mouseUp(Event(point, centre, c.mMods, centre));
        // From here only the editor is asked: the release may have deleted the component that the
        // point reference names.
        EXPECT_EQ(editor->GetNbPoints(), c.mLeft) << c.mWhat;
    }
    auto editor = Make();
    editor->mSent.clear();
    DraggablePoint& point = *editor->GetPoint(1);
    point.mouseDown(Event(point, {32, 32}, kRight, {32, 32}));
    point.mouseUp(Event(point, {32, 32}, kRight, {32, 32}));
    EXPECT_EQ(editor->PointCentre(1).x, 400) << "the last point moved down one place";
    // The point that was at index 2 now has index 1, so its values are sent again under the new
    // index after the removal and the count.
    EXPECT_THAT(editor->mSent, ElementsAre("SendRemovedPoint(1)", "SendNbPoints", "SendPoint(1)", "SendPointRandomness(1)"));
}

TEST_F(MultiPointEditorTest, ADoubleClickSetsTheBottomOrTheMiddleLine)
{
    for (const bool bipolar : {false, true})
    {
        auto editor = Make(std::string(kBase) + (bipolar ? R"( bipolar="1")" : ""));
        DraggablePoint& point = *editor->GetPoint(1);
        point.mouseDoubleClick(Event(point, {32, 32}, kLeft, {32, 32}, 2));
        EXPECT_FLOAT_EQ(editor->GetY(1), bipolar ? 0.5f : 0.0f);
        EXPECT_THAT(editor->mSent, ElementsAre("SendPoint(1)"));
        // The pixel range runs from 168 for y = 0 up to 32 for y = 1, which puts 0.5 at 168 - 0.5
        // * 136 = 100.
        EXPECT_EQ(editor->PointCentre(1).y, bipolar ? 100 : 168);
    }
}

TEST_F(MultiPointEditorTest, SetValueOnMouseUpSendsOnlyAtRelease)
{
    auto editor = Make(std::string(kBase) + R"( set-value-on-mouse-up="1")");
    // The last argument leaves the button down, so the mouse-up below is a separate step and the
    // state in between can be checked.
    DragPoint(*editor->GetPoint(1), {20, 0}, kLeft, false);
    EXPECT_TRUE(editor->mSent.empty());
    EXPECT_EQ(editor->PointCentre(1).x, 220) << "the point moves all the same";
    DraggablePoint& point = *editor->GetPoint(1);
    // The release keeps the drag's offset, 52 - 32 = 20, so it doesn't move the point further.
    point.mouseUp(Event(point, {52, 32}, kLeft, {32, 32}));
    EXPECT_THAT(editor->mSent, ElementsAre("SendPoint(1)"));
}

TEST_F(MultiPointEditorTest, HoveringRingsAPointAndLeavingRestoresTheEditedOne)
{
    auto editor = Make();
    EXPECT_TRUE(editor->GetPoint(0)->IsCircled());
    DraggablePoint& point = *editor->GetPoint(1);
    point.mouseEnter(Event(point, {32, 32}));
    EXPECT_TRUE(point.IsCircled());
    EXPECT_FALSE(editor->GetPoint(0)->IsCircled());
    point.mouseExit(Event(point, {90, 32}));
    EXPECT_TRUE(editor->GetPoint(0)->IsCircled());

    point.mouseEnter(Event(point, {32, 32}));
    point.mouseDown(Event(point, {32, 32}, kLeft, {32, 32}));
    point.mouseUp(Event(point, {32, 32}, kLeft, {32, 32}));
    point.mouseExit(Event(point, {90, 32}));
    EXPECT_EQ(editor->GetEditedPoint(), 1) << "a pressed point stays the edited one";
}

TEST_F(MultiPointEditorTest, FewerPointsRemoveThoseBeforeTheLastAndMoreAreAddedFromTheParameters)
{
    auto editor = Read(kBase);
    Load(*editor, {0, .25f, .5f, 1}, {0, 0, 0, 0});
    editor->mXs = {0, 1};
    editor->mYs = {0, 1};
    // Points 1 and 2 go and the old last one becomes index 1. It takes its y from the parameters
    // as set above, so a y of 1 appears at row 32.
    editor->SetNbPoints(2);
    EXPECT_THAT(editor->mSent, ElementsAre()) << "a count from the parameters is not sent back";
    EXPECT_EQ(Centres(*editor), (std::vector<int>{0, 400}));
    EXPECT_EQ(editor->PointCentre(1).y, 32);
    EXPECT_EQ(editor->GetPoint(2), nullptr);

    editor->mXs = {0, .3f, 1};
    editor->mYs = {0, 1, 1};
    editor->mTensions = {0.8f, 0.1f};
    editor->SetNbPoints(3);
    EXPECT_EQ(Centres(*editor), (std::vector<int>{0, 120, 400}));
    EXPECT_FLOAT_EQ(editor->GetTension(0), 0.8f);
    EXPECT_FLOAT_EQ(editor->GetTension(1), 0.1f);
}

TEST_F(MultiPointEditorTest, AChildDeclaredInsideTheEditorOutlivesItsRebuilds)
{
    auto editor = Read(kBase);
    // As the builder adds a child of the editor's element before the editor loads its points.
    juce::Label label("caption", "Env");
    // JUCE's addAndMakeVisible takes no ownership: the label stays on the stack, and an editor
    // that deleted all its children on a rebuild would destroy an object it doesn't own.
    editor->addAndMakeVisible(label);
    label.setBounds(10, 5, 60, 16);
    Load(*editor);
    editor->mXs = {0, .3f, .6f, 1};
    editor->mYs = {0, 1, 1, 0};
    editor->mCount = 4;
    editor->SetNbPoints(4);
    Load(*editor, {0, 1}, {0, 1});
    ASSERT_EQ(editor->GetNbPoints(), 2);
    EXPECT_EQ(label.getParentComponent(), editor.get());
    EXPECT_TRUE(label.isVisible());
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(10, 5, 60, 16));
    editor->removeChildComponent(&label);
}

TEST_F(MultiPointEditorTest, LayoutErrorsNameTheAttribute)
{
    const struct
    {
        const char* mAttributes;
        const char* mText;
    } cases[] = {
        {R"(max-points="4")", "Attribute (segment-color) required not defined"},
        {R"(segment-color="FFFF8000")", "Attribute (max-points) required not defined"},
        {R"(segment-color="FFFF8000" max-points="0")", "BasicMultiPointEnvelopEditor needs at least 2 points"},
        {R"(segment-color="FFFF8000" max-points="1")", "BasicMultiPointEnvelopEditor needs at least 2 points"},
        {R"(segment-color="FFFF8000" max-points="5000")", "attribute max-points too big: 5000.000000 (max 1024.000000)"},
        {R"(segment-color="FFFF8000" max-points="4" min-points="5")", "env: min-points 5 outside 2 … 4"},
        {R"(segment-color="FFFF8000" max-points="4" min-points="1")", "env: min-points 1 outside 2 … 4"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(ReadError(c.mAttributes), HasSubstr(c.mText)) << c.mAttributes;
    // max-points takes an expression: 2*2 gives 4, and a min-points equal to the maximum is
    // accepted.
    EXPECT_EQ(ReadError(R"(segment-color="FFFF8000" max-points="2*2" min-points="4")"), "no error");
}

TEST_F(MultiPointEditorTest, PrettyAlphaNeedsDrawAlpha)
{
    // The fill at (200, 150), under the apex: plain without draw-alpha's pretty form, faded with it.
    const auto fillAlpha = [&](const std::string& attributes) {
        auto editor = Make(std::string(kBase) + R"( draw-glow="0" )" + attributes);
        return Snapshot(*editor).getPixelAt(200, 150).getAlpha();
    };
    const int plain = fillAlpha("");
    // On its own the attribute must change nothing, so the comparison is exact; only with
    // draw-alpha does the fade lower the value.
    EXPECT_EQ(fillAlpha(R"(pretty-alpha="1")"), plain);
    EXPECT_LT(fillAlpha(R"(draw-alpha="1" pretty-alpha="1")"), plain);
}

TEST_F(MultiPointEditorTest, ACountAboveMaxPointsBuildsMaxPoints)
{
    auto editor = Read(kBase);
    editor->mCount = 9;
    editor->mXs = {0, .1f, .2f, .3f, .4f, .5f, .6f, .7f, 1};
    editor->mYs.assign(9, 0.5f);
    editor->setBounds(0, 0, 400, 200);
    editor->UpdateAfterChildrenLoading();
    EXPECT_EQ(editor->GetNbPoints(), 4);
    EXPECT_EQ(editor->GetPoint(4), nullptr);
    // By its own x of 0.3 this point would be at 120. As the last one built it is constrained to
    // the right edge.
    EXPECT_EQ(editor->PointCentre(3).x, 400);
    editor->SetNbPoints(9);
    EXPECT_EQ(editor->GetNbPoints(), 4);
}

// The auto-scroll as it works: the point the editor names, replayed with the kept event.
static void ReplayLikeTheAutoScroll(RecordingEditor& editor)
{
    // Both the point and the kept event have to exist. Once a drag has ended the index is -1 and
    // the event is null, and the replay does nothing.
    DraggablePoint* point = editor.GetScrolledPoint(editor.mDraggedIndex);
    if (point == nullptr || editor.mLastDragEvent == nullptr)
        return;
    // The kept event is the same each time, so moving the drag's origin by 10 is what makes the
    // replay shift the point.
    point->mDragStartX += 10;
    point->mouseDrag(*editor.mLastDragEvent);
}

TEST_F(MultiPointEditorTest, ARebuildDuringADragLeavesNothingThatNamesTheOldPoints)
{
    auto editor = Make();
    DragPoint(*editor->GetPoint(1), {20, 0}, kLeft, false);
    ASSERT_EQ(editor->mDraggedIndex, 1);
    ASSERT_NE(editor->mLastDragEvent, nullptr);

    // The drag has the point at 220. The new 0.6 is 240, so the final check tells a rebuilt point
    // apart from the dragged one.
    editor->mXs = {0, .6f, 1};
    editor->RebuildPoints(false);
    EXPECT_EQ(editor->mDraggedIndex, -1);
    EXPECT_EQ(editor->mLastDragEvent, nullptr);
    editor->mSent.clear();
    ReplayLikeTheAutoScroll(*editor);
    editor->mouseDrag(Event(*editor, {250, 40}, kLeft, {240, 40}));
    editor->mouseUp(Event(*editor, {250, 40}, kLeft, {240, 40}));
    EXPECT_EQ(editor->PointCentre(1).x, 240) << "nothing moved";
    EXPECT_TRUE(editor->mSent.empty());
}

TEST_F(MultiPointEditorTest, RemovingTheDraggedPointsComponentEndsTheDrag)
{
    auto editor = Read(kBase);
    Load(*editor, {0, .25f, .5f, 1}, {0, 0, 0, 0});
    editor->mXs = {0, 1};
    editor->mYs = {0, 0};
    DragPoint(*editor->GetPoint(2), {10, 0}, kLeft, false);
    ASSERT_EQ(editor->mDraggedIndex, 2);
    // Dropping to two points removes the ones before the last, including index 2 that is being
    // dragged; index and event have to be cleared with it.
    editor->SetNbPoints(2);
    EXPECT_EQ(editor->mDraggedIndex, -1);
    EXPECT_EQ(editor->mLastDragEvent, nullptr);
    ReplayLikeTheAutoScroll(*editor);
    EXPECT_EQ(Centres(*editor), (std::vector<int>{0, 400}));

    // A press on the background created point 2, then the count drops under it.
    auto pressed = Make();
    pressed->mouseDown(Event(*pressed, {300, 100}, kLeft, {300, 100}));
    ASSERT_EQ(pressed->GetNbPoints(), 4);
    pressed->mXs = {0, 1};
    pressed->SetNbPoints(2);
    // The pointer was pressed on the editor, which still exists, so drag and release keep arriving
    // after the point is gone.
    pressed->mouseDrag(Event(*pressed, {320, 100}, kLeft, {300, 100}));
    pressed->mouseUp(Event(*pressed, {320, 100}, kLeft, {300, 100}));
    EXPECT_EQ(Centres(*pressed), (std::vector<int>{0, 400}));
}

TEST_F(MultiPointEditorTest, AThrowingHookIsLoggedAndEndsTheDrag)
{
    auto editor = Make();
    DragPoint(*editor->GetPoint(1), {20, 0}, kLeft, false);
    editor->mThrowInHook = true;
    DraggablePoint& point = *editor->GetPoint(1);
    // The exception is raised inside a mouse handler and must not leave it. The drag ends as well,
    // so nothing of the failed gesture is left to replay.
    EXPECT_NO_THROW(point.mouseDrag(Event(point, {62, 32}, kLeft, {32, 32})));
    EXPECT_EQ(editor->mDraggedIndex, -1);
    EXPECT_EQ(editor->mLastDragEvent, nullptr);
    int logged = 0;
    for (const UiTest::SLogLine& line : Logged())
        logged += line.mCategory == "gui" && line.mText.find("env OnPointDragged: pixel lookup failed") != std::string::npos;
    EXPECT_EQ(logged, 1);
}
} // namespace EnvelopeTest
