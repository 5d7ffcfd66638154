// The product's buttons, the wave button's text and the level meter, built from "Vexo V_gui.xml" by the plug-in's UI builder
// against the real controller: each is the widget its element names, bound to its parameter;
// in the editor the controller creates for a host, clicks reach the host as gestures, host
// automation and the processor's values reach the widgets.
#include "ProductEditorWindowFixture.h"

#include "jucekelvoralib/src/widgets/panels/AboutPanel.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/widgets/controls/CircularButton.h"
#include "jucekelvoralib/src/widgets/displays/ParamTextDisplay.h"
#include "jucekelvoralib/src/widgets/effects/Shadower.h"
#include "jucekelvoralib/src/widgets/meters/VuMeter.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include <gtest/gtest.h>

#include <cmath>

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::IViewControlled;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using ProductLayoutSupport::ProductEditorWindowTest;
using WrapperLib::JucedUIBuilder;

// Tests of the layout alone, with no host editor or window. SetUp brings the plug-in up and builds
// the layout; the tests then look up widgets by element name through mBuilder and compare the
// parameter each follows, by BoundId, with the id IdOf gives for a parameter's name.
class ProductButtonsTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        // PluginFixture's SetUp is named directly, so a SetUp of the class between is not run; the
        // layout is built by the call below instead.
        PluginFixture::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed start would still
        // come back here. Without this check the layout would be built on a plug-in that did not
        // start.
        if (!HasFatalFailure())
            BuildProductLayout(true);
    }
    // The one parameter a bound widget follows.
    static uint32_t BoundId(const IViewControlled* view)
    {
        // A null view or one without parameters gives 0xFFFFFFFF, so a missing binding shows up as
        // a mismatch of ids and not as a crash on front() of an empty list.
        return view == nullptr || view->GetControlledParams().empty() ? 0xFFFFFFFFu
                                                                       : view->GetControlledParams().front().mParamId;
    }
};

