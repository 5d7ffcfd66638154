/*
 * Drives real GUI parameter controllers between a fake parameter manager and recording views. A
 * test changes a value through a controller or through the manager, then reads what came out on
 * the other side: the manager's event list, the view's records, the state of its overlay or the
 * log lines. Reserved parameters carry the MIDI-learn and mapping state, so the tests set those
 * like plain values. Entries must be bound to a view before its overlays are, and the events are
 * cleared where a test compares the whole list, since binding a controller adds events of its own.
 */
#include "../../enginelib/Params/FakeParamManager.h"
#include "GuiTestSupport.h"

#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/GUI/JucedGuiParamController.h"
#include "enginelib/src/Params/VstParam.h"

#include "FakeMappingQueries.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackRingBuffer.h"
#include "enginelib/src/Params/ParamId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace WrapperLib;
using ParamTest::FakeParamManager;
using ParamTest::TestView;
using testing::ElementsAre;

namespace
{
// These ids appear as plain digits in the expected event strings: "begin 3" is the cutoff and
// "select 9 1 0" the macro.
constexpr uint32_t kCutoffId = 3;
constexpr uint32_t kResonanceId = 4;
constexpr uint32_t kMacroId = 9;

ParamDescriptor Descriptor(const std::string& name, uint64_t flags = kDefaultParamFlags)
{
    ParamDescriptor descriptor;
    descriptor.mName = name;
    // Differs from mName, so a text built from the wrong one of the two would fail the comparison.
    descriptor.mDisplayName = name + " shown";
    descriptor.mFlags = flags;
    return descriptor;
}

// Packs the id at byte 0, the controller at 4 and the channel at 8; bytes 12 to 23 stay zero. A
// smaller size cuts the record short for the wrong-size test, and it must not exceed 24, the
// length of the local array.
ParamValue MidiAssignmentRecord(uint32_t id, int32_t controller, int32_t channel, size_t size = 24)
{
    uint8_t bytes[24] = {};
    std::memcpy(bytes, &id, 4);
    std::memcpy(bytes + 4, &controller, 4);
    std::memcpy(bytes + 8, &channel, 4);
    return ParamValue(bytes, size);
}

ParamValue MacroAssignedRecord(uint32_t id, uint32_t assigned)
{
    // Two 32-bit fields make a record of 8 bytes: the parameter's id, then the assigned flag.
    uint32_t fields[2] = {id, assigned};
    return ParamValue(fields, sizeof fields);
}

class GuiParamControllerTest : public ParamTest::ParamLogTest
{
protected:
    GuiParamControllerTest()
    {
        for (uint32_t id : {kCutoffId, kResonanceId, kMacroId})
            mManager.Add(std::make_unique<VstParam>(id, false, "p" + std::to_string(id), "", 1, 0.5f,
                                                    std::vector<std::string>(), 0,
                                                    MappingTools::PotardMapping()));
    }

    // A controller owned by the given view.
    JucedGuiParamController* Bind(TestView& view, uint32_t id, const ParamDescriptor& descriptor,
                                  bool active = true)
    {
        // The raw pointer is handed to the view on the next line and the view deletes it, so tests
        // use the returned pointer without freeing it.
        auto* controller =
            new JucedGuiParamController(&mManager, id, nullptr, &view, &descriptor, &mMapping);
        view.Bind(controller, active);
        return controller;
    }

    float ValueOf(uint32_t id) { return mManager.Param(id).GetValue().GetFloat(); }

