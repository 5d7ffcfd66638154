// The multi-component listener: which watched component is the first visible one, its
// layout errors, and its lifetime against the components it watches.

#include "ActionsTestSupport.h"

#include "jucekelvoralib/src/actions/dispatchers/MultiComponentListener.h"

#include <gtest/gtest.h>

#include <cctype>

namespace ActionTest
{
namespace
{
using UI::MultiComponentListener;

// Listeners built here report into one list, mEmitted, as the signal name followed by the index of
// the first visible component.
class MultiComponentListenerTest : public ActionTestBase
{
protected:
    std::unique_ptr<MultiComponentListener> Build(const std::string& xml)
    {
        Element element(xml);
        std::unique_ptr<MultiComponentListener> listener(MultiComponentListener::Create(element.Root(), "M", mShared));
        // Connected after Create, so the list holds what is emitted from then on and nothing from
        // the construction.
        mSignals.Listen(*listener, "sendfirstvisible");
        return listener;
    }
    // The element order fixes the emitted indices: A is 0, B is 1 and C is 2.
    std::unique_ptr<MultiComponentListener> BuildABC()
    {
        Make("A");
        Make("B");
        Make("C");
        return Build(R"(<multicomponentlistener title="M"><smartcomponent title="A"/><smartcomponent title="B"/>)"
                     R"(<smartcomponent title="C"/></multicomponentlistener>)");
    }
    RecordingComponent& Get(const std::string& name) { return *static_cast<RecordingComponent*>(mShared.mComponents.at(name)); }

    // Has to be declared before mSignals, which is constructed with it and writes to it.
    std::vector<std::string> mEmitted;
    SignalLog mSignals{mEmitted};
};

struct SVisibilityCase
{
    // Letters of the components that are visible before the first change; the others are hidden.
    const char* mShown;
    // Each letter: the component whose visibility is then set, upper case shows it.
    const char* mChanges;
    std::vector<std::string> mExpected;
};

TEST_F(MultiComponentListenerTest, ReportsTheFirstVisibleComponentAtEachChange)
{
    // A report follows each call, even one that changes nothing: in the first case a and c are
    // hidden already and B is shown already, and 1 comes three times. In the second, A gives 0,
    // hiding it falls back to B with 1, and showing C leaves 1. With nothing visible there is no
    // report.
    const SVisibilityCase cases[] = {
        {"B", "acB", {"sendfirstvisible 1", "sendfirstvisible 1", "sendfirstvisible 1"}},
        {"BC", "AaC", {"sendfirstvisible 0", "sendfirstvisible 1", "sendfirstvisible 1"}},
        {"", "abc", {}},
        {"C", "c", {}},
        {"A", "Cc", {"sendfirstvisible 0", "sendfirstvisible 0"}},
    };
    for (const SVisibilityCase& each : cases)
    {
        SCOPED_TRACE(std::string(each.mShown) + " then " + each.mChanges);
        // New components for each case, so neither visibility nor listeners carry over. The
        // previous listener is gone by now, as it was local to the loop body.
        mOwned.clear();
        mShared.mComponents.clear();
        mEmitted.clear();
        auto listener = BuildABC();
        // The qualified call goes past the component's own setVisible, so the starting state is
        // set without causing a report.
        for (const char* name : {"A", "B", "C"})
            Get(name).juce::Component::setVisible(std::string(each.mShown).find(name) != std::string::npos);
        for (const char* change = each.mChanges; *change != 0; ++change)
        {
            // The conversion to unsigned char is needed because isupper and toupper are undefined
            // for negative char values.
            const bool show = std::isupper(static_cast<unsigned char>(*change)) != 0;
            Get(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(*change))))).setVisible(show);
        }
        EXPECT_EQ(mEmitted, each.mExpected);
    }
}

TEST_F(MultiComponentListenerTest, AVisibleComponentInAHiddenParentCounts)
{
    auto listener = BuildABC();
    juce::Component hiddenParent;
    hiddenParent.setVisible(false);
    // B's own flag is on while its parent keeps it off the screen. The listener goes by the flag;
    // a test with isShowing would find nothing and stay silent.
    hiddenParent.addChildComponent(Get("B"));
    Get("B").setVisible(true);
    EXPECT_FALSE(Get("B").isShowing());
    EXPECT_EQ(mEmitted, std::vector<std::string>{"sendfirstvisible 1"});
}

