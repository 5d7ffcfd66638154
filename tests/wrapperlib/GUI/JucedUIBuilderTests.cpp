// The plug-in's UI builder against the real controller with the product's description:
// parameter names to ids, the controllers it makes and re-binds, its two widgets and the
// parameter dump.
#include "../VST3/PresetPluginTestSupport.h"
#include "GuiTestSupport.h"
#include "MacroPanelLayout.h"

#include "../../jucekelvoralib/DeclarativeUI/DeclarativeUITestSupport.h"

#include "wrapperlib/src/GUI/JucedGuiParamController.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MacroContentPanel.h"
#include "wrapperlib/src/GUI/ParamSelector.h"
#include "enginelib/src/Params/ParamId.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using testing::ElementsAre;
using WrapperLib::JucedUIBuilder;

// std::getline drops the newline and yields no extra empty entry after a final one, so the result
// has one element per written line and empty text gives an empty vector. The line counts in the
// dump test rely on this.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Each test gets a fresh root component and builds as many UI builders on it as it needs, all fed
// by the one controller that the base fixture supplies.
class JucedUIBuilderTest : public PresetPluginTest::PluginFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        // The dump tests look for log lines through Logged, so logging is configured here, before
        // any builder exists.
        Configure("LogInRelease 1\ninit notice\npreset debug\ninternal error\ngui notice\n");
        // Held through the base type but created as a JucedViewComp, because the builder refuses a
        // param-selector under any other kind of root.
        mRoot = std::make_unique<WrapperLib::JucedViewComp>("root");
        mRoot->setSize(400, 300);
    }

    void TearDown() override
    {
        // Builders were given a raw pointer to the root and parts taken from the controller, so
        // they go first, then the root, and the base fixture's teardown runs last.
        mBuilders.clear();
        mRoot.reset();
        PluginFixture::TearDown();
    }

    // Each call adds another builder instead of replacing the last. The vector stores unique_ptrs,
    // so growing it moves only the pointers and references returned earlier stay valid; several
    // tests keep using an older builder after making a new one.
    JucedUIBuilder& Builder(int32_t slot = 0, uint64_t options = JucedUIBuilder::kStrictParamIdsOption)
    {
        mBuilders.push_back(std::make_unique<JucedUIBuilder>(WrapperLib::GetUIBuilderParts(*mController), slot, mRoot.get()));
        mBuilders.back()->mOptions = options;
        return *mBuilders.back();
    }

    // Error text of the lookup without its source location; "no exception" when it answers.
    static std::string LookupError(JucedUIBuilder& builder, const std::string& name, bool internal)
    {
        // The lambda writes to this function's own copy of the flag, so a lookup cannot change the
        // caller's. For an unknown name the flag passed in picks the wording, "Vst Parameter" or
        // "Internal Parameter".
        return UITest::MessageOf(
            UITest::ThrownText<CException>([&] { builder.GetParamIdFromName("K", name, internal); }));
    }

    // Declared before mBuilders, so default member destruction, which runs in reverse order, also
    // releases the builders before the root.
    std::unique_ptr<SmartComponent> mRoot;
    std::vector<std::unique_ptr<JucedUIBuilder>> mBuilders;
};

TEST_F(JucedUIBuilderTest, NamesResolveToTheSlotsIdsAndTheBuildContextAsksTheSameLookup)
{
    JucedUIBuilder& main = Builder();
    bool internal = false;
    EXPECT_EQ(main.GetParamIdFromName("K", "Cutoff", internal), IdOf("Cutoff"));
    EXPECT_FALSE(internal);
    // The same lookup reached through the shared build context instead of the builder's own
    // method; both must resolve names alike.
    EXPECT_EQ(main.GetShared().mGetParamId("K", "Resonance", internal), IdOf("Resonance"));

    // An internal parameter found in strict mode sets the flag from the id.
    const uint32_t harmonics = main.GetParamIdFromName("K", "Harmonics", internal);
    EXPECT_TRUE(internal);
    EXPECT_EQ(harmonics, IdOf("Harmonics"));
    EXPECT_NE(harmonics & 0x80000000u, 0u);

    // Slot 1 showing the same instrument: index 12 ("Macro 2") is 60012.
    ASSERT_TRUE(mController->GetDescProxy().SetInstrumentIndexForSlot(1, 0));
    JucedUIBuilder& part = Builder(1);
    // Starts as true so the check below proves that a successful strict lookup clears the flag,
    // not merely that it leaves a false one untouched.
    internal = true;
    EXPECT_EQ(part.GetParamIdFromName("K", "Macro 2", internal), 60012u);
    EXPECT_FALSE(internal);
}

