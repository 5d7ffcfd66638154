// One tutorial file read into its records: the example of the format, defaults and
// conversions, "set" content, the screen list, the step check, errors and the preset message.
#include "TutorialTestSupport.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>
#include <stdexcept>

namespace
{
using namespace TutorialTest;
using JuceKelvoraLib::TutorialParamValue;
using JuceKelvoraLib::TutorialScreen;
using testing::ElementsAre;
using testing::IsEmpty;

// Flattens the text entries into pairs of style number and text, in their stored order, so that a
// test can compare them at once. In these tests the title has style 0, a header body 1, the text
// attribute 2, a tips body 7 and an image 8.
std::vector<std::pair<uint32_t, std::string>> Texts(const TutorialScreen& screen)
{
    std::vector<std::pair<uint32_t, std::string>> texts;
    for (const auto& item : screen.content.texts)
        texts.emplace_back(item.style, item.text);
    return texts;
}

// Writes each value as "id=value", with " mapped" appended when the flag is set. std::to_string
// prints six decimals, so Cutoff, id 3, at 0.5 reads "3=0.500000 mapped".
std::vector<std::string> Values(const TutorialScreen& screen)
{
    std::vector<std::string> values;
    for (const TutorialParamValue& value : screen.paramValues)
        values.push_back(std::to_string(value.paramId) + "=" + std::to_string(value.value) +
                         (value.setToMapped ? " mapped" : ""));
    return values;
}

// A screen that exists just to hold the content of a trailing "set" shows up here as an empty
// title.
std::vector<std::string> Titles(const Tutorial& tutorial)
{
    std::vector<std::string> titles;
    for (const TutorialScreen& screen : tutorial.screens)
        titles.push_back(screen.content.title);
    return titles;
}

using TutorialFilesReading = TutorialFilesTest;

// The "set" stands between the two screens and its values belong to the screen that follows it, so
// Welcome has none and Cutoff has one.
TEST_F(TutorialFilesReading, TheFormatsExampleGivesItsTwoScreens)
{
    const Tutorial tutorial = ReadOne(R"(
        <category title="Basics"/>
        <loadpreset path="Factory/Warm Pad.vxp"/>
        <screen title="Welcome" cond="next">
          <body style="header" text="Turn the big knob"/>
        </screen>
        <set><multiple_params param="Cutoff" title="SetToMapped:0.5"/></set>
        <screen title="Cutoff" cond="paramChangedOnly" param="Cutoff">
          <zone x="10" y="20" w="100" h="40"/>
        </screen>)");

    // The name comes from the file, Basics.xml, and the category from the title of the category
    // element. Both read "Basics" here, but they are independent.
    EXPECT_EQ(tutorial.name, "Basics");
    EXPECT_EQ(tutorial.path, Folder() + "/Basics.xml");
    EXPECT_EQ(tutorial.category, "Basics");
    EXPECT_EQ(tutorial.preset, "Factory/Warm Pad.vxp");
    ASSERT_EQ(tutorial.screens.size(), 2u);
    const TutorialScreen& welcome = tutorial.screens[0];
    EXPECT_THAT(Texts(welcome), ElementsAre(std::make_pair(0u, std::string("Welcome")),
                                            std::make_pair(1u, std::string("Turn the big knob"))));
    // Conditions are stored as numbers: "next" is 7 here and "paramChangedOnly" is 5 below.
    EXPECT_EQ(welcome.content.condition, 7);
    EXPECT_THAT(welcome.paramValues, IsEmpty());
    const TutorialScreen& cutoff = tutorial.screens[1];
    // In the title, the part before the colon is the mode and the part after it the value:
    // "SetToMapped:0.5" gives 0.5 with the mapped flag set.
    EXPECT_THAT(Values(cutoff), ElementsAre("3=0.500000 mapped"));
    EXPECT_EQ(cutoff.content.condition, 5);
    EXPECT_EQ(cutoff.content.paramId, kCutoff);
    ASSERT_EQ(cutoff.content.zones.size(), 1u);
    const auto& zone = cutoff.content.zones[0];
    EXPECT_EQ(std::vector<int32_t>({zone.x, zone.y, zone.w, zone.h}), std::vector<int32_t>({10, 20, 100, 40}));
    // The action's own id first, then Cutoff from the "set" and from the screen.
    EXPECT_THAT(mParams, ElementsAre(99u, kCutoff, kCutoff));
    EXPECT_EQ(LinesWith("Tutorials", "error", kPresetMessage), 0u);
}

// One row of the table: the elements placed inside the root of the tutorial file, and the checks
// to run on what was read from them.
struct SDefaultCase
{
    const char* mCase;
    std::string mElements;
    std::function<void(const Tutorial&)> mCheck;
};

// Throws instead of using ASSERT_EQ, which needs a function returning void. The exception reaches
// googletest as a failure that names the number of screens, and the checks never use front() on an
// empty list.
const TutorialScreen::Content& Only(const Tutorial& tutorial)
{
    if (tutorial.screens.size() != 1)
        throw std::runtime_error(std::to_string(tutorial.screens.size()) + " screens");
    return tutorial.screens.front().content;
}

TEST_F(TutorialFilesReading, DefaultsAndConversions)
{
    // The rows without a check on a line of their own hold rules too. force-to-next counts by its
    // presence, so even "0" turns it on. A waiting time takes its leading digits, "250ms" giving
    // 250 and "ms" giving 0, and a number too large stops at 2147483647.
    const SDefaultCase cases[] = {
        {"EmptyRootnode", "",
         [](const Tutorial& t) {
             EXPECT_THAT(t.screens, IsEmpty());
             EXPECT_EQ(t.category, "Learn The Instrument");
             EXPECT_EQ(t.preset, "");
         }},
        {"NoTitle", R"(<screen cond="next"/>)",
         [](const Tutorial& t) {
             // Without a title the screen takes the tutorial's name, but this fallback adds no
             // text entry. A written title does add one, as the TitleAlone row shows.
             EXPECT_EQ(Only(t).title, "Basics");
             EXPECT_THAT(Only(t).texts, IsEmpty());
         }},
        {"TitleAlone", R"(<screen title="Hi"/>)",
         [](const Tutorial& t) { EXPECT_THAT(Texts(t.screens.at(0)), ElementsAre(std::make_pair(0u, std::string("Hi")))); }},
        {"ForceToNextZero", R"(<screen force-to-next="0"/>)", [](const Tutorial& t) { EXPECT_TRUE(Only(t).forceToNext); }},
        {"EmptyCondition", R"(<screen cond=""/>)", [](const Tutorial& t) { EXPECT_EQ(Only(t).condition, 8); }},
        {"WaitingTimeWithUnit", R"(<screen waiting-time="250ms"/>)",
         [](const Tutorial& t) { EXPECT_EQ(Only(t).waitingTime, 250); }},
        {"WaitingTimeWithoutDigits", R"(<screen waiting-time="ms"/>)",
         [](const Tutorial& t) { EXPECT_EQ(Only(t).waitingTime, 0); }},
        {"WaitingTimeBeyondTheRange", R"(<screen waiting-time="99999999999"/>)",
         [](const Tutorial& t) { EXPECT_EQ(Only(t).waitingTime, 2147483647); }},
        {"NoPlaceNoParameter", R"(<screen/>)",
         [](const Tutorial& t) {
             // An absent place is -1 on both axes and an absent parameter is kNone, so these
             // values do not stand for a real position or id.
             EXPECT_EQ(Only(t).x, -1);
             EXPECT_EQ(Only(t).y, -1);
             EXPECT_EQ(Only(t).paramId, kNone);
         }},
        {"Expressions", R"(<screen x="10+5" y="MARGIN*2" extend-left="-3.7"/>)",
         [](const Tutorial& t) {
             // Positions are expressions that may use constants: with MARGIN being 5, "MARGIN*2"
             // gives 10. Fractions are cut towards zero, so -3.7 becomes -3 and not -4.
             EXPECT_EQ(Only(t).x, 15);
             EXPECT_EQ(Only(t).y, 10);
             EXPECT_EQ(Only(t).extendLeft, -3);
         }},
        {"TextAsWritten", R"(<screen text="a ;amp; b"/>)",
         [](const Tutorial& t) { EXPECT_THAT(Texts(t.screens.at(0)), ElementsAre(std::make_pair(2u, std::string("a ;amp; b")))); }},
        {"ConstantsInBodyAndTitleNotInText",
         R"(<screen title="GREETING" text="GREETING"><body style="tips" text="GREETING"/><img path="KNOB"/></screen>)",
         [](const Tutorial& t) {
             // The constant GREETING is replaced in the title and in a body but kept literally in
             // the screen's text attribute. The order is fixed as well: title, text attribute,
             // then the child elements.
             EXPECT_THAT(Texts(t.screens.at(0)),
                         ElementsAre(std::make_pair(0u, std::string("Hello there")), std::make_pair(2u, std::string("GREETING")),
                                     std::make_pair(7u, std::string("Hello there")),
                                     std::make_pair(8u, std::string("Knob_Cutoff"))));
         }},
        {"BooleansWithConstants", R"(<screen split-zones="ON" append-text="1" align-text-to-top="0" forcefocuscompvisible="1"/>)",
         [](const Tutorial& t) {
             // Unlike force-to-next, these attributes are read by value: "0" means false, and a
             // constant such as ON can supply the value.
             EXPECT_TRUE(Only(t).splitZones);
             EXPECT_TRUE(Only(t).appendText);
             EXPECT_FALSE(Only(t).alignTextToTop);
             EXPECT_TRUE(Only(t).forceFocusCompVisible);
         }},
        {"SignalCondition", R"(<screen cond="signal" src="KNOB" signal="IsVisible" listeners="A;B" components="C"/>)",
         [](const Tutorial& t) {
             EXPECT_EQ(Only(t).condition, 6);
             EXPECT_EQ(Only(t).signalSource, "Knob_Cutoff");
             EXPECT_EQ(Only(t).signalName, "IsVisible");
             EXPECT_EQ(Only(t).listeners, "A;B");
             EXPECT_EQ(Only(t).components, "C");
         }},
        {"ZoneIntegers", R"(<screen><zone x=" 7px" y="-2" w="+3" h="x"/></screen>)",
         [](const Tutorial& t) {
             // Zone numbers are read as plain integers and not as expressions: leading blanks, a
             // sign and a trailing unit are accepted, and a value without digits gives 0.
             const auto& zone = Only(t).zones.at(0);
             EXPECT_EQ(std::vector<int32_t>({zone.x, zone.y, zone.w, zone.h}), std::vector<int32_t>({7, -2, 3, 0}));
         }},
        {"LineBreakInsideAText", "<screen text=\"one\ntwo\"/>",
         [](const Tutorial& t) { EXPECT_EQ(Only(t).texts.at(0).text, "one\ntwo"); }},
    };
    for (const SDefaultCase& c : cases)
    {
        SCOPED_TRACE(c.mCase);
        c.mCheck(ReadOne(c.mElements));
    }
}

// Entries of a "set" are handled by kind and not by position: parameters, then signals, then
// presets. An entry uses its own title, so one without a usable title must not borrow its
// neighbour's.
TEST_F(TutorialFilesReading, ASetPairsEachEntryWithItsOwnTextAndReadsParametersSignalsThenPresets)
{
    const Tutorial tutorial = ReadOne(R"(
        <set>
          <loadpreset path="First"/>
          <signal dest="KNOB" slot="OpenComponent"/>
          <multiple_params param="Cutoff" title="0.5"/>
          <multiple_params param="Resonance" title="SetToMapped:3"/>
          <multiple_params param="Volume"/>
          <params><multiple_params param="Cutoff" title="Other:3"/></params>
          <signal dest="Panel" slot="SetText" value="GREETING"/>
          <loadpreset path="Second"/>
        </set>
        <screen title="Only"/>)");

    ASSERT_EQ(tutorial.screens.size(), 1u);
    const TutorialScreen& screen = tutorial.screens[0];
    // "0.5" has no colon and Volume has no title, so neither gives a value. "SetToMapped:3" gives
    // 3 with the flag, and "Other:3" gives 3 without it. The last entry also shows that elements
    // nested in "params" are read.
    EXPECT_THAT(Values(screen), ElementsAre("4=3.000000 mapped", "3=3.000000"));
    // The ids of Cutoff and Volume are recorded even where their entries gave no value, and a
    // repeated id is kept twice.
    EXPECT_THAT(mParams, ElementsAre(99u, kCutoff, kResonance, kVolume, kCutoff));
    ASSERT_EQ(screen.slotCalls.size(), 2u);
    EXPECT_EQ(screen.slotCalls[0].dest + " " + screen.slotCalls[0].slot + " [" + screen.slotCalls[0].value + "]",
              "Knob_Cutoff OpenComponent []");
    EXPECT_EQ(screen.slotCalls[1].value, "Hello there");
    // A screen holds one preset, so the later of the two loadpreset elements wins.
    EXPECT_EQ(screen.preset, "Second");
    // The file order does not decide which kind is read first: the parameters fail first.
    EXPECT_EQ(FailureOf(R"(<set><signal slot="x"/><multiple_params param="Nope" title="1:1"/></set>)"),
              "Param id not found Nope");
}

// The element stands before screen A, where the content of an ordinary "set" would go to that
// screen. Here it goes to onClose, and A keeps no values.
TEST_F(TutorialFilesReading, SetOnCloseFillsTheClosingScreenOnly)
{
    const Tutorial tutorial = ReadOne(R"(<set_on_close><multiple_params param="Volume" title="x:0.25"/>
        <multiple_params param="Cutoff" title="x:1e300"/><loadpreset path="Back"/></set_on_close><screen title="A"/>)");
    ASSERT_EQ(tutorial.onClose.paramValues.size(), 2u);
    EXPECT_EQ(Values(tutorial.onClose)[0], "7=0.250000");
    // Beyond the float range: the nearest float, not a conversion without a result.
    EXPECT_EQ(tutorial.onClose.paramValues[1].value, std::numeric_limits<float>::max());
    EXPECT_EQ(tutorial.onClose.preset, "Back");
    EXPECT_THAT(Titles(tutorial), ElementsAre("A"));
    EXPECT_THAT(tutorial.screens[0].paramValues, IsEmpty());
}

// Content waits for the next screen that is kept. The Cutoff value passes over the skipped screen
// and lands on B. The skipped "set" adds nothing to C, and the last "set", with no screen after
// it, gets an untitled screen of its own.
TEST_F(TutorialFilesReading, SkippedElementsAndWhatFollowsTheLastScreen)
{
    const Tutorial tutorial = ReadOne(R"(
        <screen title="A"/>
        <set><multiple_params param="Cutoff" title="x:1"/></set>
        <screen title="Skipped" skip="ON"/>
        <screen title="B"/>
        <set skip="1"><multiple_params param="Volume" title="x:2"/></set>
        <screen title="C"/>
        <set><multiple_params param="Resonance" title="x:3"/></set>)");

    EXPECT_THAT(Titles(tutorial), ElementsAre("A", "B", "C", ""));
    EXPECT_THAT(Values(tutorial.screens[1]), ElementsAre("3=1.000000"));
    EXPECT_THAT(tutorial.screens[2].paramValues, IsEmpty());
    EXPECT_THAT(Values(tutorial.screens[3]), ElementsAre("4=3.000000"));
    // The added screen has the condition number that an empty cond attribute gives.
    EXPECT_EQ(tutorial.screens[3].content.condition, 8);
    // Volume is missing because a skipped "set" is not read at all, not even for its parameter
    // ids.
    EXPECT_THAT(mParams, ElementsAre(99u, kCutoff, kResonance));

    // A file with a category and a preset but no screen still gives one blank screen, whereas the
    // empty root in DefaultsAndConversions gives none.
    const Tutorial bare = ReadOne(R"(<category title="Basics"/><loadpreset path="P"/>)");
    ASSERT_EQ(bare.screens.size(), 1u);
    EXPECT_EQ(bare.screens[0].content.title, "");
    EXPECT_EQ(bare.screens[0].content.condition, 8);
}

// The step number in the message counts from zero and leaves out skipped screens: "1" is step 0,
// "2" is step 1, and the screen that fails is step 2.
TEST_F(TutorialFilesReading, AStepEndedByAListenerEventMustNameListeners)
{
    const std::string before = R"(<screen title="1"/><screen skip="1"/><screen title="2"/>)";
    EXPECT_EQ(FailureOf<CException>(before + R"(<screen cond="mouseClick" force-to-next="" components="Knob_Cutoff"/>)"),
              "Step 2 fail in tuto Basics.\nA condition has been specified to go to the next step but no listeners.\n"
              "Change components to listeners.");

    // The deprecated focus attribute satisfies the check in place of listeners, at the price of
    // one notice in the log.
    const Tutorial withFocus = ReadOne(before + R"(<screen cond="mouseClick" force-to-next="" focus="Knob_Cutoff"/>)");
    EXPECT_EQ(withFocus.screens.at(2).content.focus, "Knob_Cutoff");
    EXPECT_EQ(LinesWith("gui", "notice", "[Tutorials] use of deprecated focus attribute on Basics"), 1u);

    // The same attributes pass with cond="next", since that condition does not wait for an event
    // from a listener.
    EXPECT_EQ(ReadOne(before + R"(<screen cond="next" force-to-next="" components="Knob_Cutoff"/>)").screens.size(), 3u);
}

// The texts are compared whole. A zone lacking both y and h reports y, as the first failure ends
// the reading. 1000000*1000000 can be computed but exceeds a 32-bit integer, while "1e12" already
// fails in the expression parser, which does not know the letter e. The text for an unknown body
// style is that of std::unordered_map::at, so this row depends on the standard library in use.
TEST_F(TutorialFilesReading, ErrorsWithTheirTexts)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(<screen><zone x="1" y="2" w="3"/></screen>)", "[Tutorial] Mandatory Attribute h not found in zone node."},
        {R"(<screen><zone x="1" w="3"/></screen>)", "[Tutorial] Mandatory Attribute y not found in zone node."},
        {R"(<screen title="Welcome"><body style="big" text="t"/></screen>)", "unordered_map::at: key not found"},
        {R"(<screen title="Welcome"><body text="t"/></screen>)", "Attribute (style) required not defined"},
        {R"(<screen title="Welcome"><body style="body"/></screen>)", "Attribute (text) required not defined"},
        {R"(<screen title="Welcome" cond="signal" signal="IsVisible"/>)", "Welcome: Attribute (src) required not defined"},
        {R"(<screen title="Welcome" cond="hover"/>)", "[Tutorial] Unknown condition hover in screen Welcome"},
        {R"(<screen title="Welcome" x="1000000*1000000"/>)", "[Tutorial] Value out of range for x in screen Welcome"},
        {R"(<screen title="Welcome" y="1/0"/>)", "[Tutorial] Value out of range for y in screen Welcome"},
        {R"(<screen title="Welcome" x="1e12"/>)", "Unknown character in expression 1e12"},
        {R"(<screen title="Welcome" extend-top="-3000000000"/>)",
         "[Tutorial] Value out of range for extend-top in screen Welcome"},
        {R"(<category/>)", "Attribute (title) required not defined"},
        {R"(<loadpreset/>)", "Attribute (path) required not defined"},
        {R"(<set><signal slot="Open"/></set>)", "Attribute (dest) required not defined"},
        {R"(<screen param="Nope"/>)", "Param id not found Nope"},
    };
    for (const auto& [elements, expected] : cases)
        EXPECT_EQ(FailureOf(elements), expected) << elements;
}

