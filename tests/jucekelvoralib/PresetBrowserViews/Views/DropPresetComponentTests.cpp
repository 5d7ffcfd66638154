/*
 * Drives a drop target by calling JUCE's drag-and-drop methods directly, with no mouse and no
 * running drag. Fake sources state how many presets they carry, targets are built from layout
 * snippets, and a shared recorder collects the signals, which Take hands over and empties between
 * steps. Colours are read from the component or from a pixel of its snapshot, and drops are also
 * looked up in the log. The flash is stepped by calling the timer callback by hand, so no test
 * waits for real time.
 */
#include "../../DeclarativeUI/FakeParameterController.h"
#include "../../widgets/controls/ButtonTestSupport.h"
#include "../../widgets/WidgetFromSnippet.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentMouseGroup.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/DropPresetComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/IPresetDragSource.h"

#include <gtest/gtest.h>

using ButtonTest::Recorder;
using JuceKelvoraLib::DropPresetComponent;
using JuceKelvoraLib::IPresetDragSource;
using JuceKelvoraLib::PresetData;
using JuceKelvoraLib::DeclarativeUI::DropComponentMouseGroup;

namespace
{
using Details = juce::DragAndDropTarget::SourceDetails;
constexpr uint32_t kGreen = 0xFF00FF00u;

// A component and a preset source in one object, because the drag details carry only a
// juce::Component and the target has to find the preset interface on it.
class FakeDragSource : public juce::Component, public IPresetDragSource
{
public:
    FakeDragSource(int count, std::string path) : mCount(count), mPath(std::move(path)) {}
    std::string GetDraggedPresetPath() override { return mPath; }
    // Returns default presets, as only their number matters here. The count becomes the vector's
    // size and must not be negative.
    std::vector<PresetData> GetDraggedPresets() override { return std::vector<PresetData>(mCount); }
    int GetDraggedPresetCount() override { return mCount; }

    int mCount;
    std::string mPath;
};

class DropPresetTest : public WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>
{
protected:
    // Builds a target of 40 by 40 and watches five of its signals. Targets in one test share the
    // recorder, so Take has to be called before moving on to another one.
    std::unique_ptr<DropPresetComponent> Target(const std::string& attributes)
    {
        auto target = Make<DropPresetComponent>("<droppresetcomponent " + attributes + "/>",
                                                &DropPresetComponent::Create, 40, 40);
        for (const char* signal : {"SlotToLoad", "DragEnteredOnDragOnly", "DragEnter", "DragExit", "DragIsOver"})
            mRecorder.Watch(*target, signal);
        return target;
    }
    // The position defaults to the origin, which matters for an exit: groups around the target
    // take it as the real end of the drag.
    Details From(juce::Component* source, juce::Point<int> at = {}) { return Details({}, source, at); }

    // The middle of the 40 by 40 target, so it shows the fill and not an edge.
    static juce::Colour Centre(juce::Component& component)
    {
        return Snapshot(component).getPixelAt(20, 20);
    }
    // Reads the whole log of the test and does not empty it, so a caller that wants only new
    // notices has to compare with an earlier count.
    std::vector<std::string> Notices() const
    {
        std::vector<std::string> notices;
        for (const std::string& line : SinkLines())
            if (line.find("drop on slot") != std::string::npos)
                notices.push_back(line);
        return notices;
    }

    Recorder mRecorder;
    // Both sources are made anew for each test, so changing a path or a cache does not reach other
    // tests.
    FakeDragSource mOne{1, "/presets/Sub Bass.vxp"};
    FakeDragSource mTwo{2, ""};
};
} // namespace