TEST_F(ProductButtonsTest, WideTheWaveButtonAndTheMeterAreBoundToTheirParameters)
{
    // The result of the build is asserted in the test, where the builder's error text can go into
    // the message; the lookups below mean nothing without a layout.
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    auto* wide = dynamic_cast<JuceKelvoraLib::ButtonControlled*>(mBuilder->FindComponent("Wide"));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(BoundId(wide), IdOf("Unison"));
    // Raised on its shadow, which sits in the Unison row under the knob, as wide as it.
    auto* shadow = dynamic_cast<JuceKelvoraLib::Shadower*>(mBuilder->FindComponent("Wide_Shadow"));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(wide->getParentComponent(), shadow);
    EXPECT_EQ(shadow->getParentComponent(), mBuilder->FindComponent("Row_Unison"));
    // Bounds are relative to the parent: the shadow's to the row, the button's to the shadow. The
    // button of 56 x 24 at the shadow's origin leaves 60 - 56 = 4 and 28 - 24 = 4 pixels of shadow
    // open at the right and the bottom.
    EXPECT_EQ(shadow->getBounds(), juce::Rectangle<int>(108, 68, 60, 28));
    EXPECT_EQ(wide->getBounds(), juce::Rectangle<int>(0, 0, 56, 24));

    auto* wave = dynamic_cast<JuceKelvoraLib::CircularButton*>(mBuilder->FindComponent("Button_Waveform"));
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(BoundId(wave), IdOf("Waveform"));
    EXPECT_EQ(wave->getParentComponent(), mBuilder->FindComponent("Row_Waveform"));

    auto* text = dynamic_cast<JuceKelvoraLib::ParamTextDisplay*>(mBuilder->FindComponent("Text_Waveform"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(BoundId(text), IdOf("Waveform"));
    EXPECT_EQ(text->getParentComponent(), wave);
    // The text is a child of the button, so its bounds are in the button's coordinates and can be
    // compared with the button's local bounds.
    EXPECT_EQ(text->getBounds(), wave->getLocalBounds()) << "over the whole button";
    bool clicks = true;
    bool childClicks = true;
    // Both flags are written by the call; only the first, for clicks on the text itself, matters
    // here. As the text covers the whole button, taking clicks would leave the button none.
    text->getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks) << "clicks reach the button";

    auto* meter = dynamic_cast<JuceKelvoraLib::VuMeter*>(mBuilder->FindComponent("Meter"));
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(BoundId(meter), IdOf("Meter"));
    EXPECT_EQ(meter->getParentComponent(), mBuilder->FindComponent("Track_Level"));
    EXPECT_EQ(mBuilder->FindComponent("Track_Level")->getParentComponent(), mBuilder->FindComponent("Row_Level"));
    EXPECT_EQ(mBuilder->FindComponent("Label_Level")->GetText(), "Level");
}

// Wide is raised on its shadow exactly while it is off: at the opening with one voice or with
// four (lit), and after a change of the voices each way.
TEST_F(ProductButtonsTest, WideIsDrawnRaisedExactlyWhileItIsOff)
{
    const uint32_t unison = IdOf("Unison");
    // Right of Wide and below its middle, inside the shadow's offset, in the root's pixels.
    const auto shadowed = [&] {
        // Looked up at each call, because the loop below destroys the layout and builds another; a
        // pointer kept from outside would dangle.
        SmartComponent* wide = mBuilder->FindComponent("Wide");
        const juce::Rectangle<int> box = mRoot->getLocalArea(wide, wide->getLocalBounds());
        const juce::Image image = mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f);
        // getRight() is the first column past the button. In the shadow's coordinates the sample
        // is at x = 56 + 1 = 57 and y = 12 + 2 = 14, inside the open strip of columns 56 to 59.
        const juce::Colour at = image.getPixelAt(box.getRight() + 1, box.getCentreY() + 2);
        // The strip must be darker than the panel's background by more than 0.02, so a rounding
        // difference in the drawing does not count as a shadow.
        return at.getBrightness() < Colour("BG_OSC").getBrightness() - 0.02f;
    };
    for (const float voices : {0.0f, 1.0f})
    {
        SCOPED_TRACE(voices == 0.0f ? "one voice" : "four voices");
        // The old layout goes before the value is set, so the new one has to take its state from
        // the parameter while it is built, not from a change that arrives later.
        mBuilder.reset();
        mRoot.reset();
        mController->SetParamValue(WrapperLib::kSourceHost, unison, WrapperLib::ParamValue(voices));
        BuildProductLayout(true);
        ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
        EXPECT_EQ(shadowed(), voices == 0.0f) << "at the opening";
        // The opposite end of the range: 0 becomes 1 and 1 becomes 0, so the two rounds cover a
        // change in both directions.
        mController->SetParamValue(WrapperLib::kSourceHost, unison, WrapperLib::ParamValue(1.0f - voices));
        ASSERT_TRUE(TestWaits::PumpUntil([&] {
            auto* wide = dynamic_cast<JuceKelvoraLib::Button*>(mBuilder->FindComponent("Wide"));
            // An opening with one voice (0) must end lit and one with four (1) must end unlit. The
            // change reaches the widget through the message queue, so the snapshot is taken only
            // after the toggle state has followed.
            return wide->GetToggleState() == (voices == 0.0f);
        }));
        EXPECT_EQ(shadowed(), voices != 0.0f) << "after the change";
    }
}

