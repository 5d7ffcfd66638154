// The instrument macros of the plug-in's builder: "INSTRUMENTS_NB" and "VARIATIONS_NB" come
// from the instruments the preset browser registered from the layout's "database" node.
#include "../VST3/PresetPluginTestSupport.h"

#include "../../jucekelvoralib/DeclarativeUI/DeclarativeUITestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace InstrumentMacrosTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using WrapperLib::JucedUIBuilder;

std::optional<double> Macro(const JucedUIBuilder& builder, const std::string& name)
{
    // An absent macro comes back as nullopt rather than 0, since 0 is a real macro value here:
    // "__HOSTED__" is expected to be 0.0.
    const auto& constants = builder.GetShared().mConstants;
    const auto found = constants.find(name);
    return found == constants.end() ? std::nullopt : std::optional<double>(found->second);
}

// The product's layout and controller; the "database" node may name other instruments.
class InstrumentMacrosTest : public PresetPluginTest::PluginFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        // An empty list keeps the product's own layout, which is the case for the tests that set
        // no instruments.
        if (mInstruments.empty())
            return;
        const std::string path = resources + "/Vexo V_gui.xml";
        std::string layout = CoreTest::ReadFile(path);
        const std::string product = R"(<database instruments="Vexo"/>)";
        const size_t at = layout.find(product);
        // Without this stop, replace would be called with npos and throw std::out_of_range.
        ASSERT_NE(at, std::string::npos) << "the product's layout names its instrument";
        layout.replace(at, product.size(), R"(<database instruments=")" + mInstruments + R"("/>)");
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement, before anything reads the layout.
        std::ofstream(path, std::ios::binary) << layout;
    }

    // The constants node read as a build reads it, for the slot.
    JucedUIBuilder& Build(int32_t slot)
    {
        // Each call replaces the builder and destroys the one before it, so a reference from an
        // earlier Build must not be used after the next one.
        mBuilder = std::make_unique<JucedUIBuilder>(WrapperLib::GetUIBuilderParts(*mController), slot, &mRoot);
        EXPECT_TRUE(mBuilder->BuildConstantsAndMacrosNode(nullptr, true));
        return *mBuilder;
    }

    void TearDown() override
    {
        // The builder was made from parts of the controller, so it goes before the base fixture
        // takes its own objects down.
        mBuilder.reset();
        PluginFixture::TearDown();
    }

    std::string mInstruments;
    SmartComponent mRoot{"root"};
    std::unique_ptr<JucedUIBuilder> mBuilder;
};

TEST_F(InstrumentMacrosTest, TheProductsInstrumentGivesOneInstrumentAndTwoVariations)
{
    JucedUIBuilder& builder = Build(0);
    EXPECT_EQ(Macro(builder, "INSTRUMENTS_NB"), 1.0);
    EXPECT_EQ(Macro(builder, "VARIATIONS_NB"), 2.0) << "the variations 0 and 51";

    // From here on the first reference is dead, which is why the checks for slot 0 come before
    // this call.
    JucedUIBuilder& part = Build(1);
    EXPECT_EQ(Macro(part, "INSTRUMENTS_NB"), std::nullopt) << "a part slot defines neither";
    EXPECT_EQ(Macro(part, "VARIATIONS_NB"), std::nullopt);
}

class TwoInstrumentsTest : public InstrumentMacrosTest
{
protected:
    void SetUp() override
    {
        // The names must be in place before the base SetUp runs, because PrepareResources does
        // nothing while the list is empty.
        mInstruments = "Vexo,Abrel";
        InstrumentMacrosTest::SetUp();
    }
};

TEST_F(TwoInstrumentsTest, ADatabaseOfTwoInstrumentsGivesTwoInstrumentsAndThreeVariations)
{
    JucedUIBuilder& builder = Build(0);
    EXPECT_EQ(Macro(builder, "INSTRUMENTS_NB"), 2.0);
    // Vexo alone gives 0 and 51; the second instrument brings the count to three by adding 44.
    EXPECT_EQ(Macro(builder, "VARIATIONS_NB"), 3.0) << "the variations 0, 44 and 51";

    // A layout expression over the macro builds in the plug-in.
    const UITest::Xml constants(R"(<constants><double name="ROW_W" value="INSTRUMENTS_NB * 40"/></constants>)");
    // This second build relies on the macros the first one left in the builder: INSTRUMENTS_NB is
    // 2, so ROW_W becomes 2 * 40 = 80.
    ASSERT_TRUE(builder.BuildConstantsAndMacrosNode(constants.Root(), false));
    EXPECT_EQ(Macro(builder, "ROW_W"), 80.0);
}

TEST(InstrumentMacrosWithoutBrowserTest, WithoutABrowserControllerNeitherMacroExists)
{
    UITest::FakePresetManager presets;
    // Just the preset manager is filled in. The build must still succeed and leave out the two
    // instrument macros instead of defining them as 0.
    WrapperLib::SUIBuilderParts parts;
    parts.mPresetManager = &presets;
    SmartComponent root("root");
    JucedUIBuilder builder(parts, 0, &root);
    ASSERT_TRUE(builder.BuildConstantsAndMacrosNode(nullptr, true));
    EXPECT_EQ(Macro(builder, "INSTRUMENTS_NB"), std::nullopt);
    EXPECT_EQ(Macro(builder, "VARIATIONS_NB"), std::nullopt);
    EXPECT_EQ(Macro(builder, "__HOSTED__"), 0.0) << "the other macros are there";
}
} // namespace
} // namespace InstrumentMacrosTest
#endif
