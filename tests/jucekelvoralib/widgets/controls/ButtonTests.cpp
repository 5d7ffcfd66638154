/*
 * Drives buttons built from XML strings and checks what a user or a connected slot would notice:
 * signal order, toggle state, hit areas, icon geometry and painted pixels. State is changed by
 * SetToggleState, by slots called by name through CallSlot, or by mouse events passed straight to
 * the handlers, and is then read back from the button, a Recorder or a Snapshot. Images and fonts
 * have to be written to the resource folder before the button that names them is created. Several
 * tests run a sequence on one button, so a step often relies on the state the step before it left.
 */
#include "ButtonTestSupport.h"

#include <algorithm>
#include <cmath>

using namespace ButtonTest;

namespace
{
class ButtonStateTest : public ButtonFixture
{
};
} // namespace

TEST_F(ButtonStateTest, TheStateSignalsComeInOrderAndOnlyTheStatusWithoutAChange)
{
    auto button = MakeButton(R"(<button title="B"/>)");
    Recorder recorder;
    // These names and the listener callback end up in one event list, which is what lets the test
    // compare the order between signals and listeners.
    for (const char* name : {"ToggleStateChanged", "ToggleStateChangedInverted", "ToggleOn", "ToggleOff", "ToggleStatus"})
        recorder.Watch(*button, name);
    button->AddListener(&recorder);

    // The button starts off, so this sets the state it already has: the status is still sent, but
    // no change signal and no listener call.
    button->SetToggleState(false);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"ToggleStatus 0"});
    // The inverted signal carries 0 while the state is on. Listeners are called after ToggleOn and
    // before ToggleStatus, so a listener runs while one signal is still outstanding.
    button->SetToggleState(true);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ToggleStateChanged 1", "ToggleStateChangedInverted 0",
                                                         "ToggleOn", "listener", "ToggleStatus 1"}));
    button->SetToggleState(false);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ToggleStateChanged 0", "ToggleStateChangedInverted 1",
                                                         "ToggleOff", "listener", "ToggleStatus 0"}));
    // Nothing changes here. The status is sent again with the state left by the step above, off,
    // hence 0.
    button->InitAfterAllGUILoaded(nullptr);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"ToggleStatus 0"}) << "the initial state for the slots";
}

TEST_F(ButtonStateTest, AListenerThatDeletesTheButtonEndsTheChange)
{
    auto owned = MakeButton(R"(<button title="B"/>)");
    // The raw pointer is needed because owned is emptied in the middle of SetToggleState. Once
    // that call returns it dangles and must not be used.
    Button* button = owned.get();
    struct Deleter : Recorder
    {
        std::unique_ptr<Button>* mOwner = nullptr;
        // Destroys the button while its own SetToggleState is still on the call stack.
        void onSmartComponentButtonStateChanged(UI::SmartComponent*) override { mOwner->reset(); }
    } deleter;
    deleter.mOwner = &owned;
    Recorder late;
    // ToggleStatus is the signal that follows the listener calls, so it is the one a button
    // deleted by a listener could still try to send.
    late.Watch(*button, "ToggleStatus");
    button->AddListener(&deleter);
    // A second listener, added after the deleter, gives the button more work to do at the moment
    // it is destroyed.
    button->AddListener(&late);
    button->SetToggleState(true); // under the sanitizers a use after free would show here
    EXPECT_EQ(owned, nullptr);
    const std::vector<std::string> events = late.Take();
    // Only the status event is counted. Whether the second listener was still called is left open.
    EXPECT_EQ(std::count(events.begin(), events.end(), "ToggleStatus 1"), 0) << "nothing is emitted from a deleted button";
}

