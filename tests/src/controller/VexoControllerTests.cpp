// The product's controller on the product's description: the editor builder it installs, the
// product actions it creates, and the modulation matrix after a preset load.
#include "VexoPluginTestSupport.h"

#include "src/controller/ModMatrixInitializer.h"
#include "src/controller/PolyConstrainer.h"
#include "src/controller/VexoUIBuilder.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using VexoTest::Snippet;

// Put into a builder's actions, which the builder deletes with itself.
class DestructionProbe : public JuceKelvoraLib::DeclarativeUI::ISmartComponentListener
{
public:
    explicit DestructionProbe(bool& destroyed) : ISmartComponentListener("Probe"), mDestroyed(destroyed) {}
    ~DestructionProbe() override { mDestroyed = true; }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}

private:
    bool& mDestroyed;
};

class VexoControllerTest : public VexoTest::VexoPluginFixture
{
protected:
    std::unique_ptr<WrapperLib::IParamAction> Action(const std::string& xml)
    {
        const Snippet element(xml);
        JuceKelvoraLib::DeclarativeUI::SShared shared;
        std::unique_ptr<WrapperLib::IParamAction> action;
        mController->CreateParamAction(action, 0, element.Root(), shared, mController->GetFunParamNameToId(0));
        return action;
    }

    SmartComponent mRoot{"root"};
};

TEST_F(VexoControllerTest, EachEditorBuildInstallsANewProductBuilderAndDestroysTheOldOne)
{
    mController->CreateUIBuilder(0, "", &mRoot);
    WrapperLib::JucedUIBuilder* first = mController->GetEditor().GetUIBuilder(0);
    ASSERT_NE(dynamic_cast<Vexo::VexoUIBuilder*>(first), nullptr);
    bool destroyed = false;
    first->GetShared().mActions["probe"] = new DestructionProbe(destroyed);

    mController->CreateUIBuilder(0, "unused", &mRoot);
    EXPECT_TRUE(destroyed);
    EXPECT_NE(dynamic_cast<Vexo::VexoUIBuilder*>(mController->GetEditor().GetUIBuilder(0)), nullptr);
    EXPECT_EQ(mController->GetEditor().GetSlotUIBuilder(0), mController->GetEditor().GetUIBuilder(0));
}

TEST_F(VexoControllerTest, APresetManagerThatIsNotThePluginsOwnBuildsNoBuilder)
{
    mController->CreateUIBuilder(0, "", &mRoot);
    WrapperLib::JucedUIBuilder* kept = mController->GetEditor().GetUIBuilder(0);
    // The plug-in's manager goes; the controller's listener registration goes with it.
    mController->SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
    EXPECT_THROW(mController->CreateUIBuilder(0, "", &mRoot), std::bad_cast);
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(0), kept);
}

TEST_F(VexoControllerTest, TheProductsActionsByElementName)
{
    EXPECT_NE(dynamic_cast<Vexo::ModMatrixInitializer*>(
                  Action("<modmatrixinitializer><first_amount param=\"ModAmount1\"/><first_gui_src param=\"ModSource1\"/>"
                         "<first_gui_dest param=\"ModDestination1\"/><first_gui_amount param=\"ModCell1\"/>"
                         "</modmatrixinitializer>")
                      .get()),
              nullptr);
    EXPECT_NE(dynamic_cast<Vexo::PolyConstrainer*>(
                  Action("<polyconstrainer><param name=\"Unison\"/><param name=\"Volume\"/>"
                         "<param name=\"Detune\"/></polyconstrainer>")
                      .get()),
              nullptr);
    EXPECT_EQ(Action("<foo/>"), nullptr);
}

// The grid of the product: 9 rows, 10 columns; 10 engine sources, 49 destinations.
class VexoModMatrixTest : public VexoControllerTest
{
protected:
    static constexpr int kRows = 9, kCols = 10, kSources = 10, kDestinations = 49;

