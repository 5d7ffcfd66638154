// The slot-preferences object on fake controller hooks: which preferences reach the slot's
// parameters and the main processor, and which parameters are written back to the file.

#include "../../support/CoreTestSupport.h"

#include "enginelib/src/Params/ParamId.h"
#include "wrapperlib/src/VST3/Parts/ControllerSlotPreferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using WrapperLib::BuildParamId;
using WrapperLib::ControllerSlotPreferences;
using WrapperLib::ParamDescriptor;
using WrapperLib::ParamValue;
using WrapperLib::Preferences;

// The current value is held apart from the descriptor's default, so a test can move one away from
// the other and see whether saving notices.
struct SFakePreferenceParam
{
    ParamDescriptor mDescriptor;
    ParamValue mValue{0.0f};
};

class FakePreferencesHooks : public WrapperLib::ISlotPreferencesHooks
{
public:
    // Each slot writes into a folder of its own, which lets a test tell from the files on disk
    // which slot was saved.
    FakePreferencesHooks()
    {
        for (uint32_t slot = 0; slot < 3; ++slot)
        {
            const std::string folder = mDir.File("slot" + std::to_string(slot));
            std::filesystem::create_directories(folder + "/tmp");
            mPreferences[slot].SetDataFolder(folder);
        }
    }

    // A parameter of slot 0 (or of a part), internal or host, with its default and flags.
    uint32_t Add(uint32_t slot, bool host, const std::string& name, ParamValue defaultValue, uint64_t flags,
                 int32_t processorIndex = -1)
    {
        // Host and internal parameters are numbered separately, so both kinds can have index 0 in
        // one slot. The host flag passed to BuildParamId keeps their ids apart.
        const uint32_t index = host ? mHostCount[slot]++ : mInternalCount[slot]++;
        const uint32_t id = BuildParamId(slot, index, host);
        SFakePreferenceParam& parameter = mParams[id];
        parameter.mDescriptor.mName = name;
        parameter.mDescriptor.mDefaultValue = defaultValue;
        parameter.mDescriptor.mFlags = flags;
        // The default of -1 means the parameter is not bound to the processor, and a preference
        // for it is then not sent there.
        parameter.mDescriptor.mProcessorParamIndex = processorIndex;
        parameter.mValue = defaultValue;
        return id;
    }

    Preferences* SlotPreferences(uint32_t slot) override
    {
        // The main slot always has preferences. A part has them only while it is marked as loaded,
        // and null is the sign of an empty slot.
        return slot != 0 && !mPartLoaded[slot] ? nullptr : &mPreferences[slot];
    }
    bool FindSlotParamId(uint32_t slot, const std::string& name, uint32_t& outId) const override
    {
        // Names are compared only within the slot. The map is ordered by id, so with equal names
        // the lowest id would win.
        for (const auto& [id, parameter] : mParams)
            if (WrapperLib::GetParamIdSlot(id) == slot && parameter.mDescriptor.mName == name)
            {
                outId = id;
                return true;
            }
        return false;
    }
    void SetPreferredValue(uint32_t paramId, const ParamValue& value) override
    {
        // The subscript would create an entry for an unknown id, so a value set on a wrong id
        // still appears in mSet and fails the comparison there.
        mParams[paramId].mValue = value;
        mSet.push_back(paramId);
    }
    // Direct sending ends with initialisation; a test switches mInitialized to see both
    // behaviours.
    bool MainProcessorNeedsDirectValues() const override { return !mInitialized; }
    bool HasMainProcessor() override { return mHasProcessor; }
    void SendToMainProcessor(const ParamDescriptor& descriptor, float value) override
    {
        mSent.push_back({descriptor.mProcessorParamIndex, value});
    }
    void SendDataToMainProcessor(const ParamDescriptor& descriptor, const uint8_t*, uint32_t size) override
    {
        // The byte count takes the place of the value, so float and data sends share one list.
        // Five bytes for processor index 9 are recorded as {9, 5.0f}.
        mSent.push_back({descriptor.mProcessorParamIndex, static_cast<float>(size)});
    }
    uint32_t PreferenceParamCount(uint32_t slot, bool host) const override
    {
        // Fails for the internal parameters only, so that a test can check that the host ones are
        // still handled.
        if (!host && mThrowOnInternal)
            throw std::runtime_error("descriptor table gone");
        return host ? mHostCount[slot] : mInternalCount[slot];
    }
    bool IsPreferenceIndexOutOfRange(uint32_t, uint32_t, bool) const override { return false; }
    const ParamDescriptor& PreferenceDescriptor(uint32_t paramId) const override
    {
        const auto found = mParams.find(paramId);
        return found == mParams.end() ? mNone : found->second.mDescriptor;
    }
    bool PreferenceParamExists(uint32_t paramId, bool) override { return mParams.count(paramId) != 0; }
    float PreferenceParamValue(uint32_t paramId) override
    {
        return mParams[paramId].mValue.GetFloat();
    }
    void PreferenceParamData(uint32_t paramId, uint32_t& size, const void*& data) override
    {
        // The value reports a 64-bit size while the hook hands out 32 bits, hence the step through
        // a wider variable.
        uint64_t wide = 0;
        mParams[paramId].mValue.GetDataPointer(data, wide);
        size = static_cast<uint32_t>(wide);
    }

