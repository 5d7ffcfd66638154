// The preset parameter wrapper over a controller built from a small description: values
// applied from preset records and captured back, the flag rules of both directions, data
// parameters of every size, the listed ids, the names and the instrument versions.
#include "ControllerParametersTestSupport.h"

#include "wrapperlib/src/VST3/Presets/PresetParamWrapper.h"

#include "enginelib/src/Params/ParamDescriptor.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>

using namespace ControllerTest;
using namespace WrapperLib;
using JuceKelvoraLib::PresetData;

namespace
{
// Gives nearly every parameter one special attribute, so that a test can tie a result to a single
// rule. Cutoff and Level are the plain floats of the two lists. Defaults, reset values and data
// sizes written here reappear as expected numbers in the tests, so changing one means changing
// both.
LoaderTest::SDescription WrapperDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Cutoff\" display_name=\"Filter Cutoff\" singleid=\"3\" defaultvalnorm=\"0.25\"/>"
                       "<param name=\"Fixed\" resetonload=\"1\" defaultvalnorm=\"0.2\" resetvalnorm=\"0.7\"/>"
                       "<param name=\"Lazy\" optimizeload=\"1\" defaultvalnorm=\"0.5\"/>"
                       "<param name=\"Lean\" optimizesave=\"1\" defaultvalnorm=\"0.5\"/>"
                       "<param name=\"Macro\" savedinpresetifuserchangemacro=\"1\" defaultvalnorm=\"0.5\"/>"
                       "<param name=\"StateOnly\" savedinpreset=\"0\" defaultvalnorm=\"0.5\"/>";
    description.mInternal = "<param name=\"Level\" defaultvalnorm=\"0.3\"/>"
                            "<param name=\"Blob\" datasize=\"8\" datainittype=\"byte\" datainitval=\"1\" "
                            "transmittedtoprocessor=\"0\"/>"
                            "<param name=\"LazyBlob\" datasize=\"4\" optimizeload=\"1\" transmittedtoprocessor=\"0\"/>"
                            "<param name=\"LeanBlob\" datasize=\"4\" optimizesave=\"1\" transmittedtoprocessor=\"0\"/>"
                            "<param name=\"Any\" datasize=\"4\" variablesize=\"1\" transmittedtoprocessor=\"0\"/>";
    return description;
}

PresetData NamedPreset()
{
    PresetData preset;
    preset.mId.mName = "Warm Pad";
    preset.mId.mPack = "Factory Pack";
    return preset;
}

class PresetParamWrapperTest : public ParametersFixture
{
protected:
    // The log configuration has to follow the base set-up. Several tests count or search the
    // messages of the preset channel.
    void SetUp() override
    {
        ParametersFixture::SetUp();
        Configure("LogInRelease 1\ndescription info\ninternal debug\nparameters debug\npreset debug\n");
    }

    // A fatal assertion in here leaves just this helper, not the test that called it. That is why
    // the tests wrap the call in ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null
    // wrapper. The load selection is the starting mode, and tests that capture switch it
    // themselves.
    void BuildWrapper(const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(Build(WrapperDescription(), name));
        mWrapper = std::make_unique<PresetParamWrapper>(nullptr, mController);
        mWrapper->SelectPresetParametersForLoad();
    }

    void Apply(const PresetData& preset, const std::string& name) { mWrapper->ApplyParameterFromPreset(preset, IdOf(name)); }

    // Builds the string from pointer and length, so zero bytes inside or at the end of the data
    // are kept and take part in comparisons.
    std::string Bytes(const std::string& name)
    {
        uint64_t size = 0;
        const void* data = nullptr;
        bool modified = false;
        mController->GetParamData(IdOf(name), size, data, modified);
        return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
    }

    // The writes the named parameters received since the last call.
    std::vector<ParamsController::SWrite> TakeWrites(const std::vector<std::string>& names)
    {
        std::vector<ParamsController::SWrite> found;
        for (const ParamsController::SWrite& write : mController->mWrites)
            for (const std::string& name : names)
                if (write.mId == IdOf(name))
                    found.push_back(write);
        // Clears the whole record, including writes to parameters that were not asked for. Calling
        // this and ignoring the result therefore gives a test a fresh starting point.
        mController->mWrites.clear();
        return found;
    }

    std::unique_ptr<PresetParamWrapper> mWrapper;
};

