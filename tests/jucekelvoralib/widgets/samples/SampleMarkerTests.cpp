// The sample marker's behaviour: drags that push the other markers, corrections of values set
// elsewhere, the slots, hovering, and the host's view of each edit.

#include "SampleMarkerTestSupport.h"

#include "tests/support/RepaintCounter.h"

#include "basictools/Exception.h"

#include <cmath>

namespace SampleMarkerTest
{
namespace
{
// In positions from 0 to 1; at width 300 this is 0.003 of a pixel.
constexpr float kMarkerTolerance = 1e-5f;

class SampleMarkerBehaviourTest : public SampleMarkerFixture
{
};

// Each case starts from Placed's defaults: sample 0.1 to 0.9, loop 0.3 to 0.6, gap 0.01.
TEST_F(SampleMarkerBehaviourTest, DraggingAMarkerPushesTheOthersAndKeepsTheGaps)
{
    struct SCase
    {
        const char* mAttributes;
        int mMarker;
        // Target as a fraction of the width; the three members after it are the positions expected
        // after the drag.
        float mTo;
        float mDragged;
        float mLoopStart;
        float mLoopEnd;
    };
    // A sample start dragged to 0.65 takes the loop start along and pushes the loop end to 0.66.
    // With the loop size preserved, 0.5 moves the whole 0.3 loop to 0.5 and 0.8. A target of 0.95
    // stops at 0.89, one gap before the sample end. A loop end dragged to 0.2 stops at 0.31 and
    // does not push the loop start.
    const SCase cases[] = {
        {"", SampleMarker::kSampleStart, 0.4f, 0.4f, 0.4f, 0.6f},
        {"", SampleMarker::kSampleStart, 0.65f, 0.65f, 0.65f, 0.66f},
        {"preserve-loop-size=\"1\"", SampleMarker::kSampleStart, 0.5f, 0.5f, 0.5f, 0.8f},
        {"", SampleMarker::kSampleStart, 0.95f, 0.89f, 0.89f, 0.9f},
        {"", SampleMarker::kSampleEnd, 0.5f, 0.5f, 0.3f, 0.5f},
        {"", SampleMarker::kLoopEnd, 0.2f, 0.31f, 0.3f, 0.31f},
    };
    for (const SCase& each : cases)
    {
        // Builds a new marker and clears the logs, so no case sees the positions or writes of the
        // one before.
        SampleMarker& marker = Placed(each.mAttributes);
        DragMarker(each.mMarker, {each.mTo * kWidth});
        const std::string label = std::string(each.mAttributes) + " marker " + std::to_string(each.mMarker) +
                                  " to " + std::to_string(each.mTo);
        EXPECT_NEAR(marker.GetPosition(each.mMarker), each.mDragged, kMarkerTolerance) << label;
        EXPECT_NEAR(marker.GetPosition(SampleMarker::kLoopStart), each.mLoopStart, kMarkerTolerance) << label;
        EXPECT_NEAR(marker.GetPosition(SampleMarker::kLoopEnd), each.mLoopEnd, kMarkerTolerance) << label;
        // What the widget shows is what the parameters hold.
        for (uint32_t id = kStartId; id <= kLoopEndId; ++id)
            EXPECT_NEAR(mBuilder->mParams[id].mValue, marker.GetPosition(static_cast<int>(id - 1)), kMarkerTolerance)
                << label << " id " << id;
        // The writes of a drag, pushed markers included, must carry a false notify flag. Switching
        // the loop on, tested further down, writes with the flag true.
        for (uint32_t id = kStartId; id <= kLoopEndId; ++id)
            for (bool notified : mBuilder->mParams[id].mNotified)
                EXPECT_FALSE(notified) << label;
    }
}

TEST_F(SampleMarkerBehaviourTest, ADragWritesThePushedMarkerBeforeTheDraggedOne)
{
    Placed();
    // x 120 is 0.4, past the loop start at 0.3, so a single move writes two parameters.
    DragMarker(SampleMarker::kSampleStart, {120.0f});
    EXPECT_EQ(SetEntries(), (std::vector<std::string>{"Set 3 0.4", "Set 1 0.4"}));
}

TEST_F(SampleMarkerBehaviourTest, HostLogShowsOneGesturePerParameterOfADrag)
{
    Placed();
    // The first move, to 0.2, reaches no other marker, so only gesture 1 opens. The second, to
    // 0.4, pushes the loop start, and gesture 3 begins just before its first write. Both stay open
    // until the mouse is released.
    DragMarker(SampleMarker::kSampleStart, {60.0f, 120.0f});
    EXPECT_EQ(mHostLog, (std::vector<std::string>{"Begin 1", "Set 1 0.2", "Begin 3", "Set 3 0.4", "Set 1 0.4",
                                                  "End 1", "End 3"}));
}

TEST_F(SampleMarkerBehaviourTest, ADoubleClickResetsTheHoveredMarkerInOneGesture)
{
    // Placed clears logs and sets values but leaves defaults alone, so this can be set before the
    // marker exists.
    mBuilder->mParams[kLoopEndId].mDefault = 0.45f;
    SampleMarker& marker = Placed();
    MoveTo(180.0f, 95.0f);
    ASSERT_EQ(marker.GetHovered(), SampleMarker::kLoopEnd);
    marker.mouseDoubleClick(At(180.0f, 95.0f, ButtonTest::LeftButton()));
    EXPECT_EQ(mHostLog, (std::vector<std::string>{"Begin 4", "Set 4 0.45", "End 4"}));
    EXPECT_NEAR(marker.GetPosition(SampleMarker::kLoopEnd), 0.45f, kMarkerTolerance);
}

TEST_F(SampleMarkerBehaviourTest, DestroyedMidDragItEndsEveryGestureItBegan)
{
    Placed();
    // Without the release both gestures are still open: the dragged sample start and the loop
    // start it pushed.
    DragMarker(SampleMarker::kSampleStart, {120.0f}, false);
    ASSERT_FALSE(mHostLog.empty());
    // The log belongs to the fixture, so the entries written by the marker's destructor can still
    // be read.
    mMarker.reset();
    std::map<std::string, int> open;
    for (const std::string& entry : mHostLog)
    {
        const size_t space = entry.find(' ');
        const std::string what = entry.substr(0, space);
        // Entries read "Set 3 0.4" or "Begin 1". Without a second space, find returns npos and
        // substr simply runs to the end of the entry.
        const std::string id = entry.substr(space + 1, entry.find(' ', space + 1) - space - 1);
        if (what == "Begin")
            ++open[id];
        else if (what == "End")
            --open[id];
    }
    // Comparing the whole map also proves that both parameters were touched and no others.
    EXPECT_EQ(open, (std::map<std::string, int>{{"1", 0}, {"3", 0}}));
}

TEST_F(SampleMarkerBehaviourTest, SwitchingTheLoopOnPlacesItOnTheSampleMarkersWritingEachOnce)
{
    SampleMarker& marker = Placed("hide-loop-markers-when-unactive=\"1\"");
    // Notified writes reach the marker at once, as the parameter's listener does.
    for (uint32_t id : {kLoopStartId, kLoopEndId})
        mBuilder->mParams[id].mOnWrite = [this, id](float) {
            if (mBuilder->mParams[id].mNotified.back())
                mMarker->OnParamValueChanged(id);
        };
    // Puts the sample start at 0.5 with the loop off. The loop must then take 0.5 and 0.9 from the
    // sample markers when it is switched on.
    DragMarker(SampleMarker::kSampleStart, {150.0f});
    ClearLogs();
    Notify(kLoopActiveId, 1.0f);
    EXPECT_TRUE(marker.IsLoopActive());
    // One entry per parameter: the echo of a notified write coming back to the marker must not
    // cause a second write.
    EXPECT_EQ(Writes(kLoopStartId), std::vector<float>{0.5f});
    EXPECT_EQ(Writes(kLoopEndId), std::vector<float>{0.9f});
    EXPECT_EQ(mBuilder->mParams[kLoopStartId].mNotified, std::vector<bool>{true});
    EXPECT_NEAR(marker.GetPosition(SampleMarker::kLoopStart), 0.5f, kMarkerTolerance);
    EXPECT_NEAR(marker.GetPosition(SampleMarker::kLoopEnd), 0.9f, kMarkerTolerance);
    EXPECT_EQ(mHostLog, (std::vector<std::string>{"Begin 3", "Set 3 0.5", "End 3", "Begin 4", "Set 4 0.9", "End 4"}));
}

TEST_F(SampleMarkerBehaviourTest, AValueSetElsewhereIsCorrectedAndWrittenBack)
{
    SampleMarker& marker = Placed();
    // 0.95 lies beyond the sample end at 0.9, so the marker writes 0.89 back, once. Unlike the
    // drag to the same place, which leaves the loop end at 0.9, both loop markers end at 0.89
    // here.
    Notify(kStartId, 0.95f);
    EXPECT_EQ(Writes(kStartId).size(), 1u);
    EXPECT_NEAR(mBuilder->mParams[kStartId].mValue, 0.89f, kMarkerTolerance);
    EXPECT_NEAR(marker.GetPosition(SampleMarker::kLoopStart), 0.89f, kMarkerTolerance);
    EXPECT_NEAR(marker.GetPosition(SampleMarker::kLoopEnd), 0.89f, kMarkerTolerance);
    EXPECT_NEAR(mBuilder->mParams[kLoopStartId].mValue, 0.89f, kMarkerTolerance);
}

TEST_F(SampleMarkerBehaviourTest, MarkerChangedHoldsTheLoopStartBelowTheLoopEnd)
{
    SampleMarker& marker = Placed();
    // The slot takes a parameter id, not a marker index. 0.7 is held one gap below the loop end:
    // 0.6 - 0.01 = 0.59.
    ButtonTest::CallSlot<void(int, float)>(marker, "MarkerChanged", static_cast<int>(kLoopStartId), 0.7f);
    EXPECT_NEAR(marker.GetPosition(SampleMarker::kLoopStart), 0.59f, kMarkerTolerance);
    EXPECT_NEAR(mBuilder->mParams[kLoopStartId].mValue, 0.59f, kMarkerTolerance);
    EXPECT_EQ(mHostLog, (std::vector<std::string>{"Begin 3", "Set 3 0.59", "End 3"}));
}

TEST_F(SampleMarkerBehaviourTest, SlotsSetTheGapTheZoomAndAnnounceTheOptimalZoom)
{
    SampleMarker& marker = Placed("", 0.2f, 0.8f, 0.4f, 0.6f);
    EXPECT_NEAR(marker.GetMinGap(), 0.01f, kMarkerTolerance);
    // A length of zero has no frames to measure the gap by, so the gap becomes 0 instead of a
    // division by zero.
    ButtonTest::CallSlot<void(int)>(marker, "SampleLength", 0);
    EXPECT_EQ(marker.GetMinGap(), 0.0f);

    ButtonTest::Recorder signals;
    signals.Watch(marker, "OptimalZoom");
    ButtonTest::CallSlot<void()>(marker, "SendOptimalZoom");
    // Length first, then start: 0.8 - 0.2 = 0.6, beginning at 0.2.
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"OptimalZoom 0.6 0.2"});