TEST_F(ButtonStateTest, SlotsSetTheStateAndReadColourTexts)
{
    auto button = MakeButton(R"(<button title="B"/>)");
    struct SCase
    {
        double mValue;
        bool mOn;
    };
    // The middle itself is off and the next larger value is on. NaN gives on, as in a test of the
    // form not (value <= 0.5), because comparisons with NaN are false; a plain value > 0.5 would
    // give off. The final 0.0 follows an on state, so it proves a real switch back.
    for (const SCase& each : {SCase{0.5, false}, SCase{0.5000001, true}, SCase{std::nan(""), true}, SCase{0.0, false}})
    {
        CallSlot<void(double)>(*button, "ChangeToggleStateBasedOnMiddle", each.mValue);
        EXPECT_EQ(button->GetToggleState(), each.mOn) << each.mValue;
    }
    // The reversed slot turns 0 into on. The next slot takes no value and flips whatever state it
    // finds, so here it leads back to off.
    CallSlot<void(int)>(*button, "ChangeToggleStateReversed", 0);
    EXPECT_TRUE(button->GetToggleState());
    CallSlot<void()>(*button, "InverseToggleState");
    EXPECT_FALSE(button->GetToggleState());

    // The text holds no hexadecimal digit, so no number can be read and the colour becomes the
    // unset value.
    CallSlot<void(const std::string&)>(*button, "SetTextColorActive", std::string("zz"));
    EXPECT_EQ(button->GetTextColourActive().getARGB(), UI::kUnsetColour);
    // Leading blanks and the 0x prefix are accepted, and reading stops at the blank before the
    // trailing word.
    CallSlot<void(const std::string&)>(*button, "SetTextColorActive", std::string("  0xFF112233 rest"));
    EXPECT_EQ(button->GetTextColourActive().getARGB(), 0xFF112233u) << "what follows the number is ignored";
    // A leading 1 and sixteen F digits need 65 bits. The text is treated as unreadable and is not
    // cut to its low 32 bits, which would give 0xFFFFFFFF.
    CallSlot<void(const std::string&)>(*button, "SetTextColorActive", std::string("1FFFFFFFFFFFFFFFF"));
    EXPECT_EQ(button->GetTextColourActive().getARGB(), UI::kUnsetColour) << "beyond 64 bits";
    // The line before left the active colour unset. Once the button is on, that unset value is
    // returned as it is, with no fallback to the normal text colour.
    CallSlot<void()>(*button, "SwitchOn");
    EXPECT_EQ(button->GetTextColour().getARGB(), UI::kUnsetColour) << "the active text colour is shown when on";
}

TEST_F(ButtonStateTest, AMonostableButtonSwitchedOnBySlotStaysOnUntilTheNextRelease)
{
    auto button = MakeButton(R"(<button title="B" monostable="1"/>)");
    CallSlot<void()>(*button, "SwitchOn");
    EXPECT_TRUE(button->GetToggleState());
    // Entering with the pointer must not end the on state that the slot set.
    button->mouseEnter(MouseAt(*button, LeftButton()));
    EXPECT_TRUE(button->GetToggleState());
    // No press came before this release, so the release alone is enough to switch a monostable
    // button off.
    button->mouseUp(MouseAt(*button, LeftButton()));
    EXPECT_FALSE(button->GetToggleState());
}

// One row per press and release: the button's kind and options, where the release happens
// and which click.
TEST_F(ButtonStateTest, TheMouseTable)
{
    enum EClick
    {
        kLeft,
        kRight,
        kCtrl
    };
    // The loops give 2 x 2 x 3 x 2 x 3 = 72 rows. A new button is built in each, so no state
    // carries over from one row to the next.
    for (const bool monostable : {false, true})
        for (const bool inside : {false, true})
            for (const int trigger : {-1, 0, 1}) // -1: not given
                for (const bool rightOnly : {false, true})
                    for (const EClick click : {kLeft, kRight, kCtrl})
                    {
                        std::string xml = std::string("<button title=\"B\" monostable=\"") + (monostable ? "1" : "0") +
                                          "\" right-click-only=\"" + (rightOnly ? "1" : "0") + "\"";
                        // With -1 the attribute is left out altogether, which is how the default
                        // is tested; 0 and 1 are written out.
                        if (trigger >= 0)
                            xml += " istrigonmousedown=\"" + std::to_string(trigger) + "\"";
                        auto button = MakeButton(xml + "/>");
                        const juce::ModifierKeys mods =
                            click == kLeft ? LeftButton() : click == kRight ? RightButton() : CtrlLeftButton();
                        const std::string row = xml + (inside ? " inside" : " outside") + " click " +
                                                std::to_string(static_cast<int>(click));
                        // What a user sees: only right and Ctrl clicks count with right-click-only; a
                        // monostable button triggers at the press unless told otherwise.
                        const bool counts = !rightOnly || click != kLeft;
                        // An explicit value wins over the default: a monostable button with
                        // trigger 0 does not switch at the press, and a toggle button with trigger
                        // 1 does.
                        const bool atPress = trigger == 1 || (trigger == -1 && monostable);
                        const bool onAfterPress = counts && atPress;
                        // A monostable button is off after the release in all rows. A toggle
                        // button with trigger 0 needs the release inside; with trigger 1 it went
                        // on at the press, and a release outside does not take that back.
                        const bool onAfterRelease =
                            monostable ? false : counts && (atPress || inside);

                        button->mouseDown(MouseAt(*button, mods));
                        EXPECT_EQ(button->GetToggleState(), onAfterPress) << row;
                        // The release's own position decides: the pointer of the test
                        // machine is never over the button.
                        const float releaseX = inside ? 1.0f : static_cast<float>(button->getWidth() + 5);
                        // For an outside release x is 5 px past the right edge, while the press
                        // before it was inside.
                        button->mouseUp(MouseAt(*button, mods, releaseX));
                        EXPECT_EQ(button->GetToggleState(), onAfterRelease) << row;
                    }
}

