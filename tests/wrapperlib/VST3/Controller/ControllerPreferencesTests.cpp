// Parameters kept in the user's preferences file: what a save writes, what an apply gives
// back, and the named settings that are no parameters.
#include "ControllerParametersTestSupport.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Builds a controller from a small generated description, changes its parameters, and checks what
// reaches the preferences file and what returns from it. Values go from the parameters through
// SavePreferences into the file, and come back through Load and Apply on the slot's store. The
// fixture points slot 0's store into the temporary folder before a test body runs. ReadBack opens
// the file with a store of its own, so its checks do not rest on the controller's memory. The
// parameters differ in their two saving attributes and in being host or internal ones.
LoaderTest::SDescription PreferencesDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.25\" savedinpreffile=\"1\"/>"
                       "<param name=\"Level\" defaultvalnorm=\"0.5\"/>"
                       "<param name=\"Tight\" defaultvalnorm=\"0.5\" savedinpreffile=\"1\" optimizesave=\"1\"/>";
    // Mode has the same attributes and default as Tight above, but as an internal parameter it
    // gets no entry from a full save while it stands at 0.5 and was never saved before.
    description.mInternal = "<param name=\"Mode\" defaultvalnorm=\"0.5\" savedinpreffile=\"1\" optimizesave=\"1\"/>"
                            "<param name=\"Style\" defaultvalnorm=\"0.5\" savedinpreffile=\"1\"/>"
                            "<param name=\"Scratch\" defaultvalnorm=\"0.5\"/>"
                            "<param name=\"Blob\" datasize=\"6\" datainittype=\"byte\" datainitval=\"1\" "
                            "savedinpreffile=\"1\" transmittedtoprocessor=\"0\"/>";
    return description;
}

class ControllerPreferencesTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        // The counter gives each test of a run its own description file: preferences-1.xml,
        // preferences-2.xml and so on.
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(Build(PreferencesDescription(), "preferences-" + std::to_string(++count) + ".xml"));
        // The store is given data/res but its file lies in the sibling data/tmp, so that folder is
        // made first; the assertion below pins the derived path.
        std::filesystem::create_directories(mDir.File("data/tmp"));
        Prefs().SetFilePath(mDir.File("data/res"));
        ASSERT_EQ(Prefs().GetFilePath(), mFile);
    }

    Preferences& Prefs(uint32_t slot = 0) { return mController->GetSlotPreferences(slot); }

    // Exactly one change must be reported. The assertion leaves this helper alone, so after a
    // failure the test body still runs on.
    void Set(const std::string& name, const ParamValue& value)
    {
        ASSERT_EQ(mController->SetParamValue(kSourceProgrammatic, IdOf(name), value), 1) << name;
    }

    // The float and data entries of the file, as a fresh reader sees them.
    struct SFileContents
    {
        // Both maps are keyed by name, so of two entries with one name the later would be the one
        // kept.
        std::map<std::string, float> mFloats;
        std::map<std::string, std::string> mData;
    };
    SFileContents ReadBack() const
    {
        Preferences reader;
        reader.SetFilePath(mDir.File("data/res"));
        // This is an expectation and not an assertion because the function returns a value; after
        // a failed load the maps are still filled from whatever the reader holds.
        EXPECT_TRUE(reader.Load());
        SFileContents contents;
        for (const Preferences::SFloatEntry& entry : reader.GetParams())
            contents.mFloats[entry.mName] = entry.mValue;
        for (const Preferences::SDataEntry& entry : reader.GetDataParams())
            contents.mData[entry.mName] = std::string(entry.mBytes.begin(), entry.mBytes.end());
        return contents;
    }

    // mDir belongs to the base class and is therefore constructed before this initialiser uses it.
    const std::string mFile = mDir.File("data/tmp/plugin.pref.xml");
};

TEST_F(ControllerPreferencesTest, SavingAllWritesThePreferenceParametersOnly)
{
    Set("Cutoff", 0.7f);
    Set("Level", 0.9f);
    Set("Style", 0.3f);
    Set("Scratch", 0.1f);
    Set("Blob", ParamValue("abcdef", 6));
    // An index of -1 saves the whole slot; otherwise the argument is a parameter's id.
    ASSERT_TRUE(mController->SavePreferences(0, -1));

    const SFileContents file = ReadBack();
    EXPECT_FLOAT_EQ(file.mFloats.at("Cutoff"), 0.7f);
    EXPECT_FLOAT_EQ(file.mFloats.at("Style"), 0.3f);
    EXPECT_FLOAT_EQ(file.mFloats.at("Tight"), 0.5f) << "a host parameter is written even at its default";
    EXPECT_EQ(file.mFloats.count("MIDI Channel"), 1u) << "the loader's own preference parameters too";
    // Level was moved to 0.9 and is still absent, since it lacks savedinpreffile; a changed value
    // alone does not earn an entry.
    EXPECT_EQ(file.mFloats.count("Level"), 0u);
    EXPECT_EQ(file.mFloats.count("Scratch"), 0u);
    EXPECT_EQ(file.mFloats.count("Mode"), 0u) << "at its default and saved only when it differs";
    EXPECT_EQ(file.mData.at("Blob"), "abcdef") << "the current bytes, not the default's";
}

TEST_F(ControllerPreferencesTest, OptimisedPreferenceBackAtItsDefaultReplacesTheEntrySavedBefore)
{
    Set("Mode", 0.8f);
    ASSERT_TRUE(mController->SavePreferences(0, -1));
    EXPECT_FLOAT_EQ(ReadBack().mFloats.at("Mode"), 0.8f);

    // Leaving the old entry would bring 0.8 back at the next start.
    Set("Mode", 0.5f);
    // Mode is at its default again, which in a fresh file would mean no entry. Here 0.8 is already
    // stored, so the default has to be written over it.
    ASSERT_TRUE(mController->SavePreferences(0, -1));
    EXPECT_FLOAT_EQ(ReadBack().mFloats.at("Mode"), 0.5f);
}

