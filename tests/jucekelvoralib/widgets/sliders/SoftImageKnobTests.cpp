// The soft image knob: its centre image's place and scale, the knob without centre images,
// the background tint from the layout and the slot, the span hover image on the ring, and the
// errors of images it cannot find.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

namespace SliderTest
{
namespace SoftImageKnobCases
{
using JuceKelvoraLib::SoftImageKnob;
// The solid colour of bg.png. Being opaque, it can be compared exactly wherever nothing is drawn
// over it.
constexpr uint32_t kGreen = 0xFF00FF00u;

// A feature that sends the pointer's edits to a second parameter, as a knob with a secondary
// parameter on its ring does: the zone of the knob is then tracked.
struct RingTag
{
    // The name is a function static, so the returned reference stays valid after the call.
    static const std::string& XmlName()
    {
        static const std::string name = "ringtoy";
        return name;
    }
};
class RedirectToSecond : public JuceKelvoraLib::SliderFeature
{
public:
    // The event itself is ignored: wherever the pointer is, the id becomes 2 and the result is
    // false.
    bool HandleMouseEvent(int, const juce::MouseEvent&, uint32_t& id)
    {
        // KnobWithRing registers parameter 2 and lists it among the knob's ids, so the redirected
        // id refers to a parameter that exists.
        id = 2;
        return false;
    }
};
using RingKnob = JuceKelvoraLib::SliderComposer<SoftImageKnob, RingTag, RedirectToSecond>;

// Works on image files written before each test. Knob goes through the layout builder, while
// KnobWithRing assembles a composed kind by hand for the tests that need the ring zone.
class SoftImageKnobViews : public SliderFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, as the files and the later builds rely on what it
        // prepares.
        SliderFixture::SetUp();
        // Each file is one solid colour, so a single pixel tells which image is showing. The two
        // centre images are 40 x 40, the other two fill the whole 120 x 120 knob, corners
        // included.
        WritePng("center.png", 40, 40, juce::Colour(0xFFFF0000u));
        WritePng("hover.png", 40, 40, juce::Colour(0xFFFFFF00u));
        WritePng("bg.png", 120, 120, juce::Colour(kGreen));
        WritePng("span.png", 120, 120, juce::Colour(0xFF0000FFu));
    }

    // The knob gets Build's default size of 120 x 120, on which the expected pixels and bounds
    // rest.
    std::unique_ptr<SoftImageKnob> Knob(const std::string& attributes, float v = 0.5f)
    {
        Param(1, "P", v);
        std::unique_ptr<ISlider> slider = Build("<softimageknob param=\"P\" " + attributes + "/>");
        auto* knob = dynamic_cast<SoftImageKnob*>(slider.release());
        EXPECT_NE(knob, nullptr);
        return std::unique_ptr<SoftImageKnob>(knob);
    }

    // Built as the factory builds, on a kind whose feature takes the ring's edits.
    std::unique_ptr<RingKnob> KnobWithRing(const std::string& attributes)
    {
        Param(1, "P", 0.5f);
        Param(2, "Second", 0.5f);
        const XmlNode xml("<softimageknob param=\"P\" x=\"0\" y=\"0\" w=\"120\" h=\"120\" " + attributes + "/>");
        // Both ids are given to the constructor: 1 is the knob's own parameter, 2 the one the
        // feature redirects to.
        auto knob = std::make_unique<RingKnob>("K", JuceKelvoraLib::ISliderAttribute(), mBuilder.get(),
                                               std::vector<uint32_t>{1, 2});
        // The kind's own attributes are read first, then those common to components, then the size
        // is set, and the finishing call comes last, when attributes and bounds are both known. A
        // change in how sliders are built has to be repeated here.
        knob->SetSpecificAttributes(xml.Root(), mBuilder->Shared());
        UI::SmartComponent::GetSmartComponentAttribute(xml.Root(), *knob, mBuilder->Shared());
        knob->setBounds(0, 0, 120, 120);
        knob->UpdateAfterChildrenLoading();
        return knob;
    }
};