TEST_F(PresetParamWrapperTest, StoredValuesReachTheParametersAndACaptureGivesThemBack)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("wrapper-round-trip.xml"));
    PresetData preset = NamedPreset();
    preset.mValues = {{"Cutoff", 0.8f}, {"Level", 0.65f}};
    // The text for Any has 13 bytes although its declared size is 4. It passes unchanged because
    // the parameter is marked variablesize, whereas Blob has to match its 8 bytes.
    preset.mStringValues = {{"Blob", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
                            {"Any", std::string("variable size")}};
    for (const char* name : {"Cutoff", "Level", "Blob", "Any"})
        Apply(preset, name);

    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.8f);
    // The expected value stays a float literal on purpose: 0.8f widened to double differs from
    // 0.8, and the double comparison would notice.
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(IdOf("Cutoff")), 0.8f);
    EXPECT_FLOAT_EQ(ValueOf("Level"), 0.65f);
    EXPECT_EQ(Bytes("Blob"), preset.mStringValues["Blob"]);
    EXPECT_EQ(Bytes("Any"), "variable size");

    mWrapper->SelectPresetParametersForCapture();
    PresetData captured;
    for (const char* name : {"Cutoff", "Level", "Blob", "Any"})
        mWrapper->StoreParameterInPreset(captured, IdOf(name));
    // The captured preset started empty and whole maps are compared, so an extra key fails the
    // test just as a missing or changed value does.
    EXPECT_EQ(captured.mValues, preset.mValues);
    EXPECT_EQ(captured.mStringValues, preset.mStringValues);
}

TEST_F(PresetParamWrapperTest, MissingValuesTakeTheDefaults)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("wrapper-defaults.xml"));
    // Moves all three parameters away from their defaults first. Without this the checks below
    // would pass even if a missing value were simply ignored.
    mController->SetParamValue(kSourceProgrammatic, IdOf("Cutoff"), 0.9f);
    mController->SetParamValue(kSourceProgrammatic, IdOf("Level"), 0.9f);
    mController->SetParamValue(kSourceProgrammatic, IdOf("Blob"), ParamValue("zzzzzzzz", 8));

    const PresetData empty = NamedPreset();
    for (const char* name : {"Cutoff", "Level", "Blob"})
        Apply(empty, name);
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.25f);
    EXPECT_FLOAT_EQ(ValueOf("Level"), 0.3f);
    // The description fills Blob with the byte value 1, so its default is eight bytes of 1 and not
    // zeros.
    EXPECT_EQ(Bytes("Blob"), std::string(8, '\x01'));
}

TEST_F(PresetParamWrapperTest, DataOfAnotherSizeIsRefusedPaddedOrZeroed)
{
    struct SCase
    {
        const char* mLabel;
        std::string mStored;
        std::string mApplied;
        const char* mLogged; // "" when nothing is logged
    };
    const std::string before = "abcdefgh";
    // Blob holds exactly 8 bytes. Ten bytes are refused and the old content stays; five are taken
    // and followed by three zero bytes; a record without bytes zeroes the parameter and logs
    // nothing.
    const SCase cases[] = {
        {"too big", "0123456789", before, "Data size too big for parameter Blob in preset: Warm Pad, in bank: "
                                          "Factory Pack, expected:8, received: 10"},
        {"too small", "01234", std::string("01234\0\0\0", 8),
         "Unexpected data size for parameter Blob in preset: Warm Pad, in bank: Factory Pack, expected:8, "
         "received: 5"},
        {"empty", "", std::string(8, '\0'), ""},
        {"exact", "ABCDEFGH", "ABCDEFGH", ""},
    };
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("wrapper-data-sizes.xml"));
    for (const SCase& c : cases)
    {
        // Restores the known content before each case. The refused case expects exactly these
        // bytes, and the others must not inherit the result of the case before them.
        mController->SetParamValue(kSourceProgrammatic, IdOf("Blob"), ParamValue(before.data(), before.size()));
        // The log grows over all cases, so a silent case is recognised by an unchanged count and
        // not by an empty log.
        const size_t loggedBefore = Logged("for parameter Blob").size();
        PresetData preset = NamedPreset();
        preset.mStringValues["Blob"] = c.mStored;
        Apply(preset, "Blob");
        EXPECT_EQ(Bytes("Blob"), c.mApplied) << c.mLabel;
        const std::vector<std::string> logged = Logged("for parameter Blob");
        if (*c.mLogged == '\0')
            EXPECT_EQ(logged.size(), loggedBefore) << c.mLabel;
        else
            EXPECT_THAT(logged, testing::Contains(testing::HasSubstr(c.mLogged))) << c.mLabel;
    }
    // Each also accepts an empty list, but the loop has already required one message of either
    // kind. Refused data counts as an error, padded data as a warning.
    EXPECT_THAT(Logged("Data size too big"), testing::Each(testing::HasSubstr("error")));
    EXPECT_THAT(Logged("Unexpected data size"), testing::Each(testing::HasSubstr("warning")));
}