    // Declared before the preferences, so the folder exists when the constructor body uses it and
    // outlives the objects that point into it.
    CoreTest::TempDir mDir;
    Preferences mPreferences[3];
    bool mPartLoaded[3] = {true, false, false};
    std::map<uint32_t, SFakePreferenceParam> mParams;
    uint32_t mInternalCount[3] = {};
    uint32_t mHostCount[3] = {};
    bool mInitialized = false;
    bool mHasProcessor = true;
    bool mThrowOnInternal = false;
    std::vector<uint32_t> mSet;
    std::vector<std::pair<int32_t, float>> mSent;
    ParamDescriptor mNone;
};

class SlotPreferencesTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        // The base class sets up first, and the logging is configured on top of that. Two of the
        // tests below read the captured lines.
        LogTest::SetUp();
        Configure("LogInRelease 1\nprocess debug\ninternal debug\n");
    }

    FakePreferencesHooks mHooks;
    ControllerSlotPreferences mPreferences{mHooks};

    bool LoggedLine(const std::string& text) const
    {
        for (const std::string& line : mSink.Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    float SavedFloat(uint32_t slot, const std::string& name)
    {
        for (const Preferences::SFloatEntry& entry : mHooks.mPreferences[slot].GetParams())
            if (entry.mName == name)
                return entry.mValue;
        // Stands for "no entry in the preferences". The values these tests save lie between 0 and
        // 1, so it cannot be confused with one of them.
        return -1.0f;
    }
};

TEST_F(SlotPreferencesTest, AtInitialisationAPreferenceSetsItsParameterAndReachesTheProcessorBeforeTheFirstBlock)
{
    const uint32_t tuning = mHooks.Add(0, false, "Tuning", ParamValue(0.5f), WrapperLib::kSavedInPrefFile, 7);
    const uint32_t unbound = mHooks.Add(0, false, "Theme", ParamValue(0.0f), WrapperLib::kSavedInPrefFile);
    const uint8_t bytes[3] = {1, 2, 3};
    const uint32_t table = mHooks.Add(0, false, "Scale", ParamValue(bytes, 3), WrapperLib::kSavedInPrefFile, 9);
    mHooks.mPreferences[0].SetFloat("Tuning", 0.75f);
    mHooks.mPreferences[0].SetFloat("Theme", 1.0f);
    // No parameter has this name. The entry must be skipped without stopping the ones after it,
    // which is why mSet holds three ids for four preferences.
    mHooks.mPreferences[0].SetFloat("Gone", 0.3f);
    // Five bytes against a default of three, so the size that is sent shows that the saved data
    // was used and not the default.
    const uint8_t saved[5] = {9, 9, 9, 9, 9};
    mHooks.mPreferences[0].SetData("Scale", saved, 5);

    mPreferences.Apply(0);

    EXPECT_EQ(mHooks.mSet, (std::vector<uint32_t>{tuning, unbound, table}));
    EXPECT_FLOAT_EQ(mHooks.PreferenceParamValue(tuning), 0.75f);
    // Only bound parameters go straight to the processor; the data send carries its size.
    EXPECT_EQ(mHooks.mSent, (std::vector<std::pair<int32_t, float>>{{7, 0.75f}, {9, 5.0f}}));

    // Once initialised, the values go the normal way only.
    mHooks.mSet.clear();
    mHooks.mSent.clear();
    mHooks.mInitialized = true;
    mPreferences.Apply(0);
    EXPECT_EQ(mHooks.mSet.size(), 3u);
    EXPECT_TRUE(mHooks.mSent.empty());
}

TEST_F(SlotPreferencesTest, WithoutAMainProcessorTheValuesStillArriveAndOneErrorIsLogged)
{
    const uint32_t tuning = mHooks.Add(0, false, "Tuning", ParamValue(0.5f), WrapperLib::kSavedInPrefFile, 7);
    const uint32_t pitch = mHooks.Add(0, false, "Pitch", ParamValue(0.5f), WrapperLib::kSavedInPrefFile, 8);
    mHooks.mPreferences[0].SetFloat("Tuning", 0.75f);
    mHooks.mPreferences[0].SetFloat("Pitch", 0.25f);
    mHooks.mHasProcessor = false;

    mPreferences.Apply(0);

    EXPECT_EQ(mHooks.mSet, (std::vector<uint32_t>{tuning, pitch}));
    EXPECT_TRUE(mHooks.mSent.empty());
    int errors = 0;
    for (const std::string& line : mSink.Lines())
        errors += line.find("invalid processor slot id") != std::string::npos ? 1 : 0;
    // Both parameters are bound, so an error reported for each value would give two lines here.
    EXPECT_EQ(errors, 1);
}

TEST_F(SlotPreferencesTest, SavingAllWritesWhatIsFlaggedAndLeavesOptimisedDefaultsOut)
{
    using WrapperLib::kOptimizeSave;
    using WrapperLib::kSavedInPrefFile;
    // The names say which combination each parameter covers: flagged for the file or not, with
    // defaults left out or not, internal or host.
    const uint32_t changed = mHooks.Add(0, false, "Changed", ParamValue(0.5f), kSavedInPrefFile | kOptimizeSave);
    mHooks.Add(0, false, "AtDefault", ParamValue(0.5f), kSavedInPrefFile | kOptimizeSave);
    mHooks.Add(0, false, "Unflagged", ParamValue(0.5f), 0);
    mHooks.Add(0, false, "KeptDefault", ParamValue(0.5f), kSavedInPrefFile);
    mHooks.Add(0, true, "HostAtDefault", ParamValue(0.5f), kSavedInPrefFile | kOptimizeSave);
    mHooks.Add(0, true, "HostUnflagged", ParamValue(0.5f), 0);
    // An entry already in the file takes the default too, or the old value would come back.
    mHooks.mPreferences[0].SetFloat("WasSaved", 0.9f);
    mHooks.Add(0, false, "WasSaved", ParamValue(0.5f), kSavedInPrefFile | kOptimizeSave);
    // Moves this parameter away from its default of 0.5. All the others keep theirs.
    mHooks.mParams[changed].mValue = ParamValue(0.8f);

    // The index -1 asks for all parameters of the slot; a parameter id would save just that one.
    ASSERT_TRUE(mPreferences.Save(0, -1));

    EXPECT_FLOAT_EQ(SavedFloat(0, "Changed"), 0.8f);
    EXPECT_FLOAT_EQ(SavedFloat(0, "AtDefault"), -1.0f);
    EXPECT_FLOAT_EQ(SavedFloat(0, "Unflagged"), -1.0f);
    EXPECT_FLOAT_EQ(SavedFloat(0, "KeptDefault"), 0.5f);
    // The host parameter has the same flags and the same default value as AtDefault, yet it is
    // written. Leaving defaults out applies to internal parameters only.
    EXPECT_FLOAT_EQ(SavedFloat(0, "HostAtDefault"), 0.5f);
    EXPECT_FLOAT_EQ(SavedFloat(0, "HostUnflagged"), -1.0f);
    // The stale 0.9 has been overwritten with the default. Skipping this entry as AtDefault was
    // skipped would have kept the old value in the file.
    EXPECT_FLOAT_EQ(SavedFloat(0, "WasSaved"), 0.5f);

    // What the file holds is what the next start reads.
    Preferences reread;
    // A second object on the same folder can only know what reached the disk. Four entries are
    // expected: WasSaved, Changed, KeptDefault and HostAtDefault.
    reread.SetDataFolder(mHooks.mDir.File("slot0"));
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetParams().size(), mHooks.mPreferences[0].GetParams().size());
}

