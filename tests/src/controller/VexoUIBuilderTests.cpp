// The editor builder's product elements, as one table: each element built by a builder on the
// product's controller, the parameter-bound ones through recording stand-ins of their widgets.
#include "VexoPluginTestSupport.h"

#include "src/controller/VexoUIBuilder.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/controls/CopyFunctionComponent.h"
#include "src/widgets/CombFilterScreen.h"
#include "src/widgets/MultiModeBiquadScreen.h"
#include "src/widgets/SpreadVisualizer.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include <gmock/gmock.h>

#include <memory>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using VexoTest::Snippet;

// Binds its parameters to roles as the product's widgets do and keeps what it was given.
class RoleRecordingWidget : public SmartComponent, public JuceKelvoraLib::DeclarativeUI::IViewControlledWithParamList
{
public:
    // The roles argument is the full list of roles the widget accepts, in slot order, while args
    // carries the ids and role names the XML bound. GetRoleParamIds() then reports which id ended
    // up in which slot.
    RoleRecordingWidget(const std::string& elementName, const Vexo::SProductWidgetArgs& args,
                        const std::vector<std::string>& roles)
        : SmartComponent(args.mComponentName),
          IViewControlledWithParamList(args.mGenerator, this, roles.size(), roles, args.mParameters.mParamIds,
                                       args.mParameters.mParamNames),
          mElementName(elementName),
          mWithQ(args.mWithQ)
    {
    }
    // Only the binding is under test, so value changes are dropped.
    void OnParamValueChanged(uint32_t) override {}

    std::string mElementName;
    bool mWithQ;
};

// Roles offered for both filter screens. "Gain" is left out, which is what makes the
// ScreenRoleOutsideItsList row fail; the spread visualiser takes its list from the builder
// instead.
const std::vector<std::string> kScreenRoles = {"Cutoff", "Resonance", "Cutoff_Cont", "Resonance_Cont", "Type"};

struct SElementCase
{
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* mCase;
    std::string mXml;
    // "none", "error: <text>", "widget <element> <with-q>", "copy <index>"
    std::string mExpected;
};

// Rows that differ in one detail belong together. A title is demanded even of an unknown element,
// and element names match only in their exact letter case. with-q is also read from a predefined
// style, but index is not: style "Index" says 2 and the row still expects "copy 0". An index of
// "3x" is read up to its first letter and gives 3.
const SElementCase kElementCases[] = {
    {"UnknownWithoutTitle", "<mystery/>", "error: Attribute (title) required not defined"},
    {"UnknownWithTitle", "<mystery title=\"M\"/>", "none"},
    {"FilterScreenAlone", "<filterscreen title=\"F\"/>", "none"},
    {"OtherLetterCase", "<Spread-Visualizer title=\"S\"/>", "none"},
    {"OtherLetterCaseScreen", "<filterscreen_Comb title=\"F\"/>", "none"},
    {"Spread",
     "<spread-visualizer title=\"S\"><multiple_params param=\"Volume\" title=\"FilterSpread\"/>"
     "<multiple_params param=\"Detune\" title=\"OscSpread\"/></spread-visualizer>",
     "widget spread-visualizer 0"},
    {"SpreadRoleOutsideItsList",
     "<spread-visualizer title=\"S\"><multiple_params param=\"Volume\" title=\"Cutoff\"/></spread-visualizer>",
     "error: S : unsupported parameter Cutoff"},
    {"CombWithoutQ", "<filterscreen_comb title=\"K\"><multiple_params param=\"Cutoff\" title=\"Cutoff\"/>"
                     "</filterscreen_comb>",
     "widget filterscreen_comb 0"},
    {"QOnlyInTheStyle",
     "<filterscreen_multimode title=\"M\" predefined-style=\"Q\"><multiple_params param=\"Cutoff\" title=\"Type\"/>"
     "</filterscreen_multimode>",
     "widget filterscreen_multimode 1"},
    {"QOnTheElement",
     "<filterscreen_multimode title=\"M\" with-q=\"ON\"><multiple_params param=\"Cutoff\" title=\"Cutoff\"/>"
     "</filterscreen_multimode>",
     "widget filterscreen_multimode 1"},
    {"QNotABoolean", "<filterscreen_comb title=\"K\" with-q=\"yes\"/>", "error: yes"},
    {"ScreenRoleOutsideItsList",
     "<filterscreen_multimode title=\"M\"><multiple_params param=\"Cutoff\" title=\"Gain\"/></filterscreen_multimode>",
     "error: M : unsupported parameter Gain"},
    {"CopyWithoutIndex", "<copyfunctioncomp title=\"C\"/>", "copy 0"},
    {"CopyIndexWithTrailingLetters", "<copyfunctioncomp title=\"C\" index=\"3x\"/>", "copy 3"},
    {"CopyIndexOnlyInTheStyle", "<copyfunctioncomp title=\"C\" predefined-style=\"Index\"/>", "copy 0"},
};

