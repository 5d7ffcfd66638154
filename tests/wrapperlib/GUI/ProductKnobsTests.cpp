// The product's knobs, built by the plug-in's UI builder from "Vexo V_gui.xml" against the
// real controller: one per parameter row, edits that reach the host as one gesture with one
// undo step, and host automation that moves the knob's span.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderCompositions.h"
#include "jucekelvoralib/src/widgets/sliders/SoftKnob.h"
#include "jucekelvoralib/src/widgets/sliders/TextSlider.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include "PixelChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::ISlider;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using WrapperLib::JucedUIBuilder;

// Drives the knobs and value fields of the built layout with synthetic mouse and key events, and
// compares the edits recorded by mHost, the undo count and the painted ring with what the
// parameter mapping predicts. Edits run from widget to controller to host, while automation and
// MIDI run from controller to widget; as the widgets may follow later, the tests pump messages
// until the new state shows before they check it. The second fixture adds MIDI configuration files
// to the resources, so that a hardware controller can stand apart from the parameter it is
// assigned to.
const char* const kKnobParameters[] = {"Unison", "Detune", "Cutoff", "Resonance", "Attack",
                                       "Decay",  "Sustain", "Release", "Volume"};

using ProductLayoutSupport::KnobEvent;
using ProductLayoutSupport::KnobPointer;

class ProductKnobsTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    // A layout that fails to build does not stop the set-up, which is why the tests assert mBuilt
    // before they look up a widget.
    void SetUp() override { StartWithHostAndLayout(); }

    // Gives null when the element is missing or is no ISlider, so callers assert the result. The
    // pointer port is set on each lookup, before any drag, and keeps the knob from moving the real
    // mouse pointer.
    ISlider* Knob(const std::string& parameter)
    {
        auto* knob = dynamic_cast<ISlider*>(mBuilder->FindComponent("Knob_" + parameter));
        if (knob != nullptr)
            knob->SetPointerPort(&mPointer);
        return knob;
    }

    // Presses at y = 40 and moves up in steps of 10 pixels; y falls as the pointer rises. For 100
    // pixels that is ten drag events, from y = 30 to y = -60, and a release at -60. With a
    // distance that is no multiple of 10, the last drag event stops short and only the release
    // carries the end point.
    void Drag(ISlider& knob, float pixelsUp)
    {
        knob.mouseDown(KnobEvent(knob, 40.0f, 40.0f, false));
        for (float step = 10.0f; step <= pixelsUp; step += 10.0f)
            knob.mouseDrag(KnobEvent(knob, 40.0f - step, 40.0f, true));
        knob.mouseUp(KnobEvent(knob, 40.0f - pixelsUp, 40.0f, true));
    }

    // The knobs keep a pointer to this member; TearDown frees them before the fixture's members
    // are destroyed.
    KnobPointer mPointer;
};

TEST_F(ProductKnobsTest, EveryParameterRowHoldsItsKnob)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    for (const char* parameter : kKnobParameters)
    {
        ISlider* knob = Knob(parameter);
        // A missing knob and one of another class both end as null here, and the fatal check keeps
        // the lines below from using it.
        ASSERT_NE(dynamic_cast<JuceKelvoraLib::SoftKnob*>(knob), nullptr) << parameter;
        EXPECT_EQ(knob->getParentComponent(), mBuilder->FindComponent(std::string("Row_") + parameter)) << parameter;
        EXPECT_EQ(knob->GetCurrentParamId(), IdOf(parameter)) << parameter;
        EXPECT_EQ(knob->getWidth(), 56) << parameter;
    }
}

