// Host flags, storage and history flags and the sample data parameters.

#include "ParamReadTestSupport.h"

#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"

namespace
{
using namespace WrapperLib;
using ParamReadTest::ParamReadTest;

struct SHostFlagCase
{
    std::string mAttributes;
    // Compared as a whole value, so a flag set in excess fails the row too.
    int32_t mVstFlags;
};

// Rows differ in how they read their values: isprogramchange="0" leaves the parameter automatable,
// and midicc takes "yes" as set, while bypass="yes" is refused in ParamRefusalTest.
TEST_F(ParamReadTest, HostFlagAttributesSetTheHostFlags)
{
    // Automatable parameters first: the section keeps them before the others.
    const SHostFlagCase cases[] = {
        {"", kVstCanAutomate},
        {"automatable=\"1\"", kVstCanAutomate},
        {"bypass=\"1\"", kVstBypass},
        {"isprogramchange=\"0\"", kVstCanAutomate},
        {"vstnoflag=\"1\"", kVstNoFlag},
        {"automatable=\"0\"", kVstReadOnly},
        {"midicc=\"yes\"", kVstMidiCCHelper},
        {"ismetervalue=\"1\"", kVstMeterValue},
        {"isprogramchange=\"1\"", kVstProgramChange},
    };
    std::string vst;
    // The row index becomes the parameter name, and the checks on H1 and H7 below rely on it: a
    // row inserted above them shifts both.
    for (size_t i = 0; i < std::size(cases); ++i)
        vst += "<param name=\"H" + std::to_string(i) + "\" " + cases[i].mAttributes + "/>";
    ASSERT_TRUE(Loaded(vst));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].mVstFlags, Param("H" + std::to_string(i)).mVstFlags) << cases[i].mAttributes;
    // Asking for the default automatable state is only logged, whereas vstnoflag="0" fails the
    // read.
    EXPECT_TRUE(WasLogged("Useless parameters CanAutomate for param H1"));
    // A meter value loses both saved flags and is marked kNotSetModified, but stays MIDI
    // assignable.
    EXPECT_EQ(kNotSetModified | kMidiAssignable, Param("H7").mFlags);
}

class StudioOneHost : public IHostInfo
{
public:
    int32_t DetectHostApplication() const override { return kStudioOneHost; }
};

TEST_F(ParamReadTest, NonAutomatableInStudioOneOnlyLosesCanAutomate)
{
    // The loader is driven by hand because Loaded takes no host. The host must be set before Load,
    // and it is declared before the loader so that it outlives it.
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers + "<param name=\"Meter\" automatable=\"0\"/>";
    mPath = Write("studio.xml", description.Text());
    const StudioOneHost host;
    ContentLoader loader(0, {});
    loader.SetHostInfo(&host);
    ASSERT_EQ(1, loader.Load(mPath, "test host")) << ParseError();
    // With the host of the other tests the same attribute gives kVstReadOnly, as row H5 above
    // shows.
    EXPECT_EQ(kVstNoFlag, Param("Meter").mVstFlags);
}

struct SFlagCase
{
    std::string mAttributes;
    uint64_t mFlags;
};

TEST_F(ParamReadTest, StorageFlagsApplyInAttributeOrder)
{
    // The flags of an internal parameter with no attributes. savedinpreffile="1" and
    // notsetmodified="1" clear both, and savedinstate or savedinpreset can then put its own back:
    // the first row regains the state flag but not the preset one.
    const uint64_t base = kSavedInState | kSavedInPreset;
    const SFlagCase cases[] = {
        {"savedinpreffile=\"1\" savedinstate=\"1\"", kSavedInState | kSavedInPrefFile | kNotSetModified},
        {"savedinpreffile=\"0\"", base},
        {"notsetmodified=\"1\"", kNotSetModified},
        {"notsetmodified=\"1\" savedinpreset=\"1\"", kNotSetModified | kSavedInPreset},
        {"savedinstate=\"Half\"", base},
        {"savedinstate=\"Tiny\"", kSavedInPreset},
        {"savedinpresetifuserchangemacro=\"1\" historyignorefromUI=\"1\" historyignorefromprocessor=\"Half\"",
         base | kSavedInPresetIfUserChangeMacro | kHistoryIgnoreFromUI | kHistoryIgnoreFromProcessor},
        {"ignoreonload=\"1\" resetonload=\"1\"", base | kIgnoreOnLoad | kResetOnLoad},
        {"optimizesaveload=\"1\"", base | kOptimizeSave | kOptimizeLoad},
        {"optimizesave=\"1\" ignoreonload=\"1\"", base | kOptimizeSave | kIgnoreOnLoad},
        {"optimizeload=\"1\"", base | kOptimizeLoad},
        {"hide-on-mono=\"1\"", base | kHideOnMono},
        {"is_audio_sample_path=\"1\"", base | kIsAudioSamplePath},
        {"is_file_indexer=\"1\" transmittedtoprocessor=\"0\"", base | kIsFileIndexer | kVariableSize},
        {"is_file_indexer=\"0\" is_audio_sample_object=\"1\" transmittedtoprocessor=\"0\"",
         base | kIsAudioSampleObject | kVariableSize},
        {"is_mapping_param=\"1\" mappable_param=\"X\" notsetmodified=\"1\"", kNotSetModified},
    };
    std::string internal;
    for (size_t i = 0; i < std::size(cases); ++i)
        internal += "<param name=\"F" + std::to_string(i) + "\" " + cases[i].mAttributes + "/>";
    // The internal section keeps kMidiAssignable out of the expected values. The constants show
    // how fractions are read as booleans: 0.6 counts as set and 0.4 as cleared, where truncation
    // would clear both.
    ASSERT_TRUE(Loaded("", internal,
                       "<constants><double name=\"Half\" value=\"0.6\"/><double name=\"Tiny\" value=\"0.4\"/>"
                       "</constants>"));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].mFlags, Param("F" + std::to_string(i)).mFlags) << cases[i].mAttributes;
    // F12 is the is_audio_sample_path row, which gets 260 zero bytes without declaring a datasize.
    // The number follows the row's place in the table.
    EXPECT_EQ(std::string(260, '\0'), Bytes(Param("F12").mDefaultValue));
}

