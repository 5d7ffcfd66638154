// The click-and-drag selector: a press on one control of a row and a sweep across its
// neighbours paints a button state onto the buttons crossed, or hands a slider's gesture to
// the slider under the pointer and releases every slider reached once; children freed during
// a sweep or before the selector are never called.

#include "../DeclarativeUI/LayoutTestSupport.h"
#include "../DeclarativeUI/ViewControlledTestSupport.h"

#include "jucekelvoralib/src/actions/dispatchers/ClickAndDragSelector.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/controls/IClickAndDragSlider.h"
#include "jucekelvoralib/src/widgets/controls/Slider.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
using namespace LayoutSupport;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::ISlider;
using JuceKelvoraLib::DeclarativeUI::ClickAndDragSelector;

// Controllers on the fake model, whose journal is the host's log.
class ModelLayoutBuilder : public LayoutBuilder
{
public:
    ModelLayoutBuilder(JuceKelvoraLib::IPresetManager* presets, JuceKelvoraLib::IMidiAssignmentManager* midi,
                       SmartComponent* root, ViewTest::SFakeModel& model)
        : LayoutBuilder(presets, midi, root, 0), mModel(model)
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return new ViewTest::FakeController(mModel, id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        controller->mParamId = id;
    }

private:
    ViewTest::SFakeModel& mModel;
};

// A classic slider as the selector sees it, recording the handlers called and the click
// tolerance each press found.
class FakeClassicSlider : public SmartComponent, public JuceKelvoraLib::IClickAndDragSlider
{
public:
    FakeClassicSlider(const std::string& name, int style, std::vector<std::string>& events)
        : SmartComponent(name), mStyle(style), mEvents(events)
    {
        SetClickOnMouseDown(true);
    }
    int GetStyleValue() const override { return mStyle; }
    int GetNbDiscreteValues() const override { return mDiscrete; }
    bool IsReversed() const override { return mReversed; }
    float GetNormalisedValue() override { return mValue; }
    void SetUnboundedDrag(bool unbounded) override { mUnbounded = unbounded; }
    void SetForwardDragOnly(bool forward) override { mForward = forward; }
    void SetClickTolerance(bool tolerance) override { mTolerance = tolerance; }

    void mouseDown(const juce::MouseEvent& event) override
    {
        mEvents.push_back("down " + getName().toStdString() + (mTolerance ? " tolerance" : ""));
        SmartComponent::mouseDown(event);
    }
    void mouseUp(const juce::MouseEvent& event) override
    {
        mEvents.push_back("up " + getName().toStdString());
        SmartComponent::mouseUp(event);
    }
    void mouseExit(const juce::MouseEvent& event) override
    {
        mEvents.push_back("exit " + getName().toStdString());
        SmartComponent::mouseExit(event);
    }

    int mStyle;
    int mDiscrete = 0;
    bool mReversed = false;
    float mValue = 0.25f;
    bool mUnbounded = true;
    bool mForward = false;
    bool mTolerance = true;
    std::vector<std::string>& mEvents;
};

class ClickAndDragSelectorTest : public LayoutTestBase
{
protected:
    void SetUp() override
    {
        LayoutTestBase::SetUp();
        Configure("LogInRelease 1\ngui debug\n");
    }

