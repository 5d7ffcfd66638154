/*
 * Drives the manager that assigns voices to groups, from clicks on its selectors and edit buttons
 * to the parameters, preset values and signals that result. The fixture registers named widgets,
 * and Make builds a manager over the first three voices, loads it and clears the writes and
 * signals recorded so far. A click on a selector opens a popup in the recording presenter, and
 * Choose plays the answer. The write comes back through the model to the selector's shown item,
 * which the manager reads as the voice's group. The tests compare text logs of these effects.
 */
#include "../Preset/PresetManagerTestSupport.h"
#include "ActionsTestSupport.h"
#include "FakeParamModel.h"
#include "RecordingCombobox.h"
#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/actions/links/GroupVoiceManager.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

namespace DispatchersTest
{
namespace GroupVoiceFile
{
// Parameter 60 holds the edited group, and voice i has its group on kEdited + 1 + i: voice 1 is on
// 62.
constexpr uint32_t kEdited = 60;

// A group selector bound to its voice's group parameter: it shows the parameter's item.
class GroupSelector : public RecordingCombobox, public IViewControlled
{
public:
    GroupSelector(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId)
        : RecordingCombobox(name, 4), IViewControlled(generator, paramId, this)
    {
    }
    // The manager takes a voice's group from mShown, so this line is how a parameter change
    // reaches it.
    void OnParamValueChanged(uint32_t paramId) override { mShown = GetParamController(paramId)->GetItemIndex(); }
};

class GroupVoiceTest : public ParamActionTest
{
protected:
    GroupVoiceTest()
    {
        const std::vector<std::string> groups{"1", "2", "3", "4"};
        for (uint32_t id = kEdited; id <= kEdited + 4; ++id)
            mModel.mParams[id] = {"Group" + std::to_string(id), groups, 0.0f, false, {}};
        for (int i = 0; i < 5; ++i)
        {
            mSelectors.push_back(std::make_unique<GroupSelector>("c" + std::to_string(i), &mBuilder, kEdited + 1 + i));
            mButtons.push_back(std::make_unique<Button>("e" + std::to_string(i), true));
            Shared().mComponents["c" + std::to_string(i)] = mSelectors.back().get();
            Shared().mComponents["e" + std::to_string(i)] = mButtons.back().get();
        }
        mPresets.mWrapper->mParams.clear();
        // The same name under PROG1_ and PROG2_ stands for one setting in the first and second
        // group. The values differ, so a copy from one to the other can be seen.
        mPresets.mWrapper->Add("PROG1_Cutoff", 0, 0, 0.1f);
        mPresets.mWrapper->Add("PROG2_Cutoff", 0, 1, 0.2f);
        JuceKelvoraLib::PresetData multi;
        multi.mId = PresetManagerTest::MakeId("Split", 7, 1);
        multi.mSlotIds = {PresetManagerTest::MakeId("Upper", 7), PresetManagerTest::MakeId("Lower", 7)};
        mPresets.Take(multi);
    }

    std::string Element(int voices) const
    {
        // The voice count may be a product: 2*2 allows four children, and Element(5) is used to go
        // past it.
        std::string element = R"(<groupvoicemanager nb-voices="2*2" param="60">)";
        for (int i = 0; i < voices; ++i)
            element += "<children group_component=\"c" + std::to_string(i) + "\" edit_component=\"e" +
                       std::to_string(i) + "\"/>";
        return element + "</groupvoicemanager>";
    }

    // Voices in groups 0, 0, 2; group 0 edited.
    std::unique_ptr<GroupVoiceManager> Make(JuceKelvoraLib::IPresetManager* presets = nullptr)
    {
        for (int i = 0; i < 3; ++i)
            mModel.ChangeItem(kEdited + 1 + i, i == 2 ? 2 : 0);
        UITest::Xml xml(Element(3));
        std::unique_ptr<GroupVoiceManager> manager(
            GroupVoiceManager::Create(xml.Root(), "gvm", presets != nullptr ? presets : &mPresets, Shared()));
        manager->SetMenuPresenter(mPresenter);
        EXPECT_TRUE(SignalConnector(manager.get(), &mOut).Connect("CurrentEditedGroupChanged", "int"));
        // The signal is connected before loading; what was sent or written up to here is then
        // thrown away by the two Take calls.
        manager->onAllGUILoaded();
        mModel.TakeWrites();
        TakeCalls();
        return manager;
    }