TEST_F(JucedUIBuilderTest, UnknownNamesFailOnlyInStrictMode)
{
    JucedUIBuilder& strict = Builder();
    EXPECT_EQ(LookupError(strict, "Nope", false), "Vst Parameter (name:Nope,idx:-1) not defined for component K");
    EXPECT_EQ(LookupError(strict, "Nope", true), "Internal Parameter (name:Nope,idx:-1) not defined for component K");

    // The options bit is read at the lookup, not copied at construction.
    JucedUIBuilder& lenient = Builder(0, 0);
    EXPECT_FALSE(lenient.GetShared().mStrictParamIds);
    bool internal = true;
    EXPECT_EQ(lenient.GetParamIdFromName("K", "Nope", internal), WrapperLib::kInvalidParamId);
    EXPECT_TRUE(internal) << "the flag is left alone";
    // The same builder turns strict after a lenient lookup, and its very next lookup must throw.
    lenient.mOptions = JucedUIBuilder::kStrictParamIdsOption;
    EXPECT_EQ(LookupError(lenient, "Nope", false), "Vst Parameter (name:Nope,idx:-1) not defined for component K");
}

TEST_F(JucedUIBuilderTest, ControllersServeTheirParameterAndFollowARebind)
{
    JucedUIBuilder& builder = Builder();
    ParamTest::TestView view;
    auto* controller = builder.CreateParameterController(IdOf("Waveform"), mRoot.get(), &view);
    ASSERT_NE(dynamic_cast<WrapperLib::JucedGuiParamController*>(controller), nullptr);
    // The view is bound once, here. Rebinding later changes the parameter behind the same
    // controller object, so the view needs no second Bind.
    view.Bind(controller, true);
    EXPECT_EQ(controller->GetName(), "Waveform");
    EXPECT_THAT(controller->GetItems(), ElementsAre("Saw", "Square", "Triangle", "Additive"));

    // A change made elsewhere reaches the view; the controller's own edit reaches the parameter.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Waveform"), 1.0f);
    // mUpdated accumulates ids and is not cleared in this test, so the later checks count this
    // entry too: still one after the stale change, two after the Resonance change.
    EXPECT_THAT(view.mUpdated, ElementsAre(IdOf("Waveform")));
    EXPECT_EQ(controller->GetValueText(), "Additive");

    builder.RebindParameterController(controller, IdOf("Resonance"));
    EXPECT_EQ(controller->GetName(), "Resonance");
    EXPECT_EQ(controller->mParamId, IdOf("Resonance"));
    EXPECT_EQ(controller->GetUnit(), "%");
    // Moves the parameter the controller has just left. A listener still registered on Waveform
    // would add a second entry.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Waveform"), 0.0f);
    EXPECT_EQ(view.mUpdated.size(), 1u) << "the old parameter is no longer heard";
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Resonance"), 0.25f);
    EXPECT_THAT(view.mUpdated, ElementsAre(IdOf("Waveform"), IdOf("Resonance")));
    controller->SetValue(0.75f, false);
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("Resonance")), 0.75f);

    // A null controller must be accepted as a no-op; reaching the end of the test without a crash
    // is the check.
    builder.RebindParameterController(nullptr, IdOf("Cutoff"));
}