TEST_F(ButtonStateTest, TheStateImagesShowByStateHoverAndEnablement)
{
    // A different colour per state lets one centre pixel tell which image was painted. The file
    // names are the img-path prefix followed by the state; the disabled image is named by its own
    // attribute.
    WriteStatePng("bitmap/play_Off.png", juce::Colour(0xFF0000FFu));
    WriteStatePng("bitmap/play_On.png", juce::Colour(0xFF00FF00u));
    WriteStatePng("bitmap/play_HoverOff.png", juce::Colour(0xFFFFFF00u));
    WriteStatePng("bitmap/play_HoverOn.png", juce::Colour(0xFF00FFFFu));
    WriteStatePng("bitmap/play_Disabled.png", juce::Colour(0xFF808080u));
    auto button = MakeButton(R"(<button title="B" img-path="bitmap/play_" img-disable="bitmap/play_Disabled.png"/>)", 40, 40);
    EXPECT_EQ(Centre(Snapshot(*button)), 0xFF0000FFu);
    button->SetToggleState(true);
    EXPECT_EQ(Centre(Snapshot(*button)), 0xFF00FF00u);
    // The slot turns hovering on without a mouse event, and it stays on for the checks below.
    CallSlot<void(int)>(*button, "DisplayHoverImage", 1);
    EXPECT_EQ(Centre(Snapshot(*button)), 0xFF00FFFFu);
    button->SetToggleState(false);
    EXPECT_EQ(Centre(Snapshot(*button)), 0xFFFFFF00u);
    // Hovering is still on here, so this also shows that the disabled image wins over the hover
    // image.
    button->setEnabled(false);
    EXPECT_EQ(Centre(Snapshot(*button)), 0xFF808080u);
}

TEST_F(ButtonStateTest, TheHoverTintAndTheDisabledVeilTakeTheImagesShape)
{
    const juce::Colour base(0xFF0000FFu);
    WriteStatePng("bitmap/b.png", base);
    // Both states use the same file and no hover image is named, so hovering can only show as a
    // tint.
    auto button = MakeButton(R"(<button title="B" img-on="bitmap/b.png" img-off="bitmap/b.png"/>)", 40, 40);
    const juce::Colour tint(0x80FF0000u);
    button->SetHoverColour(tint);
    CallSlot<void(int)>(*button, "DisplayHoverImage", 1);
    juce::Image image = Snapshot(*button);
    // The tint has alpha 0x80, so the centre is about half red and half blue. Near leaves room for
    // rounding in the blend.
    EXPECT_TRUE(Near(Centre(image), base.overlaidWith(tint).getARGB())) << std::hex << Centre(image);
    EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0) << "the transparent corner stays clear";

    // Hovering is switched off first; otherwise the tint would lie under the veil and the expected
    // colour would not match.
    CallSlot<void(int)>(*button, "DisplayHoverImage", 0);
    button->setEnabled(false);
    image = Snapshot(*button);
    // Alpha 0xD4 is about 83 percent, so blue under this grey comes out close to 0xFF474771.
    const juce::Colour veil(0xD4555555u);
    EXPECT_TRUE(Near(Centre(image), base.overlaidWith(veil).getARGB())) << std::hex << Centre(image);
    EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0);
}