    void Click(GroupVoiceManager& manager, juce::Component& component)
    {
        manager.onSmartComponentClicked(dynamic_cast<SmartComponent*>(&component),
                                        ::ActionTest::MouseWith(component, ::ActionTest::kLeft));
    }

    // "1" for each lit edit button of the first three voices.
    std::string Lit() const
    {
        std::string bits;
        for (int i = 0; i < 3; ++i)
            bits += mButtons[static_cast<size_t>(i)]->GetToggleState() ? '1' : '0';
        return bits;
    }

    PresetManagerTest::TestManager mPresets;
    // Shared with the manager, so a popup can still be answered after the manager has gone.
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
    std::vector<std::unique_ptr<GroupSelector>> mSelectors;
    std::vector<std::unique_ptr<Button>> mButtons;
    RecordingTarget& mOut = Target("out");
};

TEST_F(GroupVoiceTest, ThePopupOffersTheGroupsInUseAndANewOne)
{
    auto manager = Make();
    EXPECT_EQ(Lit(), "110");
    Click(*manager, *mSelectors[1]);
    // Row ids are the group index plus one, 0 and 2 giving 1 and 3; unused groups are left out.
    // The row for a new group takes the id after the last of the four, 4 + 1 = 5.
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"header Assign To", "1 G1", "3 G3", "separator",
                                                             "5 Create New group"}));
    EXPECT_EQ(mPresenter->mTarget, mSelectors[1].get());
}

TEST_F(GroupVoiceTest, ANewGroupIsACopyOfTheEditedGroup)
{
    auto manager = Make();
    mPresets.mWrapper->Set("PROG1_Cutoff", 0.66f);
    Click(*manager, *mSelectors[1]);
    // The voices use indexes 0 and 2, so the first free one is 1. The PROG1_ value is copied to
    // PROG2_, with a loading and a loaded mark recorded, and parameter 62 gets 1 / 3 = 0.333333.
    mPresenter->Choose(5);
    EXPECT_EQ(mPresets.mWrapper->Value("PROG2_Cutoff"), 0.66f);
    EXPECT_EQ(mPresets.mCalls, (std::vector<std::string>{"loading 0", "loaded 0"}));
    EXPECT_EQ(mModel.TakeWrites(), (std::vector<std::string>{"set 62 0.333333 notify"}));
    // The new group becomes the edited one, so voice 1 alone is lit.
    EXPECT_EQ(manager->GetCurrentEditedGroup(), 1);
    EXPECT_EQ(Lit(), "010");
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(1)"}));
}

TEST_F(GroupVoiceTest, ChoosingAGroupInUseAssignsTheVoice)
{
    auto manager = Make();
    Click(*manager, *mSelectors[0]);
    // Row 3 is group index 2, so parameter 61 gets 2 / 3 = 0.666667. The edited group follows the
    // voice, which lights voices 0 and 2, and no loading mark is made.
    mPresenter->Choose(3);
    EXPECT_EQ(mModel.TakeWrites(), (std::vector<std::string>{"set 61 0.666667 notify"}));
    EXPECT_EQ(Lit(), "101");
    EXPECT_TRUE(mPresets.mCalls.empty());
    Click(*manager, *mSelectors[0]);
    mPresenter->Choose(0);
    EXPECT_TRUE(mModel.TakeWrites().empty()) << "dismissed";
}

