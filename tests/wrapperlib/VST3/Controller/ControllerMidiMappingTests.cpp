// The host's MIDI controllers: which parameter stands for a controller, and what a change of
// a helper parameter does (bank select, RPN/NRPN, learned controllers with their rules).
#include "ControllerMidiTestSupport.h"
#include "ControllersDescriptionFiles.h"

#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "enginelib/src/Params/InstrumentKinds.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// One question to getMidiControllerAssignment with its expected answer. Channel and controller
// count from 0, while the items of the channel choices count from 1 with 0 for All.
struct SAssignmentCase
{
    const char* mName;
    // Runs after the test has put the shared settings back, so it states just what differs from
    // them.
    std::function<void(MidiControllerFixture&)> mSetUp;
    int16_t mChannel;
    int16_t mController;
    Steinberg::tresult mResult;
    std::string mParameter; // "" : a helper; "+N": helper first + N
};

// Base of the mapping tests. It leaves building to each test, because some need an extra parameter
// in the description and others need it to be absent.
class MidiMappingTest : public MidiControllerFixture
{
protected:
    void Ask(const SAssignmentCase& c)
    {
        // A marker that is no expected id: if the controller answers true without writing the id,
        // the comparison below fails.
        Steinberg::Vst::ParamID id = 0xDEADu;
        const Steinberg::tresult result = mController->getMidiControllerAssignment(0, c.mChannel, c.mController, id);
        EXPECT_EQ(result, c.mResult) << c.mName;
        // After a refusal the id has no meaning, so mParameter is not read and the table can leave
        // it empty.
        if (c.mResult != Steinberg::kResultTrue)
            return;
        // The helpers lie in one block of 130 per channel, so N is channel * 130 + controller.
        // "+267" is channel 2, controller 7: 2 * 130 + 7.
        if (!c.mParameter.empty() && c.mParameter[0] == '+')
            EXPECT_EQ(id, mController->GetDescProxy().GetFirstMIDICCHelperVstIndex(0) +
                              static_cast<uint32_t>(std::stoi(c.mParameter.substr(1))))
                << c.mName;
        else
            EXPECT_EQ(id, IdOf(c.mParameter)) << c.mName;
    }
};

// For cases that run with the settings just as they were reset.
const auto kNothing = [](MidiControllerFixture&) {};

TEST_F(MidiMappingTest, WhichParameterStandsForAController)
{
    // The extra parameter is the part 1 twin of the mod wheel. Without it the case for part 1 only
    // would be refused, as the next test shows.
    ASSERT_NO_FATAL_FAILURE(BuildMidi("<param name=\"OnlySlot1_VST3_CtrlModWheel\" defaultvalnorm=\"0\"/>"));
    // Item 1 is channel 0 and item 2 is channel 1, so a controller on channel 0 reaches part 1
    // alone and one on channel 5 reaches no part.
    const auto parts = [](MidiControllerFixture& f) {
        f.SelectItem("Slot1_MidiChannel", 1);
        f.SelectItem("Slot2_MidiChannel", 2);
    };
    // Item 1 stands for channel 0, which is why channel 2 is refused and channel 0 accepted below.
    const auto channelOne = [](MidiControllerFixture& f) { f.SelectItem("MIDI Channel", 1); };
    const auto lowerZone = [](MidiControllerFixture& f) { f.Set("MPE_Enabled", 1.0f); };
    const auto slide20 = [](MidiControllerFixture& f) {
        f.Set("MPE_Enabled", 1.0f);
        // The value is spread over 120 steps. 20.5 / 120 lies in the middle of step 20, so float
        // rounding cannot push it to controller 19 or 21.
        f.Set("MPE_SlideCC", 20.5f / 120.0f);
    };
    // An upper zone has its global channel at 15 and its note channels below it. 3.5 / 15 is the
    // middle of step 3, which means 4 note channels: 14, 13, 12 and 11. Channel 10 is therefore
    // the first one outside.
    const auto upperFour = [](MidiControllerFixture& f) {
        f.Set("MPE_Enabled", 1.0f);
        f.Set("MPE_GlobalChannel", 1.0f);
        f.Set("MPE_NoteChannelsNb", 3.5f / 15.0f);
    };
    // The offsets can be checked by hand: controller 74 on channel 3 is 3 * 130 + 74 = 464, and
    // controller 7 on channel 11 is 11 * 130 + 7 = 1437. With the slide moved to 20, controller 74
    // is an ordinary helper again.
    const SAssignmentCase cases[] = {
        {"a helper", kNothing, 2, 7, Steinberg::kResultTrue, "+267"},
        {"MIDI Channel 1 refuses channel 2", channelOne, 2, 7, Steinberg::kResultFalse, ""},
        {"MIDI Channel 1 takes channel 0", channelOne, 0, 7, Steinberg::kResultTrue, "+7"},
        {"the mod wheel with both parts on All", kNothing, 0, 1, Steinberg::kResultTrue, "VST3_CtrlModWheel"},
        {"the mod wheel for part 1 only", parts, 0, 1, Steinberg::kResultTrue, "OnlySlot1_VST3_CtrlModWheel"},
        {"the mod wheel for no part", parts, 5, 1, Steinberg::kResultFalse, ""},
        {"controller 130", kNothing, 0, 130, Steinberg::kResultFalse, ""},
        {"channel 16", kNothing, 16, 7, Steinberg::kResultFalse, ""},
        {"a negative controller", kNothing, 0, -3, Steinberg::kResultFalse, ""},
        {"MPE pitch bend on a note channel", lowerZone, 3, 129, Steinberg::kResultTrue, "MPE_PitchBend_3"},
        {"MPE pitch bend on the global channel", lowerZone, 0, 129, Steinberg::kResultTrue, "VST3_PitchBend"},
        {"MPE slide controller 20", slide20, 3, 20, Steinberg::kResultTrue, "MPE_Brightness_3"},
        {"controller 74 beside slide 20", slide20, 3, 74, Steinberg::kResultTrue, "+464"},
        {"upper zone, channel 10", upperFour, 10, 7, Steinberg::kResultFalse, ""},
        {"upper zone, channel 11", upperFour, 11, 7, Steinberg::kResultTrue, "+1437"},
    };
    // The cases share one controller, so everything a setup may touch is reset first. Otherwise an
    // MPE zone or part channel from one row would decide the answer of the next.
    for (const SAssignmentCase& c : cases)
    {
        for (const char* name : {"MIDI Channel", "Slot1_MidiChannel", "Slot2_MidiChannel"})
            SelectItem(name, 0);
        Set("MPE_Enabled", 0.0f);
        Set("MPE_GlobalChannel", 0.0f);
        Set("MPE_NoteChannelsNb", 1.0f);
        // 0.62 * 120 is 74.4, which selects controller 74 for the slide.
        Set("MPE_SlideCC", 0.62f);
        c.mSetUp(*this);
        Ask(c);
    }
}