    // Eight controls of the kind in a row inside the panel "P", then the actions.
    bool BuildRow(const std::function<std::string(int)>& control, const std::string& actions = "")
    {
        mLayout.reset();
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        mLayout = std::make_unique<ModelLayoutBuilder>(&mPresets, &mMidi, mRoot.get(), mModel);
        mLayout->SetResourcesPath(mDir.Path() + "/");
        mLayout->mCustomWidget = [this](const XmlTools::Node* element, const std::string& name) -> SmartComponent* {
            if (JuceKelvoraLib::DeclarativeUI::LayoutXml::NameOf(element) != "fakeslider")
                return nullptr;
            return new FakeClassicSlider(name, std::stoi(JuceKelvoraLib::DeclarativeUI::LayoutXml::ValueOf(JuceKelvoraLib::DeclarativeUI::LayoutXml::Own(element, "style"))),
                                         mEvents);
        };
        std::string row = R"(<components x="0" y="0" w="PW" h="PH"><smartcomponent title="P" x="0" y="0" w="400" h="400">)";
        for (int i = 1; i <= 8; ++i)
            row += control(i);
        return Build(row + "</smartcomponent></components><actions>" + actions + "</actions>");
    }
    static std::string Selector(int count, const std::string& prefix = "B", const std::string& parent = "P")
    {
        std::string text = R"(<click_and_drag_selector title="S" parent-name=")" + parent + R"(">)";
        for (int i = 1; i <= count; ++i)
            text += R"(<children component=")" + prefix + std::to_string(i) + R"("/>)";
        return text + "</click_and_drag_selector>";
    }
    static std::string ToggleButton(int i)
    {
        return R"(<button title="B)" + std::to_string(i) + R"(" istrigonmousedown="1" bg-color="0xFF202020" x=")" +
               std::to_string(i * 40) + R"(" y="10" w="30" h="30"/>)";
    }
    static std::string Bar(int i)
    {
        return R"(<slider title="V)" + std::to_string(i) + R"(" param=")" + std::to_string(10 + i) + R"(" x=")" +
               std::to_string(i * 40) + R"(" y="10" w="30" h="80"/>)";
    }

    ClickAndDragSelector* TheSelector() { return dynamic_cast<ClickAndDragSelector*>(mLayout->FindAction("S")); }
    Button& ButtonAt(int i) { return *dynamic_cast<Button*>(Find("B" + std::to_string(i))); }

    // An event on the component, with positions in its coordinates given in the panel's.
    juce::MouseEvent Event(SmartComponent& component, juce::Point<int> down, juce::Point<int> at,
                           juce::ModifierKeys mods = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier))
    {
        SmartComponent& panel = *Find("P");
        const juce::Point<float> local = component.getLocalPoint(&panel, at).toFloat();
        const juce::Point<float> localDown = component.getLocalPoint(&panel, down).toFloat();
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), local, mods, 0, 0, 0, 0, 0,
                                &component, &component, now, localDown, now, 1, false);
    }
    // Press at the first point, drag through the others, release at the last.
    void Sweep(SmartComponent& pressed, std::initializer_list<juce::Point<int>> points,
               juce::ModifierKeys mods = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), bool release = true)
    {
        const juce::Point<int> down = *points.begin();
        juce::Component::SafePointer<SmartComponent> alive(&pressed);
        pressed.mouseDown(Event(pressed, down, down, mods));
        juce::Point<int> last = down;
        for (auto it = points.begin() + 1; it != points.end() && alive != nullptr; ++it)
        {
            pressed.mouseDrag(Event(pressed, down, *it, mods));
            last = *it;
        }
        if (release && alive != nullptr)
            pressed.mouseUp(Event(pressed, down, last, juce::ModifierKeys()));
    }
    // The host's log for one parameter.
    std::vector<std::string> Edits(uint32_t id) const
    {
        std::vector<std::string> lines;
        const std::string begin = "begin " + std::to_string(id), end = "end " + std::to_string(id);
        for (const std::string& line : mModel.mJournal)
            if (line == begin || line == end)
                lines.push_back(line);
        return lines;
    }
    int Count(const std::string& event) const
    {
        return static_cast<int>(std::count(mEvents.begin(), mEvents.end(), event));
    }
    int LoggedCount(const std::string& text) const
    {
        const std::vector<std::string> lines = SinkLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    ViewTest::SFakeModel mModel;
    std::vector<std::string> mEvents;
};

