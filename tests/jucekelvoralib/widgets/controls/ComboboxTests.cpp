/*
 * Drives a Combobox from its three sides: values coming from the host, slots called by name, and
 * choices made in the menu. The fake model journals each gesture and write, and the recording
 * presenter keeps the menu until the test calls Choose, so a test can look at the state between
 * opening and choosing. The model does not notify the box after a write; tests that need this call
 * OnParamValueChanged themselves. Further tests cover the text shown, icon rows, item heights and
 * which presses open the menu.
 */
#include "ComboboxTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"

using namespace ComboTest;
using ButtonTest::CallSlot;
using ButtonTest::Recorder;

namespace
{
class ComboboxTest : public ComboboxFixture
{
};

// A box whose interface is drawn at a scale, as the editor's OpenGL view sets it.
class ScaledCombobox : public Combobox
{
public:
    using Combobox::Combobox;
    float GetScale() const override { return 1.5f; }
};
} // namespace

TEST_F(ComboboxTest, TheHostValueSelectsTheItemAndOutOfRangeValuesAreLogged)
{
    auto box = Box(R"(param="Four")");
    // Four items split the range into equal bands of 0.25: 0.24 is still item 0, 0.25 is item 1,
    // and 1.0 belongs to the last item rather than to a fifth.
    const std::vector<std::pair<float, int>> cases{{1.0f, 3}, {0.999f, 3}, {0.25f, 1}, {0.0f, 0}, {0.24f, 0}};
    for (const auto& [value, item] : cases)
    {
        HostSets(*box, 4, value);
        EXPECT_EQ(box->GetParamIdxDisplayed(), item) << value;
    }
    // Values outside 0 to 1 are clamped to the first or last item as well as logged.
    HostSets(*box, 4, -0.1f);
    EXPECT_EQ(box->GetParamIdxDisplayed(), 0);
    EXPECT_TRUE(LoggedWith("gui", "Combobox updated to a negative value\n[LOG] ## getName() = c\n"));
    HostSets(*box, 4, 1.2f);
    EXPECT_EQ(box->GetParamIdxDisplayed(), 3);
    EXPECT_TRUE(LoggedWith("gui", "Combobox updated to a > 1 value\n[LOG] ## getName() = c\n"));
    EXPECT_TRUE(LoggedWith("gui", "Combobox.cpp:")) << "the place leads the line";
    EXPECT_TRUE(Writes().empty()) << "a change from the parameter never writes back";
}

TEST_F(ComboboxTest, SwitchToIdxWritesTheItemsValueAndIgnoresIndicesPastTheItems)
{
    auto three = Box(R"(param="Osc")");
    Recorder recorder;
    recorder.Watch(*three, "ParameterValueChangedWithParamId");
    // The value written is the index divided by the item count less one: 2 / 2 = 1.
    CallSlot<void(int)>(*three, "SwitchToIdx", 2);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 3", "set 3 1 notify", "end 3"})) << "an edit of its own";
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ParameterValueChangedWithParamId 3 1"}));
    CallSlot<void(int)>(*three, "SwitchToIdx", 7);
    CallSlot<void(int)>(*three, "SwitchToIdx", -1);
    EXPECT_TRUE(Writes().empty()) << "3.5 or -0.5 would reach the host";
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_TRUE(LoggedWith("gui", "index 7 out of the items of combobox c ignored"));

    // With one item the count less one is 0, so the division cannot be used and the value must
    // come out as 0. The parameter starts at 0.5 to make that 0 a real change, since an unchanged
    // value is not written unless forced.
    auto one = Box(R"(param="One")");
    mModel.Param(1).mValue = 0.5f;
    CallSlot<void(int)>(*one, "SwitchToIdx", 0);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 1", "set 1 0 notify", "end 1"}));
}