TEST_F(ProductButtonsTest, TheAboutPanelIsHiddenUntilOpenedAndShowsTheProductsName)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    ASSERT_NE(dynamic_cast<JuceKelvoraLib::Button*>(mBuilder->FindComponent("About")), nullptr);
    auto* about = dynamic_cast<JuceKelvoraLib::AboutPanel*>(mBuilder->FindComponent("AboutPanel"));
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->isVisible());
    // Opened through the builder, with no click; the window test further down goes through the
    // header's button.
    mBuilder->OpenAboutBox();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(mBuilder->FindComponent("AboutPanel_Name")->GetText(), "Vexo V");
    EXPECT_FALSE(mBuilder->FindComponent("AboutPanel_Version")->GetText().empty());
    // What a user reads, not the raw build fields ("64", "_DEVBUILD").
    EXPECT_EQ(mBuilder->FindComponent("AboutPanel_BuildArch")->GetText(), "64-bit Linux, VST3 and VST2");
    EXPECT_EQ(mBuilder->FindComponent("AboutPanel_BuildTime")->GetText(), "Built for Debian 12");
}

// The demo's way out reads whole at the layout's size: its text, in the button's own font,
// fits the button with a margin each side.
TEST_F(ProductButtonsTest, LeaveDemoReadsWholeInItsButton)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    auto* leave = dynamic_cast<JuceKelvoraLib::Button*>(mBuilder->FindComponent("Leave Demo Project Button"));
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->GetText(), "Leave demo");
    const float width = leave->GetFont().getStringWidthFloat(juce::String(leave->GetText()));
    // The 8 pixels are 4 on each side: a button 80 wide would leave the text at most 72.
    EXPECT_LE(width + 8.0f, static_cast<float>(leave->getWidth()))
        << "\"Leave demo\" is " << width << " px in a button " << leave->getWidth() << " px wide";
}

// Every character of the text has an outline of its own in the font, not the missing-glyph
// box the font draws for a character it lacks (the outline of a control character).
::testing::AssertionResult HasEveryGlyph(const juce::Font& font, const std::string& text)
{
    // Takes the typeface behind the font and compares outlines character by character. An empty
    // text passes, since the loop has nothing to look at, so callers assert first that the text is
    // not empty.
    juce::Typeface::Ptr face = font.getTypefacePtr();
    if (face == nullptr)
        return ::testing::AssertionFailure() << "no typeface";
    juce::Path missing;
    face->getOutlineForGlyph(1, missing);
    // Decoded from UTF-8 so that the loop goes over characters; an icon of several bytes would
    // otherwise be looked up as several wrong ones.
    const juce::String characters = juce::String::fromUTF8(text.c_str());
    for (const juce::juce_wchar character : characters)
    {
        juce::Path outline;
        face->getOutlineForGlyph(static_cast<int>(character), outline);
        // An empty outline counts as missing too, so a text with a space in it would fail.
        if (outline.isEmpty() || outline.toString() == missing.toString())
            return ::testing::AssertionFailure()
                   << "no glyph for U+" << juce::String::toHexString(static_cast<int>(character)).toStdString()
                   << " in " << face->getName().toStdString();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ProductButtonsTest, TheAboutGlyphIsInTheIconFontAndWideShowsItsName)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    auto* about = dynamic_cast<JuceKelvoraLib::Button*>(mBuilder->FindComponent("About"));
    ASSERT_NE(about, nullptr);
    // Needed before the glyph check, which succeeds on an empty text.
    ASSERT_FALSE(about->GetIconText().empty());
    EXPECT_TRUE(HasEveryGlyph(about->GetIconFont(), about->GetIconText()));
    SmartComponent* wide = mBuilder->FindComponent("Wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetText(), "Wide");
}

TEST_F(ProductButtonsTest, TheUndoAndRedoGlyphsAreInTheIconFont)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    for (const char* name : {"Undo", "Redo"})
    {
        auto* button = dynamic_cast<JuceKelvoraLib::Button*>(mBuilder->FindComponent(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_FALSE(button->GetIconText().empty()) << name;
        EXPECT_TRUE(HasEveryGlyph(button->GetIconFont(), button->GetIconText())) << name;
    }
}

using ProductLayoutSupport::ProductEditorTest;

TEST_F(ProductEditorTest, AClickOnWideIsOneGestureSettingFourVoicesAndHostAutomationTurnsItOff)
{
    auto* wide = dynamic_cast<JuceKelvoraLib::ButtonControlled*>(Find("Wide"));
    ASSERT_NE(wide, nullptr);
    const uint32_t id = IdOf("Unison");
    // The fill while off is kept to compare with the lit one and, at the end, to show that the
    // button returns to exactly this colour.
    const juce::Colour off = Fill(*wide);
    EXPECT_FALSE(wide->GetToggleState());

    Click(*wide);
    const std::string unison = std::to_string(id);
    // Begin, one performed value and end. The calls are there as soon as the click returns, while
    // the toggle state below has to be waited for.
    ASSERT_EQ(mHost.mCalls.size(), 3u);
    EXPECT_EQ(mHost.mCalls[0], "begin " + unison);
    EXPECT_EQ(Performed(id), std::vector<float>{1.0f});
    EXPECT_EQ(mHost.mCalls[2], "end " + unison);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return wide->GetToggleState(); }));
    const juce::Colour lit = Fill(*wide);
    EXPECT_NE(lit, off) << "lit while on";
    EXPECT_EQ(lit, wide->GetBackgroundColourActive());

    // Cleared so that the last check sees only calls caused by the host's change, not those of the
    // click.
    mHost.mCalls.clear();
    // Four voices lie a third apart on the normalised range: 0 is one voice, 1/3 two, 2/3 three
    // and 1 four. A value above 0 must therefore not be enough to light the button.
    mController->SetParamValue(WrapperLib::kSourceHost, id, WrapperLib::ParamValue(1.0f / 3.0f));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !wide->GetToggleState(); })) << "two voices are not wide";
    EXPECT_EQ(Fill(*wide), off);
    EXPECT_TRUE(mHost.mCalls.empty()) << "the host's own change is not sent back";
}

