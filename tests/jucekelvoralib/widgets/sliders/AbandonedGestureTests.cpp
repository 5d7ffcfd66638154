// Gestures that end without their release reaching the features (the slider or a parent is
// disabled mid-drag): the secondary parameter is no longer selected or painted afterwards, and
// the copy written on release is still made, once.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

namespace SliderTest
{
namespace AbandonedGestureCases
{
using Journal = std::vector<std::string>;

// Sliders with a main parameter, id 1, and a secondary one, id 2, are pressed and dragged, then
// disabled before the release arrives. The tests then compare the selection, the painted
// parameter, the model's values and the journal with what a finished gesture should leave. Most
// cases run over these four views, built from XML; one composes its own slider with a feature that
// consumes the release. The parameters are set before the slider is built, and a late release is
// often sent after the disable to show that it changes nothing more.
constexpr const char* kFourViews[] = {"slider", "softbar", "softknob", "softimageknob"};

// Builds the two kinds of slider under test: one whose Shift-drag edits the secondary parameter,
// and one that copies the main value to the secondary when the gesture ends.
class AbandonedGesture : public SliderFixture
{
protected:
    std::unique_ptr<ISlider> Double(const std::string& view, const std::string& attributes = "", int w = 40,
                                    int h = 150)
    {
        return Build("<" + std::string(view) + " param=\"Main\" type=\"double\" " + attributes +
                         "><multiple_params param=\"Sec\" title=\"secondary\"/></" + view + ">",
                     w, h);
    }
    std::unique_ptr<ISlider> Notifier(const std::string& view)
    {
        auto slider = Build("<" + view + " param=\"Main\" type=\"mouseupnotifier\">"
                                         "<multiple_params param=\"Sec\" title=\"secondary\"/></" + view + ">",
                            40, 150);
        // Drops what the build wrote, so a test can compare the whole journal.
        mModel.mJournal.clear();
        return slider;
    }
    static bool Selected(ISlider& slider)
    {
        // The cast to a reference throws if the slider was composed without a secondary parameter.
        return dynamic_cast<JuceKelvoraLib::WithSecondaryParam&>(slider).IsSecondarySelected();
    }
};

TEST_F(AbandonedGesture, ADisableInTheSecondaryGestureLeavesTheNextPlainDragOnTheMain)
{
    for (const char* view : kFourViews)
        for (const bool parentDisabled : {false, true})
        {
            const std::string where = std::string(view) + (parentDisabled ? ", parent disabled" : ", disabled");
            mModel.mJournal.clear();
            Param(1, "Main", 0.5f);
            Param(2, "Sec", 0.5f);
            juce::Component parent;
            auto slider = Double(view);
            parent.addAndMakeVisible(*slider);
            // Disabling the parent also disables the slider in effect, although the slider's own
            // flag stays set. Both routes must end the gesture.
            juce::Component& disabled = parentDisabled ? parent : static_cast<juce::Component&>(*slider);

            const int shift = kLeft | kShift;
            slider->mouseDown(Event(*slider, 10, 100, shift, 10, 100));
            // Full range takes 250 pixels of drag, so 25 pixels upward raise the secondary from
            // 0.5 to 0.6.
            slider->mouseDrag(Event(*slider, 10, 75, shift, 10, 100, 1, true));
            disabled.setEnabled(false);
            EXPECT_EQ(slider->GetPaintedParamIdx(), 0u) << where << ": the main is painted from the disable on";
            EXPECT_FALSE(Selected(*slider)) << where;
            // The late release reaches a gesture that is already over; it must not select the
            // secondary again or add a second "end 2".
            slider->mouseUp(Event(*slider, 10, 75, shift, 10, 100, 1, true));
            disabled.setEnabled(true);
            EXPECT_EQ(slider->GetPaintedParamIdx(), 0u) << where;

            // Without Shift the same 25 pixels now move the main from 0.5 to 0.6, while the
            // secondary keeps its 0.6.
            DragVertically(*slider, 100, {75});
            EXPECT_NEAR(mModel.mParams[1].mValue, 0.6f, 1e-4f) << where << ": the plain drag edits the main";
            EXPECT_NEAR(mModel.mParams[2].mValue, 0.6f, 1e-4f) << where << ": the secondary as the first drag left it";
            EXPECT_EQ(mModel.Gestures(), (Journal{"begin 2", "end 2", "begin 1", "end 1"})) << where;
            parent.removeChildComponent(slider.get());
        }
}

TEST_F(AbandonedGesture, TheBarPaintsTheMainAgainAfterTheDisable)
{
    Param(1, "Main", 0.25f);
    Param(2, "Sec", 0.75f);
    const int w = 200;
    const int h = 20;
    auto bar = Double("softbar", "horizontal=\"1\" fg-color=\"FF0000FF\" bg-color=\"FF202020\"", w, h);
    const int shift = kLeft | kShift;
    bar->mouseDown(Event(*bar, 100, 10, shift, 100, 10));
    bar->mouseDrag(Event(*bar, 101, 10, shift, 100, 10, 1, true));
    bar->setEnabled(false);
    bar->mouseUp(Event(*bar, 101, 10, shift, 100, 10, 1, true));
    bar->setEnabled(true);
    // Between the main's fill end and the secondary's.
    const float between = (mModel.mParams[1].mValue + mModel.mParams[2].mValue) / 2.0f * static_cast<float>(w);
    const juce::Image image = SnapshotOf(*bar);
    EXPECT_NE(image.getPixelAt(static_cast<int>(between), h / 2).getARGB(), 0xFF0000FFu);
    // The middle of the main's fill, x = 25, shows that the bar is painted at all and that the
    // check above did not pass on an empty image.
    EXPECT_EQ(image.getPixelAt(static_cast<int>(mModel.mParams[1].mValue * static_cast<float>(w)) / 2, h / 2).getARGB(),
              0xFF0000FFu)
        << "the main's fill";
}

// Consumes every release, as a feature ahead of the secondary may: the secondary's own release
// never comes.
class SwallowsTheRelease : public JuceKelvoraLib::SliderFeature
{
public:
    bool HandleMouseEvent(int kind, const juce::MouseEvent&, uint32_t&)
    {
        // Presses and drags are passed on, so the secondary feature behind this one still selects
        // and edits its parameter.
        if (kind != ISlider::kMouseUp)
            return false;
        // Consuming the release also keeps the others from closing the edit, so it is closed here;
        // otherwise "end 2" would be missing.
        GetSlider().EndOpenEdits();
        return true;
    }
};
struct SSwallowingKind
{
    static const std::string& XmlName()
    {
        // Static, so the returned reference stays valid after the call.
        static const std::string name = "swallowing";
        return name;
    }
};
using SwallowingDouble = JuceKelvoraLib::SliderComposer<ISlider, SSwallowingKind, SwallowsTheRelease,
                                                        JuceKelvoraLib::WithSecondaryParam>;

TEST_F(AbandonedGesture, EveryPressStartsWithTheSecondaryUnselected)
{
    Param(1, "Main", 0.5f);
    Param(2, "Sec", 0.5f);
    // Constructed directly, not through the XML builder, so the bounds, the pointer port and the
    // features' attributes are set by hand below.
    SwallowingDouble slider("K", JuceKelvoraLib::ISliderAttribute(), mBuilder.get(), {1, 2});
    slider.setBounds(0, 0, 40, 150);
    slider.SetPointerPort(&mPort);
    JuceKelvoraLib::SParameterAttribute parameters;
    parameters.mParamIds = {1, 2};
    parameters.mParamNames = {"", "secondary"};
    const XmlNode xml("<slider/>");
    slider.SetFeaturesAttributes(xml.Root(), "K", mBuilder->Shared(), parameters);

    // The release of this Shift-drag is swallowed, so the secondary feature gets no chance to drop
    // its selection at the end.
    DragVertically(slider, 100, {75}, kLeft | kShift);
    EXPECT_NEAR(mModel.mParams[2].mValue, 0.6f, 1e-4f);
    slider.mouseDown(Event(slider, 10, 100, kLeft, 10, 100));
    // Checked between the press and the first move: the press itself must clear the selection left
    // over from the previous gesture.
    EXPECT_FALSE(slider.IsSecondarySelected());
    EXPECT_EQ(slider.GetPaintedParamIdx(), 0u);
    slider.mouseDrag(Event(slider, 10, 75, kLeft, 10, 100, 1, true));
    slider.mouseUp(Event(slider, 10, 75, kLeft, 10, 100, 1, true));
    EXPECT_NEAR(mModel.mParams[1].mValue, 0.6f, 1e-4f) << "the plain drag edits the main";
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 2", "end 2", "begin 1", "end 1"}));
}

TEST_F(AbandonedGesture, TheMouseUpCopyIsMadeOnceWhateverEndsTheGesture)
{
    struct SCase
    {
        const char* mName;
        bool mDrag;
        bool mDisable;
        Journal mJournal;
    };
    // The drag takes the main from 0.2 to 0.4 and 0.6, 50 of 250 pixels at a time. After a release
    // the copy follows "end 1"; after a disable it is made inside the main's still open edit, so
    // "end 1" comes last. An idle slider makes no copy, although 0.2 and 0.9 differ.
    const SCase cases[] = {
        {"released",
         true,
         false,
         {"begin 1", "click 1", "set 1 0.4", "set 1 0.6", "end 1", "begin 2", "set 2 0.6", "end 2"}},
        {"disabled mid-drag",
         true,
         true,
         {"begin 1", "click 1", "set 1 0.4", "set 1 0.6", "begin 2", "set 2 0.6", "end 2", "end 1"}},
        {"disabled while idle", false, true, {}},
    };
    for (const char* view : kFourViews)
        for (const SCase& each : cases)
        {
            const std::string where = std::string(view) + ", " + each.mName;
            Param(1, "Main", 0.2f);
            Param(2, "Sec", 0.9f);
            auto slider = Notifier(view);
            if (each.mDrag)
            {
                slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
                for (float y : {250.0f, 200.0f})
                    slider->mouseDrag(Event(*slider, 10, y, kLeft, 10, 300, 1, true));
            }
            if (each.mDisable)
                slider->setEnabled(false);
            // In the disabled case this release comes after the copy, and must not make a second
            // one.
            if (each.mDrag)
                slider->mouseUp(Event(*slider, 10, 200, kLeft, 10, 300, 1, true));
            EXPECT_EQ(mModel.mJournal, each.mJournal) << where;
            EXPECT_TRUE(slider->GetOpenGestures().empty()) << where;
        }
}
TEST_F(AbandonedGesture, ARefusedCopyStillEndsEveryEdit)
{
    Param(1, "Main", 0.2f);
    // The secondary turns down the copy, so its 0.9 must remain while its edit is still opened and
    // closed.
    Param(2, "Sec", 0.9f).mRefusesWrites = true;
    auto slider = Notifier("slider");
    slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
    slider->mouseDrag(Event(*slider, 10, 250, kLeft, 10, 300, 1, true));
    slider->setEnabled(false);
    // Here "end 2" follows "end 1", the reverse of an accepted copy after a disable. No release is
    // sent, so the disable alone must close both edits.
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 1", "begin 2", "end 1", "end 2"}));
    EXPECT_TRUE(slider->GetOpenGestures().empty());
    EXPECT_FLOAT_EQ(mModel.mParams[2].mValue, 0.9f);
}
} // namespace AbandonedGestureCases
} // namespace SliderTest