TEST_F(GroupVoiceTest, AChoiceWritesTheVoicesGroupInsideOneGesture)
{
    auto manager = Make();
    // Make clears the writes and signals but not the host edits.
    mModel.mHostEdits.clear();
    Click(*manager, *mSelectors[0]);
    mPresenter->Choose(3);
    EXPECT_EQ(mModel.mHostEdits, (std::vector<std::string>{"begin 61", "perform 61", "end 61"}));
}

TEST_F(GroupVoiceTest, EveryPopupChoiceIsSignalledAsAnEditOfTheSelector)
{
    auto manager = Make();
    ASSERT_TRUE(SignalConnector(mSelectors[1].get(), &mOut).Connect("ParameterValueChangedWithParamId", "int_float"));
    // The target also hears the edited group as out.int, so only the calls with an int and a float
    // are kept. Taking the calls empties the log for the next choice.
    const auto choices = [this] {
        Calls heard;
        for (const std::string& call : TakeCalls())
            if (call.rfind("out.int_float", 0) == 0)
                heard.push_back(call);
        return heard;
    };
    Click(*manager, *mSelectors[1]);
    mPresenter->Choose(3);
    EXPECT_EQ(choices(), (Calls{"out.int_float(62,0.666667)"})) << "group 3 of 4";
    Click(*manager, *mSelectors[1]);
    // Voice 1 is in group index 2 after the first choice, so indexes 0 and 2 are in use and 1 is
    // the first free one.
    mPresenter->Choose(5);
    EXPECT_EQ(choices(), (Calls{"out.int_float(62,0.333333)"})) << "the new group is group 2";
    Click(*manager, *mSelectors[1]);
    mPresenter->Choose(0);
    EXPECT_TRUE(choices().empty()) << "dismissed";
}

TEST_F(GroupVoiceTest, WithEveryGroupInUseThereIsNoNewGroup)
{
    for (int i = 0; i < 4; ++i)
        mModel.ChangeItem(kEdited + 1 + i, i);
    UITest::Xml xml(Element(4));
    // Built by hand because Make fixes the voices at three. With one voice in each of the four
    // groups nothing is free, so the separator and the row for a new group both drop out.
    std::unique_ptr<GroupVoiceManager> manager(GroupVoiceManager::Create(xml.Root(), "gvm", &mPresets, Shared()));
    manager->SetMenuPresenter(mPresenter);
    Click(*manager, *mSelectors[3]);
    EXPECT_EQ(mPresenter->Rows(), (std::vector<std::string>{"header Assign To", "1 G1", "2 G2", "3 G3", "4 G4"}));
}

TEST_F(GroupVoiceTest, AGroupOutOfRangeCountsAsTheFirst)
{
    auto manager = Make();
    // Written straight into the selector, since a parameter of four items could not produce a 7.
    mSelectors[2]->mShown = 7;
    EXPECT_EQ(manager->GetVoiceGroupIdx(2), 0);
    EXPECT_EQ(manager->GetVoiceGroupIdx(9), 0);
    const std::vector<std::string> errors = LoggedTexts("parameters", "error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("GroupVoiceManager : Invalid Value for GroupID recorded for combobox c2 : 7"),
              std::string::npos);
    EXPECT_NE(errors[1].find("GroupVoiceManager : Invalid Voice Idx : 9"), std::string::npos);
}

TEST_F(GroupVoiceTest, TheEditedGroupParameterAndTheEditButtons)
{
    auto manager = Make();
    // Group 0 is edited since Make, so setting it again changes nothing and stays silent.
    mModel.ChangeItem(kEdited, 0);
    EXPECT_TRUE(TakeCalls().empty()) << "the group edited already";
    mModel.ChangeItem(kEdited, 2);
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(2)"}));
    EXPECT_EQ(Lit(), "001");
    Click(*manager, *mButtons[0]);
    EXPECT_EQ(Lit(), "110");
    // Group 0 is already edited after the button click, yet the slot signals it again, which is
    // the second out.int(0) below; the repeated parameter value above did not.
    Invoke<e_void_void>(*manager, "EditGroup1");
    EXPECT_EQ(TakeCalls(), (Calls{"out.int(0)", "out.int(0)"}));
}

