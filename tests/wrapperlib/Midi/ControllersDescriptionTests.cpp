// The controllers description read into controller and action records: what every malformed
// element says, and what a good file gives.

#include "MidiOwnerFake.h"

#include "ControllersDescriptionFiles.h"
#include "CoreTestSupport.h"

#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "basictools/Exception.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using WrapperLib::OutputMidiManager;
using Action = OutputMidiManager::Action;

constexpr uint32_t kCutoff = 1;
constexpr uint32_t kMode = 2;
// Known to the resolver but not added to the owner, unlike the two above.
constexpr uint32_t kText = 3;

class ControllersDescriptionTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nmidi debug\n");
        mOwner.AddParam(kCutoff, "Cutoff");
        // The three entries matter: a list of items on this parameter must have exactly three, and
        // the error table gives it two.
        mOwner.AddParam(kMode, "Mode", {"a", "b", "c"});
        mPath = mDir.File("controllers.prefmidi.xml");
    }

    // Each call overwrites the same file and loads it with the same manager, so a test can follow
    // one load with another and see what remains. A malformed element leaves through a CException;
    // false means that the file gave no controllers.
    bool LoadText(const std::string& text)
    {
        CoreTest::WriteFile(mPath, text);
        return mManager.LoadControllersFile(mPath, mResolver);
    }
    bool Load(const std::string& controllers, const std::string& defaultName = "Pad")
    {
        return LoadText(ControllersTest::Description(controllers, defaultName));
    }

    // The exception's text without the position it gains; "{path}" stands for the file.
    std::string ErrorOf(const std::string& controllers)
    {
        try
        {
            Load(controllers);
        }
        catch (const CException& error)
        {
            // Cuts at the last bracket, since the position is appended in brackets and a text may
            // have brackets of its own, as in "nb items (2) MUST BE EQUAL". A text without a
            // bracket is returned whole.
            const std::string text = error.what();
            return text.substr(0, text.rfind('('));
        }
        // Reached when the load did not throw. No row expects this text, so a file accepted by
        // mistake fails its row.
        return "(no error)";
    }

    // Returns all matches and not just whether there is one, so that a test can require a line to
    // be written exactly once.
    std::vector<std::string> LinesWith(const std::string& part) const
    {
        std::vector<std::string> found;
        for (const std::string& line : SinkLines())
            if (line.find(part) != std::string::npos)
                found.push_back(line);
        return found;
    }

    // The manager keeps the owner's address, so the owner is declared first and outlives it.
    MidiTest::OwnerFake mOwner;
    OutputMidiManager mManager{&mOwner};
    // Stands between parameter names in the file and ids in the records. A name left out here,
    // such as "Nope", is a bad parameter name to the loader.
    OutputMidiManager::ParamResolver mResolver =
        ControllersTest::Resolver({{"Cutoff", kCutoff}, {"Mode", kMode}, {"Text", kText}});
    std::string mPath;
};

// The name is also the default name that Load uses, so this controller becomes the current one. It
// opens the texts of the errors found inside it.
std::string Pad(const std::string& body)
{
    return "<controller name=\"Pad\" midiname=\"Pad Port\">" + body + "</controller>";
}

// mText is the whole message without its position, and may begin with "{path}" where the loader
// names the file.
struct SErrorCase
{
    std::string mControllers;
    std::string mText;
};