TEST_F(ProductEditorTest, FourClicksOnTheWaveButtonStepThroughTheWaveformsAndBackToTheFirst)
{
    auto* wave = dynamic_cast<JuceKelvoraLib::CircularButton*>(Find("Button_Waveform"));
    ASSERT_NE(wave, nullptr);
    const uint32_t id = IdOf("Waveform");
    // The four waveforms sit at 0, 1/3, 2/3 and 1. Starting from the first, three clicks go up to
    // 1 and the fourth wraps round to 0.
    const std::vector<float> expected = {1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 0.0f};
    const std::string end = "end " + std::to_string(id);
    for (size_t click = 0; click < expected.size(); ++click)
    {
        mHost.mCalls.clear();
        Click(*wave);
        // The next click steps on from the value this one's gesture ended with.
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mHost.mCalls.empty() && mHost.mCalls.back() == end; }))
            << "click " << click;
        const std::vector<float> values = Performed(id);
        ASSERT_EQ(values.size(), 1u) << "click " << click;
        EXPECT_NEAR(values.front(), expected[click], 1e-5f) << "click " << click;
        ASSERT_EQ(mHost.mCalls.size(), 3u) << "one gesture, click " << click;
        EXPECT_EQ(mHost.mCalls.front(), "begin " + std::to_string(id));
        EXPECT_EQ(mHost.mCalls.back(), end);
    }
}

