// The fader thumb: where it is drawn and how it follows a resize, the jump to the mouse and
// its gesture, the sensitivity on list parameters, the layout's errors, the glow and release
// readings, the colour slot and the disabled tint.

#include "SliderTestSupport.h"

namespace SliderTest
{
namespace FaderCases
{
using JuceKelvoraLib::WithFader;
// Same as the FFFF0000 in the markups; RowsOf compares the colour part exactly and gives way only
// on the alpha.
constexpr uint32_t kRed = 0xFFFF0000u;

class FaderFeature : public SliderFixture
{
protected:
    std::unique_ptr<ISlider> Fader(const std::string& attributes, int w = 30, int h = 200, float value = 0.5f)
    {
        // An existing parameter is kept and `value` is then ignored. Tests that need a list
        // parameter call Param first, and those that need a fresh 0.5 clear mParams before calling
        // this again.
        if (mModel.mParams.count(1) == 0)
            Param(1, "P", value);
        return Build("<slider param=\"P\" type=\"fader\" " + attributes + "/>", w, h);
    }

    static WithFader& FeatureOf(ISlider& slider) { return dynamic_cast<WithFader&>(slider); }

    // The first and last rows that hold the colour in every column (the rasteriser may leave
    // the last column a few steps short of opaque); -1 when none.
    static std::pair<int, int> RowsOf(const juce::Image& image, uint32_t argb)
    {
        // Stays -1 when no row matches. Only the outer rows are returned: hits in rows 5 and 9
        // alone would give {5, 9}, so a gap between them goes unnoticed.
        int first = -1;
        int last = -1;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            bool all = true;
            bool any = false;
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const juce::Colour pixel = image.getPixelAt(x, y);
                const bool hit = (pixel.getARGB() & 0x00FFFFFFu) == (argb & 0x00FFFFFFu) && pixel.getAlpha() >= 0xF0;
                all = all && hit;
                any = any || hit;
            }
            // Some pixels hit and others not: the thumb doesn't span the full width in this row.
            // The row is printed with its alphas, and the scan goes on.
            if (any != all)
            {
                std::string row;
                for (int x = 0; x < image.getWidth(); ++x)
                    row += image.getPixelAt(x, y).toDisplayString(true).toStdString() + " ";
                ADD_FAILURE() << "row " << y << " is not whole: " << row;
            }
            if (all)
            {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        return {first, last};
    }
};

TEST_F(FaderFeature, ThumbSitsAtTheValueAndFollowsTheHeight)
{
    auto fader = Fader("fader-size=\"20\" fader-color=\"FFFF0000\"");
    // A thumb of 20 on 200 rows has 180 to travel, and its top is 180 * (1 - value): 90 at 0.5,
    // 135 at 0.25, and 180 * 0.25 = 45 once reversed.
    EXPECT_EQ(RowsOf(SnapshotOf(*fader), kRed), (std::pair<int, int>{90, 109}));
    mModel.mParams[1].mValue = 0.25f;
    fader->OnParamValueChanged(1);
    EXPECT_EQ(RowsOf(SnapshotOf(*fader), kRed), (std::pair<int, int>{135, 154}));
    fader->mReverse = true;
    EXPECT_EQ(RowsOf(SnapshotOf(*fader), kRed), (std::pair<int, int>{45, 64}));

    fader->mReverse = false;
    // Stored without a notification: the resized thumb has to take the value from the model. At
    // 400 rows the scale is 2, the thumb 40 and the travel 360, so the top is at 180.
    mModel.mParams[1].mValue = 0.5f;
    fader->setSize(30, 400);
    EXPECT_EQ(RowsOf(SnapshotOf(*fader), kRed), (std::pair<int, int>{180, 219})) << "40 rows at twice the height";
}

TEST_F(FaderFeature, ImageThumbIgnoresTheColourAndTakesTheLearnOverlay)
{
    WritePng("thumb.png", 30, 20, juce::Colour(0xFF00FF00u));
    // The image is as wide as the slider and 20 high, so it takes the same rows as a fader-size of
    // 20. The red given beside it must not show.
    auto fader = Fader("fader-image=\"thumb.png\" fader-color=\"FFFF0000\"");
    EXPECT_EQ(RowsOf(SnapshotOf(*fader), 0xFF00FF00u), (std::pair<int, int>{90, 109}));
    fader->GetMidiAssignable(1).SetMidiLearnMode(true);
    const juce::Colour learning = SnapshotOf(*fader).getPixelAt(15, 100);
    // The thumb's green has neither red nor blue, so both channels come from the half-transparent
    // overlay alone, about 69 and 113. The tolerance of 2 leaves room for rounding.
    const juce::Colour expected = juce::Colour(0xFF00FF00u).overlaidWith(juce::Colour(0x7F8A2BE2u));
    EXPECT_NEAR(learning.getRed(), expected.getRed(), 2);
    EXPECT_NEAR(learning.getBlue(), expected.getBlue(), 2) << "the image again, filled with the overlay colour";
    EXPECT_EQ(SnapshotOf(*fader).getPixelAt(15, 50).getAlpha(), 0) << "nothing outside the thumb";
}

TEST_F(FaderFeature, BuiltWithoutHeightScalesByOne)
{
    // An initial height of 0 gives no ratio to scale by, so the scale has to be 1 and the thumb
    // keeps its 20 rows after the resize.
    auto fader = Fader("fader-size=\"20\" fader-color=\"FFFF0000\"", 30, 0);
    ASSERT_EQ(fader->GetInitialHeight(), 0);
    fader->setSize(30, 200);
    EXPECT_EQ(FeatureOf(*fader).Scale(), 1.0f);
    EXPECT_EQ(RowsOf(SnapshotOf(*fader), kRed), (std::pair<int, int>{90, 109}));
}

TEST_F(FaderFeature, PressOutsideTheThumbJumpsWithinItsGesture)
{
    struct SCase
    {
        float mY;
        bool mReverse;
        std::vector<float> mWrites;
    };
    // The jump uses the full height and not the thumb's travel: 1 - 40 / 200 = 0.8 and 1 - 199 /
    // 200 = 0.005. Row 100 is inside the thumb, rows 90 to 109, and writes nothing.
    const SCase cases[] = {{100.0f, false, {}}, {40.0f, false, {0.8f}}, {199.0f, false, {0.005f}}};
    for (const SCase& each : cases)
    {
        // Makes Fader create the parameter again at 0.5, so the thumb is back at rows 90 to 109
        // whatever the case before has written.
        mModel.mParams.clear();
        auto fader = Fader("fader-size=\"20\"");
        fader->mReverse = each.mReverse;
        // Cleared after the build and before the press, so the journal holds the gesture and its
        // writes only.
        mModel.mJournal.clear();
        fader->mouseDown(Event(*fader, 15, each.mY, kLeft, 15, each.mY));
        const std::vector<float> writes = mModel.Writes(1);
        ASSERT_EQ(writes.size(), each.mWrites.size()) << each.mY;
        for (size_t i = 0; i < writes.size(); ++i)
            EXPECT_NEAR(writes[i], each.mWrites[i], 1e-5f) << each.mY;
        if (!writes.empty())
            EXPECT_EQ(mModel.mJournal.front(), "begin 1") << "the host hears the begin before the jump";
        fader->mouseUp(Event(*fader, 15, each.mY, kLeft, 15, each.mY));
        // One begin and one end in every case, also when the press hit the thumb and wrote
        // nothing.
        EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "end 1"})) << each.mY;
    }

    mModel.mParams.clear();
    auto reversed = Fader("fader-size=\"20\" reverse=\"1\"");
    mModel.mJournal.clear();
    reversed->mouseDown(Event(*reversed, 15, 2, kLeft, 15, 2));
    ASSERT_EQ(mModel.Writes(1).size(), 1u);
    // Reversed, the value grows downwards: 2 / 200 = 0.01.
    EXPECT_NEAR(mModel.Writes(1)[0], 0.01f, 1e-5f) << "near the top of a reversed fader";
    reversed->mouseUp(Event(*reversed, 15, 2, kLeft, 15, 2));

    mModel.mParams.clear();
    auto learning = Fader("fader-size=\"20\"");
    learning->GetMidiAssignable(1).SetMidiLearnMode(true);
    mModel.mJournal.clear();
    // The same press at row 40 would write 0.8 outside learn mode.
    learning->mouseDown(Event(*learning, 15, 40, kLeft, 15, 40));
    EXPECT_TRUE(mModel.Writes(1).empty()) << "the click belongs to the learn code";
    learning->mouseUp(Event(*learning, 15, 40, kLeft, 15, 40));
}

