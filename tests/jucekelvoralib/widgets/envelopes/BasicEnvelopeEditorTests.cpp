// The bound envelope editor: roles found by name, refused layouts, snapping, slots, looks,
// and the parameters kept in step both ways, with undo steps and edit gestures.
#include "BoundEnvelopeTestSupport.h"
#include "PixelChecks.h"

#include "jucekelvoralib/src/widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "tests/support/DisplayLock.h"

namespace BoundEnvelopeTest
{
using PixelChecks::NearColour;

namespace
{
using Editor = JuceKelvoraLib::BasicMultiPointEnvelopEditor;

// Fixture that turns a point count and extra names into an editor of 400 × 200 pixels. The order
// of names in the element matters, because roles are reported as positions in it: N points take 3N
// − 1 places, so with two points the extras start at position 5.
class BasicEnvelopeTest : public BoundFixture
{
protected:
    // N points: X1 Y1 … XN YN, T1 … T(N−1), then the extra names.
    std::vector<std::string> Layout(int n, const std::vector<std::string>& extra)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= n; ++i)
        {
            names.push_back("X" + std::to_string(i));
            names.push_back("Y" + std::to_string(i));
        }
        for (int j = 1; j < n; ++j)
            names.push_back("T" + std::to_string(j));
        names.insert(names.end(), extra.begin(), extra.end());
        // Parameters that exist already keep their value and items. That lets a test call this
        // once, set starting values, and then build through Make, which calls it again. New
        // tensions start at 0.5, everything else at 0.
        for (const std::string& name : names)
            if (Id(name) == 0)
                Add(name, name[0] == 'T' ? 0.5f : 0.0f);
        return names;
    }
    std::string Element(int n, const std::vector<std::string>& names, const std::string& attributes = "")
    {
        return "<multisegment segment-color=\"FFFF8000\" max-points=\"" + std::to_string(n) + "\" " + attributes +
               ">" + Params(names) + "</multisegment>";
    }
    std::unique_ptr<Editor> Make(int n, const std::vector<std::string>& extra, const std::string& attributes = "")
    {
        return Build<Editor>(Element(n, Layout(n, extra), attributes), &Editor::Create);
    }
    // Three points (0, 0), (0.5, 1), (1, 0) of four, with the count and edited roles.
    std::unique_ptr<Editor> MakeThree(const std::vector<std::string>& extra = {}, const std::string& attributes = "")
    {
        std::vector<std::string> roles{"EnvelopLastActivePointIndex", "E1 Edited Point", "E1 Edited X",
                                       "E1 Edited Y"};
        roles.insert(roles.end(), extra.begin(), extra.end());
        // The parameters must exist before their items and values can be set, and both must be set
        // before the editor is built, so the layout is made here and merely reused by Make.
        Layout(4, roles);
        mModel.mParams[Id("EnvelopLastActivePointIndex")].mItems = 4;
        mModel.mParams[Id("E1 Edited Point")].mItems = 4;
        // The value is the last active index over items − 1: index 2 of 0 to 3 gives 2/3. Read
        // back, 2/3 × 4 = 2.67 truncates to 2, so three points are active and the fourth stays
        // hidden.
        Value("EnvelopLastActivePointIndex") = 2.0f / 3.0f;
        Value("X2") = 0.5f;
        Value("Y2") = 1.0f;
        Value("X3") = 1.0f;
        return Make(4, roles, attributes);
    }
    static juce::Image OnBlack(juce::Component& component)
    {
        juce::Image image(juce::Image::RGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics graphics(image);
        // A known opaque background makes translucent colours comparable: what is read back is the
        // colour scaled by its opacity.
        graphics.fillAll(juce::Colours::black);
        component.paintEntireComponent(graphics, false);
        return image;
    }
    // A press at the point's centre, a drag by the offset and the release.
    static void DragPoint(Editor& editor, int index, juce::Point<float> offset, int mods = EnvelopeTest::kLeft,
                          bool release = true)
    {
        JuceKelvoraLib::DraggablePoint& point = *editor.GetPoint(index);
        const juce::Point<float> centre = point.getLocalBounds().getCentre().toFloat();
        point.mouseDown(EnvelopeTest::Event(point, centre, mods, centre));
        point.mouseDrag(EnvelopeTest::Event(point, centre + offset, mods, centre));
        if (release)
            point.mouseUp(EnvelopeTest::Event(point, centre + offset, mods, centre));
    }
};
} // namespace