TEST_F(ProductKnobsTest, EveryKnobRowShowsItsValueUnderItsLabel)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    struct SCase
    {
        const char* mParameter;
        // The text of the parameter's default.
        const char* mText;
    };
    // The texts cover both the value and its unit and rounding. Cutoff's 5024 Hz belongs to the
    // normalized 0.8 that the ghost test below starts from.
    const SCase cases[] = {{"Unison", "1"},       {"Detune", "10.0 cents"}, {"Cutoff", "5024 Hz"},
                           {"Resonance", "10 %"}, {"Attack", "1.0 ms"},     {"Decay", "158 ms"},
                           {"Sustain", "70 %"},   {"Release", "158 ms"},    {"Volume", "80 %"}};
    for (const SCase& each : cases)
    {
        auto* value = dynamic_cast<JuceKelvoraLib::TextSlider*>(
            mBuilder->FindComponent(std::string("Value_") + each.mParameter));
        ASSERT_NE(value, nullptr) << each.mParameter;
        EXPECT_EQ(value->getParentComponent(), mBuilder->FindComponent(std::string("Row_") + each.mParameter));
        EXPECT_EQ(value->GetCurrentParamId(), IdOf(each.mParameter)) << each.mParameter;
        // The bounds are relative to the row, so one rectangle fits every parameter.
        EXPECT_EQ(value->getBounds(), juce::Rectangle<int>(12, 46, 88, 18)) << each.mParameter;
        EXPECT_EQ(value->GetText(), each.mText) << each.mParameter;
    }
}

TEST_F(ProductKnobsTest, TypingFourHundredFortyIntoTheCutoffValueIsOneHostEdit)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    auto* value = dynamic_cast<JuceKelvoraLib::TextSlider*>(mBuilder->FindComponent("Value_Cutoff"));
    ASSERT_NE(value, nullptr);
    const uint32_t id = IdOf("Cutoff");
    // A press and release at one point, half way down the 18-pixel field, is a click, which arms
    // the field without opening its editor.
    value->mouseDown(KnobEvent(*value, 9.0f, 40.0f, false));
    value->mouseUp(KnobEvent(*value, 9.0f, 40.0f, false));
    ASSERT_TRUE(value->IsArmed());
    // Cleared after the click, so that the count of three below covers the typing alone.
    mHost.mCalls.clear();
    // The first digit goes to the armed field, which opens the editor with it; the other two go to
    // the editor. The final "440 Hz" shows that the first one was not lost.
    EXPECT_TRUE(value->keyPressed(juce::KeyPress('4', 0, '4')));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return value->IsEditing(); }));
    value->GetEditor()->keyPressed(juce::KeyPress('4', 0, '4'));
    value->GetEditor()->keyPressed(juce::KeyPress('0', 0, '0'));
    value->GetEditor()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !value->IsArmed(); }));
    ASSERT_EQ(mHost.mCalls.size(), 3u);
    EXPECT_EQ(mHost.mCalls[0], "begin " + std::to_string(id));
    const std::string prefix = "perform " + std::to_string(id) + " ";
    // rfind with position 0 can match only at the start, so this tests that the call begins with
    // the prefix.
    ASSERT_EQ(mHost.mCalls[1].rfind(prefix, 0), 0u) << mHost.mCalls[1];
    const MappingTools::PotardMapping& mapping = value->MappingFor(id);
    // The host receives normalized values, so the typed 440 is converted with the field's own
    // mapping; the tolerance covers the trip through text.
    EXPECT_NEAR(std::stof(mHost.mCalls[1].substr(prefix.size())), mapping.ToNormalized(440.0f), 1e-5f);
    EXPECT_EQ(mHost.mCalls[2], "end " + std::to_string(id));
    EXPECT_EQ(value->GetText(), "440 Hz");
}

TEST_F(ProductKnobsTest, ClosingTheEditorWhileAValueIsArmedLeavesNoDesktopListener)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    // The count is shared by all fields, so the test compares with the number found at the start
    // and does not expect zero.
    const int before = JuceKelvoraLib::TextSlider::DesktopListenerCount();
    auto* value = dynamic_cast<JuceKelvoraLib::TextSlider*>(mBuilder->FindComponent("Value_Volume"));
    ASSERT_NE(value, nullptr);
    value->mouseDown(KnobEvent(*value, 9.0f, 40.0f, false));
    value->mouseUp(KnobEvent(*value, 9.0f, 40.0f, false));
    ASSERT_TRUE(value->IsArmed());
    EXPECT_EQ(JuceKelvoraLib::TextSlider::DesktopListenerCount(), before + 1);
    // Same order as in TearDown, which finds both pointers empty afterwards. From here on value
    // dangles, so only the static count is read.
    mBuilder.reset();
    mRoot.reset();
    EXPECT_EQ(JuceKelvoraLib::TextSlider::DesktopListenerCount(), before);
}