TEST_F(FaderFeature, ListParametersSweepOverTwiceTheHeight)
{
    // Made before the fader, which then keeps this parameter with its 3 items.
    Param(1, "P", 0.5f, 3);
    auto fader = Fader("fader-size=\"20\"");
    // Half of the range over the 200 rows, 0.0025 a pixel, so a full sweep takes 400 pixels. With
    // ctrl, with the right button or on a parameter without items, the feature gives
    // kOwnSensitivity instead of a rate.
    EXPECT_FLOAT_EQ(fader->GetDragSensitivity(Event(*fader, 15, 15), 1), 0.5f / 200.0f);
    EXPECT_EQ(fader->GetDragSensitivity(Event(*fader, 15, 15, kLeft | kCtrl), 1), ISlider::kOwnSensitivity);
    EXPECT_EQ(fader->GetDragSensitivity(Event(*fader, 15, 15, juce::ModifierKeys::rightButtonModifier), 1),
              ISlider::kOwnSensitivity);
    mModel.mParams[1].mItems = 0;
    EXPECT_EQ(fader->GetDragSensitivity(Event(*fader, 15, 15), 1), ISlider::kOwnSensitivity) << "a plain parameter";
}

TEST_F(FaderFeature, LayoutErrorsNameWhatIsWrong)
{
    Param(1, "P", 0.5f);
    // Exists but can't be decoded, which must be told apart from the missing file in the case
    // before it.
    WriteResource("broken.png", "not an image at all");
    // Sizes are evaluated as expressions: 1/0 becomes infinity and fails the upper bound, while
    // 0/0 is no number at all and has a message of its own.
    const std::pair<const char*, std::string> cases[] = {
        {"", "Fader K needs a fader-image or a fader-size"},
        {"fader-size=\"20\" fader-shape=\"oval\"", "K: Fader shape oval doesn't exists."},
        {"fader-size=\"20\" fader-glow=\"1\" fader-inner-shadow-radius=\"3\"",
         "K: fader-glow and fader-inner-shadow-radius are exclusive."},
        {"fader-image=\"missing.png\"", "Fader image missing.png doesn't exists."},
        {"fader-image=\"broken.png\"", "Can't get size of image: broken.png"},
        {"fader-size=\"-4\"", "attribute fader-size is negative: -4.000000"},
        {"fader-size=\"20\" fader-glow-size=\"1/0\"",
         "attribute fader-glow-size too big: inf (max 340282346638528859811704183484516925440.000000)"},
        {"fader-size=\"0/0\"", "attribute fader-size is not a finite number"},
    };
    for (const auto& [attributes, text] : cases)
        EXPECT_EQ(BuildError(std::string("<slider param=\"P\" type=\"fader\" ") + attributes + "/>"), text)
            << attributes;
    // A build that throws half-way must still release the controllers it had registered.
    EXPECT_EQ(mModel.mLiveControllers, 0) << "nothing of a refused slider is left";
}