TEST_F(BasicEnvelopeTest, RolesAreFoundByNameFirstMatchFirst)
{
    // Two points fill positions 0 to 4 (X1 Y1 X2 Y2 T1), so the count role is at 5 and RandX1, the
    // sixth extra, at 10. "Bipolar Added Point" fits two roles on purpose, to show which one takes
    // it.
    auto editor = Make(2, {"EnvelopLastActivePointIndex", "E1 Edited Point", "E1 Edited X", "Bipolar Added Point",
                           "RandY3", "RandX1", "MyRandX1"});
    EXPECT_EQ(editor->GetRolePosition(Editor::kNbPointsRole), 5);
    EXPECT_EQ(editor->GetRolePosition(Editor::kEditedPointRole), 6);
    EXPECT_EQ(editor->GetRolePosition(Editor::kEditedXRole), 7);
    EXPECT_EQ(editor->GetRolePosition(Editor::kBipolarRole), 8);
    EXPECT_EQ(editor->GetRolePosition(Editor::kAddedPointRole), -1) << "the first match wins";
    // Two points with two axes give four entries, and −1 marks one with no parameter.
    EXPECT_EQ(editor->GetRandomnessPositions(), (std::vector<int>{10, -1, -1, -1}))
        << "RandX1 binds point 0; RandY3 is beyond two points; MyRandX1 does not start with the prefix";
}

TEST_F(BasicEnvelopeTest, LayoutsThatCannotWorkAreRefused)
{
    struct SCase
    {
        int mPoints;
        std::vector<std::string> mExtra;
        std::string mAttributes;
        std::string mError;
    };
    const SCase cases[] = {
        {1, {}, "", "BasicMultiPointEnvelopEditor needs at least 2 points"},
        {2, {"Snap To Grid"}, "", "Attribute (grid-size) required not defined"},
        {2, {"Snap To Grid"}, "grid-size=\"0\"", "grid-size must be at least 1"},
        {2, {"Snap To Grid"}, "grid-size=\"8\" grid-size-y=\"0\"", "grid-size-y must be at least 1"},
        {2, {"RandXa"}, "", "stoi"},
    };
    for (const SCase& c : cases)
    {
        // Parameters added by an earlier case stay in the model, but the element lists just this
        // case's names, so they do not leak into its layout. A build that succeeds yields "no
        // exception", which contains none of the expected texts and fails the case.
        const std::string error = BuildError(Element(c.mPoints, Layout(c.mPoints, c.mExtra), c.mAttributes),
                                             &Editor::Create);
        EXPECT_NE(error.find(c.mError), std::string::npos) << error;
    }
}

TEST_F(BasicEnvelopeTest, MagneticSnappingCatchesNearTheGridOnly)
{
    auto editor = MakeThree({"Snap To Grid"}, "grid-size=\"64\"");
    Change(*editor, "Snap To Grid", 1.0f);
    ASSERT_TRUE(editor->IsSnapping());
    // One grid step is 1/64 = 0.015625, and 20 steps make 0.3125. A target of 0.32 lies at 20.48
    // steps, almost midway, and is left alone; 0.31 lies at 19.84 steps, close enough to be pulled
    // to 20.
    for (const auto& [to, expected] : {std::pair{0.32f, 0.32f}, std::pair{0.31f, 0.3125f}})
    {
        // The second pass starts where the first one left the point, at 128 pixels rather than
        // 200, so the offset is worked out from the current centre.
        const int from = editor->PointCentre(1).x;
        DragPoint(*editor, 1, {to * 400.0f - static_cast<float>(from), 0.0f});
        EXPECT_NEAR(Value("X2"), expected, 1e-4) << to;
    }
}