TEST_F(SlotPreferencesTest, AFailureWhileCollectingTheInternalOnesStillSavesTheHostOnes)
{
    mHooks.Add(0, true, "Host", ParamValue(0.25f), WrapperLib::kSavedInPrefFile);
    mHooks.mThrowOnInternal = true;

    // The exception must not leave Save, and the save still counts as successful because the
    // remaining values were written.
    EXPECT_TRUE(mPreferences.Save(0, -1));

    EXPECT_FLOAT_EQ(SavedFloat(0, "Host"), 0.25f);
    EXPECT_TRUE(LoggedLine("descriptor table gone"));
    EXPECT_FALSE(mHooks.mPreferences[0].GetFilePath().empty());
    // SavedFloat looks only at the values in memory, so the file is read as well to show that
    // writing was not skipped after the failure.
    EXPECT_FALSE(CoreTest::ReadFile(mHooks.mPreferences[0].GetFilePath()).empty());
}

TEST_F(SlotPreferencesTest, SavingOneParameterWritesItsValueOrItsBytes)
{
    const uint32_t level = mHooks.Add(0, false, "Level", ParamValue(0.5f), WrapperLib::kSavedInPrefFile);
    const uint8_t bytes[4] = {4, 3, 2, 1};
    const uint32_t curve = mHooks.Add(0, false, "Curve", ParamValue(bytes, 4), WrapperLib::kSavedInPrefFile);
    mHooks.mParams[level].mValue = ParamValue(0.125f);

    // With an id instead of -1 only that parameter is written. The id is passed as a signed
    // number, hence the cast.
    ASSERT_TRUE(mPreferences.Save(0, static_cast<int32_t>(level)));
    ASSERT_TRUE(mPreferences.Save(0, static_cast<int32_t>(curve)));

    EXPECT_FLOAT_EQ(SavedFloat(0, "Level"), 0.125f);
    // Asserted before element 0 is read below. It also shows that Level went to the float entries
    // and not to the data ones.
    ASSERT_EQ(mHooks.mPreferences[0].GetDataParams().size(), 1u);
    EXPECT_EQ(mHooks.mPreferences[0].GetDataParams()[0].mBytes, (std::vector<uint8_t>{4, 3, 2, 1}));
}

