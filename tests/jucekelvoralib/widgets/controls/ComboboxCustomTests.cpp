/*
 * Drives a combo box whose list is a panel of ordinary buttons instead of a menu, and checks where
 * the panel opens, what a chosen item writes and when the panel hides. The fixture builds the
 * root, panel and buttons and enters them in the shared state, where the box finds the panel by
 * name. Custom() then builds a box on them, and Press and Click send it mouse events. Choosing an
 * item closes the box at once but leaves the panel visible until a timer ticks, so the tests look
 * at the open state and the visibility separately.
 */
#include "ComboboxTestSupport.h"

#include "Waits.h"

#include "jucekelvoralib/src/widgets/controls/ComboboxCustom.h"

#include <functional>
#include <utility>

using namespace ComboTest;
using ButtonTest::Recorder;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::ComboboxCustom;

namespace
{
// The editor's root (400 x 300) holding a hidden panel "Popup" (120 x 60) with three item
// buttons and a close button, and the combo box at (100, 100), 40 x 20.
class ComboboxCustomTest : public ComboboxFixture
{
protected:
    void SetUp() override
    {
        ComboboxFixture::SetUp();
        mRoot = std::make_unique<UI::SmartComponent>("root");
        mRoot->setBounds(0, 0, 400, 300);
        mPanel = new UI::SmartComponent("Popup");
        mPanel->setBounds(10, 10, 120, 60);
        mRoot->AddChildWithRelativeBounds(mPanel);
        // Added without being made visible, because the box is what shows the panel.
        mRoot->addChildComponent(mPanel);
        for (const char* name : {"Popup_Item1", "Popup_Item2", "Popup_Item3", "Popup_Close"})
        {
            auto* button = new Button(name, true);
            // The count is read before the button is added, so the four buttons start at x 0, 30,
            // 60 and 90 and fill the panel's 120 px.
            button->setBounds(static_cast<int>(mPanel->GetRelativeChildCount()) * 30, 0, 30, 30);
            mPanel->AddChildWithRelativeBounds(button);
            mPanel->addAndMakeVisible(button);
        }
        Shared().mRootComponent = mRoot.get();
        Shared().mComponents["Popup"] = mPanel;
    }
    void TearDown() override
    {
        mRoot.reset();
        ComboboxFixture::TearDown();
    }

    std::unique_ptr<ComboboxCustom> Custom(const std::string& attributes)
    {
        // The default panel is left out when the caller names one, since XML does not allow the
        // same attribute twice on an element.
        const std::string panel = attributes.find("custom-comp=") == std::string::npos ? R"(custom-comp="Popup" )" : "";
        const UITest::Xml element(R"(<combobox-custom param="Osc" )" + panel + attributes + "/>");
        std::unique_ptr<ComboboxCustom> box(ComboboxCustom::Create(element.Root(), "c", &mMidi, Shared()));
        box->setBounds(100, 100, 40, 20);
        // JUCE's parent does not own this child: the returned pointer does, and a destroyed
        // component takes itself out of its parent. The box must be in the root before the next
        // call, as placement depends on the parent's size.
        mRoot->addAndMakeVisible(box.get());
        box->UpdateAfterChildrenLoading();
        mModel.mJournal.clear();
        return box;
    }
    std::string CustomFailure(const std::string& attributes)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Custom(attributes); }));
    }
    // Counts from 1, while the box's item indices count from 0: Item(3) is index 2 and writes 2 /
    // 2 = 1. The button must exist, as the cast result is not checked.
    Button& Item(int k) { return *dynamic_cast<Button*>(mPanel->FindChild("Popup_Item" + std::to_string(k), false)); }
    static void Click(Button& button)
    {
        // No real pointer is over the button, so hovering is forced for the press and release to
        // count as a click.
        button.SetForcedHover(true);
        button.mouseDown(ButtonTest::MouseAt(button, ButtonTest::LeftButton()));
        button.mouseUp(ButtonTest::MouseAt(button, ButtonTest::LeftButton()));
    }
    // The close timer is running at its 300 ms default and its tick hides the panel: driven
    // here, not waited for.
    ::testing::AssertionResult PanelClosesWithTheTimer(ComboboxCustom& box)
    {
        if (!box.isTimerRunning())
            return ::testing::AssertionFailure() << "no close timer running";
        if (box.getTimerInterval() != 300)
            return ::testing::AssertionFailure() << "close timer of " << box.getTimerInterval() << " ms";
        box.timerCallback();
        if (mPanel->isVisible())
            return ::testing::AssertionFailure() << "the panel stayed after the timer";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<UI::SmartComponent> mRoot;
    UI::SmartComponent* mPanel = nullptr;
};
} // namespace