TEST_F(BasicEnvelopeTest, SlotsSetTheGridTheStatusOfOneEditorAndTheLastPosition)
{
    auto editor = MakeThree({}, "index=\"3\"");
    // The slot takes a step size, not a count: 1.0 gives 32 divisions and half of that gives 64. A
    // negative value selects 128.
    for (const auto& [value, divisions] : {std::pair{0.5, 64}, std::pair{1.0, 32}, std::pair{-1.0, 128}})
    {
        CallSlot<void(double, double)>(*editor, "SetGridSize", value, 0.0);
        EXPECT_EQ(editor->GetGridXCount(), divisions) << value;
    }
    // The first argument names the editor counted from zero, the second is the new status. With
    // index="3" this editor answers to 2, so a call for 1 leaves its status at 3.
    CallSlot<void(int, int)>(*editor, "Status", 1, 0);
    EXPECT_EQ(editor->GetStatus(), 3) << "another editor's status";
    CallSlot<void(int, int)>(*editor, "Status", 2, 1);
    EXPECT_EQ(editor->GetStatus(), 1);

    std::vector<double> sent;
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(editor->GetSignal("SendLastPtPosition", entry));
    boost::any_cast<UI::Signal<void(double)>*>(entry.object)->connect([&](double v) { sent.push_back(v); });
    editor->setVisible(true);
    // The position is sent when the editor is visible and its status is 3. Statuses 0 and 1 are
    // tried while visible, then status 3 while hidden, and none of the three requests may send.
    for (const int status : {0, 1})
    {
        editor->SetStatus(status);
        CallSlot<void()>(*editor, "LastPtPositionAsked");
    }
    editor->SetStatus(3);
    editor->setVisible(false);
    CallSlot<void()>(*editor, "LastPtPositionAsked");
    EXPECT_TRUE(sent.empty());
    editor->setVisible(true);
    CallSlot<void()>(*editor, "LastPtPositionAsked");
    ASSERT_EQ(sent.size(), 1u);
    // The value is a fraction of the width and may pass 1: the last point is centred at pixel 400
    // and reaches 32 further, so 432 / 400 = 1.08.
    EXPECT_NEAR(sent[0], (400.0 + 32.0) / 400.0, 1e-9) << "the last point's right edge";
}

TEST_F(BasicEnvelopeTest, TheLookFollowsTheStatus)
{
    auto editor = MakeThree({}, "hl-color=\"FF00A0FF\"");
    juce::Image edited = OnBlack(*editor);
    EXPECT_TRUE(NearColour(edited.getPixelAt(50, 134), juce::Colour(0xFFFF8000), 40)) << "the first line";
    // The segment colour (255, 128, 0) at about a tenth of its strength over black gives roughly
    // (25, 12, 0).
    EXPECT_TRUE(NearColour(edited.getPixelAt(200, 150), juce::Colour(25, 12, 0), 2)) << "the faint fill";
    ASSERT_NE(editor->GetPoint(1), nullptr);
    EXPECT_TRUE(editor->GetPoint(1)->isVisible());
    EXPECT_NEAR(editor->GetPoint(1)->GetRestDiameter(), 25.6f, 1e-4);
    EXPECT_EQ(editor->GetSegment(0)->getPosition(), juce::Point<int>(87, 81));

    editor->SetStatus(0);
    juce::Image faint = OnBlack(*editor);
    // 0x33 is 51 of 255, a fifth: the highlight's green 160 becomes 32 (0x20) and its blue 255
    // becomes 51 (0x33).
    EXPECT_TRUE(NearColour(faint.getPixelAt(50, 134), juce::Colour(0, 0x20, 0x33), 3)) << "highlight at 0x33";
    EXPECT_EQ(faint.getPixelAt(200, 150), juce::Colour(0xFF000000)) << "no fill";
    EXPECT_FALSE(editor->GetPoint(1)->isVisible());
    // Both flags start as true so that a false result has to come from the call.
    bool self = true;
    bool children = true;
    editor->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self || children) << "no hits";
}

TEST_F(BasicEnvelopeTest, ThePlayDotSitsOnTheCurveOfTheSegmentPlayed)
{
    auto editor = MakeThree({"E1 Feedback Current Phase", "E1 Current Phase Position"});
    mModel.mParams[Id("E1 Feedback Current Phase")].mItems = 4;
    Change(*editor, "E1 Current Phase Position", 0.5f);
    // A quarter of four items is index 1, which stands for the segment ending at point 1. Halfway
    // between x = 0 and x = 200 the curve is at half height, hence the dot at (100, 100).
    Change(*editor, "E1 Feedback Current Phase", 0.25f);
    EXPECT_EQ(editor->GetPhasePoint(), 1);
    EXPECT_EQ(editor->PhaseDotArea().getCentre(), juce::Point<float>(100.0f, 100.0f));
    const juce::Image dot = OnBlack(*editor);
    EXPECT_TRUE(NearColour(dot.getPixelAt(100, 100), juce::Colour(0xFFFF8000), 3));
    // Index 0 has no segment before it, and 0.99 × 4 truncates to 3, past the last active point 2,
    // so neither has a place for a dot.
    for (const float point : {0.0f, 0.99f})
    {
        Change(*editor, "E1 Feedback Current Phase", point);
        EXPECT_TRUE(editor->PhaseDotArea().isEmpty()) << point;
    }
}

