// Stored values of presets that older instrument versions saved, re-expressed through the
// versioned item lists and mappings of the descriptions and then applied.
#include "ControllerParametersTestSupport.h"

#include "wrapperlib/src/VST3/Presets/PresetParamWrapper.h"

#include <gmock/gmock.h>

#include <limits>
#include <memory>

using namespace ControllerTest;
using namespace WrapperLib;
using JuceKelvoraLib::PresetData;

namespace
{
// Every versioned parameter has an entry for 1.0.0 and one for 2.0.0 that give the same stored
// number different meanings. Items are spread evenly over 0..1: three lie at 0, 0.5 and 1, four at
// 0, 1/3, 2/3 and 1. The item Gone exists just in the older list of Range, and Plain has no
// versions at all.
LoaderTest::SDescription VersionedDescription()
{
    LoaderTest::SDescription description;
    description.mHead = "<item_list name=\"Three\"><item text=\"Saw\"/><item text=\"Square\"/><item text=\"Sine\"/>"
                        "</item_list>"
                        "<item_list name=\"Four\"><item text=\"Saw\"/><item text=\"Square\"/><item text=\"Sine\"/>"
                        "<item text=\"Noise\"/></item_list>"
                        "<item_list name=\"WithOld\"><item text=\"Low\"/><item text=\"Gone\"/><item text=\"High\"/>"
                        "</item_list>"
                        "<item_list name=\"WithoutOld\"><item text=\"Low\"/><item text=\"High\"/></item_list>";
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Wave\" defaultvalnorm=\"0\"><item_list name=\"Three\" version=\"1.0.0\"/>"
                       "<item_list name=\"Four\" version=\"2.0.0\"/></param>"
                       "<param name=\"Range\" defaultvalnorm=\"1\"><item_list name=\"WithOld\" version=\"1.0.0\"/>"
                       "<item_list name=\"WithoutOld\" version=\"2.0.0\"/></param>"
                       "<param name=\"Gain\" defaultvalnorm=\"0.5\">"
                       "<mapping version=\"1.0.0\" mapping-min=\"0\" mapping-max=\"2\"/>"
                       "<mapping version=\"2.0.0\" mapping-min=\"0\" mapping-max=\"4\"/></param>"
                       "<param name=\"Plain\" defaultvalnorm=\"0.5\"/>";
    return description;
}

PresetData PresetOfVersion(const std::string& version)
{
    PresetData preset;
    preset.mId.mName = "Old Lead";
    preset.mId.mPack = "User";
    preset.mId.mInstrumentVersion = version;
    return preset;
}

class PresetParamWrapperVersionTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        Configure("LogInRelease 1\ndescription info\ninternal debug\nparameters debug\npreset debug\n");
    }

    void BuildWrapper(const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(Build(VersionedDescription(), name));
        mWrapper = std::make_unique<PresetParamWrapper>(nullptr, mController);
        mWrapper->SelectPresetParametersForLoad();
    }

    // Converts one value in a fresh preset and returns it without touching the controller, so
    // cases cannot affect one another. The lookup with at() throws if the conversion dropped the
    // entry.
    float Converted(const std::string& name, const std::string& version, float stored)
    {
        PresetData preset = PresetOfVersion(version);
        preset.mValues[name] = stored;
        mWrapper->ConvertVersionedValue(preset, IdOf(name));
        return preset.mValues.at(name);
    }

    std::unique_ptr<PresetParamWrapper> mWrapper;
};

TEST_F(PresetParamWrapperVersionTest, StoredValuesAreReExpressedWithTheEntriesOfThePresetVersion)
{
    struct SCase
    {
        const char* mName;
        const char* mVersion;
        float mStored;
        float mConverted;
    };
    // A preset is read with the newest entry that is not newer than itself, so 1.5.0 and 1.9.9 use
    // the 1.0.0 entry and 3.1 uses 2.0.0. Snapping rounds to the nearest item: 0.5 on four items
    // is 1.5 steps and becomes item 2, 0.4 is 1.2 steps and becomes item 1. Range at 1 is High in
    // both lists, though its index falls from 2 to 1.
    const SCase cases[] = {
        // Item 1 of three becomes item 1 of four.
        {"Wave", "1.5.0", 0.5f, 1.0f / 3.0f},
        {"Wave", "1.0.0", 1.0f, 2.0f / 3.0f},
        // Saved by the current version: snapped to the item positions.
        {"Wave", "2.0.0", 0.5f, 2.0f / 3.0f},
        {"Wave", "3.1", 0.4f, 1.0f / 3.0f},
        {"Range", "1.0.0", 1.0f, 1.0f},
        // Plain 1 on 0..2 is plain 1 on 0..4.
        {"Gain", "1.0.0", 0.5f, 0.25f},
        {"Gain", "1.9.9", 1.0f, 0.5f},
        {"Gain", "2.0.0", 0.3f, 0.3f},
        {"Plain", "1.0.0", 0.3f, 0.3f},
    };
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("versions-cases.xml"));
    for (const SCase& c : cases)
        EXPECT_FLOAT_EQ(Converted(c.mName, c.mVersion, c.mStored), c.mConverted) << c.mName << " " << c.mVersion;
    // None of these versions and items is unknown, so neither warning may appear.
    EXPECT_TRUE(Logged("does not exist anymore").empty());
    EXPECT_TRUE(Logged("which is not found").empty());
}

