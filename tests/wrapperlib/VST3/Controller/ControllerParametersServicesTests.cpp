// What the controller's parameter services do with the parameters of a built slot: the one
// entry for changes, the reads, the listener registration and the attribute setters.
#include "ControllerParametersTestSupport.h"

#include "enginelib/src/Params/ParamId.h"
#include "tests/support/Waits.h"


#include <gmock/gmock.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>
#include <thread>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Builds a slot with host parameters and internal ones, one of them holding six bytes of data, and
// checks the controller's parameter services on it. The fixture builds the slot anew for each test
// and looks up the ids that the tests use. Changes mostly go in through SetParamValue and are
// checked by reading back singly, as bytes or a slot at a time, and through recorders that note
// each notification. A recorder lives on the test's stack, so a test takes it off its parameters
// before it ends.
LoaderTest::SDescription ServicesDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.25\" unit=\"Hz\"/>"
                       "<param name=\"Level\" defaultvalnorm=\"0.5\"/>";
    description.mInternal = "<param name=\"Blob\" datasize=\"6\" datainittype=\"byte\" datainitval=\"1\" "
                            "transmittedtoprocessor=\"0\"/>"
                            "<param name=\"Mode\" defaultvalnorm=\"0.5\"/>";
    return description;
}

// Takes the length from size, so zero bytes inside the data are kept; a null pointer gives an
// empty string.
std::string Bytes(const void* data, uint64_t size)
{
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
}

// Reads a title the way a host does. The id is passed where the interface takes an index, so this
// suits host parameters for which the two numbers agree.
std::string HostTitle(ParamsController& controller, uint32_t id)
{
    // Zeroed first, so a call that fills nothing in gives an empty title.
    Steinberg::Vst::ParameterInfo info{};
    controller.getParameterInfo(static_cast<Steinberg::int32>(id), info);
    std::string title;
    // The title is a fixed array of 128 wide characters; the loop ends at its terminator or its
    // end. Each character is narrowed to char, so just plain ASCII titles compare correctly.
    for (size_t i = 0; i < 128 && info.title[i] != 0; ++i)
        title += static_cast<char>(info.title[i]);
    return title;
}

class ControllerParameterServicesTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        // A fatal failure inside Build would leave Build alone; the wrapper also ends SetUp,
        // before the lookups run on a slot that was not built.
        ASSERT_NO_FATAL_FAILURE(Build(ServicesDescription(), mName));
        mCutoff = IdOf("Cutoff");
        mBlob = IdOf("Blob");
        mMode = IdOf("Mode");
    }

    static std::string NextName()
    {
        // The counter is shared by all fixture objects, so the first gets "services-1.xml", the
        // next "services-2.xml", and no two tests in a process build under one name.
        static int count = 0;
        return "services-" + std::to_string(++count) + ".xml";
    }

    // Initialised when the fixture is constructed, hence before SetUp passes it to Build.
    const std::string mName = NextName();
    // The three ids are valid once SetUp has built the slot; until then 0 is a placeholder.
    uint32_t mCutoff = 0;
    uint32_t mBlob = 0;
    uint32_t mMode = 0;
};