// The defaults of the sample data parameters are the stored forms of an empty index of the
// declared slots (262 bytes each) and of an empty sample reference.
TEST_F(ParamReadTest, SampleDataParametersDefaultToTheStoredEmptyRecords)
{
    // Three slots take 3 * 262 = 786 bytes plus 43 around them, 829 in all. Without a count the
    // index has 16 slots, 16 * 262 + 43 = 4235, and a count of 0 gives the same. At 256 slots the
    // part around them grows to 45 bytes.
    const struct
    {
        const char* mAttributes;
        std::size_t mSize;
    } cases[] = {
        {"is_file_indexer=\"1\"", 4235},
        {"is_file_indexer=\"1\" indexer_max_paths_count=\"3\"", 829},
        {"is_file_indexer=\"1\" indexer_max_paths_count=\"0\"", 4235},
        {"is_file_indexer=\"1\" indexer_max_paths_count=\"256\"", 67117},
        {"is_audio_sample_object=\"1\"", 290},
    };
    std::string internal;
    for (size_t i = 0; i < std::size(cases); ++i)
        internal += "<param name=\"S" + std::to_string(i) + "\" transmittedtoprocessor=\"0\" " +
                    cases[i].mAttributes + "/>";
    ASSERT_TRUE(Loaded("", internal));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].mSize, Bytes(Param("S" + std::to_string(i)).mDefaultValue).size()) << cases[i].mAttributes;
    const std::string index = Bytes(Param("S1").mDefaultValue);
    // The prefix is 24 bytes: two leading bytes and the 22 characters of the text.
    EXPECT_EQ(index.substr(0, 24), std::string("\x01\x16serialization::archive"));
    // Reading the default back shows that the stored bytes form a complete index, with the
    // declared three slots and the id -1.
    const WrapperLib::FilePathIndexer read(index.data(), static_cast<uint32_t>(index.size()));
    EXPECT_EQ(read.mMaxPathsCount, 3);
    EXPECT_EQ(read.mId, -1);
    EXPECT_EQ(read.mNodes.size(), 3u);
    const std::string sample = Bytes(Param("S4").mDefaultValue);
    // The length is passed because the literal starts with a zero byte and would otherwise make an
    // empty string.
    EXPECT_EQ(sample.substr(sample.size() - 5), std::string("\x00\xFF\x01\xFF\x01", 5));
}

TEST_F(ParamReadTest, UnitStreamAndScaleFactorReachTheDescriptor)
{
    ASSERT_TRUE(Loaded("<param name=\"Hz\" unit=\"Hz\" rpnscalefactor=\"2.5\" stream=\"3\"/>"
                       "<param name=\"None\" unit=\"noUnit\" rpnscalefactor=\"0\"/>",
                       "<param name=\"Listener\" enginelistener=\"1\" can-lose-message-from-processor=\"1\"/>"));
    EXPECT_EQ("Hz", Param("Hz").mUnit);
    EXPECT_EQ(2.5f, Param("Hz").mRpnScaleFactor);
    // There is no separate switch for streams: giving an index makes the parameter a stream, and
    // leaving it out keeps it from being one.
    EXPECT_TRUE(Param("Hz").mIsStream);
    EXPECT_EQ(3, Param("Hz").mStreamIndex);
    // "noUnit" is a keyword for no unit and is not kept as text. A scale factor of 0 is replaced
    // by 1.
    EXPECT_EQ("", Param("None").mUnit);
    EXPECT_EQ(1.0f, Param("None").mRpnScaleFactor);
    EXPECT_FALSE(Param("None").mIsStream);
    EXPECT_TRUE(Param("Listener").mEngineListener);
    EXPECT_TRUE(Param("Listener").mCanLoseMessageFromProcessor);
}
} // namespace