TEST_F(JucedUIBuilderTest, TheTwoPlugInWidgetsAreBuiltByTheirExactNames)
{
    // Room for the panel's rows.
    mRoot->setSize(400, 460);
    const std::string layout = mDir.File("layout_gui.xml");
    // Rewrites the same file with a different selector in front of an unchanged panel. The panel
    // ends at 10 + 444 = 454, within the root's height of 460. Builders read the file when BuildUI
    // runs, so each write must come before the build it is meant for.
    auto write = [&](const std::string& selector) {
        // The panel with the rows and selector it cannot work without.
        CoreTest::WriteFile(layout, R"(<rootnode><components x="0" y="0" w="PW" h="PH">)" + selector +
                                        MacroPanelLayout::PanelElement({}, "Macros", R"(x="0" y="10" w="205" h="444")") +
                                        "</components></rootnode>");
    };
    // Index 3 is the last valid one of a macro's four mappings, 0 to 3.
    const std::string selectorElement =
        R"(<param-selector title="Selector" param="Macro 1" mapping-index="3" x="0" y="0" w="10" h="10"/>)";
    write(selectorElement);
    // Only the plug-in's editor view hosts the selectors.
    {
        // Built by hand because Builder() always passes mRoot. The builder is declared after this
        // root, so it is destroyed before it.
        SmartComponent plainRoot("plain");
        plainRoot.setSize(400, 300);
        JucedUIBuilder plain(WrapperLib::GetUIBuilderParts(*mController), 0, &plainRoot);
        plain.mOptions = JucedUIBuilder::kStrictParamIdsOption;
        EXPECT_FALSE(plain.BuildUI(layout, "", false));
        EXPECT_THAT(plain.GetLastError(),
                    testing::HasSubstr("[ParamSelector] RootComponent should be a JucedViewComp"));
    }

    JucedUIBuilder& builder = Builder();
    ASSERT_TRUE(builder.BuildUI(layout, "", false)) << builder.GetLastError();
    auto* selector = dynamic_cast<WrapperLib::ParamSelector*>(builder.FindComponent("Selector"));
    ASSERT_NE(selector, nullptr);
    // Compares addresses: the widget must work on the controller's own mapping manager, not on a
    // copy.
    EXPECT_EQ(&selector->GetMappingManager(), &mController->GetParamMappingMgr());
    EXPECT_EQ(selector->GetMappingIndex(), 3);

    // Past the macro's four mappings it would write the next macro's.
    write(R"(<param-selector title="Selector" param="Macro 1" mapping-index="2 + 2" x="0" y="0" w="10" h="10"/>)");
    // The attribute is evaluated as an expression, so "2 + 2" becomes 4 and the message reports
    // the computed index. BuildUI signals the failure by returning false and keeping the text for
    // GetLastError.
    JucedUIBuilder& outOfRange = Builder();
    EXPECT_FALSE(outOfRange.BuildUI(layout, "", false));
    EXPECT_THAT(outOfRange.GetLastError(), testing::HasSubstr("[ParamSelector] mapping-index 4 out of range for Macro 1"));
    // Asks the first builder again, after another builder has failed on the same root; its
    // components must still be found.
    auto* macros = dynamic_cast<WrapperLib::MacroContentPanel*>(builder.FindComponent("Macros"));
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(macros->GetMappingManager(), &mController->GetParamMappingMgr());
    EXPECT_EQ(macros->GetMidiAssignmentManager(), &mController->GetMidiAssignmentManager());

    // Element names are case sensitive: Param-Selector differs from the registered name only in
    // its capitals and is rejected as an unknown node.
    JucedUIBuilder& other = Builder();
    CoreTest::WriteFile(layout, R"(<rootnode><components x="0" y="0" w="PW" h="PH">
        <Param-Selector title="Wrong" x="0" y="0" w="10" h="10"/></components></rootnode>)");
    EXPECT_FALSE(other.BuildUI(layout, "", false));
    EXPECT_THAT(other.GetLastError(), testing::HasSubstr("Node not existing Param-Selector title = Wrong"));
}

