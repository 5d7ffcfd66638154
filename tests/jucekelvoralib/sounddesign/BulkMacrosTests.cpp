// The macro reset through the running plug-in, the conversion to host multis and the effects
// copied from a base preset.

#include "BulkTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace BulkTest;

// Mixes host multis, stored under the folder of instrument 60, with single presets of this
// instrument. Tests compare file contents or raw bytes before and after a bulk operation, together
// with the calls the plug-in manager recorded.
class BulkMacrosTest : public BulkFixture
{
protected:
    // A host multi of the pack with macro values on its three slots and both parts set.
    std::string WriteHostMulti(const std::string& name)
    {
        SPresetFields fields;
        fields.mInstrument = 60;
        // One macro without a slot prefix, one for each of the two prefixed slots, and a Cutoff
        // that must survive a macro reset.
        fields.mValues = {{"__Macro1", 0.3f}, {"_Slot1___Macro1", 0.4f}, {"_Slot2___Macro1", 0.6f},
                          {"Cutoff", 0.5f}};
        const std::string path = WritePreset("Mine", name, fields, PresetsFolder() + "/" + HostFolder());
        // Mode and part instruments are set by reading the new file back and writing it again
        // under the same path.
        PresetData preset = Read(path);
        preset.mId.mMode = 1;
        preset.mId.mInstrumentPart1 = 5;
        preset.mId.mInstrumentPart2 = 7;
        EXPECT_TRUE(WritePresetFile(path, preset));
        return path;
    }
    static std::string HostFolder() { return GetInstrumentFullName(static_cast<InstrumentId>(60)); }
};

TEST_F(BulkMacrosTest, AHostMultiGoesThroughThePluginAndASingleIsStripped)
{
    const std::string multi = WriteHostMulti("Multi");
    const std::string single = WritePreset("Mine", "Single", WithValues({{"__Macro1", 0.3f}, {"Cutoff", 0.2f}}));
    Open();
    std::map<std::string, float> applied;
    // Runs at the capture, before the result is saved. It first copies the values the plug-in
    // holds at that point, then alters them, so the test can tell applied values from captured
    // ones.
    mManager.mCaptureChange = [&](PresetData& captured) {
        applied = captured.mValues;
        // The plug-in rebuilt the parts' macros and holds a value of its own.
        captured.mValues["_Slot1___Macro1"] = 0.9f;
        captured.mValues["__Macro1"] = 0.8f;
        captured.mValues["Captured"] = 1.0f;
    };
    RecordingObserver& observer = AddObserver("observer");
    ResetMacros(*mMode, InputsOf({multi, single}));

    // One apply, a reset for each part, then the capture. The single preset causes no plug-in
    // call.
    EXPECT_EQ(mManager.mPluginCalls, (std::vector<std::string>{"apply Multi", "reset 1", "reset 2", "capture"}));
    // Applied stripped of every slot's macros.
    EXPECT_EQ(applied, (std::map<std::string, float>{{"Cutoff", 0.5f}}));
    const PresetData written = Read(multi);
    // The file takes the captured state, 0.8 for __Macro1 and the plug-in's own value included,
    // but the slot macro set to 0.9 during the capture is left out.
    EXPECT_EQ(written.mValues, (std::map<std::string, float>{{"Captured", 1.0f}, {"Cutoff", 0.5f}, {"__Macro1", 0.8f}}));
    // The single loses its macro and keeps its Cutoff.
    EXPECT_EQ(Read(single).mValues.count("__Macro1"), 0u);
    EXPECT_EQ(Read(single).mValues.at("Cutoff"), 0.2f);
    ExpectStatus("Reset Macros Done", Controller::kStatusSuccess);
    ASSERT_FALSE(observer.mSeen.empty());
    EXPECT_EQ(observer.mSeen.back().mText, "Reset Macros Done");
}

TEST_F(BulkMacrosTest, AFailedApplyStopsTheReset)
{
    // The names put the multi first, so the untouched single after it shows that the whole run
    // stops at the failure.
    const std::string first = WriteHostMulti("A Multi");
    const std::string before = FileBytes(first);
    const std::string single = WritePreset("Mine", "B Single", WithValues({{"__Macro1", 0.3f}}));
    Open();
    mManager.mApplySucceeds = false;
    ResetMacros(*mMode, InputsOf({first, single}));
    ExpectStatus("Error when loading preset A Multi", Controller::kStatusError);
    EXPECT_EQ(FileBytes(first), before);
    EXPECT_EQ(Read(single).mValues.count("__Macro1"), 1u);
}

TEST_F(BulkMacrosTest, TheResetIsRefusedWhileATaskRuns)
{
    WriteHostMulti("Multi");
    Open();
    std::atomic<bool> release{false};
    // This job keeps the queue occupied until release is set, which makes the refusal below
    // certain and not a matter of timing.
    mMode->RunJob([&](SJob&) { TestWaits::PollUntil([&] { return release.load(); }); });
    ResetMacros(*mMode);
    EXPECT_TRUE(mManager.mPluginCalls.empty());
    ExpectStatus("A task is running. Wait or cancel it", Controller::kStatusBusy);
    // Must come before the join, or the job would still be polling when the queue waits for it.
    release = true;
    ASSERT_TRUE(mQueue.DeliverAfterJoin());
}

