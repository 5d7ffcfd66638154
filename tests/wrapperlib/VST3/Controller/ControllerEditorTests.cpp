// The editor's life in the controller: built once, a new editor view at each opening, the
// current view's destruction only, the layout choice, the resources version and the reserved
// parameters the editor sets.

#include "EditorTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/BaseView.h"

#include <gmock/gmock.h>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace EditorTest;
using testing::HasSubstr;

namespace
{
// Opens, closes and reloads the editor through the controller and checks which objects are
// replaced and which stay. A view component and a UI builder are built once and kept, while each
// opening puts a new base view into the component and makes it the controller's plug view;
// destroying the current view empties both places. The other tests change one input before loading
// or opening, such as a parameter, the resources version, the display size or the preset, and read
// the result from the builder or the controller.
class ControllerEditorTest : public EditorFixture
{
};

TEST_F(ControllerEditorTest, OpeningClosingAndReopeningBuildsOnce)
{
    // Loading before the first opening makes the view component available early, so the recorder
    // already listens when the first BaseViewLoaded is sent; the count of 2 at the end depends on
    // it.
    ASSERT_TRUE(mController->GetEditor().LoadGui(false)) << mController->GetEditor().GetUIBuilder(0)->GetLastError();
    WrapperLib::JucedViewComp* viewComp = mController->GetEditor().GetViewComp();
    SignalRecorder recorder;
    recorder.Listen(*viewComp);

    WrapperLib::JucedBaseView* first = Open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mController->GetPlugView(), static_cast<Steinberg::IPlugView*>(first));
    EXPECT_EQ(viewComp->GetContentView(), first);
    EXPECT_TRUE(viewComp->HasSizeUpdater());
    Close(first);
    EXPECT_EQ(mController->GetPlugView(), nullptr) << "the last release tells editorDestroyed";
    EXPECT_EQ(viewComp->GetContentView(), nullptr);
    EXPECT_FALSE(viewComp->HasSizeUpdater());

    WrapperLib::JucedBaseView* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mController->GetEditor().GetViewComp(), viewComp) << "the same view component";
    EXPECT_EQ(viewComp->GetContentView(), second);
    // One explicit LoadGui and two openings have run by now, yet one component and one builder
    // were made: an opening reuses what is already loaded.
    EXPECT_EQ(Editor().mViewComps, 1);
    EXPECT_EQ(Editor().mBuilders[0], 1);
    EXPECT_EQ(recorder.Count("BaseViewLoaded"), 2) << "each opening";
}

TEST_F(ControllerEditorTest, AStaleViewDestroyedAfterANewOneLeavesTheNewEditorAlone)
{
    WrapperLib::JucedBaseView* first = Open();
    // The second view is opened while the first is still held, so the first one's destruction
    // arrives when it is no longer the current view.
    WrapperLib::JucedBaseView* second = Open();
    ASSERT_NE(second, nullptr);
    // If this cleared the plug view, the content view or the size updater without checking which
    // view is dying, the open editor would lose them.
    Close(first);
    EXPECT_EQ(mController->GetPlugView(), static_cast<Steinberg::IPlugView*>(second));
    EXPECT_EQ(mController->GetEditor().GetViewComp()->GetContentView(), second);
    EXPECT_TRUE(mController->GetEditor().GetViewComp()->HasSizeUpdater());
    Close(second);
    EXPECT_EQ(mController->GetPlugView(), nullptr);
}

TEST_F(ControllerEditorTest, TheMinimalisticViewChoosesTheLayout)
{
    uint32_t id = 0;
    ASSERT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(0, "Minimalistic View", id));
    const std::string main = mController->GetGUIXML();
    ASSERT_FALSE(main.empty());
    struct SCase
    {
        float mValue;
        std::string mLayout;
    };
    // 0.1 still gives the main layout and 0.3 the first mini one, so the parameter is read in
    // steps and not as on or off; 0.5 and 1.0 reach the two others.
    const SCase cases[] = {{0.0f, main},
                           {0.1f, main},
                           {0.3f, "gui_xml/gui-miniview-generated.xml"},
                           {0.5f, "gui_xml/gui-miniview-2-generated.xml"},
                           {1.0f, "gui_xml/gui-miniview-3-generated.xml"}};
    for (const SCase& each : cases)
    {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, id, each.mValue);
        EXPECT_EQ(mController->GetEditor().ChooseGuiLayout(), each.mLayout) << each.mValue;
    }
    EXPECT_EQ(mController->GetEditor().SetMinimalisticView(false), mController->SetParamValue(WrapperLib::kSourceProgrammatic, id, 0.0f));
    // The loop ended at 1.0, on the third mini layout, so the main layout here comes from the
    // parameter going back to 0.
    EXPECT_EQ(mController->GetEditor().ChooseGuiLayout(), main);
}

