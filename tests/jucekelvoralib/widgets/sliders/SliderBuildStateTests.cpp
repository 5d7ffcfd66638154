// What a slider shows straight from the factory, on every view: the view its style names, the
// switch, feedback and modulation state of its bound parameters before the first paint, and
// none of it a write or an edit.

#include "ImageStripTestSupport.h"

#include "jucekelvoralib/src/widgets/sliders/ModulationManagerDest.h"

#include <typeinfo>

namespace SliderTest
{
namespace BuildState
{
using JuceKelvoraLib::WithFeedback;
using JuceKelvoraLib::WithSwitch;

// These ids are both the keys into mModel.mParams and what a slider is notified with, so a test
// can change one parameter and announce exactly that one.
constexpr uint32_t kMain = 1;
constexpr uint32_t kSwitch = 2;
constexpr uint32_t kAssigned = 3;
constexpr uint32_t kFeedback = 4;
constexpr uint32_t kAmount = 5;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class SliderBuildState : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        // The pictures are written before a test builds, so elements can name them. The switch
        // picture is plain opaque green, so a kGreen pixel in a snapshot tells that it was drawn.
        WriteStrip("strip_4", 1, 4, 8, 8);
        WritePng("switch.png", 4, 4, juce::Colour(kGreen));
    }

    // The element of that view and kind; the image views get their strip.
    static std::string Element(const std::string& view, const std::string& type, const std::string& attributes,
                               const std::string& children)
    {
        // A view with "image" in its name gets the strip, apart from "softimageknob". So
        // "imageslider" gets it and "softknob" does not. The strip and the attributes are joined
        // straight onto the text before them and need their own leading space.
        const std::string strip = view.find("image") != std::string::npos && view != "softimageknob"
                                      ? " image=\"strip_4.png\""
                                      : "";
        return "<" + view + " param=\"P\" type=\"" + type + "\"" + strip + attributes + ">" + children + "</" + view +
               ">";
    }

    // Built and painted once; neither the build nor the paint writes or opens an edit.
    std::unique_ptr<ISlider> BuildQuiet(const std::string& element, juce::Image* painted = nullptr)
    {
        // Clearing here, after the caller has set up its parameters, makes the journal cover the
        // build and the first paint and nothing earlier.
        mModel.mJournal.clear();
        auto slider = Build(element);
        const juce::Image image = SnapshotOf(*slider);
        if (painted != nullptr)
            *painted = image;
        // rfind with position 0 matches just at the start of the line. A line such as "set 1 0" or
        // "begin 1" therefore fails, and other lines are let through.
        for (const std::string& line : mModel.mJournal)
            EXPECT_TRUE(line.rfind("set", 0) != 0 && line.rfind("begin", 0) != 0) << element << ": " << line;
        return slider;
    }

    void Announce(ISlider& slider, uint32_t id, float value)
    {
        // The value is stored before the notification, since the slider is told the id and has to
        // read the value itself.
        mModel.mParams[id].mValue = value;
        slider.OnParamValueChanged(id);
    }

    static bool HasPixel(const juce::Image& image, uint32_t argb)
    {
        // The match is exact on all four channels, so a pixel blended at an antialiased edge does
        // not count as the colour.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getARGB() == argb)
                    return true;
        return false;
    }

    static void ExpectSwitchImage(const juce::Image& image, const std::string& where)
    {
        const int w = image.getWidth();
        const int h = image.getHeight();
        // The points lie near two opposite corners and in the middle: (3,3), (60,60) and (116,116)
        // for a 120 by 120 image. The switch picture is 4 by 4, so green at all three means it was
        // stretched over the view.
        for (const auto& [x, y] : {std::pair<int, int>{3, 3}, {w / 2, h / 2}, {w - 4, h - 4}})
            EXPECT_EQ(image.getPixelAt(x, y).getARGB(), kGreen) << where << " at " << x << "," << y;
    }
};