    // Members are destroyed in reverse order, so the mapping fake and the two shared descriptors
    // outlive the controllers in the views as well.
    FakeParamManager mManager;
    FakeMappingQueries mMapping;
    ParamDescriptor mCutoff = Descriptor("Cutoff");
    ParamDescriptor mResonance = Descriptor("Resonance");
    // Views after the manager: controllers unregister before the parameters go.
    TestView mView;
    TestView mOtherView;
};

TEST_F(GuiParamControllerTest, OwnEchoIsSkippedWhileOtherViewsFollow)
{
    JucedGuiParamController* mine = Bind(mView, kCutoffId, mCutoff);
    Bind(mOtherView, kCutoffId, mCutoff);

    mine->SetValue(0.3f, false);
    EXPECT_FLOAT_EQ(ValueOf(kCutoffId), 0.3f);
    // The write did reach the parameter and the other view; without notify, the controller drops
    // the change that comes back to itself.
    EXPECT_TRUE(mView.mUpdated.empty());
    EXPECT_THAT(mOtherView.mUpdated, ElementsAre(kCutoffId));

    // With notify the own view refreshes itself and the editor hears of it.
    mine->SetValue(0.4f, true);
    EXPECT_THAT(mView.mUpdated, ElementsAre(kCutoffId));
    EXPECT_EQ(mManager.mEvents.back(), "gui-value 3");

    // A change from elsewhere reaches both.
    mManager.SetParamValue(kSourceProgrammatic, kCutoffId, 0.9f);
    // The own view has seen 0.4 and 0.9, which makes two, and the other view 0.3, 0.4 and 0.9,
    // which makes three.
    EXPECT_EQ(mView.mUpdated.size(), 2u);
    EXPECT_EQ(mOtherView.mUpdated.size(), 3u);
    EXPECT_FLOAT_EQ(mine->GetValue(), 0.9f);

    // Changes of other parameters are not this view's business.
    mManager.SetParamValue(kSourceProgrammatic, kResonanceId, 0.1f);
    EXPECT_EQ(mView.mUpdated.size(), 2u);

    // Just the two SetValue calls are logged. The changes made through the manager, to either
    // parameter, leave no line.
    EXPECT_THAT(Messages("gui"),
                ElementsAre("Gui change to 0.3 - update value for parameter Cutoff id:3",
                            "Gui change to 0.4 - update value for parameter Cutoff id:3"));
}

TEST_F(GuiParamControllerTest, ShownValueReachesTheViewWithoutBeingStored)
{
    Bind(mView, kCutoffId, mCutoff);
    mManager.SetParamValue(kSourceShowOnly, kCutoffId, 0.7f);
    EXPECT_THAT(mView.mShown, ElementsAre(std::make_pair(kCutoffId, 0.7f)));
    EXPECT_TRUE(mView.mUpdated.empty());
    // Still the starting value: a show-only change goes past the stored one.
    EXPECT_FLOAT_EQ(ValueOf(kCutoffId), 0.5f);
    // Shown data has no float to show.
    mManager.SetParamValue(kSourceShowOnly, kCutoffId, ParamValue("ab", 2));
    // The count stays at the one entry from 0.7; the two data bytes are dropped instead of being
    // shown as some number.
    EXPECT_EQ(mView.mShown.size(), 1u);
}

// A view whose next notification throws what it is told to, once.
class ThrowingView : public TestView
{
public:
    void OnParamValueChanged(uint32_t id) override
    {
        // Throws before the base records the id, so a failed notification leaves mUpdated empty.
        ThrowOnce();
        TestView::OnParamValueChanged(id);
    }
    void OnParamValueReceived(uint32_t id, float value) override
    {
        ThrowOnce();
        TestView::OnParamValueReceived(id, value);
    }
    bool mThrowCException = false;
    bool mThrowStandard = false;

private:
    void ThrowOnce()
    {
        // The flag is cleared before the throw, so the next notification goes through without the
        // test resetting anything.
        if (std::exchange(mThrowCException, false))
            throw CException("boom", "ThrowingView", 1);
        if (std::exchange(mThrowStandard, false))
            throw std::runtime_error("boom");
    }
};

TEST_F(GuiParamControllerTest, AThrowingViewIsLoggedAtTheNotificationAndStillFollowsTheParameter)
{
    // Four passes: a stored and a shown change, each with both exception types. The two sources
    // reach different view methods, so both paths need their own guard.
    for (const int32_t source : {kSourceProgrammatic, kSourceShowOnly})
        for (const bool standard : {false, true})
        {
            // A fresh view for each pass; the one before is gone with its controller, so it cannot
            // add records or log lines.
            ThrowingView view;
            // The controller is given this widget, and its log line is expected to carry the
            // widget's name.
            view.mWidget.setName("Knob_Cutoff");
            auto* controller = new JucedGuiParamController(&mManager, kCutoffId, &view.mWidget, &view, &mCutoff,
                                                           &mMapping);
            view.Bind(controller, true);
            // Messages pile up over the passes, so the lines already there are counted now and cut
            // off below.
            const size_t logged = Messages("gui").size();
            (standard ? view.mThrowStandard : view.mThrowCException) = true;
            // The exception must stop at the controller. If it escaped, it would unwind through
            // the manager into whoever changed the value.
            EXPECT_NO_THROW(mManager.SetParamValue(source, kCutoffId, 0.25f)) << source << " " << standard;
            std::vector<std::string> lines = Messages("gui");
            lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(logged));
            ASSERT_EQ(lines.size(), 1u) << source << " " << standard;
            EXPECT_THAT(lines[0], testing::HasSubstr("Knob_Cutoff"));
            EXPECT_THAT(lines[0], testing::HasSubstr("boom"));
            EXPECT_TRUE(view.mUpdated.empty() && view.mShown.empty());
            // Still registered: the next change reaches the view.
            mManager.SetParamValue(source, kCutoffId, 0.75f);
            if (source == kSourceShowOnly)
                EXPECT_THAT(view.mShown, ElementsAre(std::make_pair(kCutoffId, 0.75f)));
            else
                EXPECT_THAT(view.mUpdated, ElementsAre(kCutoffId));
        }
}