TEST_F(ButtonStateTest, AVectorStateImageIsRecolouredPerButtonAndKeepsItsOtherColours)
{
    // Left half black (takes the text colour), right half already green.
    WriteResource("bitmap/shape.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
        <rect x="0" y="0" width="20" height="40" fill="#000000"/>
        <rect x="20" y="0" width="20" height="40" fill="#00FF00"/></svg>)");
    auto green = MakeButton(R"(<button title="B" img-on="bitmap/shape.svg" img-off="bitmap/shape.svg"/>)", 40, 40);
    green->SetTextColour(juce::Colour(0xFF00FF00u));
    auto red = MakeButton(R"(<button title="C" img-on="bitmap/shape.svg" img-off="bitmap/shape.svg"/>)", 40, 40);
    red->SetTextColour(juce::Colour(0xFFFF0000u));
    // Painting repeatedly shows that the recolouring is stable. The sample columns 10 and 30 lie
    // in the middle of the two halves, away from the edge at 20, where smoothing could mix
    // colours.
    for (int i = 0; i < 3; ++i)
    {
        const juce::Image image = Snapshot(*green);
        EXPECT_EQ(PixelAt(image, 10, 20), 0xFF00FF00u) << i;
        EXPECT_EQ(PixelAt(image, 30, 20), 0xFF00FF00u) << i;
    }
    // This button paints after the green one has painted from the same file. If the recolouring
    // changed a shared image, the black would already be gone and the left half would come out
    // green.
    const juce::Image image = Snapshot(*red);
    EXPECT_EQ(PixelAt(image, 10, 20), 0xFFFF0000u) << "its own text colour";
    EXPECT_EQ(PixelAt(image, 30, 20), 0xFF00FF00u) << "the parts drawn green stay green";
}

TEST_F(ButtonStateTest, TheHitTestFollowsTheImagesAlphaOrTheBackground)
{
    struct SCase
    {
        int mCornerAlpha;
        const char* mExtra;
        bool mHitsCorner;
    };
    // The limit lies between 63 and 64: a corner with alpha 63 lets the click through and one with
    // 64 takes it. The last row repeats alpha 0 with the alpha test switched off, and the corner
    // is hit.
    const SCase cases[] = {
        {0, "", false}, {63, "", false}, {64, "", true}, {0, R"( alpha-hit-test="0")", true},
    };
    for (const SCase& each : cases)
    {
        const std::string file = "bitmap/hit" + std::to_string(each.mCornerAlpha) + ".png";
        WriteStatePng(file, juce::Colour(0xFF0000FFu), 40, each.mCornerAlpha);
        auto button = MakeButton("<button title=\"B\" img-on=\"" + file + "\" img-off=\"" + file + "\"/>", 80, 80);
        UI::SShared& shared = Shared();
        const UITest::Xml element(std::string("<button title=\"B\" x=\"0\" y=\"0\" w=\"80\" h=\"80\"") + each.mExtra +
                                  "/>");
        // The extra attribute is only in this second element, so it reaches the button through
        // this call and not through MakeButton.
        UI::SmartComponent::GetSmartComponentAttribute(element.Root(), *button, shared);
        button->setBounds(0, 0, 80, 80);
        // The 4 x 4 corner of the 40 px image covers 8 x 8 of the 80 px button.
        EXPECT_EQ(button->hitTest(3, 3), each.mHitsCorner) << each.mCornerAlpha << each.mExtra;
        // The centre is opaque in all the images, so it is hit whatever the corner does.
        EXPECT_TRUE(button->hitTest(40, 40));
    }
    auto plain = MakeButton(R"(<button title="B"/>)");
    EXPECT_FALSE(plain->hitTest(5, 5)) << "no image and no background";
    // An alpha of 1 out of 255 is enough for a background to take the click; the limit of 64 for
    // images does not apply to it.
    plain->SetBgColour(juce::Colour(0x01000000u));
    EXPECT_TRUE(plain->hitTest(5, 5));
}

TEST_F(ButtonStateTest, IconBoxesFollowTheMarginsTheTextAndTheOrder)
{
    InstallShippedFont("fontawesome-webfont.ttf");
    struct SCase
    {
        const char* mAttributes;
        const char* mText;
        float mIconX;
        float mIconY;
        float mTextY;
    };
    // Positions are fractions of the button's size: a margin of 10 px on a width of 100 px gives
    // 0.1. With text-before-icon the icon and the text swap their places at 0.1 and 0.45. A
    // negative number marks a value the row does not check.
    const SCase cases[] = {
        {R"(icon-margin-before="10")", "", 0.1f, 0.0f, -1},
        {R"(vertical-icon="1")", "Text", -1, 0.1f, 0.45f},
        {R"(vertical-icon="1" text-before-icon="1")", "Text", -1, 0.45f, 0.1f},
    };
    for (const SCase& each : cases)
    {
        auto button = MakeButton(std::string(R"(<icon-button title="B" icon-text="A" )") + each.mAttributes + "/>");
        button->SetText(each.mText);
        // The boxes depend on whether there is text, so the layout is computed after SetText.
        button->UpdateIconLayout();
        if (each.mIconX >= 0)
            EXPECT_FLOAT_EQ(button->GetIconBounds().x, each.mIconX) << each.mAttributes;
        EXPECT_FLOAT_EQ(button->GetIconBounds().y, each.mIconY) << each.mAttributes;
        if (each.mTextY >= 0)
            EXPECT_FLOAT_EQ(button->GetTextAreaFractions().y, each.mTextY) << each.mAttributes;
    }
    auto centred = MakeButton(R"(<icon-button title="B" icon-text="A"/>)");
    const auto& box = centred->GetIconBounds();
    // The free width is split evenly: a box 0.3 wide would start at 0.35.
    EXPECT_NEAR(box.x, (1 - box.w) * 0.5f, 1e-6f) << "icon only, no margin: centred";
    // Without this check an empty box at 0.5 would also pass as centred.
    EXPECT_GT(box.w, 0.0f);
}