TEST_F(SliderBuildState, TheViewComesFromTheElementOrItsStyleOnSliderElementsOnly)
{
    Param(kMain, "P", 0.5f);
    // The style map below keeps raw pointers to the roots of these nodes, so the nodes have to
    // outlive the builds that look the styles up.
    const XmlNode bar("<style view=\"softbar\"/>");
    const XmlNode knob("<style view=\"softknob\"/>");
    mBuilder->Shared().mPredefinedStyles["bar"] = const_cast<XmlTools::Node*>(bar.Root());
    mBuilder->Shared().mPredefinedStyles["knob"] = const_cast<XmlTools::Node*>(knob.Root());
    using BarFader = JuceKelvoraLib::SliderComposer<JuceKelvoraLib::SoftBar, JuceKelvoraLib::Fader,
                                                    JuceKelvoraLib::WithFader>;
    using PlainSlider = JuceKelvoraLib::SliderComposer<ISlider, JuceKelvoraLib::Fader, JuceKelvoraLib::WithFader>;
    auto styled = Build("<slider param=\"P\" predefined-style=\"bar\" type=\"fader\" fader-size=\"10\"/>");
    // typeid on a reference to a polymorphic object gives its dynamic type. The comparison
    // therefore asks for exactly this composition, where a dynamic_cast would also accept a class
    // derived from it.
    const auto& styledSlider = *styled;
    EXPECT_EQ(typeid(styledSlider), typeid(BarFader));
    // With both present, the "view" of the element wins over the "view" of its style, so the plain
    // slider is built and not the bar.
    auto own = Build("<slider param=\"P\" predefined-style=\"bar\" view=\"slider\" type=\"fader\" fader-size=\"10\"/>");
    const auto& ownSlider = *own;
    EXPECT_EQ(typeid(ownSlider), typeid(PlainSlider)) << "the element's own view first";
    // An element that already names a view keeps it. The style asks for a knob here and a bar is
    // still built.
    auto named = Build("<softbar param=\"P\" predefined-style=\"knob\"/>");
    EXPECT_NE(dynamic_cast<JuceKelvoraLib::SoftBar*>(named.get()), nullptr) << "only \"slider\" reads a view";

    // The constant is registered before the build, which has to replace KNOBVIEW by "softknob"
    // before it can choose the view.
    mBuilder->Shared().mStringConstants["KNOBVIEW"] = "softknob";
    const XmlNode constant("<style view=\"KNOBVIEW\"/>");
    mBuilder->Shared().mPredefinedStyles["constant"] = const_cast<XmlTools::Node*>(constant.Root());
    auto resolved = Build("<slider param=\"P\" predefined-style=\"constant\"/>");
    EXPECT_NE(dynamic_cast<JuceKelvoraLib::SoftKnob*>(resolved.get()), nullptr) << "constants resolved";
}

TEST_F(SliderBuildState, ASwitchShowsItsStateFromTheStartWithoutMovingTheValue)
{
    const std::string child = "<multiple_params param=\"S\" title=\"Switch\"/>";
    const std::string zone = "<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\"/>";
    for (const char* view : kViewNames)
    {
        // At 0.4 a build that moved P to 0 would be noticed. At 0 it would not, but the switch
        // still has to show as on.
        for (float main : {0.0f, 0.4f})
        {
            Param(kMain, "P", main);
            Param(kSwitch, "S", 1.0f);
            juce::Image image;
            auto slider = BuildQuiet(Element(view, "switch", " switch-img=\"switch.png\"", child), &image);
            const std::string where = std::string(view) + " P " + Text(main);
            EXPECT_TRUE(dynamic_cast<WithSwitch&>(*slider).IsSwitchOn()) << where;
            EXPECT_EQ(slider->GetMainDisplayState(), 1) << where;
            ExpectSwitchImage(image, where);
            // The switch is on while P keeps its stored value: the build takes over the state
            // without a write.
            EXPECT_EQ(mModel.mParams[kMain].mValue, main) << where << ": stored as it was";

            // S is announced with the value it already has. That is enough to move P to 0, so the
            // move depends on the notification and not on a change of S.
            Announce(*slider, kSwitch, 1.0f);
            EXPECT_EQ(mModel.mParams[kMain].mValue, 0.0f) << where << ": the next notification parks it";
            EXPECT_EQ(slider->GetMainDisplayState(), 1) << where;
            ExpectSwitchImage(SnapshotOf(*slider), where + " after the notification");
        }

        // With S at 0 the display state is 0 and no pixel is green. Announcing the same 0 again
        // must not alter that.
        Param(kMain, "P", 0.0f);
        Param(kSwitch, "S", 0.0f);
        juce::Image off;
        auto slider = BuildQuiet(Element(view, "switch", " switch-img=\"switch.png\"", child), &off);
        EXPECT_FALSE(dynamic_cast<WithSwitch&>(*slider).IsSwitchOn()) << view;
        EXPECT_EQ(slider->GetMainDisplayState(), 0) << view;
        EXPECT_FALSE(HasPixel(off, kGreen)) << view;
        Announce(*slider, kSwitch, 0.0f);
        EXPECT_EQ(slider->GetMainDisplayState(), 0) << view;

        // The same checks for a kind that also has a thumb. The switch picture has to cover the
        // thumb, so the sampled points must still be pure green.
        Param(kSwitch, "S", 1.0f);
        juce::Image fader;
        auto withFader = BuildQuiet(
            Element(view, "magneticfaderswitch", " fader-size=\"10\" switch-img=\"switch.png\"", child + zone), &fader);
        EXPECT_EQ(withFader->GetMainDisplayState(), 1) << view;
        ExpectSwitchImage(fader, std::string(view) + " over the thumb");
    }
}