TEST_F(MidiMappingTest, APartOnlyControllerWithoutItsTwinIsRefused)
{
    // Built without the extra parameter, so the mod wheel has no twin for part 1.
    ASSERT_NO_FATAL_FAILURE(BuildMidi());
    SelectItem("Slot1_MidiChannel", 1);
    SelectItem("Slot2_MidiChannel", 2);
    // Channel 0 belongs to part 1 alone. The answer is a refusal and not the shared
    // VST3_CtrlModWheel, which stands for both parts.
    Ask({"no twin", kNothing, 0, 1, Steinberg::kResultFalse, ""});
}

// Hosts ask for all 2,080 keys in a row: one line per question, at info only.
TEST_F(MidiMappingTest, EachQuestionLogsOneLineAtInfo)
{
    ASSERT_NO_FATAL_FAILURE(BuildMidi());
    Steinberg::Vst::ParamID id = 0;
    const std::string line = "BaseController::getMidiControllerAssignment : Move a midi controller";
    mController->getMidiControllerAssignment(0, 0, 7, id);
    // Bus 1 with controller 200 is out of range, yet it is logged like a valid question, so the
    // line is written whatever the answer.
    mController->getMidiControllerAssignment(1, 3, 200, id);
    EXPECT_THAT(Logged(line), testing::SizeIs(2));
    // Raising the midi level to notice silences the info line. The log is not emptied, so the
    // count has to stay at 2.
    Configure("LogInRelease 1\nmidi notice\n");
    mController->getMidiControllerAssignment(0, 0, 7, id);
    EXPECT_THAT(Logged(line), testing::SizeIs(2));
}

// Every question a host may ask under one setting (channels and controllers one past each
// end included), summed up per channel: the answers that are not "the helper of that channel
// and controller" (by parameter name, or "no" for a refusal of a channel and controller in
// range); a channel refused throughout reads "no"; equal neighbouring channels share a line.
class AssignmentSweepTest : public MidiMappingTest
{
protected:
    // Describes one channel by its exceptions. Three results must be kept apart: an empty string
    // when each controller in range answers with its own helper, " no" when nothing at all is
    // found, and otherwise a list such as " 1=VST3_CtrlModWheel 120=no".
    std::string Line(int32_t bus, int16_t channel)
    {
        std::string line;
        bool anyFound = false;
        // Starts at -1 and ends at 130 to ask one past each end. An answer there is listed by
        // name, while a refusal there is expected and adds nothing.
        for (int16_t controller = -1; controller <= 130; ++controller)
        {
            Steinberg::Vst::ParamID id = 0xDEADu;
            const bool found =
                mController->getMidiControllerAssignment(bus, channel, controller, id) == Steinberg::kResultTrue;
            // Decides which refusals are worth a word. On channel 16 or -1 none of them is, so
            // those channels show up through the parameters they still answer with.
            const bool inRange = channel >= 0 && channel < 16 && controller >= 0 && controller < 130;
            anyFound = anyFound || found;
            // The normal answer is left out, which keeps the expected texts down to the special
            // controllers.
            if (found && inRange && id == Helper(controller, channel))
                continue;
            if (found)
                line += " " + std::to_string(controller) + "=" + mController->GetParamDescriptor(id).mName;
            else if (inRange)
                line += " " + std::to_string(controller) + "=no";
        }
        // A channel refused throughout would have collected up to 130 "=no" entries. They are
        // replaced by one word.
        return anyFound ? line : " no";
    }

    // Groups neighbouring channels with equal text. A group is written when the text changes, so
    // the range runs from first to channel - 1: if the text changes at channel 3 and the group
    // began at 0, it reads "ch 0..2".
    std::string Sweep(int32_t bus)
    {
        std::string summary;
        int16_t first = -1;
        std::string pending = Line(bus, -1);
        // Goes one past the last channel asked, so that the final group is written inside the loop
        // too.
        for (int16_t channel = 0; channel <= 17; ++channel)
        {
            // Line returns an empty string or one starting with a space, so "end" differs from
            // each of them and closes the last group.
            const std::string line = channel <= 16 ? Line(bus, channel) : "end";
            if (line == pending)
                continue;
            // Channels with nothing but plain helpers give an empty text and are dropped. That is
            // why bus 1 lists channels -1 and 16 alone: 0 to 15 answered with their helpers.
            if (!pending.empty())
                summary += "ch " + std::to_string(first) +
                           (channel - 1 == first ? "" : ".." + std::to_string(channel - 1)) + ":" + pending + "\n";
            first = channel;
            pending = line;
        }
        return summary;
    }

public:
    // Controller 20 of channel 0 learned to "Fixed" and 21 of channel 1 to "Cutoff", under a
    // preset of the part host.
    void LearnOnPartPreset(bool learning, bool convertedFromSingle = false)
    {
        // The edited preset decides how learned controllers are answered, so its id is set along
        // with the assignments.
        JuceKelvoraLib::PresetDataId id;
        id.mInstrumentIndex = kInstrumentQuodeckV;
        // The one difference between the first and the last of the three settings that use this
        // method. With it set, the learned controllers are answered with their helpers again.
        id.mTransientFlag2 = convertedFromSingle;
        mMidi->GetPresetManager()->SetEditedPresetId(id);
        mMidi->GetMidiLearn().SetMIDICCAssigned(IdOf("Fixed"), 20, 0, false, false);
        mMidi->GetMidiLearn().SetMIDICCAssigned(IdOf("Cutoff"), 21, 1, false, false);
        // While learning, the helpers must be offered even for controllers 20 and 21, because a
        // controller the host does not send cannot be learned.
        Set("MIDI Assign", learning ? 1.0f : 0.0f);
    }
};