// What counts is whether the tutorial itself or a preset attribute on its screen names a preset. A
// loadpreset inside a "set" does not count, while an empty preset attribute does and silences the
// message.
TEST_F(TutorialFilesReading, APresetMessageForEveryTutorialThatStartsNoPreset)
{
    const std::pair<const char*, size_t> cases[] = {
        {R"(<screen title="A"/>)", 1},
        {R"(<set><loadpreset path="P"/></set><screen title="A"/>)", 1},
        {R"(<screen title="A" preset=""/>)", 0},
        {R"(<loadpreset path="P"/><screen title="A"/>)", 0},
    };
    for (const auto& [elements, messages] : cases)
    {
        // The log grows through all rows, so the loop compares the difference and not the total.
        const size_t before = LinesWith("Tutorials", "error", kPresetMessage);
        ReadOne(elements);
        EXPECT_EQ(LinesWith("Tutorials", "error", kPresetMessage) - before, messages) << elements;
    }

    std::vector<Tutorial> tutorials;
    TutorialAction::GetTutosAndParams({{"Gone", mDir.File("nowhere/Gone.xml")}}, tutorials, mParams, mShared);
    EXPECT_THAT(tutorials, IsEmpty());
    // Two messages come from the first two rows. The third comes from the file that does not
    // exist, which gives no tutorial but is still reported as starting no preset.
    EXPECT_EQ(LinesWith("Tutorials", "error", kPresetMessage), 3u);
}
} // namespace