TEST_F(ComboboxTest, EveryVoiceTheBoxWritesIsInsideAGestureOfItsOwn)
{
    // Two voices bound to the box, as a rebinding layout gives them, both told.
    auto box = Box(R"(param="Osc")");
    box->ClearControlledParams();
    box->Init({3, 4});
    box->SelectParamIdx(0);
    CallSlot<void()>(*box, "Parameter_NotifyAll");
    mModel.mJournal.clear();
    // Both gestures open before the first write and close after the last. Both voices get the same
    // value, 2 / 2 = 1 from the three items of Osc, although index 2 of the four items in Four
    // would be 2 / 3.
    CallSlot<void(int)>(*box, "SwitchToIdx", 2);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 3", "begin 4", "set 3 1 notify", "set 4 1 notify", "end 3",
                                                  "end 4"}));
    CallSlot<void(double)>(*box, "SetParamValue", 0.0);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 3", "begin 4", "set 3 0 notify", "set 4 0 notify", "end 3",
                                                  "end 4"}))
        << "a value set through the slot";
}

TEST_F(ComboboxTest, ChoosingTheCurrentItemWritesOnlyWhenForced)
{
    // Value 0.5 is already Square, which is row 2. Without the force attribute the choice still
    // opens and closes a gesture, but no set lies between the two.
    for (const bool force : {false, true})
    {
        SCOPED_TRACE(force);
        auto box = Box(std::string(R"(param="Osc" force-notify-param=")") + (force ? "1" : "0") + "\"");
        HostSets(*box, 3, 0.5f);
        box->OpenDropDown();
        mPresenter->Choose(2);
        const std::vector<std::string> expected =
            force ? std::vector<std::string>{"begin 3", "set 3 0.5 notify", "end 3"}
                  : std::vector<std::string>{"begin 3", "end 3"};
        EXPECT_EQ(Writes(), expected);
    }
}

TEST_F(ComboboxTest, TheShownTextFollowsDefaultTextLimitsAndCustomTexts)
{
    auto fixed = Box(R"(param="Osc" default-text="Menu")");
    Recorder recorder;
    recorder.Watch(*fixed, "SwitchIdx");
    // The default text hides the item's name, yet SwitchIdx must still report the new index.
    HostSets(*fixed, 3, 1.0f);
    EXPECT_EQ(fixed->GetText(), "Menu");
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"SwitchIdx 2"}));

    // In UTF-8 the first letter of the second item takes two bytes, so three characters are four
    // bytes here; a cut by bytes would give a shorter text.
    mModel.Param(3).mItems = {"Sawtooth", "Ñandú", "Tri"};
    auto cut = Box(R"(param="Osc" nb-char-max="3")");
    HostSets(*cut, 3, 0.0f);
    EXPECT_EQ(cut->GetText(), "Saw");
    HostSets(*cut, 3, 0.5f);
    EXPECT_EQ(cut->GetText(), "Ñan") << "characters, not bytes";
    auto unlimited = Box(R"(param="Osc" nb-char-max="-5")");
    HostSets(*unlimited, 3, 0.0f);
    EXPECT_EQ(unlimited->GetText(), "Sawtooth") << "any negative limit is none";

    mModel.Param(3).mItems = {"Saw", "Square", "Triangle"};
    auto renamed = Box(R"(param="Osc")");
    Recorder switches;
    switches.Watch(*renamed, "SwitchIdx");
    // Item 0 is the current one, so renaming it changes the shown text at once and sends SwitchIdx
    // again with the same index. The menu opened below uses the new name too.
    CallSlot<void(const std::string&, int)>(*renamed, "SetItemText", std::string("Init"), 0);
    EXPECT_EQ(renamed->GetText(), "Init");
    EXPECT_EQ(switches.Take(), (std::vector<std::string>{"SwitchIdx 0"}));
    renamed->OpenDropDown();
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"header Osc", "1 Init ticked", "2 Square", "3 Triangle"}));
}

TEST_F(ComboboxTest, TextChangedCarriesTheItemTextWhileTheDefaultTextShows)
{
    auto box = Box(R"(param="Osc" default-text="Menu")");
    std::vector<std::string> texts;
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(box->GetSignal("TextChanged", entry));
    // The entry holds the signal type-erased, so the cast must name its exact pointer type;
    // boost::any_cast throws on any other.
    boost::any_cast<UI::SignalOf<UI::e_void_string>*>(entry.object)->connect([&](const std::string& text) {
        texts.push_back(text);
    });
    HostSets(*box, 3, 0.5f);
    EXPECT_EQ(texts, std::vector<std::string>{"Square"});
}