TEST_F(GuiParamControllerTest, EditsAreBracketedByTheGesture)
{
    JucedGuiParamController* controller = Bind(mView, kCutoffId, mCutoff);
    // Drops the events that binding made, so the list below holds the gesture alone.
    mManager.mEvents.clear();

    EXPECT_TRUE(controller->BeginEdit());
    controller->SetValue(0.2f, false);
    controller->SetValue(0.25f, false);
    EXPECT_TRUE(controller->EndEdit());

    // A write is recorded under the controller's own source id, so the expected strings are built
    // from it instead of a fixed number.
    const std::string source = std::to_string(controller->GetSourceId());
    // The host hears of the edit before the editor does, at the begin as at the end, and each
    // value is set on the parameter before it is performed.
    EXPECT_THAT(mManager.mEvents,
                ElementsAre("begin 3", "gui-begin 3", "set " + source + " 3 0.2", "perform 3 0.2",
                            "set " + source + " 3 0.25", "perform 3 0.25", "end 3", "gui-end 3"));
}

TEST_F(GuiParamControllerTest, AnEndWithoutItsBeginNeverReachesTheHost)
{
    JucedGuiParamController* controller = Bind(mView, kCutoffId, mCutoff);
    mManager.mEvents.clear();
    // An end with nothing open still returns true, so the return value does not tell whether
    // anything was sent.
    EXPECT_TRUE(controller->EndEdit());
    EXPECT_TRUE(mManager.mEvents.empty()) << "no begin: nothing to end";

    controller->BeginEdit();
    controller->EndEdit();
    // The second end in a row finds the edit already closed and adds no event.
    controller->EndEdit();
    EXPECT_THAT(mManager.mEvents, ElementsAre("begin 3", "gui-begin 3", "end 3", "gui-end 3"));
}

TEST_F(GuiParamControllerTest, AnEditLeftOpenEndsOnceOnItsOwnParameter)
{
    // The controller goes with its edit open.
    auto controller = std::make_unique<JucedGuiParamController>(&mManager, kCutoffId, nullptr, &mView, &mCutoff,
                                                                &mMapping);
    // This controller is held by the test and not by the view, so that the test can choose the
    // moment it is destroyed.
    controller->BeginEdit();
    mManager.mEvents.clear();
    controller.reset();
    // The edit must end before the controller unregisters, so that the host is not left with an
    // open gesture on parameter 3.
    EXPECT_THAT(mManager.mEvents, ElementsAre("end 3", "gui-end 3", "unregister 3"));
    EXPECT_THAT(Messages("gui"), ElementsAre("Edit of parameter Cutoff (id 3) still open when its controller goes: ended"));
    for (const std::string& line : SinkLines())
    {
        if (DescTest::ParseLogLine(line).mCategory == "gui")
        {
            EXPECT_EQ(DescTest::ParseLogLine(line).mLevel, "warning");
        }
    }

    // Rebound with its edit open: the end goes to the parameter that began.
    JucedGuiParamController* rebound = Bind(mView, kCutoffId, mCutoff);
    rebound->BeginEdit();
    mManager.mEvents.clear();
    rebound->ChangeParamId(kResonanceId, &mResonance);
    rebound->EndEdit();
    // The list covers both calls above: one end for parameter 3, where the edit began, and nothing
    // for parameter 4 from the later EndEdit.
    EXPECT_THAT(mManager.mEvents, ElementsAre("end 3", "gui-end 3"));
}

TEST_F(GuiParamControllerTest, EachControllerHasItsOwnSourceAndUnregistersWhenDeleted)
{
    {
        // The inner scope deletes the view and, with it, both controllers, before the events are
        // checked.
        TestView view;
        JucedGuiParamController* first = Bind(view, kCutoffId, mCutoff);
        JucedGuiParamController* second = Bind(view, kResonanceId, mResonance);
        EXPECT_EQ(first->GetSourceId(), 10);
        EXPECT_EQ(second->GetSourceId(), 12);
    }
    // A superset match, since registrations are in the list too and the order in which the two
    // controllers go does not matter here.
    EXPECT_THAT(mManager.mEvents, testing::IsSupersetOf({"unregister 3", "unregister 4"}));
    // Nothing left listening: a change now reaches no deleted controller.
    mManager.SetParamValue(kSourceProgrammatic, kCutoffId, 0.1f);
    EXPECT_FALSE(mManager.Param(kCutoffId).RemoveListener(nullptr));
}

