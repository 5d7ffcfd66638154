// A matrix line on an internal parameter of the real controller: its value carries all 24
// columns, which a host parameter's normalised range could not.
#include "ControllerParametersTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/widgets/selectors/MatrixLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace ControllerTest;

namespace
{
// The controller's own parameter controllers, for a line made without a layout.
class ControllerGenerator : public JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    // Keeps only a reference, so the controller must outlive the generator and the line made with
    // it.
    explicit ControllerGenerator(ParamsController& controller) : mController(controller) {}
    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t paramId, JuceKelvoraLib::DeclarativeUI::SmartComponent* owner,
        JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override
    {
        return mController.CreateParameterController(paramId, owner, view);
    }
    // The line stays on one parameter throughout the test, so there is nothing to rebind.
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }

private:
    ParamsController& mController;
};

class ControllerMatrixLineTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        LoaderTest::SDescription description;
        description.mVst = LoaderTest::kMandatoryControllers;
        description.mInternal = "<param name=\"Routing\" defaultvalnorm=\"0\"/>";
        ASSERT_NO_FATAL_FAILURE(Build(description, "matrix-routing.xml"));
        mController->SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
        mController->mInitialized = true;
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at a fatal failure, so the controller may not
        // exist yet.
        if (mController != nullptr)
            mController->mInitialized = false;
        ParametersFixture::TearDown();
    }

    // As a fixture member, JUCE's GUI set-up exists before SetUp starts and lasts until TearDown
    // has ended.
    juce::ScopedJuceInitialiser_GUI mGui;
};
} // namespace

TEST_F(ControllerMatrixLineTest, AnInternalParameterKeepsAllTwentyFourColumns)
{
    // The parameter is declared in the internal description only, so its value isn't held to a
    // host parameter's 0 to 1.
    const uint32_t routing = IdOf("Routing");
    ControllerGenerator generator(*mController);
    {
        JuceKelvoraLib::MatrixLine line("Routing line", &generator, routing, 0xFFFFFFu, 24, false);
        // 480 pixels over 24 columns give the spacing of 20 that the click positions below rely
        // on.
        line.setBounds(0, 0, 480, 20);
        line.LayoutChildren();
        ASSERT_FLOAT_EQ(line.GetColumnSpacing(), 20.0f);
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        for (int column = 0; column < 24; ++column)
        {
            // Five pixels into each column: column 0 is hit at x = 5, column 23 at x = 465.
            const juce::Point<float> at(static_cast<float>(20 * column + 5), 10.0f);
            line.mouseDown(juce::MouseEvent(source, at, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &line, &line, juce::Time(), at,
                                            juce::Time(), 1, false));
        }
        // With all 24 columns on, the value is 2^24 - 1 = 16777215. A float holds every whole
        // number up to 2^24 exactly, so the comparison needs no tolerance.
        EXPECT_EQ(line.GetParamController(routing)->GetValue(), 16777215.0f);
    }
    // The line is destroyed by now, so this value comes from the controller's parameter and not
    // from the widget.
    EXPECT_EQ(ValueOf("Routing"), 16777215.0f);
}
