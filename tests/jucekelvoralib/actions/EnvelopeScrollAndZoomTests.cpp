// The envelope editors' helpers: the scroll of a zoomed time ruler while a point is dragged
// past its visible part (a real ruler, an editor that records its point's drags), and the
// auto-zoom answer over several editors; deleted editors and rulers, and layout mistakes.

#include "ActionsTestSupport.h"
#include "DispatchersTestSupport.h"

#include "jucekelvoralib/src/actions/dispatchers/MouseBoundsScroll.h"
#include "jucekelvoralib/src/actions/dispatchers/MultiEnvAutoZoom.h"
#include "jucekelvoralib/src/widgets/envelopes/DraggablePoint.h"
#include "jucekelvoralib/src/widgets/time/TimeRuler.h"

#include <gmock/gmock.h>

#include <memory>

namespace
{
using namespace ActionTest;
using JuceKelvoraLib::DraggablePoint;
using JuceKelvoraLib::IMouseBoundsScrollComp;
using JuceKelvoraLib::MouseBoundsScroll;
using JuceKelvoraLib::MultiEnvAutoZoom;
using JuceKelvoraLib::TimeRuler;
using ::testing::HasSubstr;

// An editor of one draggable point (index 1) that keeps what the auto-scroll reads and tells
// its listeners of each drag and release, as the envelope editors do.
class ScrollingEditor : public SmartComponent, public IMouseBoundsScrollComp, public DraggablePoint::Owner
{
public:
    explicit ScrollingEditor(const std::string& name) : SmartComponent(name), mPoint("pt", this, 1, {0, 50})
    {
        setBounds(0, 0, 2000, 100);
        addAndMakeVisible(mPoint);
        mPoint.setBounds(0, 40, 26, 26);
        mPoint.mDiameter = 12.0f;
    }
    // Any index but 1 gives null, so the scroll can reach the point only through the index kept by
    // the last drag.
    DraggablePoint* GetScrolledPoint(int index) override { return index == 1 ? &mPoint : nullptr; }
    void OnPointDragged(DraggablePoint*, int index, juce::Point<int> position, const juce::MouseEvent& event) override
    {
        // The position, the index and the event have to be stored before the listeners are told,
        // because the scroll is one of them and reads them during that call.
        mLastDragX = position.x;
        mDraggedIndex = index;
        // juce::MouseEvent cannot be assigned, so each drag replaces the whole copy. The copy is
        // needed because the tick replays the drag after the original event has gone.
        mLastDragEvent = std::make_unique<juce::MouseEvent>(event);
        NotifyListeners([&](UI::ISmartComponentListener* listener) { listener->onSmartComponentMouseDrag(this, event); });
    }
    float GetAutoZoomValue() override { return mAutoZoom; }

    // The user drags the point to x.
    void DragTo(int x)
    {
        // The drag works from mDragStartX, so setting it just before mouseDrag makes x the
        // position that the owner is told.
        mPoint.mDragStartX = x;
        mPoint.mouseDrag(MouseWith(mPoint, kLeft));
    }
    void Release()
    {
        // The release is sent straight to the listeners, without passing through the point.
        const juce::MouseEvent event = MouseWith(*this, kLeft);
        NotifyListeners([&](UI::ISmartComponentListener* listener) { listener->onSmartComponentMouseUp(this, event); });
    }

    DraggablePoint mPoint;
    float mAutoZoom = 0.0f;
};

// Holds one editor, one ruler inside a parent 500 wide, and the scroll that joins them. The
// parent's width is the visible part, so the zoomed ruler can lie anywhere from x = 0 down to 500
// - 2000 = -1500.
class EnvelopeScrollTest : public ActionTestBase
{
protected:
    void SetUp() override
    {
        ActionTestBase::SetUp();
        mEditor = std::make_unique<ScrollingEditor>("Env");
        mRuler = std::make_unique<TimeRuler>("Ruler", 10.0f, 24, 1.0f);
        mParent.setBounds(0, 0, 500, 24);
        mParent.addChildComponent(*mRuler);
        // Reference width 500, zoomed to 2000.
        mRuler->setBounds(0, 0, 500, 24);
        mRuler->UpdateAfterChildrenLoading();
        mRuler->SetZoom(4.0f);
        mRuler->ApplyZoom();
        // The shared map holds plain pointers while the fixture keeps ownership, so a test that
        // destroys a component early and still looks names up has to erase its entry.
        mShared.mComponents["Env"] = mEditor.get();
        mShared.mComponents["Ruler"] = mRuler.get();
        Make("Plain");
    }
    void TearDown() override
    {
        // The scroll goes first, while the editor it listens to and the ruler it moves still
        // exist.
        mScroll.reset();
        mEditor.reset();
        mRuler.reset();
        ActionTestBase::TearDown();
    }
    // Builds the element with the factory that its tag name selects and returns the text of the
    // exception. The delete matters only when a layout is accepted after all, so that the object
    // does not leak.
    std::string BuildError(const std::string& element)
    {
        return Thrown([&] {
            Element xml(element);
            const std::string name = LayoutName(xml.Root());
            if (name == "multienvautozoom")
                delete MultiEnvAutoZoom::Create(xml.Root(), "Z", mShared);
            else
                delete MouseBoundsScroll::Create(xml.Root(), "M", mShared);
        });
    }
    // The length is passed explicitly, so the name need not end with a null character.
    static std::string LayoutName(const XmlTools::Node* node) { return std::string(node->name(), node->name_size()); }
    void BuildScroll()
    {
        Element xml(R"(<mouseboundsscroll dragged-comp="Env" time-ruler="Ruler"/>)");
        mScroll.reset(MouseBoundsScroll::Create(xml.Root(), "M", mShared));
    }
    void PlaceRuler(int x)
    {
        // ScrollBy takes a distance, not a position: going from 0 to -300 passes -300, and going
        // from -356 back to 0 passes 356.
        mRuler->ScrollBy(x - mRuler->getX());
        ASSERT_EQ(mRuler->getX(), x);
        // The anchor is read after the move, so a later difference from mAnchor measures only the
        // scroll caused by the drag.
        mAnchor = mRuler->GetAnchorX();
    }

