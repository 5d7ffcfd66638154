// MIDI learn and mapping mode in an editor the controller built: a press on a knob goes to
// the learn or mapping code and moves nothing, and the mapping manager's selectors are
// brought up to date by every build of the editor, a failed one included.

#include "../VST3/EditorTestSupport.h"
#include "ProductLayoutFixture.h"

#include "wrapperlib/src/Macros/MappingViews.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include <filesystem>
#include <functional>
#include <stdexcept>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using WrapperLib::kSourceProgrammatic;
using WrapperLib::ParamValue;

// The selector of a mapping, as the mapping manager sees it; runs a hook at its first text.
class Selector : public WrapperLib::IMappableComponent
{
public:
    // The index is handed back by GetMappingIndex. The tests pass 0 and register the selector for
    // "Macro 1", so it shows that macro's first target.
    explicit Selector(int index) : mIndex(index) {}
    // Both ways of setting the text end in SetText, so the recorded text and the hook behave the
    // same whichever one the mapping manager uses.
    void SetTextWithoutNotification(const std::string& text) override { SetText(text); }
    void SetText(const std::string& text) override
    {
        mText = text;
        // The hook is taken out of the member before it is called. It therefore runs once per
        // assignment, and a text set from within it finds the member empty and cannot start it
        // again.
        if (mOnText)
            std::exchange(mOnText, nullptr)();
    }
    void Repaint() override {}
    int GetMappingIndex() const override { return mIndex; }
    bool GetShowPrefix() const override { return false; }
    void SetParamDefined(bool defined) override { mDefined = defined; }
    bool IsParamDefined() const override { return mDefined; }
    bool IsClickable() const override { return true; }
    void SetInterceptsClicks(bool) override {}
    void EmitSignal(const std::string&, int) override {}

    int mIndex;
    std::string mText;
    bool mDefined = false;
    std::function<void()> mOnText;
};

// A build that fails half way when asked to.
class FailingBuildController : public EditorTest::EditorController
{
public:
    // The throw comes before the base call, so a failing build leaves the slot without a builder,
    // and the exception travels up into the editor's own build code.
    void CreateUIBuilder(uint32_t slot, const std::string& name, EditorTest::DUI::SmartComponent* root) override
    {
        if (mFailBuild)
            throw std::runtime_error("no builder");
        EditorController::CreateUIBuilder(slot, name, root);
    }
    bool mFailBuild = false;
};