TEST_F(ClickAndDragSelectorTest, APressedButtonPaintsItsNewStateOntoTheButtonsCrossed)
{
    ASSERT_TRUE(BuildRow(ToggleButton, Selector(8))) << Error();
    ButtonAt(4).SetToggleState(true);
    // From B1 (it toggles on) across B2, B4 and B5; the pointer passes below B3.
    Sweep(ButtonAt(1), {{45, 25}, {85, 25}, {125, 50}, {165, 25}, {205, 25}});
    for (int i : {1, 2, 4, 5})
        EXPECT_TRUE(ButtonAt(i).GetToggleState()) << i;
    EXPECT_FALSE(ButtonAt(3).GetToggleState()) << "not crossed";
    EXPECT_FALSE(ButtonAt(6).GetToggleState());
    EXPECT_TRUE(Logged("ClickAndDragSelector:236 [ onSmartComponentClicked ] Click on button B1 on the "
                       "ClickAndDragSelector : 1"));
    EXPECT_EQ(LoggedCount("Drag on button B1->B"), 2) << "B2 and B5; B4 was on already";
    EXPECT_FALSE(Logged("->B4 "));

    // A press that toggles off turns the crossed buttons off.
    Sweep(ButtonAt(5), {{205, 25}, {165, 25}, {125, 25}, {85, 25}});
    for (int i : {2, 4, 5})
        EXPECT_FALSE(ButtonAt(i).GetToggleState()) << i;
    EXPECT_TRUE(ButtonAt(1).GetToggleState()) << "not crossed";
    EXPECT_EQ(LoggedCount("Drag on button B5->B3"), 0) << "B3 was off already";
}

TEST_F(ClickAndDragSelectorTest, ACrossedBoundButtonWritesItsParameterOnce)
{
    ASSERT_TRUE(BuildRow(
        [](int i) {
            if (i != 3)
                return ToggleButton(i);
            return std::string(R"(<buttoncontrolled title="B3" param="3" istrigonmousedown="1" bg-color="0xFF202020" x="120" y="10" w="30" h="30"/>)");
        },
        Selector(8)))
        << Error();
    mModel.mJournal.clear();
    Sweep(ButtonAt(1), {{45, 25}, {125, 25}, {130, 25}, {165, 25}});
    EXPECT_EQ(mModel.mJournal, (std::vector<std::string>{"begin 3", "set 3 1 notify", "end 3"}));
}

TEST_F(ClickAndDragSelectorTest, ABarSweepReachesEachNeighbourAndReleasesEachOnce)
{
    ASSERT_TRUE(BuildRow(Bar)) << Error();
    // Bars report their press at the press only when told to.
    for (int i = 1; i <= 8; ++i)
        Find("V" + std::to_string(i))->SetClickOnMouseDown(true);
    const UITest::Xml element(Selector(8, "V"));
    std::unique_ptr<ClickAndDragSelector> selector(ClickAndDragSelector::Create(element.Root(), "S", mLayout->GetShared()));
    auto& first = *dynamic_cast<ISlider*>(Find("V1"));
    mModel.mJournal.clear();
    // Right across V2 and V3, back to V2, the pointer drifting above the row (y 2, the bars begin at 10).
    Sweep(first, {{55, 50}, {90, 30}, {95, 2}, {135, 4}, {95, 2}});
    EXPECT_EQ(Edits(11), (std::vector<std::string>{"begin 11", "end 11"}));
    EXPECT_EQ(Edits(12), (std::vector<std::string>{"begin 12", "end 12"})) << "reached twice, released once";
    EXPECT_EQ(Edits(13), (std::vector<std::string>{"begin 13", "end 13"}));
    EXPECT_TRUE(Edits(14).empty());
    EXPECT_TRUE(first.mForwardDragOnly) << "the pressed bar only forwarded its drags once the gesture moved";
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(dynamic_cast<ISlider*>(Find("V" + std::to_string(i)))->mGestureIdle) << i;
}