TEST_F(MultiComponentListenerTest, TitlesGoThroughConstantsAndExpansionsWithoutChangingTheSharedOnes)
{
    // IDX has to be present here even though the replace element supplies its values: an unknown
    // src is a layout error, as the NOPE case below shows.
    mShared.mStringConstants = {{"IDX", ""}, {"PANEL", "P_2"}};
    for (const char* name : {"P_1", "P_2", "P_3"})
        Make(name);
    // The range includes both ends, so the single child element is expanded for 1, 2 and 3 and
    // yields P_1, P_2 and P_3 in that order.
    auto listener = Build(R"(<multicomponentlistener title="M"><replace src="IDX" from="1" to="3"/>)"
                          R"(<smartcomponent title="P_IDX"/></multicomponentlistener>)");
    ASSERT_EQ(listener->GetWatchedComponents().size(), 3u);
    EXPECT_EQ(listener->GetWatchedComponents()[2]->getName(), "P_3");
    // The replaced values must stay local to this Create. If they were written to the shared
    // constants, later layouts would see them.
    EXPECT_EQ(mShared.mStringConstants.at("IDX"), "");

    auto second = Build(R"(<multicomponentlistener title="N"><smartcomponent title="PANEL"/></multicomponentlistener>)");
    ASSERT_EQ(second->GetWatchedComponents().size(), 1u);
    EXPECT_EQ(second->GetWatchedComponents()[0]->getName(), "P_2");
}

TEST_F(MultiComponentListenerTest, WithoutChildrenItWatchesNothingAndNeverEmits)
{
    RecordingComponent& other = Make("A");
    auto listener = Build(R"(<multicomponentlistener title="M"/>)");
    EXPECT_TRUE(listener->GetWatchedComponents().empty());
    // A is known to the shared data but not named in the layout, so the listener must not have
    // joined it.
    other.setVisible(true);
    EXPECT_FALSE(other.HasListener(listener.get()));
    EXPECT_TRUE(mEmitted.empty());
}

TEST_F(MultiComponentListenerTest, LayoutErrorsNameTheirCause)
{
    Make("A");
    // In the first two cases A is valid and comes before the error, so Create fails with a
    // component already joined.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<m title="M"><smartcomponent title="A"/><button title="A"/></m>)",
         "[MultiComponentListener] Unknown node button(Create:82)"},
        {R"(<m title="M"><smartcomponent title="A"/><smartcomponent title="X"/></m>)",
         "The component X has not been found.(jucekelvoralib/src/actions/MultiComponentListener:76)"},
        {R"(<m title="M"><smartcomponent/></m>)",
         "Attribute (title) required not defined(jucekelvoralib/src/actions/MultiComponentListener:71)"},
        {R"(<m title="M"><replace src="NOPE" from="1" to="2"/><smartcomponent title="A"/></m>)",
         "Constants NOPE has not be defined in constants"},
    };
    for (const auto& [xml, expected] : cases)
    {
        Element element(xml);
        const std::string text = Thrown([&] { delete MultiComponentListener::Create(element.Root(), "M", mShared); });
        // Compares as many characters as the expected text has. This leaves open what follows the
        // message about the constant.
        EXPECT_EQ(text.substr(0, std::string(expected).size()), expected) << xml;
    }
}

// Under AddressSanitizer a component that still listed the freed listener fails here.
TEST_F(MultiComponentListenerTest, AFailedCreateLeavesNoListenerOnTheComponentsItJoined)
{
    Make("A");
    Make("B");
    // The missing title comes last, so A and B have been joined when Create fails.
    Element element(R"(<m title="M"><smartcomponent title="A"/><smartcomponent title="B"/>)"
                    R"(<smartcomponent title="Missing"/></m>)");
    EXPECT_NE(Thrown([&] { delete MultiComponentListener::Create(element.Root(), "M", mShared); }), "no exception");
    // One removal for each joined component, logged although the caller got no listener to delete.
    // The setVisible calls below would reach the freed listener if it were still registered.
    EXPECT_EQ(CountLogged("gui", "debug", "Remove Listeners for widget A : M"), 1);
    EXPECT_EQ(CountLogged("gui", "debug", "Remove Listeners for widget B : M"), 1);
    Get("A").setVisible(true);
    Get("B").setVisible(true);
    mOwned.clear();
    EXPECT_TRUE(mEmitted.empty());
}

TEST_F(MultiComponentListenerTest, AfterOneWatchedComponentIsDestroyedNothingMoreIsEmitted)
{
    auto listener = BuildABC();
    Get("A").setVisible(true);
    ASSERT_EQ(mEmitted, std::vector<std::string>{"sendfirstvisible 0"});
    // Losing one component ends the reports for good. The indices are not moved up: hiding A and
    // showing C afterwards emits nothing, although C is then visible.
    Destroy("B");
    Get("A").setVisible(false);
    Get("C").setVisible(true);
    EXPECT_EQ(mEmitted, std::vector<std::string>{"sendfirstvisible 0"});
    // The survivors are left when the listener goes, then outlive it (AddressSanitizer
    // checks that they never call it again).
    listener.reset();
    // A and C were still joined after B had gone, so the listener must leave both when it is
    // destroyed.
    EXPECT_EQ(CountLogged("gui", "debug", "Remove Listeners for widget A : M"), 1);
    EXPECT_EQ(CountLogged("gui", "debug", "Remove Listeners for widget C : M"), 1);
    Get("C").setVisible(false);
    Destroy("A");
    Destroy("C");
}
} // namespace
} // namespace ActionTest