TEST_F(PresetParamWrapperVersionTest, AnItemThatNoLongerExistsTakesTheDefault)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("versions-gone.xml"));
    // 0.5 on the three items of the older list is item 1, Gone. The newer list has no such text,
    // so the result is the default 1, which is High.
    EXPECT_FLOAT_EQ(Converted("Range", "1.2.0", 0.5f), 1.0f);
    EXPECT_THAT(Logged("This preset [Old Lead] Had value [Gone] for parameter [Range] which does not exist anymore."),
                testing::SizeIs(1));
}

TEST_F(PresetParamWrapperVersionTest, APresetOlderThanEveryEntryKeepsItsContinuousValue)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("versions-older.xml"));
    // A preset without a version counts as 0.0.0, which lies before the first mapping. With no
    // range to read the number by, it stays at 0.8.
    EXPECT_FLOAT_EQ(Converted("Gain", "", 0.8f), 0.8f);
    EXPECT_THAT(Logged("Preset [Old Lead] was saved with version '0.0.0', which is not found in versionned "
                       "descriptor for param Gain"),
                testing::SizeIs(1));
    // Converted after the message count above, so that count covers the first call alone. 0.9.0 is
    // still older than 1.0.0 and gives the same result.
    EXPECT_FLOAT_EQ(Converted("Gain", "0.9.0", 0.8f), 0.8f);
}

TEST_F(PresetParamWrapperVersionTest, AnOldPresetLoadsIntoTheParametersWithTodaysMeaning)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("versions-load.xml"));
    PresetData preset = PresetOfVersion("1.0.0");
    preset.mValues = {{"Wave", 0.5f}, {"Gain", 1.0f}, {"Plain", std::numeric_limits<float>::quiet_NaN()}};
    const std::vector<unsigned> ids = mWrapper->GetParameterIds(0);
    // Conversion works on the preset and must come before the values are applied. Gain 1.0 means
    // plain 2 on 0..2, which is 0.5 on 0..4; applied unconverted it would set plain 4.
    for (unsigned id : ids)
        mWrapper->ConvertVersionedValue(preset, id);
    // Returns false for the main slot and for slot 2, where no instrument was created. The values
    // expected below are those of the single conversion pass above.
    EXPECT_FALSE(mWrapper->ConvertPresetVersion(preset, 0));
    EXPECT_FALSE(mWrapper->ConvertPresetVersion(preset, 2));
    for (unsigned id : ids)
        mWrapper->ApplyParameterFromPreset(preset, id);

    EXPECT_FLOAT_EQ(ValueOf("Wave"), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(ValueOf("Gain"), 0.5f);
    EXPECT_FLOAT_EQ(ValueOf("Plain"), 0.5f) << "a damaged value takes the default";
    EXPECT_FLOAT_EQ(ValueOf("Range"), 1.0f) << "absent: the default";

    // Captured back, the values need no further conversion.
    mWrapper->SelectPresetParametersForCapture();
    // The capture is labelled with the version of the newest entries, because the controller's
    // values are already expressed in them.
    PresetData captured = PresetOfVersion("2.0.0");
    for (unsigned id : ids)
        mWrapper->StoreParameterInPreset(captured, id);
    const PresetData stored = captured;
    mWrapper->SelectPresetParametersForLoad();
    for (unsigned id : ids)
        mWrapper->ConvertVersionedValue(captured, id);
    // The maps are compared exactly, without a tolerance, so even snapping Wave at 1/3 to its item
    // must give back the identical float.
    EXPECT_EQ(captured.mValues, stored.mValues);
}

TEST_F(PresetParamWrapperVersionTest, APartSlotIsReadWithTheVersionOfItsSlotEntry)
{
    ASSERT_NO_FATAL_FAILURE(BuildWrapper("versions-main.xml"));
    LoaderTest::SDescription part;
    part.mVst = LoaderTest::kMandatoryControllers +
                "<param name=\"Drive\" defaultvalnorm=\"0.5\">"
                "<mapping version=\"1.0.0\" mapping-min=\"0\" mapping-max=\"2\"/>"
                "<mapping version=\"2.0.0\" mapping-min=\"0\" mapping-max=\"4\"/></param>";
    ASSERT_NO_FATAL_FAILURE(Read(part, "versions-part.xml", 7));
    ASSERT_TRUE(mController->CreateAndAddAllParameters(1, 7));

    PresetData preset = PresetOfVersion("2.0.0");
    // The entries start with the first part slot, so index 0 describes slot 1.
    preset.mSlotIds.resize(1);
    preset.mSlotIds[0].mInstrumentVersion = "1.0.0";
    preset.mValues["_Slot1_Drive"] = 0.5f;
    // The slot's 1.0.0 takes precedence over the preset's 2.0.0: 0.5 on 0..2 is plain 1, which is
    // 0.25 on 0..4.
    mWrapper->ConvertVersionedValue(preset, IdOf("Drive", 1));
    EXPECT_FLOAT_EQ(preset.mValues.at("_Slot1_Drive"), 0.25f);

    // Without a slot entry the preset's own version counts.
    preset.mSlotIds.clear();
    // The conversion above overwrote the entry, so the stored value is set again. Read as 2.0.0 it
    // already has today's range and stays at 0.5.
    preset.mValues["_Slot1_Drive"] = 0.5f;
    mWrapper->ConvertVersionedValue(preset, IdOf("Drive", 1));
    EXPECT_FLOAT_EQ(preset.mValues.at("_Slot1_Drive"), 0.5f);
    EXPECT_FALSE(mWrapper->ConvertPresetVersion(preset, 1));
}
} // namespace
