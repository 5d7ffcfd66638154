// The header's message line in the product while the pointer rests on a control that has a
// help text of its own and a parameter: the FFT button of the output and the MIDI controller
// choice. The line shows one text, the parameter's value with the help, however often the
// tooltip managers refresh it.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include <gtest/gtest.h>

#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

class ProductTooltipLineTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithBuiltLayout(); }

    static juce::MouseEvent PointerOn(juce::Component& component)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::Point<float> at(2.0f, 2.0f);
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(), 0.0f,
                                0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, at, now, 1, false);
    }
};

TEST_F(ProductTooltipLineTest, AControlWithHelpAndAParameterShowsOneSteadyTextOfBoth)
{
    JuceKelvoraLib::MessageManager* messages = mBuilder->GetMessageManager();
    ASSERT_NE(messages, nullptr);
    JuceKelvoraLib::ParamTooltipManager* params = mBuilder->GetParamTooltipManager();
    JuceKelvoraLib::TextTooltipManager* texts = mBuilder->GetTextTooltipManager();
    ASSERT_NE(params, nullptr);
    ASSERT_NE(texts, nullptr);
    const struct
    {
        const char* mControl;
        const char* mParameter;
    } controls[] = {{"OutputView", "Output View"}, {"MidiControllerChoice", "MIDI Controller"}};
    for (const auto& control : controls)
    {
        SCOPED_TRACE(control.mControl);
        SmartComponent* component = mBuilder->FindComponent(control.mControl);
        ASSERT_NE(component, nullptr);
        const std::string help = component->GetTooltipText();
        ASSERT_FALSE(help.empty());

        component->mouseEnter(PointerOn(*component));
        const std::string shown = messages->GetNotification().GetText();
        EXPECT_EQ(shown.rfind(std::string(control.mParameter) + ": ", 0), 0u) << shown << ": the value first";
        EXPECT_NE(shown.find(help), std::string::npos) << shown << ": the help beside it";
        // Each manager's 50 ms refresh, in turn.
        for (int refresh = 0; refresh < 6; ++refresh)
        {
            if (refresh % 2 == 0)
                params->timerCallback();
            else
                texts->timerCallback();
            EXPECT_EQ(messages->GetNotification().GetText(), shown) << "refresh " << refresh;
        }
        component->mouseExit(PointerOn(*component));
    }
}
} // namespace
#endif