TEST_F(SlotPreferencesTest, AnEmptyPartSlotIsNeitherAppliedNorWritten)
{
    mHooks.Add(1, false, "PartTuning", ParamValue(0.5f), WrapperLib::kSavedInPrefFile);
    mHooks.mPreferences[1].SetFloat("PartTuning", 0.75f);

    mPreferences.Apply(1);
    // An empty slot has nothing to write, which counts as success and not as an error.
    EXPECT_TRUE(mPreferences.Save(1, -1));

    EXPECT_TRUE(mHooks.mSet.empty());
    // The entry set above exists in memory, so a save that ignored the empty slot would have
    // created this file.
    EXPECT_FALSE(std::filesystem::exists(mHooks.mPreferences[1].GetFilePath()));

    // Loaded, the part's file is its own.
    mHooks.mPartLoaded[1] = true;
    mHooks.mInitialized = true;
    mPreferences.Apply(1);
    EXPECT_EQ(mHooks.mSet.size(), 1u);
    EXPECT_TRUE(mPreferences.Save(1, -1));
    EXPECT_TRUE(std::filesystem::exists(mHooks.mPreferences[1].GetFilePath()));
    // Saving part 1 must leave the main slot alone, and the separate folders make that visible.
    EXPECT_FALSE(std::filesystem::exists(mHooks.mPreferences[0].GetFilePath()));
}

TEST_F(SlotPreferencesTest, NamedSettingsBelongToTheMainSlotAndSaturateAsWholeNumbers)
{
    mPreferences.SetValue("GUI Size", 2.0f);
    mPreferences.SetValue("Huge", 1e20f);
    mPreferences.SetText("Skin", "Dark");
    int32_t value = 0;
    std::string text;
    ASSERT_TRUE(mPreferences.GetValue("GUI Size", value));
    EXPECT_EQ(value, 2);
    ASSERT_TRUE(mPreferences.GetValue("Huge", value));
    // 2^31 - 128, the largest float below 2^31. A float cannot hold 2147483647 exactly; it would
    // round up to 2^31, which no longer fits an int32_t, so the limit has to be this lower number.
    EXPECT_EQ(value, 2147483520);
    ASSERT_TRUE(mPreferences.GetText("Skin", text));
    EXPECT_EQ(text, "Dark");
    // A missing name is reported through the result, so a caller can tell it from a stored 0 or an
    // empty text.
    EXPECT_FALSE(mPreferences.GetValue("Absent", value));
    EXPECT_FALSE(mPreferences.GetText("Absent", text));
}
} // namespace