TEST_F(FaderFeature, GlowAndImageSizeReadings)
{
    struct SCase
    {
        const char* mAttributes;
        bool mGlow;
        float mGlowSize;
    };
    // A glow size alone switches the glow on. An explicit fader-glow of 0 wins over it but leaves
    // the size readable, and without either the size reads 17 with the glow off.
    const SCase cases[] = {{"fader-glow-size=\"5\"", true, 5.0f},
                           {"fader-glow-size=\"5\" fader-glow=\"0\"", false, 5.0f},
                           {"", false, 17.0f}};
    for (const SCase& each : cases)
    {
        auto fader = Fader(std::string("fader-size=\"20\" ") + each.mAttributes);
        EXPECT_EQ(FeatureOf(*fader).HasGlow(), each.mGlow) << each.mAttributes;
        EXPECT_EQ(FeatureOf(*fader).GetGlowSize(), each.mGlowSize) << each.mAttributes;
    }
    WritePng("thumb.png", 8, 12, juce::Colour(kRed));
    // The size is taken along the direction of travel, so the 8 x 12 image gives 12 here and 8
    // when horizontal.
    EXPECT_EQ(FeatureOf(*Fader("fader-image=\"thumb.png\"")).GetFaderSize(), 12.0f) << "its height when vertical";
    EXPECT_EQ(FeatureOf(*Fader("fader-image=\"thumb.png\" horizontal=\"1\"")).GetFaderSize(), 8.0f);
}