TEST_F(ProductKnobsTest, DraggingCutoffIsOneHostGestureOfWholeHertzAndOneUndoStep)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    ISlider* knob = Knob("Cutoff");
    ASSERT_NE(knob, nullptr);
    const uint32_t id = IdOf("Cutoff");
    // Taken before the drag, so that the gesture can be seen to add exactly one transaction,
    // however many the start left behind.
    const uint64_t transactions = mController->GetUndoSystem()->GetNumberOfTransactions();
    mHost.mCalls.clear();
    Drag(*knob, 100.0f);
    // The gesture's undo step is closed on the message thread after the release.
    EXPECT_TRUE(TestWaits::PumpUntil(
        [&] { return mController->GetUndoSystem()->GetNumberOfTransactions() == transactions + 1; }));
    ASSERT_GE(mHost.mCalls.size(), 3u);
    EXPECT_EQ(mHost.mCalls.front(), "begin " + std::to_string(id));
    EXPECT_EQ(mHost.mCalls.back(), "end " + std::to_string(id));
    int performs = 0;
    const MappingTools::PotardMapping& mapping = knob->MappingFor(id);
    // Skips the begin at the front and the end at the back: with 12 calls, i runs from 1 to 10.
    // Each call between them must be a perform of the same parameter, so a second begin or end
    // inside the drag fails the prefix check.
    for (size_t i = 1; i + 1 < mHost.mCalls.size(); ++i)
    {
        const std::string prefix = "perform " + std::to_string(id) + " ";
        ASSERT_EQ(mHost.mCalls[i].rfind(prefix, 0), 0u) << mHost.mCalls[i];
        const float value = std::stof(mHost.mCalls[i].substr(prefix.size()));
        const float hertz = mapping.ToPlain(value);
        // The value went through a float and its text, so whole hertz are met only nearly. The
        // allowance grows with the frequency: at 5000 Hz it is 0.05 + 0.05 = 0.1 Hz.
        EXPECT_NEAR(hertz, std::round(hertz), 0.05f + hertz * 1e-5f) << mHost.mCalls[i];
        ++performs;
    }
    // Guards the loop above, whose checks would pass unseen if it had not run.
    EXPECT_GT(performs, 0);
    EXPECT_EQ(mController->GetUndoSystem()->GetNumberOfTransactions(), transactions + 1);
}

TEST_F(ProductKnobsTest, UnisonMovesOneItemPerFiftyPixels)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    ISlider* knob = Knob("Unison");
    ASSERT_NE(knob, nullptr);
    const uint32_t id = IdOf("Unison");
    // Starts from the bottom of the range, so that the upward drag has room and its result does
    // not depend on the default. The wait matters because the drag reads the knob's own copy of
    // the value.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, id, WrapperLib::ParamValue(0.0f));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return knob->GetParamController(id)->GetValue() == 0.0f; }));
    Drag(*knob, 50.0f);
    // One item is a third of the normalized range, so 50 pixels up from 0 must end at 0.3333.
    EXPECT_NEAR(knob->GetParamController(id)->GetValue(), 1.0f / 3.0f, 1e-5f);
}