TEST_F(JucedUIBuilderTest, ConstantsFollowTheInstancesParameters)
{
    // With four choices, 0.6 selects the third, which is why "T" and later "Triangle" are expected
    // below.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Waveform"), 0.6f);
    JucedUIBuilder& builder = Builder();
    // The first constant lists four values for Waveform's four choices. The second lists three for
    // Unison, which has four, so it must fail with "3 vs 4".
    const UITest::Xml bound(R"(<constants>
        <string name="WAVE_LABEL" param="Waveform"><v val="S"/><v val="Q"/><v val="T"/><v val="A"/></string>
        <double name="WAVE_GAIN" param="Unison"><v val="1"/><v val="2"/><v val="3"/></double>
      </constants>)");
    EXPECT_THAT(UITest::MessageOf(UITest::ThrownText<CException>(
                    [&] { builder.BuildConstantsAndMacrosNode(bound.Root(), true); })),
                testing::EndsWith("of param Unison : 3 vs 4 "));
    // Constants are handled in document order and a later failure does not roll back earlier ones,
    // so the label read before the faulty entry is kept.
    EXPECT_EQ(builder.GetShared().mStringConstants.at("WAVE_LABEL"), "T");

    // The name __SIZE__ is special: without a value list it takes the parameter's current value
    // name as the size and also records the parameter's id.
    const UITest::Xml size(R"(<constants><string name="__SIZE__" param="Waveform"/></constants>)");
    ASSERT_TRUE(builder.BuildConstantsAndMacrosNode(size.Root(), false));
    EXPECT_EQ(builder.GetShared().mSizeParamId, static_cast<int32_t>(IdOf("Waveform")));
    EXPECT_EQ(builder.GetShared().mSize, "Triangle");
}

TEST_F(JucedUIBuilderTest, TheDumpListsTheSlotsParametersWithTheirValueNames)
{
    // HOME points into the test's own folder, so the dump lands there and not on the real desktop
    // of whoever runs the tests.
    CoreTest::ScopedEnv home("HOME", mDir.File("home"));
    // The dump does not create the Desktop folder itself, so it has to exist beforehand.
    std::filesystem::create_directories(mDir.File("home/Desktop"));
    const std::string file = mDir.File("home/Desktop/param.txt");
    // Old content must be replaced, not appended to; the check on lines[0] would fail if this text
    // survived.
    CoreTest::WriteFile(file, "an older dump that is longer than nothing\n");
    JucedUIBuilder& builder = Builder();

    builder.DumpParametersInfos(false);
    const std::vector<std::string> lines = SplitLines(CoreTest::ReadFile(file));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Param: Volume               - Id:0      - Val: 0.8   ");
    const auto unison = std::find(lines.begin(), lines.end(), "Param: Unison               - Id:2      - Val: 0     ");
    ASSERT_NE(unison, lines.end());
    // Takes the five lines after Unison: its four value names, then the next parameter. Including
    // Detune proves that the list stops after four.
    EXPECT_EQ(std::vector<std::string>(unison + 1, unison + 6),
              (std::vector<std::string>{" ---- 1", " ---- 2", " ---- 3", " ---- 4",
                                        "Param: Detune               - Id:3      - Val: 0.2   "}));
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("MIDI CC helper ") != std::string::npos;
    }));
    // Internal parameters follow with bit 31 in their ids; a data value shows 0 and is logged.
    const std::string harmonics = "Param: Harmonics            - Id:" + std::to_string(IdOf("Harmonics")) + " - Val: 0     ";
    EXPECT_NE(std::find(lines.begin(), lines.end(), harmonics), lines.end());
    EXPECT_FALSE(Logged("GetFloat called on a ParamValue containing data.").empty());
    EXPECT_EQ(Logged("Parameters Infos Done").size(), 1u);

    builder.DumpParametersInfos(true);
    const std::vector<std::string> withHelpers = SplitLines(CoreTest::ReadFile(file));
    const auto helpers = std::count_if(withHelpers.begin(), withHelpers.end(), [](const std::string& line) {
        return line.rfind("Param: MIDI CC helper ", 0) == 0;
    });
    // Each helper adds exactly one line with no value names, so the total grows by the same 2080.
    // That also shows the second dump overwrote the first.
    EXPECT_EQ(helpers, 2080);
    EXPECT_EQ(withHelpers.size(), lines.size() + 2080);
}

// A missing folder is not an error: nothing is thrown, no directory is created, and the closing
// log line still appears once.
TEST_F(JucedUIBuilderTest, WithoutADesktopFolderTheDumpIsSilent)
{
    CoreTest::ScopedEnv home("HOME", mDir.File("nohome"));
    JucedUIBuilder& builder = Builder();
    EXPECT_NO_THROW(builder.DumpParametersInfos(false));
    EXPECT_FALSE(std::filesystem::exists(mDir.File("nohome")));
    EXPECT_EQ(Logged("Parameters Infos Done").size(), 1u);
}
} // namespace
#endif