TEST_F(DropPresetTest, OnlyADragOfOnePresetIsTaken)
{
    auto target = Target(R"(slot="3")");
    auto dragOnly = Target(R"(drag_only="")");
    juce::Component plain;
    struct SCase
    {
        const char* mWhat;
        DropPresetComponent* mTarget;
        juce::Component* mSource;
        bool mInterested;
    };
    // The drag details hold the source weakly. Once it is destroyed they give null, which a target
    // must refuse even when it is drag only.
    auto gone = std::make_unique<FakeDragSource>(1, "x");
    const Details goneDetails = From(gone.get());
    gone.reset();
    const SCase cases[] = {
        {"not a preset source", target.get(), &plain, false},
        {"one preset", target.get(), &mOne, true},
        {"two presets", target.get(), &mTwo, false},
        {"two presets, drag only", dragOnly.get(), &mTwo, true},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(test.mTarget->isInterestedInDragSource(From(test.mSource)), test.mInterested) << test.mWhat;
    EXPECT_FALSE(target->isInterestedInDragSource(goneDetails)) << "a source gone";
    EXPECT_FALSE(dragOnly->isInterestedInDragSource(goneDetails)) << "a source gone, drag only";

    // The cache, once filled, decides.
    mTwo.mCachedPresets.resize(1);
    mTwo.mCacheFilled = true;
    EXPECT_TRUE(target->isInterestedInDragSource(From(&mTwo)));
}

TEST_F(DropPresetTest, AnAcceptedDragShowsTheDragColourUntilItLeaves)
{
    auto target = Target(R"(slot="3" fg_drag_color="0xFF00FF00" fg-color="0xFF0000FF")");
    target->itemDragEnter(From(&mOne));
    EXPECT_EQ(mRecorder.Take(), (std::vector<std::string>{"DragEnter", "DragIsOver 1"}));
    EXPECT_EQ(Centre(*target).getARGB(), kGreen);

    target->itemDragExit(From(&mOne));
    EXPECT_EQ(mRecorder.Take(), (std::vector<std::string>{"DragExit", "DragIsOver 0"}));
    EXPECT_EQ(target->GetCurrentColour().getARGB(), 0xFF0000FFu);
    EXPECT_EQ(Centre(*target).getARGB(), 0xFF0000FFu);

    // A refused drag sends nothing, not even DragEnter.
    target->itemDragEnter(From(&mTwo));
    EXPECT_TRUE(mRecorder.Take().empty());
}

TEST_F(DropPresetTest, WithoutADragColourNothingIsPaintedOver)
{
    auto target = Target(R"(slot="3")");
    target->itemDragEnter(From(&mOne));
    // The drag is accepted, but without fg_drag_color the pixel stays fully transparent.
    EXPECT_EQ(Centre(*target).getAlpha(), 0);
}

TEST_F(DropPresetTest, ADragOnlyTargetOnlySignalsThePresence)
{
    // The attribute counts by being there, whatever its value. The drag colour is given as well,
    // to show that such a target does not paint it.
    auto target = Target(R"(drag_only="" fg_drag_color="0xFF00FF00")");
    target->itemDragEnter(From(&mTwo));
    EXPECT_EQ(mRecorder.Take(), (std::vector<std::string>{"DragEnter", "DragIsOver 1", "DragEnteredOnDragOnly 1"}));
    EXPECT_EQ(Centre(*target).getAlpha(), 0);
    // One preset would be accepted elsewhere, so it is the drag-only mode that ignores the drop:
    // no signal and no notice in the log.
    target->itemDropped(From(&mOne));
    EXPECT_TRUE(mRecorder.Take().empty());
    EXPECT_TRUE(Notices().empty());
    target->StartFlash();
    EXPECT_FALSE(target->isTimerRunning());
}

TEST_F(DropPresetTest, ADropAsksForTheSlotToBeLoaded)
{
    struct SCase
    {
        std::string mAttributes;
        std::string mPath;
        std::vector<std::string> mSignals;
        std::string mNotice;
    };
    // Without a slot attribute the slot is 0. The last case uses 4294967295, the largest 32-bit
    // number, and a drop without a path: it is logged but asks for no load.
    const SCase cases[] = {
        {R"(slot="3")", "/presets/Sub Bass.vxp", {"SlotToLoad /presets/Sub Bass.vxp 3"},
         "drop on slot 3 preset /presets/Sub Bass.vxp"},
        {"", "/presets/Sub Bass.vxp", {"SlotToLoad /presets/Sub Bass.vxp 0"},
         "drop on slot 0 preset /presets/Sub Bass.vxp"},
        {R"(slot="4294967295")", "", {}, "drop on slot 4294967295 preset "},
    };
    for (const SCase& test : cases)
    {
        // The log grows from case to case, so the new notice is found by counting: one more than
        // before, and the last one.
        const size_t before = Notices().size();
        auto target = Target(test.mAttributes);
        mOne.mPath = test.mPath;
        target->itemDropped(From(&mOne));
        EXPECT_EQ(mRecorder.Take(), test.mSignals) << test.mAttributes;
        const std::vector<std::string> notices = Notices();
        ASSERT_EQ(notices.size(), before + 1) << test.mAttributes;
        const std::vector<UiTest::SLogLine> parsed = UiTest::ParseLines({notices.back()});
        ASSERT_EQ(parsed.size(), 1u) << notices.back();
        EXPECT_EQ(parsed[0].mCategory, "gui");
        EXPECT_EQ(parsed[0].mText, test.mNotice);
    }
}

TEST_F(DropPresetTest, ASlotThatIsNoWholeNumberStopsTheBuild)
{
    // Among these are 4294967296, one above the 32-bit range, and forms that common parsers let
    // through: a sign, a leading space, trailing letters and a hex prefix. Leading zeros are
    // allowed, as 007 gives 7.
    for (const char* text : {"-1", "4294967296", "3x", "", " 3", "0x3"})
        EXPECT_NE(UITest::ThrownText([&] { Target(std::string("slot=\"") + text + "\""); }), "") << text;
    EXPECT_EQ(Target(R"(slot="007")")->GetSlot(), 7u);
}

TEST_F(DropPresetTest, NestedGroupsAreEnteredOnceAndLeftOnlyAtTheOrigin)
{
    DropComponentMouseGroup outer("outer");
    DropComponentMouseGroup inner("inner");
    outer.addAndMakeVisible(inner);
    auto target = Target(R"(slot="1")");
    inner.addAndMakeVisible(*target);
    Recorder groups;
    // The casts give both groups the same pointer type, which the braced list needs.
    for (UI::SmartComponent* group : {static_cast<UI::SmartComponent*>(&outer), static_cast<UI::SmartComponent*>(&inner)})
        for (const char* signal : {"ItemDragEnterVoid", "ItemDragIsOverGroup"})
            groups.Watch(*group, signal);

    target->itemDragEnter(From(&mOne));
    EXPECT_TRUE(outer.IsDragOver());
    EXPECT_TRUE(inner.IsDragOver());
    // Both groups around the target are told, and each sends its enter signal before its state.
    EXPECT_EQ(groups.Take(), (std::vector<std::string>{"ItemDragEnterVoid", "ItemDragIsOverGroup 1", "ItemDragEnterVoid",
                                                       "ItemDragIsOverGroup 1"}));
    // An exit at (10, 10) leaves both groups marked as dragged over; only the one at (0, 0) clears
    // them.
    target->itemDragExit(From(&mOne, {10, 10}));
    EXPECT_TRUE(outer.IsDragOver());
    EXPECT_TRUE(inner.IsDragOver());
    target->itemDragExit(From(&mOne, {0, 0}));
    EXPECT_FALSE(outer.IsDragOver());
    EXPECT_FALSE(inner.IsDragOver());
    inner.removeChildComponent(target.get());
}

TEST_F(DropPresetTest, StartingADragFlashesTheSlotAndFadesIt)
{
    auto target = Target(R"(slot="2" fg_drag_color="0xFF00FF00")");
    ButtonTest::CallSlot<void()>(*target, "StartDraggingPreset");
    // The first interval is the time at full colour. From the first tick on, the shorter steps of
    // the fade have their own interval.
    EXPECT_EQ(target->getTimerInterval(), DropPresetComponent::kFirstFlashMs);
    std::vector<int> alphas;
    for (int i = 0; i < 11; ++i)
    {
        target->timerCallback();
        alphas.push_back(target->GetCurrentColour().getAlpha());
        EXPECT_EQ(target->getTimerInterval(), DropPresetComponent::kFadeStepMs) << i;
    }
    // The alpha falls by a tenth of 255 per tick. Half values do not all round the same way, 229.5
    // giving 230 and 127.5 giving 127, so another way of computing the fade can shift some of them
    // by one.
    EXPECT_EQ(alphas, (std::vector<int>{255, 230, 204, 179, 153, 127, 102, 76, 51, 25, 0}));
    // The eleventh tick reaches zero with the timer still running; it takes a twelfth to stop it.
    target->timerCallback();
    EXPECT_FALSE(target->isTimerRunning());
    EXPECT_EQ(target->GetCurrentColour().getAlpha(), 0);

    // A second start begins again at full colour; a drag coming in ends the flash.
    ButtonTest::CallSlot<void()>(*target, "StartDraggingPreset");
    // Two ticks bring the fade to 230. After the restart the next tick gives 255 again, not the
    // 204 that would have followed.
    target->timerCallback();
    target->timerCallback();
    ButtonTest::CallSlot<void()>(*target, "StartDraggingPreset");
    target->timerCallback();
    EXPECT_EQ(target->GetCurrentColour().getAlpha(), 255);
    target->timerCallback();
    // The fade stands at 230 when the drag enters, and the colour goes back to full green. With
    // the timer stopped, no later tick can fade the drag colour.
    target->itemDragEnter(From(&mOne));
    EXPECT_FALSE(target->isTimerRunning());
    EXPECT_EQ(target->GetCurrentColour().getARGB(), kGreen);
}