TEST_F(ProductEditorWindowTest, AboutOpensTheBoxAndAClickOnItOrBesideItOrEscapeClosesIt)
{
    auto* panel = dynamic_cast<JuceKelvoraLib::AboutPanel*>(Find("AboutPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(OpenWindow()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    // The clicks below are given in the layout's coordinates, so they hit their targets only if
    // the window has the layout's size.
    ASSERT_EQ(mEditor->getWidth(), EditorSize().getWidth());
    ASSERT_EQ(mEditor->getHeight(), EditorSize().getHeight());
    EXPECT_FALSE(panel->isVisible());

    const auto open = [&] {
        ClickAt(EditorSize().getWidth() - 32, 32); // the header's info button
        return TestWaits::PumpUntil([&] { return panel->isVisible(); });
    };
    ASSERT_TRUE(open());
    EXPECT_EQ(Find("AboutPanel_Version")->GetText(), "1.1.1.1263");
    EXPECT_EQ(Find("AboutPanel_Name")->GetText(), "Vexo V");
    // The box of 320 x 160 centred in the editor.
    const juce::Rectangle<int> box = EditorSize().withSizeKeepingCentre(320, 160);
    EXPECT_EQ(box.getX(), (EditorSize().getWidth() - 320) / 2);
    EXPECT_EQ(panel->getBounds(), box) << "centred in the editor";

    const struct
    {
        const char* mWhere;
        int mX;
        int mY;
    } clicks[] = {{"the name's label", box.getX() + 160, box.getY() + 80},
                  {"the box's margin", box.getX() + 10, box.getY() + 10},
                  {"the darkened editor", 100, 100}};
    for (const auto& click : clicks)
    {
        // The first round uses the box opened above and later ones open it again. If a click
        // failed to close it, opening is skipped, as a click meant for the header would then land
        // on the open panel.
        if (!panel->isVisible())
        {
            ASSERT_TRUE(open()) << click.mWhere;
        }
        ClickAt(click.mX, click.mY);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return !panel->isVisible(); })) << click.mWhere;
    }

    ASSERT_TRUE(open());
    // Sent through the window's peer, so the key takes the way of a real key press to the
    // component with the focus.
    mEditor->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !panel->isVisible(); })) << "Escape";
    // The recorded calls are not cleared in this test, so this covers the clicks and the key press
    // from the start.
    EXPECT_TRUE(mHost.mCalls.empty()) << "no parameter moved";
}

TEST_F(ProductEditorTest, TheWaveButtonNamesItsWaveformThroughClicksAndHostAutomation)
{
    auto* wave = dynamic_cast<JuceKelvoraLib::CircularButton*>(Find("Button_Waveform"));
    SmartComponent* text = Find("Text_Waveform");
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Saw");
    // Taken while the button reads "Saw"; the picture at "Triangle" must differ from it, which
    // shows that the new text is also drawn and not only stored.
    const juce::Image first = wave->createComponentSnapshot(wave->getLocalBounds(), true, 1.0f);
    const uint32_t id = IdOf("Waveform");
    const std::string end = "end " + std::to_string(id);
    for (const char* name : {"Square", "Triangle", "Additive", "Saw"})
    {
        mHost.mCalls.clear();
        Click(*wave);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return text->GetText() == name; })) << name << ": " << text->GetText();
        if (std::string(name) == "Triangle")
        {
            const juce::Image now = wave->createComponentSnapshot(wave->getLocalBounds(), true, 1.0f);
            bool differs = false;
            for (int y = 0; y < now.getHeight() && !differs; ++y)
                for (int x = 0; x < now.getWidth() && !differs; ++x)
                    differs = now.getPixelAt(x, y) != first.getPixelAt(x, y);
            EXPECT_TRUE(differs) << "the text drawn on the button changed";
        }
    }
    // The loop ended on "Saw" at 0, so the host's jump to 1 has to change the name to that of the
    // last waveform.
    mController->SetParamValue(WrapperLib::kSourceHost, id, WrapperLib::ParamValue(1.0f));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return text->GetText() == "Additive"; })) << text->GetText();
}