TEST_F(PresetParamWrapperTest, DamagedFloatsTakeTheDefaultAndHostValuesStayNormalised)
{
    struct SCase
    {
        const char* mName;
        float mStored;
        float mApplied;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // A value that is not finite is replaced by the default of its parameter. A finite one is
    // clamped to 0..1 for Cutoff, so 1.5 becomes 1 and -0.5 becomes 0, while the internal
    // parameter Level keeps 2.5 as it is.
    const SCase cases[] = {
        {"Cutoff", nan, 0.25f},  {"Cutoff", infinity, 0.25f}, {"Cutoff", 1.5f, 1.0f},
        {"Cutoff", -0.5f, 0.0f}, {"Level", nan, 0.3f},         {"Level", 2.5f, 2.5f},
    };
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("wrapper-damaged.xml"));
    for (const SCase& c : cases)
    {
        PresetData preset = NamedPreset();
        preset.mValues[c.mName] = c.mStored;
        Apply(preset, c.mName);
        EXPECT_FLOAT_EQ(ValueOf(c.mName), c.mApplied) << c.mName << " " << c.mStored;
    }
    // Relies on the order of the table: the last case for Cutoff is -0.5, which was clamped to 0.
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(IdOf("Cutoff")), 0.0);
    // The two messages come from NaN and infinity. Clamping 1.5 and -0.5 does not add to them.
    EXPECT_THAT(Logged("Invalid value for parameter Cutoff in preset: Warm Pad"), testing::SizeIs(2));
}

TEST_F(PresetParamWrapperTest, ResetOnLoadAppliesTheResetValueAndIsNeverCaptured)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("wrapper-reset.xml"));
    PresetData preset = NamedPreset();
    // Three different numbers tell the sources apart: 0.1 is stored, 0.2 is the default and 0.7 is
    // the reset value, which wins over both.
    preset.mValues["Fixed"] = 0.1f;
    Apply(preset, "Fixed");
    EXPECT_FLOAT_EQ(ValueOf("Fixed"), 0.7f);

    mWrapper->SelectPresetParametersForCapture();
    // The preset still holds the 0.1 from above, so the capture must remove an existing entry and
    // not merely refrain from adding one.
    mWrapper->StoreParameterInPreset(preset, IdOf("Fixed"));
    EXPECT_EQ(preset.mValues.count("Fixed"), 0u);
}

TEST_F(PresetParamWrapperTest, OptimizedLoadSkipsAFloatItAlreadyHoldsButNeverData)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("wrapper-optimize-load.xml"));
    const std::vector<std::string> lazy = {"Lazy", "LazyBlob"};
    // Drops the writes made while the controller was built, so that the counts below start at
    // zero.
    TakeWrites(lazy);
    PresetData preset = NamedPreset();
    // 0.5 is the default that Lazy still holds, so applying it needs no write.
    preset.mValues["Lazy"] = 0.5f;
    preset.mStringValues["LazyBlob"] = std::string(4, '\0');

    Apply(preset, "Lazy");
    Apply(preset, "LazyBlob");
    const std::vector<ParamsController::SWrite> first = TakeWrites(lazy);
    ASSERT_EQ(first.size(), 1u) << "only the data parameter is written";
    EXPECT_EQ(first[0].mId, IdOf("LazyBlob"));

    // Both of the next steps change the value and therefore write: 0.5 goes to 0.6, and then the
    // missing entry brings the default 0.5 back. Together they make the two writes counted at the
    // end.
    preset.mValues["Lazy"] = 0.6f;
    Apply(preset, "Lazy");
    EXPECT_FLOAT_EQ(ValueOf("Lazy"), 0.6f);
    preset.mValues.erase("Lazy");
    Apply(preset, "Lazy");
    EXPECT_FLOAT_EQ(ValueOf("Lazy"), 0.5f) << "the default, which it no longer held";
    EXPECT_EQ(TakeWrites(lazy).size(), 2u);
}