TEST_F(GuiParamControllerTest, MissingReservedStateParameterFailsTheBindingCleanly)
{
    // A manager built without the reserved state parameters, so looking one up throws.
    FakeParamManager bare(false);
    bare.Add(std::make_unique<ParamTest::TestInternalParam>(kCutoffId, "Cutoff", 0.5f));
    EXPECT_THROW(JucedGuiParamController(&bare, kCutoffId, nullptr, &mView, &mCutoff, &mMapping),
                 std::out_of_range);
    // The controller registers before the lookup fails. Its destructor does not run when its
    // constructor throws, so the constructor itself has to take the registration back.
    EXPECT_THAT(bare.mEvents, ElementsAre("register 3 10", "unregister 3"));

    // A parameter that MIDI learn and mappings ignore needs no state parameters.
    ParamDescriptor plain = Descriptor("Plain", kSavedInState);
    // With the VST flags cleared as well as the reduced parameter flags, the constructor does not
    // go looking for the state parameters, and the same bare manager is enough.
    plain.mVstFlags = 0;
    EXPECT_NO_THROW(JucedGuiParamController(&bare, kCutoffId, nullptr, &mView, &plain, &mMapping));
}

// Of the saved-in-state, saved-in-preset and not-set-modified bits, only the last alone keeps a
// parameter out of an editor's local presets.
TEST_F(GuiParamControllerTest, OnlyTheNotSetModifiedFlagAloneKeepsAParameterOutOfLocalPresets)
{
    // The last row adds a bit outside the three that count: masked, it is kNotSetModified alone
    // again, so the answer stays false. With no bit set at all, the parameter is savable.
    const std::pair<uint64_t, bool> cases[] = {{0, true},
                                               {kNotSetModified, false},
                                               {kNotSetModified | kSavedInState, true},
                                               {kNotSetModified | kSavedInPreset, true},
                                               {kDefaultParamFlags, true},
                                               {kNotSetModified | 0x4, false}};
    for (const auto& [flags, savable] : cases)
    {
        const ParamDescriptor descriptor = Descriptor("Flags", flags);
        // The controller is a temporary and unregisters at the end of the statement, so the next
        // row starts without it.
        EXPECT_EQ(JucedGuiParamController(&mManager, kCutoffId, nullptr, &mView, &descriptor, &mMapping).IsSavable(),
                  savable)
            << flags;
    }
}

TEST_F(GuiParamControllerTest, ValueTextsWithItemsUnitsAndTimeUnits)
{
    ItemList waves;
    waves.mTexts = {"Saw", "Square"};
    struct SCase
    {
        const char* mUnit;
        const char* mViewText;
        bool mList;
        const char* mExpected;
    };
    // The first precision number belongs to seconds and the second to milliseconds, whichever unit
    // comes first. With "s-ms_prec-2-1", 0.25 is under one second and becomes 250.0 ms, while 1.5
    // stays 1.50 s. With "ms-s_prec-1-2", 999.5 is under 1000 and stays in milliseconds with two
    // decimals. Without a second number, milliseconds get none: 0.0126 s is 12.6 ms, shown as 13
    // ms.
    const std::vector<SCase> cases = {
        {"s-ms_prec-2-1", "0.25", false, "250.0 ms"},
        {"s-ms_prec-2-1", "1.5", false, "1.50 s"},
        {"s-ms_prec-2", "0.0126", false, "13 ms"},
        {"ms-s", "1500", false, "1.500 s"},
        {"ms-s", "20", false, "20 ms"},
        {"ms-s_prec-1-2", "999.5", false, "999.50 ms"},
        {"dB", "-3.5", false, "-3.5 dB"},
        {"", "0.5", false, "0.5"},
        {"wave", "ignored", true, "Square wave"},
        {"", "ignored", true, "Square"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mUnit) + " / " + c.mViewText);
        ParamDescriptor descriptor = Descriptor("Time");
        descriptor.mUnit = c.mUnit;
        if (c.mList)
        {
            descriptor.mHasItems = true;
            descriptor.mItemList = &waves;
        }
        TestView view;
        view.mValueText = c.mViewText;
        JucedGuiParamController* controller = Bind(view, kCutoffId, descriptor);
        // This value matters for the list rows alone: 0.75 picks the second of the two texts,
        // "Square". The other rows format the view's text.
        mManager.SetParamValue(kSourceProgrammatic, kCutoffId, 0.75f);
        EXPECT_EQ(controller->GetValueText(), c.mExpected);
    }
}