class EditorMidiLearnTest : public EditorTest::EditorFixture
{
protected:
    PresetPluginTest::PluginController* NewController() override
    {
        // Controller() casts back to this type with a static_cast, so whatever is made here has to
        // stay a FailingBuildController.
        auto* controller = new FailingBuildController;
        controller->mDisplays = &mDisplays;
        return controller;
    }
    void PrepareResources(const std::string& resources) override
    {
        EditorFixture::PrepareResources(resources);
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml",
                                   std::filesystem::path(resources) / "mapping.pref.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Written before a test calls Open, so that the build reads it. The titles are what
        // FindComponent is asked for; note that the knob titled "Macro" carries the parameter
        // "Macro 1".
        WriteLayout(EditorTest::LayoutWith(R"(<softknob title="Volume" param="Volume" x="0" y="0" w="56" h="56"/>
<softknob title="Cutoff" param="Cutoff" x="60" y="0" w="56" h="56"/>
<softknob title="Macro" param="Macro 1" x="120" y="0" w="56" h="56"/>)"));
    }
    FailingBuildController& Controller() { return static_cast<FailingBuildController&>(*mController); }
    WrapperLib::ParamMappingMgr& Mappings() { return mController->GetParamMappingMgr(); }

    void Set(const std::string& name, float value)
    {
        mController->SetParamValue(kSourceProgrammatic, IdOf(name), ParamValue(value));
    }
    float Value(const std::string& name) { return mController->GetParamValue(IdOf(name)); }
    // A press and release in the middle of the knob of that title.
    void Press(const std::string& title)
    {
        auto* knob = mController->GetEditor().GetUIBuilder(0)->FindComponent(title);
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on to its own
        // checks.
        ASSERT_NE(knob, nullptr) << title;
        // The knobs are 56 by 56, so 28, 28 is the centre.
        const juce::Point<float> middle(28.0f, 28.0f);
        // Position and press point are the same, so the event carries no drag distance and a
        // changed value could come only from the press itself.
        knob->mouseDown(ProductLayoutSupport::PressEvent(*knob, middle, middle));
        knob->mouseUp(ProductLayoutSupport::PressEvent(*knob, middle, middle));
    }
    bool Drives(const std::string& macro, const std::string& target)
    {
        // Looks at the macro's first four targets only; one mapped further down would be reported
        // as not driven.
        for (uint32_t k = 0; k < 4; ++k)
        {
            uint32_t driven = WrapperLib::kNoMappingParam;
            if (Mappings().GetNthMappedParamId(IdOf(macro), driven, k) && driven == IdOf(target))
                return true;
        }
        return false;
    }
};

TEST_F(EditorMidiLearnTest, InMidiLearnAPressSelectsTheKnobAndMovesNothing)
{
    ASSERT_NE(Open(), nullptr);
    Set("MIDI Assign", 1.0f);
    const float before = Value("Volume");
    Press("Volume");
    // The selection is itself a parameter: it holds the id of the chosen one as a float, hence the
    // cast back before comparing.
    EXPECT_EQ(static_cast<uint32_t>(Value("CurrentParamIdSelectedForMidiCCAssignment")), IdOf("Volume"));
    EXPECT_FLOAT_EQ(Value("Volume"), before);
}

TEST_F(EditorMidiLearnTest, InMappingModeAPressOnATargetAssignsItAndOnAMacroDrags)
{
    ASSERT_NE(Open(), nullptr);
    // One third of the range picks the second macro, which is why the checks below ask about
    // "Macro 2".
    Set("Macro Edited", 1.0f / 3.0f);
    Set("MapAssignModeOn", 1.0f);
    // Without this the check after the press could pass on a mapping that was there from the
    // start.
    ASSERT_FALSE(Drives("Macro 2", "Cutoff"));
    const float before = Value("Cutoff");
    Press("Cutoff");
    EXPECT_TRUE(Drives("Macro 2", "Cutoff"));
    EXPECT_FLOAT_EQ(Value("Cutoff"), before) << "the press assigned, it did not drag";

    // A macro drives, it is no target: its press is the knob's own.
    auto* macro = mController->GetEditor().GetUIBuilder(0)->FindComponent("Macro");
    ASSERT_NE(macro, nullptr);
    const float macroBefore = Value("Macro 1");
    macro->mouseDown(ProductLayoutSupport::PressEvent(*macro, {28.0f, 28.0f}, {28.0f, 28.0f}));
    // From y 28 to y 8 is a drag of 20 pixels upwards, which raises the value.
    macro->mouseDrag(ProductLayoutSupport::PressEvent(*macro, {28.0f, 8.0f}, {28.0f, 28.0f}));
    macro->mouseUp(ProductLayoutSupport::PressEvent(*macro, {28.0f, 8.0f}, {28.0f, 28.0f}));
    EXPECT_GT(Value("Macro 1"), macroBefore);
    EXPECT_FALSE(Drives("Macro 2", "Macro 1"));
}

TEST_F(EditorMidiLearnTest, TheBuildRefreshesTheSelectorsAndHoldsBackThePartTab)
{
    Selector selector(0);
    // Registered before Open, so the first build already finds the selector. The manager is given
    // a plain pointer to a local, so it has to be removed before the test returns.
    Mappings().AddMappableComponent(0, IdOf("Macro 1"), &selector);
    // Changed while the build runs: the build ignores it.
    selector.mOnText = [this] { Set("MapControllerTab", 0.5f); };
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(selector.mText, "Cutoff") << "the first target of the default macros";
    EXPECT_TRUE(selector.mDefined);
    // The hook set the tab to 0.5 in the middle of the build. The check at the end shows that the
    // same value selects part 1 once the build is over.
    EXPECT_EQ(Mappings().GetCurrentPart(), 0u);
    EXPECT_FALSE(Mappings().IsBuildingEditor());
    EXPECT_FALSE(Controller().GetEditor().IsGuiBuilding(0));
    Mappings().RemoveMappableComponent(&selector);
    // The same change after the build selects the part.
    Set("MapControllerTab", 0.5f);
    EXPECT_EQ(Mappings().GetCurrentPart(), 1u);
}

TEST_F(EditorMidiLearnTest, AFailedBuildLowersTheFlagsAndRefreshesTheSelectors)
{
    Selector selector(0);
    Mappings().AddMappableComponent(0, IdOf("Macro 1"), &selector);
    // Set before Open, so the very first build throws. The result of Open is not looked at: only
    // the state left behind matters here.
    Controller().mFailBuild = true;
    Open();
    EXPECT_FALSE(Mappings().IsBuildingEditor());
    EXPECT_FALSE(Controller().GetEditor().IsGuiBuilding(0));
    EXPECT_EQ(selector.mText, "Cutoff");
    Mappings().RemoveMappableComponent(&selector);
}

TEST_F(EditorMidiLearnTest, ARebuildIsBracketedTheSameWay)
{
    // Opened before the selector exists, so the text and the hook below can come only from the
    // rebuild.
    ASSERT_NE(Open(), nullptr);
    Selector selector(0);
    Mappings().AddMappableComponent(0, IdOf("Macro 1"), &selector);
    selector.mOnText = [this] { Set("MapControllerTab", 0.5f); };
    mController->GetEditor().ReloadGui();
    EXPECT_EQ(selector.mText, "Cutoff");
    EXPECT_EQ(Mappings().GetCurrentPart(), 0u);
    EXPECT_FALSE(Mappings().IsBuildingEditor());

    // The rebuild fails: both flags come down all the same.
    selector.mText.clear();
    Controller().mFailBuild = true;
    // The exception of the build does not reach the caller: ReloadGui turns it into false.
    EXPECT_FALSE(mController->GetEditor().ReloadGui());
    EXPECT_FALSE(Mappings().IsBuildingEditor());
    EXPECT_FALSE(Controller().GetEditor().IsGuiBuilding(0));
    // The text was cleared after the good rebuild, so finding it again proves that the failed one
    // refreshed the selector. The hook was used up by the first rebuild and does not run here.
    EXPECT_EQ(selector.mText, "Cutoff");
    Mappings().RemoveMappableComponent(&selector);
}
} // namespace
#endif