TEST_F(BulkMacrosTest, SinglesBecomeTheFirstSlotOfAHostMultiAndMultisStay)
{
    const std::string multi = WriteHostMulti("Multi");
    const std::string multiBytes = FileBytes(multi);
    const std::string single = WritePreset("Mine", "Single", WithValues({{"Cutoff", 0.2f}}));
    Open();
    Run(ConvertPresetsToMulti(*mMode, InputsOf({multi, single})));
    const std::string hosted = PresetsFolder() + "/" + HostFolder() + "/User/Mine";
    EXPECT_EQ(Files(hosted), (std::vector<std::string>{"Multi", "Single"}));
    // A preset that is already a host multi is not rewritten, not even with equal content.
    EXPECT_EQ(FileBytes(multi), multiBytes);
    const PresetData converted = Read(hosted + "/Single");
    // The converted preset belongs to instrument 60 in mode 1, with this instrument as its first
    // part.
    EXPECT_EQ(converted.mId.mInstrumentIndex, 60);
    EXPECT_EQ(converted.mId.mMode, 1);
    EXPECT_EQ(converted.mId.mInstrumentPart1, static_cast<uint32_t>(kThisInstrumentId));
    // The single has moved: nothing of it remains in the user folder it came from.
    EXPECT_TRUE(Files(UserFolder()).empty());
    ExpectStatus("Conversion Done", Controller::kStatusSuccess);
}

TEST_F(BulkMacrosTest, TheBasesEffectsGoToEveryHostMultiInNameOrder)
{
    SPresetFields base;
    base.mInstrument = 60;
    // Two effect values to hand over and a Cutoff that must stay behind; the multi has 0.5 of its
    // own, so a wrongly copied 0.9 would show.
    base.mValues = {{"FXBus1_Type", 0.3f}, {"FXBus2_Mix", 0.6f}, {"Cutoff", 0.9f}};
    const std::string baseFile = WritePreset("Mine", "Base", base, PresetsFolder() + "/" + HostFolder());
    const std::string multi = WriteHostMulti("Multi");
    const std::string single = WritePreset("Mine", "Single");
    const std::string singleBytes = FileBytes(single);
    Open();
    // The wrapped inputs note the status text at each preset read, which shows how many files were
    // read and what was displayed at that moment.
    SBulkInputs inputs = NotingStatuses(InputsOf({baseFile, multi, single}));
    Run(DuplicateFxFromBasePreset(*mMode, std::move(inputs), "Base"));
    const PresetData written = Read(multi);
    EXPECT_EQ(written.mValues.at("FXBus1_Type"), 0.3f);
    EXPECT_EQ(written.mValues.at("FXBus2_Mix"), 0.6f);
    EXPECT_EQ(written.mValues.at("Cutoff"), 0.5f);
    EXPECT_EQ(FileBytes(single), singleBytes);
    // The base read, then Multi, then Single.
    ASSERT_EQ(mStatusesAtReads.size(), 3u);
    ExpectStatus("Duplicate FX from Base: OK", Controller::kStatusSuccess);
}

TEST_F(BulkMacrosTest, AnUnknownBaseWritesNothing)
{
    const std::string multi = WriteHostMulti("Multi");
    const std::string bytes = FileBytes(multi);
    Open();
    // No preset is called "Nowhere", so the run ends with an error before the multi is touched.
    Run(DuplicateFxFromBasePreset(*mMode, InputsOf({multi}), "Nowhere"));
    ExpectStatus("Base Preset Nowhere not initialized", Controller::kStatusError);
    EXPECT_EQ(FileBytes(multi), bytes);
}

TEST_F(BulkMacrosTest, APresetOfAnotherInstrumentIsToldAndSkipped)
{
    SPresetFields base;
    base.mInstrument = 60;
    base.mValues = {{"FXBus1_Type", 0.3f}};
    const std::string baseFile = WritePreset("Mine", "Base", base, PresetsFolder() + "/" + HostFolder());
    const std::string single = WritePreset("Mine", "Single");
    // A preset that sorts after Single. Its read is the moment at which the message about Single
    // can be seen, before the final status replaces it.
    const std::string last = WritePreset("Mine", "Z Last");
    Open();
    SBulkInputs inputs = NotingStatuses(InputsOf({baseFile, single, last}));
    Run(DuplicateFxFromBasePreset(*mMode, std::move(inputs), "Base"));
    ASSERT_EQ(mStatusesAtReads.size(), 3u);
    // Index 2 is the third read: the base, then Single, then Z Last. The refusal does not stop the
    // run, which still ends with OK.
    EXPECT_EQ(mStatusesAtReads[2], "Preset Single must be an Quodeck preset");
    ExpectStatus("Duplicate FX from Base: OK", Controller::kStatusSuccess);
}
} // namespace
