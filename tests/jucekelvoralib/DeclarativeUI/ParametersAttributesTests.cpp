// The parameter attributes of a widget element: "param", "multi-param" rows, the listed
// children, the tooltip options, and what they set up on a constructed view.
#include "ViewControlledTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ViewTest;
namespace PA = JuceKelvoraLib::DeclarativeUI::ParametersAttributes;
using JuceKelvoraLib::SParameterAttribute;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// The id that means no parameter. The fixture's lookup answers it for a name outside mIds, and a
// record whose row expanded nothing holds it.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// The build context with a parameter lookup over a small table that records its questions.
class ParamAttributesTest : public WidgetTest
{
protected:
    // Logging at gui debug is switched on here because the rebind test reads a log line back
    // through Logged().
    void SetUp() override
    {
        WidgetTest::SetUp();
        Configure("LogInRelease 1\ngui debug\n");
        // Each question is recorded before the table is searched, so mLookups also holds names
        // that have no id. The " internal" suffix shows that the flag was already set when the
        // lookup was called.
        mShared.mGetParamId = [this](const std::string& component, const std::string& name, bool& internal) {
            mLookups.push_back(component + ":" + name + (internal ? " internal" : ""));
            const auto found = mIds.find(name);
            return found == mIds.end() ? kNone : found->second;
        };
    }

    void TearDown() override
    {
        // The widget goes while the base fixture is still set up, rather than later with the other
        // members, after the base's TearDown has run.
        mWidget.reset();
        WidgetTest::TearDown();
    }

    // Reads one element as the component "K", the name that begins each recorded lookup and some
    // failure texts. The document stays in mXml until the next Read, so its nodes outlive the
    // call.
    SParameterAttribute Read(const std::string& element)
    {
        mXml = std::make_unique<UITest::Xml>(element);
        return PA::ReadMultiParam(mXml->Root(), "K", mShared);
    }

    // The message of the CException that reading the element throws, for tests that compare the
    // whole text.
    std::string Failure(const std::string& element)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Read(element); }));
    }

    // The names the lookup knows. The three "Osc n Level" entries are what the template "Osc
    // PARAM_IDX Level" expands to for 1 to 3.
    std::map<std::string, uint32_t> mIds{{"Cutoff", 3},     {"Resonance", 4},   {"Attack", 20},
                                         {"Decay", 21},     {"Sustain", 22},    {"Osc 1 Level", 31},
                                         {"Osc 2 Level", 32}, {"Osc 3 Level", 33}, {"Macro 1", 90}};
    // The questions asked so far as "component:name", in call order. Tests that count them clear
    // the list between steps.
    std::vector<std::string> mLookups;
    JuceKelvoraLib::DeclarativeUI::SShared mShared;
    std::unique_ptr<UITest::Xml> mXml;
    // The order of these three matters: the generator is made from the model and the widget from
    // the generator, and members are destroyed in reverse, so the widget never outlives what it
    // was built on.
    SFakeModel mModel;
    FakeGenerator mGenerator{mModel};
    std::unique_ptr<BoundWidget> mWidget;
};

TEST_F(ParamAttributesTest, ASingleParamFillsOnlyTheRecord)
{
    // A lone "param" leaves both lists empty; only mName and mParamId carry it.
    const SParameterAttribute record = Read("<knob param=\"Cutoff\"/>");
    EXPECT_EQ(record.mName, "Cutoff");
    EXPECT_EQ(record.mParamId, 3u);
    EXPECT_THAT(record.mParamIds, IsEmpty());
    EXPECT_THAT(record.mParamNames, IsEmpty());
    EXPECT_FALSE(record.mIsInternal);
    EXPECT_TRUE(record.mShowTooltip);
    // 2 stands for a popup option that the element does not give, as opposed to 0 or 1.
    EXPECT_EQ(record.mTooltipPopup, 2);

    // "internal" goes to the lookup; the name through the string constants.
    mShared.mStringConstants["FILTER"] = "Resonance";
    // FILTER is replaced by Resonance before the lookup, so the id is 4 and the recorded name is
    // the replaced one.
    const SParameterAttribute internal = Read("<knob param=\"FILTER\" internal=\"1\"/>");
    EXPECT_EQ(internal.mParamId, 4u);
    EXPECT_TRUE(internal.mIsInternal);
    EXPECT_EQ(mLookups.back(), "K:Resonance internal");
}

