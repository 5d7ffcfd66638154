/*
 * Builds small layouts from temporary files and checks what LayoutBuilder writes back, and that
 * its tutorial check restores the preset state. The dump tests share one path: write a layout,
 * build it, move a component by hand, save its bounds and read the file again. The expected text
 * shows which attribute was rewritten, in which file, and how the pixel position was turned back
 * into layout units. The tutorial test swaps in a preset manager that remembers the last state
 * applied, so a state left behind by a tutorial would be seen.
 */
#include "LayoutTestSupport.h"
#include "RecordingTutorialAction.h"
#include "Unprivileged.h"

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace LayoutSupport;

namespace
{
// Reads the bytes unchanged, so whole files can be compared. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The edited preset is the last one applied.
class StatePresets : public UITest::FakePresetManager
{
public:
    // Keeps just the name, which is enough to tell which state was applied last;
    // GetCurrentPresetData hands the same name back.
    bool ApplyStateFromPresetData(const JuceKelvoraLib::PresetData& preset) override
    {
        mApplied = preset.mId.mName;
        return true;
    }
    JuceKelvoraLib::PresetData GetCurrentPresetData() override
    {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mName = mApplied;
        return preset;
    }
    std::string mApplied = "edited";
};

class LayoutFilesTest : public LayoutTestBase
{
protected:
    // Builds the layout, moves the component and dumps its position.
    std::string Dump(const std::string& layout, const std::string& title, juce::Point<int> moveTo, float scale)
    {
        const std::string path = WriteLayout("main_gui.xml", layout);
        LayoutBuilder& builder = NewBuilder();
        // This helper returns a string, so it cannot use ASSERT, which needs a void function. A
        // failed build is recorded and the code goes on.
        EXPECT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();
        // Set after the build, so the scale plays its part only when the position is saved.
        builder.GetShared().mScale = scale;
        SmartComponent* component = builder.FindComponent(title);
        component->setTopLeftPosition(moveTo);
        EXPECT_TRUE(builder.SaveComponentBoundsInFile(component, path));
        return ReadFile(path);
    }

    // Gives the next build an empty root, so that a component with the same title from the
    // previous one is not in the way.
    void FreshRoot()
    {
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
    }
};
} // namespace

// The component is moved to (101, 50) in each case. Scale 0.5 stores 202 and 100; scale 2 stores
// 50 and 25, with 50.5 cut to 50. A centred label of 10 x 10 stores its middle, 101 + 5 and 50 +
// 5. Where x and center-x are both present, x is rewritten and center-x stays.
TEST_F(LayoutFilesTest, TheDumpStoresUnscaledPositionsInTheAttributeTheElementUses)
{
    struct SCase
    {
        std::string mElement;
        float mScale;
        std::string mExpected;
    };
    const SCase cases[] = {
        {R"(<label title="K" x="1" y="1" w="10" h="10"/>)", 0.5f, R"(x="202" y="100")"},
        {R"(<label title="K" x="1" y="1" w="10" h="10"/>)", 2.0f, R"(x="50" y="25")"},
        {R"(<label title="K" x="1" center-x="3" y="1" w="10" h="10"/>)", 1.0f, R"(x="101" center-x="3")"},
        {R"(<label title="K" center-x="5" center-y="5" w="10" h="10"/>)", 1.0f, R"(center-x="106" center-y="55")"},
        {R"(<label title="K" offset-x="0" y="0" w="10" h="10"/>)", 1.0f, R"(offset-x="101")"},
    };
    for (const SCase& each : cases)
    {
        FreshRoot();
        const std::string written =
            Dump(R"(<rootnode><components x="0" y="0" w="PW" h="PH">)" + each.mElement + "</components></rootnode>",
                 "K", {101, 50}, each.mScale);
        EXPECT_NE(written.find(each.mExpected), std::string::npos) << each.mElement << "\n" << written;
    }
    FreshRoot();
    const std::string second = Dump(R"(<rootnode><components x="0" y="0" w="PW" h="PH">
        <label title="A" x="0" y="0" w="20" h="20"/><label title="B" offset-x="5" offset-y="5" w="10" h="10"/>
        </components></rootnode>)",
                                    "B", {30, 25}, 1.0f);
    // Label A ends at (20, 20) and B was moved to (30, 25), so the offsets are 10 and 5.
    EXPECT_NE(second.find(R"(offset-x="10" offset-y="5")"), std::string::npos) << "measured from the previous child";
}