// Serves the table-driven test and the plain TEST_F cases alike. The latter must not call
// GetParam(), which googletest allows only inside a TEST_P.
class VexoUIBuilderTest : public VexoTest::VexoPluginFixture, public ::testing::WithParamInterface<SElementCase>
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the next line dereferences mController.
        VexoPluginFixture::SetUp();
        mBuilder = std::make_unique<Vexo::VexoUIBuilder>(WrapperLib::GetUIBuilderParts(*mController), 0, &mRoot);
        JuceKelvoraLib::DeclarativeUI::SShared& shared = mBuilder->GetShared();
        // The rows name these styles by their map keys "Q" and "Index". Both come from mStyles, a
        // member, so the parsed XML is there for the whole test.
        shared.mPredefinedStyles["Q"] = mStyles.Child("q");
        shared.mPredefinedStyles["Index"] = mStyles.Child("index");
        // Lets with-q="ON" resolve to 1, which the QOnTheElement row reports as a trailing 1;
        // "yes" has no such constant and ends in an error.
        shared.mConstants["ON"] = 1.0;
        // Creators are registered statically, per element name, and so outlast this fixture.
        // SetWidgetCreator returns the one it replaces, which is kept for TearDown. The lambda may
        // hold element as a bare pointer because it points to a string literal.
        for (const char* element : {"spread-visualizer", "filterscreen_comb", "filterscreen_multimode"})
            mPrevious.emplace_back(element, Vexo::VexoUIBuilder::SetWidgetCreator(element, [element](const auto& args) {
                                       // Compared as a std::string, since == on two const char*
                                       // would compare addresses.
                                       const bool spread = std::string(element) == "spread-visualizer";
                                       return new RoleRecordingWidget(element, args,
                                                                      spread ? args.mParameters.mExpectedNames
                                                                             : kScreenRoles);
                                   }));
    }
    void TearDown() override
    {
        // Without this, later tests in the same process would get recording widgets in place of
        // the product's own.
        for (auto& [element, creator] : mPrevious)
            Vexo::VexoUIBuilder::SetWidgetCreator(element, creator);
        // The builder was made from mController's parts, so it goes before the base fixture is
        // taken down.
        mBuilder.reset();
        VexoPluginFixture::TearDown();
    }

    // What the element builds, in the table's words.
    std::string Build(const std::string& xml)
    {
        // The snippet owns the XML that Root() refers to and has to stay in scope during the call
        // below.
        const Snippet element(xml);
        std::unique_ptr<SmartComponent> built;
        try
        {
            // "ignored" must leave no trace in the result: the name check on the copy element
            // expects the title "C".
            built.reset(mBuilder->CreateCustomWidget(element.Root(), "ignored"));
        }
        catch (const std::exception& error)
        {
            // Exceptions become text so that failing rows can be compared in the same way as
            // successful ones.
            return std::string("error: ") + error.what();
        }
        if (built == nullptr)
            return "none";
        // This element has no recording creator, so the product's class itself is expected. The
        // checks inside hold for every copy row because each one has the title "C".
        if (auto* copy = dynamic_cast<JuceKelvoraLib::Vexo::CopyFunctionComponent*>(built.get()))
        {
            EXPECT_EQ(copy->getName(), "C");
            EXPECT_TRUE(copy->IsToggle());
            return "copy " + std::to_string(copy->GetIndex());
        }
        auto* widget = dynamic_cast<RoleRecordingWidget*>(built.get());
        if (widget == nullptr)
            return "another component";
        mLastRoles = widget->GetRoleParamIds();
        // to_string turns the bool into 0 or 1, the last word of the "widget" rows.
        return "widget " + widget->mElementName + " " + std::to_string(widget->mWithQ);
    }

    SmartComponent mRoot{"root"};
    Snippet mStyles{"<styles><q with-q=\"1\"/><index index=\"2\"/></styles>"};
    std::unique_ptr<Vexo::VexoUIBuilder> mBuilder;
    // Pairs of element name and the creator that was registered before SetUp replaced it.
    std::vector<std::pair<std::string, Vexo::ProductWidgetCreator>> mPrevious;
    std::vector<uint32_t> mLastRoles;
};

TEST_P(VexoUIBuilderTest, ElementBuildsWhatTheTableSays)
{
    const SElementCase& c = GetParam();
    const std::string built = Build(c.mXml);
    // rfind with position 0 tests the prefix alone, and substr(7) cuts off the seven characters of
    // "error: ". The rest needs only to occur somewhere in the message, so "error: yes" accepts
    // any wording that quotes the value.
    if (c.mExpected.rfind("error: ", 0) == 0)
        EXPECT_THAT(built, ::testing::AllOf(::testing::StartsWith("error: "), ::testing::HasSubstr(c.mExpected.substr(7))))
            << c.mXml;
    else
        EXPECT_EQ(built, c.mExpected) << c.mXml;
}