    // Half the sample from 0.25 on is visible, so position 0.5 maps to (0.5 - 0.25) / 0.5 x 300 =
    // 150.
    ButtonTest::CallSlot<void(double, double)>(marker, "NewZoom", 0.5, 0.25);
    EXPECT_FLOAT_EQ(marker.X(0.5f), 150.0f);
    marker.SetMarkerValue(kLoopStartId, true, 0.5f);
    // The handle is rebuilt with the zoom applied: its first corner lies on the marker's line.
    EXPECT_FLOAT_EQ(marker.GetHandle(SampleMarker::kLoopStart)[0].mA.x, 150.0f);

    for (int hover = 0; hover < 5; ++hover)
    {
        // The order matters, because the loop index is the marker number expected; NoHover must
        // give 4.
        const char* slots[] = {"TrimStartHover", "TrimEndHover", "LoopStartHover", "LoopEndHover", "NoHover"};
        ButtonTest::CallSlot<void()>(marker, slots[hover]);
        EXPECT_EQ(marker.GetHovered(), hover);
    }
}

TEST_F(SampleMarkerBehaviourTest, AnEmptyZoomOrNoWidthWritesNothing)
{
    SampleMarker& marker = Placed();
    // Positions are divided by the zoom length, so 0 or NaN would spoil every later result. Such a
    // call is refused as a whole: its start of 0.3 is not taken either.
    ButtonTest::CallSlot<void(double, double)>(marker, "NewZoom", 0.0, 0.3);
    ButtonTest::CallSlot<void(double, double)>(marker, "NewZoom", std::nan(""), 0.3);
    EXPECT_EQ(marker.GetZoomLength(), 1.0f);
    EXPECT_EQ(marker.GetZoomStart(), 0.0f);
    // An ordinary drag afterwards shows that the earlier zoom still works and that only finite
    // values are written.
    DragMarker(SampleMarker::kSampleStart, {120.0f});
    EXPECT_FALSE(mHostLog.empty()) << "the zoom kept maps the drag";
    for (uint32_t id = kStartId; id <= kLoopEndId; ++id)
        for (float value : Writes(id))
            EXPECT_TRUE(std::isfinite(value)) << id;
}