TEST_F(AssignmentSweepTest, EveryChannelAndControllerUnderEachSetting)
{
    ASSERT_NO_FATAL_FAILURE(BuildMidi("<param name=\"OnlySlot1_VST3_CtrlModWheel\" defaultvalnorm=\"0\"/>"));
    // A row pairs a setting and a bus with the whole text Sweep must return, so a change to one
    // controller on one channel shows up in the comparison.
    struct SSetting
    {
        const char* mName;
        std::function<void(AssignmentSweepTest&)> mSetUp;
        int32_t mBus;
        const char* mExpected;
    };
    // In the row with part 2 on channel 4, the channels outside it reach part 1 alone. The mod
    // wheel has a twin for that part and is answered with it, while 120, 123 and 129 have none and
    // are refused. On channel 3, which is item 4, both parts listen and the shared parameters
    // return.
    const SSetting settings[] = {
        {"as built", [](AssignmentSweepTest&) {}, 0,
         "ch -1..16: 1=VST3_CtrlModWheel 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"},
        {"bus 1", [](AssignmentSweepTest&) {}, 1,
         "ch -1: no\n"
         "ch 16: no\n"},
        {"MIDI Channel 1", [](AssignmentSweepTest& t) { t.SelectItem("MIDI Channel", 1); }, 0,
         "ch -1: no\n"
         "ch 0: 1=VST3_CtrlModWheel 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"
         "ch 1..16: no\n"},
        {"MIDI Channel 16", [](AssignmentSweepTest& t) { t.SelectItem("MIDI Channel", 16); }, 0,
         "ch -1..14: no\n"
         "ch 15: 1=VST3_CtrlModWheel 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"
         "ch 16: no\n"},
        {"parts on channels 1 and 2",
         [](AssignmentSweepTest& t) {
             // Channel 0 reaches part 1, whose mod wheel has a twin. Channel 1 reaches part 2,
             // which has no twin, so its special controllers are refused just as on channels no
             // part listens to.
             t.SelectItem("Slot1_MidiChannel", 1);
             t.SelectItem("Slot2_MidiChannel", 2);
         },
         0,
         "ch -1: no\n"
         "ch 0: 1=OnlySlot1_VST3_CtrlModWheel 120=no 123=no 129=no\n"
         "ch 1..15: 1=no 120=no 123=no 129=no\n"
         "ch 16: no\n"},
        {"part 2 on channel 4", [](AssignmentSweepTest& t) { t.SelectItem("Slot2_MidiChannel", 4); }, 0,
         "ch -1: 1=OnlySlot1_VST3_CtrlModWheel\n"
         "ch 0..2: 1=OnlySlot1_VST3_CtrlModWheel 120=no 123=no 129=no\n"
         "ch 3: 1=VST3_CtrlModWheel 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"
         "ch 4..15: 1=OnlySlot1_VST3_CtrlModWheel 120=no 123=no 129=no\n"
         "ch 16: 1=OnlySlot1_VST3_CtrlModWheel\n"},
        {"MPE lower zone", [](AssignmentSweepTest& t) { t.Set("MPE_Enabled", 1.0f); }, 0,
         "ch -1: no\n"
         "ch 0: 1=VST3_CtrlModWheel 74=MPE_GlobalBrightness 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"
         "ch 1: 1=VST3_CtrlModWheel 74=MPE_Brightness_1 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_1 129=MPE_PitchBend_1\n"
         "ch 2: 1=VST3_CtrlModWheel 74=MPE_Brightness_2 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_2 129=MPE_PitchBend_2\n"
         "ch 3: 1=VST3_CtrlModWheel 74=MPE_Brightness_3 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_3 129=MPE_PitchBend_3\n"
         "ch 4: 1=VST3_CtrlModWheel 74=MPE_Brightness_4 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_4 129=MPE_PitchBend_4\n"
         "ch 5: 1=VST3_CtrlModWheel 74=MPE_Brightness_5 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_5 129=MPE_PitchBend_5\n"
         "ch 6: 1=VST3_CtrlModWheel 74=MPE_Brightness_6 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_6 129=MPE_PitchBend_6\n"
         "ch 7: 1=VST3_CtrlModWheel 74=MPE_Brightness_7 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_7 129=MPE_PitchBend_7\n"
         "ch 8: 1=VST3_CtrlModWheel 74=MPE_Brightness_8 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_8 129=MPE_PitchBend_8\n"
         "ch 9: 1=VST3_CtrlModWheel 74=MPE_Brightness_9 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_9 129=MPE_PitchBend_9\n"
         "ch 10: 1=VST3_CtrlModWheel 74=MPE_Brightness_10 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_10 129=MPE_PitchBend_10\n"
         "ch 11: 1=VST3_CtrlModWheel 74=MPE_Brightness_11 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_11 129=MPE_PitchBend_11\n"
         "ch 12: 1=VST3_CtrlModWheel 74=MPE_Brightness_12 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_12 129=MPE_PitchBend_12\n"
         "ch 13: 1=VST3_CtrlModWheel 74=MPE_Brightness_13 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_13 129=MPE_PitchBend_13\n"
         "ch 14: 1=VST3_CtrlModWheel 74=MPE_Brightness_14 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_14 129=MPE_PitchBend_14\n"
         "ch 15: 1=VST3_CtrlModWheel 74=MPE_Brightness_15 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_15 129=MPE_PitchBend_15\n"
         "ch 16: no\n"},
        {"MPE lower zone of 3, slide 20",
         [](AssignmentSweepTest& t) {
             // 2.5 / 15 is the middle of step 2, which means 3 note channels: 1, 2 and 3. Channel
             // 4 upward is refused throughout, plain helpers included.
             t.Set("MPE_Enabled", 1.0f);
             t.Set("MPE_NoteChannelsNb", 2.5f / 15.0f);
             t.Set("MPE_SlideCC", 20.5f / 120.0f);
         },
         0,
         "ch -1: no\n"
         "ch 0: 1=VST3_CtrlModWheel 20=MPE_GlobalBrightness 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"
         "ch 1: 1=VST3_CtrlModWheel 20=MPE_Brightness_1 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_1 129=MPE_PitchBend_1\n"
         "ch 2: 1=VST3_CtrlModWheel 20=MPE_Brightness_2 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_2 129=MPE_PitchBend_2\n"
         "ch 3: 1=VST3_CtrlModWheel 20=MPE_Brightness_3 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_3 129=MPE_PitchBend_3\n"
         "ch 4..16: no\n"},
        {"MPE upper zone of 4, beside MIDI Channel 3",
         [](AssignmentSweepTest& t) {
             // Item 3 is channel 2, which the upper zone leaves out. The expected text refuses
             // channel 2 and accepts 11 to 15, so with MPE on the zone decides and not the channel
             // choice.
             t.SelectItem("MIDI Channel", 3);
             t.Set("MPE_Enabled", 1.0f);
             t.Set("MPE_GlobalChannel", 1.0f);
             t.Set("MPE_NoteChannelsNb", 3.5f / 15.0f);
         },
         0,
         "ch -1: 1=VST3_CtrlModWheel 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"
         "ch 0..10: no\n"
         "ch 11: 1=VST3_CtrlModWheel 74=MPE_Brightness_11 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_11 129=MPE_PitchBend_11\n"
         "ch 12: 1=VST3_CtrlModWheel 74=MPE_Brightness_12 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_12 129=MPE_PitchBend_12\n"
         "ch 13: 1=VST3_CtrlModWheel 74=MPE_Brightness_13 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_13 129=MPE_PitchBend_13\n"
         "ch 14: 1=VST3_CtrlModWheel 74=MPE_Brightness_14 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_14 129=MPE_PitchBend_14\n"
         "ch 15: 1=VST3_CtrlModWheel 74=MPE_GlobalBrightness 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"
         "ch 16: 1=VST3_CtrlModWheel 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"},
        {"MPE with part 1 on channel 2",
         [](AssignmentSweepTest& t) {
             // Part 2 stays on All, so channel 1 reaches both parts and the others reach part 2
             // alone, where 1, 120 and 123 have no twin. The MPE parameters are still answered, as
             // is the pitch bend of the global channel.
             t.Set("MPE_Enabled", 1.0f);
             t.SelectItem("Slot1_MidiChannel", 2);
         },
         0,
         "ch -1: no\n"
         "ch 0: 1=no 74=MPE_GlobalBrightness 120=no 123=no 129=VST3_PitchBend\n"
         "ch 1: 1=VST3_CtrlModWheel 74=MPE_Brightness_1 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 128=MPE_Aftertouch_1 129=MPE_PitchBend_1\n"
         "ch 2: 1=no 74=MPE_Brightness_2 120=no 123=no 128=MPE_Aftertouch_2 129=MPE_PitchBend_2\n"
         "ch 3: 1=no 74=MPE_Brightness_3 120=no 123=no 128=MPE_Aftertouch_3 129=MPE_PitchBend_3\n"
         "ch 4: 1=no 74=MPE_Brightness_4 120=no 123=no 128=MPE_Aftertouch_4 129=MPE_PitchBend_4\n"
         "ch 5: 1=no 74=MPE_Brightness_5 120=no 123=no 128=MPE_Aftertouch_5 129=MPE_PitchBend_5\n"
         "ch 6: 1=no 74=MPE_Brightness_6 120=no 123=no 128=MPE_Aftertouch_6 129=MPE_PitchBend_6\n"
         "ch 7: 1=no 74=MPE_Brightness_7 120=no 123=no 128=MPE_Aftertouch_7 129=MPE_PitchBend_7\n"
         "ch 8: 1=no 74=MPE_Brightness_8 120=no 123=no 128=MPE_Aftertouch_8 129=MPE_PitchBend_8\n"
         "ch 9: 1=no 74=MPE_Brightness_9 120=no 123=no 128=MPE_Aftertouch_9 129=MPE_PitchBend_9\n"
         "ch 10: 1=no 74=MPE_Brightness_10 120=no 123=no 128=MPE_Aftertouch_10 129=MPE_PitchBend_10\n"
         "ch 11: 1=no 74=MPE_Brightness_11 120=no 123=no 128=MPE_Aftertouch_11 129=MPE_PitchBend_11\n"
         "ch 12: 1=no 74=MPE_Brightness_12 120=no 123=no 128=MPE_Aftertouch_12 129=MPE_PitchBend_12\n"
         "ch 13: 1=no 74=MPE_Brightness_13 120=no 123=no 128=MPE_Aftertouch_13 129=MPE_PitchBend_13\n"
         "ch 14: 1=no 74=MPE_Brightness_14 120=no 123=no 128=MPE_Aftertouch_14 129=MPE_PitchBend_14\n"
         "ch 15: 1=no 74=MPE_Brightness_15 120=no 123=no 128=MPE_Aftertouch_15 129=MPE_PitchBend_15\n"
         "ch 16: no\n"},
        {"a learned controller on a part preset", [](AssignmentSweepTest& t) { t.LearnOnPartPreset(false); }, 0,
         "ch -1: 1=VST3_CtrlModWheel 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"
         "ch 0: 1=VST3_CtrlModWheel 20=no 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"
         "ch 1: 1=VST3_CtrlModWheel 21=no 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"
         "ch 2..16: 1=VST3_CtrlModWheel 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"},
        {"the same while learning", [](AssignmentSweepTest& t) { t.LearnOnPartPreset(true); }, 0,
         "ch -1..16: 1=VST3_CtrlModWheel 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"},
        // A multi converted from a single keeps the single's learned controllers.
        {"a part preset converted from a single", [](AssignmentSweepTest& t) { t.LearnOnPartPreset(false, true); }, 0,
         "ch -1..16: 1=VST3_CtrlModWheel 120=VST3_CtrlAllSoundsOff 123=VST3_CtrlAllNotesOff 129=VST3_PitchBend\n"},
    };
    // The reset below does not undo the learned assignments or the edited preset. The three
    // settings that make them therefore come last, and a new setting placed after them would
    // inherit both.
    for (const SSetting& setting : settings)
    {
        for (const char* name : {"MIDI Channel", "Slot1_MidiChannel", "Slot2_MidiChannel"})
            SelectItem(name, 0);
        Set("MPE_Enabled", 0.0f);
        Set("MPE_GlobalChannel", 0.0f);
        Set("MPE_NoteChannelsNb", 1.0f);
        Set("MPE_SlideCC", 0.62f);
        // Learning is reset as well, since it changes the answers for learned controllers.
        Set("MIDI Assign", 0.0f);
        setting.mSetUp(*this);
        EXPECT_EQ(Sweep(setting.mBus), setting.mExpected) << setting.mName;
    }
}