TEST_F(GuiParamControllerTest, ValueTextFailures)
{
    // The default view text is the controller's value.
    JucedGuiParamController* controller = Bind(mView, kCutoffId, mCutoff);
    EXPECT_EQ(controller->GetValueText(), "0.500000");

    ParamDescriptor broken = Descriptor("Broken");
    broken.mUnit = "s-ms_prec-x";
    JucedGuiParamController* bad = Bind(mView, kResonanceId, broken);
    // The bad precision is accepted when the controller is made and throws when the text is asked
    // for.
    EXPECT_THROW(bad->GetValueText(), std::invalid_argument);

    // A controller may have no view; it then has no text to format and gives an empty one.
    JucedGuiParamController viewless(&mManager, kCutoffId, nullptr, nullptr, &mCutoff, &mMapping);
    EXPECT_EQ(viewless.GetValueText(), "");
}

TEST_F(GuiParamControllerTest, InstanceOverridesComeBeforeTheSharedDescriptor)
{
    // The table is a process-wide singleton. Deleting it first drops what an earlier test may have
    // left, even if that test stopped before its own clean-up.
    InstrumentParamDescArray::DeleteInstance();
    InstrumentParamDescArray::Instance()->EnsureCount(1);
    InstrumentParamDesc& table = InstrumentParamDescArray::Instance()->At(0);
    // Three fillers take indexes 0 to 2, so that "Delay" lands on index 3, the value of kCutoffId.
    for (const char* name : {"p0", "p1", "p2", "Delay"})
        table.AddVstParamDescriptor(DescTest::Named(name));
    InstrumentParamDescProxy proxy(3);
    const ParamDescriptor& shared = proxy.GetDescriptorFromParamId(kCutoffId);
    ASSERT_EQ(shared.mName, "Delay");

    JucedGuiParamController controller(&mManager, kCutoffId, nullptr, &mView, &shared, &mMapping,
                                       &proxy);
    EXPECT_EQ(controller.GetUnit(), "");
    // The overrides are set after the controller exists, so it has to ask the proxy at each call;
    // a unit kept from construction would still be empty below.
    proxy.SetUnitOverride(kCutoffId, "ms-s");
    proxy.SetNameOverride(kCutoffId, "Echo");
    proxy.SetMappingOverride(kCutoffId, MappingTools::PotardMapping(1, 2, 0.0f, 2000.0f, 1.0f, 0.5f));

    mView.mValueText = "1500";
    EXPECT_EQ(controller.GetUnit(), "ms-s");
    EXPECT_EQ(controller.GetValueText(), "1.500 s");
    EXPECT_EQ(controller.GetDefaultDisplayName(), "Echo");
    EXPECT_EQ(controller.GetMapping().max, 2000.0f);
    // The descriptor other instances share is untouched.
    EXPECT_EQ(shared.mUnit, "");
    EXPECT_EQ(shared.mDisplayName, "Delay");
    InstrumentParamDescArray::DeleteInstance();
}