TEST_F(ButtonStateTest, TheIconIsDrawnInsideItsBoxUnrotatedForNegativeAnglesAndTheActiveTextReplacesIt)
{
    InstallShippedFont("fontawesome-webfont.ttf");
    auto button = MakeButton(R"(<icon-button title="B" icon-text="W" icon-fontsize="30" text-active="M"/>)", 100, 40);
    button->SetTextColour(juce::Colour(0xFFFFFFFFu));
    button->UpdateAfterChildrenLoading();
    const auto& box = button->GetIconBounds();
    // The box is held in fractions, so it is multiplied by the width of 100 px. Rounding outwards,
    // plus one pixel in the check below, allows for smoothed glyph edges.
    const int left = static_cast<int>(box.x * 100);
    const int right = static_cast<int>(std::ceil((box.x + box.w) * 100));
    const juce::Image image = Snapshot(*button);
    int lit = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y).getBrightness() > 0.5f)
            {
                ++lit;
                EXPECT_TRUE(x >= left - 1 && x <= right + 1) << x << " outside " << left << ".." << right;
            }
    // An empty picture would pass the loop above without a single check, so some bright pixels are
    // required.
    EXPECT_GT(lit, 0);

    // No size is given here. The comparison below needs this button to come out at the same 100 x
    // 40 as the first one.
    auto rotated = MakeButton(R"(<icon-button title="B" icon-text="W" icon-fontsize="30" icon-rotation="-90"/>)");
    rotated->SetTextColour(juce::Colour(0xFFFFFFFFu));
    rotated->UpdateAfterChildrenLoading();
    EXPECT_LT(rotated->GetIconRotation(), 0.0f);
    const juce::Image unrotated = Snapshot(*rotated);
    int same = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 40; ++y)
            same += unrotated.getPixelAt(x, y) == image.getPixelAt(x, y) ? 1 : 0;
    EXPECT_EQ(same, 100 * 40) << "a negative angle draws as no rotation";

    button->SetToggleState(true);
    EXPECT_EQ(button->GetIconText(), "M") << "the active text replaces the glyph while on";
    button->SetToggleState(false);
    EXPECT_EQ(button->GetIconText(), "W");
}

TEST_F(ButtonStateTest, AnIconButtonBuiltAtSizeZeroTakesItsRatiosAtTheFirstRealSize)
{
    InstallShippedFont("fontawesome-webfont.ttf");
    const UITest::Xml element(R"(<icon-button title="B" icon-text="W" icon-fontsize="20"/>)");
    // Created directly and not through MakeButton, because the button must still have no size when
    // its layout first runs.
    std::unique_ptr<Button> button(Button::Create(element.Root(), "B", Shared()));
    button->UpdateAfterChildrenLoading(); // still 0 x 0
    // A ratio taken at width 0 would be a division by zero and give infinity or NaN, which later
    // sizes could not repair.
    EXPECT_FALSE(std::isnan(button->GetIconFontSize()));
    EXPECT_FALSE(std::isinf(button->GetIconFontSize()));
    button->setBounds(0, 0, 100, 40);
    EXPECT_FLOAT_EQ(button->GetIconFontSize(), 0.2f) << "20 px of a 100 px width";
    EXPECT_FLOAT_EQ(button->GetIconFont().getHeight(), 20.0f);
    // The ratio 0.2 is kept, so 200 px of width gives 40 px. Following the height would give 16,
    // and taking the ratio anew from 20 px would leave the font at 20.
    button->setBounds(0, 0, 200, 80);
    EXPECT_FLOAT_EQ(button->GetIconFont().getHeight(), 40.0f) << "the icon follows the width";
}