TEST_F(ControllerPreferencesTest, SavingOneParameterStoresItsCurrentValueAndWritesTheFile)
{
    Set("Blob", ParamValue("xyzxyz", 6));
    // Style is changed before Blob is saved to show that a save of one parameter does not carry
    // other pending changes along.
    Set("Style", 0.2f);
    ASSERT_TRUE(mController->SavePreferences(0, static_cast<int32_t>(IdOf("Blob"))));
    SFileContents file = ReadBack();
    EXPECT_EQ(file.mData.at("Blob"), "xyzxyz");
    EXPECT_TRUE(file.mFloats.empty());

    ASSERT_TRUE(mController->SavePreferences(0, static_cast<int32_t>(IdOf("Style"))));
    file = ReadBack();
    EXPECT_FLOAT_EQ(file.mFloats.at("Style"), 0.2f);
    // The second save adds to the file: Blob's entry from the first one must survive it.
    EXPECT_EQ(file.mData.at("Blob"), "xyzxyz");
}

TEST_F(ControllerPreferencesTest, SavedValuesComeBackThroughTheFile)
{
    Set("Cutoff", 0.7f);
    Set("Style", 0.3f);
    Set("Blob", ParamValue("abcdef", 6));
    ASSERT_TRUE(mController->SavePreferences(0, -1));

    // The next session: defaults again, then the file.
    for (const char* name : {"Cutoff", "Style"})
        Set(name, mController->GetParamDescriptor(IdOf(name)).mDefaultValue);
    // Six bytes of value 1 are Blob's default in the description, so the bytes checked below can
    // come from the file alone.
    Set("Blob", ParamValue("\x01\x01\x01\x01\x01\x01", 6));
    ASSERT_TRUE(Prefs().Load());
    Prefs().SetFloat("Gone", 0.4f); // a parameter of an older version
    mController->GetSlotPreferences().Apply(0);

    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.7f);
    // The host's getter returns a double, so the expected value is 0.7f widened, about 0.69999999.
    // A plain 0.7 would fail this exact comparison.
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(IdOf("Cutoff")), 0.7f);
    EXPECT_FLOAT_EQ(ValueOf("Style"), 0.3f);
    EXPECT_EQ(mController->FindParam(IdOf("Blob"))->GetValue(), ParamValue("abcdef", 6));
    // Gone has an entry but no parameter; Apply has to pass over it without logging an error.
    EXPECT_TRUE(Logged("Error on read parameters").empty());
}

TEST_F(ControllerPreferencesTest, EmptyPartSlotIsNeitherAppliedNorSaved)
{
    const std::string partFolder = mDir.File("part/res");
    std::filesystem::create_directories(mDir.File("part/tmp"));
    const std::string partFile = mDir.File("part/tmp/plugin.pref.xml");
    // The content is no XML at all, so a save that touched the file would show.
    CoreTest::WriteFile(partFile, "left alone");
    Prefs(1).SetFilePath(partFolder);
    // The stored 0.9 differs from Cutoff's default of 0.25, which makes a wrongly applied value
    // visible.
    Prefs(1).SetFloat("Cutoff", 0.9f);

    // Saving an empty part counts as success although nothing is written, whereas slot 3 at the
    // end is refused with false.
    EXPECT_TRUE(mController->SavePreferences(1, -1));
    EXPECT_TRUE(mController->SavePreferences(1, static_cast<int32_t>(IdOf("Cutoff"))));
    EXPECT_EQ(CoreTest::ReadFile(partFile), "left alone");
    mController->GetSlotPreferences().Apply(1);
    EXPECT_FLOAT_EQ(ValueOf("Cutoff"), 0.25f);
    EXPECT_FALSE(mController->SavePreferences(3, -1));
}

TEST_F(ControllerPreferencesTest, NamedSettingsOfTheMainSlotAreKeptForTheNextSave)
{
    // The number is stored as a float and read as an integer: 2.0 is replaced by 3.0 and comes
    // back as 3.
    int32_t number = 0;
    std::string text;
    EXPECT_FALSE(mController->GetSlotPreferences().GetValue("Zoom", number));
    EXPECT_FALSE(mController->GetSlotPreferences().GetText("Skin", text));
    mController->GetSlotPreferences().SetValue("Zoom", 2.0f);
    mController->GetSlotPreferences().SetValue("Zoom", 3.0f);
    mController->GetSlotPreferences().SetText("Skin", "dark");
    ASSERT_TRUE(mController->GetSlotPreferences().GetValue("Zoom", number));
    EXPECT_EQ(number, 3);
    ASSERT_TRUE(mController->GetSlotPreferences().GetText("Skin", text));
    EXPECT_EQ(text, "dark");

    ASSERT_TRUE(mController->SavePreferences(0, -1));
    Preferences reader;
    reader.SetFilePath(mDir.File("data/res"));
    ASSERT_TRUE(reader.Load());
    float zoom = 0.0f;
    // In the file the number is found as a GUI float, apart from the parameter entries that
    // ReadBack collects.
    ASSERT_TRUE(reader.GetGuiFloat("Zoom", zoom));
    EXPECT_FLOAT_EQ(zoom, 3.0f);
    ASSERT_TRUE(reader.GetString("Skin", text));
    EXPECT_EQ(text, "dark");
}
} // namespace