TEST_F(GuiParamControllerTest, MidiLearnStateReachesTheOverlay)
{
    Bind(mView, kCutoffId, mCutoff);
    Bind(mOtherView, kResonanceId, mResonance);
    mView.BindOverlays();
    mOtherView.BindOverlays();
    // The overlays are read through references into the views' entries, so every Bind has to come
    // before this point.
    const auto& cutoff = mView.Overlay(0);
    const auto& resonance = mOtherView.Overlay(0);

    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMidiAssignId, 1.0f);
    EXPECT_TRUE(cutoff.IsMidiLearnMode());

    // The selected parameter's id travels as a float, 3.0 here, and is converted back before it is
    // compared.
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kSelectedForMidiCCId,
                           static_cast<float>(kCutoffId));
    EXPECT_TRUE(cutoff.IsSelectedForAssignment());
    EXPECT_FALSE(resonance.IsSelectedForAssignment());
    EXPECT_TRUE(mView.GetControlledParams()[0].mController->IsSelectedForMidiAssignment());

    // "None" clears every highlight; it is never converted to an id.
    mView.GetControlledParams()[0].mController->ClearMidiAssignmentSelection();
    EXPECT_FALSE(cutoff.IsSelectedForAssignment());
    // Converting any of these to uint32_t is undefined behaviour in C++, so the range has to be
    // checked before the cast.
    for (float junk : {-1.0f, 1e20f, std::numeric_limits<float>::quiet_NaN()})
    {
        mManager.SetParamValue(kSourceProgrammatic, ParamTest::kSelectedForMidiCCId, junk);
        EXPECT_FALSE(cutoff.IsSelectedForAssignment());
    }

    // An assignment for everybody, then one for another parameter.
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMidiAssignmentChangedId,
                           MidiAssignmentRecord(kInvalidParamId, 74, 2));
    // The invalid id addresses every parameter, so both overlays take controller 74 and channel 2
    // from one record.
    EXPECT_EQ(cutoff.GetAssignedController(), 74);
    EXPECT_EQ(resonance.GetAssignedChannel(), 2);
    // An assignment change also reaches the view as a shown value of -1 for its own parameter, and
    // this happens once for the one record sent so far.
    EXPECT_THAT(mView.mShown, ElementsAre(std::make_pair(kCutoffId, -1.0f)));
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMidiAssignmentChangedId,
                           MidiAssignmentRecord(kResonanceId, 1, 0));
    // This record names parameter 4, so the cutoff keeps 74 while the resonance moves to 1.
    EXPECT_EQ(cutoff.GetAssignedController(), 74);
    EXPECT_EQ(resonance.GetAssignedController(), 1);

    // Shown values (source 6) never change the overlay.
    mManager.SetParamValue(kSourceShowOnly, ParamTest::kMidiAssignId, 0.0f);
    EXPECT_TRUE(cutoff.IsMidiLearnMode());
    // Records of the full 24 bytes pass without a log line.
    EXPECT_TRUE(Messages("gui").empty());
}

TEST_F(GuiParamControllerTest, WrongRecordSizesAreLoggedAndShortRecordsRead)
{
    Bind(mView, kCutoffId, mCutoff);
    mView.BindOverlays();
    const auto& overlay = mView.Overlay(0);

    // 16 bytes hold the three fields: logged, then used.
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMidiAssignmentChangedId,
                           MidiAssignmentRecord(kCutoffId, 7, 1, 16));
    // The channel ends at byte 12, so 16 bytes are enough to read every field.
    EXPECT_EQ(overlay.GetAssignedController(), 7);
    // 4 bytes hold no controller: logged, nothing invented.
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMidiAssignmentChangedId,
                           MidiAssignmentRecord(kCutoffId, 9, 9, 4));
    // The controller would start at byte 4, just past the end of this record, so the 7 from before
    // stays.
    EXPECT_EQ(overlay.GetAssignedController(), 7);

    // The id in the message is the high bit plus 4, 0x80000004, written in decimal.
    EXPECT_THAT(Messages("gui"),
                ElementsAre("ParamIdMidiAssignmentChanged data value size is wrong for param "
                            ":2147483652, is 16 should be :24",
                            "ParamIdMidiAssignmentChanged data value size is wrong for param "
                            ":2147483652, is 4 should be :24"));
}

TEST_F(GuiParamControllerTest, MappingStateReachesTheOverlayOfMacroTargets)
{
    Bind(mView, kCutoffId, mCutoff);
    mView.BindOverlays();
    const auto& overlay = mView.Overlay(0);
    ASSERT_TRUE(overlay.IsMapTarget());

    // The flag counts when the id is the controller's own; the record for parameter 4 below is
    // ignored although its flag is 0.
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMacroAssignedChangedId,
                           MacroAssignedRecord(kCutoffId, 1));
    EXPECT_TRUE(overlay.IsMapped());
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMacroAssignedChangedId,
                           MacroAssignedRecord(kResonanceId, 0));
    EXPECT_TRUE(overlay.IsMapped());
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMacroAssignedChangedId,
                           MacroAssignedRecord(kInvalidParamId, 1));
    // With the invalid id the overlay becomes unmapped although the record's flag is 1, so the
    // flag is not used in that case.
    EXPECT_FALSE(overlay.IsMapped());

    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMapAssignTargetId,
                           static_cast<float>(kCutoffId));
    EXPECT_TRUE(overlay.IsCurrentMapTarget());
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMapAssignTargetId, ParamTest::kNoParamFloat);
    EXPECT_FALSE(overlay.IsCurrentMapTarget());

    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMapAssignModeOnId, 1.0f);
    EXPECT_TRUE(overlay.IsMappingMode());
    EXPECT_TRUE(overlay.IsMapTargetMode());
    // In mapping mode a macro target can be selected, and MIDI learn is not needed for it.
    EXPECT_TRUE(mView.GetControlledParams()[0].mController->SelectForMidiAssignment(false, true));
    // The event holds the id and then the two arguments as passed: 0 for MIDI learn and 1 for
    // mapping.
    EXPECT_EQ(mManager.mEvents.back(), "select 3 0 1");
}