TEST_F(GroupVoiceTest, WithoutAParameterWrapperTheSlotIsNeverMarked)
{
    // Built without the wrapper that holds the preset values, so there is nothing to copy: the
    // choice ends in one logged error, with no mark and no write.
    PresetManagerTest::TestManager bare(false);
    auto manager = Make(&bare);
    Click(*manager, *mSelectors[1]);
    mPresenter->Choose(5);
    EXPECT_TRUE(bare.mCalls.empty());
    EXPECT_TRUE(mModel.TakeWrites().empty());
    ASSERT_EQ(LoggedTexts("gui", "error").size(), 1u);
    EXPECT_NE(LoggedTexts("gui", "error")[0].find("You need to define a mPresetParamWrapper"), std::string::npos);
}

TEST_F(GroupVoiceTest, AnAnswerAfterTheEditorWentDoesNothing)
{
    auto manager = Make();
    Click(*manager, *mSelectors[1]);
    // The popup is still open in the presenter when the manager is destroyed, and its answer must
    // write nothing.
    manager.reset();
    mPresenter->Choose(3);
    // The manager is a temporary that dies at the end of this statement; the selector the popup
    // belongs to goes next, so the second answer finds neither.
    Click(*Make(), *mSelectors[1]);
    mSelectors[1].reset();
    mPresenter->Choose(3);
    EXPECT_TRUE(mModel.TakeWrites().empty());
}

TEST_F(GroupVoiceTest, BuildErrors)
{
    const auto refusal = [this](const std::string& element) {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] {
            UITest::Xml xml(element);
            delete GroupVoiceManager::Create(xml.Root(), "gvm", &mPresets, Shared());
        }));
    };
    EXPECT_EQ(refusal(Element(5)), "Too many children [5] for component gvm_Listener[Max=4]");
    EXPECT_EQ(refusal(R"(<groupvoicemanager nb-voices="4" param="60"><children group_component="e0" edit_component="e1"/></groupvoicemanager>)"),
              "Child component e0 should be a combobox for GroupVoiceManager gvm");
    EXPECT_EQ(refusal(R"(<groupvoicemanager nb-voices="4" param="60"><children group_component="c0" edit_component="c1"/></groupvoicemanager>)"),
              "Child component c1 should be a button for GroupVoiceManager gvm");
    EXPECT_EQ(refusal(R"(<groupvoicemanager nb-voices="4" param="60"><children group_component="x" edit_component="e1"/></groupvoicemanager>)"),
              "Child component x not found for GroupVoiceManager gvm");
}

TEST_F(GroupVoiceTest, ADeletedVoiceWidgetLeavesNoRegistrationBehind)
{
    auto manager = Make();
    // Kept as an address to search for in the listener lists; the object is freed before they are
    // asked.
    const GroupVoiceManager* gone = manager.get();
    // Losing one button makes the manager drop the record of voice 1 as well: a click on its
    // selector, which still lives, opens no popup.
    mButtons[0].reset();
    Click(*manager, *mSelectors[1]);
    EXPECT_TRUE(mPresenter->Rows().empty()) << "the records are forgotten";
    manager.reset();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(mSelectors[i]->HasListener(const_cast<GroupVoiceManager*>(gone))) << i;
        if (mButtons[i] != nullptr)
            EXPECT_FALSE(mButtons[i]->HasListener(const_cast<GroupVoiceManager*>(gone))) << i;
    }
}