// A playlist of a given number of banks that records what it is asked.
class RecordingPlaylist : public JuceKelvoraLib::IPlaylistController
{
public:
    JuceKelvoraLib::SPlaylistPreset GetCurrentPreset() const override { return {}; }
    int32_t FindPresetRowByPath(const std::string&) const override { return -1; }
    bool SelectPreset(int32_t, bool, bool) override { return true; }
    int32_t GetRowCount() const override { return 3; }
    // Just the two calls that change the selection are recorded. The questions give fixed answers,
    // so they do not appear in mCalls.
    void SelectPresetInCurrentBank(int32_t index) override { mCalls.push_back("preset " + std::to_string(index)); }
    int32_t GetBankCount() const override { return mBanks; }
    void SetCurrentBank(int32_t bank) override { mCalls.push_back("bank " + std::to_string(bank)); }
    // Open to the tests, which change it between two messages to put the same bank number inside
    // or outside the range.
    int32_t mBanks = 4;
    std::vector<std::string> mCalls;
};

// The playlist is a member, so the pointer handed out lives as long as the browser does.
class FakeBrowser : public JuceKelvoraLib::IPresetBrowserController
{
public:
    JuceKelvoraLib::IPlaylistController* GetPlaylistController() override { return &mPlaylist; }
    RecordingPlaylist mPlaylist;
};