TEST_F(GuiParamControllerTest, MappableWidgetStandsForWhatItDrives)
{
    ParamDescriptor macro = Descriptor("Macro1");
    macro.mMappable = true;
    macro.mNbMapping = 4; // drives several targets: not itself a macro target
    Bind(mView, kMacroId, macro);
    mView.BindOverlays();
    const auto& overlay = mView.Overlay(0);
    // The macro 9 drives parameter 4, so from now on its widget answers for 4.
    mMapping.mTargets[kMacroId] = kResonanceId;

    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMapAssignModeOnId, 1.0f);
    EXPECT_TRUE(overlay.IsMappingMode());
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kSelectedForMidiCCId,
                           static_cast<float>(kResonanceId));
    // Selecting the driven parameter lights the driver, and selecting the driver's own id 9 does
    // not.
    EXPECT_TRUE(overlay.IsSelectedForAssignment());
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kSelectedForMidiCCId,
                           static_cast<float>(kMacroId));
    EXPECT_FALSE(overlay.IsSelectedForAssignment());

    // Driven by a non-mappable: only while it is the manager's selected mappable.
    mMapping.mToPlain.insert(kMacroId);
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kSelectedForMidiCCId,
                           static_cast<float>(kResonanceId));
    // The fake's selected mappable is still -1, which is not 9, so the highlight goes.
    EXPECT_FALSE(overlay.IsSelectedForAssignment());
    mMapping.mSelected = static_cast<int32_t>(kMacroId);
    // Editing the fake notifies nobody. The same id is sent again so that the controller asks the
    // mapping manager anew.
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kSelectedForMidiCCId,
                           static_cast<float>(kResonanceId));
    EXPECT_TRUE(overlay.IsSelectedForAssignment());

    // A target driven by several mappings cannot be mapped again from here.
    mMapping.mToMacro.insert(kMacroId);
    // Sent again while the mode is already on, for the same reason: the new answer is read when
    // the notification arrives.
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMapAssignModeOnId, 1.0f);
    EXPECT_FALSE(overlay.IsMappingMode());
    EXPECT_FALSE(overlay.IsMapTargetMode()) << "a driver of several mappings is no target";

    // The assignment of the driven parameter is shown on the driver.
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMidiAssignmentChangedId,
                           MidiAssignmentRecord(kResonanceId, 21, 3));
    // The record names parameter 4, and the overlay of 9 takes its controller through the same
    // lookup as the selection.
    EXPECT_EQ(overlay.GetAssignedController(), 21);
}

TEST_F(GuiParamControllerTest, LinkedParameterChangesAreCopiedToActiveEntries)
{
    Bind(mView, kCutoffId, mCutoff, true);
    Bind(mView, kResonanceId, mResonance, false);
    const ParamDescriptor macro = Descriptor("Link");
    mView.SetLinked(new JucedGuiParamController(&mManager, kMacroId, nullptr, &mView, &macro, &mMapping));

    mManager.SetParamValue(kSourceMidi, kMacroId, 0.6f);
    EXPECT_FLOAT_EQ(ValueOf(kCutoffId), 0.6f);
    // The second entry was bound as inactive and keeps its starting 0.5.
    EXPECT_FLOAT_EQ(ValueOf(kResonanceId), 0.5f);
    // The fields are source, id and value, so the copy to parameter 3 is recorded under source 2.
    EXPECT_THAT(mManager.mEvents, testing::Contains("set 2 3 0.6"));

    // The linked parameter is the MIDI-learn target of the whole view.
    mManager.SetParamValue(kSourceProgrammatic, ParamTest::kMidiAssignId, 1.0f);
    EXPECT_TRUE(mView.GetControlledParams()[0].mController->SelectForMidiAssignment(true, false));
    // The request is made on the cutoff's controller, yet the id that reaches the manager is 9,
    // the linked parameter.
    EXPECT_EQ(mManager.mEvents.back(), "select 9 1 0");
}