TEST_F(SampleMarkerBehaviourTest, AMarkerWithoutWidthWritesNothing)
{
    SampleMarker& marker = Placed();
    marker.setSize(0, kHeight);
    // Sets the hover directly, since the mouse drag has to find a marker to move. At width 0 its x
    // of 0 would otherwise become 0 / 0.
    marker.SetHovered(SampleMarker::kSampleStart);
    marker.mouseDrag(At(0.0f, 5.0f, ButtonTest::LeftButton()));
    marker.mouseUp(At(0.0f, 5.0f));
    EXPECT_TRUE(mHostLog.empty());
    EXPECT_EQ(marker.GetPosition(SampleMarker::kSampleStart), 0.1f);
}

TEST_F(SampleMarkerBehaviourTest, UnboundRolesAreNeitherReadNorWritten)
{
    SampleMarker& marker = Placed("", 0.1f, 1.0f, 0.3f, 0.6f, Children({kLoopEndId}));
    // The parameter holds 0.6, but without a child for its role the marker neither reads nor is
    // notified of it, and the position stays at 1.
    EXPECT_EQ(marker.GetPosition(SampleMarker::kLoopEnd), 1.0f);
    DragMarker(SampleMarker::kSampleStart, {120.0f});
    EXPECT_EQ(SetEntries(), (std::vector<std::string>{"Set 3 0.4", "Set 1 0.4"}));
    EXPECT_EQ(marker.GetPosition(SampleMarker::kLoopEnd), 1.0f);

    ClearLogs();
    // Pushes the missing loop end: only its stored position moves.
    DragMarker(SampleMarker::kSampleEnd, {1.0f * kWidth, 150.0f});
    EXPECT_EQ(SetEntries(), (std::vector<std::string>{"Set 2 1", "Set 2 0.5"}));
    EXPECT_NEAR(marker.GetPosition(SampleMarker::kLoopEnd), 0.5f, kMarkerTolerance);
}