// Base of the tests that move a helper parameter the way a host does and then look at what arrives
// at Cutoff.
class HelperChangeTest : public MidiMappingTest
{
protected:
    void SetUp() override
    {
        MidiMappingTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(BuildMidi());
        mCutoff = IdOf("Cutoff");
        mCutoffNotes.mNotifications.clear();
        // The recorder joins after the build, so value changes made while building are not in its
        // list.
        mController->FindParam(mCutoff)->AddListener(&mCutoffNotes);
    }
    // Also checks that the host's call succeeds, so tests that expect a refusal call
    // setParamNormalized themselves. The value is normalized: byte n of a MIDI message is passed
    // as n / 127.
    void Send(int32_t controller, int32_t channel, double value)
    {
        EXPECT_EQ(mController->setParamNormalized(Helper(controller, channel), value), Steinberg::kResultOk)
            << controller;
    }
    // NRPN 130 of channel 1 drives Cutoff: its whole sequence, data 10 * 128 + 5.
    void SendCutoffNrpn()
    {
        JuceKelvoraLib::MidiConfig keys("Keys");
        // The number is made of two 7-bit halves: 130 = 1 * 128 + 2. These are the 1 and the 2
        // sent below on controllers 99 and 98.
        keys.AssignParamNumber(130, 0, mCutoff, true, false);
        mMidi->GetMidiLearn().AddConfig("Keys", keys, true);
        // The configuration has to be selected before the sequence, which is looked up in it when
        // it completes.
        mMidi->GetMidiLearn().SelectControllerConfig("Keys");
        Send(99, 0, 1.0 / 127);
        Send(98, 0, 2.0 / 127);
        // The low data byte goes first on purpose: the high byte on controller 6 is the one that
        // completes the value.
        Send(38, 0, 5.0 / 127);
        Send(6, 0, 10.0 / 127);
    }
    uint32_t mCutoff = 0;
    ParamValueRecorder mCutoffNotes;
};

TEST_F(HelperChangeTest, ValuesOutsideTheRangeAreRefusedOrIgnored)
{
    // The two ends differ: a value above 1 is refused to the host, while a negative one is
    // accepted and ignored. Neither reaches the parameter or its listeners.
    EXPECT_EQ(mController->setParamNormalized(mCutoff, 1.5), Steinberg::kResultFalse);
    EXPECT_EQ(mController->setParamNormalized(mCutoff, -1.0), Steinberg::kResultOk);
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.25f);
    EXPECT_TRUE(mCutoffNotes.mNotifications.empty());
}

TEST_F(HelperChangeTest, AnNrpnSequenceDrivesItsParameterWithTheMidiSource)
{
    SendCutoffNrpn();
    // An assertion and not an expectation, because back() on an empty vector is undefined.
    ASSERT_FALSE(mCutoffNotes.mNotifications.empty());
    const auto& last = mCutoffNotes.mNotifications.back();
    EXPECT_EQ(last.mSource, kSourceMidi);
    // 10 * 128 + 5, decoded as a signed 14-bit value of a linear parameter: 1285 / 8192.
    EXPECT_NEAR(last.mValue.GetFloat(), 1285.0f / 8192.0f, 1e-5);

    // Data entry before its low byte completes nothing.
    mCutoffNotes.mNotifications.clear();
    // The parameter number is sent again for each attempt, so that what stops it is the data bytes
    // and not a missing number.
    Send(99, 0, 1.0 / 127);
    Send(98, 0, 2.0 / 127);
    Send(6, 0, 10.0 / 127);
    EXPECT_TRUE(mCutoffNotes.mNotifications.empty());
    // The low byte arriving after the high one does not complete the pair either: the pair takes
    // effect when a high byte finds a low byte waiting.
    Send(38, 0, 5.0 / 127);
    EXPECT_TRUE(mCutoffNotes.mNotifications.empty());

    // A channel change between the low and the high data byte drops the low one.
    Send(99, 0, 1.0 / 127);
    Send(98, 0, 2.0 / 127);
    Send(38, 0, 5.0 / 127);
    // Controller 6 comes in through the helper of channel 1, while the number and the low byte
    // were given on channel 0. Nothing may be combined across the two.
    Send(6, 1, 10.0 / 127);
    EXPECT_TRUE(mCutoffNotes.mNotifications.empty());
}

// A layout gave this instance its own mapping of the target: the sequence decodes through it.
TEST_F(HelperChangeTest, AnNrpnSequenceDecodesThroughTheInstancesOwnMapping)
{
    // Set before the sequence. The mapping spans 0 to 2, so a result taken from the description's
    // own range would come out twice as large as expected.
    mController->SetParamMapping(mCutoff, MappingTools::PotardMapping(1, -1, 0, 2, 0, 0));
    SendCutoffNrpn();
    ASSERT_FALSE(mCutoffNotes.mNotifications.empty());
    // The plain value 1285 / 8192 on a range of 0 to 2.
    EXPECT_NEAR(mCutoffNotes.mNotifications.back().mValue.GetFloat(), 1285.0f / 8192.0f / 2.0f, 1e-5);
}

// The keyboard's display shows the value in the instance's own mapping and unit.
TEST_F(HelperChangeTest, TheHardwareDisplayShowsTheInstancesOwnMappingAndUnit)
{
    // A range of 100 to 500 puts the normalized 0.5 at 100 + 0.5 * 400 = 300, which is the number
    // expected in the text.
    mController->SetParamMapping(mCutoff, MappingTools::PotardMapping(1, 1, 100, 500, 0, 0));
    mController->SetParamUnit(mCutoff, "Hz");
    WrapperLib::OutputHWDisplay& display = mController->GetHardware().GetHardwareDisplay();
    display.OnParamChanged(static_cast<int32_t>(mCutoff), 0.5f);
    // The timer is fired by hand, so the text is refreshed at once and the test need not wait for
    // it.
    display.timerCallback(WrapperLib::OutputHWDisplay::kFirstRefreshTimer);
    // Just the end is compared, which leaves the front of the text free.
    EXPECT_THAT(display.GetTooltipText(), ::testing::EndsWith(" 300.0 Hz"));
}

TEST_F(HelperChangeTest, BankSelectMakesTheBankCurrentWhenThereIsOne)
{
    auto browser = std::make_unique<FakeBrowser>();
    // Taken before the browser is moved away. Moving the unique_ptr does not move the object, so
    // the reference stays valid while the preset manager keeps the browser.
    RecordingPlaylist& playlist = browser->mPlaylist;
    mMidi->GetPresetManager()->SetPresetBrowserController(std::move(browser));
    // Bank 3 is the last of the 4 banks, counted from 0. With 3 banks the same message points one
    // past the end and must not reach the playlist, though the host still gets kResultOk.
    Send(0, 0, 3.0 / 127);
    playlist.mBanks = 3;
    Send(0, 0, 3.0 / 127);
    EXPECT_EQ(playlist.mCalls, (std::vector<std::string>{"bank 3"}));
    // Controller 32 selects nothing by itself, so the list of calls stays at one.
    Send(32, 0, 0.5);
    EXPECT_EQ(playlist.mCalls.size(), 1u);
}

TEST_F(HelperChangeTest, ProgramChangeAndBankSelectWithoutABrowserFailWithoutThrowing)
{
    // Called directly and not through Send, since the result expected here is kResultFalse. The
    // error is turned into a result and a log line, so no exception crosses into the host.
    EXPECT_EQ(mController->setParamNormalized(Helper(0, 0), 3.0 / 127), Steinberg::kResultFalse);
    EXPECT_EQ(mController->setParamNormalized(IdOf("VST_ProgramChange_0"), 3.0 / 127), Steinberg::kResultFalse);
    EXPECT_THAT(Logged("The preset Browser Controller hasn't been created yet"), ::testing::Not(::testing::IsEmpty()));
}