TEST_F(FaderFeature, AFaderPutsThePointerBackOnItsThumbWithOrWithoutAStyle)
{
    Param(1, "P", 0.5f);
    const XmlNode style("<style/>");
    // The map holds a bare pointer into `style`, which therefore has to outlive every build below.
    mBuilder->Shared().mPredefinedStyles["S"] = const_cast<XmlTools::Node*>(style.Root());
    struct SCase
    {
        const char* mAttributes;
        int32_t mRelease;
    };
    // An automatic reset changes the fallback from the value to the middle, and an explicit
    // drag-release-pos decides by itself. The empty style must make no difference to either.
    const SCase cases[] = {{"predefined-style=\"S\"", ISlider::kReleaseValue},
                           {"predefined-style=\"S\" automatic-reset-ms=\"200\"", ISlider::kReleaseMiddle},
                           {"predefined-style=\"S\" drag-release-pos=\"clip-to-bounds\"", ISlider::kReleaseClipToBounds},
                           {"", ISlider::kReleaseValue},
                           {"automatic-reset-ms=\"200\"", ISlider::kReleaseMiddle},
                           {"drag-release-pos=\"click\"", ISlider::kReleaseClick}};
    for (const SCase& each : cases)
        EXPECT_EQ(Fader(std::string("fader-size=\"20\" ") + each.mAttributes)->mDragReleasePos, each.mRelease)
            << each.mAttributes;
}

TEST_F(FaderFeature, ColourSlotReadsHexadecimalAndKeepsTheColourOnNonsense)
{
    auto fader = Fader("fader-size=\"20\" fader-color=\"FF00FF00\" disable-color=\"80000000\"");
    ASSERT_TRUE(CallStringSlot(*fader, "SetFaderColor", "80FF0000"));
    // Row 100 is in the middle of the thumb at 0.5, so this pixel shows the fill alone.
    const juce::Colour half = SnapshotOf(*fader).getPixelAt(15, 100);
    EXPECT_NEAR(half.getAlpha(), 0x80, 1);
    EXPECT_NEAR(half.getRed(), 255, 2);

    // Disabled, the tint shows where a thumb is painted at all.
    fader->setEnabled(false);
    CallStringSlot(*fader, "SetFaderColor", "FF0000");
    // The alpha is 0 but the red isn't, and such a thumb still counts as painted: the disabled
    // tint appears with its own alpha 0x80. Only when all four parts are 0 is the tint left out
    // too.
    EXPECT_EQ(FeatureOf(*fader).GetFaderColour().getARGB(), 0x00FF0000u) << "six digits leave the alpha at 0";
    EXPECT_NEAR(SnapshotOf(*fader).getPixelAt(15, 100).getAlpha(), 0x80, 1) << "an invisible fill, tinted";
    CallStringSlot(*fader, "SetFaderColor", "000000");
    EXPECT_EQ(SnapshotOf(*fader).getPixelAt(15, 100).getAlpha(), 0) << "transparent black: no thumb at all";

    // Lines logged earlier are skipped by this offset, so the single message counted below belongs
    // to this call.
    const size_t before = SinkLines().size();
    EXPECT_NO_THROW(CallStringSlot(*fader, "SetFaderColor", "xyz"));
    EXPECT_EQ(FeatureOf(*fader).GetFaderColour().getARGB(), 0u) << "kept";
    int lines = 0;
    const std::vector<std::string> all = SinkLines();
    for (const UiTest::SLogLine& line :
         UiTest::ParseLines(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end())))
        lines += line.mCategory == "gui" && line.mText.find("K: not a hexadecimal colour: 'xyz'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(FaderFeature, DisabledTintCoversTheThumbAndItsGlow)
{
    auto plain = Fader("fader-size=\"20\" fader-color=\"FF00FF00\" disable-color=\"80000000\"");
    plain->setEnabled(false);
    juce::Image image = SnapshotOf(*plain);
    // Half-transparent black over opaque green keeps the alpha at 255 and halves the green to
    // about 0x7F.
    const juce::Colour tinted = image.getPixelAt(15, 100);
    EXPECT_EQ(tinted.getAlpha(), 255);
    EXPECT_NEAR(tinted.getGreen(), 0x7F, 2) << "green with half black over it";
    // Row 87 is 3 above the thumb's top at 90, empty here. With a glow of 5 the tint starts near
    // row 85, so 87 is covered and 80 is outside.
    EXPECT_EQ(image.getPixelAt(15, 87).getAlpha(), 0);

    auto glowing = Fader("fader-size=\"20\" fader-color=\"FF00FF00\" disable-color=\"80000000\" fader-glow-size=\"5\"");
    glowing->setEnabled(false);
    image = SnapshotOf(*glowing);
    // At least the tint's own strength is asked for, as the glow underneath may add to it. The
    // bound for row 80 allows for a faint edge.
    EXPECT_GE(image.getPixelAt(15, 87).getAlpha(), 0x7F) << "grown by the glow size";
    EXPECT_LT(image.getPixelAt(15, 80).getAlpha(), 0x40) << "and no further";
}
} // namespace FaderCases
} // namespace SliderTest
