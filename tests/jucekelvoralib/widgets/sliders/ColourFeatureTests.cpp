// The colour features on a 100 x 40 "hiddenandvarying" slider: where the cover is painted and
// when it is lifted, and the background's alpha as the attribute table reports it.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "tests/support/Waits.h"

#include <optional>
#include <stdexcept>

namespace SliderTest
{
namespace ColourCases
{
// The cover's colour when no hidding-color is given; a slider built without that attribute reads
// back this same value through the table.
constexpr uint32_t kGrey = 0xFF555555u;
// Has to match the bg-color that Hidden writes into its markup. The tests compare the colour part
// with it after a notification has changed the alpha.
constexpr uint32_t kBackground = 0xFF3060A0u;

struct SPoint
{
    int mX;
    int mY;
};

class ColourFeatures : public SliderFixture
{
protected:
    std::unique_ptr<ISlider> Hidden(float value, float defaultValue, const std::string& attributes = "")
    {
        // The default goes into the model before the build, so the slider sees it from its first
        // paint. Calling Hidden again in a test sets value and default anew for the next slider.
        SParam& p = Param(1, "P", value);
        p.mDefault = defaultValue;
        return Build("<slider param=\"P\" type=\"hiddenandvarying\" bg-color=\"0xFF3060A0\"" + attributes + "/>", 100,
                     40);
    }
    // Throws std::out_of_range for a name the table doesn't hold, so a misspelt attribute ends the
    // test instead of comparing a wrong value.
    static const AttributesMap::Entry& EntryOf(const ISlider& slider, const char* name)
    {
        return slider.GetAttributesMap().GetEntry(name);
    }
    static juce::Colour Background(const ISlider& slider)
    {
        return EntryOf(slider, "bg-color").mGetter(slider);
    }
    // The value set and announced, as the controller does after a change.
    void Announce(ISlider& slider, float value)
    {
        // The store alone tells the slider nothing; the notification after it is what makes the
        // alpha be worked out again. Parameter 1 is the one Hidden binds.
        mModel.mParams[1].mValue = value;
        slider.OnParamValueChanged(1);
    }
};

// Compares single pixels of a snapshot. A covered point must have the exact cover colour, a bare
// one must be fully transparent, so nothing else may paint there although a bg-color is set.
TEST_F(ColourFeatures, TheCoverLiesOverTheSliderAtItsDefault)
{
    struct SCase
    {
        const char* mName;
        const char* mAttributes;
        float mValue;
        float mDefault;
        uint32_t mColour;
        std::vector<SPoint> mCovered;
        std::vector<SPoint> mBare;
    };
    // With reverse the shown value, 1 - value, is held against the default: 0.8 shows as 0.2 and
    // covers, 0.2 shows as 0.8 and doesn't. A border of 4 on 100 x 40 leaves columns 4 to 95 and
    // rows 4 to 35 covered, hence the bare points at 3 and 96. With a corner radius of 8, the
    // point (8, 1) already lies under the straight part of the top edge while (0, 0) is cut off.
    const SCase cases[] = {
        {"at the default", "", 0.5f, 0.5f, kGrey, {{0, 0}, {50, 20}, {99, 39}}, {}},
        {"away from it", "", 0.6f, 0.5f, kGrey, {}, {{0, 0}, {50, 20}}},
        {"inset by the border", " border=\"1\" border-thickness=\"4\"", 0.5f, 0.5f, kGrey,
         {{4, 4}, {50, 20}, {95, 35}}, {{3, 3}, {0, 20}, {96, 36}}},
        {"reversed, at the unreversed default", " reverse=\"1\"", 0.8f, 0.2f, kGrey, {{50, 20}}, {}},
        {"reversed, at the default value", " reverse=\"1\"", 0.2f, 0.2f, kGrey, {}, {{50, 20}}},
        {"rounded corners", " rounded-corners-size=\"8\"", 0.5f, 0.5f, kGrey, {{50, 20}, {8, 1}}, {{0, 0}, {99, 39}}},
        {"its own colour", " hidding-color=\"0xFF112233\"", 0.5f, 0.5f, 0xFF112233u, {{50, 20}}, {}},
    };
    for (const SCase& each : cases)
    {
        auto slider = Hidden(each.mValue, each.mDefault, each.mAttributes);
        const juce::Image image = SnapshotOf(*slider);
        for (const SPoint& point : each.mCovered)
            EXPECT_EQ(image.getPixelAt(point.mX, point.mY).getARGB(), each.mColour)
                << each.mName << " at " << point.mX << "," << point.mY;
        for (const SPoint& point : each.mBare)
            EXPECT_EQ(image.getPixelAt(point.mX, point.mY).getAlpha(), 0)
                << each.mName << " at " << point.mX << "," << point.mY;
    }

    // The thickness counts only while the border is on.
    auto slider = Hidden(0.5f, 0.5f, " border=\"1\" border-thickness=\"4\"");
    // Switched off through the table after the build, with the thickness still 4: the corners must
    // be covered again, so the inset can't be fixed once at construction.
    EntryOf(*slider, "border").mSetter(*slider, false);
    const juce::Image image = SnapshotOf(*slider);
    EXPECT_EQ(image.getPixelAt(0, 0).getARGB(), kGrey);
    EXPECT_EQ(image.getPixelAt(99, 39).getARGB(), kGrey);
}

TEST_F(ColourFeatures, TheHidingColourIsReadAndWrittenThroughTheTable)
{
    auto slider = Hidden(0.5f, 0.5f, " hidding-color=\"0xFF112233\"");
    EXPECT_EQ(juce::Colour(EntryOf(*slider, "hidding-color").mGetter(*slider)).getARGB(), 0xFF112233u);
    // Checked by a new snapshot and not by reading the entry back, which shows that the setter
    // reaches the colour the paint uses.
    EntryOf(*slider, "hidding-color").mSetter(*slider, juce::Colour(0xFF00FF00u));
    EXPECT_EQ(SnapshotOf(*slider).getPixelAt(50, 20).getARGB(), 0xFF00FF00u);
    auto plain = Hidden(0.5f, 0.5f);
    EXPECT_EQ(juce::Colour(EntryOf(*plain, "hidding-color").mGetter(*plain)).getARGB(), kGrey);
}

TEST_F(ColourFeatures, TheBackgroundAlphaFollowsTheDistanceFromTheOrigin)
{
    struct SCase
    {
        const char* mAttributes;
        float mValue;
        int mAlpha;
    };
    // The numbers fit min + (max - min) * distance / largest distance, with the ratio held at 1,
    // times 255 and the fraction dropped. From origin 0, 0.3 gives 76.5 and so 76. With origin 0.5
    // and limits 0.2 and 0.8, the value 0.0 is 0.5 away, beyond the largest distance 0.3, and
    // stays at 0.8 * 255 = 204; at the origin 0.2 * 255 = 51 is left.
    const SCase cases[] = {
        {"", 0.5f, 127},
        {"", 0.0f, 255},
        {"", 1.0f, 255},
        {" alpha-origin=\"0\" min-alpha=\"0\" max-alpha=\"1\"", 0.3f, 76},
        {" alpha-origin=\"0\" min-alpha=\"0\" max-alpha=\"1\"", 0.0f, 0},
        // The largest distance is 0.3: the full 0.8 is reached at 0.2 and 0.8 already.
        {" alpha-origin=\"0.5\" min-alpha=\"0.2\" max-alpha=\"0.8\"", 0.2f, 204},
        {" alpha-origin=\"0.5\" min-alpha=\"0.2\" max-alpha=\"0.8\"", 0.8f, 204},
        {" alpha-origin=\"0.5\" min-alpha=\"0.2\" max-alpha=\"0.8\"", 0.0f, 204},
        {" alpha-origin=\"0.5\" min-alpha=\"0.2\" max-alpha=\"0.8\"", 0.5f, 51},
    };
    for (const SCase& each : cases)
    {
        // Built at 0.9, a value no case uses, so the alpha read below has to come from the
        // notification and not from the construction.
        auto slider = Hidden(0.9f, 0.5f, each.mAttributes);
        Announce(*slider, each.mValue);
        const juce::Colour background = Background(*slider);
        EXPECT_EQ(background.getAlpha(), each.mAlpha) << each.mAttributes << " at " << each.mValue;
        // Only the alpha may change, so it is set to opaque before the comparison. The cast picks
        // the 8-bit overload of withAlpha; a plain int would be ambiguous between that one and the
        // float one.
        EXPECT_EQ(background.withAlpha(static_cast<uint8_t>(0xFF)).getARGB(), kBackground) << each.mAttributes;
    }
    auto narrow = Hidden(0.5f, 0.5f, " alpha-origin=\"0.5\" min-alpha=\"0.2\" max-alpha=\"0.8\"");
    // The reference cast throws std::bad_cast if the built slider lacks the feature. The origin
    // 0.5 is 0.3 away from both limits.
    EXPECT_NEAR(dynamic_cast<JuceKelvoraLib::WithVaryingColor&>(*narrow).GetMaxDistance(), 0.3f, 1e-6f);
}

TEST_F(ColourFeatures, ABackgroundWrittenThroughTheTableLastsUntilTheNextNotification)
{
    auto slider = Hidden(0.5f, 0.5f);
    // At 0.0 the alpha is 255, which lets the whole ARGB value be compared with the opaque
    // kBackground.
    Announce(*slider, 0.0f);
    EXPECT_EQ(Background(*slider).getARGB(), kBackground) << "the table reads back what the feature wrote";
    EntryOf(*slider, "bg-color").mSetter(*slider, juce::Colour(0x40FFFFFFu));
    EXPECT_EQ(Background(*slider).getARGB(), 0x40FFFFFFu);
    // Another parameter's notice changes nothing.
    slider->OnParamValueChanged(7);
    EXPECT_EQ(Background(*slider).getARGB(), 0x40FFFFFFu);
    // At 0.5 the alpha is 127, or 0x7F, and it lands on the white written through the table, not
    // on the bg-color of the markup.
    Announce(*slider, 0.5f);
    EXPECT_EQ(Background(*slider).getARGB(), 0x7FFFFFFFu) << "the alpha replaced, the colour kept";

    try
    {
        // Must throw before the next line is reached; an exception of another type isn't caught
        // here and fails the test as well.
        EntryOf(*slider, "no-such-colour");
        ADD_FAILURE() << "an unknown name is refused";
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "attribute no-such-colour not found.");
    }
}

TEST_F(ColourFeatures, AlphaLimitsAndOriginOutsideTheirRangesAreRefused)
{
    Param(1, "P", 0.5f);
    // The third pair has both limits inside 0 ... 1 but in the wrong order, and it is the max that
    // gets reported. Each markup breaks one rule only, so the message can't come from another
    // check.
    const std::pair<const char*, const char*> cases[] = {
        {" min-alpha=\"-0.1\"", "(K) WithVaryingColor: Invalid min alpha"},
        {" min-alpha=\"1.5\"", "(K) WithVaryingColor: Invalid min alpha"},
        {" min-alpha=\"0.6\" max-alpha=\"0.4\"", "(K) WithVaryingColor: Invalid max alpha"},
        {" max-alpha=\"1.2\"", "(K) WithVaryingColor: Invalid max alpha"},
        {" alpha-origin=\"2\"", "(K) WithVaryingColor: Invalid alpha origin"},
    };
    for (const auto& [attributes, message] : cases)
        EXPECT_EQ(BuildError(std::string("<slider param=\"P\" type=\"hiddenandvarying\"") + attributes + "/>"),
                  message)
            << attributes;
}

// The slider in a window of its own: the pointer pressed through the window's peer, as the X
// server would, and a child editor with the keyboard focus.
class ColourFeaturesOnScreen : public ColourFeatures
{
protected:
    // The window goes first, then the editor and the slider, then the display lock, and the base
    // fixture last. Left to the destructor, the members would still be alive while the base
    // TearDown runs. The slider is null when Open gave up before building it.
    void TearDown() override
    {
        if (mSlider != nullptr)
            mSlider->removeFromDesktop();
        mEditor.reset();
        mSlider.reset();
        mDisplay.reset();
        ColourFeatures::TearDown();
    }
    // False when there is no display, no peer, or the focus doesn't arrive in time; the caller
    // asserts on it, since Press needs the peer.
    bool Open()
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;
        mDisplay.emplace();
        mSlider = Hidden(0.5f, 0.5f);
        mSlider->setBounds(40, 40, 100, 40);
        mSlider->addToDesktop(0);
        mSlider->setVisible(true);
        juce::ComponentPeer* peer = mSlider->getPeer();
        if (peer == nullptr)
            return false;
        // The window system grants focus later than it is asked for, so the request is part of the
        // polled condition and messages are pumped in between.
        return TestWaits::PumpUntil([&] {
            peer->grabFocus();
            return peer->isFocused();
        });
    }
    void Press(bool down)
    {
        // The real pointer is moved to the same spot as the event, so that JUCE's own idea of the
        // mouse position agrees with it. The slider fills its window, so (50, 20) is its centre in
        // the peer's coordinates too.
        juce::Desktop::setMousePosition(mSlider->localPointToGlobal(juce::Point<int>(50, 20)));
        mSlider->getPeer()->handleMouseEvent(
            juce::MouseInputSource::InputSourceType::mouse, {50.0f, 20.0f},
            down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++mTime);
    }
    bool Covered() { return SnapshotOf(*mSlider).getPixelAt(50, 20).getARGB() == kGrey; }