TEST_F(ComboboxCustomTest, APressOpensThePanelAndAnItemWritesAndClosesAfterTheTimer)
{
    auto box = Custom("");
    Recorder recorder;
    recorder.Watch(*box, "ClickOnItem");
    HostSets(*box, 3, 0.5f);
    Press(*box);
    ASSERT_TRUE(box->IsOpen());
    EXPECT_TRUE(mPanel->isVisible());
    // The box's top is at 100 and the panel is 60 high, so the panel starts at y 40.
    EXPECT_EQ(mPanel->getPosition(), juce::Point<int>(100, 40)) << "right above the box, left edges aligned";
    EXPECT_FALSE(Item(1).GetToggleState());
    EXPECT_TRUE(Item(2).GetToggleState()) << "the current item's button is on";
    EXPECT_EQ(mPresenter->mShowCount, 0) << "no menu";

    Click(Item(3));
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 3", "set 3 1 notify", "end 3"}));
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ClickOnItem 2"}));
    EXPECT_FALSE(box->IsOpen());
    EXPECT_TRUE(mPanel->isVisible()) << "the panel stays until the timer";
    EXPECT_TRUE(PanelClosesWithTheTimer(*box));
}

TEST_F(ComboboxCustomTest, APressWithinTheCloseTimerReopensThePanelForGood)
{
    auto box = Custom("");
    Press(*box);
    Click(Item(3));
    ASSERT_TRUE(box->isTimerRunning());
    // Reopening has to cancel the pending close.
    Press(*box);
    EXPECT_TRUE(box->IsOpen());
    EXPECT_TRUE(mPanel->isVisible());
    EXPECT_FALSE(box->isTimerRunning()) << "the pending close would shut the reopened panel";
}

TEST_F(ComboboxCustomTest, EachItemWriteOutsideAPressIsAGestureOfItsOwn)
{
    using Write = std::function<void(ComboboxCustom&)>;
    const std::pair<const char*, Write> rows[] = {
        {"SwitchToIdx(2)", [](ComboboxCustom& box) { ButtonTest::CallSlot<void(int)>(box, "SwitchToIdx", 2); }},
        {"a click on item 3",
         [this](ComboboxCustom& box) {
             Press(box);
             // Drops what the opening press recorded, so that the expected journal holds the
             // item's gesture alone.
             mModel.mJournal.clear();
             Click(Item(3));
         }},
    };
    for (const auto& [name, write] : rows)
    {
        auto box = Custom("");
        write(*box);
        EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 3", "set 3 1 notify", "end 3"})) << name;
    }
}

TEST_F(ComboboxCustomTest, WithCloseOnDoubleClickAClickKeepsThePanelOpen)
{
    auto box = Custom(R"(close-on-double-click="1")");
    // As the host does: the write comes back to the box at once.
    mModel.mAfterSet = [&](uint32_t id) { box->OnParamValueChanged(id); };
    Press(*box);
    Click(Item(3));
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 3", "set 3 1 notify", "end 3"}));
    EXPECT_TRUE(box->IsOpen());
    EXPECT_TRUE(Item(3).GetToggleState()) << "the toggles follow the choice";
    EXPECT_FALSE(Item(1).GetToggleState());

    Item(1).mouseDoubleClick(ButtonTest::MouseAt(Item(1), ButtonTest::LeftButton()));
    // This expects the second choice alone, so Writes() must empty the journal as it reads it.
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 3", "set 3 0 notify", "end 3"}));
    EXPECT_FALSE(box->IsOpen());
    EXPECT_TRUE(PanelClosesWithTheTimer(*box));
    // The callback holds a reference to the local box, so it is removed before the box goes.
    mModel.mAfterSet = nullptr;
}