    juce::Component mParent;
    std::unique_ptr<ScrollingEditor> mEditor;
    std::unique_ptr<TimeRuler> mRuler;
    std::unique_ptr<MouseBoundsScroll> mScroll;
    int mAnchor = 0;
};

TEST_F(EnvelopeScrollTest, ADragPastTheVisiblePartScrollsTheRulerByTheClampedStep)
{
    ASSERT_EQ(mRuler->getWidth(), 2000);
    ASSERT_EQ(mRuler->GetReferenceWidth(), 500);
    BuildScroll();
    // The point is seen at pointX + rulerX and may go as far right as 500 - 6 = 494, where 6 is
    // half its diameter. In the second case it is seen at 550, so the ruler moves by 494 - 550 =
    // -56 to -356. In the third it is seen at 520, and the step of -26 would give -1506, which is
    // held at -1500. In the last it is seen at 100 and nothing moves.
    const struct
    {
        int rulerX, pointX, expectedX;
    } cases[] = {
        {0, -40, 0},          // past the left edge, but the ruler cannot move right of 0
        {-300, 850, -356},    // 500 - 6 - 550
        {-1480, 2000, -1500}, // the right edge stays at the visible width
        {-300, 400, -300},    // inside the margins
    };
    for (const auto& c : cases)
    {
        PlaceRuler(c.rulerX);
        mEditor->DragTo(c.pointX);
        EXPECT_EQ(mRuler->getX(), c.expectedX) << c.pointX;
        // The anchor has to move by the same distance as the ruler, including when the step was
        // clamped.
        EXPECT_EQ(mRuler->GetAnchorX() - mAnchor, c.expectedX - c.rulerX) << c.pointX;
        // The timer runs after any drag, even one that scrolled nothing; only the release stops
        // it.
        EXPECT_TRUE(mScroll->isTimerRunning()) << c.pointX;
        mEditor->Release();
        EXPECT_FALSE(mScroll->isTimerRunning()) << c.pointX;
    }
}

TEST_F(EnvelopeScrollTest, EachTickReplaysTheLastDragSoThatThePointFollowsTheScroll)
{
    BuildScroll();
    PlaceRuler(-300);
    mEditor->DragTo(850);
    ASSERT_EQ(mRuler->getX(), -356);
    // The second drag scrolls by a different step than the first: 900 - 356 = 544 is 50 past the
    // limit of 494, against 56 before. The tick below therefore shows which of the two steps is
    // replayed.
    mEditor->DragTo(900);
    ASSERT_EQ(mRuler->getX(), -406);

    mScroll->timerCallback();
    // The tick adds the latest step to the start of the drag, 900 + 50 = 950, and replays it. The
    // point is then seen at 950 - 406 = 544 again, so the ruler moves another 50 to -456 and the
    // scroll keeps its pace.
    EXPECT_EQ(mEditor->mPoint.mDragStartX, 950);
    EXPECT_EQ(mEditor->mLastDragX, 950);
    EXPECT_EQ(mRuler->getX(), -456);
    EXPECT_TRUE(mScroll->isTimerRunning());
}

TEST_F(EnvelopeScrollTest, NothingHappensOnceTheEditorIsGone)
{
    BuildScroll();
    PlaceRuler(-300);
    mEditor->DragTo(850);
    // The event is made from the parent because the editor it would normally come from is about to
    // be destroyed.
    const juce::MouseEvent event = MouseWith(mParent, kLeft);
    mEditor.reset();
    mShared.mComponents.erase("Env");
    // The handlers are called directly, as the destroyed editor can no longer notify anyone. The
    // ruler must stay where the first drag left it.
    mScroll->onSmartComponentMouseDrag(nullptr, event);
    mScroll->timerCallback();
    EXPECT_EQ(mRuler->getX(), -356);
    EXPECT_FALSE(mScroll->isTimerRunning());
}

TEST_F(EnvelopeScrollTest, AGoneRulerStopsTheTimerAtTheNextTick)
{
    BuildScroll();
    PlaceRuler(-300);
    mEditor->DragTo(850);
    ASSERT_TRUE(mScroll->isTimerRunning());
    // Destroying the ruler does not have to stop the timer at once; the next tick finds it gone.
    // The drag after that must not start the timer again.
    mRuler.reset();
    mScroll->timerCallback();
    EXPECT_FALSE(mScroll->isTimerRunning());
    mEditor->DragTo(900);
    EXPECT_FALSE(mScroll->isTimerRunning());
}

TEST_F(EnvelopeScrollTest, LayoutMistakesAreRefused)
{
    // Each message is matched as a part of the thrown text. A name that is not found and a
    // component of the wrong type give different messages, which is why "Plain" exists beside the
    // unknown names.
    const struct
    {
        const char* element;
        const char* message;
    } cases[] = {
        {R"(<mouseboundsscroll dragged-comp="X" time-ruler="Ruler"/>)", "Dragged Comp X not found for MouseBoundsScroll M"},
        {R"(<mouseboundsscroll dragged-comp="Plain" time-ruler="Ruler"/>)", "Dragged Comp Plain is not a IMouseDragAutoComp "},
        {R"(<mouseboundsscroll dragged-comp="Env" time-ruler="r"/>)", "TimeRuler r not found for MouseBoundsScroll M"},
        {R"(<mouseboundsscroll dragged-comp="Env" time-ruler="Plain"/>)", "TimerRuler Plain is not a TimeRuler "},
        {R"(<mouseboundsscroll time-ruler="Ruler"/>)", "Attribute (dragged-comp) required not defined"},
        {R"(<multienvautozoom><component name="Env"/></multienvautozoom>)",
         "[MultiEnvAutoZoom] Unknown node component, or missing name attribute"},
        {R"(<multienvautozoom><comp/></multienvautozoom>)", "[MultiEnvAutoZoom] Unknown node comp, or missing name attribute"},
        {R"(<multienvautozoom><comp name="Y"/></multienvautozoom>)", "The component Y has not been found."},
        {R"(<multienvautozoom><comp name="Plain"/></multienvautozoom>)",
         "[MultiEnvAutoZoom] Node comp is not a DraggablePoint::Owner"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(BuildError(c.element), HasSubstr(c.message)) << c.element;
    // The constructor has its own null check, reached here without Create, which refuses an
    // unknown name earlier with another message. No component means no name, hence the two spaces
    // in the text.
    EXPECT_THAT(Thrown([] { MouseBoundsScroll("M", nullptr, nullptr); }), HasSubstr("Dragged Comp  is NULL "));
}

// Receives "SendLastPtPosition".
class PositionLog : public UI::Slots
{
public:
    // The slot is registered before Connect, which looks it up by its name. The lambda keeps this
    // pointer, so a log has to stay where it was built.
    explicit PositionLog(MultiEnvAutoZoom& zoom)
    {
        RegisterSlot("Zoom", UI::e_void_double, UI::SlotOf<UI::e_void_double>([this](double v) { mValues.push_back(v); }));
        EXPECT_TRUE(UI::SignalConnector(&zoom, this).Connect("SendLastPtPosition", "Zoom"));
    }
    std::vector<double> mValues;
};

// Asks three times: with both editors at 0, with 0.3 and 0.6, and once the editor with 0.6 is
// gone. The answers are 0, then the larger 0.6, then the remaining 0.3.
TEST_F(EnvelopeScrollTest, TheAutoZoomSendsTheFarthestLastPointOfItsLiveEditors)
{
    auto second = std::make_unique<ScrollingEditor>("Env2");
    mShared.mComponents["Env2"] = second.get();
    Element xml(R"(<multienvautozoom><comp name="Env"/><comp name="Env2"/></multienvautozoom>)");
    std::unique_ptr<MultiEnvAutoZoom> zoom(MultiEnvAutoZoom::Create(xml.Root(), "Z", mShared));
    // A zoom without editors still answers, with 0.
    MultiEnvAutoZoom empty("E");
    PositionLog log(*zoom);
    PositionLog emptyLog(empty);

    DispatchersTest::Invoke<UI::e_void_void>(*zoom, "LastPtPositionAsked");
    DispatchersTest::Invoke<UI::e_void_void>(empty, "LastPtPositionAsked");
    mEditor->mAutoZoom = 0.3f;
    second->mAutoZoom = 0.6f;
    DispatchersTest::Invoke<UI::e_void_void>(*zoom, "LastPtPositionAsked");
    second.reset();
    DispatchersTest::Invoke<UI::e_void_void>(*zoom, "LastPtPositionAsked");
    // The expected values are widened from float because 0.6f as a double is not equal to the
    // literal 0.6.
    EXPECT_EQ(log.mValues, (std::vector<double>{0.0, static_cast<double>(0.6f), static_cast<double>(0.3f)}));
    EXPECT_EQ(emptyLog.mValues, (std::vector<double>{0.0}));
}
} // namespace