TEST_F(PresetParamWrapperTest, CaptureLeavesOutDefaultsOfOptimizedParametersAndUneditedMacroValues)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("wrapper-capture-rules.xml"));
    mWrapper->SelectPresetParametersForCapture();
    PresetData preset = NamedPreset();
    // The preset starts with stale entries for all three names. A capture into a used preset has
    // to erase what it leaves out, or old values would survive in it.
    preset.mValues = {{"Lean", 0.9f}, {"Macro", 0.9f}};
    preset.mStringValues = {{"LeanBlob", "xxxx"}};
    const auto capture = [&] {
        for (const char* name : {"Lean", "Macro", "LeanBlob"})
            mWrapper->StoreParameterInPreset(preset, IdOf(name));
    };

    capture();
    EXPECT_EQ(preset.mValues.count("Lean"), 0u);
    EXPECT_EQ(preset.mValues.count("Macro"), 0u);
    EXPECT_EQ(preset.mStringValues.count("LeanBlob"), 0u);

    // Lean and LeanBlob are now off their defaults and must be stored. Macro keeps its value of
    // 0.5, and only the edited flag changes for it, which shows that its rule depends on the flag
    // and not on the value.
    mController->SetParamValue(kSourceProgrammatic, IdOf("Lean"), 0.75f);
    mController->SetParamValue(kSourceProgrammatic, IdOf("LeanBlob"), ParamValue("abcd", 4));
    mController->GetParamMappingMgr().mMacroMappingsEdited = true;
    capture();
    EXPECT_FLOAT_EQ(preset.mValues.at("Lean"), 0.75f);
    EXPECT_FLOAT_EQ(preset.mValues.at("Macro"), 0.5f);
    EXPECT_EQ(preset.mStringValues.at("LeanBlob"), "abcd");
}

TEST_F(PresetParamWrapperTest, EachModeWritesWithItsSourceAndListsItsParameters)
{
    struct SMode
    {
        void (PresetParamWrapper::*mSelect)();
        int32_t mSource;
        uint64_t mFlag;
    };
    // Pairs each selection method with the source its writes must carry and the flag that decides
    // which parameters it lists. Load and capture share both, so this table alone does not tell
    // them apart.
    const SMode modes[] = {
        {&PresetParamWrapper::SelectStateParameters, 1, kSavedInState},
        {&PresetParamWrapper::SelectPresetParametersForLoad, 4, kSavedInPreset},
        {&PresetParamWrapper::SelectPresetParametersForCapture, 4, kSavedInPreset},
        {&PresetParamWrapper::SelectPresetParameters, 2, kSavedInPreset},
        {&PresetParamWrapper::SelectMidiAssignableParameters, 2, kMidiAssignable},
    };
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("wrapper-modes.xml"));
    const InstrumentParamDesc& table = mController->GetDescProxy().GetInstrumentParamDesc(0);
    PresetData preset = NamedPreset();
    for (const SMode& mode : modes)
    {
        (mWrapper.get()->*mode.mSelect)();
        // Empties the record, so that the single write found afterwards belongs to this mode.
        TakeWrites({"Cutoff"});
        Apply(preset, "Cutoff");
        const std::vector<ParamsController::SWrite> cutoff = TakeWrites({"Cutoff"});
        ASSERT_EQ(cutoff.size(), 1u);
        EXPECT_EQ(cutoff[0].mSource, mode.mSource);

        // Rebuilds the expected list from the descriptor tables. The order matters because whole
        // vectors are compared: internal parameters come first, with the internal flag set in
        // their ids, then the VST parameters, both in table order.
        std::vector<unsigned> expected;
        for (uint32_t i = 0; i < table.GetInternalParamCount(); ++i)
            if ((table.GetInternalParamDescriptors()[i].mFlags & mode.mFlag) != 0)
                expected.push_back(kInternalParamIdFlag | i);
        for (uint32_t i = 0; i < table.GetVstParamCount(); ++i)
            if ((table.GetVstParamDescriptors()[i].mFlags & mode.mFlag) != 0)
                expected.push_back(i);
        EXPECT_EQ(mWrapper->GetParameterIds(0), expected) << mode.mSource;
    }

    mWrapper->SelectPresetParameters();
    const std::vector<unsigned> presetIds = mWrapper->GetParameterIds(0);
    EXPECT_THAT(presetIds, testing::Contains(IdOf("Blob")));
    EXPECT_THAT(presetIds, testing::Not(testing::Contains(IdOf("StateOnly"))));
    // This has to be the last selection before the filter is cleared, because the source 1 checked
    // at the end is the one that the state mode leaves behind.
    mWrapper->SelectStateParameters();
    EXPECT_THAT(mWrapper->GetParameterIds(0), testing::Contains(IdOf("StateOnly")));

    // Cleared, nothing is listed, and the writes keep the last mode's source.
    mWrapper->ClearParameterFilter();
    EXPECT_TRUE(mWrapper->GetParameterIds(0).empty());
    EXPECT_EQ(mWrapper->GetSource(), 1);
}