INSTANTIATE_TEST_SUITE_P(Elements, VexoUIBuilderTest, ::testing::ValuesIn(kElementCases),
                         [](const auto& info) { return std::string(info.param.mCase); });

TEST_F(VexoUIBuilderTest, TheSpreadVisualiserFillsItsRolesInSlotOrderAndTheTitleIsResolved)
{
    // The title attribute below is the constant's name, so the component must carry the constant's
    // text.
    mBuilder->GetShared().mStringConstants["SPREAD"] = "Spread 1";
    const Snippet element("<spread-visualizer title=\"SPREAD\"><multiple_params param=\"Volume\" title=\"FilterSpread\"/>"
                          "<multiple_params param=\"Detune\" title=\"OscSpread\"/></spread-visualizer>");
    std::unique_ptr<SmartComponent> built(mBuilder->CreateCustomWidget(element.Root(), "ignored"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getName(), "Spread 1");
    // The XML binds FilterSpread first and OscSpread second, yet the ids come out by slot:
    // OscSpread (Detune), LFOSpread, FilterSpread (Volume). The unbound middle slot holds
    // kCurrentParamId.
    EXPECT_THAT(dynamic_cast<RoleRecordingWidget&>(*built).GetRoleParamIds(),
                ::testing::ElementsAre(IdOf("Detune"), JuceKelvoraLib::DeclarativeUI::kCurrentParamId, IdOf("Volume")));
}

TEST_F(VexoUIBuilderTest, TheProductsOwnWidgetsAreBuiltUnlessAnotherCreatorIsSet)
{
    // Puts the product's creators back for this test. TearDown sets the same ones again, which
    // changes nothing.
    for (auto& [element, creator] : mPrevious)
        Vexo::VexoUIBuilder::SetWidgetCreator(element, creator);
    // The snippet is destroyed when the lambda returns, so the checks run on widgets whose XML is
    // already gone.
    const auto build = [&](const std::string& xml) {
        const Snippet element(xml);
        return std::unique_ptr<SmartComponent>(mBuilder->CreateCustomWidget(element.Root(), "ignored"));
    };
    const auto spread = build("<spread-visualizer title=\"S\"><multiple_params param=\"Volume\" title=\"LFOSpread\"/>"
                              "</spread-visualizer>");
    // The pointer cast is asserted first because the reference cast on the next line would throw
    // std::bad_cast for another type.
    ASSERT_NE(dynamic_cast<Vexo::SpreadVisualizer*>(spread.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Vexo::SpreadVisualizer&>(*spread).GetRoleParamIds()[1], IdOf("Volume"));
    const auto comb = build("<filterscreen_comb title=\"K\" with-q=\"1\"><multiple_params param=\"Cutoff\" "
                            "title=\"Cutoff\"/></filterscreen_comb>");
    ASSERT_NE(dynamic_cast<JuceKelvoraLib::Vexo::CombFilterScreen*>(comb.get()), nullptr);
    EXPECT_TRUE(dynamic_cast<JuceKelvoraLib::Vexo::CombFilterScreen&>(*comb).GetWithQ());
    // Q comes from the style alone here, whereas the comb above has it on the element; both real
    // widgets must receive it.
    const auto multimode = build("<filterscreen_multimode title=\"M\" predefined-style=\"Q\"><multiple_params "
                                 "param=\"Cutoff\" title=\"Cutoff\"/></filterscreen_multimode>");
    ASSERT_NE(dynamic_cast<JuceKelvoraLib::Vexo::MultiModeBiquadScreen*>(multimode.get()), nullptr);
    EXPECT_TRUE(dynamic_cast<JuceKelvoraLib::Vexo::MultiModeBiquadScreen&>(*multimode).GetWithQ());
    EXPECT_EQ(multimode->getName(), "M");
}

TEST_F(VexoUIBuilderTest, WithoutTheirWidgetsTheBoundElementsBuildNothing)
{
    for (const char* name : {"spread-visualizer", "filterscreen_comb", "filterscreen_multimode"})
    {
        // An empty creator must give no component instead of a call through an empty function. The
        // title is present so that the missing-title error cannot be what ends the build. TearDown
        // restores the creators from mPrevious.
        Vexo::VexoUIBuilder::SetWidgetCreator(name, {});
        EXPECT_EQ(Build("<" + std::string(name) + " title=\"T\"/>"), "none") << name;
    }
}
} // namespace
#endif