    std::optional<UiTest::DisplayLock> mDisplay;
    std::unique_ptr<ISlider> mSlider;
    std::unique_ptr<juce::TextEditor> mEditor;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};

// The value stays at the default throughout, so whatever lifts the cover is the mouse or the
// focus.
TEST_F(ColourFeaturesOnScreen, HeldMouseAndAFocusedChildLiftTheCoverNeedsDisplay)
{
    ASSERT_TRUE(Open()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    EXPECT_TRUE(Covered());
    for (const bool down : {true, false})
    {
        // A snapshot paints afresh and would look right even if no repaint had been asked for.
        // That is why the requests are recorded separately, with a new recorder for the press and
        // for the release.
        RepaintRecorder recorder(*mSlider);
        Press(down);
        EXPECT_FALSE(recorder.mAreas.empty()) << (down ? "the press" : "the release") << " repaints the cover";
    }
    Press(true);
    ASSERT_TRUE(mSlider->isMouseButtonDown());
    EXPECT_FALSE(Covered()) << "shown while the mouse is held, the value unchanged";
    Press(false);
    EXPECT_TRUE(Covered()) << "covered again after the release";

    mEditor = std::make_unique<juce::TextEditor>();
    // Covers rows 0 to 19 only, so the pixel (50, 20) that Covered reads lies just below the
    // editor and never shows the editor itself.
    mEditor->setBounds(0, 0, 60, 20);
    mSlider->addAndMakeVisible(*mEditor);
    mEditor->grabKeyboardFocus();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return mEditor->hasKeyboardFocus(false); }));
    EXPECT_FALSE(Covered()) << "a child has the keyboard focus";
    // Only detaches the editor; mEditor still owns it until TearDown.
    mSlider->removeChildComponent(mEditor.get());
    EXPECT_TRUE(Covered()) << "the editor gone, the slider at its default";
}
} // namespace ColourCases
} // namespace SliderTest
