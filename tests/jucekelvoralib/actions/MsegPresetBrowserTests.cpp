/*
 * Exercises a strip that shows preset buttons in a smaller or equal number of slots, scrolls them
 * and loads a preset as one undoable step. The fixture assembles the strip from named child
 * components and links it to a manager of parameter 40. The tests write the preset files first,
 * then call Strip and then Init, which refuses a strip whose buttons do not match the factory
 * presets. Clicks go directly to the strip's handler, and their effect is read from the children,
 * the parameter value, the undo history and the PresetLoaded signal.
 */
#include "LocalPresetBrowserTestSupport.h"

#include "jucekelvoralib/src/widgets/localpresets/MsegPresetBrowser.h"

namespace LocalPresetTest
{
namespace
{
using JuceKelvoraLib::MsegPresetBrowser;

// Index of the parameter that selects the target. The layouts below spell it out as param="48", so
// the two must be changed together.
constexpr uint32_t kTarget = 48;

class MsegPresetBrowserTest : public LocalPresetBrowserTestBase
{
protected:
    // The value is normalised over the four items: 1/3 of the 3 steps is item 1, b. A value of 0
    // gives item 0, for which a load is refused.
    void SetUp() override
    {
        LocalPresetBrowserTestBase::SetUp();
        // Items a ... d: item 1 chooses target 0.
        Model().mParams[kTarget] = {"Target", {"a", "b", "c", "d"}, 1.0f / 3.0f, false, {}};
    }
    void TearDown() override
    {
        // The strip was created from the shared data of the base fixture, so it goes before that
        // fixture is torn down.
        mStrip.reset();
        LocalPresetBrowserTestBase::TearDown();
    }
    // Factory presets P0 ... P(n-1) setting entry 0 to 0.0 ... 0.(n-1).
    void Presets(size_t count)
    {
        std::vector<std::string> names;
        for (size_t n = 0; n < count; ++n)
            names.push_back("P" + std::to_string(n));
        Factory(names);
    }
    // The strip of these buttons and slots (slot n at x 50 n), adopted by a manager of 40.
    MsegPresetBrowser& Strip(size_t buttons, size_t slots, const std::string& attributes = R"(scroll-step="4")",
                             bool withScrolls = true)
    {
        UITest::Xml xml(R"(<msegpresetbrowser param="48" )" + attributes + "/>");
        mStrip.reset(MsegPresetBrowser::Create(xml.Root(), "Strip", Shared()));
        mStrip->setSize(400, 40);
        // A child's name is the strip's name, an underscore and the part's name. Child() builds
        // the same name to find it again.
        auto add = [&](const std::string& name, juce::Rectangle<int> bounds) {
            auto* child = new SmartComponent("Strip_" + name);
            child->setBounds(bounds);
            mStrip->AddChildWithRelativeBounds(child);
            return child;
        };
        if (withScrolls)
        {
            add("ScrollLeft", {0, 0, 10, 10});
            add("ScrollRight", {390, 0, 10, 10});
        }
        for (size_t n = 1; n <= slots; ++n)
            add("Slot" + std::to_string(n), {static_cast<int>(50 * n), 5, 40, 30});
        // The buttons start as 5 by 5 boxes at the origin, unlike any slot, so bounds equal to a
        // slot's prove that the strip has placed them.
        for (size_t n = 1; n <= buttons; ++n)
            add("Preset" + std::to_string(n), {0, 0, 5, 5});
        mStrip->UpdateAfterChildrenLoading();
        // Must come before Make, whose handler attribute refers to the strip by this title.
        Shared().mComponents["Strip"] = mStrip.get();
        Make(Params({40}), R"(handler="Strip")");
        // The test passes on the value by hand. Tests that change the target in the model have to
        // repeat this call.
        mStrip->OnParamValueChanged(kTarget);
        return *mStrip;
    }
    void Init() { mStrip->InitAfterAllGUILoaded(mRoot.get()); }
    SmartComponent* Child(const std::string& name) { return mStrip->FindOptionalChild("Strip_" + name, false); }
    void Click(const std::string& name) { mStrip->onSmartComponentClicked(Child(name), PressAt(*Child(name), 1, 1)); }
    // "left right" as enabled (1) or not (0), then the first shown.
    std::string State()
    {
        // The first shown is counted from 0: "11 4" means that both buttons are enabled and
        // Preset5 is in the first slot.
        return std::to_string(Child("ScrollLeft")->isEnabled()) + std::to_string(Child("ScrollRight")->isEnabled()) +
               " " + std::to_string(mStrip->GetFirstShown());
    }
    // Counts the emissions in mLoaded. The cast throws if the signal is of another type than void.
    int ListenLoaded()
    {
        DeclarativeUI::SignalSlotEntry entry;
        EXPECT_TRUE(mStrip->GetSignal("PresetLoaded", entry));
        boost::any_cast<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>*>(entry.object)->connect([this] {
            ++mLoaded;
        });
        return 0;
    }
    std::string HistoryTop() const
    {
        // Describes the step the history currently stands on, so after a load it is the newest
        // one.
        return mRig.mHistory.GetTransactionDescription(static_cast<unsigned>(mRig.mHistory.GetCurrentTransactionNumber()));
    }