TEST_F(HelperChangeTest, ARelativeAssignmentMovesByOneStepOfItsRangeAndStopsAtItsEnd)
{
    ASSERT_TRUE(mMidi->GetMidiLearn().SetMIDICCAssigned(mCutoff, 20, 0, false, false));
    // The limits are stored in steps of 1 / 127: 0.2 * 127 = 25.4 becomes 25 and 0.6 * 127 = 76.2
    // becomes 76. The expectations must use these values and not 0.2 and 0.6.
    mMidi->GetMidiLearn().SetAssignmentRange(20, 0, false, 0.2f, 0.6f);
    mMidi->GetMidiLearn().SetAssignmentRelative(true, 20, 0, false);
    mController->SetParamValue(kSourceProgrammatic, mCutoff, 0.5f);
    const float low = 25.0f / 127.0f;  // 0.2 as stored
    const float high = 76.0f / 127.0f; // 0.6 as stored
    // In relative mode 64 means no movement, so 65 is one step up. A step is the width of the
    // range over 127: 51 / 127 / 127, about 0.0032.
    Send(20, 0, 65.0 / 127);
    EXPECT_NEAR(mController->GetParamValue(mCutoff), 0.5f + (high - low) / 127.0f, 1e-5);
    // A value of 0 is 64 steps down, about 0.2024, which takes the parameter from 0.5032 to
    // 0.3008, still inside the range.
    Send(20, 0, 0.0);
    EXPECT_NEAR(mController->GetParamValue(mCutoff), 0.5f + (high - low) / 127.0f - 64.0f / 127.0f * (high - low), 1e-4);
    // Another 64 steps would end near 0.098, below the lower limit of 0.1969, so the parameter
    // stops at the limit.
    Send(20, 0, 0.0);
    EXPECT_NEAR(mController->GetParamValue(mCutoff), low, 1e-6);
    // 127 is 63 steps up, about 0.199 each time. Three messages cover the range, and the rest show
    // that it stays at the upper limit.
    for (int i = 0; i < 60; ++i)
        Send(20, 0, 127.0 / 127);
    EXPECT_NEAR(mController->GetParamValue(mCutoff), high, 1e-6);
    EXPECT_EQ(mCutoffNotes.mNotifications.back().mSource, kSourceMidi);
}

TEST_F(HelperChangeTest, ARangeScalesTheControllerAndTakeoverHoldsItBack)
{
    ASSERT_TRUE(mMidi->GetMidiLearn().SetMIDICCAssigned(mCutoff, 21, 0, false, false));
    mMidi->GetMidiLearn().SetAssignmentRange(21, 0, false, 0.5f, 1.0f);
    Send(21, 0, 0.5);
    // 0.5 is stored as 64 / 127, about 0.5039. Half of the way from there to 1 is about 0.752.
    EXPECT_NEAR(mController->GetParamValue(mCutoff), 64.0f / 127 + 0.5f * (1.0f - 64.0f / 127), 1e-6);

    // The mode is set straight on the assignment. The key is 21 because the channel is 0.
    mMidi->mCurrentConfig.FindCC(21)->mTakeoverMode = JuceKelvoraLib::e_hook;
    // Moving the parameter from elsewhere separates it from the knob's position, which is the
    // situation takeover exists for.
    mController->SetParamValue(kSourceProgrammatic, mCutoff, 0.9f);
    mCutoffNotes.mNotifications.clear();
    Send(21, 0, 0.0); // 0.504 against 0.9: held back, the position only shown
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.9f);
    // Listeners still hear of the knob, with a source that marks the value as one to show and not
    // to apply.
    ASSERT_EQ(mCutoffNotes.mNotifications.size(), 1u);
    EXPECT_EQ(mCutoffNotes.mNotifications[0].mSource, kSourceShowOnly);
}

// A keyboard that shows values is told which parameter its learned control moved.
TEST_F(HelperChangeTest, ALearnedControlShowsItsParameterOnAKeyboardThatShowsValues)
{
    ASSERT_TRUE(mMidi->GetMidiLearn().SetMIDICCAssigned(mCutoff, 21, 0, false, false));
    WrapperLib::OutputMidiManager& output = mController->GetHardware().GetOutputMidiManager();
    // Both keyboards are loaded and "Plain" is the one in use at first, so the two halves of the
    // test differ just in the display_values flag.
    ASSERT_TRUE(ControllersTest::Load(output, mDir,
                                      "<controller name=\"Plain\" midiname=\"Plain\"/>"
                                      "<controller name=\"Shows\" midiname=\"Shows\"><flags display_values=\"1\"/>"
                                      "</controller>",
                                      "Plain"));
    Send(21, 0, 0.5);
    // -1 means the display has not been told of a parameter yet, although the control did move
    // Cutoff.
    EXPECT_EQ(mController->GetHardware().GetHardwareDisplay().GetLastParamId(), -1);

    output.SendControllerInit("Shows");
    Send(21, 0, 0.75);
    EXPECT_EQ(mController->GetHardware().GetHardwareDisplay().GetLastParamId(), static_cast<int32_t>(mCutoff));
    // The display gets the value the parameter ended up with. The assignment has its full range
    // here, so 0.75 comes through unscaled.
    EXPECT_FLOAT_EQ(mController->GetHardware().GetHardwareDisplay().GetLastValue(), mController->GetParamValue(mCutoff));
    EXPECT_FLOAT_EQ(mController->GetHardware().GetHardwareDisplay().GetLastValue(), 0.75f);
}

TEST_F(HelperChangeTest, AnUnassignedControllerOnlyLogs)
{
    // Send expects kResultOk: an unassigned controller is normal for the host and is not an error.
    Send(22, 4, 0.5);
    EXPECT_THAT(Logged(" Param midi " + std::to_string(Helper(22, 4)) + " not assigned"), ::testing::Not(::testing::IsEmpty()));
    EXPECT_TRUE(mCutoffNotes.mNotifications.empty());
}

// A knob of the open editor, bound to Cutoff.
class HoveredKnob : public JuceKelvoraLib::DeclarativeUI::SmartComponent,
                    public JuceKelvoraLib::DeclarativeUI::IViewControlled
{
public:
    // SmartComponent is the first base and so is already constructed when this is passed on to
    // IViewControlled.
    HoveredKnob(JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator* generator, uint32_t id)
        : SmartComponent("Knob"), IViewControlled(generator, id, this)
    {
    }
    // Left empty because these tests look at hovering and not at what the knob draws.
    void OnParamValueChanged(uint32_t) override {}
};

