// The mouse chain on the real views: every hook, then the view's own step (a text slider's
// arming, a knob centre's id), see each event, and a consumed one is the slider's no more; a
// consuming hook's id stands; drag answers of NaN or -1 are no answer.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"
#include "jucekelvoralib/src/widgets/sliders/TextSlider.h"

#include <cmath>
#include <limits>

namespace SliderTest
{
namespace MouseChain
{
using JuceKelvoraLib::ISliderAttribute;

// Redirects the id (7 unless told), never consumes, answers every delta with NaN.
class RedirectFeature : public JuceKelvoraLib::SliderFeature
{
public:
    bool HandleMouseEvent(int, const juce::MouseEvent&, uint32_t& id)
    {
        id = mRedirect;
        return false;
    }
    std::pair<float, bool> ApplyDragDelta(uint32_t, float, float) { return mDelta; }

    uint32_t mRedirect = 7;
    std::pair<float, bool> mDelta{std::numeric_limits<float>::quiet_NaN(), false};
};

// Consumes a press when told to; answers every delta with (0.3, true) unless told otherwise.
class ConsumeFeature : public JuceKelvoraLib::SliderFeature
{
public:
    bool HandleMouseEvent(int kind, const juce::MouseEvent&, uint32_t&)
    {
        return mConsume && kind == ISlider::kMouseDown;
    }
    std::pair<float, bool> ApplyDragDelta(uint32_t, float, float) { return mDelta; }

    bool mConsume = false;
    std::pair<float, bool> mDelta{0.3f, true};
};

// Records every mouse call it gets; no answer to deltas.
class RecordFeature : public JuceKelvoraLib::SliderFeature
{
public:
    bool HandleMouseEvent(int kind, const juce::MouseEvent&, uint32_t&)
    {
        mCalls.push_back(kind);
        return false;
    }
    std::pair<float, bool> ApplyDragDelta(uint32_t, float, float) { return mDelta; }

    std::vector<int> mCalls;
    std::pair<float, bool> mDelta{-1.0f, false};
};

struct ChainKind
{
    static const std::string& XmlName()
    {
        static const std::string name = "chain";
        return name;
    }
    static std::vector<std::string> TypeTexts() { return {"chain"}; }
};
using ChainRow = JuceKelvoraLib::SliderKind<ChainKind, RedirectFeature, ConsumeFeature, RecordFeature>;

class SliderMouseChain : public SliderFixture
{
protected:
    void SetUp() override
    {
        SliderFixture::SetUp();
        Param(1, "P", 0.5f);
        Param(2, "Q", 0.25f);
        Param(7, "R", 0.75f);
    }

    // The toy kind on that view, made in the factory's order; ids P, Q and R.
    template <class View>
    std::unique_ptr<ISlider> BuildChain(const std::string& attributes = "")
    {
        const std::string element = std::string("<") + View::kElementName + " x=\"0\" y=\"0\" w=\"120\" h=\"120\"" +
                                    attributes + "/>";
        const XmlNode xml(element);
        UI::SShared& shared = mBuilder->Shared();
        ISliderAttribute sliderAttributes;
        ISlider::SetAttributes(xml.Root(), shared, sliderAttributes);
        const JuceKelvoraLib::SSliderKindEntry entry =
            JuceKelvoraLib::MakeSliderKindEntry<View>(static_cast<ChainRow*>(nullptr));
        std::unique_ptr<ISlider> slider = entry.mCreate("K", sliderAttributes, mBuilder.get(), {1, 2, 7});
        slider->SetSpecificAttributes(xml.Root(), shared);
        entry.mSetFeaturesAttributes(*slider, xml.Root(), "K", shared, JuceKelvoraLib::SParameterAttribute());
        UI::SmartComponent::GetSmartComponentAttribute(xml.Root(), *slider, shared);
        slider->setBounds(0, 0, 120, 120);
        slider->UpdateAfterChildrenLoading();
        slider->SetPointerPort(&mPort);
        return slider;
    }

    static RedirectFeature& Redirect(ISlider& slider) { return dynamic_cast<RedirectFeature&>(slider); }
    static ConsumeFeature& Consume(ISlider& slider) { return dynamic_cast<ConsumeFeature&>(slider); }
    static RecordFeature& Record(ISlider& slider) { return dynamic_cast<RecordFeature&>(slider); }

    bool Begun() const
    {
        return std::any_of(mModel.mJournal.begin(), mModel.mJournal.end(),
                           [](const std::string& line) { return line.rfind("begin", 0) == 0; });
    }