TEST_F(ControllersDescriptionTest, EveryMalformedElementFailsWithItsOwnText)
{
    // Each row breaks one rule, and the texts are compared in full, down to quotes, spaces and
    // line feeds, so rewording a message means changing its row. The numbers sit at the edges: 128
    // is the first on value and controller number refused, 262144 is 16 x 16384, the first key
    // past the sixteenth channel, and 4294967296 is 2 to the power of 32, which would become 0 in
    // 32 bits.
    const std::vector<SErrorCase> cases = {
        {Pad("<action type=\"blink\" version=\"1\" param=\"Cutoff\" itemid=\"1\"/>"),
         "Pad: Unknown midi message type 'blink'"},
        {Pad("<action type=\"set_value\" version=\"x\" param=\"Cutoff\" itemid=\"1\"/>"),
         "Pad: Bad version for action node: 'x'"},
        {Pad("<action type=\"set_value\" version=\"3\" param=\"Cutoff\" itemid=\"1\"/>"),
         "Pad: Bad version for action node: '3'. Max version is 2"},
        {Pad("<action type=\"lcd\" version=\"1\" param=\"Text\"/>"), "Pad: Action 'lcd' not supported by protocol version 1"},
        {Pad("<action type=\"set_led_color\" version=\"1\" param=\"Cutoff\" itemid=\"1\"/>"),
         "Pad: Action 'set_led_color' not supported by protocol version 1"},
        {Pad("<action type=\"lcd\" version=\"2\" param=\"Text\" onvalue=\"1\"/>"), "Pad: lcd: can't have 'onvalue' attribute."},
        {Pad("<action type=\"set_led\" version=\"1\" param=\"Cutoff\" itemid=\"1\" onvalue=\"abc\"/>"),
         "Pad: Bad onvalue: abc"},
        {Pad("<action type=\"set_led\" version=\"1\" param=\"Cutoff\" itemid=\"1\" onvalue=\"128\"/>"),
         "Pad: onvalue must be between 0 and 127."},
        {Pad("<action type=\"set_led\" version=\"1\" param=\"Cutoff\" itemid=\"1\" onvalue=\"-1\"/>"),
         "Pad: onvalue must be between 0 and 127."},
        {Pad("<action type=\"set_led\" version=\"1\" param=\"Cutoff\" itemid=\"1\" transmitfromcc=\"1\" "
             "onlyfromcc=\"0\"/>"),
         "Pad: can't have both transmitfromcc and onlyfromcc."},
        {Pad("<actions type=\"rpn\"><param param=\"Cutoff\"/></actions>"),
         "Pad: action on param Cutoff: must have either an itemid attribute or a list of items'"},
        {Pad("<action type=\"set_value\" version=\"1\" init=\"1\" itemid=\"3\"><item itemid=\"4\"/></action>"),
         "Pad: action on init : can't have an itemid attribute and a list of items'"},
        {Pad("<action type=\"set_value\" version=\"1\" param=\"Cutoff\"><item itemid=\"0\"/></action>"),
         "Pad: cannot have itemid=0. You must use all_items_off='1' (all others items are off)"},
        {Pad("<action type=\"set_value\" version=\"1\" param=\"Cutoff\"><item all_items_off=\"2\"/></action>"),
         "Pad: noitem=1 is the only syntax enabled with attribute all_items_off"},
        {Pad("<action type=\"set_led\" version=\"1\" param=\"Mode\"><item itemid=\"1\"/><item itemid=\"2\"/></action>"),
         "Pad: nb items (2) MUST BE EQUAL to param nb items (3)"},
        {Pad("<action type=\"set_led\" version=\"1\" param=\"Nope\" itemid=\"1\"/>"), "Pad: bad parameter name: Nope"},
        {Pad("<action type=\"set_led\" version=\"1\" itemid=\"1\"/>"),
         "  Pad: single action node requires \"init\" or \"param\" attribute.\n  Did you mean \"actions\" instead of "
         "\"action\" ?\n"},
        {Pad("<actions type=\"lcd\" version=\"2\"><init/></actions>"),
         "Pad: lcd or display_value action can't be done at init."},
        {"<controller name=\"Pad\" midiname=\"A\" inputname=\"B\" substr=\"1\"/>",
         "{path} : if you're using substr attribute, you can't use inputname."},
        {"<controller name=\"Pad\" midiname=\"A\" midiname=\"B\" inputname=\"C\"/>",
         "{path}: Pad : there must be as much midi input names as output names.(or don't give any input name to use "
         "the same as output)."},
        // Protocol 2 writes the item as a data byte: above 127 it would read as a status byte.
        {Pad("<action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"200\"/>"),
         "Pad: itemid 200 does not fit a protocol 2 message (1..127)."},
        {Pad("<action type=\"set_led\" version=\"2\" init=\"1\"><item itemid=\"5\"/><item itemid=\"128\"/></action>"),
         "Pad: itemid 128 does not fit a protocol 2 message (1..127)."},
        // An RPN key names one of 16 channels; ids never wrap.
        {Pad("<action type=\"rpn\" param=\"Cutoff\" itemid=\"262144\"/>"), "Pad: Bad itemid: 262144"},
        {Pad("<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"-5\"/>"), "Pad: Bad itemid: -5"},
        {Pad("<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"4294967296\"/>"),
         "Pad: Bad itemid: 4294967296"},
        {Pad("<action type=\"set_value\" version=\"1\" param=\"Cutoff\"><item itemid=\"+7\"/></action>"),
         "Pad: Bad itemid: +7"},
        // A Control Change names one controller number.
        {Pad("<actions type=\"cc\"><param param=\"Cutoff\" itemid=\"128\"/></actions>"),
         "Pad: action on param Cutoff: a cc action needs one itemid, a controller number 0..127'"},
        {Pad("<actions type=\"cc\"><param param=\"Cutoff\"><item itemid=\"21\"/></param></actions>"),
         "Pad: action on param Cutoff: a cc action needs one itemid, a controller number 0..127'"},
    };
    for (const SErrorCase& row : cases)
    {
        // A copy, as the rows are constant and the path is known only at run time. The search from
        // position 0 accepts the mark at the start alone, and 6 is its length.
        std::string expected = row.mText;
        if (expected.rfind("{path}", 0) == 0)
            expected.replace(0, 6, mPath);
        EXPECT_EQ(ErrorOf(row.mControllers), expected) << row.mControllers;
        // Checked after each row, so a controller read before the error was met cannot stay in the
        // list and reach the next row.
        EXPECT_TRUE(mManager.GetControllers().empty()) << row.mControllers;
    }
}