TEST_F(ProductKnobsTest, HostAutomationTurnsTheSpanAtTheNewAngle)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    ISlider* knob = Knob("Cutoff");
    ASSERT_NE(knob, nullptr);
    const uint32_t id = IdOf("Cutoff");
    // At about -120 degrees (a position near 0.1) on the middle of the ring.
    const float theta = -120.0f * 3.14159265f / 180.0f;
    const float r = 28.0f * 0.8f;
    // Angles run clockwise from the top, hence sine for x and minus cosine for y. With r = 22.4
    // this gives the pixel (9, 39), at the lower left of the 56-pixel knob.
    const int x = static_cast<int>(std::lround(28.0f + r * std::sin(theta)));
    const int y = static_cast<int>(std::lround(28.0f - r * std::cos(theta)));
    const juce::Colour accent = knob->GetForegroundColour();
    mController->SetParamValue(WrapperLib::kSourceHost, id, WrapperLib::ParamValue(0.0f));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return knob->GetParamController(id)->GetValue() == 0.0f; }));
    // At 0 the span does not reach the pixel; at 0.5 it runs up to the top of the ring and covers
    // it. Checking both shows that the span moved and the pixel was not simply accent-coloured all
    // along.
    EXPECT_NE(knob->createComponentSnapshot(knob->getLocalBounds(), true, 1.0f).getPixelAt(x, y), accent);
    mController->SetParamValue(WrapperLib::kSourceHost, id, WrapperLib::ParamValue(0.5f));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return knob->GetParamController(id)->GetValue() == 0.5f; }));
    EXPECT_EQ(knob->createComponentSnapshot(knob->getLocalBounds(), true, 1.0f).getPixelAt(x, y), accent);
}

// With the factory MIDI configuration and a user's, as the demo host writes one: CC 74 of the
// first channel moves Cutoff once the hardware knob has met its value ("hook").
class ProductKnobGhostTest : public ProductKnobsTest
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        // The base copies the images, fonts and presets that the layout needs, so the override
        // must keep this call.
        ProductKnobsTest::PrepareResources(resources);
        namespace fs = std::filesystem;
        // Without overwrite_existing the copy fails if the file is already there.
        fs::copy_file(fs::path(VEXO_RESOURCES_DIR) / "plugin.prefmidi.xml", fs::path(resources) / "plugin.prefmidi.xml",
                      fs::copy_options::overwrite_existing);
        const fs::path user = fs::path(Kelvora::UserDataFolder()) / "tmp";
        fs::create_directories(user);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when the method returns. The default configuration is chosen by name: "User" must be
        // spelled the same in both elements.
        std::ofstream(user / "plugin.prefmidi.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n\t<defaultmidiconfig name=\"User\"/>\n"
               "\t<midiconfig name=\"User\">\n\t\t<assignment controller=\"74\" channel=\"0\" paramid=\""
            << kCutoffId
            << "\" min=\"0.000000\" max=\"1.000000\" isrelative=\"0\" takeover=\"hook\"/>\n\t</midiconfig>\n</rootnode>\n";
    }

    // On the middle of the 56-pixel ring at the position v.
    juce::Colour RingAt(ISlider& knob, float v)
    {
        // The ring spans 306 degrees with its middle at the top: v = 0.5 gives 0 degrees and the
        // pixel (28, 6), v = 0.9 gives 122.4 degrees and the pixel (47, 40).
        const float theta = (-153.0f + 306.0f * v) * 3.14159265f / 180.0f;
        const float c = static_cast<float>(knob.getWidth()) / 2.0f;
        const float r = 0.4f * static_cast<float>(knob.getWidth());
        return knob.createComponentSnapshot(knob.getLocalBounds(), true, 1.0f)
            .getPixelAt(static_cast<int>(std::lround(c + r * std::sin(theta))),
                        static_cast<int>(std::lround(c - r * std::cos(theta))));
    }

    // The id the factory configuration gives Cutoff.
    static constexpr uint32_t kCutoffId = 4;
};