TEST_F(ControllerEditorTest, AResourcesVersionOtherThanThePluginsBecomesTheBuildersError)
{
    for (const std::string version : {"1.1.1.1262", ""})
    {
        Editor().mResourcesVersion = version;
        // The log keeps the lines of earlier turns of the loop, so the test counts before loading
        // and expects exactly one more.
        const size_t before = Logged("does not match its resources version").size();
        EXPECT_TRUE(mController->GetEditor().LoadGui(false)) << "the check does not change the build";
        const std::vector<std::string> lines = Logged("does not match its resources version");
        ASSERT_EQ(lines.size(), before + 1) << version;
        // The log line is checked for the sentence with both versions; the builder's error starts
        // with the same sentence and goes on with instructions for the user.
        EXPECT_THAT(lines.back(), HasSubstr("The instrument version (1.1.1.1263) does not match its resources version (" +
                                            version + ")."));
        const std::string& error = mController->GetEditor().GetUIBuilder(0)->GetLastError();
        EXPECT_THAT(error, testing::StartsWith("The instrument version (1.1.1.1263) does not match its resources "
                                               "version (" + version + ").\n\nTo resolve this issue:\n"));
        EXPECT_THAT(error, testing::EndsWith("with the 'Reinstall' button."));
    }
    // The same builder slot held the mismatch error a moment ago, so the empty error also shows
    // that a load with matching versions does not keep the old one.
    Editor().mResourcesVersion = "1.1.1.1263";
    EXPECT_TRUE(mController->GetEditor().LoadGui(false));
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(0)->GetLastError(), "");
    EXPECT_EQ(WrapperLib::ControllerEditor::GetPluginVersionString(), "1.1.1.1263");
}

TEST_F(ControllerEditorTest, EachOpeningSetsThePluginHostTypeOfTheHost)
{
    const uint32_t id = IdOf("PluginHostType");
    // A value other than the expected 0 is set first, so the 0 read below must have been written
    // by the opening.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, id, 0.5f);
    Open();
    EXPECT_EQ(mController->GetParamValue(id), 0.0f) << "an unrecognised host";
}

TEST_F(ControllerEditorTest, WithoutAStoredGuiSizeTheEditorFitsTheDisplay)
{
    // The product's "GUI Size" (75 %, 90 %, 100 %) bound to the layout's resolutions, as the
    // product's layout binds it: its value, 100 %, does not fit.
    WriteLayout(R"(<rootnode>
  <constants><string name="__SIZE__" param="GUI Size"/></constants>
  <resolutions>
    <resolution name="75%" w="400" h="300"/>
    <resolution name="90%" w="600" h="450"/>
    <resolution name="100%" w="800" h="600"/>
  </resolutions>
  <components x="0" y="0" w="800" h="600"></components>
</rootnode>)");
    // On 700 x 500 the 800 x 600 layout is too large in both directions; 600 x 450 and 400 x 300
    // both fit, and the larger is expected.
    mDisplays.SetOne(700, 500);
    Open();
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(0)->GetCurrentResolution(), "90%") << "600 x 450 is the largest that fits";
    EXPECT_EQ(mController->GetEditor().GetViewComp()->getWidth(), 600);
}

TEST_F(ControllerEditorTest, AStoredGuiSizeIsNotFittedToTheDisplay)
{
    mDisplays.SetOne(700, 500);
    // This is a copy of the edited preset, so the size added to it has no effect until
    // SetEditedPreset hands it back.
    JuceKelvoraLib::PresetData preset = mController->GetPresetManager()->GetEditedPreset().mPreset;
    preset.mValues["GUI Size"] = 1.0f;
    mController->GetPresetManager()->SetEditedPreset(preset, 0);
    // Without this check the test could go on with a preset that dropped the value, and would then
    // no longer be about a stored size.
    ASSERT_EQ(mController->GetPresetManager()->GetEditedPreset().mPreset.mValues.count("GUI Size"), 1u);
    Open();
    EXPECT_NE(mController->GetEditor().GetUIBuilder(0)->GetCurrentResolution(), "50%");
}

TEST_F(ControllerEditorTest, ARebuildWithoutABrowserControllerAnswersFalseAndKeepsTheInterface)
{
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    EXPECT_FALSE(mController->GetEditor().ReloadGui()) << "no editor open";
    Open();
    WrapperLib::JucedViewComp* viewComp = mController->GetEditor().GetViewComp();
    WrapperLib::JucedUIBuilder* builder = mController->GetEditor().GetUIBuilder(0);
    // The pointers taken before this call are compared after it: the same component and builder
    // mean the refusal came before anything was torn down.
    EXPECT_FALSE(mController->GetEditor().ReloadGui());
    EXPECT_EQ(mController->GetEditor().GetViewComp(), viewComp);
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(0), builder);
    // The plug view and the content view are two bases of one object, so a dynamic_cast is needed
    // to cross from one to the other before comparing addresses.
    EXPECT_EQ(viewComp->GetContentView(), dynamic_cast<JuceKelvoraLib::DeclarativeUI::BaseView*>(mController->GetPlugView()));
    // ReloadGui was refused twice, but the message is in the log once for the whole test.
    EXPECT_EQ(Logged("The preset Browser Controller hasn't been created yet").size(), 1u);
}

TEST_F(ControllerEditorTest, GettingABuildContextWithoutABuilderThrows)
{
    // The method returns a reference and so has no null to give back; an index without a builder
    // has to end in an exception.
    EXPECT_THROW(mController->GetEditor().GetSShared(1), std::runtime_error);
    try
    {
        mController->GetEditor().GetSShared(2);
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "No UI builder available for this slot idx: 2");
    }
    Open();
    // Comparing addresses shows that the caller gets the builder's own shared object and not a
    // copy.
    EXPECT_EQ(&mController->GetEditor().GetSShared(0), &mController->GetEditor().GetUIBuilder(0)->GetShared());
}
} // namespace
#endif