TEST_F(ControllerParameterServicesTest, ChangeIsStoredToldToTheListenersAndShownToTheHost)
{
    ParamValueRecorder listener;
    mController->FindParam(mCutoff)->AddListener(&listener);

    // The result 1 means that the change was taken; the calls that are refused in the next test
    // return 0.
    EXPECT_EQ(mController->SetParamValue(kSourceProgrammatic, mCutoff, 0.6f), 1);
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.6f);
    // The value is stored as a float, so the double read back equals 0.6f widened to double, not
    // the literal 0.6.
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(mCutoff), 0.6f);
    ASSERT_EQ(listener.mNotifications.size(), 1u);
    EXPECT_EQ(listener.mNotifications[0].mId, mCutoff);
    EXPECT_FLOAT_EQ(listener.mNotifications[0].mValue.GetFloat(), 0.6f);
    EXPECT_EQ(listener.mNotifications[0].mSource, kSourceProgrammatic);
    // Starts as false, so the true expected below has to come from the read.
    bool changed = false;
    mController->GetParamValue(mCutoff, &changed);
    EXPECT_TRUE(changed);

    // A host value stays normalised.
    mController->SetParamValue(kSourceProcessor, mCutoff, 1.7f);
    // 1.7 lies above the normalised range and is stored as its upper end, 1.0.
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 1.0f);
    EXPECT_EQ(listener.mNotifications.back().mSource, kSourceProcessor);

    // Shown only: the listeners see it, nothing is stored.
    mController->SetParamValue(kSourceShowOnly, mCutoff, 0.3f);
    EXPECT_FLOAT_EQ(listener.mNotifications.back().mValue.GetFloat(), 0.3f);
    // Still the 1.0 stored before; the 0.3 reached the listener alone.
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 1.0f);
    // The parameter holds a pointer to a local object, so it must be let go before the test
    // returns.
    mController->FindParam(mCutoff)->RemoveListener(&listener);

    // Data keeps its bytes, through both read forms.
    EXPECT_EQ(mController->SetParamValue(kSourceProgrammatic, mBlob, ParamValue("abcdef", 6)), 1);
    uint32_t size = 0;
    const void* data = nullptr;
    mController->GetParamData(mBlob, size, data, &changed);
    EXPECT_EQ(Bytes(data, size), "abcdef");
    EXPECT_TRUE(changed);
    uint64_t wide = 0;
    bool modified = false;
    // The second form takes a 64-bit size and references. Asked for a float parameter, it gives
    // the float's four bytes, here the 1.0 left by the limited change above.
    mController->GetParamData(mCutoff, wide, data, modified);
    ASSERT_EQ(wide, 4u);
    EXPECT_EQ(*static_cast<const float*>(data), 1.0f);
}