TEST_F(SliderBuildState, FeedbackAndModulationShowTheirStateFromTheStart)
{
    const std::string feedback = "<multiple_params param=\"F\" title=\"feedback\"/>";
    const std::string assigned = "<multiple_params param=\"A\" title=\"assigned\"/>";
    const std::string amount = "<multiple_params param=\"R\" title=\"mod-amount\"/>";
    const std::string hide = " feedback-hide-main-param=\"1\"";
    const std::string blue = " feedback-color=\"FF0000FF\"";
    for (const char* view : kViewNames)
    {
        Param(kMain, "P", 0.8f);
        Param(kFeedback, "F", 0.5f);
        Param(kAmount, "R", 0.5f);

        // With "assigned" at 0 the feedback is hidden from the first paint. The blue colour is set
        // on this element so that one blue pixel would reveal a marker.
        Param(kAssigned, "A", 0.0f);
        juce::Image hidden;
        auto unassigned = BuildQuiet(Element(view, "feedback", blue, feedback + assigned), &hidden);
        EXPECT_FALSE(dynamic_cast<WithFeedback&>(*unassigned).IsFeedbackShown()) << view;
        EXPECT_FALSE(HasPixel(hidden, kBlue)) << view << ": no marker";
        EXPECT_EQ(unassigned->GetMainDisplayState(), 0) << view;
        // Repeating the value that was there at the build must give the same result, so the build
        // and the notification agree on the state.
        Announce(*unassigned, kAssigned, 0.0f);
        EXPECT_FALSE(dynamic_cast<WithFeedback&>(*unassigned).IsFeedbackShown()) << view;
        EXPECT_EQ(unassigned->GetMainDisplayState(), 0) << view;

        // With "assigned" at 1 and the main parameter hidden, the display state is 2 right after
        // the build, and it stays 2 after the notification.
        Param(kAssigned, "A", 1.0f);
        auto shown = BuildQuiet(Element(view, "feedback", hide, feedback + assigned));
        EXPECT_EQ(shown->GetMainDisplayState(), 2) << view;
        Announce(*shown, kAssigned, 1.0f);
        EXPECT_EQ(shown->GetMainDisplayState(), 2) << view;

        // Without an "assigned" parameter nothing can switch the feedback off, so it counts as
        // shown.
        auto always = BuildQuiet(Element(view, "feedback", hide, feedback));
        EXPECT_EQ(always->GetMainDisplayState(), 2) << view << ": no \"assigned\"";

        // The modulation kind starts like the feedback kind and then follows "assigned" down to 0.
        auto modulation = BuildQuiet(Element(view, "modulation", hide, feedback + assigned + amount));
        EXPECT_EQ(modulation->GetMainDisplayState(), 2) << view;
        Announce(*modulation, kAssigned, 1.0f);
        EXPECT_EQ(modulation->GetMainDisplayState(), 2) << view;
        Announce(*modulation, kAssigned, 0.0f);
        EXPECT_EQ(modulation->GetMainDisplayState(), 0) << view;
        // "assigned" is still 0 here. Telling the slider that it has modulation is enough by
        // itself to bring state 2 back.
        dynamic_cast<JuceKelvoraLib::ModulationManagerDest&>(*modulation).SetHasModulation(true);
        EXPECT_EQ(modulation->GetMainDisplayState(), 2) << view;
    }
}

// While the feedback shows, the hidden main value leaves the arc its colour.
TEST_F(SliderBuildState, AHiddenMainValueLeavesNoArc)
{
    // P at 0.8 would draw its arc across 0.4, the point sampled below, while F at 0 keeps the
    // feedback value away from that point.
    Param(kMain, "P", 0.8f);
    Param(kFeedback, "F", 0.0f);
    Param(kAssigned, "A", 1.0f);
    juce::Image image;
    auto knob = BuildQuiet("<softknob param=\"P\" type=\"feedback\" bg-color=\"FF808080\" fg-color=\"FFFF0000\" "
                           "feedback-color=\"FF0000FF\" feedback-hide-main-param=\"1\">"
                           "<multiple_params param=\"F\" title=\"feedback\"/>"
                           "<multiple_params param=\"A\" title=\"assigned\"/></softknob>",
                           &image);
    const float theta = dynamic_cast<JuceKelvoraLib::SoftKnob&>(*knob).AngleOf(0.4f);
    // The angle runs clockwise from the top, and y grows downwards, hence plus sine for x and
    // minus cosine for y. With a width of 120, r is 48, and an angle of 0 would give the point
    // (60, 12).
    const float r = 0.8f * static_cast<float>(knob->getWidth()) / 2.0f;
    const juce::Point<int> at(static_cast<int>(std::lround(60.0f + r * std::sin(theta))),
                              static_cast<int>(std::lround(60.0f - r * std::cos(theta))));
    EXPECT_NE(image.getPixelAt(at.x, at.y).getARGB(), 0xFFFF0000u) << "no value arc at 0.4";

    // This second half gives the first its meaning: the same pixel turns red once "assigned" falls
    // to 0, so the sampled point really lies on the value arc.
    Announce(*knob, kAssigned, 0.0f);
    const juce::Image shown = SnapshotOf(*knob);
    EXPECT_EQ(shown.getPixelAt(at.x, at.y).getARGB(), 0xFFFF0000u) << "the arc is back once the feedback hides";
}
} // namespace BuildState
} // namespace SliderTest