// Records each hiding of the message line with whether a control was still touched then.
struct NotificationWatch : juce::ComponentListener
{
    // Listens from construction to destruction, so it has to be destroyed before the message
    // manager whose line it watches.
    explicit NotificationWatch(JuceKelvoraLib::MessageManager& messages) : mMessages(messages)
    {
        mMessages.GetNotification().addComponentListener(this);
    }
    ~NotificationWatch() override { mMessages.GetNotification().removeComponentListener(this); }
    void componentVisibilityChanged(juce::Component& component) override
    {
        // The callback comes for showing and hiding alike, and showing is of no interest here.
        if (component.isVisible())
            return;
        // The touched control is known to the derived class, so the cast is needed. If it fails,
        // the event reads as if nothing was touched.
        auto* controlled = dynamic_cast<JuceKelvoraLib::MessageManagerControlled*>(&mMessages);
        const bool touched = controlled != nullptr && controlled->GetTouched() != nullptr;
        mEvents.push_back(touched ? "hidden while touched" : "hidden after the touch was cleared");
    }
    JuceKelvoraLib::MessageManager& mMessages;
    std::vector<std::string> mEvents;
};

// A made-up event at point (1, 1) of the component, which lets the tests call the mouse handlers
// directly without a real pointer or window.
juce::MouseEvent PointerOn(juce::Component& component)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {1.0f, 1.0f}, {}, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &component, &component, juce::Time(), {1.0f, 1.0f}, juce::Time(), 1, false);
}

const char* const kHoverLayout = R"(<rootnode><sharedcomponents>
        <messagemanager x="0" y="0" w="100" h="20"><multiple_params param="Resonance"/>
          <multiple_params param="Fixed"/></messagemanager>
      </sharedcomponents><components x="0" y="0" w="PW" h="PH"/></rootnode>)";

// The editor of the hover layout on the root; null, with the failure added, when it fails.
template <class Controller, class Dir>
WrapperLib::JucedUIBuilder* BuildHoverEditor(Controller& controller, Dir& dir,
                                             JuceKelvoraLib::DeclarativeUI::SmartComponent& root)
{
    // Builder 0 is created first and then fetched from the editor, which keeps it. The caller gets
    // a plain pointer that is good until builder 0 is created again.
    controller.CreateUIBuilder(0, "", &root);
    WrapperLib::JucedUIBuilder* builder = controller.GetEditor().GetUIBuilder(0);
    if (builder == nullptr)
        return nullptr;
    const std::string layout = dir.File("hover_gui.xml");
    CoreTest::WriteFile(layout, kHoverLayout);
    if (builder->BuildUI(layout, "", false))
        return builder;
    // ADD_FAILURE is used because the ASSERT macros return nothing and so cannot stand in a
    // function that returns a pointer.
    ADD_FAILURE() << builder->GetLastError();
    return nullptr;
}

TEST_F(HelperChangeTest, AHardwareControlReleasesTheHoverTooltipOfTheEditor)
{
    // Declared first so that it is destroyed last: the components below need JUCE to be running,
    // during their destruction as well.
    juce::ScopedJuceInitialiser_GUI runtime;
    JuceKelvoraLib::DeclarativeUI::SmartComponent root("root");
    root.setSize(200, 100);
    WrapperLib::JucedUIBuilder* builder = BuildHoverEditor(*mController, mDir, root);
    ASSERT_NE(builder, nullptr);
    auto* messages = dynamic_cast<JuceKelvoraLib::MessageManagerControlled*>(builder->GetMessageManager());
    ASSERT_NE(messages, nullptr);
    EXPECT_THAT(Logged("is a host parameter or is saved"), ::testing::Not(::testing::IsEmpty()))
        << "a host parameter as the request is warned about, and the layout loads";
    JuceKelvoraLib::ParamTooltipManager* tips = builder->GetParamTooltipManager();
    // Held by pointer so that it can be destroyed before the builder it was registered with.
    auto knob = std::make_unique<HoveredKnob>(builder, mCutoff);
    root.addAndMakeVisible(*knob);
    JuceKelvoraLib::ParamTooltipManager::AddComponent(tips, knob.get(), knob.get());
    knob->mouseEnter(PointerOn(*knob));
    // These three are preconditions. Were nothing hovered, touched or shown, the checks after the
    // hardware control would pass without it doing anything.
    ASSERT_EQ(tips->GetHovered(), knob.get());
    ASSERT_EQ(messages->GetTouched(), knob.get());
    ASSERT_TRUE(messages->GetNotification().isVisible());

    {
        // The order is seen where the line goes: hidden while the control is still the touched
        // one. The watch leaves the line before the builder that owns it goes.
        NotificationWatch watch(*messages);
        // Assigned inside the block, so the watch is in place for whatever this and the control
        // hide. One event is expected in all.
        ASSERT_TRUE(mMidi->GetMidiLearn().SetMIDICCAssigned(mCutoff, 21, 0, false, false));
        Send(21, 0, 0.5);
        EXPECT_EQ(watch.mEvents, (std::vector<std::string>{"hidden while touched"}))
            << "the tooltip is hidden first, then the touched control cleared";
    }
    EXPECT_EQ(tips->GetHovered(), nullptr) << "the tooltip is hidden";
    EXPECT_EQ(messages->GetTouched(), nullptr) << "the touched control is forgotten";
    EXPECT_EQ(messages->GetTouchedEngineIndex(), -1);
    // The line's state is dropped completely, the engine timer included, so nothing can fire later
    // for a control that is no longer touched.
    EXPECT_FALSE(messages->isTimerRunning(JuceKelvoraLib::MessageManager::kEngineTimer));
    knob.reset();
    // Replaces the builder while root still exists. The controller belongs to the fixture and
    // outlives this test body, whereas root is a local the builder was given.
    mController->CreateUIBuilder(0, "", &root);
}