TEST_F(SampleMarkerBehaviourTest, ALockedMarkerFollowsItsParametersWithoutCorrectingOrRepainting)
{
    SampleMarker& marker = Placed();
    RepaintCounting::RepaintCounter repaints(marker);
    ButtonTest::CallSlot<void(int)>(marker, "LockUpdate", 1);
    // While locked, 0.95 is taken as it is, although it lies past the sample end, and nothing is
    // written or repainted.
    Notify(kStartId, 0.95f);
    EXPECT_EQ(marker.GetPosition(SampleMarker::kSampleStart), 0.95f);
    EXPECT_TRUE(mHostLog.empty());
    EXPECT_EQ(repaints.Take(), 0);
    ButtonTest::CallSlot<void(int)>(marker, "LockUpdate", 0);
    // The same value again: unlocked, it is now corrected to 0.89 and repainted.
    Notify(kStartId, 0.95f);
    EXPECT_NEAR(mBuilder->mParams[kStartId].mValue, 0.89f, kMarkerTolerance);
    EXPECT_GT(repaints.Take(), 0);
}

TEST_F(SampleMarkerBehaviourTest, HandlesFollowThePositionsAndTheLoopShape)
{
    struct SCase
    {
        const char* mShape;
        float mY3;
    };
    // The shape is compared with its case, so "Full" behaves like "half" and like no shape. Only
    // "full" puts the third corner at 92.5, midway between 85 and 100; the others leave it on the
    // bottom edge.
    for (const SCase& each : {SCase{"", 100.0f}, SCase{"half", 100.0f}, SCase{"Full", 100.0f}, SCase{"full", 92.5f}})
    {
        SampleMarker& marker =
            Placed(std::string("loop-markers-shape=\"") + each.mShape + "\"", 0.2f, 0.8f, 0.4f, 0.6f);
        const auto near = [&](juce::Point<float> point, float x, float y) {
            return std::fabs(point.x - x) < 1e-4f && std::fabs(point.y - y) < 1e-4f;
        };
        const JuceKelvoraLib::GLUtils::Triangle& start = marker.GetHandle(SampleMarker::kSampleStart)[0];
        // The sample start's handle hangs from the top edge: 15 pixels high on the line at x 60,
        // its tip 15 pixels to the right at mid-height.
        EXPECT_TRUE(near(start.mA, 60.0f, 15.0f) && near(start.mB, 75.0f, 7.5f) && near(start.mC, 60.0f, 0.0f));
        const JuceKelvoraLib::GLUtils::Triangle& loop = marker.GetHandle(SampleMarker::kLoopStart)[0];
        EXPECT_TRUE(near(loop.mA, 120.0f, 85.0f) && near(loop.mB, 120.0f, 100.0f)) << each.mShape;
        EXPECT_TRUE(near(loop.mC, 135.0f, each.mY3)) << each.mShape << " " << loop.mC.y;
    }
}