TEST_F(GuiParamControllerTest, ChangeParamIdMovesTheRegistration)
{
    JucedGuiParamController* controller = Bind(mView, kCutoffId, mCutoff);
    controller->ChangeParamId(kResonanceId, &mResonance);
    EXPECT_EQ(controller->GetParamId(), kResonanceId);
    // The view side reads the id from the base class, so the base's field has to follow the change
    // together with the derived getter.
    EXPECT_EQ(static_cast<JuceKelvoraLib::IParameterController*>(controller)->mParamId, kResonanceId);
    EXPECT_EQ(controller->GetName(), "Resonance");

    // The old parameter must no longer reach the view. A registration left behind would show up
    // here as an update.
    mManager.SetParamValue(kSourceProgrammatic, kCutoffId, 0.1f);
    EXPECT_TRUE(mView.mUpdated.empty());
    mManager.SetParamValue(kSourceProgrammatic, kResonanceId, 0.2f);
    EXPECT_THAT(mView.mUpdated, ElementsAre(kResonanceId));
    EXPECT_FLOAT_EQ(controller->GetValue(), 0.2f);
}

TEST_F(GuiParamControllerTest, DataValuesAndTheirText)
{
    const uint32_t dataId = 0x80000020u;
    mManager.Add(std::make_unique<ParamTest::TestInternalParam>(dataId, "Name", ParamValue("", 1)));
    ParamDescriptor descriptor = Descriptor("Name", kSavedInPreset);
    // Gives a size without bytes. GetDataSize reports these 32 bytes from the descriptor's default
    // and not the single byte the parameter holds.
    descriptor.mDefaultValue = ParamValue(nullptr, 32);
    JucedGuiParamController* controller = Bind(mView, dataId, descriptor);
    EXPECT_TRUE(controller->IsDataParameter());
    EXPECT_EQ(controller->GetDataSize(), 32u);

    // The text ends at the first zero byte or at the given size, whichever comes first.
    // "Lead\0xyz" is 8 bytes and reads as "Lead", while "Pad" is passed as 3 bytes without its
    // terminator, so reading must stop at the size. The 25-byte name must come back uncut.
    const struct
    {
        const char* mBytes;
        uint32_t mSize;
        const char* mText;
    } cases[] = {{"Lead\0xyz", 8, "Lead"}, {"Pad", 3, "Pad"}, {"A long patch name past 16", 25,
                                                                "A long patch name past 16"},
                 {"", 0, ""}};
    for (const auto& c : cases)
    {
        controller->SetData(c.mBytes, c.mSize, false);
        EXPECT_EQ(controller->GetDataAsString(), c.mText);
        const void* bytes = nullptr;
        uint64_t size = 0;
        controller->GetData(bytes, size);
        // The size is the one stored, so the first case still reports 8 although its text has 4
        // characters.
        EXPECT_EQ(size, c.mSize);
    }
}
} // namespace

TEST_F(GuiParamControllerTest, AStreamParameterHandsOutTheRecordOfItsSlotsStreamAndOthersNone)
{
    // Slot 1's stream 2, and another slot's stream of that number.
    WrapperLib::FeedbackRingBuffer slotOne;
    WrapperLib::FeedbackRingBuffer slotZero;
    mManager.mStreams[{1u, 2}] = &slotOne;
    // Same stream number under another slot: a lookup by number alone could return this one.
    mManager.mStreams[{0u, 2}] = &slotZero;
    // The slot is part of the id, and it is how the controller knows which slot's stream 2 to
    // fetch.
    const uint32_t streamId = WrapperLib::BuildParamId(1, 7, false);
    mManager.Add(std::make_unique<VstParam>(streamId, false, "Scope", "", 1, 0.0f, std::vector<std::string>(), 0,
                                            MappingTools::PotardMapping()));
    ParamDescriptor scope = Descriptor("Scope");
    scope.mIsStream = true;
    scope.mStreamIndex = 2;
    JucedGuiParamController* stream = Bind(mView, streamId, scope);
    EXPECT_TRUE(stream->IsStreamParameter());
    EXPECT_EQ(stream->GetFeedbackStream(), &slotOne);
    // Not yet made: none.
    mManager.mStreams.erase({1u, 2});
    // The stream is looked up at each call. A pointer kept from the call above would still be
    // returned here.
    EXPECT_EQ(stream->GetFeedbackStream(), nullptr);

    JucedGuiParamController* plain = Bind(mOtherView, kCutoffId, mCutoff);
    EXPECT_FALSE(plain->IsStreamParameter());
    // A parameter whose descriptor is not marked as a stream gets null and no lookup by a default
    // index.
    EXPECT_EQ(plain->GetFeedbackStream(), nullptr);
}