    std::unique_ptr<MsegPresetBrowser> mStrip;
    int mLoaded = 0;
};

// Ten buttons in four slots leave 10 - 4 = 6 as the last offset. Steps of 4 go 0, 4, then 8 cut to
// 6. Back they go 6, 2, then -2 cut to 0.
TEST_F(MsegPresetBrowserTest, TheScrollButtonsStepAndStopAtBothEnds)
{
    Presets(10);
    Strip(10, 4);
    Init();
    EXPECT_EQ(State(), "01 0");
    Click("ScrollRight");
    EXPECT_EQ(State(), "11 4");
    // At offset 4, button n belongs in slot n - 4, so Preset5 to Preset8 fill the four slots. The
    // neighbours on both sides must be hidden.
    for (size_t n = 5; n <= 8; ++n)
    {
        EXPECT_TRUE(Child("Preset" + std::to_string(n))->isVisible()) << n;
        EXPECT_EQ(Child("Preset" + std::to_string(n))->getBounds(), Child("Slot" + std::to_string(n - 4))->getBounds());
    }
    EXPECT_FALSE(Child("Preset1")->isVisible());
    EXPECT_FALSE(Child("Preset9")->isVisible());
    Click("ScrollRight");
    EXPECT_EQ(State(), "10 6") << "stops at the last four";
    Click("ScrollRight");
    EXPECT_EQ(State(), "10 6");
    Click("ScrollLeft");
    EXPECT_EQ(State(), "11 2");
    Click("ScrollLeft");
    EXPECT_EQ(State(), "01 0");
    Click("ScrollLeft");
    EXPECT_EQ(State(), "01 0");
}

TEST_F(MsegPresetBrowserTest, NoMoreButtonsThanSlotsScrollsNowhere)
{
    // Four buttons fit exactly and three leave a slot free. The last offset would then be 3 - 4 =
    // -1, and the strip must stay at 0.
    for (size_t buttons : {4u, 3u})
    {
        // Without this the fourth preset of the first round would remain, and Init would refuse
        // three buttons for four presets.
        fs::remove_all(FactoryFolder());
        Presets(buttons);
        Strip(buttons, 4);
        Init();
        EXPECT_EQ(State(), "00 0") << buttons;
        Click("ScrollRight");
        Click("ScrollLeft");
        EXPECT_EQ(State(), "00 0") << buttons;
        EXPECT_TRUE(Child("Preset" + std::to_string(buttons))->isVisible());
    }
}

TEST_F(MsegPresetBrowserTest, TheBuildRefusesAMissingPartOrACountMismatch)
{
    Presets(3);
    User("Mine");
    const auto refusal = [&](const std::function<void()>& build) {
        return UITest::MessageOf(UITest::ThrownText<CException>(build));
    };
    EXPECT_EQ(refusal([&] { Strip(3, 2, "", false); }), "Mseg Preset Browser : No left scroll button defined");
    Strip(3, 2);
    EXPECT_NO_THROW(Init()) << "the user's own preset gets no button";
    // Two buttons face the three factory presets. Strip itself goes through; the count is checked
    // by Init.
    EXPECT_EQ(refusal([&] {
                  Strip(2, 2);
                  Init();
              }),
              "Mseg Preset Browser : Number of buttons and presets don't match.");
    UITest::Xml xml(R"(<msegpresetbrowser param="48"/>)");
    // This strip was not named as a handler by any manager. It has no children either, yet the
    // manager is what the message reports.
    mStrip.reset(MsegPresetBrowser::Create(xml.Root(), "Alone", Shared()));
    EXPECT_EQ(refusal([&] { mStrip->InitAfterAllGUILoaded(mRoot.get()); }), "Mseg Preset Browser : no manager linked.");
    // A step of 0 is refused by Create itself, before there is a strip, whereas leaving the
    // attribute out is accepted above.
    UITest::Xml zero(R"(<msegpresetbrowser param="48" scroll-step="0"/>)");
    EXPECT_EQ(refusal([&] { delete MsegPresetBrowser::Create(zero.Root(), "Zero", Shared()); }),
              "Mseg Preset Browser : scroll-step 0 is out of range (at least 1).");
}

TEST_F(MsegPresetBrowserTest, ALoadIsOneStepThatSignalsAgainOnUndoAndRedo)
{
    Presets(3);
    Strip(3, 3);
    Init();
    ListenLoaded();
    mRig.mNow += 1000000000LL;
    const uint64_t before = mRig.mHistory.GetNumberOfTransactions();
    Click("Preset2");
    // The second button loads P1, whose value is 0.1. Before the load the parameter stood at 0.9,
    // which is what the undo below brings back.
    EXPECT_EQ(Values({40}), "0.1");
    EXPECT_EQ(mLoaded, 1);
    EXPECT_EQ(mRig.mHistory.GetNumberOfTransactions(), before + 1);
    EXPECT_EQ(HistoryTop(), "MSEG Envelope : Preset Load");
    EXPECT_FALSE(mRig.mHistory.IsInTransaction());

    mRig.mHistory.Undo();
    EXPECT_EQ(Values({40}), "0.9");
    // The signal comes with the undo as well as with the redo, so a listener hears of every change
    // that the step makes to the parameters.
    EXPECT_EQ(mLoaded, 2);
    mRig.mHistory.Redo();
    EXPECT_EQ(Values({40}), "0.1");
    EXPECT_EQ(mLoaded, 3);
}

TEST_F(MsegPresetBrowserTest, TargetZeroShowsTheErrorAndAnOpenTransactionIsJoined)
{
    Presets(3);
    Strip(3, 3);
    Init();
    ListenLoaded();
    // Selects item 0. The load must end with the message, without the signal and without leaving a
    // transaction open.
    Model().mParams[kTarget].mValue = 0.0f;
    mStrip->OnParamValueChanged(kTarget);
    Click("Preset1");
    EXPECT_EQ(Message(), "Error / Could not load/save parameters.");
    EXPECT_EQ(mLoaded, 0);
    EXPECT_FALSE(mRig.mHistory.IsInTransaction());

    Model().mParams[kTarget].mValue = 1.0f / 3.0f;
    mStrip->OnParamValueChanged(kTarget);
    mRig.mNow += 1000000000LL;
    mRig.mHistory.BeginTransaction("Outer", false);
    Click("Preset3");
    EXPECT_TRUE(mRig.mHistory.IsInTransaction()) << "the caller's step stays open";
    mRig.mHistory.EndTransaction(false);
    // The step carries the caller's name and not "MSEG Envelope : Preset Load", so the load became
    // part of the open transaction.
    EXPECT_EQ(HistoryTop(), "Outer");
    EXPECT_EQ(mLoaded, 1);
    // Undoing the outer step restores the value but does not signal, in contrast to a load that
    // forms its own step.
    mRig.mHistory.Undo();
    EXPECT_EQ(Values({40}), "0.9");
    EXPECT_EQ(mLoaded, 1) << "the strip added no change of its own";
}

TEST_F(MsegPresetBrowserTest, UndoAfterTheStripIsGoneDoesNothing)
{
    Presets(3);
    Strip(3, 3);
    Init();
    mRig.mNow += 1000000000LL;
    Click("Preset2");
    // The history still holds the load after its strip is gone. Undo and redo must restore the
    // values without reaching for the strip.
    mStrip.reset();
    mRig.mHistory.Undo();
    EXPECT_EQ(Values({40}), "0.9");
    mRig.mHistory.Redo();
    EXPECT_EQ(Values({40}), "0.1");
}
} // namespace
} // namespace LocalPresetTest