// Nothing of a file that failed stays: a good load before it is emptied, the error is logged
// and passed on.
TEST_F(ControllersDescriptionTest, AFailureEmptiesTheListLogsTheTextAndPassesTheErrorOn)
{
    // Without a good load first, the empty list below would prove nothing.
    ASSERT_TRUE(Load(Pad("")));
    ASSERT_EQ(mManager.GetControllers().size(), 1u);
    EXPECT_THROW(Load(Pad("<action type=\"blink\" version=\"1\" param=\"Cutoff\" itemid=\"1\"/>")), CException);
    EXPECT_TRUE(mManager.GetControllers().empty());
    // The current name goes together with the list, so it cannot point to a controller that is no
    // longer there.
    EXPECT_EQ(mManager.GetCurrentController(), "");
    // The part ends in the opening bracket of the position, so the line must carry the position
    // too, which ErrorOf cuts away in the table above.
    const std::vector<std::string> lines = LinesWith("Error when parsing xml file: Pad: Unknown midi message type 'blink'(");
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ControllersDescriptionTest, AGoodFileGivesTheRecordsInTheirOrder)
{
    // Groups and single actions are mixed on purpose: the set_led group stands before the single
    // set_value, yet must come after it in the records. The list for Mode has three entries to
    // match the parameter's three.
    ASSERT_TRUE(Load("<controller name=\"One\" midiname=\"A\" midiname=\"B\" openoutput=\"0\" synth=\"1\" "
                     "midiforward=\"1\">"
                     "<actions type=\"set_led\" version=\"2\">"
                     "<param param=\"Mode\" onvalue=\"0x7f\"><item itemid=\"3\"/><item all_items_off=\"1\"/>"
                     "<item itemid=\"5\"/></param>"
                     "<init itemid=\"9\" onvalue=\"0177\"/></actions>"
                     "<action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"4\" transmitfromcc=\"1\"/>"
                     "<action type=\"rpn\" init=\"1\" itemid=\"300\" onlyfromcc=\"1\"/>"
                     "<actions type=\"lcd\" version=\"2\"><param param=\"Text\"/></actions>"
                     "<actions type=\"cc\"><param param=\"Cutoff\" itemid=\"21\"/></actions>"
                     "<flags display_values=\"1\"/>"
                     "</controller>"
                     "<controller name=\"Two\" midiname=\"C\" inputname=\"D\" substr=\"0\"/>",
                     "One"));
    ASSERT_EQ(mManager.GetControllers().size(), 2u);
    EXPECT_EQ(mManager.GetCurrentController(), "One");
    const OutputMidiManager::Controller& one = mManager.FindController("One");
    EXPECT_THAT(one.mOutputNames, testing::ElementsAre("A", "B"));
    // Without names of its own, the input side takes the output names, which keeps the two lists
    // equally long for pairing by position.
    EXPECT_EQ(one.mInputNames, one.mOutputNames) << "no input names: a copy of the output names";
    EXPECT_FALSE(one.mOpenOutput);
    EXPECT_TRUE(one.mSynth);
    EXPECT_TRUE(one.mMidiForward);
    EXPECT_FALSE(one.mSubstringMatch);
    EXPECT_TRUE(one.DisplaysValues());

    // The single actions first, then the groups' children, in each list.
    ASSERT_EQ(one.mParamActions.size(), 4u);
    // Second in the file but first in the list, because single actions are read before the groups.
    const Action& value = one.mParamActions[0];
    EXPECT_EQ(value.mType, Action::kSetValue);
    EXPECT_EQ(value.mParamId, kCutoff);
    EXPECT_EQ(value.mItemId, 4u);
    // From transmitfromcc="1"; onlyfromcc="1" on the rpn action gives kEchoOnlyFromMidi further
    // down. The two exclude each other.
    EXPECT_EQ(value.mMidiEchoMode, Action::kEchoAlsoFromMidi);
    // No onvalue in the file is kept as -1, outside the allowed 0 to 127, so it cannot be mistaken
    // for a real on value of 0.
    EXPECT_EQ(value.mOnValue, -1);
    const Action& led = one.mParamActions[1];
    EXPECT_EQ(led.mType, Action::kSetLed);
    EXPECT_EQ(led.mVersion, 2u);
    EXPECT_EQ(led.mParamId, kMode);
    // An action with a list has no item of its own, and 0 marks that. Inside the list, 0 is the
    // entry that stands for all items off.
    EXPECT_EQ(led.mItemId, 0u);
    EXPECT_THAT(led.mItems, testing::ElementsAre(3u, 0u, 5u)) << "all_items_off gives the entry 0";
    EXPECT_EQ(led.mOnValue, 127) << "0x7f";
    EXPECT_EQ(one.mParamActions[2].mType, Action::kLcd);
    EXPECT_EQ(one.mParamActions[2].mParamId, kText);
    const Action& cc = one.mParamActions[3];
    EXPECT_EQ(cc.mType, Action::kControlChange);
    EXPECT_EQ(cc.mVersion, 1u) << "cc reads no version";
    EXPECT_EQ(cc.mItemId, 21u);
    EXPECT_EQ(cc.mParamId, kCutoff);

    // Init actions have their own list under the same rule: the single rpn comes before the child
    // of the set_led group, which stands first in the file.
    ASSERT_EQ(one.mInitActions.size(), 2u);
    EXPECT_EQ(one.mInitActions[0].mType, Action::kRpn);
    EXPECT_EQ(one.mInitActions[0].mVersion, 1u) << "rpn reads no version";
    EXPECT_EQ(one.mInitActions[0].mItemId, 300u);
    // An init action belongs to no parameter, and this id says so.
    EXPECT_EQ(one.mInitActions[0].mParamId, OutputMidiManager::kUnknownParam);
    EXPECT_EQ(one.mInitActions[0].mMidiEchoMode, Action::kEchoOnlyFromMidi);
    EXPECT_EQ(one.mInitActions[1].mType, Action::kSetLed);
    EXPECT_EQ(one.mInitActions[1].mItemId, 9u);
    // The leading 0 makes the number octal: 1 x 64 + 7 x 8 + 7 = 127. Read as decimal it would be
    // 177 and be refused as above 127.
    EXPECT_EQ(one.mInitActions[1].mOnValue, 127) << "0177";

    const OutputMidiManager::Controller& two = mManager.FindController("Two");
    // The same attributes with substr="1" are an error in the table above; it is the value that
    // counts, not the presence of the attribute.
    EXPECT_THAT(two.mInputNames, testing::ElementsAre("D")) << "inputname with substr=\"0\" is accepted";
    // What a controller gets when openoutput and flags are not given: the output is opened, and
    // values are not displayed.
    EXPECT_TRUE(two.mOpenOutput);
    EXPECT_FALSE(two.DisplaysValues());
}