TEST_F(ClickAndDragSelectorTest, ABarFreedMidSweepIsSkippedAtTheRelease)
{
    ASSERT_TRUE(BuildRow(Bar)) << Error();
    for (int i = 1; i <= 8; ++i)
        Find("V" + std::to_string(i))->SetClickOnMouseDown(true);
    const UITest::Xml element(Selector(8, "V"));
    std::unique_ptr<ClickAndDragSelector> selector(ClickAndDragSelector::Create(element.Root(), "S", mLayout->GetShared()));
    SmartComponent& first = *Find("V1");
    Sweep(first, {{55, 50}, {95, 50}, {135, 50}}, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), false);
    Find("P")->RemoveChildWithRelativeBounds(Find("V2"));
    mModel.mJournal.clear();
    first.mouseUp(Event(first, {55, 50}, {135, 50}, juce::ModifierKeys()));
    EXPECT_EQ(Edits(13), (std::vector<std::string>{"end 13"}));
    EXPECT_EQ(Edits(11), (std::vector<std::string>{"end 11"}));
}

TEST_F(ClickAndDragSelectorTest, ClassicSlidersProbeAlongTheirStyleAndShiftKeepsTheLastReached)
{
    struct SCase
    {
        int mStyle;
        // The pointer leaves the pressed slider sideways (style 1) or downwards (style 4).
        std::function<std::string(int)> mLayout;
        juce::Point<int> mDown, mFirst, mSecond;
    };
    auto rowOf = [](int style) {
        return [style](int i) {
            return R"(<fakeslider title="F)" + std::to_string(i) + R"(" style=")" + std::to_string(style) +
                   R"(" x=")" + std::to_string(i * 40) + R"(" y="10" w="30" h="80"/>)";
        };
    };
    auto columnOf = [](int style) {
        return [style](int i) {
            return R"(<fakeslider title="F)" + std::to_string(i) + R"(" style=")" + std::to_string(style) +
                   R"(" x="10" y=")" + std::to_string(i * 40) + R"(" w="80" h="30"/>)";
        };
    };
    const SCase cases[] = {{1, rowOf(1), {55, 50}, {95, 2}, {135, 3}}, {4, columnOf(4), {50, 55}, {2, 95}, {3, 135}}};
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(BuildRow(c.mLayout, Selector(8, "F"))) << Error();
        auto& first = *dynamic_cast<FakeClassicSlider*>(Find("F1"));
        EXPECT_FALSE(first.mUnbounded) << "cleared when it joined";
        mEvents.clear();
        Sweep(first, {c.mDown, c.mFirst, c.mSecond, c.mDown, c.mDown});
        EXPECT_EQ(Count("down F2"), 1) << c.mStyle << ": reached without click tolerance";
        EXPECT_EQ(Count("down F3"), 1) << c.mStyle;
        EXPECT_EQ(Count("down F1"), 2) << c.mStyle << ": back on the pressed slider, still switched";
        EXPECT_EQ(Count("down F2 tolerance") + Count("down F3 tolerance"), 0) << c.mStyle;
        EXPECT_EQ(Count("up F2"), 1) << c.mStyle;
        EXPECT_EQ(Count("up F3"), 1) << c.mStyle;
        EXPECT_EQ(Count("exit F1"), 2) << c.mStyle;
        EXPECT_EQ(Count("down F4"), 0) << c.mStyle;
    }

    // With Shift the sweep stays on the slider last reached, wherever the pointer goes.
    ASSERT_TRUE(BuildRow(rowOf(1), Selector(8, "F"))) << Error();
    mEvents.clear();
    const juce::ModifierKeys shift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    auto& first = *dynamic_cast<FakeClassicSlider*>(Find("F1"));
    first.mouseDown(Event(first, {55, 50}, {55, 50}));
    first.mouseDrag(Event(first, {55, 50}, {95, 50}));
    first.mouseDrag(Event(first, {55, 50}, {175, 50}, shift));
    first.mouseDrag(Event(first, {55, 50}, {215, 50}, shift));
    first.mouseUp(Event(first, {55, 50}, {215, 50}, juce::ModifierKeys()));
    EXPECT_EQ(Count("down F2"), 3);
    EXPECT_EQ(Count("down F4") + Count("down F5"), 0);
    EXPECT_EQ(Count("up F2"), 1);
}