TEST_F(SoftImageKnobViews, TheCentreImageTakesItsSizeAndFollowsTheHeight)
{
    // No hover image, width or height is named, so the path and the size both have to come from
    // the centre image.
    auto knob = Knob("center-image=\"center.png\" center-image-x=\"40\" center-image-y=\"40\"");
    EXPECT_EQ(knob->GetImagePath("center-hover-image"), knob->GetImagePath("center-image"))
        << "the hover image is the same file";
    EXPECT_EQ(knob->GetCenterImageBounds(), juce::Rectangle<int>(40, 40, 40, 40));
    // Pixel 41 lies just inside the image's corner at 40, pixel 38 just outside. Together they tie
    // the painted place to the computed bounds.
    const juce::Image image = SnapshotOf(*knob);
    EXPECT_EQ(image.getPixelAt(41, 41).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(image.getPixelAt(38, 38).getAlpha(), 0);
    // Twice the design height of 120 doubles both place and size: 40 becomes 80.
    knob->setSize(240, 240);
    EXPECT_EQ(knob->GetCenterImageBounds(), juce::Rectangle<int>(80, 80, 80, 80));

    // At 1.5 times the height 41 becomes 61.5: the left floored, the right (121.5) ceiled.
    auto odd = Knob("center-image=\"center.png\" center-image-x=\"41\" center-image-y=\"41\"");
    // The right edge is (41 + 40) x 1.5 = 121.5, so 122 after rounding up. 122 - 61 gives a width
    // of 61, where scaling the width alone would give 60.
    odd->setSize(180, 180);
    EXPECT_EQ(odd->GetCenterImageBounds(), juce::Rectangle<int>(61, 61, 61, 61));

    // Built 0 high (a collapsed panel): the design scale is 1, never a division by 0.
    Param(1, "P", 0.5f);
    // Built without the Knob helper, which has no argument for the size.
    std::unique_ptr<ISlider> collapsed(
        Build("<softimageknob param=\"P\" center-image=\"center.png\" center-image-x=\"40\" center-image-y=\"40\"/>",
              120, 0));
    // A cast to a reference throws if the type is wrong, and ownership stays with the ISlider
    // pointer.
    auto& flat = dynamic_cast<SoftImageKnob&>(*collapsed);
    EXPECT_FLOAT_EQ(flat.GetDesignScale(), 1.0f);
    // Growing from height 0 to 120 must leave the image at its layout pixels, since the scale had
    // no design height to refer to.
    flat.setSize(120, 120);
    EXPECT_EQ(flat.GetCenterImageBounds(), juce::Rectangle<int>(40, 40, 40, 40));

    // Width and height fall back separately: 30 is taken from the layout, 40 from the file, and
    // the proportions are not kept. The place defaults to 0, 0.
    auto narrow = Knob("center-image=\"center.png\" center-image-w=\"30\"");
    EXPECT_EQ(narrow->GetCenterImageBounds(), juce::Rectangle<int>(0, 0, 30, 40)) << "the height from the image";
}

TEST_F(SoftImageKnobViews, TheHoverImageIsItsOwnWhenNamed)
{
    auto knob = Knob("center-image=\"center.png\" center-hover-image=\"hover.png\"");
    EXPECT_NE(knob->GetImagePath("center-hover-image"), knob->GetImagePath("center-image"));
    // Two paths also differ when one is empty, so this makes sure the hover image was really
    // found.
    EXPECT_FALSE(knob->GetImagePath("center-hover-image").empty());
}

TEST_F(SoftImageKnobViews, WithoutCentreImagesTheValueLineShows)
{
    auto knob = Knob("center-value-color=\"FFFFFF00\"", 0.5f);
    // Establishes that the knob has no centre image, so the pixel below can only come from the
    // value line.
    EXPECT_FALSE(knob->HasImage("center-image"));
    // At 0.5 the line points up from the centre, between 0.4 and 1 of 1.05 x the disc radius.
    EXPECT_EQ(SnapshotOf(*knob).getPixelAt(60, 35).getARGB(), 0xFFFFFF00u);
}

TEST_F(SoftImageKnobViews, TheBackgroundTintFromTheLayoutOrTheSlot)
{
    // Red at alpha 0x80 over opaque green gives about half red and half green, still opaque. This
    // is the result expected from both ways of setting the tint.
    const juce::Colour tinted = juce::Colour(kGreen).overlaidWith(juce::Colour(0x80FF0000u));
    // The corner (2, 2) lies about 82 pixels from the centre, outside the knob's circle of 60, so
    // only the background image colours it. The margin of 2 allows for rounding in the blending.
    auto expectCorner = [&](SoftImageKnob& knob, juce::Colour expected, const char* what) {
        const juce::Colour corner = SnapshotOf(knob).getPixelAt(2, 2);
        EXPECT_NEAR(corner.getRed(), expected.getRed(), 2) << what;
        EXPECT_NEAR(corner.getGreen(), expected.getGreen(), 2) << what;
        EXPECT_EQ(corner.getAlpha(), 255) << what;
    };
    auto knob = Knob("bg-image=\"bg.png\" bg-image-color=\"0x80FF0000\"");
    expectCorner(*knob, tinted, "from the layout");

    // A second knob without a tint shows the plain image first, so the tint seen after the slot
    // call must come from the slot.
    auto plain = Knob("bg-image=\"bg.png\"");
    expectCorner(*plain, juce::Colour(kGreen), "no tint");
    ASSERT_TRUE(CallStringSlot(*plain, "SetBgImageColor", "80FF0000"));
    expectCorner(*plain, tinted, "from the slot");
    // The slot still has to report the call as handled. An unreadable text is a way to clear the
    // tint, not an error.
    ASSERT_TRUE(CallStringSlot(*plain, "SetBgImageColor", "xyz"));
    expectCorner(*plain, juce::Colour(kGreen), "a text without a number removes it");
}

TEST_F(SoftImageKnobViews, TheSpanHoverImageShowsOnTheRingInItsTint)
{
    // The span image also covers the corner (2, 2), where the knob itself draws nothing: blue
    // there means the hover image is drawn, green that it is not.
    const std::string images = "bg-image=\"bg.png\" span-hover-image=\"span.png\" center-color=\"FF404040\"";
    auto own = KnobWithRing(images);
    // Read before any mouse event, so the pointer is in no zone of the knob yet.
    EXPECT_EQ(SnapshotOf(*own).getPixelAt(2, 2).getARGB(), kGreen) << "off the ring";
    // The point is 46 pixels above the centre, well inside the ring.
    own->mouseMove(Event(*own, 60, 14, 0));
    // An assertion that ends the test, since the pixel below says nothing if the zone is wrong.
    ASSERT_EQ(own->GetMouseZone(), SoftImageKnob::Ring);
    EXPECT_EQ(SnapshotOf(*own).getPixelAt(2, 2).getARGB(), 0xFF0000FFu) << "unset: its own colours";

    {
        // The pointer is still on the ring from the move above, which is what makes the new tint
        // visible at once.
        RepaintRecorder repaints(*own);
        ASSERT_TRUE(CallStringSlot(*own, "SetSpanHoverImageColor", "FFFF0000"));
        EXPECT_FALSE(repaints.mAreas.empty()) << "on the ring the new tint shows at once";
    }

    // A tint with alpha 0 switches the hover image off, whereas an unset tint, as on the first
    // knob, shows the image untouched.
    auto hidden = KnobWithRing(images + " span-hover-image-color=\"00FF0000\"");
    {
        // No mouse event has reached this knob, so the hover image is not showing and there is
        // nothing to redraw.
        RepaintRecorder repaints(*hidden);
        ASSERT_TRUE(CallStringSlot(*hidden, "SetSpanHoverImageColor", "00FF0000"));
        EXPECT_TRUE(repaints.mAreas.empty()) << "off the ring the slot does not repaint";
    }
    // Moved only after the recorder's scope, as entering the ring may repaint by itself.
    hidden->mouseMove(Event(*hidden, 60, 14, 0));
    ASSERT_EQ(hidden->GetMouseZone(), SoftImageKnob::Ring);
    EXPECT_EQ(SnapshotOf(*hidden).getPixelAt(2, 2).getARGB(), kGreen) << "alpha 0: never drawn";
}

TEST_F(SoftImageKnobViews, ImagesItCannotFindNameThemselves)
{
    // The parameter is valid, so the image or the width is the only thing left to fail.
    Param(1, "P", 0.5f);
    EXPECT_EQ(BuildError("<softimageknob param=\"P\" center-image=\"none.png\"/>"),
              "Can't find center-image none.png for component K");
    EXPECT_EQ(BuildError("<softimageknob param=\"P\" center-hover-image=\"none.png\"/>"),
              "Can't find center-hover-image none.png for component K");
    EXPECT_EQ(BuildError("<softimageknob param=\"P\" span-hover-image=\"none.png\"/>"),
              "Can't find span-hover-image none.png for component K");
    // One more than the largest int: the smallest whole number that has to be refused.
    EXPECT_EQ(BuildError("<softimageknob param=\"P\" center-image-w=\"2147483648\"/>"),
              "attribute center-image-w too big: 2147483648.000000 (max 2147483647)");
    // The failed builds must leave no controller attached to the model.
    EXPECT_EQ(mModel.mLiveControllers, 0);
}
} // namespace SoftImageKnobCases
} // namespace SliderTest
