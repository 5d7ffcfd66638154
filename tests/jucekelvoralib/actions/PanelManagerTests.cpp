/*
 * Checks the actions that pick which of several panels is visible from the values of linked
 * parameters. Each test puts its parameters in the model first, builds a layout from XML text that
 * refers to them by id, then changes values and reads the visibility back as a string of digits,
 * one per name, 1 for shown. One fixture sets up a selector with a mode per envelope, and two
 * derived from it add a mode with a sync switch and a selector with on/off switches. The
 * parameters have to exist before the build, because the panels are already set by the end of it.
 */
#include "LinkedParamsTestSupport.h"

#include "jucekelvoralib/src/actions/layout/EnvelopePanelManager.h"
#include "jucekelvoralib/src/actions/layout/EnvelopeTabbedGroup.h"
#include "jucekelvoralib/src/actions/layout/MsegPanelManager.h"
#include "jucekelvoralib/src/actions/layout/TabbedGroup.h"

namespace LinkedParamsTest
{
namespace
{
using JuceKelvoraLib::EnvelopePanelManager;
using JuceKelvoraLib::EnvelopeTabbedGroup;
using JuceKelvoraLib::MsegPanelManager;

// "<tag name="E0"/>" ... for the names, with the attribute given.
std::string Children(const char* tag, std::initializer_list<const char*> names, const char* attribute = "name")
{
    // The order of the names matters: the actions number their panels by position, so the second
    // name is the panel for mode 1.
    std::string text;
    for (const char* name : names)
        text += std::string("<") + tag + " " + attribute + "=\"" + name + "\"/>";
    return text;
}

class PanelManagerTest : public LinkedParamsTestBase
{
protected:
    // Selector 60 (items given), modes 61 and 62 of three items.
    void Envelopes(int selectorItems, int selected, int mode1, int mode2)
    {
        // Envelopes count from 1 in the selector: item 2 makes the mode in parameter 62 the one
        // that decides.
        Discrete(60, selectorItems, selected);
        Discrete(61, 3, mode1);
        Discrete(62, 3, mode2);
    }
    bool BuildEnvelopeManager(const std::string& children, const std::string& count = "nb-env=\"2\"")
    {
        // The selector comes first, followed by one mode per envelope, so nb-env="2" needs exactly
        // three parameters.
        return BuildActions("<envelopepanelmanager title=\"M\" " + count + ">" + Params({60, 61, 62}) + children +
                            "</envelopepanelmanager>");
    }
};

TEST_F(PanelManagerTest, TheSelectedEnvelopesModeChoosesThePanel)
{
    // Selector at 2 and the second mode at 1, so E1 is the panel expected.
    Envelopes(3, 2, 0, 1);
    ASSERT_TRUE(BuildEnvelopeManager(Children("panel", {"E0", "E1", "E2"}))) << Error();
    EXPECT_EQ(Shown({"E0", "E1", "E2"}), "010") << "envelope 2's mode, at the end of the build";
    mModel.ChangeItem(61, 2);
    EXPECT_EQ(Shown({"E0", "E1", "E2"}), "010") << "envelope 1 is not selected";
    mModel.ChangeItem(62, 2);
    EXPECT_EQ(Shown({"E0", "E1", "E2"}), "001");
    // Envelope 1 got its mode 2 while it was not selected. Selecting it must use that value, not
    // the 0 it had at the build.
    mModel.ChangeItem(60, 1);
    EXPECT_EQ(Shown({"E0", "E1", "E2"}), "001") << "envelope 1's mode is 2 as well";
    // The selector's item 1 is reported as index 0.
    EXPECT_EQ(Action<EnvelopePanelManager>("M").GetSelectedMinusOne(), 0);
}

TEST_F(PanelManagerTest, TwoPanelsBuildAndNeverChange)
{
    Envelopes(3, 1, 1, 1);
    ASSERT_TRUE(BuildEnvelopeManager(Children("panel", {"E0", "E1"}))) << Error();
    // With three panels this change would show E0 alone. With two the build succeeds, but both
    // panels stay as they were, visible.
    mModel.ChangeItem(61, 0);
    EXPECT_EQ(Shown({"E0", "E1"}), "11");
}

TEST_F(PanelManagerTest, ASelectorPastTheEnvelopesIsIgnoredWithAWarning)
{
    Envelopes(5, 4, 0, 0);
    // Item 4 is within the selector's own five items but has no envelope behind it, as nb-env is
    // 2. The build goes on and no panel is hidden.
    ASSERT_TRUE(BuildEnvelopeManager(Children("panel", {"E0", "E1", "E2"}))) << Error();
    EXPECT_EQ(Warnings("M: selector item 4 ignored"), 1);
    EXPECT_EQ(Shown({"E0", "E1", "E2"}), "111");
    // A valid item after the ignored one works as usual: envelope 2 has mode 0, which shows E0.
    mModel.ChangeItem(60, 2);
    EXPECT_EQ(Shown({"E0", "E1", "E2"}), "100");
}

TEST_F(PanelManagerTest, BuildErrors)
{
    // These parameters are valid, so each case below fails for the one thing wrong in its XML.
    Envelopes(3, 0, 0, 0);
    Continuous(63, 0.0f);
    struct SCase
    {
        std::string mActions;
        std::string mError;
    };
    const std::string params = Params({60, 61, 62});
    // The messages are compared in full, including the prefix "Envelope Panel Manager" that some
    // msegpanelmanager errors carry. The case with 257 envelopes also has too few parameters, so
    // it fixes the order of the checks: the limit on the attribute is reported before the
    // parameter count.
    const SCase cases[] = {
        {"<envelopepanelmanager title=\"M\" nb-env=\"2\">" + params + Children("panel", {"E0", "E1", "E2", "E3"}) +
             "</envelopepanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 3 panels."},
        {"<envelopepanelmanager title=\"M\" nb-env=\"3\">" + params + "</envelopepanelmanager>",
         "[Envelope Panel Manager] Wrong number of parameters, expected : 4, actual : 3"},
        {"<envelopepanelmanager title=\"M\" nb-env=\"257\">" + params + "</envelopepanelmanager>",
         "attribute nb-env too big: 257 (max 256)"},
        {"<envelopepanelmanager title=\"M\" nb-env=\"2\">" + params + Children("panel", {"Nope"}) +
             "</envelopepanelmanager>",
         "[Env Panel Manager] Component Nope does not exist."},
        {"<envelopepanelmanager title=\"M\" nb-env=\"2\">" + params + "<panel title=\"E0\"/></envelopepanelmanager>",
         "Attribute (name) required not defined"},
        {"<msegpanelmanager title=\"M\" nb-envs=\"2\">" + params + Children("panel", {"E0", "E1", "E2"}) +
             "</msegpanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 2 panels."},
        {"<msegpanelmanager title=\"M\" nb-envs=\"2\">" + params + Children("presets", {"Pr0", "Pr1", "E0"}) +
             "</msegpanelmanager>",
         "[Envelope Panel Manager] Trying to have more than 2 presets."},
        {"<msegpanelmanager title=\"M\" nb-envs=\"2\">" + params + Children("presets", {"Gone"}) +
             "</msegpanelmanager>",
         "[Mseg Panel Manager] Component Gone does not exist."},
        {"<msegpanelmanager title=\"M\" nb-envs=\"2\">" + params + "<presets/></msegpanelmanager>",
         "Attribute (name) required not defined"},
        {"<env_tabbed_group title=\"T\" synced-param=\"0\">" + Params({61, 63}) + "</env_tabbed_group>",
         "[Envelope tabbed group] Wrong number of parameters, expected : 1, actual : 2"},
        {"<env_tabbed_group title=\"T\">" + Params({61}) + "</env_tabbed_group>",
         "[Envelope tabbed group] Wrong number of parameters, expected : 2, actual : 1"},
        {"<env_tabbed_group title=\"T\">" + Params({61, 63}) + Children("envelope", {"Nope"}, "component") +
             "</env_tabbed_group>",
         "[EnvTabbedGroup] Component Nope does not exist."},
        {"<env_tabbed_group title=\"T\">" + Params({61, 63}) + "<envelope name=\"E0\"/></env_tabbed_group>",
         "Attribute (component) required not defined"},
    };
    // The cases run one after the other on the same fixture, so a refused build must not disturb
    // the next.
    for (const SCase& test : cases)
    {
        EXPECT_FALSE(BuildActions(test.mActions)) << test.mActions;
        EXPECT_EQ(Cause(), test.mError) << test.mActions;
    }
}

class EnvelopeTabbedGroupTest : public PanelManagerTest
{
protected:
    // Mode 61 (three items) and sync 63 at these values; "T" over the panels named.
    bool BuildTabs(int mode, float sync, std::initializer_list<const char*> panels, bool withSync = true,
                   const std::string& constants = "")
    {
        // Parameter 63 is set in the model even when withSync is false; it is then just not bound.
        Discrete(61, 3, mode);
        Continuous(63, sync);
        // Leaving synced-param out means that a sync parameter is expected. Without sync the
        // attribute must say 0 and only the mode may be listed, or the parameter count is refused.
        return BuildActions(std::string("<env_tabbed_group title=\"T\"") + (withSync ? "" : " synced-param=\"0\"") +
                            ">" + (withSync ? Params({61, 63}) : Params({61})) +
                            Children("envelope", panels, "component") + "</env_tabbed_group>",
                            constants);
    }
};

TEST_F(EnvelopeTabbedGroupTest, WithoutSyncTheModeShowsExactlyOnePanel)
{
    ASSERT_TRUE(BuildTabs(1, 0.0f, {"E0", "E1", "E2"}, false)) << Error();
    EXPECT_EQ(Shown({"E0", "E1", "E2"}), "010");
    mModel.ChangeItem(61, 2);
    EXPECT_EQ(Shown({"E0", "E1", "E2"}), "001");
    EXPECT_EQ(dynamic_cast<JuceKelvoraLib::TabbedGroup*>(mLayout->FindAction("T")), nullptr)
        << "not a tabbed group of buttons";
}

TEST_F(EnvelopeTabbedGroupTest, TheThirdModeShowsTheFreeOrTheSyncedPanel)
{
    // Modes 0 and 1 show the panels of the same number. Mode 2 has two: E2 while the sync is below
    // 0.5, E3 from 0.5 on, so the exact half already counts as synced.
    ASSERT_TRUE(BuildTabs(2, 0.5f, {"E0", "E1", "E2", "E3"})) << Error();
    EXPECT_EQ(Panels(), "0001");
    mModel.Change(63, 0.4f);
    EXPECT_EQ(Panels(), "0010");
    mModel.ChangeItem(61, 0);
    EXPECT_EQ(Panels(), "1000");
    mModel.Change(63, 0.9f);
    EXPECT_EQ(Panels(), "1000") << "the sync moves nothing while the mode is 0";
    // The sync went to 0.9 while the mode was 0. It had no effect then, but it decides now, so E3
    // appears and not E2.
    mModel.ChangeItem(61, 2);
    EXPECT_EQ(Panels(), "0001");
}

TEST_F(EnvelopeTabbedGroupTest, MissingPanelsAreReportedAtBuildAndSkipped)
{
    // A constant may name a panel.
    ASSERT_TRUE(BuildTabs(2, 0.0f, {"E0", "E1", "FREE"}, true, R"(<constants><string name="FREE" value="E2"/></constants>)"))
        << Error();
    // One warning for the build, however often the missing panel is asked for later.
    EXPECT_EQ(Warnings("[Envelope tabbed group] T: 3 envelope panels, 4 needed"), 1);
    EXPECT_EQ(Shown({"E0", "E1", "E2"}), "001");
    // Mode 2 with sync on asks for the fourth panel. As there is none, E2 is hidden and nothing
    // takes its place.
    mModel.Change(63, 0.8f);
    EXPECT_EQ(Shown({"E0", "E1", "E2"}), "000") << "the synced panel is missing";
}

class MsegPanelManagerTest : public PanelManagerTest
{
protected:
    // Selector 60 of three items at item 1, switches 64 and 65.
    bool BuildMseg(const std::string& children, float switch1)
    {
        // With the selector at item 1, switch 64 belongs to the selected envelope and switch 65 to
        // the other.
        Discrete(60, 3, 1);
        Continuous(64, switch1);
        Continuous(65, 0.0f);
        return BuildActions("<msegpanelmanager title=\"M\" nb-envs=\"2\">" + Params({60, 64, 65}) + children +
                            "</msegpanelmanager>");
    }
};

TEST_F(MsegPanelManagerTest, OnePresetComponentFollowsTheFirstPanel)
{
    // A lone presets component is tied to panel 0: it shows together with E0 and disappears when
    // the switch brings E1.
    ASSERT_TRUE(BuildMseg(Children("panel", {"E0", "E1"}) + Children("presets", {"Pr0"}), 0.0f)) << Error();
    EXPECT_EQ(Shown({"E0", "E1", "Pr0"}), "101");
    mModel.Change(64, 1.0f);
    EXPECT_EQ(Shown({"E0", "E1", "Pr0"}), "010");
    EXPECT_EQ(Action<MsegPanelManager>("M").GetCurrentPanel(), 1);
    // The value stays 0, but the change is still sent. If the manager acted on it, E0 and Pr0
    // would come back.
    mModel.Change(65, 0.0f);
    EXPECT_EQ(Shown({"E0", "E1", "Pr0"}), "010") << "envelope 2 is not selected";
}

TEST_F(MsegPanelManagerTest, TwoPresetComponentsFollowTheirPanels)
{
    // The presets stand before the panels here, so the order of the two kinds in the XML must not
    // matter. Switch 1 shows the second of both.
    ASSERT_TRUE(BuildMseg(Children("presets", {"Pr0", "Pr1"}) + Children("panel", {"E0", "E1"}), 1.0f)) << Error();
    EXPECT_EQ(Shown({"E0", "E1", "Pr0", "Pr1"}), "0101");
}

TEST_F(PanelManagerTest, ADeletedPanelIsNeverTouched)
{
    Envelopes(3, 1, 0, 0);
    ASSERT_TRUE(BuildEnvelopeManager(Children("panel", {"E0", "E1", "E2"}))) << Error();
    Find("Area")->RemoveChildWithRelativeBounds(Find("E1"));
    // Removes the name from the shared table as well, so that E1 can no longer be found there
    // either.
    mLayout->GetShared().mComponents.erase("E1");
    // Asks for the deleted panel itself; selecting envelope 2, whose mode is 0, then has to bring
    // E0 back.
    mModel.ChangeItem(61, 1);
    mModel.ChangeItem(60, 2);
    EXPECT_EQ(Shown({"E0", "E2"}), "10");
    // The deleted panel leaves a null in its place and the list keeps its length, so the numbers
    // of the other panels still match the modes.
    ASSERT_EQ(Action<EnvelopePanelManager>("M").GetPanels().size(), 3u);
    EXPECT_EQ(Action<EnvelopePanelManager>("M").GetPanels()[1], nullptr);

    // The second half does the same with the tabbed group. Its XML names E1 again, so it needs
    // BuildActions to start with all panels present.
    Discrete(61, 3, 2);
    Continuous(63, 1.0f);
    ASSERT_TRUE(BuildActions("<env_tabbed_group title=\"T\">" + Params({61, 63}) +
                             Children("envelope", {"E0", "E1", "E2", "E3"}, "component") + "</env_tabbed_group>"))
        << Error();
    Find("Area")->RemoveChildWithRelativeBounds(Find("E3"));
    mLayout->GetShared().mComponents.erase("E3");
    // Going to 0 shows E2 and back to 1 asks for the deleted E3, so at the end E2 must be hidden
    // and nothing shown.
    mModel.Change(63, 0.0f);
    mModel.Change(63, 1.0f);
    EXPECT_EQ(Shown({"E0", "E1", "E2"}), "000");
}
} // namespace
} // namespace LinkedParamsTest