TEST_F(ControllersDescriptionTest, ADefaultNameNoControllerHasBecomesAnEmptyCurrentController)
{
    // The load succeeds, as the file does hold a controller, "Pad", although the default name is
    // not among them.
    EXPECT_TRUE(Load(Pad(""), "Elsewhere"));
    EXPECT_EQ(mManager.GetCurrentController(), "Elsewhere");
    const OutputMidiManager::Controller& current = mManager.FindController("Elsewhere");
    EXPECT_EQ(current.mName, "Elsewhere");
    EXPECT_TRUE(current.mOutputNames.empty());
    EXPECT_TRUE(current.mParamActions.empty());
    // This flag tells the controller made for the default name from the one returned for an
    // unknown name, which has an empty name and the flag set.
    EXPECT_FALSE(current.mOpenOutput);
    EXPECT_EQ(mManager.GetMidiOutput(), nullptr);
    // A name nobody has: the empty controller, never a failure.
    const OutputMidiManager::Controller& none = mManager.FindController("Nobody");
    EXPECT_EQ(none.mName, "");
    EXPECT_TRUE(none.mOpenOutput);
}

TEST_F(ControllersDescriptionTest, FilesWithoutControllersAreLoggedAndLoadNothing)
{
    // The controller inside is well formed; it is the root element that is wrong. Such a file
    // returns false like a missing one, while a malformed element in a good file throws.
    EXPECT_FALSE(LoadText("<other><defaultcontroller name=\"Pad\"/>" + Pad("") + "</other>"));
    EXPECT_THAT(LinesWith("LoadMIDIControllers]  Error on opening XML file : " + mPath), testing::SizeIs(1));
    EXPECT_FALSE(mManager.LoadControllersFile(mDir.File("missing.xml"), mResolver));
    EXPECT_THAT(LinesWith(" Error on opening XML file : " + mDir.File("missing.xml")), testing::SizeIs(1));

    // No controller: no "defaultcontroller" needed.
    EXPECT_FALSE(LoadText("<rootnode><defaultmidiconfig name=\"\"/></rootnode>"));
    EXPECT_THAT(LinesWith(mPath + ": no output midi config."), testing::SizeIs(1));
    EXPECT_TRUE(mManager.GetControllers().empty());
}

TEST_F(ControllersDescriptionTest, TheNamesAreTheDefaultThenEveryController)
{
    CoreTest::WriteFile(mPath, ControllersTest::Description("<controller name=\"c1\"/><controller name=\"c2\"/>", "c2"));
    // "c2" appears twice, once as the default and once in its place in the file, so a caller must
    // not take the entries as distinct. The names are read from the file without a manager.
    EXPECT_THAT(OutputMidiManager::ParseControllerNames(mPath), testing::ElementsAre("c2", "c1", "c2"));
    CoreTest::WriteFile(mPath, ControllersTest::Description("", "c2"));
    // With no controllers, the default name is left out as well, so the result is empty and does
    // not hold a lone "c2".
    EXPECT_TRUE(OutputMidiManager::ParseControllerNames(mPath).empty());
    EXPECT_THAT(LinesWith(mPath + ": no MIDI controller."), testing::SizeIs(1));
    // A missing file gives an empty list and no exception.
    EXPECT_TRUE(OutputMidiManager::ParseControllerNames(mDir.File("missing.xml")).empty());
}
} // namespace