TEST_F(ProductEditorTest, TheOutputLevelFromTheProcessorShowsAsABarWithItsPeakHeld)
{
    auto* meter = dynamic_cast<JuceKelvoraLib::VuMeter*>(Find("Meter"));
    SmartComponent* track = Find("Track_Level");
    ASSERT_NE(meter, nullptr);
    ASSERT_NE(track, nullptr);
    // The ticks are the test's, one by one.
    meter->stopTimer();
    // The editor's own layout: its constants and colours.
    const auto& shared = mController->GetEditor().GetUIBuilder(0)->GetShared();
    auto Pixels = [&](const char* name) { return static_cast<int>(shared.mConstants.at(name)); };
    auto Colour = [&](const char* name) { return shared.mColourConstants.at(name); };
    juce::Component* editor = track->getTopLevelComponent();
    const juce::Rectangle<int> area = editor->getLocalArea(track, track->getLocalBounds());
    const int left = Pixels("OUT_LEFT") + Pixels("CONTROL_LEFT");
    // One whole row is skipped, which puts the bar in the second row, and half of the height left
    // over in that row centres it there.
    const int top = Pixels("PANEL_TOP") + Pixels("ROW_TOP") + Pixels("ROW_H") + (Pixels("ROW_H") - Pixels("LEVEL_H")) / 2;
    EXPECT_EQ(area, juce::Rectangle<int>(left, top, Pixels("PANEL_W") - Pixels("CONTROL_LEFT") - Pixels("LABEL_LEFT"),
                                         Pixels("LEVEL_H")));
    const int middle = area.getCentreY();
    const uint32_t accent = Colour("ACCENT").getARGB();
    const uint32_t trackColour = Colour("KNOB_TRACK").getARGB();
    // Draws the editor anew at each call, so a changed level shows without waiting for a repaint.
    auto pixel = [&](int x) {
        return editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f).getPixelAt(x, middle).getARGB();
    };
    const uint32_t id = IdOf("Meter");
    // As the audio side queues the processor's output peak for the message thread.
    auto publish = [&](float amplitude) {
        // A failed assertion here leaves only the lambda, not the test.
        ASSERT_TRUE(mController->GetProcessDataManager()->AddParameterPacketOnOutputQueue(
            0, {static_cast<int32_t>(id), 0, amplitude}));
        // The wait runs the message loop, but with the timer stopped it cannot advance the peak's
        // hold.
        EXPECT_TRUE(TestWaits::PumpUntil([&] {
            return std::abs(meter->GetLevel() - JuceKelvoraLib::VuMeter::LevelOfAmplitude(amplitude)) < 1e-5f;
        })) << amplitude;
    };

    publish(0.1f);
    // -20 dB is about half the bar: it ends at its level's column of the track.
    const float level = meter->GetLevel();
    // An amplitude of 0.1 is 20 * log10(0.1) = -20 dB.
    EXPECT_NEAR(level, 0.5f, 0.02f);
    // The last column the bar fills completely. If level times width were 50.7, columns 0 to 49
    // would be full and this would be left + 49.
    const int halfEnd = left + static_cast<int>(std::floor(level * static_cast<float>(area.getWidth()))) - 1;
    EXPECT_EQ(pixel(left + 10), accent);
    EXPECT_EQ(pixel(halfEnd), accent);
    // Skips the column right after the bar's end, which may be covered in part: with 50.7 that is
    // column 50, and column 51 is plain track.
    EXPECT_EQ(pixel(halfEnd + 2), trackColour);
    EXPECT_EQ(pixel(area.getRight() - 14), trackColour);

    publish(1.0f);
    EXPECT_EQ(pixel(area.getRight() - 2), accent) << "full";

    publish(0.0f);
    // Sampled near the left end, away from the held peak, which still stands at the right end from
    // the full level before.
    EXPECT_EQ(pixel(left + 13), trackColour) << "the bar goes at once";
    // Looks before each of the first nine ticks. The peak must still be there after the ninth, and
    // the tenth, called below the loop, is the one that moves it off the sampled column.
    for (int tick = 1; tick <= 9; ++tick)
    {
        EXPECT_EQ(pixel(area.getRight() - 2), accent) << "the peak held, tick " << tick;
        meter->timerCallback();
    }
    EXPECT_EQ(pixel(area.getRight() - 2), accent) << "held ten updates after its maximum";
    meter->timerCallback();
    EXPECT_EQ(pixel(area.getRight() - 2), trackColour) << "then it falls";
}
} // namespace
#endif