TEST_F(ComboboxCustomTest, PlacementsAndPositionErrors)
{
    auto below = Custom(R"(custom-comp-placement="BOLI")");
    Press(*below);
    // The box ends at x 140 and y 120, so the panel's left edge is 140 - 120 = 20. Centred, it
    // starts at (120 - 60, 110 - 30) = (60, 80).
    EXPECT_EQ(mPanel->getBounds(), juce::Rectangle<int>(20, 120, 120, 60)) << "below, right edges aligned";
    below.reset();

    auto centred = Custom(R"(custom-comp-placement="C")");
    Press(*centred);
    EXPECT_EQ(mPanel->getPosition(), juce::Point<int>(60, 80));
    centred.reset();

    EXPECT_EQ(CustomFailure(R"(custom-comp-placement="X")"), "bad placement for custom comp: \"X\"");
    EXPECT_EQ(CustomFailure(R"(custom-comp-placement="QO")"), "bad placement for custom comp: \"QO\"");
    EXPECT_EQ(CustomFailure(R"(custom-comp-placement="C" custom-comp-x="1")"),
              "c : custom-comp-placement is not compatible with custom-comp-{x|y}[-rel]");
    // A coordinate that is not given counts as -1, which is why the message shows it for y. In the
    // next case 300 + 120 exceeds the parent's 400.
    EXPECT_EQ(CustomFailure(R"(custom-comp-x="10")"), "Custom Component not well positionned - y:-1.000000");
    EXPECT_EQ(CustomFailure(R"(custom-comp-x="300" custom-comp-y="0")"),
              "Custom Component too large - x:300.000000 w:120 pw:400 for component c");
    UiTest::ScopedCommaLocale comma(mDir.Path());
    if (comma.Active())
        EXPECT_EQ(CustomFailure(R"(custom-comp-x="10")"), "Custom Component not well positionned - y:-1.000000")
            << "whatever the process locale";
}

TEST_F(ComboboxCustomTest, EveryShownItemNeedsItsButton)
{
    // Taking the child hands its ownership to the caller, hence the delete.
    delete mPanel->TakeChildWithRelativeBounds("Popup_Item2");
    EXPECT_EQ(CustomFailure(""), "The item has not been defined Popup_Item2 for component c");
    auto box = Custom(R"(exclude-elements="Square")");
    Press(*box);
    EXPECT_TRUE(box->IsOpen()) << "an excluded item may lack its button";
    EXPECT_EQ(CustomFailure(R"(custom-comp="Nowhere")"), "The custom component Nowhere has not been found.");
}

TEST_F(ComboboxCustomTest, ADeletedButtonOrPanelLeavesTheRestWorking)
{
    auto box = Custom("");
    // The button goes after the box has been built, so the box must cope with losing something it
    // already listens to.
    delete mPanel->TakeChildWithRelativeBounds("Popup_Item2");
    Press(*box);
    Click(Item(3));
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 3", "set 3 1 notify", "end 3"}))
        << "the other buttons still report";
    EXPECT_TRUE(PanelClosesWithTheTimer(*box)) << "and the panel still closes";

    Press(*box);
    Click(Item(1));
    delete mRoot->TakeChildWithRelativeBounds("Popup");
    mPanel = nullptr;
    // Longer than the 300 ms of the close timer, so the pending tick comes due after the panel has
    // been deleted.
    TestWaits::PumpFor(400);
    EXPECT_EQ(box->GetCustomComponent(), nullptr);
    Press(*box);
    EXPECT_FALSE(box->IsOpen()) << "no panel to open";
}

TEST_F(ComboboxCustomTest, APanelHiddenElsewhereOpensAgainOnTheNextPress)
{
    auto box = Custom(R"(close-on-click="0")");
    Press(*box);
    mPanel->setVisible(false);
    // The open state follows the panel's real visibility. A separate flag would still say open,
    // and the next press would close instead of open.
    EXPECT_FALSE(box->IsOpen());
    Press(*box);
    EXPECT_TRUE(mPanel->isVisible());
    Click(dynamic_cast<Button&>(*mPanel->FindChild("Popup_Close", false)));
    EXPECT_FALSE(mPanel->isVisible());
    EXPECT_FALSE(box->IsOpen());
}

TEST_F(ComboboxCustomTest, AParentWithoutASizeKeepsTheLayoutCoordinates)
{
    // Dividing 10 by a width of 0 gives no usable fraction, so the pixel coordinates are kept as
    // they are, even after the root gets a size.
    mRoot->setSize(0, 0);
    auto box = Custom(R"(custom-comp-x="10" custom-comp-y="20")");
    Press(*box);
    EXPECT_EQ(mPanel->getPosition(), juce::Point<int>(10, 20)) << "no fraction of a size of 0";
    mPanel->setVisible(false);
    mRoot->setSize(400, 300);
    Press(*box);
    EXPECT_EQ(mPanel->getPosition(), juce::Point<int>(10, 20));

    mRoot->setSize(0, 0);
    EXPECT_NO_THROW(Custom(R"(custom-comp-placement="BOLI")")) << "a placement is not clamped into a size of 0";
}
