// Whether a registered slider's tooltip shows as a popup: on for every view but the text
// slider, whose text is the value already, unless "param-tooltip-popup" says otherwise; an
// unregistered slider keeps what its view gives.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

namespace SliderTest
{
namespace TooltipPopup
{
// The manager is a member here and reaches the builder only when a test points Shared() at it, so
// a slider built before that finds no manager to register with.
class SliderTooltipPopup : public SliderFixture
{
protected:
    void SetUp() override
    {
        SliderFixture::SetUp();
        Param(1, "P", 0.5f);
        WritePng("strip_21.png", 8, 8, juce::Colours::red);
        WritePng("strip_22.png", 8, 8, juce::Colours::blue);
    }
    // The shared state holds a plain pointer to mTooltips, which is destroyed before the members
    // of the base fixture, so it is cleared while both still exist.
    void TearDown() override
    {
        mBuilder->Shared().mParamTooltipManager = nullptr;
        SliderFixture::TearDown();
    }

    static std::string Element(const std::string& view, const std::string& attributes)
    {
        const bool strip = view == "imageslider" || view == "imagetextslider";
        return "<" + view + " param=\"P\"" + (strip ? " image=\"strip_2.png\"" : "") + attributes + "/>";
    }

    // Declared before mTooltips, which is given its address, and so destroyed after it.
    JuceKelvoraLib::MessageManager mDisplay{"Message Manager"};
    JuceKelvoraLib::ParamTooltipManager mTooltips{&mDisplay};
};

TEST_F(SliderTooltipPopup, OnForEveryViewButTheTextSliderUnlessTheLayoutSays)
{
    struct SCase
    {
        const char* mAttributes;
        bool mPopup;
        bool mTextPopup;
    };
    // The text slider is judged by the third field and the other views by the second; with no
    // attribute that gives false for the text slider and true for the rest.
    const SCase registered[] = {{"", true, false},
                                {" param-tooltip-popup=\"0\"", false, false},
                                {" param-tooltip-popup=\"1\"", true, true}};
    mBuilder->Shared().mParamTooltipManager = &mTooltips;
    for (const char* view : kViewNames)
    {
        const bool text = std::string(view) == "textslider";
        for (const SCase& each : registered)
        {
            auto slider = Build(Element(view, each.mAttributes));
            EXPECT_EQ(slider->mTooltipPopup, text ? each.mTextPopup : each.mPopup) << view << each.mAttributes;
            EXPECT_TRUE(mTooltips.IsRegistered(slider.get())) << view;
        }
        // Not registered, so the "1" must have no effect. Only the text slider can show this, as
        // its popup would otherwise turn on.
        auto silent = Build(Element(view, " param-tooltip=\"0\" param-tooltip-popup=\"1\""));
        EXPECT_EQ(silent->mTooltipPopup, !text) << view << ": as constructed";
        EXPECT_FALSE(mTooltips.IsRegistered(silent.get())) << view;
    }

    // Without a manager the "0" must be ignored too; here the other views show it by staying on.
    mBuilder->Shared().mParamTooltipManager = nullptr;
    for (const char* view : kViewNames)
    {
        auto slider = Build(Element(view, " param-tooltip-popup=\"0\""));
        EXPECT_EQ(slider->mTooltipPopup, std::string(view) != "textslider") << view << ": no manager";
    }
    // The sliders of both loops are gone by now, so a count above zero would mean that one stayed
    // registered after its destruction.
    EXPECT_EQ(mTooltips.GetRegisteredCount(), 0u);
}

TEST_F(SliderTooltipPopup, EnteringARegisteredKnobPreparesThePopupAndATextSliderNot)
{
    mBuilder->Shared().mParamTooltipManager = &mTooltips;
    mDisplay.mPopupActive = true;
    for (const auto& [view, shown] : {std::pair<const char*, bool>{"slidingknob", true}, {"textslider", false}})
    {
        // Starts as the opposite of the expected result, so a mouseEnter that leaves the flag
        // alone fails for both views.
        mDisplay.mPopupShown = !shown;
        auto slider = Build(Element(view, ""));
        slider->mouseEnter(Event(*slider, 5, 5, 0));
        EXPECT_EQ(mDisplay.mPopupShown, shown) << view;
        slider->mouseExit(Event(*slider, 5, 5, 0));
    }
}
} // namespace TooltipPopup
} // namespace SliderTest