// The main layout has a label with a similar title, Knob_IDX, as a decoy. The save is given the
// main file's path, yet must find its way to the included file where Knob_1 stands.
TEST_F(LayoutFilesTest, TheDumpRewritesTheFileThatDeclaresTheComponent)
{
    WriteLayout("gui_xml/panel.xml", R"(<rootnode><components><label title="Knob_1" x="3" y="4" w="10" h="10"/>
        </components></rootnode>)");
    const std::string main = R"(<rootnode><components x="0" y="0" w="PW" h="PH">
        <label title="Knob_IDX" x="7" y="7" w="1" h="1"/>
        <xmlfile_component title="Panel" filename="gui_xml/panel.xml"/>
      </components></rootnode>)";
    const std::string path = WriteLayout("main_gui.xml", main);
    LayoutBuilder& builder = NewBuilder();
    ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();
    SmartComponent* knob = builder.FindComponent("Knob_1");
    knob->setTopLeftPosition(40, 41);
    EXPECT_TRUE(builder.SaveComponentBoundsInFile(knob, path));
    EXPECT_EQ(ReadFile(path), main) << "the main file is left as it was";
    EXPECT_NE(ReadFile(mDir.File("gui_xml/panel.xml")).find(R"(x="40" y="41")"), std::string::npos);
}

TEST_F(LayoutFilesTest, ADumpThatCannotWriteAnswersFalse)
{
    const std::string layout = R"(<rootnode><components x="0" y="0" w="PW" h="PH">
        <label title="K" x="1" y="1" w="10" h="10"/></components></rootnode>)";
    const std::string path = WriteLayout("ro/main_gui.xml", layout);
    LayoutBuilder& builder = NewBuilder();
    ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();
    // The superuser ignores permission bits and could write anyway, so this part runs without
    // those rights.
    CoreTest::AsUnprivilegedUser({mDir.Path()}, [&] {
        std::filesystem::permissions(mDir.File("ro"),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const bool written = builder.SaveComponentBoundsInFile(builder.FindComponent("K"), path);
        // Write permission comes back before the checks, so that a failing one cannot leave a
        // directory that is hard to clean up.
        std::filesystem::permissions(mDir.File("ro"), std::filesystem::perms::owner_all);
        EXPECT_FALSE(written);
        EXPECT_TRUE(Logged("Could not write the layout file " + path));
        EXPECT_EQ(ReadFile(path), layout);
    });
}

TEST_F(LayoutFilesTest, TheTutorialCheckKeepsTheEditedPreset)
{
    UITest::ScopedRecordingTutorials recordingTutorials;
    StatePresets presets;
    mLayout = std::make_unique<LayoutBuilder>(&presets, &mMidi, mRoot.get(), 0);
    mLayout->SetResourcesPath(mDir.Path() + "/");
    ASSERT_TRUE(Build(R"(<components x="0" y="0" w="PW" h="PH"/><actions>
        <tuto_action title="TutorialAction"><tutorial name="Intro" screens="2"/><tutorial name="Broken" fail="1"/>
        <tutorial name="Never" screens="1"/></tuto_action></actions>)"))
        << mLayout->GetLastError();
    EXPECT_FALSE(mLayout->CheckTutorialsAreValid());
    EXPECT_EQ(mLayout->GetLastError(), "[XML] Fail to load tutorial Broken");
    EXPECT_TRUE(Logged("[ CheckTutorialsAreValid ] [XML] Fail to load tutorial Broken"));
    // Intro has two screens and is shown twice. Broken fails to load, which ends the check, so
    // Never leaves no call.
    EXPECT_EQ(dynamic_cast<RecordingAction*>(mLayout->GetTutorialAction())->mGroupCalls,
              (std::vector<std::string>{"load Intro", "show Intro", "show Intro"}));
    EXPECT_EQ(presets.mApplied, "edited") << "the edited preset is back";

    FreshRoot();
    NewBuilder();
    ASSERT_TRUE(Build(R"(<components x="0" y="0" w="PW" h="PH"/>)"));
    EXPECT_TRUE(mLayout->CheckTutorialsAreValid()) << "no tutorial action";
}