TEST_F(BasicEnvelopeTest, APressThatAddsAPointAndItsDragAreOneUndoStep)
{
    auto editor = MakeThree({"E1 Added Point"});
    // Pixel 300 lies between the second point at 200 and the last at 400, so the new point becomes
    // the third and the old last point moves to X4 and Y4.
    const juce::MouseEvent press = EnvelopeTest::Event(*editor, {300.0f, 100.0f});
    editor->mouseDown(press);
    mNow += 500 * 1000000LL; // the drag joins by its gesture, not by the merge window
    editor->mouseDrag(EnvelopeTest::Event(*editor, {320.0f, 60.0f}, EnvelopeTest::kLeft, {300.0f, 100.0f}));
    editor->mouseUp(EnvelopeTest::Event(*editor, {320.0f, 60.0f}, EnvelopeTest::kLeft, {300.0f, 100.0f}));
    const std::vector<std::string> writes = mModel.Writes();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0], Write("E1 Added Point", 1.0f)) << "the third point counted from one";
    EXPECT_NE(std::find(writes.begin(), writes.end(), Write("EnvelopLastActivePointIndex", 1.0f)), writes.end())
        << "the count: four points of four";
    EXPECT_NE(std::find(writes.begin(), writes.end(), Write("Y4", 0.0f)), writes.end()) << "the points after it";
    // The drag ends at pixel 320 of 400, which is 0.8.
    EXPECT_NEAR(Value("X3"), 0.8f, 1e-6) << "the dragged point";
    ASSERT_EQ(mHistory.GetNumberOfTransactions(), 1u) << "one step";
    EXPECT_EQ(mHistory.GetTransactionDescription(1), "Env : Adding Point");

    mHistory.Undo();
    // The history hands work to the fixture's queue instead of running it, so the queue is drained
    // before the values are checked. An entry is taken off before it runs, since it may queue
    // more.
    while (!mQueue.empty())
    {
        auto work = std::move(mQueue.front());
        mQueue.pop_front();
        work();
    }
    EXPECT_NEAR(Value("EnvelopLastActivePointIndex"), 2.0f / 3.0f, 1e-6);
    EXPECT_EQ(Value("X3"), 1.0f);
    EXPECT_EQ(Value("Y3"), 0.0f);
    // The hidden fourth point gets back its value from before the press as well, not just the
    // points that were on screen.
    EXPECT_EQ(Value("X4"), 0.0f);
}

TEST_F(BasicEnvelopeTest, TheCountAndTheEditedPointFollowTheirParameters)
{
    Layout(8, {"EnvelopLastActivePointIndex", "E1 Edited Point"});
    mModel.mParams[Id("EnvelopLastActivePointIndex")].mItems = 8;
    mModel.mParams[Id("E1 Edited Point")].mItems = 8;
    // With eight items 2/7 reads back as index 2 (2/7 × 8 = 2.29), so three points are shown; 4/7
    // gives index 4 and five points.
    Value("EnvelopLastActivePointIndex") = 2.0f / 7.0f;
    auto editor = Make(8, {"EnvelopLastActivePointIndex", "E1 Edited Point"});
    ASSERT_EQ(editor->GetNbPoints(), 3);
    Change(*editor, "EnvelopLastActivePointIndex", 4.0f / 7.0f);
    EXPECT_EQ(editor->GetNbPoints(), 5);

    // The extra 0.01 keeps the product clear of a whole number, where float rounding could
    // truncate to the index below: 0.135 × 8 = 1.08 gives 1.
    Change(*editor, "E1 Edited Point", 1.0f / 8.0f + 0.01f);
    EXPECT_EQ(editor->GetEditedPoint(), 1);
    mModel.mJournal.clear();
    Change(*editor, "E1 Edited Point", 5.0f / 8.0f + 0.01f);
    EXPECT_EQ(editor->GetEditedPoint(), 4) << "one past the last selects the last";
    // The refused index 5 is replaced in the parameter too. The value written is index over items
    // − 1, so 4/7, which reads back as 4 again.
    EXPECT_EQ(mModel.Writes(), (std::vector<std::string>{Write("E1 Edited Point", 4.0f / 7.0f)}));
    mModel.mJournal.clear();
    Change(*editor, "E1 Edited Point", 7.0f / 8.0f + 0.01f);
    EXPECT_EQ(editor->GetEditedPoint(), 4) << "further keeps the current point";
    EXPECT_EQ(mModel.Writes(), (std::vector<std::string>{Write("E1 Edited Point", 4.0f / 7.0f)}));
}