TEST_F(ParamAttributesTest, ListedChildrenGiveIdsAndTitles)
{
    const SParameterAttribute record = Read("<env><multiple_params param=\"Attack\" title=\"A\"/>"
                                            "<multiple_params param=\"Decay\" title=\"B\"/>"
                                            "<multiple_params param=\"Sustain\" title=\"C\"/></env>");
    EXPECT_THAT(record.mParamIds, ElementsAre(20u, 21u, 22u));
    EXPECT_THAT(record.mParamNames, ElementsAre("A", "B", "C"));
    // Without a "param" of its own, the record takes the id of its first listed child.
    EXPECT_EQ(record.mParamId, 20u);

    // Beside "param", the record's parameter is its own; groups nest; a child without a title
    // adds an id and no name.
    const SParameterAttribute mixed = Read("<env param=\"Cutoff\"><params><multiple_params param=\"Attack\"/>"
                                           "<params><multiple_params param=\"Decay\" title=\"D\"/></params></params>"
                                           "<label/><multiple_params param=\"Nope\" title=\"N\"/></env>");
    EXPECT_EQ(mixed.mName, "Cutoff");
    EXPECT_EQ(mixed.mParamId, 3u);
    // Attack and Decay are found at two depths of "params", the label is passed over, and the
    // unknown Nope still takes a place in the list with kNone.
    EXPECT_THAT(mixed.mParamIds, ElementsAre(20u, 21u, kNone));
    // Three ids but two names: once a title is left out, the two lists no longer match index by
    // index.
    EXPECT_THAT(mixed.mParamNames, ElementsAre("D", "N"));
}

TEST_F(ParamAttributesTest, AMultiParamRowLooksUpEachIndexInOrder)
{
    // The row needs PARAM_IDX defined as a string constant; an empty value is enough, as the
    // expansion sets it.
    mShared.mStringConstants["PARAM_IDX"] = "";
    const SParameterAttribute record =
        Read("<knob multi-param=\"Osc PARAM_IDX Level\" param-idx-min=\"1\" param-idx-max=\"3\"/>");
    EXPECT_THAT(mLookups, ElementsAre("K:Osc 1 Level", "K:Osc 2 Level", "K:Osc 3 Level"));
    EXPECT_THAT(record.mParamIds, ElementsAre(31u, 32u, 33u));
    EXPECT_THAT(record.mParamNames, ElementsAre("Osc 1 Level", "Osc 2 Level", "Osc 3 Level"));
    // The name and the id come from opposite ends of the row: mName is the last name expanded,
    // mParamId the first id found.
    EXPECT_EQ(record.mName, "Osc 3 Level");
    EXPECT_EQ(record.mParamId, 31u);
    // The constants stay set after the read: PARAM_IDX holds the last index, and PARAM_MIN and
    // PARAM_MAX the limits of the row.
    EXPECT_EQ(mShared.mStringConstants["PARAM_IDX"], "3");
    EXPECT_EQ(mShared.mConstants["PARAM_MIN"], 1.0);
    EXPECT_EQ(mShared.mConstants["PARAM_MAX"], 3.0);

    // A maximum below the minimum expands nothing.
    mLookups.clear();
    const SParameterAttribute none =
        Read("<knob multi-param=\"Osc PARAM_IDX Level\" param-idx-min=\"3\" param-idx-max=\"2\"/>");
    // The range is not walked backwards: from 3 to 2 asks for no name, and the record is left with
    // kNone.
    EXPECT_THAT(mLookups, IsEmpty());
    EXPECT_THAT(none.mParamIds, IsEmpty());
    EXPECT_EQ(none.mParamId, kNone);
}

TEST_F(ParamAttributesTest, AMultiParamRowLongerThanATemplateMayBeFailsBeforeAnyLookup)
{
    mShared.mStringConstants["PARAM_IDX"] = "";
    // Both ends count, so 0 to 65536 is 65536 - 0 + 1 = 65537 values, one past the limit.
    EXPECT_EQ(Failure("<knob multi-param=\"P PARAM_IDX\" param-idx-min=\"0\" param-idx-max=\"65536\"/>"),
              "K: multi-param from 0 to 65536 yields 65537 values, more than 65536");
    // The widest range of 32-bit limits gives 2147483647 + 2147483648 + 1 = 4294967296 values.
    // That number does not fit in 32 bits, so a count kept in that width would wrap to 0 and pass
    // the check.
    EXPECT_EQ(Failure("<knob multi-param=\"P PARAM_IDX\" param-idx-min=\"-2147483648\" "
                      "param-idx-max=\"2147483647\"/>"),
              "K: multi-param from -2147483648 to 2147483647 yields 4294967296 values, more than 65536");
    // Neither failure asked for a single name, so the size is checked before the expansion begins.
    EXPECT_THAT(mLookups, IsEmpty());
    // Starting at 1 instead of 0 gives exactly 65536 values, the longest row allowed. The names
    // are not in the table, but each still adds an entry.
    const SParameterAttribute longest = Read("<knob multi-param=\"P PARAM_IDX\" param-idx-min=\"1\" "
                                             "param-idx-max=\"65536\"/>");
    EXPECT_EQ(longest.mParamIds.size(), 65536u);
}

