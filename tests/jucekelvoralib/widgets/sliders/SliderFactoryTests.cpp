// The slider factory: element names, views and kinds, the main parameter first, the names it
// records, and a failed build that leaves nothing behind.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/Catalogue/WidgetClasses.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/RecordingWidget.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include <typeinfo>

namespace SliderTest
{
using PlainKnob = JuceKelvoraLib::SliderComposer<JuceKelvoraLib::SoftKnob, JuceKelvoraLib::NoFeature,
                                                 JuceKelvoraLib::WithNoFeature>;

// What a kind's features need of a minimal element: attributes, then children.
template <class Kind>
struct SMinimalElement
{
    // Kinds without a specialization get this empty pair and are built from the parameter
    // attribute alone. A new kind whose features demand more needs its own specialization, or its
    // checks build an incomplete element.
    static std::pair<std::string, std::string> Parts() { return {"", ""}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::Fader>
{
    // The leading blank is required, because CheckPair appends this text directly behind the
    // closing quote of the attribute before it.
    static std::pair<std::string, std::string> Parts() { return {" fader-size=\"10\"", ""}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::Double>
{
    static std::pair<std::string, std::string> Parts()
    {
        // The title gives the extra parameter its role, while the name has to exist in the model.
        // A test that uses these parts must therefore create Q, and likewise R, S and H for the
        // children further down, before it builds.
        return {"", "<multiple_params param=\"Q\" title=\"secondary\"/>"};
    }
};
template <>
struct SMinimalElement<JuceKelvoraLib::GhostFader>
{
    static std::pair<std::string, std::string> Parts() { return {" fader-size=\"10\"", ""}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::Constrained>
{
    static std::pair<std::string, std::string> Parts()
    {
        // The same parameter Q serves as the upper limit here and as the secondary elsewhere,
        // which works because each element is built with the parts of one kind only.
        return {"", "<multiple_params param=\"Q\" title=\"constrain-upper\"/>"};
    }
};
template <>
struct SMinimalElement<JuceKelvoraLib::MouseUpNotifier>
{
    static std::pair<std::string, std::string> Parts()
    {
        return {"", "<multiple_params param=\"Q\" title=\"secondary\"/>"};
    }
};

// The modulation kinds need the amount, and those with a fader or a secondary theirs too.
constexpr const char* kAmountChild = "<multiple_params param=\"R\" title=\"mod-amount\"/>";
constexpr const char* kSecondaryChild = "<multiple_params param=\"Q\" title=\"secondary\"/>";
template <>
struct SMinimalElement<JuceKelvoraLib::Modulation>
{
    static std::pair<std::string, std::string> Parts() { return {"", kAmountChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::ModulationDiscretized>
{
    static std::pair<std::string, std::string> Parts() { return {"", kAmountChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::GhostModulation>
{
    static std::pair<std::string, std::string> Parts() { return {"", kAmountChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::DoubleAndModulation>
{
    static std::pair<std::string, std::string> Parts()
    {
        // The first piece is made a std::string because two character pointers cannot be joined
        // with a plus sign. The other combined children below start the same way for the same
        // reason.
        return {"", std::string(kAmountChild) + kSecondaryChild};
    }
};
template <>
struct SMinimalElement<JuceKelvoraLib::ModulationFader>
{
    static std::pair<std::string, std::string> Parts() { return {" fader-size=\"10\"", kAmountChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::DoubleModulationFader>
{
    static std::pair<std::string, std::string> Parts()
    {
        // This kind joins the needs of both families: the fader size as an attribute, the amount
        // and the secondary as children.
        return {" fader-size=\"10\"", std::string(kAmountChild) + kSecondaryChild};
    }
};

// The magnetic kinds need a zone, the switch kinds their switch parameter and the highlight
// kinds their region.
constexpr const char* kZoneChild = "<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\"/>";
constexpr const char* kSwitchChild = "<multiple_params param=\"S\" title=\"Switch\"/>";
// The parameter H behind this child carries a pair of floats, which the tests set with
// SetFloatData before they build a highlight kind.
constexpr const char* kRegionChild = "<multiple_params param=\"H\" title=\"highlighted-region\"/>";
template <>
struct SMinimalElement<JuceKelvoraLib::Magnetic>
{
    static std::pair<std::string, std::string> Parts() { return {"", kZoneChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::DoubleMagnetic>
{
    static std::pair<std::string, std::string> Parts() { return {"", std::string(kSecondaryChild) + kZoneChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::MagneticFader>
{
    static std::pair<std::string, std::string> Parts() { return {" fader-size=\"10\"", kZoneChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::MagneticModulation>
{
    static std::pair<std::string, std::string> Parts() { return {"", std::string(kAmountChild) + kZoneChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::Switch>
{
    static std::pair<std::string, std::string> Parts() { return {"", kSwitchChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::Highlight>
{
    static std::pair<std::string, std::string> Parts() { return {"", kRegionChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::ModulationHighlight>
{
    static std::pair<std::string, std::string> Parts() { return {"", std::string(kAmountChild) + kRegionChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::MagneticModulationHighlight>
{
    static std::pair<std::string, std::string> Parts()
    {
        // Amount, region and zone all go in as siblings, since this kind combines the three
        // features.
        return {"", std::string(kAmountChild) + kRegionChild + kZoneChild};
    }
};
template <>
struct SMinimalElement<JuceKelvoraLib::MagneticSwitch>
{
    static std::pair<std::string, std::string> Parts() { return {"", std::string(kSwitchChild) + kZoneChild}; }
};
template <>
struct SMinimalElement<JuceKelvoraLib::MagneticFaderSwitch>
{
    static std::pair<std::string, std::string> Parts()
    {
        return {" fader-size=\"10\"", std::string(kSwitchChild) + kZoneChild};
    }
};

// What a view needs of a minimal element: the image views their strip.
template <class View>
std::string MinimalViewAttributes()
{
    // Views that need nothing more use this general version. A view with a mandatory attribute
    // needs a specialization that, like the ones below, starts with a blank.
    return "";
}
template <>
std::string MinimalViewAttributes<JuceKelvoraLib::ImageSlider>()
{
    return " image=\"strip_2.png\"";
}
template <>
std::string MinimalViewAttributes<JuceKelvoraLib::ImageTextSlider>()
{
    return " image=\"strip_2.png\"";
}

// Builds sliders from element text and compares the resulting C++ type with the expected
// composition. The helpers are templates over view and kind, so the lists in the library drive the
// checks: CheckEveryKind walks the kinds for one view and CheckPair builds and compares a single
// combination. They create no parameters themselves; the calling test has to do that first.
class SliderFactory : public SliderFixture
{
public:
    void SetUp() override
    {
        // The base fixture is set up before the pictures are written, as the rest of this fixture
        // relies on it.
        SliderFixture::SetUp();
        WritePng("strip_21.png", 8, 8, juce::Colours::red);
        WritePng("strip_22.png", 8, 8, juce::Colours::blue);
    }

    // The view's minimal element with the kind's last "type" text builds exactly that
    // composition.
    template <class View, class Kind, class Composition>
    void CheckPair(const std::string& type)
    {
        // For a view named softknob, the type text "fader" and the Fader parts, the element
        // carries param="P", type="fader" and fader-size="10" and has no children. An empty type
        // text leaves the type attribute out altogether.
        const auto [attributes, children] = SMinimalElement<Kind>::Parts();
        const std::string element = std::string("<") + View::kElementName + " param=\"P\"" +
                                    (type.empty() ? std::string() : " type=\"" + type + "\"") + attributes +
                                    MinimalViewAttributes<View>() + ">" +
                                    children + "</" + View::kElementName + ">";
        auto slider = Build(element);
        EXPECT_NE(dynamic_cast<Composition*>(slider.get()), nullptr) << element;
        // The cast above would also accept a class derived from the composition. Comparing typeid
        // through a reference to the polymorphic object checks its dynamic type, so only the exact
        // composition passes.
        const auto& built = *slider;
        EXPECT_EQ(typeid(built), typeid(Composition)) << element;
    }

    template <class View>
    void CheckEveryKind()
    {
        // The kind list names its tags and features unqualified.
        using namespace JuceKelvoraLib;
// The macro is variadic because a kind comes with a comma-separated list of features, which is
// handed on unchanged as the remaining template arguments of SliderComposer. A kind may have
// several type texts; the last one is used.
#define VEXO_CHECK_KIND(Kind, ...)                                                                                \
    CheckPair<View, Kind, JuceKelvoraLib::SliderComposer<View, Kind, __VA_ARGS__>>(Kind::TypeTexts().back());
        VEXO_SLIDER_KINDS(VEXO_CHECK_KIND)
#undef VEXO_CHECK_KIND
    }
};

TEST_F(SliderFactory, EveryViewWithEveryKind)
{
    Param(1, "P", 0.5f);
    Param(2, "Q", 0.5f);
    Param(3, "R", 0.5f);
    Param(4, "S", 0.0f);
    SetFloatData(Param(5, "H", 0.0f), {-1.0f, -1.0f});
// The view list supplies two arguments per entry and only the first is needed here. Expanding it
// gives one CheckEveryKind call per view, so the test covers the full product of views and kinds,
// and a new entry in either list is checked without a change here.
#define VEXO_CHECK_VIEW(View, Accessor) CheckEveryKind<JuceKelvoraLib::View>();
    VEXO_SLIDER_VIEWS(VEXO_CHECK_VIEW)
#undef VEXO_CHECK_VIEW
    for (const char* view : {"softbar", "softimageknob", "slidingknob", "textslider", "imageslider", "imagetextslider"})
    {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It gives the strip to imageslider and imagetextslider but not to softimageknob,
        // which has "image" in the middle.
        const std::string strip = std::string(view).rfind("image", 0) == 0 ? " image=\"strip_2.png\"" : "";
        auto byName = Build(std::string("<") + view + " param=\"P\"" + strip + "/>");
        auto byAttribute = Build(std::string("<slider param=\"P\" view=\"") + view + "\"" + strip + "/>");
        const auto& namedSlider = *byName;
        const auto& attributedSlider = *byAttribute;
        // The two spellings must give the same class, yet the recorded name is that of the element
        // as written, which is why the name is checked on the first slider only.
        EXPECT_EQ(typeid(namedSlider), typeid(attributedSlider)) << view;
        EXPECT_EQ(byName->GetAttributesMap().GetName(), view);
    }
}

TEST_F(SliderFactory, EveryElementNameBuildsItsViewWithoutAPlaceholder)
{
    EXPECT_TRUE(JuceKelvoraLib::SliderElementNamesWithoutView().empty())
        << "a view that lands takes its name off this list";
    Param(1, "P", 0.5f);
    struct SCase
    {
        const char* mXml;
        const char* mElement;
    };
    const SCase cases[] = {
        {"<slider param=\"P\" view=\"imageslider\" type=\"fader\" fader-size=\"10\" image=\"strip_2.png\"/>",
         "slider"},
        {"<imagetextslider param=\"P\" image=\"strip_2.png\"/>", "imagetextslider"}};
    for (const SCase& each : cases)
    {
        // The arguments refer to the root of this document, so it is kept in scope until the
        // widget has been built and checked.
        const XmlNode xml(each.mXml);
        UI::SWidgetArgs args;
        args.mElement = xml.Root();
        args.mElementName = each.mElement;
        args.mComponentName = "Text";
        args.mShared = &mBuilder->Shared();
        args.mMidiAssignmentManager = &mLearnManager;
        // The factory function is called directly with arguments filled in by hand, not through
        // the fixture's Build. The first case also shows that the element name may be "slider"
        // while the view attribute selects the image view.
        std::unique_ptr<UI::SmartComponent> built(UI::CreateSliderView(args));
        EXPECT_EQ(dynamic_cast<UI::RecordingWidget*>(built.get()), nullptr) << each.mXml;
        // One cast serves both cases, so the image text view has to be derived from ImageSlider.
        EXPECT_NE(dynamic_cast<JuceKelvoraLib::ImageSlider*>(built.get()), nullptr) << each.mXml;
    }
    for (const UiTest::SLogLine& line : Logged())
        EXPECT_EQ(line.mText.find("Placeholder"), std::string::npos) << line.mText;
}

TEST_F(SliderFactory, EveryTypeOfTheLayoutBuildsAndNothingElseDoes)
{
    Param(1, "P", 0.5f);
    Param(2, "Q", 0.5f);
    Param(3, "R", 0.5f);
    Param(4, "S", 0.0f);
    // The upper limit lies above the 0.5 of the main parameter, so the constrained kind starts
    // within its bounds.
    Param(6, "U", 0.9f);
    SetFloatData(Param(5, "H", 0.0f), {-1.0f, -1.0f});
    // One element with what every kind's features ask for; each kind takes its own.
    const std::string children = std::string(kSecondaryChild) + kAmountChild + kSwitchChild + kRegionChild +
                                 "<multiple_params param=\"U\" title=\"constrain-upper\"/>" + kZoneChild;
    for (const char* type :
         {"", "slider", "fader", "double", "modulation", "feedback", "ghost", "ghostfader", "magnetic",
          "doublemagnetic", "magneticfader", "magneticmodulation", "hiddenandvarying", "mapped_sensitivity",
          "doubleandmod", "modfader", "doublemodfader", "constrained", "customreset", "switch", "discretized",
          "highlight", "modulationhighlight", "magneticmodulationhighlight", "mouseupnotifier", "magneticswitch",
          "magneticfaderswitch", "modulationdiscretized", "ghostmodulation"})
    {
        // The log keeps growing over the loop. Remembering its length confines the error check to
        // the lines written for this type.
        const size_t before = Logged().size();
        const std::string element = std::string("<softknob param=\"P\" type=\"") + type + "\" fader-size=\"10\">" +
                                    children + "</softknob>";
        // BuildError returns the text "built" on success and the message of the failure otherwise,
        // so one comparison covers both outcomes and shows the reason when it fails.
        EXPECT_EQ(BuildError(element), "built") << type;
        const std::vector<UiTest::SLogLine> lines = Logged();
        for (size_t at = before; at < lines.size(); ++at)
            EXPECT_NE(lines[at].mLevel, "error") << type << ": " << lines[at].mText;
    }
    EXPECT_EQ(BuildError("<softknob param=\"P\" type=\"nope\"/>"),
              "ISlider: slider unknown. view:'softknob', type='nope'");
    // These are near misses: wrong case, a hyphen, a plural and a kind used as an element name.
    // BuildSlider refuses them by returning false with a null result, unlike an unknown type,
    // which is reported with a message.
    for (const char* name : {"knob", "Slider", "soft-knob", "softknobs", "fader"})
    {
        const XmlNode xml(std::string("<") + name + " param=\"P\"/>");
        UI::SmartComponent* built = nullptr;
        EXPECT_FALSE(mBuilder->BuildSlider(built, xml.Root(), name, "K")) << name;
        EXPECT_EQ(built, nullptr) << name;
    }
    // Nothing built above is still alive, so a count other than zero means that a slider or a
    // failed build kept its controller.
    EXPECT_EQ(mModel.mLiveControllers, 0);
}

TEST_F(SliderFactory, ViewAndKindPickTheComposition)
{
    Param(1, "P", 0.5f);
    // An absent type equals "slider", and in the last element the name softknob wins over its view
    // attribute. All four must give the same composition.
    for (const char* element : {"<slider param=\"P\" view=\"softknob\"/>",
                                "<slider param=\"P\" view=\"softknob\" type=\"slider\"/>",
                                "<softknob param=\"P\"/>", "<softknob param=\"P\" view=\"slider\"/>"})
    {
        auto slider = Build(element);
        EXPECT_NE(dynamic_cast<PlainKnob*>(slider.get()), nullptr) << element;
    }
    auto plain = Build("<slider param=\"P\"/>");
    EXPECT_EQ(dynamic_cast<JuceKelvoraLib::SoftKnob*>(plain.get()), nullptr);
    EXPECT_EQ(plain->GetAttributesMap().GetName(), "slider");
}

TEST_F(SliderFactory, UnknownViewsAndKindsNameThemselves)
{
    Param(1, "P", 0.5f);
    // Type texts are case sensitive: "fader" is a known kind and "Fader" is not.
    EXPECT_EQ(BuildError("<softknob param=\"P\" type=\"Fader\"/>"),
              "ISlider: slider unknown. view:'softknob', type='Fader'");
    // Without a type only the view is reported. With one, as in the next check, the message names
    // the pair, even though the view alone is at fault.
    EXPECT_EQ(BuildError("<slider param=\"P\" view=\"knobby\"/>"), "ISlider: view unknown:'knobby'");
    EXPECT_EQ(BuildError("<slider param=\"P\" view=\"knobby\" type=\"fader\"/>"),
              "ISlider: slider unknown. view:'knobby', type='fader'");
    EXPECT_EQ(mModel.mLiveControllers, 0);
}

TEST_F(SliderFactory, MainParameterComesFirst)
{
    Param(1, "Main", 0.5f);
    Param(2, "Other", 0.5f);
    auto slider = Build("<softknob param=\"Main\"><multiple_params param=\"Other\"/></softknob>");
    ASSERT_EQ(slider->GetControlledParams().size(), 2u);
    // The index counts in the slider's own order, with the param attribute at 0 and the child
    // after it, while the result is the id in the model.
    EXPECT_EQ(slider->GetParamIdFromIdx(0), 1u);
    EXPECT_EQ(slider->GetParamIdFromIdx(1), 2u);
    // The argument is an id: with two entries the indices end at 1.
    EXPECT_EQ(slider->GetMidiAssignable(2).GetParent(), slider.get()) << "every entry's learn state is bound";
}

TEST_F(SliderFactory, RecordsTheNamesOfWhatItBuilt)
{
    Param(1, "P", 0.5f);
    // The flag has to be set before the build, as the names are recorded while the slider is made.
    // The slider itself is dropped at once and its names remain in the shared state.
    mBuilder->Shared().mRecordUsedComponents = true;
    Build("<softknob param=\"P\"/>");
    // This is a reference to the live set, so the last check sees the names added after the set is
    // cleared.
    const std::set<std::string>& used = mBuilder->Shared().mUsedComponents;
    EXPECT_EQ(used.count("ISlider"), 1u);
    EXPECT_EQ(used.count("softknob"), 1u) << "the view alone without a type";
    mBuilder->Shared().mUsedComponents.clear();
    Build("<slider param=\"P\" view=\"softknob\" type=\"slider\"/>");
    // With a type the recorded name is the type, an underscore and the view.
    EXPECT_EQ(used.count("slider_softknob"), 1u);
}

TEST_F(SliderFactory, AFailedViewAttributeLeavesNoTooltipEntryAndNoController)
{
    Param(1, "P", 0.5f);
    JuceKelvoraLib::MessageManager display("Message Manager");
    JuceKelvoraLib::ParamTooltipManager tooltips(&display);
    mBuilder->Shared().mParamTooltipManager = &tooltips;
    // The angle cannot be evaluated, so the build fails on an attribute of the view. The checks
    // that follow matter because an entry left in the tooltip manager would point to a slider that
    // no longer exists.
    EXPECT_NE(BuildError("<softknob param=\"P\" angle=\"2 $\"/>"), "built");
    EXPECT_EQ(tooltips.GetRegisteredCount(), 0u);
    EXPECT_EQ(mModel.mLiveControllers, 0);

    auto knob = Build("<softknob param=\"P\"/>");
    EXPECT_TRUE(tooltips.IsRegistered(knob.get())) << "a built knob is registered";
    // The knob goes while its tooltip manager is still alive. The shared pointer is then cleared
    // because the builder belongs to the fixture and outlives this local manager.
    knob.reset();
    mBuilder->Shared().mParamTooltipManager = nullptr;
}
} // namespace SliderTest