TEST_F(ControllerParameterServicesTest, ValuesThatDoNotFitTheirParameterChangeNothing)
{
    struct SCase
    {
        const char* mName;
        uint32_t mId;
        ParamValue mValue;
    };
    // Each value is wrong in kind or in length. The blob holds six bytes, so seven are refused.
    // The two float parameters are offered four bytes, exactly the size of a float, so it is the
    // kind of value that is refused and not its length.
    const std::vector<SCase> cases = {
        {"float for a data parameter", mBlob, 0.5f},
        {"data longer than the parameter", mBlob, ParamValue("abcdefg", 7)},
        {"data for a host parameter", mCutoff, ParamValue("abcd", 4)},
        {"data for an internal float", mMode, ParamValue("abcd", 4)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // A copy of the value, so the comparison after the refused call is with the state before
        // it.
        const ParamValue before = mController->FindParam(c.mId)->GetValue();
        EXPECT_EQ(mController->SetParamValue(kSourceProgrammatic, c.mId, c.mValue), 0);
        EXPECT_EQ(mController->FindParam(c.mId)->GetValue(), before);
    }
    // An id without a parameter is refused with the same 0, and in addition leaves one log entry.
    EXPECT_EQ(mController->SetParamValue(kSourceProgrammatic, 59999u, 0.5f), 0);
    EXPECT_THAT(Logged("SetParamValue: no parameter 59999"), testing::SizeIs(1));
}

TEST_F(ControllerParameterServicesTest, ChangeFromAnotherThreadIsAppliedOnTheMessageThread)
{
    // Started before the other thread makes its change, which has to wait for the message thread.
    mController->GetMessaging().Start();
    std::thread other([this] { mController->SetParamValue(kSourceProgrammatic, mCutoff, 0.9f); });
    // Joining first makes sure that the call has returned, so the 0.25 read next shows a change
    // still waiting and not a thread that has yet to run.
    other.join();
    EXPECT_FLOAT_EQ(mController->GetParamValue(mCutoff), 0.25f) << "not applied on the calling thread";

    // Pumping messages on this thread is what lets the waiting change be applied. Exact comparison
    // works, as 0.9f is stored without arithmetic.
    EXPECT_TRUE(TestWaits::PumpUntil([this] { return mController->GetParamValue(mCutoff) == 0.9f; }))
        << mController->GetParamValue(mCutoff);
    mController->GetMessaging().Stop();
}

TEST_F(ControllerParameterServicesTest, LookupsFindTheParametersAndFailAsTheirInterfacesSay)
{
    EXPECT_EQ(mController->GetParamInterface(mCutoff)->GetId(), mCutoff);
    // OutOfRangeText gives the text of the exception, so the check covers both that the lookup
    // throws and what it says. The two log entries below come from the same call.
    EXPECT_EQ(OutOfRangeText([this] { mController->GetParamInterface(59999); }), "ParamInterface 59999 not found");
    EXPECT_THAT(Logged("paraminterface is null "), testing::SizeIs(1));
    EXPECT_THAT(Logged("inParamId = 59999"), testing::SizeIs(1));
    EXPECT_EQ(mController->GetReservedInternalParam(5, 0)->GetName(), "MIDI Channel");
    // The first argument picks the reserved parameter, and its name appears in the message when
    // the second argument leads nowhere. For -1 there is no name, so the message shows the number.
    EXPECT_EQ(OutOfRangeText([this] { mController->GetReservedInternalParam(5, 1); }),
              "ParamInterface for reserved internal MIDI Channel not found");
    EXPECT_EQ(OutOfRangeText([this] { mController->GetReservedInternalParam(5, 3); }),
              "ParamInterface for reserved internal MIDI Channel not found");
    EXPECT_EQ(OutOfRangeText([this] { mController->GetReservedInternalParam(-1, 0); }),
              "ParamInterface for reserved internal -1 not found");
    // This lookup answers with a null pointer where the ones above throw, so its callers have to
    // check the result.
    EXPECT_EQ(mController->GetInternalParam(0, 3), nullptr);
    EXPECT_EQ(mController->GetInternalParam(-1, 0), nullptr);

    // Starts as true because the call is expected not to write it; a call that cleared it would
    // fail the check below.
    bool changed = true;
    EXPECT_EQ(mController->GetParamValue(59999u, &changed), 0.0f);
    EXPECT_TRUE(changed) << "left unwritten for an id without parameter";
    // Compares addresses: the controller hands out the proxy's own description, not a copy.
    EXPECT_EQ(mController->GetSlotParamDesc(0), &mController->GetDescProxy().GetInstrumentParamDesc(0));
}

// The audio side's value cache is filled a slot at a time: each entry holds what reading its
// id alone gives, and a parameter holding data, or none, leaves its entry as it was.
TEST_F(ControllerParameterServicesTest, ASlotsFloatsReadAtOnceAreThoseReadOneByOne)
{
    // 0.75 and 0.125 are exact as floats and differ from the defaults 0.25 and 0.5, so the exact
    // comparisons below cannot pass on a default.
    mController->SetParamValue(kSourceProgrammatic, mCutoff, 0.75f);
    mController->SetParamValue(kSourceProgrammatic, mMode, 0.125f);
    // Lies outside the normalised range, so an entry that was skipped cannot be mistaken for a
    // parameter's value.
    constexpr float kUntouched = -7.0f;
    for (const uint32_t slot : {0u, 1u})
        for (const bool isVst : {true, false})
        {
            SCOPED_TRACE(std::to_string(slot) + (isVst ? " host" : " internal"));
            // A part without parameters still answers for each position asked.
            const uint32_t count = slot == 0 ? mController->GetParamCount(0, isVst) : 3;
            ASSERT_GT(count, 0u);
            std::vector<float> values(count, kUntouched);
            // The size of the vector says how many positions are asked for. Slot 1 has no
            // parameters, yet the call returns true and its three entries keep -7.
            ASSERT_TRUE(mController->ReadSlotParamFloats(slot, isVst, values));
            for (uint32_t index = 0; index < count; ++index)
            {
                const void* data = nullptr;
                uint32_t size = 0;
                float expected = kUntouched;
                // The size alone decides here: four bytes are copied as a float, while the blob's
                // six are not, and expected stays at -7.
                if (mController->GetParamBytes(BuildParamId(slot, index, isVst), data, size) && size == sizeof(float))
                    std::memcpy(&expected, data, sizeof(float));
                // Bit for bit: four bytes of data may read as a NaN.
                uint32_t got = 0;
                uint32_t want = 0;
                std::memcpy(&got, &values[index], sizeof(got));
                std::memcpy(&want, &expected, sizeof(want));
                EXPECT_EQ(got, want) << index;
            }
        }
    std::vector<float> values(2, kUntouched);
    ASSERT_TRUE(mController->ReadSlotParamFloats(0, true, values));
    std::vector<float> internals(mController->GetParamCount(0, false), kUntouched);
    ASSERT_TRUE(mController->ReadSlotParamFloats(0, false, internals));
    // The index part of an id is the parameter's position in the vector that was read for its slot
    // and kind.
    EXPECT_EQ(internals[GetParamIdIndex(mMode)], 0.125f);
    EXPECT_EQ(internals[GetParamIdIndex(mBlob)], kUntouched) << "six bytes of data are no float";
    std::vector<float> hosts(mController->GetParamCount(0, true), kUntouched);
    ASSERT_TRUE(mController->ReadSlotParamFloats(0, true, hosts));
    EXPECT_EQ(hosts[GetParamIdIndex(mCutoff)], 0.75f);
    // Slots count from 0, so kSlotCount is the first number past the last slot and the read is
    // refused.
    EXPECT_FALSE(mController->ReadSlotParamFloats(BaseController::kSlotCount, true, values));
}

// The audio side reads a parameter's bytes while the message thread reads its value: both only
// read (the thread-sanitizer build finds a write among them), and each road's write is read.
TEST_F(ControllerParameterServicesTest, ABytesReadWritesNothingAndSeesEveryRoadsWrite)
{
    // Works on locals and writes no shared state itself, so both threads may call it at once. It
    // returns -1, which no normalised value equals, when there are no four bytes to read.
    const auto bytesOf = [this](uint32_t id) {
        const void* data = nullptr;
        uint32_t size = 0;
        float value = -1.0f;
        if (mController->GetParamBytes(id, data, size) && size == sizeof value)
            std::memcpy(&value, data, sizeof value);
        return value;
    };
    EXPECT_FLOAT_EQ(bytesOf(mCutoff), 0.25f);
    mController->SetParamValue(kSourceProgrammatic, mCutoff, 0.75f);
    EXPECT_FLOAT_EQ(bytesOf(mCutoff), 0.75f);
    ASSERT_EQ(mController->setParamNormalized(mCutoff, 0.5), Steinberg::kResultOk);
    EXPECT_FLOAT_EQ(bytesOf(mCutoff), 0.5f);
    // The third way to write: straight to the parameter, past the controller's own entry points.
    // The bytes must follow this one too.
    mController->FindParam(mCutoff)->SetValue(ParamValue(0.125f), kSourceHost);
    EXPECT_FLOAT_EQ(bytesOf(mCutoff), 0.125f);

    // Both variables are shared with the reading thread; being atomic, they add no data race of
    // their own to the one being looked for.
    std::atomic<bool> stop{false};
    std::atomic<int> mismatches{0};
    // The last write was made before this thread starts. Cutoff stays at 0.125 and Mode at its
    // default 0.5, so any other value counts as a mismatch.
    std::thread audio([&] {
        while (!stop.load())
            if (bytesOf(mCutoff) != 0.125f || bytesOf(mMode) != 0.5f)
                ++mismatches;
    });
    // Repeats two reading calls many times so that they overlap with the reads of the other
    // thread.
    for (int round = 0; round < 2000; ++round)
    {
        EXPECT_FLOAT_EQ(mController->FindParam(mCutoff)->GetValue().GetFloat(), 0.125f);
        std::vector<float> values(mController->GetParamCount(0, true), 0.0f);
        mController->ReadSlotParamFloats(0, true, values);
    }
    // Must come before the join, which would otherwise wait for a loop that does not end.
    stop.store(true);
    audio.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(ControllerParameterServicesTest, RegisteredListenersFollowTheirParameterAndGetFreshSources)
{
    ParamValueRecorder listener;
    // Each registration returns a new source number, two above the last: 10, 12, 14, 16. The
    // parameter plays no part in it: registering Mode twice gives two numbers, and the id without
    // a parameter uses one up as well.
    EXPECT_EQ(mController->RegisterController(mCutoff, &listener), 10);
    EXPECT_EQ(mController->RegisterController(mMode, &listener), 12);
    EXPECT_EQ(mController->RegisterController(mMode, &listener), 14);
    // An id without parameter is logged and registration goes on.
    EXPECT_EQ(OutOfRangeText([&] { EXPECT_EQ(mController->RegisterController(59999, &listener), 16); }), "");
    // With neither id known, the move throws nothing and adds no entry to the RegisterController
    // text counted next.
    EXPECT_EQ(OutOfRangeText([&] { mController->ChangeRegisteredController(&listener, 59999, 59998); }), "");
    EXPECT_THAT(Logged("RegisterController: no parameter 59999"), testing::SizeIs(1));

    const uint32_t level = IdOf("Level");
    mController->ChangeRegisteredController(&listener, mCutoff, level);
    // Cutoff is changed first and must stay silent, since the listener has moved to Level. Of the
    // two changes one notification is left, and it carries Level's id.
    mController->SetParamValue(kSourceProgrammatic, mCutoff, 0.1f);
    mController->SetParamValue(kSourceProgrammatic, level, 0.2f);
    ASSERT_EQ(listener.mNotifications.size(), 1u);
    EXPECT_EQ(listener.mNotifications[0].mId, level);

    mController->UnregisterController(level, &listener);
    // The listener was registered twice on Mode, and one call ends both: the change to Mode below
    // adds no notification.
    mController->UnregisterController(mMode, &listener);
    mController->UnregisterController(59999, &listener);
    mController->SetParamValue(kSourceProgrammatic, level, 0.3f);
    mController->SetParamValue(kSourceProgrammatic, mMode, 0.3f);
    // Still the one notification from before the listener was taken off.
    EXPECT_EQ(listener.mNotifications.size(), 1u);
}

TEST_F(ControllerParameterServicesTest, AMovedListenerNeverRegisteredIsLoggedAndAMissingOldParameterMovesNothing)
{
    const uint32_t level = IdOf("Level");
    ParamValueRecorder listener;
    // The listener was not registered on Cutoff. The failed check is logged, but the move goes on
    // and registers it on Level.
    mController->ChangeRegisteredController(&listener, mCutoff, level);
    EXPECT_THAT(Logged("must be registered previously"), testing::SizeIs(1));
    mController->SetParamValue(kSourceProgrammatic, level, 0.2f);
    EXPECT_EQ(listener.mNotifications.size(), 1u) << "registered on the new parameter all the same";

    ParamValueRecorder lost;
    // Here the old parameter does not exist, and the move stops before the new one is touched, so
    // the change to Level does not reach this recorder.
    mController->ChangeRegisteredController(&lost, 59999, level);
    EXPECT_THAT(Logged("oldparam != nullptr"), testing::SizeIs(1));
    mController->SetParamValue(kSourceProgrammatic, level, 0.4f);
    EXPECT_TRUE(lost.mNotifications.empty());
    // The first recorder is still on Level and must come off before it goes out of scope; the
    // second was not registered anywhere.
    mController->UnregisterController(level, &listener);
}

// A failed check of a listener move says where it failed and names both values, under its
// category.
TEST_F(ControllerParameterServicesTest, FailedListenerMovesNameTheCheckTheFileLineAndBothValues)
{
    ParamValueRecorder listener;
    mController->UnregisterController(59999, &listener);
    const std::vector<std::string> missing = Logged("assert fail  => param != nullptr");
    ASSERT_THAT(missing, testing::SizeIs(1));
    // The place is given as a name, a plus sign and a number. The pattern leaves the number open,
    // so edits that shift it do not break the test.
    EXPECT_THAT(missing[0], testing::ContainsRegex("\nat file : BaseController \\+[0-9]+\n"));
    // Each value is logged beside the expression that gave it. For 59999 the index taken from the
    // id is again 59999.
    EXPECT_THAT(missing[0], testing::HasSubstr("\n[LOG] ## inParamId = 59999\n"
                                               "[LOG] ## InternalParamIds::GetParamIndex(inParamId) = 59999"));

    const uint32_t level = IdOf("Level");
    mController->ChangeRegisteredController(&listener, mCutoff, level);
    // The text of the failed condition is what finds the entry; exactly one is expected for one
    // failed move.
    const std::vector<std::string> moved = Logged("assert fail  => was_registered");
    ASSERT_THAT(moved, testing::SizeIs(1));
    EXPECT_THAT(moved[0], testing::HasSubstr("ChangeRegisteredController: must be registered previously"));
    EXPECT_THAT(moved[0], testing::HasSubstr("[LOG] ## inOldParamId = " + std::to_string(mCutoff) +
                                             "\n[LOG] ## inNewParamId = " + std::to_string(level)));
    EXPECT_THAT(moved[0], testing::Not(testing::HasSubstr("internal")));
    mController->SetParamValue(kSourceProgrammatic, level, 0.2f);
    EXPECT_EQ(listener.mNotifications.size(), 1u) << "registered on the new parameter all the same";
    mController->UnregisterController(level, &listener);
}

TEST_F(ControllerParameterServicesTest, TitleChangeAsksTheInitialisedHostToRestartForHostParametersOnly)
{
    RestartRecorder host;
    mController->setComponentHandler(&host);
    // Copied before the first rename, so the last comparison is with the title as it was built.
    const std::string sharedTitle = mController->GetParamDescriptor(mCutoff).mDisplayName;

    mController->SetParamName(mCutoff, "Early");
    EXPECT_EQ(HostTitle(*mController, mCutoff), "Early");
    EXPECT_TRUE(host.mRestarts.empty()) << "the host reads the titles after initialisation";

    // Sets the flag directly in place of a full initialize call; from here on a changed host title
    // asks for a restart.
    mController->mInitialized = true;
    mController->SetParamName(mCutoff, "Brightness");
    mController->SetParamName(mCutoff, "Brightness");
    mController->SetParamName(mMode, "Style");
    mController->SetParamName(59999, "Nobody");
    // One restart comes from four calls: the first "Brightness" changes a host title, the second
    // changes nothing, Mode is internal, and 59999 has no parameter.
    EXPECT_THAT(host.mRestarts, testing::ElementsAre(Steinberg::Vst::kParamTitlesChanged));
    EXPECT_EQ(HostTitle(*mController, mCutoff), "Brightness");
    EXPECT_EQ(mController->FindParam(mMode)->GetName(), "Style");
    // The new title is kept in this controller's own proxy, while the descriptor that is shared
    // keeps the old one.
    EXPECT_EQ(mController->GetDescProxy().GetParamDisplayName(mCutoff), "Brightness");
    EXPECT_EQ(mController->GetParamDescriptor(mCutoff).mDisplayName, sharedTitle) << "shared descriptors stay";
    // The recorder is a local object, so the controller must let go of it before the test returns.
    mController->setComponentHandler(nullptr);
}

TEST_F(ControllerParameterServicesTest, DefaultUnitsAndMappingChangeTheParameterAndThisInstanceOnly)
{
    mController->SetParamDefaultValue(mCutoff, 0.8f);
    // An id without a parameter is passed over; the checks below see just the change to Cutoff.
    mController->SetParamDefaultValue(59999, 0.8f);
    EXPECT_FLOAT_EQ(mController->FindParam(mCutoff)->GetDefaultValue(), 0.8f);
    Steinberg::Vst::ParameterInfo info{};
    mController->getParameterInfo(static_cast<Steinberg::int32>(mCutoff), info);
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 0.8f);

    mController->SetParamUnit(mMode, "steps");
    // A cast to a reference throws when the type does not match, so it needs no check of its own,
    // unlike the pointer cast further down.
    EXPECT_EQ(dynamic_cast<BaseParameter&>(*mController->FindParam(mMode)).GetUnit(), "steps");
    EXPECT_EQ(mController->GetDescProxy().GetParamUnit(mMode), "steps");
    // The unit was not set in the description, and the shared descriptor still has it empty after
    // the change.
    EXPECT_EQ(mController->GetParamDescriptor(mMode).mUnit, "");

    // Maps the normalised range onto 0 to 100, so the top, 1.0, reads as 100 in both the host
    // parameter and the proxy.
    const MappingTools::PotardMapping wide(1, -1, 0.0f, 100.0f, 1.0f, 0.5f);
    mController->SetParamMapping(mCutoff, wide);
    auto* hostParameter = dynamic_cast<VstParam*>(mController->FindParam(mCutoff));
    ASSERT_NE(hostParameter, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(hostParameter->toPlain(1.0)), 100.0f);
    EXPECT_FLOAT_EQ(mController->GetDescProxy().GetParamMapping(mCutoff).ToPlain(1.0f), 100.0f);
    // The shared descriptor keeps its own mapping, whose top is not 100; otherwise the change
    // would have reached past this instance.
    EXPECT_NE(mController->GetParamDescriptor(mCutoff).mMapping.ToPlain(1.0f), 100.0f);
}
} // namespace