TEST_F(ParamAttributesTest, UnknownNamesReadAsNumbersUnlessStrict)
{
    struct SCase
    {
        const char* mName;
        uint32_t mId;
    };
    // A name the lookup does not know is read as a leading number: blanks before it and text after
    // it are ignored, so "57abc" gives 57. " -2x" gives -2, which as an unsigned id is 4294967294.
    // With no digits at all, "abc" stays kNone.
    for (const SCase& c : {SCase{"57", 57u}, SCase{"57abc", 57u}, SCase{" -2x", static_cast<uint32_t>(-2)},
                           SCase{"abc", kNone}})
        EXPECT_EQ(Read(std::string("<knob param=\"") + c.mName + "\"/>").mParamId, c.mId) << c.mName;

    // Strict ids turn the unknown name into a failure; a name in the table reads as before.
    mShared.mStrictParamIds = true;
    EXPECT_EQ(Failure("<knob param=\"X\"/>"), "Param id not found X");
    EXPECT_EQ(Read("<knob param=\"Cutoff\"/>").mParamId, 3u);
}

TEST_F(ParamAttributesTest, MissingPiecesFailWithTheirTexts)
{
    EXPECT_EQ(Failure("<knob multi-param=\"P PARAM_IDX\" param-idx-min=\"1\" param-idx-max=\"2\"/>"),
              "PARAM_IDX need to be defined as string when using multi-param");
    // With the constant defined, reading gets as far as the limits, each of which is required.
    mShared.mStringConstants["PARAM_IDX"] = "";
    EXPECT_EQ(Failure("<knob multi-param=\"P PARAM_IDX\" param-idx-max=\"2\"/>"),
              "Attribute (param-idx-min) required not defined");
    EXPECT_EQ(Failure("<knob multi-param=\"P PARAM_IDX\" param-idx-min=\"2\"/>"),
              "Attribute (param-idx-max) required not defined");
    // A listed child may lack its title but not its "param".
    EXPECT_EQ(Failure("<env><multiple_params title=\"A\"/></env>"), "Attribute (param) required not defined");
    // The attribute is passed as null directly, since Read goes through ReadMultiParam instead.
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>(
                  [&] { PA::ReadParamAttribute(nullptr, "K", nullptr, mShared); })),
              "No parameter attribute for node K");
}

TEST_F(ParamAttributesTest, TooltipOptionsComeFromTheNodeOrItsStyle)
{
    EXPECT_TRUE(Read("<knob param=\"Cutoff\"/>").mShowTooltip);
    EXPECT_FALSE(Read("<knob param=\"Cutoff\" param-tooltip=\"0\"/>").mShowTooltip);
    EXPECT_EQ(Read("<knob param=\"Cutoff\" param-tooltip-popup=\"1\"/>").mTooltipPopup, 1);

    // The style's values pass through the string constants like the node's own: OFF becomes "0",
    // which hides the tooltip.
    UITest::Xml style("<style param-tooltip=\"OFF\" param-tooltip-popup=\"0\"/>");
    // The map holds pointers to nodes that are not const, hence the cast. It points into the local
    // document, which has to outlive the read.
    mShared.mPredefinedStyles["quiet"] = const_cast<XmlTools::Node*>(style.Root());
    mShared.mStringConstants["OFF"] = "0";
    const SParameterAttribute styled = Read("<knob param=\"Cutoff\" predefined-style=\"quiet\"/>");
    EXPECT_FALSE(styled.mShowTooltip);
    EXPECT_EQ(styled.mTooltipPopup, 0);
}