TEST_F(BasicEnvelopeTest, EditedXIsLimitedByTheNeighboursAndWrittenToThePointNeedsDisplay)
{
    std::vector<std::string> roles{"EnvelopLastActivePointIndex", "E1 Edited Point", "E1 Edited X"};
    Layout(4, roles);
    mModel.mParams[Id("EnvelopLastActivePointIndex")].mItems = 4;
    mModel.mParams[Id("E1 Edited Point")].mItems = 4;
    // A full value would read as index 4 of 4 items and is limited to 3, so all four points are
    // active.
    Value("EnvelopLastActivePointIndex") = 1.0f;
    Value("X2") = 0.4f;
    Value("X3") = 0.6f;
    Value("X4") = 1.0f;
    // Its window takes its turn on the shared display: another test's window or pointer would take its events.
    HostFakes::DisplayLock displayLock;
    auto editor = Make(4, roles);
    // A component on the desktop has a native window and counts as showing, which one that merely
    // exists in memory does not.
    editor->addToDesktop(0);
    editor->setVisible(true);
    Change(*editor, "E1 Edited Point", 0.5f + 0.01f);
    ASSERT_EQ(editor->GetEditedPoint(), 2);
    mModel.mJournal.clear();
    // The third point sits between 0.4 and 1.0, so 0.2 is raised to its left neighbour's 0.4 and
    // that limited value is what reaches X3.
    Change(*editor, "E1 Edited X", 0.2f);
    EXPECT_FLOAT_EQ(editor->GetX(2), 0.4f);
    EXPECT_EQ(mModel.Writes(), (std::vector<std::string>{Write("X3", 0.4f)}));

    Change(*editor, "E1 Edited Point", 0.0f);
    mModel.mJournal.clear();
    // The first point is pinned to the start: 0.3 is turned into 0 and written to X1 as such.
    Change(*editor, "E1 Edited X", 0.3f);
    EXPECT_EQ(editor->GetX(0), 0.0f);
    EXPECT_EQ(mModel.Writes(), (std::vector<std::string>{Write("X1", 0.0f)}));
    editor->removeFromDesktop();
}

TEST_F(BasicEnvelopeTest, LinkedEndsShareTheirLevel)
{
    for (const bool inverted : {false, true})
    {
        // Clearing the model restarts the ids at 1 with default values. The editor of the previous
        // pass is already gone by then, so no live controller points at a removed parameter.
        mModel.mParams.clear();
        auto editor = MakeThree({"LinkFirstAndLast", "RandY1", "RandY3"},
                                inverted ? "invert-link-param=\"1\"" : "");
        const float on = inverted ? 0.0f : 1.0f;
        Change(*editor, "RandY1", 0.25f);
        Change(*editor, "Y1", 0.3f);
        // The link takes effect when its change is reported: in the inverted pass the parameter
        // already holds 0, its "on" value, yet the ends still move apart here.
        EXPECT_EQ(editor->GetY(2), 0.0f) << "not linked yet";
        mModel.mJournal.clear();
        // Linking copies the first point's level and its randomness to the last active point,
        // which is the third and not the hidden fourth.
        Change(*editor, "LinkFirstAndLast", on);
        EXPECT_FLOAT_EQ(editor->GetY(2), 0.3f);
        EXPECT_FLOAT_EQ(Value("Y3"), 0.3f);
        EXPECT_FLOAT_EQ(Value("RandY3"), 0.25f);
        mModel.mJournal.clear();
        Change(*editor, "Y1", 0.6f);
        EXPECT_FLOAT_EQ(Value("Y3"), 0.6f) << "a preset change of the first point's y";
        mModel.mJournal.clear();
        Change(*editor, "X1", 0.0f);
        const std::vector<std::string> writes = mModel.Writes();
        // The "=" belongs to the prefix, because an id alone would also match longer ones: "1"
        // begins "10=" too.
        EXPECT_EQ(std::count_if(writes.begin(), writes.end(),
                                [&](const std::string& w) { return w.rfind(std::to_string(Id("Y3")) + "=", 0) == 0; }),
                  0)
            << "its x does not move the last point";
    }
}