// The classic slider as a layout builds it: a reached bar jumps to the pointer (no click
// tolerance) inside one gesture of its own, and the pressed one stops moving once it handed on.
TEST_F(ClickAndDragSelectorTest, ReachedClassicBarsJumpToThePointerInOneGestureEach)
{
    ASSERT_TRUE(BuildRow(
        [](int i) {
            return R"(<fader title="K)" + std::to_string(i) + R"(" param=")" + std::to_string(20 + i) +
                   R"(" style="kVerticalBar" image-nb="0" fg-color="0xFFFF0000" x=")" + std::to_string(i * 40) +
                   R"(" y="10" w="30" h="80"/>)";
        },
        Selector(3, "K")))
        << Error();
    auto& first = *dynamic_cast<JuceKelvoraLib::Slider*>(Find("K1"));
    EXPECT_FALSE(first.IsUnboundedDrag()) << "cleared when it joined";
    mModel.mJournal.clear();
    // The pointer at y 30 of the row is 20 px into the 80-px bars: 0.75 from their bottom.
    Sweep(first, {{55, 50}, {95, 30}, {135, 30}});
    EXPECT_EQ(Edits(22), (std::vector<std::string>{"begin 22", "end 22"}));
    EXPECT_EQ(Edits(23), (std::vector<std::string>{"begin 23", "end 23"}));
    EXPECT_FLOAT_EQ(mModel.Value(22), 0.75f);
    EXPECT_FLOAT_EQ(mModel.Value(23), 0.75f);
    EXPECT_TRUE(first.IsForwardDragOnly());
}

TEST_F(ClickAndDragSelectorTest, LayoutErrorsNameTheirPartsAndLeaveNoChildListingTheSelector)
{
    struct SCase
    {
        std::string mActions;
        const char* mText;
    };
    const SCase cases[] = {
        {Selector(2, "B", "Nope"), "Parentcomponent Nope not found for ClickAndDragSelector S"},
        {R"(<click_and_drag_selector title="S" parent-name="P"><children component="B1"/><children component="X"/></click_and_drag_selector>)",
         "Child component X not found for ClickAndDragSelector S"},
        {R"(<click_and_drag_selector title="S" parent-name="P"><children component="B1"/><children component="B2"/><children component="B3"/></click_and_drag_selector>)",
         "Button B3 should be trigonmousedown to be used on ClickAndDragSelector"},
    };
    for (const SCase& c : cases)
    {
        EXPECT_FALSE(BuildRow(
            [](int i) {
                return i == 3 ? std::string(R"(<button title="B3" x="120" y="10" w="30" h="30"/>)") : ToggleButton(i);
            },
            c.mActions));
        const std::string error = Error();
        EXPECT_NE(error.find(c.mText), std::string::npos) << error;
        // A child still listing the freed selector would call into it here (AddressSanitizer).
        ASSERT_NE(Find("B1"), nullptr) << "the components outlive the failed actions";
        Sweep(ButtonAt(1), {{45, 25}, {85, 25}});
    }
}

TEST_F(ClickAndDragSelectorTest, AfterAChildIsDestroyedTheSelectorIgnoresDragsAndLeavesCleanly)
{
    ASSERT_TRUE(BuildRow(ToggleButton, Selector(8))) << Error();
    ClickAndDragSelector* selector = TheSelector();
    Find("P")->RemoveChildWithRelativeBounds(Find("B8"));
    EXPECT_EQ(selector->GetParent(), nullptr);
    Sweep(ButtonAt(1), {{45, 25}, {85, 25}, {125, 25}});
    EXPECT_TRUE(ButtonAt(1).GetToggleState());
    EXPECT_FALSE(ButtonAt(2).GetToggleState()) << "no sweep without a parent";
    Button* second = &ButtonAt(2);
    EXPECT_TRUE(second->HasListener(selector));
    // The builder and its actions go first, then the components.
    mLayout.reset();
    EXPECT_FALSE(second->HasListener(selector)) << "the selector left the living children";
}
} // namespace
