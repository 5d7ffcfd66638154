// The layout's signal sources and slot targets by name: components before actions, an
// action without the table asked for, and names in neither table.
#include "DeclarativeUITestSupport.h"
#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/RecordingAction.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace NameLookupsTest
{
namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
namespace Utils = JuceKelvoraLib::DeclarativeUI::UIBuilderUtils;

// An action with signals and no slots, and one with neither.
class SendingAction : public UI::ISmartComponentListener, public UI::Signals
{
public:
    SendingAction() : ISmartComponentListener("Sender") {}
    void onSmartComponentClicked(UI::SmartComponent*, const juce::MouseEvent&) override {}
};

// It has neither table but is still filed by name, which separates "found but can't send or
// receive" from "not found".
class SilentAction : public UI::ISmartComponentListener
{
public:
    SilentAction() : ISmartComponentListener("Silent") {}
    void onSmartComponentClicked(UI::SmartComponent*, const juce::MouseEvent&) override {}
};

class NameLookupsTest : public SmartTest::SmartComponentTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before any action is made.
        SmartComponentTest::SetUp();
        UI::SActionArgs args;
        args.mTitle = "Both";
        mBoth = std::make_unique<UI::RecordingAction>("Positionner", args);
        // "Twin" names a component here and an action below. They are different objects, so the
        // label of the answer tells which map was searched first.
        mShared.mComponents = {{"Knob", &mKnob}, {"Twin", &mTwin}};
        // The maps hold plain pointers to objects the fixture owns. One RecordingAction stands
        // under two keys, as it has both signals and slots.
        mShared.mActions = {{"Twin", mBoth.get()}, {"Both", mBoth.get()}, {"Sender", &mSender}, {"Silent", &mSilent}};
    }

    // The look-up's answer: the label of the object whose table it gave, or its failure's message.
    template <class Find>
    std::string Answer(Find find, const std::string& name)
    {
        // Stays empty only when the look-up throws, because Label always returns some text; then
        // the exception's message is the answer. The pointer type that the look-up returns picks
        // the overload of Label.
        std::string found;
        const std::string thrown = UITest::MessageOf(
            UITest::ThrownText<CException>([&] { found = Label(find(mShared, name)); }));
        return found.empty() ? thrown : found;
    }

    std::string Label(const UI::Signals* table) const
    {
        // Each object's address converts to its Signals base before the comparison, so the match
        // holds wherever that base lies within the object. A null pointer would be labelled
        // "other".
        return table == &mKnob ? "knob" : table == &mTwin ? "twin" : table == mBoth.get() ? "action"
                                                          : table == &mSender                ? "sender"
                                                                                             : "other";
    }
    std::string Label(const UI::Slots* table) const
    {
        // The sender is not listed because it has no Slots base to compare with.
        return table == &mKnob ? "knob" : table == &mTwin ? "twin" : table == mBoth.get() ? "action" : "other";
    }

    UI::SmartComponent mKnob{"Knob"};
    UI::SmartComponent mTwin{"Twin"};
    std::unique_ptr<UI::RecordingAction> mBoth;
    SendingAction mSender;
    SilentAction mSilent;
    UI::SShared mShared;
};

TEST_F(NameLookupsTest, SourcesAndTargetsAreFoundInComponentsThenActions)
{
    struct SCase
    {
        const char* mName;
        const char* mSource;
        const char* mTarget;
    };
    // "Twin" answers with the component both times, although an action has the same name. "Sender"
    // is found both times but fails as a target, since it has no slots.
    const SCase cases[] = {
        {"Knob", "knob", "knob"},
        {"Twin", "twin", "twin"},
        {"Both", "action", "action"},
        {"Sender", "sender", "Action 'Sender' can't receive signals."},
        {"Silent", "Action 'Silent' can't send signals.", "Action 'Silent' can't receive signals."},
        {"Nobody", "'Nobody' not found in components and actions.", "'Nobody' not found in components and actions."},
    };
    for (const SCase& each : cases)
    {
        // The same helper takes either look-up, so a found label and a failure's message are
        // compared in the same way.
        EXPECT_EQ(Answer(Utils::FindSignalSource, each.mName), each.mSource) << each.mName;
        EXPECT_EQ(Answer(Utils::FindSlotTarget, each.mName), each.mTarget) << each.mName;
    }
}

TEST_F(NameLookupsTest, ComponentsAndActionsAreFoundByTheirOwnTablesOnly)
{
    EXPECT_EQ(Utils::FindComponent(mShared, "Knob"), &mKnob);
    // These look-ups return null for an unknown name, where the signal and slot look-ups above
    // throw.
    EXPECT_EQ(Utils::FindComponent(mShared, "Both"), nullptr) << "an action is no component";
    EXPECT_EQ(Utils::FindComponent(mShared, "Nobody"), nullptr);
    // The component called "Twin" does not hide the action here, because only the action map is
    // searched.
    EXPECT_EQ(Utils::FindAction(mShared, "Twin"), mBoth.get());
    EXPECT_EQ(Utils::FindAction(mShared, "Knob"), nullptr) << "a component is no action";
    EXPECT_EQ(Utils::FindAction(mShared, "Nobody"), nullptr);
}
} // namespace
} // namespace NameLookupsTest