TEST_F(PresetParamWrapperTest, PartSlotParametersAreListedAfterTheMainSlotAndKeyedWithTheSlotPrefix)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("wrapper-main-with-part.xml"));
    LoaderTest::SDescription part;
    part.mRootAttributes = "version=\"1.0.0\" instrument_version_generated=\"2.3.4\"";
    part.mVst = LoaderTest::kMandatoryControllers + "<param name=\"Drive\" defaultvalnorm=\"0.75\"/>";
    // The description of instrument 7 must be read before its parameters can be created in slot 1.
    ASSERT_NO_FATAL_FAILURE(Read(part, "wrapper-part.xml", 7));
    ASSERT_TRUE(mController->CreateAndAddAllParameters(1, 7));

    mWrapper->SelectPresetParameters();
    // Asking for slot 0 gives the main parameters followed by those of the part slot, while asking
    // for slot 1 gives the part's own. The second list must therefore equal the tail of the first.
    const std::vector<unsigned> main = mWrapper->GetParameterIds(0);
    const std::vector<unsigned> slot1 = mWrapper->GetParameterIds(1);
    ASSERT_FALSE(slot1.empty());
    EXPECT_TRUE(IsInternalParamId(slot1.front()));
    EXPECT_EQ(GetParamIdSlot(slot1.front()), 1u);
    EXPECT_THAT(slot1, testing::Contains(IdOf("Drive", 1)));
    EXPECT_TRUE(std::equal(slot1.begin(), slot1.end(), main.end() - static_cast<long>(slot1.size())));
    EXPECT_TRUE(mWrapper->GetParameterIds(2).empty()) << "no instrument in slot 2";

    PresetData preset = NamedPreset();
    // Both keys are present with different values. Taking 0.4 and not 0.1 proves that a part slot
    // reads its prefixed key and does not fall back to the bare name.
    preset.mValues = {{"Drive", 0.1f}, {"_Slot1_Drive", 0.4f}};
    mWrapper->ApplyParameterFromPreset(preset, IdOf("Drive", 1));
    EXPECT_FLOAT_EQ(ValueOf("Drive", 1), 0.4f);
    PresetData captured;
    mWrapper->StoreParameterInPreset(captured, IdOf("Drive", 1));
    EXPECT_EQ(captured.mValues, (std::map<std::string, float>{{"_Slot1_Drive", 0.4f}}));

    // The description also carries version 1.0.0, so this shows that the generated instrument
    // version is the one reported.
    EXPECT_EQ(mWrapper->GetInstrumentVersion(7), "2.3.4");
}

TEST_F(PresetParamWrapperTest, IdsOfNoParameterChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("wrapper-unknown-ids.xml"));
    PresetData preset = NamedPreset();
    preset.mValues[""] = 0.5f;
    const PresetData before = preset;
    // The ids are 300000, 120000, 59999 and the internal form of 59999, none of which belongs to a
    // parameter here. Applying, storing and converting must each tolerate them, because the preset
    // is compared with its copy after all three.
    for (unsigned id : {5u * 60000u, 2u * 60000u, 59999u, kInternalParamIdFlag | 59999u})
    {
        mWrapper->ApplyParameterFromPreset(preset, id);
        mWrapper->StoreParameterInPreset(preset, id);
        mWrapper->ConvertVersionedValue(preset, id);
    }
    EXPECT_EQ(preset.mValues, before.mValues);
    EXPECT_TRUE(preset.mStringValues.empty());
}

TEST_F(PresetParamWrapperTest, NamesSingleIdsAndInstrumentVersionsComeFromTheDescriptions)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("wrapper-names.xml"));
    EXPECT_EQ(mWrapper->GetParamName(IdOf("Cutoff")), "Cutoff");
    EXPECT_EQ(mWrapper->GetParamDisplayName(IdOf("Cutoff")), "Filter Cutoff");
    EXPECT_EQ(mWrapper->GetParamSingleId(IdOf("Cutoff")), 3);
    // Level declares no singleid and reports -1, the same answer as an id without a parameter gets
    // below.
    EXPECT_EQ(mWrapper->GetParamSingleId(IdOf("Level")), -1);
    EXPECT_EQ(mWrapper->GetParamName(59999u), "");
    EXPECT_EQ(mWrapper->GetParamSingleId(59999u), -1);

    EXPECT_EQ(mWrapper->GetInstrumentVersion(51), "1.1.1.1263");
    // An instrument number without a known version gives an empty text and does not throw.
    EXPECT_EQ(mWrapper->GetInstrumentVersion(0), "");
    EXPECT_EQ(mWrapper->GetInstrumentVersion(60), "");
}
} // namespace