TEST_F(BasicEnvelopeTest, RandomnessTensionAndParameterBlocksNeedsDisplay)
{
    auto editor = MakeThree({"RandX1"});
    Change(*editor, "RandX1", 0.4f);
    EXPECT_EQ(mModel.Writes(), (std::vector<std::string>{Write("RandX1", 0.0f)})) << "the first point stays in time";

    const int revision = editor->GetCurveRevision();
    mModel.mJournal.clear();
    // Three active points have two segments, T1 and T2; T3 leads to the hidden fourth point, so
    // the curve must neither be rebuilt nor answered with a write.
    Change(*editor, "T3", 0.9f);
    EXPECT_EQ(editor->GetCurveRevision(), revision) << "a segment not shown";
    EXPECT_TRUE(mModel.Writes().empty());

    // Its window takes its turn on the shared display: another test's window or pointer would take its events.
    HostFakes::DisplayLock displayLock;
    editor->addToDesktop(0);
    editor->setVisible(true);
    // 0.26 × 4 truncates to 1, which makes the second point the edited one, so that changes of X2
    // are mirrored in the edited X role.
    Change(*editor, "E1 Edited Point", 0.25f + 0.01f);
    CallSlot<void(int)>(*editor, "UpdatingParamBlock", 1);
    mModel.mJournal.clear();
    Change(*editor, "X2", 0.45f);
    EXPECT_TRUE(mModel.Writes().empty()) << "no echo while a block is rewritten";
    CallSlot<void(int)>(*editor, "UpdatingParamBlock", 0);
    Change(*editor, "X2", 0.55f);
    EXPECT_EQ(mModel.Writes(), (std::vector<std::string>{Write("E1 Edited X", 0.55f)}));
    // The lock is declared after the editor and so is released before the editor is destroyed. The
    // window has to be taken down here, while the display is still held.
    editor->removeFromDesktop();
}

TEST_F(BasicEnvelopeTest, EachDragIsOneGestureOnTheIdsItWrites)
{
    // The ids are looked up at the time of use, because the model is cleared and refilled between
    // the parts of this test.
    const auto x2 = [&] { return std::to_string(Id("X2")); };
    const auto y2 = [&] { return std::to_string(Id("Y2")); };
    {
        auto editor = MakeThree();
        DragPoint(*editor, 1, {10.0f, 10.0f});
        EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin " + x2(), "begin " + y2(), "end " + x2(),
                                                               "end " + y2()}));
    }
    // A host must not be left with an open gesture, so losing the editor or its enabled state in
    // the middle of a drag has to end both parameters' edits as a release would.
    for (const bool destroy : {false, true})
    {
        mModel.mParams.clear();
        auto editor = MakeThree();
        DragPoint(*editor, 1, {10.0f, 10.0f}, EnvelopeTest::kLeft, false);
        if (destroy)
            editor.reset();
        else
            editor->setEnabled(false);
        EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin " + x2(), "begin " + y2(), "end " + x2(),
                                                               "end " + y2()}))
            << (destroy ? "destroyed" : "disabled");
    }
    mModel.mParams.clear();
    auto editor = MakeThree();
    auto& handle = *editor->GetSegment(0);
    const juce::Point<float> centre = handle.getLocalBounds().getCentre().toFloat();
    handle.mouseDown(EnvelopeTest::Event(handle, centre, EnvelopeTest::kLeft, centre));
    // Moving the segment's handle 20 pixels up changes its tension alone, so a single id is begun
    // and ended.
    handle.mouseDrag(EnvelopeTest::Event(handle, centre + juce::Point<float>(0, -20), EnvelopeTest::kLeft, centre));
    handle.mouseUp(EnvelopeTest::Event(handle, centre + juce::Point<float>(0, -20), EnvelopeTest::kLeft, centre));
    const std::string t1 = std::to_string(Id("T1"));
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin " + t1, "end " + t1}));
    EXPECT_NE(Value("T1"), 0.5f);
}

TEST_F(BasicEnvelopeTest, WithoutACountRoleOneWarningAtBuildAndNoneLater)
{
    auto editor = Make(2, {});
    // The changes give later code its chance to warn again; the log is counted after them, so a
    // total of one leaves room for the build's warning and nothing more.
    for (int i = 0; i < 3; ++i)
        Change(*editor, "Y1", 0.1f * static_cast<float>(i));
    int warnings = 0;
    for (const UiTest::SLogLine& line : Logged())
    {
        EXPECT_EQ(line.mText.find("Cannot find index"), std::string::npos) << line.mText;
        if (line.mLevel == "warning" && line.mText.find("EnvelopLastActivePointIndex") != std::string::npos)
            ++warnings;
    }
    EXPECT_EQ(warnings, 1);
}
} // namespace BoundEnvelopeTest