    template <class View>
    void CheckPress(bool consume)
    {
        const char* view = View::kElementName;
        auto slider = BuildChain<View>(" text-color=\"FF00FF00\" text-display=\"0\"");
        Consume(*slider).mConsume = consume;
        mModel.mJournal.clear();
        uint32_t id = 1;
        EXPECT_EQ(slider->HandleMouseEvent(ISlider::kMouseDown, Event(*slider, 10, 10), id), consume) << view;
        EXPECT_EQ(Record(*slider).mCalls, std::vector<int>{ISlider::kMouseDown}) << view << ": the hook after a consumer";
        EXPECT_EQ(id, 7u) << view;

        if (auto* text = dynamic_cast<JuceKelvoraLib::TextSlider*>(slider.get()))
        {
            EXPECT_TRUE(text->IsArmed()) << view;
            // The corner mark of the top left corner, in the text colour.
            const juce::Colour mark =
                slider->createComponentSnapshot(slider->getLocalBounds(), true, 1.0f).getPixelAt(3, 0);
            EXPECT_GT(mark.getAlpha(), 0) << view;
            EXPECT_GT(mark.getGreen(), 0) << view;
        }
        if (consume)
        {
            slider->mouseDown(Event(*slider, 10, 10, kLeft, 10, 10));
            EXPECT_FALSE(Begun()) << view << ": a consumed press opens no edit";
            slider->mouseUp(Event(*slider, 10, 10, kLeft, 10, 10));
        }
    }
};

// A consumed press still reaches the later hooks and the view (a text slider is armed for
// the keyboard), but opens no edit of the slider's own.
TEST_F(SliderMouseChain, APressReachesEveryHookAndTheViewAndAConsumedOneOpensNoEdit)
{
    for (bool consume : {true, false})
    {
        CheckPress<ISlider>(consume);
        CheckPress<JuceKelvoraLib::SoftBar>(consume);
        CheckPress<JuceKelvoraLib::SoftKnob>(consume);
        CheckPress<JuceKelvoraLib::SoftImageKnob>(consume);
        CheckPress<JuceKelvoraLib::TextSlider>(consume);
    }
}

// With a centre the knob gives a press on it to the current parameter, unless a hook that
// intercepts the centre consumed it with an id of its own.
TEST_F(SliderMouseChain, AConsumingHookKeepsItsIdOnAKnobCentre)
{
    const std::string centre = " center-color=\"FFFFFFFF\" features-intercept-center=\"1\"";
    auto check = [&](auto* viewTag) {
        using View = std::remove_pointer_t<decltype(viewTag)>;
        for (bool consume : {true, false})
        {
            auto slider = BuildChain<View>(centre);
            Redirect(*slider).mRedirect = slider->GetParamIdFromIdx(1);
            Consume(*slider).mConsume = consume;
            slider->mouseMove(Event(*slider, 60, 60, 0));
            uint32_t id = slider->GetCurrentParamId();
            EXPECT_EQ(slider->HandleMouseEvent(ISlider::kMouseDown, Event(*slider, 60, 60), id), consume)
                << View::kElementName;
            EXPECT_EQ(id, consume ? 2u : 1u) << View::kElementName << (consume ? " consumed" : " declined");
        }
    };
    check(static_cast<JuceKelvoraLib::SoftKnob*>(nullptr));
    check(static_cast<JuceKelvoraLib::SoftImageKnob*>(nullptr));
}

TEST_F(SliderMouseChain, NaNAndMinusOneAreNoAnswer)
{
    auto slider = BuildChain<JuceKelvoraLib::SoftKnob>();
    EXPECT_EQ(slider->ApplyDragDelta(1, 0.4f, 0.1f), (std::pair<float, bool>{0.3f, true})) << "NaN, then (0.3, true)";

    Consume(*slider).mDelta = {std::numeric_limits<float>::quiet_NaN(), true};
    Record(*slider).mDelta = {-1.0f, true};
    const auto [position, reanchor] = slider->ApplyDragDelta(1, 0.4f, 0.1f);
    EXPECT_FLOAT_EQ(position, 0.5f) << "start + delta";
    EXPECT_FALSE(reanchor);

    // Through a drag: the value follows the mouse instead of jumping to an end.
    Redirect(*slider).mRedirect = 1;
    DragVertically(*slider, 60, {50});
    const std::vector<float> writes = mModel.Writes(1);
    ASSERT_FALSE(writes.empty());
    EXPECT_GT(writes.back(), 0.5f);
    EXPECT_LT(writes.back(), 1.0f);
}
} // namespace MouseChain

namespace MouseChainHighlight
{
constexpr uint32_t kMain = 1;
constexpr uint32_t kRegion = 2;
constexpr uint32_t kEdit = 3;

class TextSliderHighlight : public SliderFixture
{
};

// The region's own hook consumes the press while it may be edited: the one edit is the
// region's, while the text slider, which sees every press, is armed for the keyboard as ever.
TEST_F(TextSliderHighlight, AnEditableRegionTakesThePressFromTheText)
{
    for (float edit : {1.0f, 0.0f})
    {
        Param(kMain, "P", 0.4f);
        SetFloatData(Param(kRegion, "H"), {0.2f, 0.6f});
        Param(kEdit, "E", edit);
        auto built = Build("<textslider param=\"P\" type=\"highlight\">"
                           "<multiple_params param=\"H\" title=\"highlighted-region\"/>"
                           "<multiple_params param=\"E\" title=\"highlight-edit\"/></textslider>",
                           88, 18);
        auto& slider = dynamic_cast<JuceKelvoraLib::TextSlider&>(*built);
        const int listeners = JuceKelvoraLib::TextSlider::DesktopListenerCount();
        mModel.mJournal.clear();
        const bool consumed = edit > 0.5f;
        slider.mouseDown(Event(slider, 5, 5, kLeft, 5, 5));
        EXPECT_TRUE(slider.IsArmed()) << edit;
        EXPECT_EQ(JuceKelvoraLib::TextSlider::DesktopListenerCount(), listeners + 1) << edit;
        EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin " + std::to_string(consumed ? kRegion : kMain)}))
            << edit;
        built->EndAllGestures();
        built.reset();
    }
}
} // namespace MouseChainHighlight
} // namespace SliderTest