// The editor rebuilt while a knob's tooltip shows on the message line, a timed message and a
// keyboard's value display are up: the old knob outlives the builder, as the tree may; the
// pointer on it and a hardware control then reach nothing of the old editor, and the new
// editor's line shows its own knob's tooltip.
TEST_F(HelperChangeTest, AnEditorRebuiltWhileItsTooltipShowsLeavesTheOldOneToNothing)
{
    juce::ScopedJuceInitialiser_GUI runtime;
    JuceKelvoraLib::DeclarativeUI::SmartComponent root("root");
    root.setSize(200, 100);
    const std::string layout = mDir.File("hover_gui.xml");
    CoreTest::WriteFile(layout, kHoverLayout);
    // Creates and fills builder 0 anew each time. A failed layout is reported, but the builder is
    // still returned, so the caller's null check covers just a missing builder.
    const auto rebuild = [&]() -> WrapperLib::JucedUIBuilder* {
        mController->CreateUIBuilder(0, "", &root);
        WrapperLib::JucedUIBuilder* builder = mController->GetEditor().GetUIBuilder(0);
        if (builder != nullptr && !builder->BuildUI(layout, "", false))
            ADD_FAILURE() << builder->GetLastError();
        return builder;
    };
    const auto hover = [](WrapperLib::JucedUIBuilder& builder, HoveredKnob& knob) {
        JuceKelvoraLib::ParamTooltipManager::AddComponent(builder.GetParamTooltipManager(), &knob, &knob);
        knob.mouseEnter(PointerOn(knob));
    };
    // The keyboard's display shows the learned control's value.
    WrapperLib::OutputMidiManager& output = mController->GetHardware().GetOutputMidiManager();
    ASSERT_TRUE(ControllersTest::Load(output, mDir,
                                      "<controller name=\"Shows\" midiname=\"Shows\"><flags display_values=\"1\"/>"
                                      "</controller>",
                                      "Shows"));
    output.SendControllerInit("Shows");
    ASSERT_TRUE(mMidi->GetMidiLearn().SetMIDICCAssigned(mCutoff, 21, 0, false, false));
    // Puts a value on the keyboard's display before there is an editor, so the first editor is
    // built with the display already in use.
    Send(21, 0, 0.25);
    ASSERT_EQ(mController->GetHardware().GetHardwareDisplay().GetLastParamId(), static_cast<int32_t>(mCutoff));

    WrapperLib::JucedUIBuilder* old = rebuild();
    ASSERT_NE(old, nullptr);
    auto oldKnob = std::make_unique<HoveredKnob>(old, mCutoff);
    root.addAndMakeVisible(*oldKnob);
    hover(*old, *oldKnob);
    ASSERT_EQ(old->GetParamTooltipManager()->GetHovered(), oldKnob.get());
    ASSERT_TRUE(old->GetMessageManager()->GetNotification().isVisible());
    // A minute is far longer than the test takes, so the message is still pending when the editor
    // is replaced.
    old->GetMessageManager()->ShowTimedMessage("Saved", 60000);

    // From here on old must not be used, since its builder has been replaced. The old knob stays
    // in root on purpose.
    WrapperLib::JucedUIBuilder* rebuilt = rebuild();
    ASSERT_NE(rebuilt, nullptr);
    auto* messages = dynamic_cast<JuceKelvoraLib::MessageManagerControlled*>(rebuilt->GetMessageManager());
    ASSERT_NE(messages, nullptr);
    EXPECT_FALSE(messages->GetNotification().isVisible()) << "the new line starts empty";
    // Move, exit and entry all go through the old knob, because each handler could reach for the
    // tooltip manager that went with the old builder.
    oldKnob->mouseMove(PointerOn(*oldKnob));
    oldKnob->mouseExit(PointerOn(*oldKnob));
    oldKnob->mouseEnter(PointerOn(*oldKnob));
    EXPECT_EQ(messages->GetTouched(), nullptr) << "the old knob is no control of the new editor";
    EXPECT_FALSE(messages->GetNotification().isVisible());

    auto knob = std::make_unique<HoveredKnob>(rebuilt, mCutoff);
    root.addAndMakeVisible(*knob);
    hover(*rebuilt, *knob);
    EXPECT_EQ(rebuilt->GetParamTooltipManager()->GetHovered(), knob.get());
    // The line being shown rules out that the silence after the old knob's events came from a new
    // editor that shows no tooltips at all.
    EXPECT_TRUE(messages->GetNotification().isVisible());
    EXPECT_NE(messages->GetNotification().GetText().find("Cutoff"), std::string::npos)
        << messages->GetNotification().GetText();

    // The learned assignment belongs to the controller and not to the editor, so the hardware
    // control still works after the rebuild and acts on the new tooltip.
    Send(21, 0, 0.75);
    EXPECT_FLOAT_EQ(mController->GetHardware().GetHardwareDisplay().GetLastValue(), 0.75f);
    EXPECT_EQ(rebuilt->GetParamTooltipManager()->GetHovered(), nullptr)
        << "the keyboard's display takes over from the new editor's tooltip";
    EXPECT_EQ(messages->GetTouched(), nullptr);
    // Both knobs go before the last rebuild, and the builder is replaced while root is still
    // there.
    knob.reset();
    oldKnob.reset();
    mController->CreateUIBuilder(0, "", &root);
}

// The keyboard's display quiets the editor's tooltips only until the pointer next enters a
// control: then the line names that control's parameter again.
TEST_F(HelperChangeTest, TooltipsComeBackAtTheNextEntryAfterAKeyboardShowedAValue)
{
    juce::ScopedJuceInitialiser_GUI runtime;
    JuceKelvoraLib::DeclarativeUI::SmartComponent root("root");
    root.setSize(200, 100);
    WrapperLib::JucedUIBuilder* builder = BuildHoverEditor(*mController, mDir, root);
    ASSERT_NE(builder, nullptr);
    WrapperLib::OutputMidiManager& output = mController->GetHardware().GetOutputMidiManager();
    ASSERT_TRUE(ControllersTest::Load(output, mDir,
                                      "<controller name=\"Shows\" midiname=\"Shows\"><flags display_values=\"1\"/>"
                                      "</controller>",
                                      "Shows"));
    output.SendControllerInit("Shows");
    ASSERT_TRUE(mMidi->GetMidiLearn().SetMIDICCAssigned(mCutoff, 21, 0, false, false));
    JuceKelvoraLib::MessageManager& messages = *builder->GetMessageManager();
    auto knob = std::make_unique<HoveredKnob>(builder, mCutoff);
    root.addAndMakeVisible(*knob);
    JuceKelvoraLib::ParamTooltipManager::AddComponent(builder->GetParamTooltipManager(), knob.get(), knob.get());
    knob->mouseEnter(PointerOn(*knob));
    ASSERT_TRUE(messages.GetNotification().isVisible());
    // Kept to compare with the text after the keyboard's change, so that both the return of the
    // tooltip and its wording are checked.
    const std::string shownBefore = messages.GetNotification().GetText();

    Send(21, 0, 0.75);
    ASSERT_EQ(mController->GetHardware().GetHardwareDisplay().GetLastParamId(), static_cast<int32_t>(mCutoff));
    EXPECT_FALSE(messages.GetNotification().isVisible()) << "the keyboard's display takes over";

    // The pointer is already on the knob, so it has to leave before it can enter again. It is the
    // entry that ends the quiet.
    knob->mouseExit(PointerOn(*knob));
    knob->mouseEnter(PointerOn(*knob));
    EXPECT_TRUE(messages.GetNotification().isVisible());
    const std::string shown = messages.GetNotification().GetText();
    EXPECT_NE(shown.find("Cutoff"), std::string::npos) << shown;
    // The text stays the same although Cutoff now has another value, so this tooltip does not
    // depend on it.
    EXPECT_EQ(shown, shownBefore) << "as before the keyboard's change";
    knob.reset();
    mController->CreateUIBuilder(0, "", &root);
}
} // namespace