TEST_F(ComboboxTest, TheMenuShowsHeaderTicksAndGreysAndAppliesTheChoiceLater)
{
    // Saw is both current and listed as disabled, which sets the two rules against each other: the
    // tick wins, and only Triangle is greyed.
    auto box = Box(R"(param="Osc" disable-elements="Saw,Triangle")");
    HostSets(*box, 3, 0.0f);
    box->OpenDropDown();
    EXPECT_EQ(mPresenter->mTarget, box.get());
    EXPECT_EQ(mPresenter->Rows(),
              (std::vector<std::string>{"header Osc", "1 Saw ticked", "2 Square", "3 Triangle disabled"}))
        << "the current item is never greyed";
    // Without an item-height attribute both options stay 0.
    EXPECT_EQ(mPresenter->mOptions.mMaximumColumns, 0);
    EXPECT_EQ(mPresenter->mOptions.mStandardItemHeight, 0);

    auto named = Box(R"(param="Osc" header-name="Mode")");
    named->OpenDropDown();
    EXPECT_EQ(mPresenter->Rows().front(), "header Mode");
    auto bare = Box(R"(param="Osc" header="0")");
    bare->OpenDropDown();
    EXPECT_EQ(mPresenter->Rows().front(), "1 Saw ticked");
}

TEST_F(ComboboxTest, AChoiceInASubMenuWritesAndReportsItsPosition)
{
    // Numbering runs on into the submenu: the main menu has rows 1 to 3, More has 4 and 5.
    // Choosing 5 means item 4, so the value is 4 / 4 = 1 and ClickOnItem carries the zero-based 4.
    auto box = BoxWithChildren(R"(param="Five" display-order="0_1_2")",
                               R"(<submenu title="More" display-order="3_4"/>)");
    Recorder recorder;
    recorder.Watch(*box, "ClickOnItem");
    std::vector<std::string> strings;
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(box->GetSignal("ClickOnItemString", entry));
    boost::any_cast<UI::SignalOf<UI::e_void_string>*>(entry.object)->connect([&](const std::string& text) {
        strings.push_back(text);
    });
    box->OpenDropDown();
    EXPECT_TRUE(Writes().empty()) << "nothing happens before the choice comes back";
    mPresenter->Choose(5);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 5", "set 5 1 notify", "end 5"}));
    // The box learns the new value only here, after the click signals have gone out; this is why
    // the recorded string is still the old item's.
    box->OnParamValueChanged(5);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ClickOnItem 4"}));
    EXPECT_EQ(strings, std::vector<std::string>{"Saw"}) << "the text the box showed when the signal went";

    box->OpenDropDown();
    EXPECT_EQ(mPresenter->Rows().back(), "  5 Noise ticked");
    // 0 is the result that stands for no choice, which is why row numbers start at 1.
    mPresenter->Choose(0);
    EXPECT_TRUE(Writes().empty()) << "a dismissed menu changes nothing";
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(ComboboxTest, AnItemHeightGivesOneColumnOfScaledRows)
{
    const UITest::Xml element(R"(<combobox param="Osc" item-height="20"/>)");
    // Built by hand because MakeBox's snippet helpers create a plain Combobox; the attributes,
    // presenter and bounds have to be given here instead.
    ScaledCombobox box("c", mBuilder.get(), 3);
    box.SetComboboxAttributes(element.Root(), Shared(),
                              UI::ParametersAttributes::ReadMultiParam(element.Root(), "c", Shared()), &mMidi);
    box.SetMenuPresenter(mPresenter);
    box.setBounds(0, 0, 40, 20);
    box.OpenDropDown();
    EXPECT_EQ(mPresenter->mOptions.mMaximumColumns, 1);
    // 20 from the layout times the scale of 1.5.
    EXPECT_EQ(mPresenter->mOptions.mStandardItemHeight, 30);
}

TEST_F(ComboboxTest, TheItemHeightRatioWaitsForALaidOutHeight)
{
    const UITest::Xml element(R"(<combobox param="Osc" uses-icon="1" item-height="20"/>)");
    Combobox box("c", mBuilder.get(), 3);
    box.SetComboboxAttributes(element.Root(), Shared(),
                              UI::ParametersAttributes::ReadMultiParam(element.Root(), "c", Shared()), &mMidi);
    box.SetMenuPresenter(mPresenter);
    // The box has no bounds yet, so its height is 0 and the ratio has to keep its neutral value.
    box.UpdateAfterChildrenLoading();
    EXPECT_FLOAT_EQ(box.GetItemHeightRatio(), 1.0f) << "no division by a height of 0";
    box.setBounds(0, 0, 40, 40);
    // By the time the menu is open the ratio is 20 / 40 = 0.5, and the row height is that share of
    // the box: 0.5 * 40 = 20.
    box.OpenDropDown();
    EXPECT_FLOAT_EQ(box.GetItemHeightRatio(), 0.5f);
    EXPECT_EQ(mPresenter->mItems.back().mCustomHeight, 20);
}

TEST_F(ComboboxTest, IconRowsShowTheCurrentItemInTheActiveColourAndNothingGreyed)
{
    auto box = Box(R"(param="Osc" uses-icon="1" bg-active-color="FF00FF00" disable-elements="Square")");
    HostSets(*box, 3, 0.5f);
    box->OpenDropDown();
    EXPECT_EQ(mPresenter->Rows(),
              (std::vector<std::string>{"header Osc", "1 Saw custom", "2 Square custom", "3 Triangle custom"}));
    // Index 0 is the header, so index 2 is Square, the current item. Its row takes the size of the
    // box.
    const SMenuItem& current = mPresenter->mItems[2];
    ASSERT_NE(current.mCustomComponent, nullptr);
    EXPECT_EQ(current.mCustomWidth, 40);
    EXPECT_EQ(current.mCustomHeight, 20);
    juce::Image row = current.mCustomComponent->createComponentSnapshot({0, 0, 40, 20}, true, 1.0f);
    EXPECT_EQ(row.getPixelAt(1, 1).getARGB(), 0xFF00FF00u);

    // The rows outlive the box until the menu's callback has run.
    juce::Component* other = mPresenter->mItems[1].mCustomComponent;
    // The SafePointer turns null when the component is deleted, so it can tell a live row from a
    // dead one without touching freed memory.
    juce::Component::SafePointer<juce::Component> alive(other);
    // The box goes while its menu is still open. The row must survive this and be released only
    // once Choose has run the callback.
    box.reset();
    EXPECT_NE(alive.getComponent(), nullptr);
    mPresenter->Choose(1);
    EXPECT_EQ(alive.getComponent(), nullptr);
    EXPECT_TRUE(Writes().empty()) << "a box deleted before the choice applies nothing";
}

TEST_F(ComboboxTest, APressOpensTheMenuUnlessLearnModeTakesIt)
{
    auto box = Box(R"(param="Osc")");
    Press(*box);
    EXPECT_EQ(mPresenter->mShowCount, 1);

    // From here the count must stay at 1: neither the learn presses, nor the box with show-popup
    // off, nor the box without a parameter may open another menu.
    Assignable(*box).SetMidiLearnMode(true);
    Press(*box, ButtonTest::RightButton());
    Press(*box, ButtonTest::CtrlLeftButton());
    EXPECT_EQ(mPresenter->mShowCount, 1) << "learn mode takes the press";
    // The journal was last cleared when the box was built, so it covers the ordinary first press
    // as well as the two learn presses.
    EXPECT_EQ(mModel.mJournal, (std::vector<std::string>{"select 3 0", "unselect 3 0", "unselect 3 0"}));

    auto hidden = Box(R"(param="Osc" show-popup="0")");
    Press(*hidden);
    EXPECT_EQ(mPresenter->mShowCount, 1);

    auto orphan = Box(R"(param="Osc")");
    // With no controlled parameter left, a press is logged and opens nothing.
    orphan->ClearControlledParams();
    Press(*orphan);
    EXPECT_EQ(mPresenter->mShowCount, 1);
    EXPECT_TRUE(LoggedWith("parameters", "invalid controller for param 3"));
}

TEST_F(ComboboxTest, ANonDiscreteParameterIsRefused)
{
    // Level has an empty item list, so building the box throws. Only a phrase is searched for, as
    // the message holds more than that.
    const std::string text = Failure(R"(param="Level")");
    EXPECT_NE(text.find("should be discrete but isn't"), std::string::npos) << text;
}