TEST_F(ParamAttributesTest, InitViewControlledSetsTheMacroAndTheDisplayName)
{
    mWidget = std::make_unique<BoundWidget>(&mGenerator, std::vector<uint32_t>{3}, mModel.mJournal);
    // The record stays empty, so what changes on the widget comes from the nodes alone.
    SParameterAttribute record;

    // "macro-param-id" counts on the node only.
    UITest::Xml style("<style macro-param-id=\"Macro 1\" param-tooltip-name=\"TITLE\"/>");
    mShared.mPredefinedStyles["st"] = const_cast<XmlTools::Node*>(style.Root());
    mShared.mStringConstants["TITLE"] = "Filter cutoff";
    UITest::Xml styled("<knob predefined-style=\"st\"/>");
    PA::InitViewControlled(styled.Root(), "K", mShared, record, *mWidget, false);
    // The style names Macro 1, yet the widget keeps -1, its value for no macro.
    EXPECT_EQ(mWidget->GetMacroParamId(), -1);
    // The tooltip name, unlike the macro, is taken from the style, and TITLE is replaced on the
    // way.
    EXPECT_EQ(mWidget->GetParamDisplayName(3), "Filter cutoff");

    UITest::Xml own("<knob macro-param-id=\"Macro 1\"/>");
    PA::InitViewControlled(own.Root(), "K", mShared, record, *mWidget, false);
    EXPECT_EQ(mWidget->GetMacroParamId(), 90);
    EXPECT_EQ(mLookups.back(), "K:Macro 1");
}

TEST_F(ParamAttributesTest, ARebindKeepsTheRememberedParameterSelected)
{
    // The widget starts on parameter 22, which the new list holds at index 2. A rebind that simply
    // selected the first entry would land on 20.
    mWidget = std::make_unique<BoundWidget>(&mGenerator, std::vector<uint32_t>{22}, mModel.mJournal);
    UITest::Xml node("<env/>");
    SParameterAttribute record;
    record.mParamIds = {20, 21, 22};
    PA::InitViewControlled(node.Root(), "K", mShared, record, *mWidget, true);
    ASSERT_EQ(mWidget->GetControlledParams().size(), 3u);
    EXPECT_EQ(mWidget->GetCurrentParamIdx(), 2);
    EXPECT_TRUE(mWidget->IsParamActive(2));
    // Asked for kNone, the widget answers with the controller of its current parameter.
    EXPECT_EQ(mWidget->GetParamController(kNone)->mParamId, 22u);
    // Three live controllers for three ids: the one the widget was constructed with is gone after
    // the rebind.
    EXPECT_EQ(mModel.mLiveControllers, 3);

    // A remembered id the new list lacks: logged, and the first entry selected.
    record.mParamIds = {3, 4};
    PA::InitViewControlled(node.Root(), "K", mShared, record, *mWidget, true);
    EXPECT_EQ(mWidget->GetCurrentParamIdx(), 0);
    EXPECT_EQ(mWidget->GetParamController(kNone)->mParamId, 3u);
    // The size in the log line is that of the new list, {3, 4}, and not of the three entries it
    // replaces.
    bool logged = false;
    for (const UiTest::SLogLine& line : Logged())
        logged = logged || line.mText.find("Cannot find param id 20 on the parameter controller list (size:2)") !=
                               std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ParamAttributesTest, TooltipRegistrationFollowsTheRecord)
{
    mWidget = std::make_unique<BoundWidget>(&mGenerator, std::vector<uint32_t>{3}, mModel.mJournal);
    JuceKelvoraLib::ParamTooltipManager manager(nullptr);
    SParameterAttribute record;
    record.mShowTooltip = false;
    // This call comes before mShared has a tooltip manager, and has to get through without one.
    PA::ApplyTooltipOptions(record, mWidget.get(), *mWidget, mShared);

    mShared.mParamTooltipManager = &manager;
    PA::ApplyTooltipOptions(record, mWidget.get(), *mWidget, mShared);
    EXPECT_EQ(manager.GetRegisteredCount(), 0u);

    record.mShowTooltip = true;
    mWidget->mTooltipPopup = true;
    PA::ApplyTooltipOptions(record, mWidget.get(), *mWidget, mShared);
    EXPECT_TRUE(mWidget->mTooltipPopup); // 2: not given, kept
    record.mTooltipPopup = 0;
    PA::ApplyTooltipOptions(record, mWidget.get(), *mWidget, mShared);
    EXPECT_FALSE(mWidget->mTooltipPopup);
    // Two calls with the tooltip shown leave one registration, so applying the options again does
    // not add the widget twice.
    ASSERT_EQ(manager.GetRegisteredCount(), 1u);
    EXPECT_EQ(manager.FindRegisteredData(mWidget.get()), mWidget.get());
}
} // namespace