    static std::string Name(const char* block, int index) { return block + std::to_string(index + 1); }
    float Value(const std::string& name) { return mController->GetParamValue(IdOf(name)); }

    // What the manager keeps for every pair of the grid now in the parameters: the cells'
    // plain values (-1..1) summed per decoded (source, destination), centred on 0.5.
    std::map<std::pair<int, int>, float> ExpectedEngine()
    {
        std::map<std::pair<int, int>, float> sums;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
            {
                const int src = std::min(static_cast<int>(Value(Name("ModSource", r)) * (kSources + 1)), kSources) - 1;
                const int dest =
                    std::min(static_cast<int>(Value(Name("ModDestination", c)) * (kDestinations + 1)), kDestinations) - 1;
                if (src >= 0 && dest >= 0)
                    sums[{src, dest}] += Value(Name("ModCell", r * kCols + c)) * 2.0f - 1.0f;
            }
        for (auto& [pair, sum] : sums)
            sum = std::clamp((sum + 1.0f) * 0.5f, 0.0f, 1.0f);
        return sums;
    }

    void ExpectEngineMatches()
    {
        const auto expected = ExpectedEngine();
        for (int s = 0; s < kSources; ++s)
            for (int d = 0; d < kDestinations; ++d)
            {
                const auto found = expected.find({s, d});
                ASSERT_NEAR(Value(Name("ModAmount", s + kSources * d)), found == expected.end() ? 0.5f : found->second,
                            1e-5f)
                    << "source " << s << " destination " << d;
            }
    }
};

TEST_F(VexoModMatrixTest, AfterAPresetLoadTheEngineHoldsWhatTheManagerComputesFromTheGrid)
{
    // An edited grid first, so that the load has amounts to take back.
    mController->SetParamValue(WrapperLib::kFirstControllerSource, IdOf("ModSource1"), WrapperLib::ParamValue(0.2f));
    mController->SetParamValue(WrapperLib::kFirstControllerSource, IdOf("ModDestination1"),
                               WrapperLib::ParamValue(7.0f / kDestinations));
    mController->SetParamValue(WrapperLib::kFirstControllerSource, IdOf("ModCell1"), WrapperLib::ParamValue(0.9f));
    EXPECT_NEAR(Value(Name("ModAmount", 1 + kSources * 6)), 0.9f, 1e-6f);
    // An amount no cell names, which only the rebuild after the load puts back.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("ModAmount400"), WrapperLib::ParamValue(0.2f));

    JuceKelvoraLib::PresetData preset;
    preset.mId.mName = "Matrix";
    preset.mId.mPack = "User Pack";
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mInstrumentVersion = "1.1.1";
    // Rows 2 and 5 both on source item 3, columns 1 and 4 on destination items 24 and 27: the
    // pair (2, 23) is named by two cells; row 7 names no source.
    preset.mValues = {{"ModSource3", 0.3f},     {"ModSource6", 0.3f},    {"ModSource8", 0.0f},
                      {"ModDestination2", 24.0f / kDestinations}, {"ModDestination5", 27.0f / kDestinations},
                      {"ModCell22", 0.8f},      {"ModCell52", 0.6f},     {"ModCell25", 0.1f},
                      {"ModCell72", 0.95f}};
    ASSERT_TRUE(Presets().Load(preset, 0));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));

    ExpectEngineMatches();
    // 0.6 + 0.2 on -1..1 for the pair both rows name; engine destination 26 for item 27.
    EXPECT_NEAR(Value(Name("ModAmount", 2 + kSources * 23)), 0.9f, 1e-5f);
    EXPECT_NEAR(Value(Name("ModAmount", 2 + kSources * 26)), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(Value(Name("ModAmount", 1 + kSources * 6)), 0.5f);
    EXPECT_FLOAT_EQ(Value("ModAmount400"), 0.5f);
    // The rebuilt matrix is no edit of the loaded preset.
    EXPECT_FALSE(Presets().GetEditedPreset().mModified);
}
} // namespace
#endif