TEST_F(GroupVoiceTest, ChildrenAndTheGroupEditSlot)
{
    // Voices 5 ... 8 join the five of the fixture.
    for (int i = 5; i < 9; ++i)
    {
        mModel.mParams[kEdited + 1 + static_cast<uint32_t>(i)] = {"Group" + std::to_string(i), {"1", "2"}, 0.0f, false, {}};
        mSelectors.push_back(std::make_unique<GroupSelector>("c" + std::to_string(i), &mBuilder,
                                                             kEdited + 1 + static_cast<uint32_t>(i)));
        mButtons.push_back(std::make_unique<Button>("e" + std::to_string(i), true));
        Shared().mComponents["c" + std::to_string(i)] = mSelectors.back().get();
        Shared().mComponents["e" + std::to_string(i)] = mButtons.back().get();
    }
    Shared().mComponents["S"] = &Component("S");
    std::string nine = R"(<groupvoicemanager nb-voices="8" param="60">)";
    for (int i = 0; i < 9; ++i)
        nine += "<children group_component=\"c" + std::to_string(i) + "\" edit_component=\"e" + std::to_string(i) + "\"/>";
    nine += "</groupvoicemanager>";
    const struct
    {
        const char* mName;
        std::string mElement;
        std::string mError;
    } cases[] = {
        {"no records", R"(<groupvoicemanager nb-voices="8" param="60"/>)", ""},
        {"slider as edit button",
         R"(<groupvoicemanager nb-voices="8" param="60"><children group_component="c0" edit_component="S"/></groupvoicemanager>)",
         "Child component S should be a button for GroupVoiceManager G"},
        {"nine for eight", nine, "Too many children [9] for component G_Listener[Max=8]"},
    };
    for (const auto& test : cases)
    {
        UITest::Xml xml(test.mElement);
        std::unique_ptr<GroupVoiceManager> manager;
        const std::string error = UITest::MessageOf(UITest::ThrownText<CException>(
            [&] { manager.reset(GroupVoiceManager::Create(xml.Root(), "G", &mPresets, Shared())); }));
        if (!test.mError.empty())
        {
            EXPECT_EQ(error, test.mError) << test.mName;
            continue;
        }
        ASSERT_NE(manager, nullptr) << test.mName << ": " << error;
        ASSERT_TRUE(SignalConnector(manager.get(), &mOut).Connect("CurrentEditedGroupChanged", "int"));
        // Counted before the slot is called, because the log keeps notices from earlier steps.
        const size_t notices = LoggedTexts("gui", "notice").size();
        TakeCalls();
        // Without a voice there is no group to edit, so the slot reports -1 and still logs its
        // change.
        Invoke<e_void_void>(*manager, "EditGroup1");
        EXPECT_EQ(TakeCalls(), (Calls{"out.int(-1)"})) << test.mName;
        const std::vector<std::string> logged = LoggedTexts("gui", "notice");
        ASSERT_EQ(logged.size(), notices + 1) << test.mName;
        EXPECT_NE(logged.back().find("GroupVoiceManager : GroupChanged "), std::string::npos) << logged.back();
    }

    // The refused build leaves no listener behind on the eight voices that joined: their
    // clicks reach only a listener that lives.
    struct ClickSeen : ISmartComponentListener
    {
        ClickSeen() : ISmartComponentListener("seen") {}
        void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override { ++mClicks; }
        int mClicks = 0;
    } seen;
    TakeCalls();
    for (size_t i = 0; i < 8; ++i)
        for (SmartComponent* component : {static_cast<SmartComponent*>(mButtons[i].get()),
                                          static_cast<SmartComponent*>(mSelectors[i].get())})
        {
            component->setSize(20, 20);
            // The listener is a local while the widgets belong to the fixture, so it is taken off
            // each widget again before the next one.
            component->AddListener(&seen);
            component->mouseDown(::ActionTest::MouseWith(*component, ::ActionTest::kLeft));
            component->mouseUp(::ActionTest::MouseWith(*component, ::ActionTest::kLeft));
            component->RemoveListener(&seen);
        }
    // Eight voices with two widgets each give 16. It shows that the clicks were delivered, without
    // which the empty log below would prove nothing.
    EXPECT_EQ(seen.mClicks, 16);
    EXPECT_TRUE(TakeCalls().empty());
}
} // namespace GroupVoiceFile
} // namespace DispatchersTest