TEST_F(ProductKnobGhostTest, EveryRowKnobShowsWhereAHardwareKnobStands)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    // The knobs a macro may drive also show the macro's span: their ghost comes with it.
    using GhostKnob = JuceKelvoraLib::SliderComposer<JuceKelvoraLib::SoftKnob, JuceKelvoraLib::Ghost,
                                                     JuceKelvoraLib::WithGhost>;
    using TargetKnob = JuceKelvoraLib::SliderComposer<JuceKelvoraLib::SoftKnob, JuceKelvoraLib::GhostModulation,
                                                      JuceKelvoraLib::WithModulationDisplay, JuceKelvoraLib::WithGhost>;
    // The composed parts and their order belong to the knob's type, so a change to the composition
    // in the builder has to be repeated in these aliases. The macro knobs themselves take the
    // plain ghost, as does Unison.
    for (const char* parameter : {"Unison", "Macro 1", "Macro 2", "Macro 3", "Macro 4"})
        EXPECT_NE(dynamic_cast<GhostKnob*>(mBuilder->FindComponent(std::string("Knob_") + parameter)), nullptr)
            << parameter;
    for (const char* parameter : {"Detune", "Cutoff", "Resonance", "Attack", "Decay", "Sustain", "Release", "Volume"})
        EXPECT_NE(dynamic_cast<TargetKnob*>(mBuilder->FindComponent(std::string("Knob_") + parameter)), nullptr)
            << parameter;
}

TEST_F(ProductKnobGhostTest, AControllerBeforeItPicksUpShowsItsPlaceAndARemovedAssignmentClearsIt)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    // The configuration file was written with the constant, so a different id would assign CC 74
    // to another parameter.
    ASSERT_EQ(IdOf("Cutoff"), kCutoffId);
    ISlider* knob = Knob("Cutoff");
    ASSERT_NE(knob, nullptr);
    const juce::Colour track = Colour("KNOB_TRACK");
    const juce::Colour accent = Colour("ACCENT");
    const float cutoff = mController->GetParamValue(kCutoffId);
    // The two probes rely on this value: 0.9 lies beyond the span and shows the track, 0.5 lies
    // within it and shows the accent.
    ASSERT_NEAR(cutoff, 0.8f, 1e-6f);
    EXPECT_TRUE(PixelChecks::NearColour(RingAt(*knob, 0.9f), track, 2));
    EXPECT_TRUE(PixelChecks::NearColour(RingAt(*knob, 0.5f), accent, 2));

    // The hardware knob turned fully up, as the host hands CC 74 over.
    Steinberg::Vst::ParamID helper = 0;
    // A VST 3 host delivers a controller as a change of a parameter, so the test first asks for
    // the id that stands for CC 74 on bus 0, channel 0.
    ASSERT_EQ(mController->getMidiControllerAssignment(0, 0, 74, helper), Steinberg::kResultTrue);
    ASSERT_EQ(mController->setParamNormalized(helper, 1.0), Steinberg::kResultOk);
    // The ghost goes to 1.0 while the parameter stays at 0.8, since the hardware knob has not yet
    // met that value.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return knob->GetGhostValue() == 1.0f; }));
    EXPECT_FLOAT_EQ(mController->GetParamValue(kCutoffId), cutoff) << "the hook has not picked up";
    // White at alpha 0x3F, 63 of 255 or about a quarter, laid over the track. It shows at 0.9,
    // between the value and the ghost, and leaves the accent at 0.5 unchanged.
    const juce::Colour blend = track.overlaidWith(juce::Colour(0x3FFFFFFFu));
    EXPECT_TRUE(PixelChecks::NearColour(RingAt(*knob, 0.9f), blend, 2));
    EXPECT_TRUE(PixelChecks::NearColour(RingAt(*knob, 0.5f), accent, 2));

    // Without its assignment the knob no longer follows a hardware control.
    ASSERT_TRUE(mController->GetMidiAssignmentManager().SetMIDICCAssigned(kCutoffId, -1, 0, false, true));
    // A negative ghost value means that there is none to draw, so the probe at 0.9 returns to the
    // bare track.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return knob->GetGhostValue() < 0.0f; }));
    EXPECT_TRUE(PixelChecks::NearColour(RingAt(*knob, 0.9f), track, 2));
}
} // namespace
#endif