TEST_F(SampleMarkerBehaviourTest, HoveringPicksTheFirstNearMarkerAndSetsTheCursor)
{
    // A gap of 0 lets the two markers stand as close as 0.5 and 0.52.
    ButtonTest::CallSlot<void(int)>(Make(), "SampleLength", 0);
    Notify(kEndId, 0.52f);
    Notify(kStartId, 0.5f);
    SampleMarker& marker = *mMarker;
    // Upper half, outside both handles, within reach of both lines.
    MoveTo(153.0f, 30.0f);
    EXPECT_EQ(marker.GetHovered(), SampleMarker::kSampleStart);
    EXPECT_EQ(marker.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::LeftRightResizeCursor));
    MoveTo(40.0f, 30.0f);
    EXPECT_EQ(marker.GetHovered(), SampleMarker::kNoMarker);
    EXPECT_EQ(marker.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
    // Hovers again so that the exit has something to clear. The exit carries the same position, so
    // it is the event and not the distance that ends the hover.
    MoveTo(153.0f, 30.0f);
    marker.mouseExit(At(153.0f, 30.0f));
    EXPECT_EQ(marker.GetHovered(), SampleMarker::kNoMarker);
    EXPECT_EQ(marker.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

TEST_F(SampleMarkerBehaviourTest, CreationRefusesMissingParametersAndUnsafeSizes)
{
    struct SCase
    {
        const char* mAttributes;
        // Null stands for the full set of children, an empty string for none at all.
        const char* mChildren;
        const char* mMessage;
    };
    // 4294967296 is 2 to the power 32, one more than 32 unsigned bits can hold. The value "0-0.1"
    // is worked out as a subtraction, giving -0.1.
    const SCase cases[] = {
        {"", "", "Missing parameters for component 'm' "},
        {"min-loop-w=\"4294967296\"", nullptr, "attribute min-loop-w too big"},
        {"marker-height-ratio=\"0-0.1\"", nullptr, "marker-height-ratio must be finite and not negative"},
    };
    for (const SCase& each : cases)
    {
        try
        {
            Make(each.mAttributes, each.mChildren == nullptr ? Children() : each.mChildren);
            // Reached only when Make did not throw.
            ADD_FAILURE() << each.mAttributes << ": built";
        }
        catch (const CException& e)
        {
            EXPECT_NE(std::string(e.what()).find(each.mMessage), std::string::npos) << e.what();
        }
    }
    // A negative count of frames keeps no gap.
    SampleMarker& marker = Make("min-loop-w=\"0-3\"");
    // -3 of 100 frames would be a gap of -0.03, which would let the markers cross; it is held at
    // 0.
    ButtonTest::CallSlot<void(int)>(marker, "SampleLength", 100);
    EXPECT_EQ(marker.GetMinGap(), 0.0f);
}

TEST_F(SampleMarkerBehaviourTest, AThrowingWriteIsLoggedAndTheEditorStays)
{
    SampleMarker& marker = Placed();
    // The exception is raised inside the marker's own write, in the middle of the drag. DragMarker
    // returning normally shows that it does not leave the mouse handler.
    mBuilder->mParams[kStartId].mOnWrite = [](float) { throw CException("refused", __FILE__, __LINE__); };
    DragMarker(SampleMarker::kSampleStart, {60.0f});
    bool logged = false;
    // Both words must be on one line, so the log names the handler along with the reason.
    for (const std::string& line : SinkLines())
        logged = logged || (line.find("refused") != std::string::npos && line.find("mouseDrag") != std::string::npos);
    EXPECT_TRUE(logged);
    EXPECT_EQ(marker.GetOpenGestures().size(), 0u) << "the mouse up ends what the drag began";
}
} // namespace
} // namespace SampleMarkerTest
