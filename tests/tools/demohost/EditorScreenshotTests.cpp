// The editor in a real host: the demo host's window pixels as the X server shows them, and the
// milestone itself, the built bundle's editor opened by `vexo_demo_host --editor-screenshot`
// under Xvfb and its PNG checked at points taken from the installed layout's constants.

#include "../../jucekelvoralib/UiTestSupport.h"
#include "FirstStartSeed.h"
#include "LayoutConstants.h"
#include "ResultListRows.h"
#include "WindowPixels.h"
#include "ziptool/src/ZipFile.h"
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "tests/support/Waits.h"

#include <juce_events/juce_events.h>
#include <cmath>
#include <map>
#include <juce_gui_basics/juce_gui_basics.h>

#include "PixelChecks.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
using PixelChecks::NearColour;

// Two colours side by side, so a swapped channel or a shifted read shows.
class TwoColourWindow : public juce::Component
{
public:
    static constexpr juce::uint32 kLeft = 0xFF2050A0u;
    static constexpr juce::uint32 kRight = 0xFFE0C040u;
    void paint(juce::Graphics& graphics) override
    {
        ++mPaints;
        graphics.fillAll(juce::Colour(kLeft));
        graphics.setColour(juce::Colour(kRight));
        graphics.fillRect(getLocalBounds().withTrimmedLeft(getWidth() / 2));
    }
    int mPaints = 0;
};

class WindowPixelsTest : public ::testing::Test
{
protected:
    // Shown at a place of the screen and painted.
    void Show(TwoColourWindow& window, int x, int y)
    {
        window.setBounds(x, y, 100, 60);
        window.setOpaque(true);
        window.addToDesktop(0);
        window.setVisible(true);
        ASSERT_NE(window.getPeer(), nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return window.mPaints > 0; })) << "the window was never painted";
    }

    UiTest::DisplayLock mLock;
    juce::ScopedJuceInitialiser_GUI mJuce;
};

TEST_F(WindowPixelsTest, ReadsWhatTheScreenShowsOfTheWindowNeedsDisplay)
{
    TwoColourWindow window;
    Show(window, 10, 20);
    juce::String error;
    juce::Image image;
    // The paint reaches the X server through the toolkit's own connection, in its own time.
    TestWaits::PumpUntil([&] {
        image = DemoHost::ReadWindowPixels(window.getWindowHandle(), 100, 60, error);
        return image.isValid() && NearColour(image.getPixelAt(99, 59), juce::Colour(TwoColourWindow::kRight));
    });
    ASSERT_TRUE(image.isValid()) << error;
    ASSERT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 100, 60));
    for (int y : {0, 30, 59})
    {
        EXPECT_TRUE(NearColour(image.getPixelAt(0, y), juce::Colour(TwoColourWindow::kLeft)));
        EXPECT_TRUE(NearColour(image.getPixelAt(49, y), juce::Colour(TwoColourWindow::kLeft)));
        EXPECT_TRUE(NearColour(image.getPixelAt(50, y), juce::Colour(TwoColourWindow::kRight)));
        EXPECT_TRUE(NearColour(image.getPixelAt(99, y), juce::Colour(TwoColourWindow::kRight)));
    }
}

TEST_F(WindowPixelsTest, AWindowReachingOffTheScreenIsRefusedRatherThanAnXErrorNeedsDisplay)
{
    TwoColourWindow window;
    const juce::Rectangle<int> screen = juce::Desktop::getInstance().getDisplays().getTotalBounds(false);
    Show(window, screen.getRight() - 50, 0);
    juce::String error;
    EXPECT_FALSE(DemoHost::ReadWindowPixels(window.getWindowHandle(), 100, 60, error).isValid());
    EXPECT_TRUE(error.contains("is not inside the screen")) << error;
}

// The pointer goes to the screen's far corner, where no test's window lies: one that another
// test left over the editor would show its hover in the shot.
void ParkPointer()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    const Screen* screen = DefaultScreenOfDisplay(display);
    XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, WidthOfScreen(screen) - 1,
                 HeightOfScreen(screen) - 1);
    XSync(display, False);
    XCloseDisplay(display);
}

struct SHostRun
{
    int mExitCode = -1;
    juce::String mOutput;
};

SHostRun RunDemoHost(const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    SHostRun run;
    if (!process.start(arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    run.mOutput = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    run.mExitCode = static_cast<int>(process.getExitCode());
    return run;
}

// One run of the host writing the editor's screenshot to png, with the extra arguments; the
// picture, invalid when none was written.
juce::Image ShootEditor(const juce::File& bundle, const juce::File& png, const juce::StringArray& extra)
{
    juce::StringArray arguments{VEXO_DEMO_HOST, "--plugin", bundle.getFullPathName(), "--editor-screenshot",
                                png.getFullPathName()};
    arguments.addArray(extra);
    SHostRun run;
    {
        UiTest::DisplayLock lock;
        ParkPointer();
        run = RunDemoHost(arguments);
    }
    EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
    return juce::ImageFileFormat::loadFrom(png);
}

// The line "editor: W x H" the host prints.
std::optional<juce::Rectangle<int>> PrintedEditorSize(const juce::String& output)
{
    for (const juce::String& line : juce::StringArray::fromLines(output))
        if (line.startsWith("editor: "))
        {
            const juce::StringArray parts = juce::StringArray::fromTokens(line.fromFirstOccurrenceOf(": ", false, false),
                                                                          "x", "");
            if (parts.size() == 2)
                return juce::Rectangle<int>(parts[0].trim().getIntValue(), parts[1].trim().getIntValue());
        }
    return std::nullopt;
}

// The built bundle, its resources and the constants of its installed layout.
struct SInstalledLayout
{
    juce::File mBundle{VEXO_BUNDLE_DIR};
    juce::File mResources = mBundle.getChildFile("Contents/Resources");
    juce::String mError;
    std::optional<DemoHost::SLayoutConstants> mLayout =
        DemoHost::ReadLayoutConstants(mResources.getChildFile("Vexo V_gui.xml"), mError);
};

// A home of the test's own for the host's files, the first-start tour declined unless asked.
struct SHostHome
{
    explicit SHostHome(bool declineTour = true)
    {
        if (declineTour)
            DemoHost::SeedNoFirstStartTour(DemoHost::ProductDataFolderIn(mFolder.File("home/.local/share")));
    }

    CoreTest::TempDir mFolder;
    CoreTest::ScopedEnv mHome{"HOME", mFolder.File("home")};
    CoreTest::ScopedEnv mData{"XDG_DATA_HOME", mFolder.File("home/.local/share")};
    CoreTest::ScopedEnv mConfig{"XDG_CONFIG_HOME", mFolder.File("home/.config")};
};

// The milestone's picture with the given setting of VEXO_OPENGL_SOFTWARE_RASTERISER for the
// host: "1" lets Mesa's software rasteriser draw the editor in OpenGL, none leaves the editor
// painted in software, as a user's machine without a GPU driver sees it.
void ExpectTheLayoutInTheHostsPicture(const std::optional<std::string>& softwareRasteriser)
{
    const CoreTest::ScopedEnv rasteriser("VEXO_OPENGL_SOFTWARE_RASTERISER", softwareRasteriser);
    const SInstalledLayout installed;
    const juce::File& bundle = installed.mBundle;
    const juce::File& resources = installed.mResources;
    const std::optional<DemoHost::SLayoutConstants>& layout = installed.mLayout;
    ASSERT_TRUE(layout.has_value()) << installed.mError;
    const juce::Image logo = juce::ImageFileFormat::loadFrom(resources.getChildFile("images/logo.png"));
    ASSERT_TRUE(logo.isValid()) << "the bundle installs no logo";

    const SHostHome home;
    const juce::File png(home.mFolder.File("editor.png"));
    // On a loaded machine the host may read a frame the editor has not finished drawing (its
    // meter not yet at rest): a run whose picture shows a bar at the silent meter's foot is made
    // again, at most four runs.
    const auto meterAtRest = [&] {
        const juce::Image shot = juce::ImageFileFormat::loadFrom(png);
        const DemoHost::SLayoutConstants& k = *layout;
        if (!shot.isValid() || k.mNumbers.count("METER_H") == 0 || k.mColours.count("METER_TRACK") == 0)
            return true;
        const double s = shot.getWidth() / k.Number("EDITOR_W");
        const double x = k.Number("OUT_LEFT") + k.Number("METER_LEFT") + k.Number("METER_W") / 2;
        const double y = k.Number("PANEL_TOP") + k.Number("ROW_TOP") + k.Number("METER_TOP") + k.Number("METER_H") * 0.9;
        return static_cast<bool>(NearColour(shot.getPixelAt(static_cast<int>(std::lround(x * s)),
                                                            static_cast<int>(std::lround(y * s))),
                                            k.Colour("METER_TRACK")));
    };
    SHostRun run;
    for (int attempt = 0; attempt < 4 && (attempt == 0 || (run.mExitCode == 0 && !meterAtRest())); ++attempt)
    {
        // The host's window sits at the screen's origin: no other test's window may cover it.
        UiTest::DisplayLock lock;
        ParkPointer();
        run = RunDemoHost({VEXO_DEMO_HOST, "--plugin", bundle.getFullPathName(), "--editor-screenshot",
                           png.getFullPathName()});
    }
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.mOutput.contains("screenshot: " + png.getFullPathName())) << run.mOutput;
    const std::optional<juce::Rectangle<int>> size = PrintedEditorSize(run.mOutput);
    ASSERT_TRUE(size.has_value()) << run.mOutput;
    const juce::Image image = juce::ImageFileFormat::loadFrom(png);
    ASSERT_TRUE(image.isValid()) << "no PNG at " << png.getFullPathName();
    ASSERT_EQ(image.getWidth(), size->getWidth());
    ASSERT_EQ(image.getHeight(), size->getHeight());

    // The editor shows one of the layout's resolutions: the layout's sizes scaled alike.
    const DemoHost::SLayoutConstants& c = *layout;
    for (const char* name : {"EDITOR_W", "EDITOR_H", "GAP", "PANEL_TOP", "PANEL_H", "PANEL_W", "OSC_LEFT", "FILTER_LEFT",
                             "ENV_LEFT", "OUT_LEFT", "LOGO_SIDE", "LOGO_LEFT", "LOGO_TOP", "HEADER_H", "NAME_LEFT",
                             "NAME_W"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    for (const char* name : {"BG_EDITOR", "BG_OSC", "BG_FILTER", "BG_ENV", "BG_OUT", "INK_BRIGHT"})
        ASSERT_EQ(c.mColours.count(name), 1u) << "the layout defines no colour " << name;
    const double scale = image.getWidth() / c.Number("EDITOR_W");
    ASSERT_NEAR(image.getHeight(), c.Number("EDITOR_H") * scale, 1.0) << "not a resolution of the layout";
    auto at = [&](double x, double y) {
        return image.getPixelAt(static_cast<int>(std::lround(x * scale)), static_cast<int>(std::lround(y * scale)));
    };

    const double gap = c.Number("GAP");
    const double panelTop = c.Number("PANEL_TOP");
    const double panelH = c.Number("PANEL_H");
    EXPECT_TRUE(NearColour(at(gap / 2, panelTop + panelH / 2), c.Colour("BG_EDITOR"))) << "the background";
    EXPECT_TRUE(NearColour(at(c.Number("EDITOR_W") / 2, c.Number("EDITOR_H") - gap / 2), c.Colour("BG_EDITOR")))
        << "the background below the panels";
    const std::pair<const char*, const char*> panels[] = {
        {"OSC_LEFT", "BG_OSC"}, {"FILTER_LEFT", "BG_FILTER"}, {"ENV_LEFT", "BG_ENV"}, {"OUT_LEFT", "BG_OUT"}};
    // In the bottom margin, below the panels' content (the envelope's shape ends a margin above it).
    ASSERT_EQ(c.mNumbers.count("LABEL_LEFT"), 1u);
    const double margin = c.Number("LABEL_LEFT");
    for (const auto& [left, fill] : panels)
        EXPECT_TRUE(NearColour(at(c.Number(left) + c.Number("PANEL_W") / 2, panelTop + panelH - margin / 2),
                               c.Colour(fill)))
            << "the fill of the panel at " << left;

    // The logo above the point of its V, as its file has it.
    const double side = c.Number("LOGO_SIDE");
    EXPECT_TRUE(NearColour(at(c.Number("LOGO_LEFT") + side / 2, c.Number("LOGO_TOP") + side / 5),
                        logo.getPixelAt(logo.getWidth() / 2, logo.getHeight() / 5)))
        << "the logo";

    // The product's name in bright ink inside its place in the header.
    const juce::Colour ink = c.Colour("INK_BRIGHT");
    int inked = 0;
    for (double y = 0; y < c.Number("HEADER_H"); y += 1.0 / scale)
        for (double x = c.Number("NAME_LEFT"); x < c.Number("NAME_LEFT") + c.Number("NAME_W"); x += 1.0 / scale)
            inked += NearColour(at(x, y), ink) ? 1 : 0;
    EXPECT_GT(inked, 20) << "bright text pixels of the product's name in the header";

    // The filter's response in its place in the Filter panel, drawn in OpenGL: at the low
    // frequencies the low-pass curve lies on the 0 dB line (60 of the 140 dB below the top),
    // and high above it, below the top's shading, the screen's own colour shows, the scope's,
    // not the panel's fill.
    for (const char* name : {"SCREEN_LEFT", "SCREEN_TOP", "SCREEN_W", "SCREEN_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    ASSERT_EQ(c.mColours.count("ACCENT"), 1u);
    const double screenLeft = c.Number("FILTER_LEFT") + c.Number("SCREEN_LEFT");
    const double screenTop = panelTop + c.Number("SCREEN_TOP");
    const double zeroDecibels = screenTop + c.Number("SCREEN_H") * 60.0 / 140.0;
    bool onTheLine = false;
    for (double y = zeroDecibels - 4; y <= zeroDecibels + 4; y += 1.0 / scale)
        onTheLine = onTheLine || NearColour(at(screenLeft + c.Number("SCREEN_W") / 5, y), c.Colour("ACCENT"));
    EXPECT_TRUE(onTheLine) << "the curve in the accent colour on the 0 dB line";
    ASSERT_EQ(c.mColours.count("KNOB_TRACK"), 1u);
    const juce::Colour backdrop = at(screenLeft + c.Number("SCREEN_W") / 2, screenTop + c.Number("SCREEN_H") / 5);
    EXPECT_FALSE(NearColour(backdrop, c.Colour("BG_FILTER"))) << "the panel leaves the screen's place unpainted";
    EXPECT_TRUE(NearColour(backdrop, c.Colour("KNOB_TRACK"), 6)) << "the screen's colour above the curve";

    // The wave button names its waveform in bright ink.
    for (const char* name : {"ROW_TOP", "ROW_H", "CONTROL_LEFT", "CONTROL_SIDE", "LABEL_LEFT", "LEVEL_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const double controlSide = c.Number("CONTROL_SIDE");
    const double buttonLeft = c.Number("OSC_LEFT") + c.Number("CONTROL_LEFT");
    const double buttonTop = panelTop + c.Number("ROW_TOP") + (c.Number("ROW_H") - controlSide) / 2;
    int waveInk = 0;
    for (double y = buttonTop; y < buttonTop + controlSide; y += 1.0 / scale)
        for (double x = buttonLeft; x < buttonLeft + controlSide; x += 1.0 / scale)
            waveInk += NearColour(at(x, y), ink) ? 1 : 0;
    EXPECT_GT(waveInk, 10) << "bright text pixels of the waveform's name on its button";

    // The envelope's two step buttons show their chevrons in bright ink at the right end of the
    // Envelope panel's title bar.
    for (const char* name : {"ENV_STEP_SIDE", "TITLE_H", "ENV_PREV_X", "ENV_NEXT_X"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const double stepSide = c.Number("ENV_STEP_SIDE");
    const double stepTop = panelTop + (c.Number("TITLE_H") - stepSide) / 2;
    const double panelRight = c.Number("ENV_LEFT") + c.Number("PANEL_W");
    EXPECT_EQ(c.Number("ENV_NEXT_X") + stepSide + 8, c.Number("PANEL_W")) << "the next step at the title's right end";
    for (const double stepLeft : {c.Number("ENV_LEFT") + c.Number("ENV_PREV_X"), c.Number("ENV_LEFT") + c.Number("ENV_NEXT_X")})
    {
        int stepInk = 0;
        for (double y = stepTop; y < stepTop + stepSide; y += 1.0 / scale)
            for (double x = stepLeft; x < stepLeft + stepSide; x += 1.0 / scale)
                stepInk += NearColour(at(x, y), ink) ? 1 : 0;
        EXPECT_GT(stepInk, 4) << "bright glyph pixels in the step button at " << stepLeft;
    }

    // One unison voice: the Oscillator panel's Detune row is hidden, its label's place shows the
    // panel's fill and none of the labels' ink.
    for (const char* name : {"OSC_LEFT", "LABEL_W"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const juce::Colour labelInk = c.Colour("INK_LABEL");
    const double detuneLeft = c.Number("OSC_LEFT") + c.Number("LABEL_LEFT");
    const double detuneTop = panelTop + c.Number("ROW_TOP") + 2 * c.Number("ROW_H");
    int detuneInk = 0;
    int detuneFill = 0;
    int detunePixels = 0;
    for (double y = detuneTop + 1; y < detuneTop + c.Number("ROW_H") - 1; y += 1.0 / scale)
        for (double x = detuneLeft + 1; x < detuneLeft + c.Number("LABEL_W") - 1; x += 1.0 / scale)
        {
            const juce::Colour pixel = at(x, y);
            detuneInk += NearColour(pixel, labelInk) ? 1 : 0;
            detuneFill += NearColour(pixel, c.Colour("BG_OSC")) ? 1 : 0;
            ++detunePixels;
        }
    EXPECT_EQ(detuneInk, 0) << "no Detune label with one voice";
    EXPECT_EQ(detuneFill, detunePixels) << "only the Oscillator panel's fill where the Detune row would be";

    // The output level's track in the Output panel's second row, empty while nothing plays.
    const double trackLeft = c.Number("OUT_LEFT") + c.Number("CONTROL_LEFT");
    const double trackW = c.Number("PANEL_W") - c.Number("CONTROL_LEFT") - c.Number("LABEL_LEFT");
    const double trackMiddle = panelTop + c.Number("ROW_TOP") + c.Number("ROW_H") * 1.5;
    for (const double x : {trackLeft + 2, trackLeft + trackW / 2, trackLeft + trackW - 2})
        EXPECT_TRUE(NearColour(at(x, trackMiddle), c.Colour("KNOB_TRACK"))) << "the level's track at " << x;

    // The output peak's meter beside the Volume knob: silent, its dark track without a bar, and
    // the clip light under it out.
    for (const char* name : {"METER_LEFT", "METER_TOP", "METER_W", "METER_H", "CLIP_SIDE"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    for (const char* name : {"METER_TRACK", "CLIP_OFF"})
        ASSERT_EQ(c.mColours.count(name), 1u) << "the layout defines no colour " << name;
    const double meterX = c.Number("OUT_LEFT") + c.Number("METER_LEFT") + c.Number("METER_W") / 2;
    const double meterTop = panelTop + c.Number("ROW_TOP") + c.Number("METER_TOP");
    EXPECT_TRUE(NearColour(at(meterX, meterTop + c.Number("METER_H") / 2), c.Colour("METER_TRACK")))
        << "the meter's track at its centre";
    EXPECT_TRUE(NearColour(at(meterX, meterTop + c.Number("METER_H") * 0.9), c.Colour("METER_TRACK")))
        << "no bar at the meter's foot";
    EXPECT_TRUE(NearColour(at(meterX, meterTop + c.Number("METER_H") + 2 + c.Number("CLIP_SIDE") / 2),
                           c.Colour("CLIP_OFF")))
        << "the clip light out";

    // The envelope's shape under the Envelope panel's knobs, at the default stages (attack 0,
    // decay and release halfway, sustain 0.7), drawn inside the box less its margin: the sustain's
    // segment in the accent colour, the faint fill below it, the bare track right of the shape,
    // and rings at the attack, decay and release points but none at the start.
    for (const char* name : {"ENV_SHAPE_TOP", "ENV_SHAPE_MARGIN", "ENV_SUSTAIN_SIZE"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const double envMargin = c.Number("ENV_SHAPE_MARGIN");
    const double shapeLeft = c.Number("ENV_LEFT") + c.Number("LABEL_LEFT") + envMargin;
    const double shapeTop = panelTop + c.Number("ENV_SHAPE_TOP") + envMargin;
    const double shapeW = c.Number("PANEL_W") - 2 * c.Number("LABEL_LEFT") - 2 * envMargin;
    const double shapeH = c.Number("PANEL_H") - c.Number("ENV_SHAPE_TOP") - c.Number("LABEL_LEFT") - 2 * envMargin;
    const double sustainW = shapeW * c.Number("ENV_SUSTAIN_SIZE") / 3;
    const double stage = (shapeW - sustainW) / 3;
    auto shape = [&](double x, double y) { return at(shapeLeft + x, shapeTop + y); };
    const double decayX = static_cast<int>(0.5 * stage);
    const double sustainY = shapeH - static_cast<int>(0.7 * shapeH);
    const double releaseX = decayX + static_cast<int>(sustainW + 0.5 * stage);
    EXPECT_TRUE(NearColour(shape(decayX + sustainW / 2, sustainY), c.Colour("ACCENT"), 2)) << "the sustain's segment";
    const juce::Colour fill = c.Colour("KNOB_TRACK").interpolatedWith(c.Colour("ACCENT"), 0x19 / 255.0f);
    EXPECT_TRUE(NearColour(shape(decayX + sustainW / 2, (sustainY + shapeH) / 2), fill, 4))
        << "the fill below the shape";
    EXPECT_TRUE(NearColour(shape((releaseX + shapeW + envMargin) / 2, shapeH / 3), c.Colour("KNOB_TRACK"), 2))
        << "the track right of the shape";
    const std::pair<double, double> rings[] = {{0, 0}, {decayX, sustainY}, {releaseX, shapeH}};
    for (const auto& [x, y] : rings)
        EXPECT_TRUE(NearColour(shape(x + 9, y - 9), ink, 8)) << "the ring of the point at " << x << ", " << y;
    EXPECT_FALSE(NearColour(shape(9, shapeH - 9), ink, 40)) << "no ring at the start";

    // The keyboard strip below the panels, C3 to C5 over 15 white keys: C3 white in its lower
    // part, C#3 black across the edge between C3 and D3.
    for (const char* name : {"KEYS_LEFT", "KEYS_TOP", "KEYS_W", "KEYS_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const double pitch = c.Number("KEYS_W") / 15.0;
    EXPECT_TRUE(NearColour(at(c.Number("KEYS_LEFT") + pitch / 2, c.Number("KEYS_TOP") + c.Number("KEYS_H") * 5 / 6), ink))
        << "C3";
    EXPECT_TRUE(NearColour(at(c.Number("KEYS_LEFT") + pitch, c.Number("KEYS_TOP") + 20), c.Colour("BG_EDITOR")))
        << "C#3";

    // The pitch ribbon at the strip's left, under its name, its track at rest with the centre
    // mark only: the cursor shows only while the bend moves.
    for (const char* name : {"RIBBON_W", "RIBBON_TOP", "RIBBON_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const double ribbonMiddle = c.Number("RIBBON_TOP") + c.Number("RIBBON_H") / 2;
    for (const double part : {0.1, 0.4, 0.6, 0.9})
        EXPECT_TRUE(NearColour(at(c.Number("GAP") + c.Number("RIBBON_W") * part, ribbonMiddle), c.Colour("KNOB_TRACK")))
            << "the ribbon's track at " << part;
    EXPECT_TRUE(NearColour(at(c.Number("GAP") + c.Number("RIBBON_W") / 2, ribbonMiddle), c.Colour("INK_LABEL")))
        << "the ribbon's centre mark";
}

TEST(EditorInHost, TheBuiltBundlesEditorShowsTheLayoutThroughTheHostsRunLoopNeedsDisplay)
{
    ExpectTheLayoutInTheHostsPicture("1");
}

TEST(EditorInHost, PaintedInSoftwareOnACpuRasteriserItShowsTheSameLayoutNeedsDisplay)
{
    ExpectTheLayoutInTheHostsPicture(std::nullopt);
}

// Run above the engine's rates, the editor shows the controller's warning centred over the
// darkened editor with only its first button; at 48 kHz no popup shows.
void ExpectTheSampleRateWarningOnlyAboveTheEnginesRates(const std::optional<std::string>& softwareRasteriser)
{
    const CoreTest::ScopedEnv rasteriser("VEXO_OPENGL_SOFTWARE_RASTERISER", softwareRasteriser);
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"EDITOR_W", "EDITOR_H", "GAP", "PANEL_TOP", "POPUP_W", "POPUP_H", "MSGBOX_PAD",
                             "MSGBOX_KEY_W", "MSGBOX_TEXT_TOP"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const SHostHome home;
    const juce::File png(home.mFolder.File("editor.png"));
    for (const bool high : {true, false})
    {
        SCOPED_TRACE(high ? "192 kHz" : "48 kHz");
        const juce::Image image = ShootEditor(installed.mBundle, png, {"--sample-rate", high ? "192000" : "48000"});
        ASSERT_TRUE(image.isValid());
        const double scale = image.getWidth() / c.Number("EDITOR_W");
        auto at = [&](double x, double y) {
            return image.getPixelAt(static_cast<int>(std::lround(x * scale)), static_cast<int>(std::lround(y * scale)));
        };
        const juce::Colour editor = c.Colour("BG_EDITOR");
        EXPECT_TRUE(NearColour(at(c.Number("GAP") / 2, c.Number("PANEL_TOP") + 8),
                               high ? editor.overlaidWith(juce::Colour(0x7F000000u)) : editor, 2))
            << "the editor's background";
        if (!high)
            continue;
        const double left = (c.Number("EDITOR_W") - c.Number("POPUP_W")) / 2;
        const double top = (c.Number("EDITOR_H") - c.Number("POPUP_H")) / 2;
        EXPECT_TRUE(NearColour(at(left + 40, top + 60), c.Colour("BG_TITLEBAR"))) << "the popup";
        // The buttons' columns, down from the message's top: the message may have grown it.
        const auto shows = [&](int slot, const char* colour) {
            const double x = left + c.Number("POPUP_W") - (slot + 1) * (c.Number("MSGBOX_PAD") + c.Number("MSGBOX_KEY_W")) +
                             c.Number("MSGBOX_KEY_W") / 8;
            for (double y = top + c.Number("MSGBOX_TEXT_TOP"); y < top + 2 * c.Number("POPUP_H") && y < c.Number("EDITOR_H"); y += 1)
                if (NearColour(at(x, y), c.Colour(colour)))
                    return true;
            return false;
        };
        EXPECT_TRUE(shows(0, "ACCENT")) << "the first button";
        EXPECT_FALSE(shows(1, "KNOB_TRACK")) << "the second button";
        EXPECT_FALSE(shows(2, "KNOB_TRACK")) << "the third button";
    }
}

TEST(EditorInHost, AHighSampleRateShowsTheWarningOverTheDarkenedEditorNeedsDisplay)
{
    ExpectTheSampleRateWarningOnlyAboveTheEnginesRates("1");
}

TEST(EditorInHost, PaintedInSoftwareTheHighSampleRateWarningShowsAlikeNeedsDisplay)
{
    ExpectTheSampleRateWarningOnlyAboveTheEnginesRates(std::nullopt);
}

// Pointing at the Cutoff knob writes its name and value into the header's message line: the
// line's box shows the header's own image before, and label-coloured text after.
TEST(EditorInHost, PointingAtCutoffWritesTheMessageLineNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const juce::File& bundle = installed.mBundle;
    const juce::File& resources = installed.mResources;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"FILTER_LEFT", "CONTROL_LEFT", "CONTROL_SIDE", "PANEL_TOP", "ROW_TOP", "ROW_H", "MSG_LEFT",
                             "MSG_W", "MSG_H", "MSG_TOP", "HEADER_H", "EDITOR_W"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    ASSERT_EQ(c.mColours.count("INK_LABEL"), 1u);
    const juce::Image header = juce::ImageFileFormat::loadFrom(resources.getChildFile("images/header.png"));
    ASSERT_TRUE(header.isValid());

    const SHostHome home;
    const int knobX = static_cast<int>(c.Number("FILTER_LEFT") + c.Number("CONTROL_LEFT") + c.Number("CONTROL_SIDE") / 2);
    const int knobY = static_cast<int>(c.Number("PANEL_TOP") + c.Number("ROW_TOP") +
                                       (c.Number("ROW_H") - c.Number("CONTROL_SIDE")) / 2 + c.Number("CONTROL_SIDE") / 2);
    auto shoot = [&](const juce::String& name, const juce::StringArray& extra) {
        return ShootEditor(bundle, juce::File(home.mFolder.File(name.toStdString())), extra);
    };
    const juce::Image before = shoot("before.png", {});
    const juce::Image after = shoot("after.png", {"--hover", juce::String(knobX) + "," + juce::String(knobY)});
    ASSERT_TRUE(before.isValid());
    ASSERT_TRUE(after.isValid());
    ASSERT_EQ(before.getWidth(), static_cast<int>(c.Number("EDITOR_W"))) << "read at the layout's own size";

    const juce::Rectangle<int> box(static_cast<int>(c.Number("MSG_LEFT")), static_cast<int>(c.Number("MSG_TOP")),
                                   static_cast<int>(c.Number("MSG_W")), static_cast<int>(c.Number("MSG_H")));
    EXPECT_EQ(box, juce::Rectangle<int>(76, 36, 440, 24));
    const juce::Colour ink = c.Colour("INK_LABEL");
    int unlike = 0;
    int inked = 0;
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
        {
            // The header's image is one column stretched across the header.
            const juce::Colour backdrop = header.getPixelAt(header.getWidth() / 2, y * header.getHeight() /
                                                                                       static_cast<int>(c.Number("HEADER_H")));
            unlike += NearColour(before.getPixelAt(x, y), backdrop, 4) ? 0 : 1;
            inked += NearColour(after.getPixelAt(x, y), ink, 8) ? 1 : 0;
        }
    EXPECT_EQ(unlike, 0) << "before the hover the line's box shows the header's image";
    EXPECT_GT(inked, 10) << "after it, text in the label's ink";
}
} // namespace

namespace
{
// A press at the vertical middle of C3, the lowest key of the strip below the panels, lights
// the key in the accent colour while the button is held: the note reached the parameter and
// came back to the key through the host's run loop.
TEST(EditorInHost, PressingC3LightsItsKeyNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"KEYS_LEFT", "KEYS_TOP", "KEYS_W", "KEYS_H", "EDITOR_W"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    ASSERT_EQ(c.mColours.count("ACCENT"), 1u);
    const double pitch = c.Number("KEYS_W") / 15.0;
    const int x = static_cast<int>(c.Number("KEYS_LEFT") + pitch / 2);
    const int pressY = static_cast<int>(c.Number("KEYS_TOP") + c.Number("KEYS_H") / 2);
    const int lookY = static_cast<int>(c.Number("KEYS_TOP") + c.Number("KEYS_H") * 5 / 6);
    EXPECT_EQ(juce::Point<int>(x, pressY), juce::Point<int>(185, 620)) << "right of the pitch ribbon";

    const SHostHome home;
    const juce::File png(home.mFolder.File("pressed.png"));
    SHostRun run;
    {
        UiTest::DisplayLock lock;
        ParkPointer();
        run = RunDemoHost({VEXO_DEMO_HOST, "--plugin", installed.mBundle.getFullPathName(), "--editor-screenshot",
                           png.getFullPathName(), "--press", juce::String(x) + "," + juce::String(pressY)});
    }
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const juce::Image image = juce::ImageFileFormat::loadFrom(png);
    ASSERT_TRUE(image.isValid());
    ASSERT_EQ(image.getWidth(), static_cast<int>(c.Number("EDITOR_W"))) << "read at the layout's own size";
    EXPECT_TRUE(NearColour(image.getPixelAt(x, lookY), c.Colour("ACCENT"))) << "C3 pressed";
    EXPECT_TRUE(NearColour(image.getPixelAt(static_cast<int>(x + pitch), lookY), c.Colour("INK_BRIGHT"))) << "D3 not";
}
} // namespace

namespace
{
// MIDI learn as a new user tries it: the "MIDI Learn" switch of the Output panel tints the
// knobs by whether a controller drives them, a click on a knob outlines it and moves nothing,
// and a second click on the switch takes the tint away.
class EditorMidiLearnInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mInstalled.mLayout.has_value()) << mInstalled.mError;
        for (const char* name : {"OUT_LEFT", "FILTER_LEFT", "PANEL_TOP", "LABEL_LEFT", "MIDILEARN_TOP", "MIDILEARN_W",
                                 "MIDILEARN_H", "CONTROL_LEFT", "CONTROL_SIDE", "ROW_TOP", "ROW_H"})
            ASSERT_EQ(Layout().mNumbers.count(name), 1u) << "the layout defines no " << name;
    }
    const DemoHost::SLayoutConstants& Layout() const { return *mInstalled.mLayout; }
    int Number(const char* name) const { return static_cast<int>(Layout().Number(name)); }

    juce::Point<int> LearnSwitch() const
    {
        return {Number("OUT_LEFT") + Number("LABEL_LEFT") + Number("MIDILEARN_W") / 2,
                Number("PANEL_TOP") + Number("MIDILEARN_TOP") + Number("MIDILEARN_H") / 2};
    }
    // The top left of the knob of the panel at that left edge, in that row.
    juce::Point<int> Knob(const char* panelLeft, int row) const
    {
        return {Number(panelLeft) + Number("CONTROL_LEFT"),
                Number("PANEL_TOP") + Number("ROW_TOP") + row * Number("ROW_H") +
                    (Number("ROW_H") - Number("CONTROL_SIDE")) / 2};
    }
    // Inside the top of the knob's ring, on its vertical axis, outside the band in its middle.
    juce::Point<int> RingTop(juce::Point<int> knob) const { return knob + juce::Point<int>(Number("CONTROL_SIDE") / 2, 2); }

    juce::Image Shot(const std::vector<juce::Point<int>>& clicks)
    {
        const juce::File png(mHome.mFolder.File("shot" + std::to_string(++mShots) + ".png"));
        juce::StringArray args{VEXO_DEMO_HOST, "--plugin", mInstalled.mBundle.getFullPathName(), "--editor-screenshot",
                               png.getFullPathName()};
        for (const juce::Point<int>& at : clicks)
            args.addArray({"--editor-click", juce::String(at.x) + "," + juce::String(at.y)});
        SHostRun run;
        {
            UiTest::DisplayLock lock;
            ParkPointer();
            run = RunDemoHost(args);
        }
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        return juce::ImageFileFormat::loadFrom(png);
    }

    const SInstalledLayout mInstalled{};
    const SHostHome mHome;
    int mShots = 0;
};

TEST_F(EditorMidiLearnInHost, TheSwitchTintsTheKnobsAndAClickOutlinesOneNeedsDisplay)
{
    const juce::Point<int> cutoff = Knob("FILTER_LEFT", 0);
    const juce::Point<int> resonance = Knob("FILTER_LEFT", 1);
    const juce::Point<int> volume = Knob("OUT_LEFT", 0);
    EXPECT_EQ(LearnSwitch(), juce::Point<int>(946, 534)) << "at the foot of the Output panel";
    EXPECT_EQ(cutoff, juce::Point<int>(410, 128));

    const juce::Image plain = Shot({});
    ASSERT_TRUE(plain.isValid());
    const juce::Point<int> middle(Number("CONTROL_SIDE") / 2, Number("CONTROL_SIDE") / 2);
    const juce::Image learning = Shot({LearnSwitch(), volume + middle});
    ASSERT_TRUE(learning.isValid());
    const auto pixel = [](const juce::Image& image, juce::Point<int> at) { return image.getPixelAt(at.x, at.y); };
    EXPECT_TRUE(NearColour(pixel(learning, RingTop(cutoff)),
                           pixel(plain, RingTop(cutoff)).overlaidWith(juce::Colour(0x7FFF0000u))))
        << "\"Default\" gives Cutoff CC 74";
    EXPECT_TRUE(NearColour(pixel(learning, RingTop(resonance)),
                           pixel(plain, RingTop(resonance)).overlaidWith(juce::Colour(0x7F8A2BE2u))));
    // Volume selected: its outline along the knob's left edge, under the ring's tint.
    const juce::Point<int> edge = volume + juce::Point<int>(1, Number("CONTROL_SIDE") / 2);
    EXPECT_TRUE(NearColour(pixel(learning, edge), juce::Colours::black.overlaidWith(juce::Colour(0x7F8A2BE2u))));
    EXPECT_TRUE(NearColour(pixel(learning, RingTop(volume)),
                           pixel(plain, RingTop(volume)).overlaidWith(juce::Colour(0x7F8A2BE2u))))
        << "the click moved no value";

    // On a loaded machine the second click's repaint may come after the host's reading: a run
    // whose picture still shows a tint is made again (at most four runs).
    const auto untinted = [&](const juce::Image& image) {
        for (const juce::Point<int> knob : {cutoff, resonance, volume})
            if (!NearColour(pixel(image, RingTop(knob)), pixel(plain, RingTop(knob))))
                return false;
        return true;
    };
    juce::Image again;
    for (int run = 0; run < 4 && (run == 0 || (again.isValid() && !untinted(again))); ++run)
        again = Shot({LearnSwitch(), LearnSwitch()});
    ASSERT_TRUE(again.isValid());
    for (const juce::Point<int> knob : {cutoff, resonance, volume})
        EXPECT_TRUE(NearColour(pixel(again, RingTop(knob)), pixel(plain, RingTop(knob)))) << "learn off again";
}

// A hardware knob learned with takeover "hook", as a new user's MIDI configuration gives it:
// before it meets the parameter's value, the Cutoff knob shows where it stands and the value
// stays.
class EditorGhostInHost : public EditorMidiLearnInHost
{
protected:
    // Written before each run, so that no run starts from what an earlier one saved at close.
    void WriteUserMidiConfiguration()
    {
        const std::filesystem::path tmp =
            DemoHost::ProductDataFolderIn(mHome.mFolder.File("home/.local/share")) / "tmp";
        std::filesystem::create_directories(tmp);
        // 4: the id the factory configuration gives Cutoff.
        std::ofstream(tmp / "plugin.prefmidi.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n\t<defaultmidiconfig name=\"User\"/>\n"
               "\t<midiconfig name=\"User\">\n\t\t<assignment controller=\"74\" channel=\"0\" paramid=\"4\" "
               "min=\"0.000000\" max=\"1.000000\" isrelative=\"0\" takeover=\"hook\"/>\n\t</midiconfig>\n"
               "</rootnode>\n";
    }
    juce::Image ShotWith(const juce::StringArray& extra)
    {
        WriteUserMidiConfiguration();
        const juce::File png(mHome.mFolder.File("ghost" + std::to_string(++mShots) + ".png"));
        juce::StringArray args{VEXO_DEMO_HOST, "--plugin", mInstalled.mBundle.getFullPathName(), "--editor-screenshot",
                               png.getFullPathName()};
        args.addArray(extra);
        SHostRun run;
        {
            UiTest::DisplayLock lock;
            ParkPointer();
            run = RunDemoHost(args);
        }
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        return juce::ImageFileFormat::loadFrom(png);
    }
    // On Cutoff's ring at the position v: at the ring's middle (the band where the ghost and a
    // macro's span are drawn), or near its outer edge (the value's ring alone).
    juce::Point<int> RingAt(float v, double radius = kBandRadius) const
    {
        const double side = Number("CONTROL_SIDE");
        const juce::Point<int> knob = Knob("FILTER_LEFT", 0);
        const double theta = (-153.0 + 306.0 * v) * 3.14159265358979 / 180.0;
        return {static_cast<int>(std::lround(knob.x + side / 2 + radius * side * std::sin(theta))),
                static_cast<int>(std::lround(knob.y + side / 2 - radius * side * std::cos(theta)))};
    }
    static constexpr double kBandRadius = 0.4;
    static constexpr double kOuterRadius = 0.465;
};

TEST_F(EditorGhostInHost, AHardwareKnobTurnedUpShowsWhereItStandsBeforeItPicksUpNeedsDisplay)
{
    for (const char* name : {"LABEL_H", "LABEL_W"})
        ASSERT_EQ(Layout().mNumbers.count(name), 1u) << "the layout defines no " << name;
    for (const char* name : {"KNOB_TRACK", "ACCENT"})
        ASSERT_EQ(Layout().mColours.count(name), 1u) << "the layout defines no colour " << name;
    const juce::Colour track = Layout().Colour("KNOB_TRACK");
    const juce::Colour accent = Layout().Colour("ACCENT");
    const auto pixel = [](const juce::Image& image, juce::Point<int> at) { return image.getPixelAt(at.x, at.y); };
    const juce::Image plain = ShotWith({});
    ASSERT_TRUE(plain.isValid());
    EXPECT_TRUE(NearColour(pixel(plain, RingAt(0.9f, kOuterRadius)), track, 2)) << "Cutoff's default 0.8 lies below 0.9";
    EXPECT_TRUE(NearColour(pixel(plain, RingAt(0.5f, kOuterRadius)), accent, 2));

    // On a loaded machine the picture may be read before the control change reaches the
    // editor: a run without the ghost is made again (at most four runs). The ghost lies over
    // what the band showed there (Brightness's span on Cutoff).
    const juce::Colour blend = pixel(plain, RingAt(0.9f)).overlaidWith(juce::Colour(0x3FFFFFFFu));
    juce::Image turned;
    for (int run = 0; run < 4 && (run == 0 || (turned.isValid() && !NearColour(pixel(turned, RingAt(0.9f)), blend, 2)));
         ++run)
        turned = ShotWith({"--hold-note", "69", "--send-cc", "74,127"});
    ASSERT_TRUE(turned.isValid());
    EXPECT_TRUE(NearColour(pixel(turned, RingAt(0.9f)), blend, 2)) << "the ghost from 0.8 up to the hardware's 1.0";
    EXPECT_TRUE(NearColour(pixel(turned, RingAt(0.9f, kOuterRadius)), track, 2)) << "the value stays below 0.9";
    EXPECT_TRUE(NearColour(pixel(turned, RingAt(0.5f)), pixel(plain, RingAt(0.5f)), 2)) << "no ghost below the value";
    EXPECT_TRUE(NearColour(pixel(turned, RingAt(0.5f, kOuterRadius)), accent, 2));
    // The hook has not picked up: Cutoff's value text, under its label down to the row's foot,
    // is the default's.
    const int valueLeft = Number("FILTER_LEFT") + Number("LABEL_LEFT");
    const int rowTop = Number("PANEL_TOP") + Number("ROW_TOP");
    for (int y = rowTop + (Number("ROW_H") + Number("LABEL_H")) / 2; y < rowTop + Number("ROW_H") - 1; ++y)
        for (int x = valueLeft; x < valueLeft + Number("LABEL_W"); ++x)
            ASSERT_TRUE(NearColour(turned.getPixelAt(x, y), plain.getPixelAt(x, y), 2))
                << "Value_Cutoff at " << x << "," << y;
}

// The macros' spans on the knobs they drive, as a new instance shows them: "Movement" drives
// Volume from the low to the high value of the shipped mapping, drawn in a band inside the
// Volume knob's ring over that stretch and nowhere before it.
class EditorMacroRangeInHost : public EditorMidiLearnInHost
{
protected:
    // The stretch the shipped mapping file gives a macro on a target: (low, high).
    std::pair<double, double> Span(const juce::String& macro, const juce::String& target) const
    {
        const std::unique_ptr<juce::XmlElement> root =
            juce::XmlDocument::parse(mInstalled.mResources.getChildFile("mapping.pref.xml"));
        if (root != nullptr)
            for (const juce::XmlElement* set : root->getChildWithTagNameIterator("defaultmappingmacro"))
                for (const juce::XmlElement* each : set->getChildWithTagNameIterator("macro"))
                    if (each->getStringAttribute("name") == macro)
                        for (const juce::XmlElement* dest : each->getChildWithTagNameIterator("dest"))
                            if (dest->getStringAttribute("name") == target)
                                return {dest->getDoubleAttribute("min"), dest->getDoubleAttribute("max")};
        ADD_FAILURE() << "the mapping file gives " << macro << " no " << target;
        return {0.0, 0.0};
    }
    // The middle of the ring of the knob whose top left is at `knob`, at the position v.
    juce::Point<int> RingAt(juce::Point<int> knob, double v) const
    {
        const double side = Number("CONTROL_SIDE");
        const double theta = (-153.0 + 306.0 * v) * 3.14159265358979 / 180.0;
        return {static_cast<int>(std::lround(knob.x + side / 2 + 0.4 * side * std::sin(theta))),
                static_cast<int>(std::lround(knob.y + side / 2 - 0.4 * side * std::cos(theta)))};
    }
};

TEST_F(EditorMacroRangeInHost, MovementShowsItsSpanOnTheVolumeKnobNeedsDisplay)
{
    ASSERT_EQ(Layout().mColours.count("MACRO_RANGE"), 1u) << "the layout defines no colour MACRO_RANGE";
    const juce::Colour band = Layout().Colour("MACRO_RANGE");
    const auto [low, high] = Span("Movement", "Volume");
    ASSERT_GT(high - low, 0.2) << "Movement turns Volume up";
    const juce::Point<int> volume = Knob("OUT_LEFT", 0);
    const juce::Image shot = Shot({});
    ASSERT_TRUE(shot.isValid());
    const auto pixel = [&](double v) {
        const juce::Point<int> at = RingAt(volume, v);
        return shot.getPixelAt(at.x, at.y);
    };
    for (const double along : {0.15, 0.5, 0.85})
        EXPECT_TRUE(NearColour(pixel(low + along * (high - low)), band, 24))
            << "the band at " << along << " of the span: " << pixel(low + along * (high - low)).toDisplayString(true);
    EXPECT_FALSE(NearColour(pixel(low - 0.12), band, 60)) << "no band before the span";
    EXPECT_TRUE(NearColour(pixel(low - 0.12), Layout().Colour("ACCENT"), 24)) << "the value's ring there";
    // The Unison knob, which no macro may drive, shows none.
    const juce::Point<int> unison = Knob("OSC_LEFT", 1);
    for (const double v : {0.2, 0.5, 0.8})
    {
        const juce::Point<int> at = RingAt(unison, v);
        EXPECT_FALSE(NearColour(shot.getPixelAt(at.x, at.y), band, 60)) << "Unison at " << v;
    }
}

// The first macro's target under its knob in the Output panel: its arrow in the accent colour
// at the right edge, and a click on it opens the targets' menu over the editor.
TEST_F(EditorMidiLearnInHost, TheFirstMacrosTargetShowsItsArrowAndAClickOpensItsMenuNeedsDisplay)
{
    const juce::Rectangle<int> target(34, 438, 80, 18);
    ASSERT_EQ(target.getX(), Number("OSC_LEFT") + 14 + 4);
    ASSERT_EQ(target.getY(), Number("PANEL_TOP") + Number("MACRO_TOP") + 74);
    const juce::Image plain = Shot({});
    ASSERT_TRUE(plain.isValid());
    EXPECT_TRUE(NearColour(plain.getPixelAt(111, 447), Layout().Colour("ACCENT")));

    const juce::Point<int> click = target.getCentre();
    const juce::Image opened = Shot({click});
    ASSERT_TRUE(opened.isValid());
    const juce::Point<int> inMenu = click + juce::Point<int>(10, 30);
    EXPECT_FALSE(NearColour(opened.getPixelAt(inMenu.x, inMenu.y), plain.getPixelAt(inMenu.x, inMenu.y), 2));
}

// The oscilloscope under the Output panel's rows, silent and with A4 held by the host.
class EditorScopeInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mInstalled.mLayout.has_value()) << mInstalled.mError;
        for (const char* name : {"OUT_LEFT", "PANEL_TOP", "SCOPE_LEFT", "SCOPE_TOP", "SCOPE_W", "SCOPE_H", "SCOPE_INFO_H"})
            ASSERT_EQ(Layout().mNumbers.count(name), 1u) << "the layout defines no " << name;
        ASSERT_EQ(Layout().mColours.count("KNOB_TRACK"), 1u);
    }
    const DemoHost::SLayoutConstants& Layout() const { return *mInstalled.mLayout; }
    int Number(const char* name) const { return static_cast<int>(Layout().Number(name)); }
    juce::Rectangle<int> Scope() const
    {
        return {Number("OUT_LEFT") + Number("SCOPE_LEFT"), Number("PANEL_TOP") + Number("SCOPE_TOP"), Number("SCOPE_W"),
                Number("SCOPE_H")};
    }
    // The strip over the trace: the rate at its left half, the period at its right.
    juce::Rectangle<int> InfoStrip() const { return Scope().withHeight(Number("SCOPE_INFO_H")); }
    juce::Rectangle<int> RateBox() const { return InfoStrip().withWidth(Number("SCOPE_W") / 2); }
    juce::Rectangle<int> PeriodBox() const { return InfoStrip().withTrimmedLeft(Number("SCOPE_W") / 2); }
    // Where the trace runs, under the strip.
    juce::Rectangle<int> TraceArea() const { return Scope().withTrimmedTop(Number("SCOPE_INFO_H")); }
    int TraceMiddle() const { return Number("SCOPE_INFO_H") + (Number("SCOPE_H") - Number("SCOPE_INFO_H")) / 2; }
    juce::Image Shot(const juce::StringArray& extra)
    {
        return ShootEditor(mInstalled.mBundle,
                           juce::File(mHome.mFolder.File("scope" + std::to_string(++mShots) + ".png")), extra);
    }
    static int CountIn(const juce::Image& image, const juce::Rectangle<int>& area, juce::Colour colour)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += NearColour(image.getPixelAt(x, y), colour) ? 1 : 0;
        return count;
    }
    // Text ink: the label colour at least half over the scope's fill, as small antialiased
    // glyphs mostly are.
    int InkIn(const juce::Image& image, const juce::Rectangle<int>& area) const
    {
        const juce::Colour fill = Layout().Colour("KNOB_TRACK");
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += IsInk(image.getPixelAt(x, y), fill) ? 1 : 0;
        return count;
    }
    static bool IsInk(juce::Colour pixel, juce::Colour fill)
    {
        for (float t = 0.5f; t <= 1.0f; t += 0.05f)
            if (NearColour(pixel, fill.interpolatedWith(juce::Colour(kLabel), t), 4))
                return true;
        return false;
    }
    // The rows of the scope holding trace pixels, from its top.
    std::vector<int> TraceRows(const juce::Image& image) const
    {
        std::vector<int> rows;
        const juce::Rectangle<int> scope = Scope();
        for (int y = scope.getY(); y < scope.getBottom(); ++y)
            if (CountIn(image, {scope.getX(), y, scope.getWidth(), 1}, juce::Colour(kTrace)) > 0)
                rows.push_back(y - scope.getY());
        return rows;
    }

    // The demo host's --editor-wait-colour argument: an area of the editor and a colour.
    static juce::String WaitColour(const juce::Rectangle<int>& area, juce::uint32 colour)
    {
        return juce::String(area.getX()) + "," + juce::String(area.getY()) + "," + juce::String(area.getWidth()) +
               "," + juce::String(area.getHeight()) + "," +
               juce::String::toHexString(static_cast<int>(colour & 0xffffffu)).paddedLeft('0', 6);
    }
    // A held note's wave: trace above the rows a silent scope may draw. A slow machine draws it
    // some frames after the editor's first paint, and the screen is read only then.
    juce::String WaveShown() const
    {
        return WaitColour(TraceArea().withHeight(TraceMiddle() - Number("SCOPE_INFO_H") - 8), kTrace);
    }

    static constexpr juce::uint32 kTrace = 0xff21dd98u;
    static constexpr juce::uint32 kLabel = 0xffaaaaaau;
    const SInstalledLayout mInstalled{};
    const SHostHome mHome;
    int mShots = 0;
};

TEST_F(EditorScopeInHost, SilentItShowsItsLabelsAndAtMostAFlatTraceAndAHeldNoteDrawsItsWaveNeedsDisplay)
{
    const juce::Image silent = Shot({});
    ASSERT_TRUE(silent.isValid());
    ASSERT_EQ(silent.getWidth(), Number("EDITOR_W")) << "the checks read the layout at its own size";
    EXPECT_GT(InkIn(silent, RateBox()), 20) << "the sample rate's label";
    EXPECT_GT(InkIn(silent, PeriodBox()), 20) << "the period's label";
    // The labels stay in their strip: the trace's area holds no text.
    EXPECT_EQ(InkIn(silent, TraceArea()), 0) << "label ink over the trace";
    const int middle = TraceMiddle();
    for (const int row : TraceRows(silent))
        EXPECT_LE(std::abs(row - middle), 1) << "trace pixels on row " << row << " of a silent scope";

    const juce::Image held = Shot({"--hold-note", "69", "--editor-wait-colour", WaveShown()});
    ASSERT_TRUE(held.isValid());
    const std::vector<int> rows = TraceRows(held);
    ASSERT_FALSE(rows.empty()) << "no trace";
    EXPECT_LE(rows.front(), middle - 8) << "the wave's top";
    EXPECT_GE(rows.back(), middle + 8) << "the wave's bottom";
    EXPECT_GE(rows.front(), Number("SCOPE_INFO_H")) << "the wave kept out of the labels' strip";
    EXPECT_EQ(InkIn(held, TraceArea()), 0) << "label ink over the wave";
    // A4's period, not 20 ms, is in the period's label now.
    const auto differing = [&](const juce::Rectangle<int>& box) {
        int count = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                count += IsInk(silent.getPixelAt(x, y), Layout().Colour("KNOB_TRACK")) !=
                                 IsInk(held.getPixelAt(x, y), Layout().Colour("KNOB_TRACK"))
                             ? 1
                             : 0;
        return count;
    };
    EXPECT_GT(InkIn(held, PeriodBox()), 20);
    EXPECT_GT(differing(PeriodBox()), 10) << "the period's label is the same as when silent";
}

// The Output panel's FFT switch, as a user tries it: the spectrum in the scope's place, its
// decade grid and frequency labels while silent, and a held A4's peak at 440 Hz.
class EditorSpectrumInHost : public EditorScopeInHost
{
protected:
    juce::Rectangle<int> Spectrum() const
    {
        return {Number("OUT_LEFT") + Number("SPECTRUM_LEFT"), Number("PANEL_TOP") + Number("SPECTRUM_TOP"),
                Number("SPECTRUM_W"), Number("SPECTRUM_H")};
    }
    juce::String FftSwitch() const
    {
        const int x = Number("OUT_LEFT") + Number("PANEL_W") - 8 - Number("OUTVIEW_W") / 2;
        const int y = Number("PANEL_TOP") + Number("TITLE_H") / 2;
        return juce::String(x) + "," + juce::String(y);
    }
    // The screen's column for a frequency: the axis runs logarithmically from 10 Hz at its
    // first column to half the rate (48 kHz) at its last.
    int ColumnOf(double hz) const
    {
        const double w = Number("SPECTRUM_W");
        const double b = std::log10(20.0 / 48000.0) / (1.0 - w);
        return Spectrum().getX() + static_cast<int>(std::lround(w + std::log10(2.0 * hz / 48000.0) / b));
    }
    // The spectrum's first frame: its decade line at 100 Hz. A slow machine shows it some
    // frames after the click, and the screen is read only then.
    juce::String FirstFrame() const
    {
        return WaitColour({ColumnOf(100.0) - 1, Spectrum().getY() + kLabelRows, 3, Spectrum().getHeight() - kLabelRows},
                          kGridHighlight);
    }
    static constexpr juce::uint32 kGridHighlight = 0xff717171u;
    static constexpr int kLabelRows = 14;
};

TEST_F(EditorSpectrumInHost, TheFftSwitchShowsTheGridAndLabelsAndAHeldNotesPeakAt440HzNeedsDisplay)
{
    for (const char* name : {"SPECTRUM_LEFT", "SPECTRUM_TOP", "SPECTRUM_W", "SPECTRUM_H", "OUTVIEW_W", "TITLE_H"})
        ASSERT_EQ(Layout().mNumbers.count(name), 1u) << "the layout defines no " << name;
    const juce::Colour accent = Layout().Colour("ACCENT");
    const juce::Rectangle<int> area = Spectrum();
    const int labelRows = kLabelRows;

    const juce::Image silent = Shot({"--editor-click", FftSwitch(), "--editor-wait-colour", FirstFrame()});
    ASSERT_TRUE(silent.isValid());
    ASSERT_EQ(silent.getWidth(), Number("EDITOR_W"));
    for (const double hz : {100.0, 1000.0})
    {
        const int x = ColumnOf(hz);
        const juce::Rectangle<int> line(x - 1, area.getY() + labelRows, 3, area.getHeight() - labelRows);
        EXPECT_GT(CountIn(silent, line, juce::Colour(kGridHighlight)), line.getHeight() / 2)
            << "the decade line at " << hz << " Hz, column " << x;
    }
    // The labels are drawn in the highlight colour over the top rows, around their lines.
    for (const double hz : {100.0, 1000.0, 10000.0})
    {
        int inked = 0;
        const int x = ColumnOf(hz);
        for (int y = area.getY(); y < area.getY() + labelRows; ++y)
            for (int column = std::max(area.getX(), x - 24); column < std::min(area.getRight(), x + 24); ++column)
                if (std::abs(column - x) > 1)
                    inked += NearColour(silent.getPixelAt(column, y), juce::Colour(kGridHighlight), 40) ? 1 : 0;
        EXPECT_GT(inked, 5) << "the label at " << hz << " Hz";
    }
    EXPECT_EQ(CountIn(silent, area, accent), 0) << "no curve while silent";
    EXPECT_EQ(CountIn(silent, area.withHeight(Number("SCOPE_H")), juce::Colour(kTrace)), 0)
        << "the scope's trace is gone with the scope";

    const juce::Image held =
        Shot({"--editor-click", FftSwitch(), "--editor-wait-colour", FirstFrame(), "--hold-note", "69"});
    ASSERT_TRUE(held.isValid());
    int top = -1;
    std::vector<int> columns;
    for (int y = area.getY(); y < area.getBottom() && top < 0; ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (NearColour(held.getPixelAt(x, y), accent))
            {
                top = y;
                columns.push_back(x);
            }
    ASSERT_GE(top, 0) << "no curve for a held note";
    const int peak = ColumnOf(440.0);
    for (const int x : columns)
        EXPECT_LE(std::abs(x - peak), 3) << "the curve's highest row " << top - area.getY() << " at column "
                                         << x - area.getX() << ", 440 Hz at " << peak - area.getX();
}

// One run of the host on the home: the clicks, then the keys, then the further arguments (a
// window's steps), then the shot; the host's output too when asked. On a home of its own it is
// a new user's first start.
juce::Image ShootInHome(const SHostHome& home, const juce::File& bundle, const juce::StringArray& clicks,
                        const juce::StringArray& keys, juce::String* output = nullptr,
                        const juce::StringArray& further = {})
{
    const juce::File png(home.mFolder.File("shot.png"));
    juce::StringArray arguments{VEXO_DEMO_HOST, "--plugin", bundle.getFullPathName(), "--editor-screenshot",
                                png.getFullPathName()};
    // "ctrl:x,y" is a click with Ctrl held, "drag:x1,y1,x2,y2" a drag.
    for (const juce::String& click : clicks)
        arguments.addArray(click.startsWith("ctrl:")   ? juce::StringArray{"--editor-ctrl-click", click.substring(5)}
                           : click.startsWith("drag:") ? juce::StringArray{"--editor-drag", click.substring(5)}
                                                       : juce::StringArray{"--editor-click", click});
    for (const juce::String& key : keys)
        arguments.addArray({"--editor-keys", key});
    arguments.addArray(further);
    SHostRun run;
    {
        UiTest::DisplayLock lock;
        ParkPointer();
        run = RunDemoHost(arguments);
    }
    EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
    if (output != nullptr)
        *output = run.mOutput;
    const juce::Image image = juce::ImageFileFormat::loadFrom(png);
    png.deleteFile();
    return image;
}

juce::Image ShootOnNewHome(const juce::File& bundle, const juce::StringArray& clicks, const juce::StringArray& keys,
                           juce::String* output = nullptr)
{
    const SHostHome home;
    return ShootInHome(home, bundle, clicks, keys, output);
}

// A new home's first start scans the library as a task: on a loaded machine the list may
// still be empty when the host's clicks come, as it would be for a hand that quick, so a run
// whose picture does not show the step yet is made again (at most four runs).
juce::Image ShootOnNewHomesUntil(const juce::File& bundle, const juce::StringArray& clicks,
                                 const juce::StringArray& keys, const std::function<bool(const juce::Image&)>& shows)
{
    juce::Image image;
    for (int run = 0; run < 4; ++run)
    {
        image = ShootOnNewHome(bundle, clicks, keys);
        if (!image.isValid() || shows(image))
            break;
    }
    return image;
}

// Cutoff's knob position for a frequency, on its exponential mapping from 20 Hz to 20 kHz.
double CutoffPosition(double hz)
{
    const double k = 6.907755;
    return std::log(1.0 + (hz - 20.0) / (20000.0 - 20.0) * (std::exp(k) - 1.0)) / k;
}

// Near the outer edge of a knob's ring, as a share of the knob's half side: the value's span
// alone, outside the band in the ring's middle where a macro's span is drawn.
constexpr double kValueRingRadius = 0.93;

// The pixel of Cutoff's ring at a knob position: the ring runs over 2.67 radians to each side
// of the top.
juce::Colour CutoffRingPixel(const juce::Image& image, const DemoHost::SLayoutConstants& c, double p)
{
    const double side = c.Number("CONTROL_SIDE");
    const double centreX = c.Number("FILTER_LEFT") + c.Number("CONTROL_LEFT") + side / 2;
    const double centreY = c.Number("PANEL_TOP") + c.Number("ROW_TOP") + c.Number("ROW_H") / 2;
    const double theta = (2.0 * p - 1.0) * 2.6703539;
    const double r = side / 2 * kValueRingRadius;
    return image.getPixelAt(static_cast<int>(std::lround(centreX + r * std::sin(theta))),
                            static_cast<int>(std::lround(centreY - r * std::cos(theta))));
}
} // namespace

// The remote console in the host's editor: a value the console sets turns the knob the user
// sees. Cutoff's ring, lit from its left end up to the default 0.8, is the track's colour 60
// degrees right of the top once the console set it to the middle, and still lit 60 degrees left.
TEST(EditorInHost, AValueTheRemoteConsoleSetsTurnsItsKnobInTheOpenEditorNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    const SHostHome home;
    // The console's channel in a private runtime folder of the test's own.
    const juce::File runtime(home.mFolder.File("runtime"));
    ASSERT_TRUE(runtime.createDirectory());
    ASSERT_TRUE(runtime.setExecutePermission(true));
    ASSERT_EQ(::chmod(runtime.getFullPathName().toRawUTF8(), 0700), 0);
    const CoreTest::ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.getFullPathName().toStdString());
    const double kRightOfTop = 0.5 + (juce::MathConstants<double>::pi / 3) / (2 * 2.6703539);
    const double kLeftOfTop = 1.0 - kRightOfTop;

    const juce::Image plain = ShootInHome(home, installed.mBundle, {}, {});
    ASSERT_TRUE(plain.isValid());
    EXPECT_TRUE(NearColour(CutoffRingPixel(plain, c, kRightOfTop), c.Colour("ACCENT"))) << "the default 0.8";

    const juce::File png(home.mFolder.File("console.png"));
    juce::Image set;
    juce::String output;
    // On a loaded machine the shot may come before the knob's repaint: at most four runs.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        SHostRun run;
        {
            UiTest::DisplayLock lock;
            ParkPointer();
            run = RunDemoHost({VEXO_DEMO_HOST, "--plugin", installed.mBundle.getFullPathName(), "--editor-screenshot",
                               png.getFullPathName(), "--editor-console", "set Cutoff 0.5n"});
        }
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        output = run.mOutput;
        set = juce::ImageFileFormat::loadFrom(png);
        if (!set.isValid() || NearColour(CutoffRingPixel(set, c, kRightOfTop), c.Colour("KNOB_TRACK")))
            break;
    }
    EXPECT_TRUE(output.contains("\"Cutoff\" -> ")) << output;
    ASSERT_TRUE(set.isValid());
    EXPECT_TRUE(NearColour(CutoffRingPixel(set, c, kRightOfTop), c.Colour("KNOB_TRACK"))) << output;
    EXPECT_TRUE(NearColour(CutoffRingPixel(set, c, kLeftOfTop), c.Colour("ACCENT")));
}

// The macro panel in the built bundle, as a new user tries it: a click on the first macro's
// name opens it over the Output panel with Brightness's two targets in rows 1 and 2; Assign
// and a click on Attack add it as row 3; a click on row 1 selects it; Delete removes it and the
// rows below move up; Close hides the panel again.
TEST_F(EditorMidiLearnInHost, AMacrosNameOpensItsPanelWhereTargetsAreAddedSelectedAndDeletedNeedsDisplay)
{
    const juce::Point<int> origin(Number("OUT_LEFT"), Number("PANEL_TOP"));
    ASSERT_EQ(origin, juce::Point<int>(874, 80));
    // The middle of the first macro's name, under its knob in the Oscillator panel.
    const juce::Point<int> namePoint(Number("OSC_LEFT") + Number("MACRO_GRID_LEFT") + 44,
                                     Number("PANEL_TOP") + Number("MACRO_TOP") + Number("CONTROL_SIDE") + 9);
    ASSERT_EQ(namePoint, juce::Point<int>(74, 429));
    const juce::String name = juce::String(namePoint.x) + "," + juce::String(namePoint.y);
    const juce::String assign = juce::String(origin.x + 12 + 44) + "," + juce::String(origin.y + 104 + 12);
    const juce::String attack = juce::String(Number("ENV_LEFT") + Number("CONTROL_LEFT") + Number("CONTROL_SIDE") / 2) + ",156";
    const juce::String close = juce::String(origin.x + 149 + 24) + "," + juce::String(origin.y + 4 + 12);
    // Inside row n, right of its envelope.
    const auto row = [&](int n) { return origin + juce::Point<int>(192, 186 + 76 * (n - 1)); };
    const juce::String firstRow = juce::String(row(1).x) + "," + juce::String(row(1).y);
    const juce::Colour shown = Layout().Colour("BG_TITLEBAR");
    const juce::Colour selected = Layout().Colour("ACCENT");
    const juce::Colour empty = Layout().Colour("BG_OUT");
    const auto at = [](const juce::Image& image, juce::Point<int> point) { return image.getPixelAt(point.x, point.y); };
    // The rows' backgrounds: shown, selected or empty.
    const auto rowsRead = [&](const juce::Image& image, const std::vector<juce::Colour>& expected) {
        for (size_t n = 0; n < expected.size(); ++n)
            if (!NearColour(at(image, row(static_cast<int>(n) + 1)), expected[n]))
                return false;
        return true;
    };
    const juce::File& bundle = mInstalled.mBundle;

    const std::vector<juce::Colour> opened = {shown, shown, empty, empty};
    const juce::Image first = ShootOnNewHomesUntil(bundle, {name}, {}, [&](const juce::Image& image) {
        return rowsRead(image, opened);
    });
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(row(3), juce::Point<int>(1066, 418));
    EXPECT_TRUE(rowsRead(first, opened)) << "Cutoff and Resonance in rows 1 and 2, rows 3 and 4 hidden";

    const std::vector<juce::Colour> added = {shown, shown, shown, empty};
    const juce::Image second = ShootOnNewHomesUntil(bundle, {name, assign, attack}, {}, [&](const juce::Image& image) {
        return rowsRead(image, added);
    });
    EXPECT_TRUE(rowsRead(second, added)) << "Attack in row 3";

    const std::vector<juce::Colour> chosen = {selected, shown, shown, empty};
    const juce::Image third = ShootOnNewHomesUntil(bundle, {name, assign, attack, firstRow}, {},
                                                   [&](const juce::Image& image) { return rowsRead(image, chosen); });
    EXPECT_TRUE(rowsRead(third, chosen)) << "row 1 selected";

    const std::vector<juce::Colour> deleted = {shown, shown, empty, empty};
    const juce::Image fourth = ShootOnNewHomesUntil(bundle, {name, assign, attack, firstRow}, {"{Delete}"},
                                                    [&](const juce::Image& image) { return rowsRead(image, deleted); });
    EXPECT_TRUE(rowsRead(fourth, deleted)) << "row 1's mapping removed, Resonance and Attack moved up without a gap";

    // Closed: the Output panel shows again where the rows were.
    const juce::Image plain = Shot({});
    ASSERT_TRUE(plain.isValid());
    const auto closed = [&](const juce::Image& image) {
        for (int n = 1; n <= 3; ++n)
            if (!NearColour(at(image, row(n)), at(plain, row(n))))
                return false;
        return true;
    };
    const juce::Image fifth = ShootOnNewHomesUntil(bundle, {name, assign, close}, {}, closed);
    EXPECT_TRUE(closed(fifth)) << "the panel hidden";
}

// The MIDI panel in the built bundle, as a new user tries it: "List" opens it over the
// Oscillator and Filter panels with learn on and the factory CC 74 of Cutoff in row 0 (its Min
// slider drawn in its cell); a click on Volume adds its pending row without sliders; Close
// hides the panel and ends learning.
TEST_F(EditorMidiLearnInHost, TheListButtonOpensTheMidiPanelWithTheFactoryAssignmentNeedsDisplay)
{
    const juce::Point<int> origin(Number("OSC_LEFT"), Number("PANEL_TOP"));
    ASSERT_EQ(origin, juce::Point<int>(16, 80));
    const juce::Point<int> listButton(Number("OUT_LEFT") + 136 + 28, Number("PANEL_TOP") + Number("MIDILEARN_TOP") + 14);
    ASSERT_EQ(listButton, juce::Point<int>(1038, 534));
    const juce::String list = juce::String(listButton.x) + "," + juce::String(listButton.y);
    const juce::String volume =
        juce::String(Number("OUT_LEFT") + Number("CONTROL_LEFT") + Number("CONTROL_SIDE") / 2) + ",156";
    const juce::String close = juce::String(origin.x + 370 + 24) + "," + juce::String(origin.y + 4 + 12);
    // The list's origin (below the controller's and the port's rows), and points inside row n's
    // Min slider and left of it in its Control cell.
    const juce::Point<int> listOrigin = origin + juce::Point<int>(8, 160);
    const auto minSlider = [&](int n) { return listOrigin + juce::Point<int>(246 + 7, 24 * n + 12); };
    const auto controlCell = [&](int n) { return listOrigin + juce::Point<int>(240, 24 * n + 12); };
    ASSERT_EQ(minSlider(0), juce::Point<int>(277, 252));
    const juce::Colour track = Layout().Colour("KNOB_TRACK");
    const juce::Colour accent = Layout().Colour("ACCENT");
    const auto at = [](const juce::Image& image, juce::Point<int> point) { return image.getPixelAt(point.x, point.y); };
    // Inside the "MIDI Learn" switch, clear of its text.
    const juce::Point<int> learnSwitch = LearnSwitch() - juce::Point<int>(Number("MIDILEARN_W") / 2 - 8, 8);
    const juce::File& bundle = mInstalled.mBundle;

    const auto opened = [&](const juce::Image& image) {
        return NearColour(at(image, minSlider(0)), track) && NearColour(at(image, learnSwitch), accent);
    };
    const juce::Image first = ShootOnNewHomesUntil(bundle, {list}, {}, opened);
    ASSERT_TRUE(first.isValid());
    EXPECT_TRUE(NearColour(at(first, minSlider(0)), track)) << "row 0's Min slider: " << at(first, minSlider(0)).toDisplayString(true);
    EXPECT_TRUE(NearColour(at(first, learnSwitch), accent)) << "MIDI Learn on while the list shows";
    EXPECT_TRUE(NearColour(at(first, origin + juce::Point<int>(300, 60)), Layout().Colour("BG_TITLEBAR")))
        << "the panel over the Filter panel";

    const auto pending = [&](const juce::Image& image) {
        return !NearColour(at(image, minSlider(1)), track) && NearColour(at(image, minSlider(1)), at(image, controlCell(1)));
    };
    const juce::Image second = ShootOnNewHomesUntil(bundle, {list, volume}, {}, pending);
    ASSERT_TRUE(second.isValid());
    EXPECT_TRUE(pending(second)) << "row 1 pending, without sliders: " << at(second, minSlider(1)).toDisplayString(true);
    EXPECT_TRUE(NearColour(at(second, minSlider(0)), track)) << "row 0 kept";

    const juce::Image plain = Shot({});
    ASSERT_TRUE(plain.isValid());
    const auto closed = [&](const juce::Image& image) {
        return NearColour(at(image, learnSwitch), at(plain, learnSwitch)) &&
               NearColour(at(image, minSlider(0)), at(plain, minSlider(0)));
    };
    const juce::Image third = ShootOnNewHomesUntil(bundle, {list, close}, {}, closed);
    ASSERT_TRUE(third.isValid());
    EXPECT_TRUE(closed(third)) << "the panel hidden and learn off";
    const juce::Point<int> cutoffRing = RingTop(Knob("FILTER_LEFT", 0));
    EXPECT_TRUE(NearColour(at(third, cutoffRing), at(plain, cutoffRing))) << "Cutoff's ring plain again";
}

// The MIDI panel's top row in the built bundle on a new user's home: the configuration
// toolbar names the factory configuration in the bright ink, beside its "Configs" button.
TEST_F(EditorMidiLearnInHost, TheMidiPanelsToolbarNamesTheCurrentConfigurationNeedsDisplay)
{
    const juce::Rectangle<int> label(24, 120, 330, 28);
    const juce::Colour ink = Layout().Colour("INK_BRIGHT");
    const auto inked = [&](const juce::Image& image) {
        int count = 0;
        for (int y = label.getY(); y < label.getBottom(); ++y)
            for (int x = label.getX(); x < label.getRight(); ++x)
                count += NearColour(image.getPixelAt(x, y), ink) ? 1 : 0;
        return count;
    };
    const juce::Image shot =
        ShootOnNewHomesUntil(mInstalled.mBundle, {juce::String(Number("OUT_LEFT") + 136 + 28) + ",534"}, {}, [&](const juce::Image& image) { return inked(image) > 10; });
    ASSERT_TRUE(shot.isValid());
    EXPECT_GT(inked(shot), 10) << "no name in the toolbar's label";
    EXPECT_TRUE(NearColour(shot.getPixelAt(label.getRight() + 4 + 4, label.getCentreY()), Layout().Colour("KNOB_TRACK")))
        << "the menu button beside it";
}

// The preset browser in the built bundle on a new user's home: "Browse" opens it over the
// panels with the factory presets installed at the start, the current preset "Default" on the
// active row; a click on the row of "Sub Bass" loads it, and once the browser is closed the
// Cutoff knob shows its 300 Hz.
TEST(EditorInHost, BrowseListsTheFactoryPresetsAndAClickedRowLoadsItsPresetNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "BROWSER_W", "BROWSER_H",
                             "PANEL_TOP", "PRL_LEFT", "PRL_BODY_TOP", "PRL_BODY_H", "PRL_PITCH", "FILTER_LEFT",
                             "CONTROL_LEFT", "CONTROL_SIDE", "ROW_TOP", "ROW_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    for (const char* name : {"BG_BROWSER", "BG_RESULT_ACTIVE", "ACCENT", "KNOB_TRACK"})
        ASSERT_EQ(c.mColours.count(name), 1u) << "the layout defines no colour " << name;

    const auto point = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = point(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    const double listX = c.Number("BROWSER_LEFT") + c.Number("PRL_LEFT");
    const double listY = c.Number("PANEL_TOP") + c.Number("PRL_BODY_TOP");
    const double pitch = c.Number("PRL_PITCH");
    // The results in their order, the featured presets first, as the list shows them: opened
    // with "Default" in sight, then with the clicked row scrolled into view.
    DemoHost::OpeningResultList list(installed.mResources, DemoHost::FactoryPresetNames(installed.mResources),
                                     "Default", static_cast<int>(c.Number("PRL_BODY_H") / pitch));
    const DemoHost::OpeningResultList opening = list;
    list.Select("Sub Bass");
    const DemoHost::OpeningResultList& afterClick = list;
    ASSERT_TRUE(opening.InSight("Sub Bass"));
    const auto rowPixel = [&](const juce::Image& image, const DemoHost::OpeningResultList& rows,
                              const std::string& name) {
        EXPECT_TRUE(rows.InSight(name)) << name;
        return image.getPixelAt(static_cast<int>(listX + 4),
                                static_cast<int>(listY + rows.ShownRow(name) * pitch + pitch / 2));
    };
    const juce::String subBass = point(listX + 40, listY + opening.ShownRow("Sub Bass") * pitch + pitch / 2);

    const auto shootUntil = [&](const juce::StringArray& clicks, const std::function<bool(const juce::Image&)>& shows) {
        return ShootOnNewHomesUntil(installed.mBundle, clicks, {}, shows);
    };
    const auto active = [&](const DemoHost::OpeningResultList& rows, const std::string& name) {
        return [&, name](const juce::Image& image) {
            return NearColour(rowPixel(image, rows, name), c.Colour("BG_RESULT_ACTIVE"));
        };
    };

    const juce::Image opened = shootUntil({browse}, active(opening, "Default"));
    ASSERT_TRUE(opened.isValid());
    ASSERT_EQ(opened.getWidth(), static_cast<int>(c.Number("EDITOR_W"))) << "read at the layout's own size";
    EXPECT_TRUE(NearColour(opened.getPixelAt(static_cast<int>(c.Number("BROWSER_LEFT") + c.Number("BROWSER_W") / 2),
                                             static_cast<int>(c.Number("PANEL_TOP") + c.Number("BROWSER_H") - 8)),
                           c.Colour("BG_BROWSER")))
        << "the browser's background over the panels";
    EXPECT_TRUE(NearColour(rowPixel(opened, opening, "Default"), c.Colour("BG_RESULT_ACTIVE")))
        << "the current preset's row";

    const juce::Image clicked = shootUntil({browse, subBass}, active(afterClick, "Sub Bass"));
    ASSERT_TRUE(clicked.isValid());
    EXPECT_TRUE(NearColour(rowPixel(clicked, afterClick, "Sub Bass"), c.Colour("BG_RESULT_ACTIVE")))
        << "the clicked row";
    EXPECT_FALSE(NearColour(rowPixel(clicked, afterClick, "Default"), c.Colour("BG_RESULT_ACTIVE")))
        << "the row before";

    const double position = CutoffPosition(300.0);
    const auto ringOf = [&](const juce::Image& image, double p) { return CutoffRingPixel(image, c, p); };
    const juce::Image loaded = shootUntil({browse, subBass, browse}, [&](const juce::Image& image) {
        return NearColour(ringOf(image, position + 0.02), c.Colour("KNOB_TRACK"));
    });
    ASSERT_TRUE(loaded.isValid());
    const auto ring = [&](double p) { return ringOf(loaded, p); };
    EXPECT_TRUE(NearColour(ring(position - 0.02), c.Colour("ACCENT"))) << "the span up to 300 Hz";
    EXPECT_TRUE(NearColour(ring(position + 0.02), c.Colour("KNOB_TRACK"))) << "the track beyond it";
}

// The browser's rows under their header: the header's TYPE title and every row's type text
// start in the type column, which begins at the header's second sort button (PRL_COL_1); none
// of them lies in the few pixels before it, where the name column ends.
TEST(EditorInHost, TheResultRowsTypesStartUnderTheHeadersTypeTitleNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PRL_LEFT",
                             "PRL_COL_1", "PRL_BODY_TOP", "PRL_PITCH", "PRL_HEADER_TOP", "PRL_HEAD_SIZE"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    for (const char* name : {"INK_LABEL", "INK_BRIGHT"})
        ASSERT_EQ(c.mColours.count(name), 1u) << "the layout defines no colour " << name;
    const auto point = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = point(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    const int column = static_cast<int>(c.Number("BROWSER_LEFT") + c.Number("PRL_LEFT") + c.Number("PRL_COL_1"));
    const int headerTop = static_cast<int>(c.Number("PANEL_TOP") + c.Number("PRL_HEADER_TOP"));
    const int rowsTop = static_cast<int>(c.Number("PANEL_TOP") + c.Number("PRL_BODY_TOP"));
    const int pitch = static_cast<int>(c.Number("PRL_PITCH"));
    // Text pixels (the titles' and types' grey, a selected row's bright) in [x0, x1) of a band.
    const auto ink = [&](const juce::Image& image, int x0, int x1, int top, int height) {
        int count = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = top + 2; y < top + height - 2; ++y)
            {
                const juce::Colour seen = image.getPixelAt(x, y);
                const bool text =
                    NearColour(seen, c.Colour("INK_LABEL"), 60) || NearColour(seen, c.Colour("INK_BRIGHT"), 60);
                count += text ? 1 : 0;
            }
        return count;
    };
    const juce::Image shown = ShootOnNewHomesUntil(installed.mBundle, {browse}, {}, [&](const juce::Image& image) {
        return ink(image, column, column + 20, rowsTop, pitch) > 0;
    });
    ASSERT_TRUE(shown.isValid());
    const int headerHeight = static_cast<int>(c.Number("PRL_HEAD_SIZE"));
    EXPECT_GT(ink(shown, column, column + 20, headerTop, headerHeight), 0) << "the TYPE title";
    EXPECT_EQ(ink(shown, column - 6, column, headerTop, headerHeight), 0) << "the TYPE title starts in its column";
    // The eight rows the list shows.
    for (int row = 0; row < 8; ++row)
    {
        EXPECT_GT(ink(shown, column, column + 20, rowsTop + row * pitch, pitch), 0) << "the type of row " << row;
        EXPECT_EQ(ink(shown, column - 6, column, rowsTop + row * pitch, pitch), 0)
            << "the type of row " << row << " starts in its column";
    }
}

// The info viewer at the right of the browser's results: a click on the row of "Sub Bass",
// then on the viewer's favourite button, marks the row as a favourite (the mark at the row's
// right end, in the selected row's text colour), which it did not show before; a Ctrl-click
// that adds "Wide Pad" leaves the viewer's boxes with the placeholder of mixed values.
TEST(EditorInHost, TheInfoViewersFavouriteButtonMarksTheShownPresetsRowNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    ASSERT_EQ(c.mColours.count("BG_EDITOR"), 1u);
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PRL_LEFT", "PRL_W",
                             "PRL_BODY_TOP", "PRL_BODY_H", "PRL_PITCH", "PRL_HEADER_TOP", "INFO_LEFT", "INFO_W",
                             "BROWSER_PAD"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    ASSERT_EQ(c.Number("PRL_W"), 540.0);
    const auto point = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = point(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    const double listX = c.Number("BROWSER_LEFT") + c.Number("PRL_LEFT");
    const double listY = c.Number("PANEL_TOP") + c.Number("PRL_BODY_TOP");
    const double pitch = c.Number("PRL_PITCH");
    // The featured presets first, "Default" in sight at the opening; the clicked row is
    // scrolled into view from there.
    DemoHost::OpeningResultList list(installed.mResources, DemoHost::FactoryPresetNames(installed.mResources),
                                     "Default", static_cast<int>(c.Number("PRL_BODY_H") / pitch));
    ASSERT_TRUE(list.InSight("Sub Bass"));
    const juce::String subBass = point(listX + 40, listY + list.ShownRow("Sub Bass") * pitch + pitch / 2);
    list.Select("Sub Bass");
    const double subBassRow = list.ShownRow("Sub Bass");
    const double viewerX = c.Number("BROWSER_LEFT") + c.Number("INFO_LEFT");
    const double viewerW = c.Number("INFO_W") - c.Number("BROWSER_PAD");
    const juce::String favourite =
        point(viewerX + viewerW - 32 + 12, c.Number("PANEL_TOP") + c.Number("PRL_HEADER_TOP") + 8 + 12);
    // Bright pixels of the mark in the row's last 20 px.
    const auto marked = [&](const juce::Image& image) {
        const int right = static_cast<int>(listX + c.Number("PRL_W"));
        const int top = static_cast<int>(listY + subBassRow * pitch);
        for (int x = right - 20; x < right; ++x)
            for (int y = top + 4; y < top + static_cast<int>(pitch) - 4; ++y)
                if (NearColour(image.getPixelAt(x, y), c.Colour("INK_BRIGHT")))
                    return true;
        return false;
    };
    const juce::Image selected = ShootOnNewHomesUntil(installed.mBundle, {browse, subBass}, {}, [&](const juce::Image& image) {
        return NearColour(image.getPixelAt(static_cast<int>(listX + 4), static_cast<int>(listY + subBassRow * pitch + pitch / 2)),
                          c.Colour("BG_RESULT_ACTIVE"));
    });
    ASSERT_TRUE(selected.isValid());
    EXPECT_FALSE(marked(selected)) << "no favourite yet";
    const juce::Image flagged = ShootOnNewHomesUntil(installed.mBundle, {browse, subBass, favourite}, {}, marked);
    ASSERT_TRUE(flagged.isValid());
    EXPECT_TRUE(marked(flagged)) << "the favourite mark in the row";

    // A Ctrl-click adds "Wide Pad" (another bank and type): the name, bank and type boxes show
    // the placeholder of a mixed value and none of their text, the favourite is off.
    ASSERT_TRUE(list.InSight("Wide Pad"));
    const double wideRow = list.ShownRow("Wide Pad");
    const juce::String widePad = "ctrl:" + point(listX + 40, listY + wideRow * pitch + pitch / 2);
    const juce::Colour text = c.Colour("INK_BRIGHT");
    const juce::Colour placeholder = c.Colour("BG_EDITOR").overlaidWith(text.withAlpha(static_cast<juce::uint8>(0xB3)));
    const double top = c.Number("PANEL_TOP") + c.Number("PRL_HEADER_TOP");
    struct SBox
    {
        const char* name;
        double y;
        double w;
    };
    // The factory presets share their designer, which stays shown; their comment is empty, and
    // the comment box is hidden while nothing may be edited.
    const SBox boxes[] = {{"name", 8, viewerW - 48}, {"bank", 72, viewerW - 40}, {"type", 104, viewerW - 40}};
    const auto holds = [&](const juce::Image& image, const SBox& box, juce::Colour colour) {
        for (int x = static_cast<int>(viewerX + 8); x < static_cast<int>(viewerX + 8 + box.w); ++x)
            for (int y = static_cast<int>(top + box.y + 2); y < static_cast<int>(top + box.y + 22); ++y)
                if (NearColour(image.getPixelAt(x, y), colour))
                    return true;
        return false;
    };
    const juce::Image mixed = ShootOnNewHomesUntil(installed.mBundle, {browse, subBass, widePad}, {},
                                                   [&](const juce::Image& image) { return holds(image, boxes[0], placeholder); });
    ASSERT_TRUE(mixed.isValid());
    for (const SBox& box : boxes)
    {
        EXPECT_TRUE(holds(mixed, box, placeholder)) << box.name << ": the placeholder";
        EXPECT_FALSE(holds(mixed, box, text)) << box.name << ": no text";
    }
    EXPECT_TRUE(holds(mixed, {"designer", 40, viewerW - 16}, text)) << "the shared designer";
    EXPECT_FALSE(NearColour(mixed.getPixelAt(static_cast<int>(viewerX + viewerW - 32 + 12),
                                             static_cast<int>(top + 8 + 12)),
                            c.Colour("ACCENT")))
        << "the favourite off";
}

// The browser toolbar in the header of the built bundle on a new user's home: the preset
// button's own colour inside its left edge; a click on Next loads the preset after "Default"
// in the list's order (the first preset by name after the featured ones, "Arp Pulse", Cutoff
// at 1800 Hz); a click on Save with the factory
// "Default" current opens the save popup over the darkened editor.
TEST(EditorInHost, TheToolbarStepsToTheNextPresetAndSaveOpensThePopupNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"TOOL_LEFT", "TOOL_PRESET_X", "TOOL_NEXT_X", "TOOL_KEEP_X", "TOOL_STEP_W", "TOOL_KEEP_W", "HEADER_H",
                             "FILTER_LEFT", "CONTROL_LEFT", "CONTROL_SIDE", "PANEL_TOP", "ROW_TOP", "ROW_H",
                             "EDITOR_W", "EDITOR_H", "SAVE_W", "SAVE_H", "SAVE_PAD"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const int middle = static_cast<int>(c.Number("HEADER_H") / 2);
    const int presetLeft = static_cast<int>(c.Number("TOOL_LEFT") + c.Number("TOOL_PRESET_X")) + 4;
    ASSERT_EQ(juce::Point<int>(presetLeft, middle), juce::Point<int>(572, 32));
    const int nextX = static_cast<int>(c.Number("TOOL_LEFT") + c.Number("TOOL_NEXT_X") + c.Number("TOOL_STEP_W") / 2);
    const int saveX = static_cast<int>(c.Number("TOOL_LEFT") + c.Number("TOOL_KEEP_X") + c.Number("TOOL_KEEP_W") / 2);
    ASSERT_EQ(nextX, 808);
    ASSERT_EQ(saveX, 852);
    const juce::String next = juce::String(nextX) + "," + juce::String(middle);
    const juce::String save = juce::String(saveX) + "," + juce::String(middle);

    const juce::Image plain = ShootOnNewHome(installed.mBundle, {}, {});
    ASSERT_TRUE(plain.isValid());
    EXPECT_TRUE(NearColour(plain.getPixelAt(presetLeft, middle), c.Colour("BG_TITLEBAR"))) << "the preset button";

    const double position = CutoffPosition(1800.0);
    const auto ringOf = [&](const juce::Image& image, double p) { return CutoffRingPixel(image, c, p); };
    // Both sides of 1800 Hz: "Default"'s 5024 Hz also lights the span below, so a picture taken
    // before the step has landed is not taken for it.
    const juce::Image stepped = ShootOnNewHomesUntil(installed.mBundle, {next}, {}, [&](const juce::Image& image) {
        return NearColour(ringOf(image, position - 0.02), c.Colour("ACCENT")) &&
               NearColour(ringOf(image, position + 0.02), c.Colour("KNOB_TRACK"));
    });
    ASSERT_TRUE(stepped.isValid());
    EXPECT_TRUE(NearColour(ringOf(stepped, position - 0.02), c.Colour("ACCENT"))) << "the span up to 1800 Hz";
    EXPECT_TRUE(NearColour(ringOf(stepped, position + 0.02), c.Colour("KNOB_TRACK"))) << "the track beyond it";

    const int popupLeft = static_cast<int>((c.Number("EDITOR_W") - c.Number("SAVE_W")) / 2);
    const int popupTop = static_cast<int>((c.Number("EDITOR_H") - c.Number("SAVE_H")) / 2);
    const auto popupBackground = [&](const juce::Image& image) {
        return image.getPixelAt(popupLeft + static_cast<int>(c.Number("SAVE_PAD")) / 2,
                                popupTop + static_cast<int>(c.Number("SAVE_H")) / 2);
    };
    // A loaded machine may show the window unchanged for the host's settling turns after the
    // click: the shot is taken again on a new home until the popup has been painted.
    const juce::Image saving = ShootOnNewHomesUntil(installed.mBundle, {save}, {}, [&](const juce::Image& image) {
        return NearColour(popupBackground(image), c.Colour("BG_TITLEBAR"));
    });
    ASSERT_TRUE(saving.isValid());
    EXPECT_TRUE(NearColour(popupBackground(saving), c.Colour("BG_TITLEBAR"))) << "the save popup's background";
    EXPECT_LT(saving.getPixelAt(10, 10).getBrightness(), plain.getPixelAt(10, 10).getBrightness() - 0.02f)
        << "the darkened editor around it";
}

// Typed as a new user would: in the opened browser a click on the search bar and "bass" show
// the completion under the bar with "Bass" first in its Type section; Down puts that entry on
// its hover colour; Return makes Bass a filter, closes the completion, empties the bar and
// leaves the five bass presets in the list.
TEST(EditorInHost, TypingInTheSearchBarCompletesAndReturnChoosesTheEntryNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "BROWSER_PAD", "PANEL_TOP",
                             "SEARCH_H", "SEARCH_W", "SEARCH_RESULT_W", "SEARCH_ZONE_H", "PRL_LEFT", "PRL_BODY_TOP",
                             "PRL_PITCH"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    for (const char* name : {"BG_BROWSER", "BG_TITLEBAR", "INK_BRIGHT"})
        ASSERT_EQ(c.mColours.count(name), 1u) << "the layout defines no colour " << name;
    const auto point = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = point(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    const double barX = c.Number("BROWSER_LEFT") + c.Number("BROWSER_PAD");
    const double barY = c.Number("PANEL_TOP") + c.Number("BROWSER_PAD");
    const double barBottom = barY + c.Number("SEARCH_H");
    const juce::String bar = point(barX + c.Number("SEARCH_W") / 2, barY + c.Number("SEARCH_H") / 2);
    const juce::Point<int> underBar(static_cast<int>(barX + 4), static_cast<int>(barBottom + 4));

    // The first entry of the Type section, the first section shown: three to a row of the
    // results' width, 6 apart, 20 from the zone's edges, the row centred.
    const int width = static_cast<int>(c.Number("SEARCH_RESULT_W"));
    const int entryW = width / 3 - 2 * 6;
    const int entryH = static_cast<int>(c.Number("SEARCH_ZONE_H")) - 2 * 20;
    const int entryX = static_cast<int>(barX) + (width - 3 * entryW - 2 * 6) / 2;
    const int entryY = static_cast<int>(barBottom) + static_cast<int>(c.Number("SEARCH_ZONE_H")) / 2 - entryH / 2 - 20;
    const juce::Rectangle<int> bass(entryX, entryY, entryW, entryH);
    const auto showsInk = [&](const juce::Image& image, const juce::Rectangle<int>& area) {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (NearColour(image.getPixelAt(x, y), c.Colour("INK_BRIGHT"), 40))
                    return true;
        return false;
    };
    // The entry's hover colour: its background with each channel two sevenths of the way to white.
    const juce::Colour background = c.Colour("BG_TITLEBAR");
    const auto lift = [](juce::uint8 v) { return static_cast<juce::uint8>(255 - (255 - v) * 5 / 7); };
    const juce::Colour hover(lift(background.getRed()), lift(background.getGreen()), lift(background.getBlue()));

    const juce::Image typed = ShootOnNewHomesUntil(installed.mBundle, {browse, bar}, {"bass"},
                                                   [&](const juce::Image& image) { return showsInk(image, bass); });
    ASSERT_TRUE(typed.isValid());
    EXPECT_TRUE(NearColour(typed.getPixelAt(underBar.x, underBar.y), background)) << "the completion under the bar";
    EXPECT_TRUE(showsInk(typed, bass)) << "\"Bass\" in the Type section";

    const juce::Image down = ShootOnNewHomesUntil(installed.mBundle, {browse, bar}, {"bass", "{Down}"},
                                                  [&](const juce::Image& image) {
                                                      return NearColour(image.getPixelAt(entryX + 3, entryY + 3), hover);
                                                  });
    ASSERT_TRUE(down.isValid());
    EXPECT_TRUE(NearColour(down.getPixelAt(entryX + 3, entryY + 3), hover)) << "the chosen entry";

    const juce::Image chosen = ShootOnNewHomesUntil(installed.mBundle, {browse, bar}, {"bass", "{Down}", "{Return}"},
                                                    [&](const juce::Image& image) {
                                                        return NearColour(image.getPixelAt(underBar.x, underBar.y),
                                                                          c.Colour("BG_BROWSER"));
                                                    });
    ASSERT_TRUE(chosen.isValid());
    EXPECT_TRUE(NearColour(chosen.getPixelAt(underBar.x, underBar.y), c.Colour("BG_BROWSER"))) << "the completion gone";
    // Past the caret at the bar's start.
    EXPECT_FALSE(showsInk(chosen, juce::Rectangle<int>(static_cast<int>(barX) + 12, static_cast<int>(barY) + 4,
                                                       static_cast<int>(c.Number("SEARCH_W")) - 16,
                                                       static_cast<int>(c.Number("SEARCH_H")) - 8)))
        << "the bar emptied";
    // The list shows the factory library's five bass presets: text in its first five rows, none
    // in the sixth.
    const int listX = static_cast<int>(c.Number("BROWSER_LEFT") + c.Number("PRL_LEFT"));
    const int listY = static_cast<int>(c.Number("PANEL_TOP") + c.Number("PRL_BODY_TOP"));
    const int pitch = static_cast<int>(c.Number("PRL_PITCH"));
    constexpr int kBassPresets = 5;
    for (int row = 0; row < kBassPresets; ++row)
        EXPECT_TRUE(showsInk(chosen, juce::Rectangle<int>(listX, listY + row * pitch, 200, pitch))) << "row " << row;
    EXPECT_FALSE(showsInk(chosen, juce::Rectangle<int>(listX, listY + kBassPresets * pitch, 200, pitch)))
        << "no row after the bass presets";
    // The chosen type's chip, first of the active filters beside the bar's clear button.
    ASSERT_EQ(c.mNumbers.count("CLEAR_SIDE"), 1u);
    const juce::Point<int> chip(static_cast<int>(barX + c.Number("SEARCH_W") + c.Number("CLEAR_SIDE") + 12 + 4),
                                static_cast<int>(barY + c.Number("SEARCH_H") / 2));
    EXPECT_TRUE(NearColour(chosen.getPixelAt(chip.x, chip.y), background)) << "the chip of Bass";
}

// The browser's filter column: the banks, then the types under their titles. A click on
// "Keys" shows it in the active colour beside the plain "Bass" and leaves the five keys
// presets in the list; a second click on it deselects it and the eight rows come back.
TEST(EditorInHost, ChoosingATypeInTheFilterColumnLeavesItsPresetsNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "BROWSER_PAD", "PANEL_TOP",
                             "TYPES_TOP", "FILTER_W", "FILTER_HEAD_H", "TYPE_ITEM_H", "PRL_LEFT", "PRL_W",
                             "PRL_BODY_TOP", "PRL_PITCH"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    for (const char* name : {"BG_BROWSER", "BG_RESULT_ACTIVE", "BG_TITLEBAR", "INK_BRIGHT"})
        ASSERT_EQ(c.mColours.count(name), 1u) << "the layout defines no colour " << name;

    const auto point = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = point(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    // The types in their display order under their title: Bass first, Keys second.
    const double cellX = c.Number("BROWSER_LEFT") + c.Number("BROWSER_PAD");
    const double listY = c.Number("PANEL_TOP") + c.Number("TYPES_TOP");
    const double itemH = c.Number("TYPE_ITEM_H");
    // Each row 1 px below the one above.
    const auto centreY = [&](int row) { return listY + c.Number("FILTER_HEAD_H") + row * (itemH + 1) + itemH / 2; };
    const juce::String keys = point(cellX + c.Number("FILTER_W") / 2, centreY(1));
    // Left of the item's centred text, on its centre line.
    const auto cellColour = [&](const juce::Image& image, int row) {
        return image.getPixelAt(static_cast<int>(cellX + 6), static_cast<int>(centreY(row)));
    };

    const double rowsX = c.Number("BROWSER_LEFT") + c.Number("PRL_LEFT");
    const double rowsY = c.Number("PANEL_TOP") + c.Number("PRL_BODY_TOP");
    const double pitch = c.Number("PRL_PITCH");
    // Glass Bells, Mallet Tap, Slow Bloom, Soft Pluck and Square Keys.
    constexpr int kKeysPresets = 5;
    const auto inkIn = [&](const juce::Image& image, int row) {
        int inked = 0;
        for (int x = static_cast<int>(rowsX); x < static_cast<int>(rowsX + c.Number("PRL_W") / 3); ++x)
            for (int y = static_cast<int>(rowsY + row * pitch); y < static_cast<int>(rowsY + (row + 1) * pitch); ++y)
                inked += NearColour(image.getPixelAt(x, y), c.Colour("INK_BRIGHT"), 40) ? 1 : 0;
        return inked;
    };

    const juce::Image chosen = ShootOnNewHomesUntil(installed.mBundle, {browse, keys}, {}, [&](const juce::Image& image) {
        return NearColour(cellColour(image, 1), c.Colour("BG_RESULT_ACTIVE")) && inkIn(image, kKeysPresets) == 0;
    });
    ASSERT_TRUE(chosen.isValid());
    EXPECT_TRUE(NearColour(cellColour(chosen, 1), c.Colour("BG_RESULT_ACTIVE"))) << "the chosen Keys";
    EXPECT_TRUE(NearColour(cellColour(chosen, 0), c.Colour("BG_TITLEBAR"))) << "Bass, not chosen";
    for (int row = 0; row < kKeysPresets; ++row)
        EXPECT_GT(inkIn(chosen, row), 0) << "the row of a keys preset: " << row;
    EXPECT_EQ(inkIn(chosen, kKeysPresets), 0) << "no row after the keys presets";
    EXPECT_TRUE(NearColour(chosen.getPixelAt(static_cast<int>(rowsX + 4),
                                             static_cast<int>(rowsY + kKeysPresets * pitch + 16)),
                           c.Colour("BG_BROWSER")))
        << "the list's background after the keys presets";

    const juce::Image again =
        ShootOnNewHomesUntil(installed.mBundle, {browse, keys, keys}, {}, [&](const juce::Image& image) {
            return inkIn(image, 7) > 0;
        });
    ASSERT_TRUE(again.isValid());
    EXPECT_TRUE(NearColour(cellColour(again, 1), c.Colour("BG_TITLEBAR"))) << "Keys deselected";
    for (int row = 0; row < 8; ++row)
        EXPECT_GT(inkIn(again, row), 0) << "row " << row;
}

// Each knob row's value in the accent colour under its label, inside its place and not below
// it; a click on the Cutoff value, "440" and Return send the host one edit of 440 Hz's
// normalised value and turn the Cutoff knob's span to it.
TEST(EditorInHost, TheKnobValuesShowUnderTheirLabelsAndATypedCutoffTurnsItsKnobNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"PANEL_TOP", "ROW_TOP", "ROW_H", "LABEL_LEFT", "LABEL_W", "CONTROL_LEFT", "CONTROL_SIDE",
                             "PANEL_W", "TITLE_H", "EDITOR_W", "OSC_LEFT", "FILTER_LEFT", "ENV_LEFT", "OUT_LEFT"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const juce::Colour accent = c.Colour("ACCENT");
    // The value's place in the row of that panel: the "value" style's offsets from the label.
    auto valueArea = [&](const char* panelLeft, int row) {
        return juce::Rectangle<int>(static_cast<int>(c.Number(panelLeft) + c.Number("LABEL_LEFT")),
                                    static_cast<int>(c.Number("PANEL_TOP") + c.Number("ROW_TOP") +
                                                     row * c.Number("ROW_H") + c.Number("ROW_H") / 2 + 10),
                                    static_cast<int>(c.Number("LABEL_W")), 18);
    };
    const juce::Image plain = ShootOnNewHome(installed.mBundle, {}, {});
    ASSERT_TRUE(plain.isValid());
    ASSERT_EQ(plain.getWidth(), static_cast<int>(c.Number("EDITOR_W"))) << "the shot at 100 %";
    auto accentIn = [&](const juce::Image& image, juce::Rectangle<int> area) {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += NearColour(image.getPixelAt(x, y), accent, 2) ? 1 : 0;
        return count;
    };
    // Detune's row is hidden with one unison voice (the default).
    const std::pair<const char*, int> rows[] = {{"OSC_LEFT", 1}, {"FILTER_LEFT", 0}, {"FILTER_LEFT", 1},
                                                {"ENV_LEFT", 0}, {"ENV_LEFT", 1},    {"ENV_LEFT", 2},
                                                {"ENV_LEFT", 3}, {"OUT_LEFT", 0}};
    for (const auto& [panel, row] : rows)
    {
        const juce::Rectangle<int> area = valueArea(panel, row);
        EXPECT_GT(accentIn(plain, area.withWidth(area.getWidth() / 2)), 0) << panel << " row " << row;
        EXPECT_EQ(accentIn(plain, juce::Rectangle<int>(area.getX(), area.getBottom(), area.getWidth(), 4)), 0)
            << "below the value of " << panel << " row " << row;
        // The label's line above it (centred on the row's middle) keeps its ink and no accent.
        const juce::Rectangle<int> label(area.getX(), area.getY() - 20, area.getWidth(), 20);
        int labelInk = 0;
        for (int y = label.getY(); y < label.getBottom(); ++y)
            for (int x = label.getX(); x < label.getRight(); ++x)
                labelInk += NearColour(plain.getPixelAt(x, y), c.Colour("INK_LABEL"), 2) ? 1 : 0;
        EXPECT_GT(labelInk, 10) << "the label of " << panel << " row " << row;
        EXPECT_EQ(accentIn(plain, label), 0) << "above the value of " << panel << " row " << row;
    }

    // The Cutoff knob's span ends at the typed value's angle on the ring, read near its outer
    // edge.
    MappingTools::PotardMapping cutoff;
    MappingTools::GetPotardMapping(cutoff, "Exp(6.907755)", 0, 20.0f, 20000.0f);
    const float v = cutoff.ToNormalized(440.0f);
    const double side = c.Number("CONTROL_SIDE");
    const double centreX = c.Number("FILTER_LEFT") + c.Number("CONTROL_LEFT") + side / 2;
    const double centreY = c.Number("PANEL_TOP") + c.Number("ROW_TOP") + c.Number("ROW_H") / 2;
    auto ringAt = [&](const juce::Image& image, float position) {
        const double theta = (2.0 * position - 1.0) * 2.6703539;
        const double r = side / 2 * kValueRingRadius;
        return image.getPixelAt(static_cast<int>(std::lround(centreX + r * std::sin(theta))),
                                static_cast<int>(std::lround(centreY - r * std::cos(theta))));
    };
    EXPECT_TRUE(NearColour(ringAt(plain, v + 0.05f), accent)) << "the default 0.8 lies beyond 440 Hz";
    // A first click on the Filter panel's title gives the window the keyboard, as a user's first
    // click does; the window's focus arriving with the value's click would go to its top view.
    const juce::String title = juce::String(static_cast<int>(c.Number("FILTER_LEFT") + c.Number("PANEL_W") / 2)) +
                               "," + juce::String(static_cast<int>(c.Number("PANEL_TOP") + c.Number("TITLE_H") / 2));
    const juce::Point<int> click = valueArea("FILTER_LEFT", 0).getCentre();
    const juce::String at = juce::String(click.x) + "," + juce::String(click.y);
    // The host's run with its log of the edits; a run whose picture does not show the typed
    // value yet (a loaded machine) is made again, at most four runs.
    juce::Image typed;
    juce::StringArray edits;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        juce::String output;
        typed = ShootOnNewHome(installed.mBundle, {title, at}, {"440", "{Return}"}, &output);
        edits.clear();
        for (const juce::String& line : juce::StringArray::fromLines(output))
            if (line.startsWith("edit: "))
                edits.add(line.fromFirstOccurrenceOf("edit: ", false, false));
        if (!typed.isValid() || !NearColour(ringAt(typed, v + 0.05f), accent))
            break;
    }
    // The press on the value opens and closes its own gesture; the typed value is one more.
    ASSERT_GE(edits.size(), 3) << edits.joinIntoString("\n");
    const int last = edits.size() - 1;
    EXPECT_EQ(edits[last - 2], "begin Cutoff") << edits.joinIntoString("\n");
    ASSERT_TRUE(edits[last - 1].startsWith("perform Cutoff ")) << edits.joinIntoString("\n");
    EXPECT_NEAR(edits[last - 1].fromLastOccurrenceOf(" ", false, false).getDoubleValue(), v, 1e-5);
    EXPECT_EQ(edits[last], "end Cutoff");
    ASSERT_TRUE(typed.isValid());
    EXPECT_TRUE(NearColour(ringAt(typed, v - 0.03f), accent)) << "the span up to 440 Hz";
    EXPECT_FALSE(NearColour(ringAt(typed, v + 0.05f), accent)) << "and not beyond";
}

// The Envelope panel's title bar as a new user sees it: the shape's name box between the two
// step buttons, in the knob track's colour, with the title bar's own colour between the box
// and the next button.
TEST(EditorInHost, TheEnvelopeTitleBarShowsTheShapesNameBetweenItsStepsNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    const int boxLeft = static_cast<int>(c.Number("ENV_LEFT") + c.Number("ENV_SHAPE_BOX_X"));
    const int boxRight = boxLeft + static_cast<int>(c.Number("ENV_SHAPE_BOX_W"));
    const int titleTop = static_cast<int>(c.Number("PANEL_TOP"));
    ASSERT_EQ(juce::Point<int>(boxLeft, titleTop + 4), juce::Point<int>(710, 84));
    ASSERT_EQ(boxRight + 4, static_cast<int>(c.Number("ENV_LEFT") + c.Number("ENV_NEXT_X"))) << "the next step after it";
    const juce::Point<int> inBox(boxRight - 5, titleTop + 20);
    const juce::Point<int> gap(boxRight + 2, titleTop + 16);
    const juce::Image image = ShootOnNewHomesUntil(installed.mBundle, {}, {}, [&](const juce::Image& shot) {
        return NearColour(shot.getPixelAt(inBox.x, inBox.y), c.Colour("KNOB_TRACK"), 2);
    });
    ASSERT_TRUE(image.isValid());
    EXPECT_TRUE(NearColour(image.getPixelAt(inBox.x, inBox.y), c.Colour("KNOB_TRACK"), 2)) << "the name box";
    EXPECT_TRUE(NearColour(image.getPixelAt(gap.x, gap.y), c.Colour("BG_TITLEBAR"), 2)) << "before the next step";
}

namespace
{
// A home whose library holds the user's presets of bank "Mine", each a copy of the factory
// "Sub Bass" written as the product saves a user's preset.
struct SUserLibraryHome : SHostHome
{
    explicit SUserLibraryHome(const std::vector<std::string>& names)
    {
        const juce::File source = SInstalledLayout().mResources.getChildFile("presets/Vexo V/Factory/Basics/Sub Bass");
        for (const std::string& name : names)
        {
            const SHostRun run = RunDemoHost({VEXO_PRESET_MAKER, "--user-copy", source.getFullPathName(),
                                              juce::String(File(name)), "Mine", juce::String(name)});
            EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        }
    }
    std::string File(const std::string& name) const
    {
        return mFolder.File("home/.local/share/Kelvora/Presets/Vexo V/User/Mine/" + name);
    }
    std::string Bytes(const std::string& name) const
    {
        return juce::File(File(name)).loadFileAsString().toStdString();
    }
};

// The clicks that show the user's bank "Mine" alone in the results, as a user reaches it: the
// banks' arrow turns the pages of tiles (the factory banks first, then the user's) until the
// last, and a click on its tile chooses it.
juce::StringArray ChooseTheUsersBank(const DemoHost::SLayoutConstants& c)
{
    for (const char* name : {"BROWSER_LEFT", "BROWSER_PAD", "PANEL_TOP", "PACKS_TOP", "FILTER_W", "FILTER_HEAD_H",
                             "BANK_TILE_H", "BANKS_PER_PAGE", "BANK_STEP_SIDE"})
        EXPECT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const auto xy = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::Array<juce::File> factoryBanks = SInstalledLayout().mResources.getChildFile("presets/Vexo V/Factory")
                                                     .findChildFiles(juce::File::findDirectories, false);
    const int banks = factoryBanks.size() + 1;
    const int perPage = static_cast<int>(c.Number("BANKS_PER_PAGE"));
    // Each page step moves the first tile by one less than a page; the last page ends at the
    // last bank.
    const int lastFirst = std::max(banks - perPage, 0);
    const int steps = perPage > 1 ? (lastFirst + perPage - 2) / (perPage - 1) : 0;
    const int tileW = (static_cast<int>(c.Number("FILTER_W")) - (perPage - 1)) / perPage;
    const int spacing = perPage > 1 ? (static_cast<int>(c.Number("FILTER_W")) - perPage * tileW) / (perPage - 1) : 0;
    const double left = c.Number("BROWSER_LEFT") + c.Number("BROWSER_PAD");
    const double top = c.Number("PANEL_TOP") + c.Number("PACKS_TOP");
    juce::StringArray clicks;
    const double side = c.Number("BANK_STEP_SIDE");
    for (int step = 0; step < steps; ++step)
        clicks.add(xy(left + c.Number("FILTER_W") - side / 2, top + c.Number("FILTER_HEAD_H") / 2));
    const int tile = banks - 1 - std::min(lastFirst, steps * (perPage - 1));
    clicks.add(xy(left + tile * (tileW + spacing) + tileW / 2.0, top + c.Number("FILTER_HEAD_H") + c.Number("BANK_TILE_H") / 2));
    return clicks;
}
} // namespace

// A user's own preset renamed in the browser's info viewer, as a new user tries it: in a library
// with "My Bass" and "My Pad" in the bank "Mine", a click on the row of "My Bass", one on the
// end of the viewer's name box, its text erased and "My Bass 2" typed with Return moves the file
// to "My Bass 2". Renaming "My Pad" to "My Bass 2" then opens the message popup over the
// editor, and neither file changes.
TEST(EditorInHost, RenamingAUserPresetInTheInfoViewerMovesItsFileAndAClashIsRefusedNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PRL_LEFT",
                             "PRL_BODY_TOP", "PRL_PITCH", "PRL_HEADER_TOP", "INFO_LEFT", "INFO_W", "BROWSER_PAD",
                             "EDITOR_W", "EDITOR_H", "POPUP_W", "POPUP_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const auto point = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = point(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    const double listX = c.Number("BROWSER_LEFT") + c.Number("PRL_LEFT");
    const double listY = c.Number("PANEL_TOP") + c.Number("PRL_BODY_TOP");
    const double pitch = c.Number("PRL_PITCH");
    // The user's bank chosen: its two presets by name.
    const auto row = [&](double n) { return point(listX + 40, listY + n * pitch + pitch / 2); };
    const auto inTheUsersBank = [&](const juce::StringArray& clicks) {
        juce::StringArray all{browse};
        all.addArray(ChooseTheUsersBank(c));
        all.addArray(clicks);
        return all;
    };
    const double viewerX = c.Number("BROWSER_LEFT") + c.Number("INFO_LEFT");
    const double viewerW = c.Number("INFO_W") - c.Number("BROWSER_PAD");
    // Near the right end of the name box: the caret goes after the text.
    const juce::String nameBox =
        point(viewerX + 8 + viewerW - 48 - 6, c.Number("PANEL_TOP") + c.Number("PRL_HEADER_TOP") + 8 + 12);
    const auto retype = [](size_t erased, const juce::String& text) {
        juce::String keys = "{End}";
        for (size_t i = 0; i < erased; ++i)
            keys += "{BackSpace}";
        return keys + text + "{Return}";
    };

    // The library scan of a first start is a task: a run whose clicks came before the rows is
    // made again on a new home.
    std::unique_ptr<SUserLibraryHome> home;
    juce::Image moved;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        home = std::make_unique<SUserLibraryHome>(std::vector<std::string>{"My Bass", "My Pad"});
        ASSERT_TRUE(juce::File(home->File("My Pad")).existsAsFile());
        moved = ShootInHome(*home, installed.mBundle, inTheUsersBank({row(0), nameBox}), {retype(7, "My Bass 2")});
        if (juce::File(home->File("My Bass 2")).existsAsFile())
            break;
    }
    ASSERT_TRUE(juce::File(home->File("My Bass 2")).existsAsFile()) << "the renamed file";
    EXPECT_FALSE(juce::File(home->File("My Bass")).exists()) << "the old file is gone";

    const std::string renamed = home->Bytes("My Bass 2");
    const std::string pad = home->Bytes("My Pad");
    // Inside the popup's top margin, above its title, at the editor's centre line.
    const juce::Point<int> inPopup(static_cast<int>(c.Number("EDITOR_W")) / 2,
                                   static_cast<int>((c.Number("EDITOR_H") - c.Number("POPUP_H")) / 2) + 4);
    ASSERT_TRUE(moved.isValid());
    EXPECT_FALSE(NearColour(moved.getPixelAt(inPopup.x, inPopup.y), c.Colour("BG_TITLEBAR"))) << "no popup yet";
    const juce::Image refused =
        ShootInHome(*home, installed.mBundle, inTheUsersBank({row(1), nameBox}), {retype(6, "My Bass 2")});
    ASSERT_TRUE(refused.isValid());
    EXPECT_TRUE(NearColour(refused.getPixelAt(inPopup.x, inPopup.y), c.Colour("BG_TITLEBAR")))
        << "the message popup's background";
    EXPECT_EQ(home->Bytes("My Bass 2"), renamed);
    EXPECT_EQ(home->Bytes("My Pad"), pad);
}

// A new user's click on the header toolbar's "..." turns the button to its "on" colour and
// opens the settings menu under it.
TEST(EditorInHost, TheSettingsButtonOpensItsMenuUnderItNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"TOOL_LEFT", "TOOL_SETTINGS_X", "TOOL_STEP_W", "HEADER_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const int middle = static_cast<int>(c.Number("HEADER_H") / 2);
    const int left = static_cast<int>(c.Number("TOOL_LEFT") + c.Number("TOOL_SETTINGS_X"));
    const int centre = left + static_cast<int>(c.Number("TOOL_STEP_W") / 2);
    ASSERT_EQ(juce::Point<int>(centre, middle), juce::Point<int>(896, 32));

    const juce::Image plain = ShootOnNewHome(installed.mBundle, {}, {});
    ASSERT_TRUE(plain.isValid());
    EXPECT_TRUE(NearColour(plain.getPixelAt(left + 3, middle), c.Colour("BG_TITLEBAR"))) << "the button off";
    // Taken again on a new home while a loaded machine has not painted the click's menu yet.
    const juce::Image opened = ShootOnNewHomesUntil(installed.mBundle, {juce::String(centre) + "," + juce::String(middle)}, {}, [&](const juce::Image& image) {
        return NearColour(image.getPixelAt(centre, 80), juce::Colour(0xFF2E3033u));
    });
    ASSERT_TRUE(opened.isValid());
    EXPECT_TRUE(NearColour(opened.getPixelAt(left + 3, middle), c.Colour("ACCENT"))) << "the button on";
    // The look and feel's popup-menu background, under the button.
    EXPECT_TRUE(NearColour(opened.getPixelAt(centre, 80), juce::Colour(0xFF2E3033u)))
        << opened.getPixelAt(centre, 80).toDisplayString(true);
}

// The Delete key in the browser's results deletes nothing: with "My Bass" selected in a
// library holding "My Bass" and "My Pad", Delete leaves both files as they were and the row
// still selected in the list.
TEST(EditorInHost, TheDeleteKeyInTheResultsDeletesNoPresetNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PRL_LEFT",
                             "PRL_BODY_TOP", "PRL_PITCH"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    ASSERT_EQ(c.mColours.count("BG_RESULT_ACTIVE"), 1u);
    const auto point = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = point(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    const double listX = c.Number("BROWSER_LEFT") + c.Number("PRL_LEFT");
    const double listY = c.Number("PANEL_TOP") + c.Number("PRL_BODY_TOP");
    const double pitch = c.Number("PRL_PITCH");
    // The user's bank chosen: its two presets by name.
    const double myBassY = listY + pitch / 2;
    juce::StringArray clicks{browse};
    clicks.addArray(ChooseTheUsersBank(c));
    clicks.add(point(listX + 40, myBassY));

    std::unique_ptr<SUserLibraryHome> home;
    juce::Image shot;
    std::map<std::string, std::string> before;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        home = std::make_unique<SUserLibraryHome>(std::vector<std::string>{"My Bass", "My Pad"});
        before = {{"My Bass", home->Bytes("My Bass")}, {"My Pad", home->Bytes("My Pad")}};
        shot = ShootInHome(*home, installed.mBundle, clicks, {"{Delete}"});
        if (!shot.isValid() ||
            NearColour(shot.getPixelAt(static_cast<int>(listX + 4), static_cast<int>(myBassY)),
                       c.Colour("BG_RESULT_ACTIVE")))
            break;
    }
    ASSERT_TRUE(shot.isValid());
    for (const auto& [name, bytes] : before)
    {
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(home->Bytes(name), bytes) << name;
    }
    EXPECT_TRUE(NearColour(shot.getPixelAt(static_cast<int>(listX + 4), static_cast<int>(myBassY)),
                           c.Colour("BG_RESULT_ACTIVE")))
        << "the selected row is still there";
}

namespace
{
// A home whose concert holds "Live" {Sub Bass, Saw Lead} and "Pads" {Wide Pad}: each playlist
// a folder of copies of the factory presets, listed in the concert file as the product writes it.
struct SConcertHome : SHostHome
{
    SConcertHome()
    {
        const juce::File factory = SInstalledLayout().mResources.getChildFile("presets/Vexo V/Factory");
        const juce::File playlists(mFolder.File("home/.local/share/Kelvora/User/Playlist"));
        const std::vector<std::pair<std::string, std::vector<std::string>>> concert{
            {"Live", {"Basics/Sub Bass", "Basics/Saw Lead"}}, {"Pads", {"Textures/Wide Pad"}}};
        juce::String xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rootnode>\n";
        for (const auto& [name, presets] : concert)
        {
            xml += "  <playlist name=\"" + juce::String(name) + "\" notes=\"\">\n";
            for (const std::string& preset : presets)
            {
                const juce::File source = factory.getChildFile(preset);
                const juce::File copy = playlists.getChildFile(name).getChildFile(source.getFileName());
                EXPECT_TRUE(copy.getParentDirectory().createDirectory());
                EXPECT_TRUE(source.copyFileTo(copy)) << preset;
                xml += "    <preset path=\"" + source.getFileName() + "\" name=\"" + source.getFileName() + "\"/>\n";
            }
            xml += "  </playlist>\n";
        }
        EXPECT_TRUE(playlists.getChildFile("plugin.concert.xml").replaceWithText(xml + "</rootnode>\n"));
    }
};

// The playlists column as projects make it: a first start stores each playlist of the concert
// as a project of its own (the last one current), listed in rows 80 high below the column's
// band; a click on a project's row opens its playlist view over the list, its rows the layout's
// pitch high below the view's back button.
struct SPlaylistsColumn
{
    static constexpr int kProjectRowH = 80;

    explicit SPlaylistsColumn(const DemoHost::SLayoutConstants& c)
        : mRowH(static_cast<int>(c.Number("PLAYLISTS_PITCH"))),
          mX(static_cast<int>(c.Number("BROWSER_LEFT") + c.Number("PLAYLISTS_COLUMN_LEFT"))),
          mProjectsY(static_cast<int>(c.Number("PANEL_TOP") + c.Number("PROJECT_LIST_TOP"))),
          mViewY(mProjectsY + static_cast<int>(c.Number("PLAYLIST_BROWSE_TOP")))
    {
        for (const char* name : {"PROJECT_LIST_TOP", "PLAYLIST_BROWSE_TOP"})
            EXPECT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    }
    // The click that opens the project of that row.
    juce::String Project(int row) const
    {
        return juce::String(mX + 60) + "," + juce::String(mProjectsY + row * kProjectRowH + kProjectRowH / 2);
    }
    // The height of the opened view's rows.
    const int mRowH;
    const int mX;
    const int mProjectsY;
    // The top of the first row of the opened view.
    const int mViewY;
};
} // namespace

// The playlists beside the browser's results, as a user of the concert sees them: "Browse"
// lists the projects "Live" and "Pads"; a click on "Live" shows its numbered presets; a click
// on "2    Saw Lead" selects its row (the view's highlight) and plays it: once the browser is
// closed the Cutoff knob shows Saw Lead's 4000 Hz.
TEST(EditorInHost, TheBrowsersPlaylistsShowTheConcertAndAClickedRowPlaysItsPresetNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PRL_HEADER_TOP",
                             "PLAYLISTS_COLUMN_LEFT", "PLAYLISTS_COLUMN_WIDTH"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const auto point = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = point(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    // The rows of Live's view: Live, Sub Bass, Saw Lead; Pads is a project of its own.
    const SPlaylistsColumn column(c);
    const juce::String live = column.Project(0);
    const int rowH = column.mRowH;
    const int columnX = column.mX;
    const int columnY = column.mViewY;
    const juce::String sawLead = point(columnX + 60, columnY + 2 * rowH + rowH / 2);
    const auto at = [&](const juce::Image& image, int row) {
        return image.getPixelAt(columnX + 3, columnY + row * rowH + 3);
    };
    const auto selected = [&](const juce::Image& image) {
        return NearColour(at(image, 2), c.Colour("BG_RESULT_ACTIVE"));
    };
    const auto shootUntil = [&](const juce::StringArray& clicks, const std::function<bool(const juce::Image&)>& shows) {
        juce::Image image;
        for (int run = 0; run < 4; ++run)
        {
            const SConcertHome home;
            image = ShootInHome(home, installed.mBundle, clicks, {});
            if (!image.isValid() || shows(image))
                break;
        }
        return image;
    };

    const juce::Image clicked = shootUntil({browse, live, sawLead}, selected);
    ASSERT_TRUE(clicked.isValid());
    EXPECT_TRUE(selected(clicked)) << "the clicked row in the view's highlight";
    EXPECT_TRUE(NearColour(at(clicked, 3), c.Colour("BG_BROWSER"))) << "nothing below Live's presets";

    const double position = CutoffPosition(4000.0);
    const auto ringOf = [&](const juce::Image& image, double p) { return CutoffRingPixel(image, c, p); };
    const juce::Image loaded = shootUntil({browse, live, sawLead, browse}, [&](const juce::Image& image) {
        return NearColour(ringOf(image, position - 0.02), c.Colour("ACCENT"));
    });
    ASSERT_TRUE(loaded.isValid());
    EXPECT_TRUE(NearColour(ringOf(loaded, position - 0.02), c.Colour("ACCENT"))) << "the span up to 4000 Hz";
    EXPECT_TRUE(NearColour(ringOf(loaded, position + 0.02), c.Colour("KNOB_TRACK"))) << "the track beyond it";
}

namespace
{
// A home whose concert holds the one empty playlist "Live".
struct SEmptyLiveHome : SHostHome
{
    SEmptyLiveHome()
    {
        const juce::File playlists(mFolder.File("home/.local/share/Kelvora/User/Playlist"));
        EXPECT_TRUE(playlists.getChildFile("Live").createDirectory());
        EXPECT_TRUE(playlists.getChildFile("plugin.concert.xml")
                        .replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rootnode>\n"
                                         "  <playlist name=\"Live\" notes=\"\">\n  </playlist>\n</rootnode>\n"));
    }
    juce::String Concert() const
    {
        return juce::File(mFolder.File("home/.local/share/Kelvora/User/Playlist/plugin.concert.xml")).loadFileAsString();
    }
};
} // namespace

// A project's new playlist: "Browse", the project "Live" (its one empty playlist), then "+"
// under the playlists makes "Untitled Song", the last row, selected, its name editor open with
// the whole name selected, so that typing "Encore" and Return names it "Encore": the concert
// file lists Encore and its folder is there.
TEST(EditorInHost, ThePlusButtonMakesAPlaylistWhoseNameIsTypedAtOnceNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PRL_HEADER_TOP",
                             "PLAYLISTS_COLUMN_LEFT", "PLAYLISTS_COLUMN_WIDTH", "PLAYLISTS_ADD_TOP",
                             "PLAYLISTS_ADD_SIDE"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const auto point = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = point(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    const SPlaylistsColumn column(c);
    const juce::String live = column.Project(0);
    const double columnX = column.mX;
    // The new row, under Live's header.
    const double columnY = column.mViewY + column.mRowH;
    const double side = c.Number("PLAYLISTS_ADD_SIDE");
    const double plusY = c.Number("PANEL_TOP") + c.Number("PLAYLISTS_ADD_TOP");
    const juce::String plus = point(columnX + side / 2, plusY + side / 2);

    // The first start's playlists come up after the library scan: a run whose click came
    // before them is made again.
    std::unique_ptr<SEmptyLiveHome> home;
    juce::Image made;
    for (int run = 0; run < 4; ++run)
    {
        home = std::make_unique<SEmptyLiveHome>();
        made = ShootInHome(*home, installed.mBundle, {browse, live, plus}, {});
        if (!made.isValid() || NearColour(made.getPixelAt(static_cast<int>(columnX) + 3, static_cast<int>(columnY) + 3),
                                          c.Colour("BG_RESULT_ACTIVE")))
            break;
    }
    ASSERT_TRUE(made.isValid());
    EXPECT_TRUE(NearColour(made.getPixelAt(static_cast<int>(columnX) + 1, static_cast<int>(plusY) + 1),
                           c.Colour("BG_TITLEBAR")))
        << "the + button";
    EXPECT_TRUE(NearColour(made.getPixelAt(static_cast<int>(columnX) + 3, static_cast<int>(columnY) + 3),
                           c.Colour("BG_RESULT_ACTIVE")))
        << "the new row selected";
    // The name editor's selection over the row's highlight: white at 0.8 over a dark colour,
    // black over a light one; the name's characters cover little of it.
    const juce::Colour active = c.Colour("BG_RESULT_ACTIVE");
    const float r = active.getFloatRed(), g = active.getFloatGreen(), b = active.getFloatBlue();
    const bool light = std::sqrt(0.241f * r * r + 0.691f * g * g + 0.068f * b * b) >= 0.5f;
    const juce::Colour selection = active.overlaidWith((light ? juce::Colours::black : juce::Colours::white).withAlpha(0.8f));
    int selected = 0;
    for (int y = static_cast<int>(columnY); y < static_cast<int>(columnY) + 24; ++y)
        for (int x = static_cast<int>(columnX); x < static_cast<int>(columnX + c.Number("PLAYLISTS_COLUMN_WIDTH")); ++x)
            selected += NearColour(made.getPixelAt(x, y), selection) ? 1 : 0;
    EXPECT_GT(selected, 400) << "the whole name selected in its editor";

    // The home of the run that made the row, no first start now: its scan and its projects are
    // there, and the project's playlists come back as they were, the first session's new one
    // beside Live, before another is made and named.
    for (int run = 0; run < 4; ++run)
    {
        const juce::Image named = ShootInHome(*home, installed.mBundle, {browse, live, plus}, {"Encore{Return}"});
        ASSERT_TRUE(named.isValid());
        if (home->Concert().contains("name=\"Encore\""))
            break;
    }
    const juce::File playlists(home->mFolder.File("home/.local/share/Kelvora/User/Playlist"));
    const juce::String text = home->Concert();
    EXPECT_TRUE(text.contains("name=\"Encore\"")) << text;
    EXPECT_TRUE(text.contains("name=\"Live\"")) << text;
    EXPECT_TRUE(text.contains("name=\"Untitled Song\"")) << "the first session's playlist is kept: " << text;
    EXPECT_TRUE(playlists.getChildFile("Encore").isDirectory());
    EXPECT_TRUE(playlists.getChildFile("Untitled Song").isDirectory());
}

namespace
{
// The concert's entries as "playlist: path", in the file's order.
std::vector<std::string> ConcertEntries(const juce::File& file)
{
    std::vector<std::string> entries;
    const std::unique_ptr<juce::XmlElement> root = juce::XmlDocument::parse(file);
    if (root == nullptr)
        return entries;
    for (const juce::XmlElement* playlist : root->getChildWithTagNameIterator("playlist"))
        for (const juce::XmlElement* preset : playlist->getChildWithTagNameIterator("preset"))
            entries.push_back((playlist->getStringAttribute("name") + ": " + preset->getStringAttribute("path"))
                                  .toStdString());
    return entries;
}
} // namespace

// A second load of the plug-in on the same home keeps the concert's presets: the first run
// stores each playlist as a project and leaves the last one, Pads, live, its file naming its
// copy; the second run opens the project "Live", shows its presets (a click on
// "2    Saw Lead" selects that row), and the file names Live's copies as the concert did.
TEST(EditorInHost, ASecondLoadOnTheSameHomeKeepsThePlaylistsPresetsNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PRL_HEADER_TOP",
                             "PLAYLISTS_COLUMN_LEFT"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const auto point = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = point(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    const SPlaylistsColumn column(c);
    const int rowH = column.mRowH;
    const int columnX = column.mX;
    const int columnY = column.mViewY;
    const juce::String sawLead = point(columnX + 60, columnY + 2 * rowH + rowH / 2);
    const auto selected = [&](const juce::Image& image) {
        return NearColour(image.getPixelAt(columnX + 3, columnY + 2 * rowH + 3), c.Colour("BG_RESULT_ACTIVE"));
    };

    const SConcertHome home;
    const juce::File concert(home.mFolder.File("home/.local/share/Kelvora/User/Playlist/plugin.concert.xml"));
    const juce::String written = concert.loadFileAsString();
    const std::vector<std::string> entries = ConcertEntries(concert);
    ASSERT_EQ(entries.size(), 3u);
    // The first load: on a loaded machine its import may come after the run's end, and the
    // run is made again until the product has written the file.
    for (int run = 0; run < 4 && concert.loadFileAsString() == written; ++run)
        ASSERT_TRUE(ShootInHome(home, installed.mBundle, {browse}, {}).isValid());
    ASSERT_NE(concert.loadFileAsString(), written) << "no run rebuilt the playlists from the file";
    const juce::File projects(home.mFolder.File("home/.local/share/Kelvora/Vexo V/projects"));
    EXPECT_TRUE(projects.getChildFile("Live.kplst").existsAsFile());
    EXPECT_TRUE(projects.getChildFile("Pads.kplst").existsAsFile());
    EXPECT_EQ(ConcertEntries(concert), std::vector<std::string>(entries.begin() + 2, entries.end()))
        << "after the first load:\n" << concert.loadFileAsString();

    juce::Image second;
    for (int run = 0; run < 4 && !(second.isValid() && selected(second)); ++run)
        second = ShootInHome(home, installed.mBundle, {browse, column.Project(0), sawLead}, {});
    ASSERT_TRUE(second.isValid());
    EXPECT_TRUE(selected(second)) << "Saw Lead's row after the second load";
    EXPECT_EQ(ConcertEntries(concert), std::vector<std::string>(entries.begin(), entries.begin() + 2))
        << "after the second load:\n" << concert.loadFileAsString();
}

// A preset dragged from the browser's results onto a playlist, as a user of the concert does:
// "Sub Bass" dropped on the lower half of the "Live" header opens the notice that the playlist
// takes a copy; after Ok the new row "1    Sub Bass", clicked, is in the view's highlight, and
// the concert file lists Live with that one preset.
TEST(EditorInHost, APresetDraggedOntoAPlaylistHeaderBecomesItsFirstEntryNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PRL_LEFT",
                             "PRL_BODY_TOP", "PRL_PITCH", "PRL_HEADER_TOP", "PLAYLISTS_COLUMN_LEFT", "EDITOR_W",
                             "EDITOR_H", "POPUP_W", "POPUP_H", "PRL_BODY_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    for (const char* name : {"BG_TITLEBAR", "BG_RESULT_ACTIVE", "BG_BROWSER"})
        ASSERT_EQ(c.mColours.count(name), 1u) << "the layout defines no colour " << name;
    const auto xy = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = xy(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    // "Sub Bass" among the featured results, which come first; "Default" in sight.
    const double listX = c.Number("BROWSER_LEFT") + c.Number("PRL_LEFT");
    const double pitch = c.Number("PRL_PITCH");
    const DemoHost::OpeningResultList list(installed.mResources, DemoHost::FactoryPresetNames(installed.mResources),
                                           "Default", static_cast<int>(c.Number("PRL_BODY_H") / pitch));
    ASSERT_TRUE(list.InSight("Sub Bass"));
    const double subBassY =
        c.Number("PANEL_TOP") + c.Number("PRL_BODY_TOP") + list.ShownRow("Sub Bass") * pitch + pitch / 2;
    // The project Live's view: its header, then its presets.
    const SPlaylistsColumn column(c);
    const juce::String liveProject = column.Project(0);
    const int rowH = column.mRowH;
    const int columnX = column.mX;
    const int columnY = column.mViewY;
    const juce::String drag = "drag:" + xy(listX + 40, subBassY) + "," + xy(columnX + 60, columnY + rowH * 3 / 4);
    // The message popup at the editor's centre: inside its top margin, and its Ok button, the
    // rightmost, 80 x 30 at 10 from the bottom right corner.
    const double popupLeft = (c.Number("EDITOR_W") - c.Number("POPUP_W")) / 2;
    const double popupTop = (c.Number("EDITOR_H") - c.Number("POPUP_H")) / 2;
    const juce::Point<int> inPopup(static_cast<int>(c.Number("EDITOR_W")) / 2, static_cast<int>(popupTop) + 4);
    const juce::String ok = xy(popupLeft + c.Number("POPUP_W") - 50, popupTop + c.Number("POPUP_H") - 25);
    const juce::String newRow = xy(columnX + 60, columnY + rowH + rowH / 2);
    const auto noticeShown = [&](const juce::Image& image) {
        return NearColour(image.getPixelAt(inPopup.x, inPopup.y), c.Colour("BG_TITLEBAR"));
    };
    const auto rowSelected = [&](const juce::Image& image) {
        return NearColour(image.getPixelAt(columnX + 3, columnY + rowH + 3), c.Colour("BG_RESULT_ACTIVE"));
    };

    // The library scan of a first start is a task: a run whose drag came before the rows is
    // made again on a new home.
    juce::Image noticed;
    for (int run = 0; run < 4; ++run)
    {
        const SEmptyLiveHome home;
        noticed = ShootInHome(home, installed.mBundle, {browse, liveProject, drag}, {});
        if (!noticed.isValid() || noticeShown(noticed))
            break;
    }
    ASSERT_TRUE(noticed.isValid());
    EXPECT_TRUE(noticeShown(noticed)) << "the notice about the copy";

    const auto livePlaylist = [](const juce::String& concert) {
        return concert.fromFirstOccurrenceOf("name=\"Live\"", false, false)
            .upToFirstOccurrenceOf("</playlist>", false, false);
    };
    std::unique_ptr<SEmptyLiveHome> home;
    juce::Image chosen;
    for (int run = 0; run < 4; ++run)
    {
        home = std::make_unique<SEmptyLiveHome>();
        chosen = ShootInHome(*home, installed.mBundle, {browse, liveProject, drag, ok, newRow}, {});
        // Also made again when the drag took the row before the scan had put "Sub Bass" there.
        if (!chosen.isValid() || (rowSelected(chosen) && livePlaylist(home->Concert()).contains("Sub Bass")))
            break;
    }
    ASSERT_TRUE(chosen.isValid());
    EXPECT_FALSE(noticeShown(chosen)) << "the notice closed with Ok";
    EXPECT_TRUE(rowSelected(chosen)) << "the new row in the view's highlight";
    // Past the end of "Live": the rows built again keep the rows' font.
    EXPECT_TRUE(NearColour(chosen.getPixelAt(columnX + 60, columnY + rowH / 2), c.Colour("BG_BROWSER")))
        << "the header's name in the rows' font";
    const juce::String concert = home->Concert();
    const juce::String live = livePlaylist(concert);
    EXPECT_EQ(juce::StringArray::fromTokens(live, "<", "").size() - 1, 1) << concert;
    EXPECT_TRUE(live.contains("Sub Bass")) << concert;
}

// A playlist's own row dragged within the view of the project Live: "2    Saw Lead" dropped on
// the upper half of "1    Sub Bass" moves it to the top of Live, and the concert file lists it
// first; the project Pads stays stored.
TEST(EditorInHost, APlaylistRowDraggedAboveAnotherMovesThereInTheConcertNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& c = *installed.mLayout;
    for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "BROWSER_LEFT", "PANEL_TOP", "PRL_HEADER_TOP",
                             "PLAYLISTS_COLUMN_LEFT"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const auto xy = [](double x, double y) {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    };
    const juce::String browse = xy(c.Number("BROWSE_LEFT") + c.Number("BROWSE_W") / 2, c.Number("HEADER_H") / 2);
    // Live's rows: Live, Sub Bass, Saw Lead.
    const SPlaylistsColumn column(c);
    const int rowH = column.mRowH;
    const int columnX = column.mX;
    const int columnY = column.mViewY;
    const juce::String drag = "drag:" + xy(columnX + 60, columnY + 2 * rowH + rowH / 2) + "," +
                              xy(columnX + 60, columnY + rowH + rowH / 4);
    const auto order = [](const juce::String& concert) {
        const juce::String live = concert.fromFirstOccurrenceOf("name=\"Live\"", false, false)
                                      .upToFirstOccurrenceOf("</playlist>", false, false);
        return live.indexOf("Saw Lead") >= 0 && live.indexOf("Saw Lead") < live.indexOf("Sub Bass");
    };
    juce::String concert;
    bool padsStored = false;
    for (int run = 0; run < 4; ++run)
    {
        const SConcertHome home;
        const juce::Image image = ShootInHome(home, installed.mBundle, {browse, column.Project(0), drag}, {});
        ASSERT_TRUE(image.isValid());
        concert = juce::File(home.mFolder.File("home/.local/share/Kelvora/User/Playlist/plugin.concert.xml"))
                      .loadFileAsString();
        padsStored = juce::File(home.mFolder.File("home/.local/share/Kelvora/Vexo V/projects/Pads.kplst")).existsAsFile();
        if (order(concert))
            break;
    }
    EXPECT_TRUE(order(concert)) << "Saw Lead first in Live: " << concert;
    EXPECT_TRUE(padsStored) << "Pads stays a project of its own";
}

// The sound-design window as a new user in sound-design mode opens it from the settings menu:
// its toolbar, tabs and bar at first, and a pack chosen in its box selected in the browser.
class SoundDesignWindowInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mInstalled.mLayout.has_value()) << mInstalled.mError;
        for (const char* name : {"BROWSE_LEFT", "BROWSE_W", "HEADER_H", "TOOL_LEFT", "TOOL_SETTINGS_X", "TOOL_STEP_W",
                                 "BROWSER_LEFT", "PRL_LEFT", "PANEL_TOP", "PRL_BODY_TOP", "PRL_PITCH"})
            ASSERT_EQ(C().mNumbers.count(name), 1u) << "the layout defines no " << name;
    }
    const DemoHost::SLayoutConstants& C() const { return *mInstalled.mLayout; }
    static juce::String Xy(double x, double y)
    {
        return juce::String(static_cast<int>(std::lround(x))) + "," + juce::String(static_cast<int>(std::lround(y)));
    }
    // Browse, then the settings menu's last item: "Open Sound Design Window ".
    juce::StringArray Clicks() const
    {
        return {Xy(C().Number("BROWSE_LEFT") + C().Number("BROWSE_W") / 2, C().Number("HEADER_H") / 2),
                Xy(C().Number("TOOL_LEFT") + C().Number("TOOL_SETTINGS_X") + C().Number("TOOL_STEP_W") / 2,
                   C().Number("HEADER_H") / 2)};
    }
    // A new home whose maker's folder marks the sound-design mode.
    std::unique_ptr<SHostHome> SoundDesignHome() const
    {
        auto home = std::make_unique<SHostHome>();
        const juce::File marker(home->mFolder.File("home/.local/share/Kelvora/sounddesignmode.txt"));
        EXPECT_TRUE(marker.getParentDirectory().createDirectory());
        EXPECT_TRUE(marker.replaceWithText("1"));
        return home;
    }
    // Whether row r of the browser's result list shows any text: a pixel along it far from
    // the row's background.
    bool RowHasText(const juce::Image& editor, int row) const
    {
        const int y = static_cast<int>(C().Number("PANEL_TOP") + C().Number("PRL_BODY_TOP") +
                                       (row + 0.5) * C().Number("PRL_PITCH"));
        const int left = static_cast<int>(C().Number("BROWSER_LEFT") + C().Number("PRL_LEFT"));
        const juce::Colour background = editor.getPixelAt(left + 2, y);
        for (int x = left + 2; x < left + 150; ++x)
            if (!NearColour(editor.getPixelAt(x, y), background, 60))
                return true;
        return false;
    }

    const SInstalledLayout mInstalled{};
};

TEST_F(SoundDesignWindowInHost, TheMenuOpensTheWindowWithItsBarButtonAndPageNeedsDisplay)
{
    const std::unique_ptr<SHostHome> home = SoundDesignHome();
    const juce::File window(home->mFolder.File("window.png"));
    juce::String output;
    const juce::Image editor = ShootInHome(*home, mInstalled.mBundle, Clicks(), {"{Up}{Return}"}, &output,
                                           {"--window", "Sound Design Manager", "--window-screenshot",
                                            window.getFullPathName()});
    ASSERT_TRUE(editor.isValid()) << output;
    const juce::Image image = juce::ImageFileFormat::loadFrom(window);
    ASSERT_TRUE(image.isValid()) << output;
    ASSERT_EQ(image.getBounds(), juce::Rectangle<int>(480, 896));
    // Content 480 x 896: toolbar 28 high, bar 37 high at the foot, tabs between.
    EXPECT_TRUE(NearColour(image.getPixelAt(2, 877), juce::Colours::black)) << "no notification yet";
    // The content gives the button the pack's validation run.
    EXPECT_TRUE(NearColour(image.getPixelAt(250, 6), juce::Colour(0xFF008000).withMultipliedSaturation(0.9f)))
        << "the validation button, enabled";
    EXPECT_TRUE(NearColour(image.getPixelAt(240, 440), juce::Colour(0xFF27272D))) << "the page";
    // The browser lists more than one preset before a pack is chosen.
    EXPECT_TRUE(RowHasText(editor, 1));
}

TEST_F(SoundDesignWindowInHost, APackChosenInTheBoxIsTheBrowsersOnlyPackNeedsDisplay)
{
    const std::unique_ptr<SHostHome> home = SoundDesignHome();
    juce::String output;
    // The box's second item: "Factory", the bank of the one default preset.
    const juce::Image editor =
        ShootInHome(*home, mInstalled.mBundle, Clicks(), {"{Up}{Return}"}, &output,
                    {"--window", "Sound Design Manager", "--editor-click", "120,14", "--editor-keys",
                     "{Down}{Down}{Return}"});
    ASSERT_TRUE(editor.isValid()) << output;
    EXPECT_TRUE(RowHasText(editor, 0));
    EXPECT_FALSE(RowHasText(editor, 1));
}

// The window's Featured page where the window lays it out: a tab bar of the window's names and
// depth on the left of the area between toolbar and bar (content 480 x 896), the page beside it,
// and the page's three columns and the lists' frames by the page's layout rules.
class FeaturedPageInHost : public SoundDesignWindowInHost
{
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 896;
    static constexpr int kRowHeight = 35;

    void SetUp() override
    {
        SoundDesignWindowInHost::SetUp();
        const juce::ScopedJuceInitialiser_GUI gui;
        const int toolbar = kHeight / 32;
        const int bar = kHeight / 24;
        juce::TabbedComponent tabs(juce::TabbedButtonBar::TabsAtLeft);
        tabs.setTabBarDepth(40);
        for (const char* name : {"Validation", "Featured", "Utilities", "Leveling", "Export"})
            tabs.addTab(name, juce::Colour(0xFF27272D), new juce::Component(), true);
        tabs.setBounds(0, toolbar, kWidth, kHeight - toolbar - bar);
        juce::TabBarButton& button = *tabs.getTabbedButtonBar().getTabButton(1);
        mTab = tabs.getLocalArea(&button, button.getLocalBounds()).getCentre() + tabs.getPosition();
        mPage = tabs.getTabContentComponent(1)->getBounds() + tabs.getPosition();
        tabs.clearTabs();
        // Columns of W / 3 with a W / 64 inset; the featured list's rows below its top row.
        const int third = mPage.getWidth() / 3;
        const int inset = mPage.getWidth() / 64;
        const int column = third - 2 * inset;
        const int columnHeight = mPage.getHeight() - 2 * inset;
        mSource = {mPage.getX() + inset, mPage.getY() + inset, column, columnHeight};
        mCandidateX = mPage.getX() + mPage.getWidth() - 2 * third + inset;
        const juce::Rectangle<int> featured(mPage.getX() + mPage.getWidth() - third + inset, mPage.getY() + inset,
                                            column, columnHeight);
        const int frame = column / 32;
        mFeaturedRows = {featured.getX() + frame, featured.getY() + frame + columnHeight / 32, column - 2 * frame,
                         columnHeight - 2 * frame - 2 * (columnHeight / 32)};
        // "Source" lists the pack's presets by lower-case name.
        const juce::File basics =
            mInstalled.mBundle.getChildFile("Contents/Resources/presets/Vexo V/Factory/Basics");
        for (const juce::File& file : basics.findChildFiles(juce::File::findFiles, false))
            mBasics.push_back(file.getFileName().toStdString());
        std::sort(mBasics.begin(), mBasics.end(), [](const std::string& a, const std::string& b) {
            return juce::String(a).toLowerCase().toStdString() < juce::String(b).toLowerCase().toStdString();
        });
        ASSERT_NE(std::find(mBasics.begin(), mBasics.end(), "Sub Bass"), mBasics.end()) << basics.getFullPathName();
    }
    // The Featured tab, then "Basics" (the box's first item), then the further steps.
    juce::Image Shoot(const SHostHome& home, const juce::StringArray& further, juce::String& output) const
    {
        const juce::File window(home.mFolder.File("featured.png"));
        juce::StringArray arguments{"--window", "Sound Design Manager", "--window-screenshot", window.getFullPathName(),
                                    "--editor-click", Xy(mTab.x, mTab.y), "--editor-click", "120,14",
                                    "--editor-keys", "{Down}{Return}"};
        arguments.addArray(further);
        const juce::Image editor = ShootInHome(home, mInstalled.mBundle, Clicks(), {"{Up}{Return}"}, &output, arguments);
        if (!editor.isValid())
            return {};
        return juce::ImageFileFormat::loadFrom(window);
    }
    // The frame's left edge of a row, halfway down it.
    static juce::Point<int> FrameOf(const juce::Rectangle<int>& rows, int row)
    {
        return {rows.getX() + 3, rows.getY() + row * kRowHeight + 17};
    }
    int RowOf(const std::string& name) const
    {
        return static_cast<int>(std::find(mBasics.begin(), mBasics.end(), name) - mBasics.begin());
    }
    static bool HasLightPixel(const juce::Image& image, const juce::Rectangle<int>& area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt(x, y).getBrightness() > 0.8f)
                    return true;
        return false;
    }

    juce::Point<int> mTab;
    juce::Rectangle<int> mPage;
    juce::Rectangle<int> mSource;
    int mCandidateX = 0;
    juce::Rectangle<int> mFeaturedRows;
    std::vector<std::string> mBasics;
};

TEST_F(FeaturedPageInHost, APackChosenOnTheFeaturedTabFillsSourceNeedsDisplay)
{
    const std::unique_ptr<SHostHome> home = SoundDesignHome();
    juce::String output;
    const juce::Image image = Shoot(*home, {}, output);
    ASSERT_TRUE(image.isValid()) << output;
    ASSERT_EQ(image.getBounds(), juce::Rectangle<int>(kWidth, kHeight));
    const juce::Colour frame(0xFF555555);
    const juce::Colour page(0xFF27272D);
    const int last = static_cast<int>(mBasics.size()) - 1;
    for (const int row : {0, last})
    {
        const juce::Point<int> at = FrameOf(mSource, row);
        EXPECT_TRUE(NearColour(image.getPixelAt(at.x, at.y), frame)) << "Source row " << row;
    }
    const juce::Point<int> past = FrameOf(mSource, last + 1);
    EXPECT_TRUE(NearColour(image.getPixelAt(past.x, past.y), page)) << "no row past the pack's presets";
    // The name at the row's top left, the type at its bottom right, nothing between.
    const int top = mSource.getY();
    EXPECT_TRUE(HasLightPixel(image, {mSource.getX() + 6, top + 4, 50, 12}));
    EXPECT_TRUE(HasLightPixel(image, {mSource.getRight() - 50, top + 20, 44, 12}));
    EXPECT_FALSE(HasLightPixel(image, {mSource.getCentreX() - 10, top + 17, 20, 1}));
    // Between the Source and Candidate columns, away from the shadows: the tab's colour.
    EXPECT_TRUE(NearColour(image.getPixelAt((mSource.getRight() + mCandidateX) / 2, mPage.getCentreY()), page));
    const juce::Point<int> featured = FrameOf(mFeaturedRows, 0);
    EXPECT_TRUE(NearColour(image.getPixelAt(featured.x, featured.y), page)) << "Featured starts empty";
}

TEST_F(FeaturedPageInHost, ARowDraggedFromSourceIsTheFeaturedListsFirstNeedsDisplay)
{
    const std::unique_ptr<SHostHome> home = SoundDesignHome();
    const juce::Point<int> from(mSource.getCentreX(), mSource.getY() + RowOf("Sub Bass") * kRowHeight + kRowHeight / 2);
    const juce::Point<int> to = mFeaturedRows.getCentre();
    juce::String output;
    const juce::Image image =
        Shoot(*home, {"--editor-drag", Xy(from.x, from.y) + "," + Xy(to.x, to.y)}, output);
    ASSERT_TRUE(image.isValid()) << output;
    const juce::Point<int> featured = FrameOf(mFeaturedRows, 0);
    EXPECT_TRUE(NearColour(image.getPixelAt(featured.x, featured.y), juce::Colour(0xFF555555))) << output;
    const juce::Point<int> second = FrameOf(mFeaturedRows, 1);
    EXPECT_TRUE(NearColour(image.getPixelAt(second.x, second.y), juce::Colour(0xFF27272D))) << "one row";
    EXPECT_TRUE(HasLightPixel(image, {mFeaturedRows.getX() + 6, mFeaturedRows.getY() + 4, 50, 12})) << "its name";
}

// The Validation page after a run over the user's bank "Mine" of one user copy of Sub Bass
// without a comment: the errors panel above the warnings panel (the page is narrower than half
// the 1280-pixel display), "Invalid Factory for file (1) " with its row's "Fix" (the
// instrument's rules find nothing in the copy). Points by the page's layout rules, the
// viewport's placing of its content taken from the toolkit's own viewport.
class ValidationPageInHost : public FeaturedPageInHost
{
protected:
    void SetUp() override
    {
        FeaturedPageInHost::SetUp();
        const juce::ScopedJuceInitialiser_GUI gui;
        const int w = mPage.getWidth();
        const int panel = mPage.getHeight() / 2 - 20;
        juce::Viewport viewport;
        juce::Component content;
        viewport.setViewedComponent(&content, false);
        viewport.setBounds(15, 15, w - 15, panel - 30);
        content.setBounds(15, 15, w - 30, 200);
        const juce::Point<int> container = mPage.getPosition() + viewport.getPosition() + content.getPosition();
        // Group 7 of one row at the container's top, 50 high. A group's list at (12, 20) with a
        // 1-pixel outline; rows as wide as the list's inside.
        const int groupWidth = w - 30;
        const int rowWidth = groupWidth - 12 - 2;
        mFirstRow = {container.x + 12 + 1, container.y + 20 + 1, rowWidth, 25};
        mFix = {mFirstRow.getRight() - 30 + 3, mFirstRow.getY() + 1 + 11};
    }
    std::unique_ptr<SUserLibraryHome> Home() const
    {
        auto home = std::make_unique<SUserLibraryHome>(std::vector<std::string>{});
        // A blank comment (the child process drops an empty argument), which the check trims.
        const juce::File source = mInstalled.mResources.getChildFile("presets/Vexo V/Factory/Basics/Sub Bass");
        const SHostRun run = RunDemoHost({VEXO_PRESET_MAKER, "--user-copy", source.getFullPathName(),
                                          juce::String(home->File("My Pad")), "Mine", "My Pad", " "});
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        const juce::File marker(home->mFolder.File("home/.local/share/Kelvora/sounddesignmode.txt"));
        EXPECT_TRUE(marker.getParentDirectory().createDirectory());
        EXPECT_TRUE(marker.replaceWithText("1"));
        return home;
    }
    // "Mine" in the pack box, "Validate/Refresh", then the further clicks.
    juce::Image Validate(const SHostHome& home, const std::vector<juce::Point<int>>& clicks, juce::String& output) const
    {
        const juce::File window(home.mFolder.File("validation.png"));
        juce::StringArray arguments{"--window", "Sound Design Manager", "--window-screenshot", window.getFullPathName(),
                                    "--editor-click", "120,14", "--editor-keys", "{Down}{Down}{Down}{Return}",
                                    "--editor-click", "360,14"};
        for (const juce::Point<int>& click : clicks)
            arguments.addArray({"--editor-click", Xy(click.x, click.y)});
        const juce::Image editor = ShootInHome(home, mInstalled.mBundle, Clicks(), {"{Up}{Return}"}, &output, arguments);
        return editor.isValid() ? juce::ImageFileFormat::loadFrom(window) : juce::Image();
    }

    juce::Rectangle<int> mFirstRow;
    juce::Point<int> mFix;
};

TEST_F(ValidationPageInHost, ARunShowsItsFindingsAndAClickedRowTurnsWhiteNeedsDisplay)
{
    const std::unique_ptr<SUserLibraryHome> home = Home();
    // The row clicked between its short text and its Fix.
    const juce::Point<int> inRow(mFirstRow.getRight() - 60, mFirstRow.getCentreY());
    juce::String output;
    const juce::Image image = Validate(*home, {inRow}, output);
    ASSERT_TRUE(image.isValid()) << output;
    EXPECT_TRUE(NearColour(image.getPixelAt(mFix.x, mFix.y), juce::Colour(0xFF47464D).withMultipliedSaturation(0.9f)))
        << "the kind-7 row's Fix: " << image.getPixelAt(mFix.x, mFix.y).toDisplayString(true);
    EXPECT_TRUE(NearColour(image.getPixelAt(inRow.x, inRow.y), juce::Colours::white))
        << "the selected row: " << image.getPixelAt(inRow.x, inRow.y).toDisplayString(true);
    // The warnings panel's grey frame along the left of the page's lower half, its first list
    // at the same place in its panel as the errors' first.
    const int frameY = mPage.getY() + mPage.getHeight() / 2 + 20;
    bool frame = false;
    for (int x = mPage.getX(); x < mPage.getX() + 6; ++x)
        frame = frame || NearColour(image.getPixelAt(x, frameY), juce::Colour(0xFF808080), 40);
    EXPECT_TRUE(frame) << "the warnings panel";
    const juce::Point<int> outline(mFirstRow.getX() - 1, mFirstRow.getCentreY() + mPage.getHeight() / 2 - 20);
    EXPECT_TRUE(NearColour(image.getPixelAt(outline.x, outline.y), juce::Colour(0xFF808080), 40))
        << "the outline of No comments' list: " << image.getPixelAt(outline.x, outline.y).toDisplayString(true);
}

TEST_F(ValidationPageInHost, FixMovesThePresetToTheFactoryBankAndTakesItsRowAwayNeedsDisplay)
{
    const std::unique_ptr<SUserLibraryHome> home = Home();
    juce::String output;
    const juce::Image image = Validate(*home, {mFix}, output);
    ASSERT_TRUE(image.isValid()) << output;
    const std::string factory =
        home->mFolder.File("home/.local/share/Kelvora/Presets/Vexo V/Factory/Mine/My Pad");
    EXPECT_TRUE(juce::File(factory).existsAsFile()) << output;
    EXPECT_FALSE(juce::File(home->File("My Pad")).exists());
    // The fixed finding is gone: no Fix where the kind-7 row had one.
    EXPECT_FALSE(NearColour(image.getPixelAt(mFix.x, mFix.y), juce::Colour(0xFF47464D).withMultipliedSaturation(0.9f)))
        << image.getPixelAt(mFix.x, mFix.y).toDisplayString(true);
}

// The Export page of a new user without an export preference: the files land on the Desktop.
// "Basics" chosen on the Export tab, then "Export to Yaml", "Export to .CSV" and "Export to
// InApp", each button at y = H / 16 of the page and W / 5 wide.
class ExportPageInHost : public FeaturedPageInHost
{
protected:
    void SetUp() override
    {
        FeaturedPageInHost::SetUp();
        const juce::ScopedJuceInitialiser_GUI gui;
        juce::TabbedComponent tabs(juce::TabbedButtonBar::TabsAtLeft);
        tabs.setTabBarDepth(40);
        for (const char* name : {"Validation", "Featured", "Utilities", "Leveling", "Export"})
            tabs.addTab(name, juce::Colour(0xFF27272D), new juce::Component(), true);
        tabs.setBounds(0, kHeight / 32, kWidth, kHeight - kHeight / 32 - kHeight / 24);
        juce::TabBarButton& button = *tabs.getTabbedButtonBar().getTabButton(4);
        mExportTab = tabs.getLocalArea(&button, button.getLocalBounds()).getCentre() + tabs.getPosition();
        tabs.clearTabs();
    }
    // The centre of the export button in column k (0 Yaml, 1 InApp, 2 CSV).
    juce::Point<int> ButtonAt(int column) const
    {
        const int w = mPage.getWidth();
        const int h = mPage.getHeight();
        return {mPage.getX() + column * w / 5 + w / 10, mPage.getY() + h / 16 + h / 32};
    }

    juce::Point<int> mExportTab;
};

TEST_F(ExportPageInHost, TheThreePackExportsWriteOnTheDesktopNeedsDisplay)
{
    const std::unique_ptr<SHostHome> home = SoundDesignHome();
    const juce::File desktop(home->mFolder.File("home/Desktop"));
    ASSERT_TRUE(desktop.createDirectory());
    juce::StringArray arguments{"--window", "Sound Design Manager", "--editor-click", Xy(mExportTab.x, mExportTab.y),
                                "--editor-click", "120,14", "--editor-keys", "{Down}{Return}"};
    for (const int column : {0, 2, 1})
        arguments.addArray({"--editor-click", Xy(ButtonAt(column).x, ButtonAt(column).y)});
    juce::String output;
    const juce::Image editor = ShootInHome(*home, mInstalled.mBundle, Clicks(), {"{Up}{Return}"}, &output, arguments);
    ASSERT_TRUE(editor.isValid()) << output;

    // The table: one line per preset of the pack, in the pack's order, each with its
    // instrument's name and its characteristics.
    juce::StringArray lines;
    lines.addLines(desktop.getChildFile("Basics.csv").loadFileAsString());
    lines.removeEmptyStrings();
    ASSERT_EQ(lines.size(), static_cast<int>(mBasics.size()) + 1) << output;
    EXPECT_EQ(lines[0], "Preset,Designer,Bank,Instrument,Type,Comment,Styles");
    std::map<std::string, int> types;
    for (int i = 1; i < lines.size(); ++i)
    {
        juce::StringArray columns;
        columns.addTokens(lines[i], ",", "");
        EXPECT_EQ(columns[0].toStdString(), mBasics[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(columns[2], "Basics") << lines[i];
        EXPECT_EQ(columns[3], "Vexo") << lines[i];
        EXPECT_TRUE(lines[i].contains(", ")) << "a characteristics group: " << lines[i];
        ++types[columns[4].toStdString()];
    }

    // The descriptor: the pack's facts, the types the table shows counted in stored order.
    std::string yaml = "---\n  product_id: TBD\n  slug: TBD\n  is_inapp: true\n  name: Basics\n  baseline: TBD\n"
                       "  intro_phrase: TBD\n  sound_designer: Vexo Factory , \n  preset_count: " +
                       std::to_string(mBasics.size()) +
                       "\n  price: 500\n  title_color: 0xFFFF0000\n  bg_color: 0xFF0000FF\n  description: TBD\n\n"
                       "  previewable: \n";
    for (int item = 0; item < 5; ++item)
        yaml += "    - \n";
    yaml += "\n  all_presets: \n";
    for (const std::string& name : mBasics)
        yaml += "    - " + name + "\n";
    yaml += "\n  sounds_distribution: \n";
    for (const auto& [type, count] : types)
        yaml += "    - type: " + juce::String(type).toLowerCase().toStdString() + "\n      nb: " + std::to_string(count) +
                "\n";
    yaml += "\n  plugins_distribution: \n    - slug: vexo-v\n      nb: " + std::to_string(mBasics.size()) +
            "\n\n  demo_songs: \n    - title:\n      file:\n";
    EXPECT_EQ(desktop.getChildFile("Basics_info.yml").loadFileAsString().toStdString(), yaml) << output;

    const juce::File inApp = desktop.getChildFile("Basics_InApp");
    const juce::Array<juce::File> stamps = inApp.findChildFiles(juce::File::findDirectories, false);
    ASSERT_EQ(stamps.size(), 1) << output;
    const juce::File stamp = stamps[0];
    EXPECT_TRUE(stamp.getFileName().matchesWildcard("????????_??h??", false)) << stamp.getFileName();
    std::vector<std::string> copies;
    for (const juce::File& file : stamp.getChildFile("presets/vexo-v").findChildFiles(juce::File::findFiles, false))
        copies.push_back(file.getFileName().toStdString());
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, mBasics);
    EXPECT_FALSE(stamp.getChildFile("samples").exists()) << "the reference synth uses no samples";

    // The bundle holds one stored entry per preset.
    std::ifstream bundleIn(stamp.getChildFile("Basics.qdkx").getFullPathName().toStdString(), std::ios::binary);
    ZipFile bundle;
    bundle.Read(bundleIn);
    EXPECT_EQ(bundle.entries.size(), mBasics.size());
    // The zip's entries, deflated, relative to the in-app folder; the reader lists them
    // before it refuses compressed data.
    std::ifstream zipIn(desktop.getChildFile("Basics_InApp.zip").getFullPathName().toStdString(), std::ios::binary);
    ZipFile zip;
    try
    {
        zip.Read(zipIn);
    }
    catch (const std::exception&)
    {
    }
    std::set<std::string> names;
    for (const CentralDirectoryRecord& record : zip.centralDirectory)
        names.insert(record.fileName);
    const std::string prefix = stamp.getFileName().toStdString() + "/";
    EXPECT_EQ(names.count(prefix + "Basics.qdkx"), 1u) << output;
    for (const std::string& name : mBasics)
        EXPECT_EQ(names.count(prefix + "presets/vexo-v/" + name), 1u) << name;
}

TEST(EditorInHost, AWindowThatNeverOpensFailsTheRunNamingItNeedsDisplay)
{
    const SInstalledLayout installed;
    const SHostHome home;
    SHostRun run;
    {
        UiTest::DisplayLock lock;
        run = RunDemoHost({VEXO_DEMO_HOST, "--plugin", installed.mBundle.getFullPathName(), "--editor-screenshot",
                           home.mFolder.File("shot.png"), "--window", "No Such Window"});
    }
    EXPECT_NE(run.mExitCode, 0);
    EXPECT_TRUE(run.mOutput.contains("no window named \"No Such Window\"")) << run.mOutput;
}

TEST(EditorInHost, AFreshHomesFirstOpeningOffersTheTourAndTheNextDoesNotNeedsDisplay)
{
    const SInstalledLayout installed;
    ASSERT_TRUE(installed.mLayout.has_value()) << installed.mError;
    const DemoHost::SLayoutConstants& k = *installed.mLayout;
    for (const char* name : {"EDITOR_W", "EDITOR_H", "POPUP_W"})
        ASSERT_EQ(k.mNumbers.count(name), 1u) << "the layout defines no " << name;
    const SHostHome home(false);
    const juce::Image offered = ShootEditor(installed.mBundle, juce::File(home.mFolder.File("first.png")), {});
    const juce::Image alone = ShootEditor(installed.mBundle, juce::File(home.mFolder.File("second.png")), {});
    ASSERT_TRUE(offered.isValid());
    ASSERT_TRUE(alone.isValid());

    // Two pixels inside the prompt's left edge, at its vertical centre.
    const double s = offered.getWidth() / k.Number("EDITOR_W");
    const int x = static_cast<int>(std::lround(((k.Number("EDITOR_W") - k.Number("POPUP_W")) / 2 + 2) * s));
    const int y = static_cast<int>(std::lround(k.Number("EDITOR_H") / 2 * s));
    EXPECT_TRUE(NearColour(offered.getPixelAt(x, y), k.Colour("BG_TITLEBAR"))) << "the first opening's prompt";
    EXPECT_FALSE(NearColour(alone.getPixelAt(x, y), k.Colour("BG_TITLEBAR"))) << "the editor's own colour there";
    const juce::String preferences =
        juce::File(DemoHost::PreferencesFileIn(DemoHost::ProductDataFolderIn(home.mFolder.File("home/.local/share")))
                       .string())
            .loadFileAsString();
    EXPECT_TRUE(preferences.contains("name=\"StartTutoOnLaunch\" value=\"0")) << preferences;
}

// The Utilities page of a new user: "Basics" chosen, "Check", "Cutoff" chosen from the
// parameter field's list, ">" a value between the second and third largest Cutoff values of the
// pack's committed files, then "GET": the browser lists the two presets above it and the
// Desktop gets their list. Points by the page's rows (H / 32 high; the parameter row the ninth,
// after a title two line widths higher).
class UtilitiesPageInHost : public FeaturedPageInHost
{
protected:
    void SetUp() override
    {
        FeaturedPageInHost::SetUp();
        const juce::ScopedJuceInitialiser_GUI gui;
        juce::TabbedComponent tabs(juce::TabbedButtonBar::TabsAtLeft);
        tabs.setTabBarDepth(40);
        for (const char* name : {"Validation", "Featured", "Utilities", "Leveling", "Export"})
            tabs.addTab(name, juce::Colour(0xFF27272D), new juce::Component(), true);
        tabs.setBounds(0, kHeight / 32, kWidth, kHeight - kHeight / 32 - kHeight / 24);
        juce::TabBarButton& button = *tabs.getTabbedButtonBar().getTabButton(2);
        mUtilitiesTab = tabs.getLocalArea(&button, button.getLocalBounds()).getCentre() + tabs.getPosition();
        tabs.clearTabs();
        mBasicsFolder = mInstalled.mBundle.getChildFile("Contents/Resources/presets/Vexo V/Factory/Basics");
        for (const std::string& name : mBasics)
            mCutoffs[name] = CutoffOf(mBasicsFolder.getChildFile(name));
    }
    // The value after " 6 Cutoff " in the preset's text archive; -1 when it has none.
    static double CutoffOf(const juce::File& file)
    {
        const juce::String text = file.loadFileAsString();
        const int at = text.indexOf(" 6 Cutoff ");
        return at < 0 ? -1.0 : text.substring(at + 10).upToFirstOccurrenceOf(" ", false, false).getDoubleValue();
    }
    // The centre of the parameter row's control at x offset left (in page widths) and width.
    juce::Point<int> RowControl(double left, double width) const
    {
        const int w = mPage.getWidth();
        const int rowH = mPage.getHeight() / 32;
        const int x = mPage.getX() + static_cast<int>(left * w) + static_cast<int>(width * w) / 2;
        return {x, mPage.getY() + 9 * rowH + 4 + rowH / 2};
    }

    juce::Point<int> mUtilitiesTab;
    juce::File mBasicsFolder;
    std::map<std::string, double> mCutoffs;
};

TEST_F(UtilitiesPageInHost, GetListsThePresetsAboveTheValueInTheBrowserAndOnTheDesktopNeedsDisplay)
{
    std::vector<double> values;
    for (const auto& [name, value] : mCutoffs)
        values.push_back(value);
    std::sort(values.begin(), values.end(), std::greater<double>());
    ASSERT_GE(values.size(), 3u);
    ASSERT_GT(values[1], values[2]) << "the pack's second and third largest Cutoff are equal";
    const double threshold = (values[1] + values[2]) / 2;
    std::set<std::string> above;
    for (const auto& [name, value] : mCutoffs)
        if (value > threshold)
            above.insert(name);
    ASSERT_EQ(above.size(), 2u);
    std::map<std::string, std::string> before;
    for (const std::string& name : mBasics)
        before[name] = mBasicsFolder.getChildFile(name).loadFileAsString().toStdString();

    const std::unique_ptr<SHostHome> home = SoundDesignHome();
    const juce::File desktop(home->mFolder.File("home/Desktop"));
    ASSERT_TRUE(desktop.createDirectory());
    const juce::File window(home->mFolder.File("utilities.png"));
    const juce::Point<int> check = RowControl(0.0, 0.1);
    const juce::Point<int> field = RowControl(0.1, 0.2);
    const juce::Point<int> op = RowControl(0.3, 0.2);
    const juce::Point<int> value = RowControl(0.5, 0.2);
    const juce::Point<int> get = RowControl(0.7, 0.1);
    const juce::StringArray arguments{"--window", "Sound Design Manager", "--window-screenshot",
                                      window.getFullPathName(), "--editor-click", "120,14", "--editor-keys",
                                      "{Down}{Return}", "--editor-click", Xy(mUtilitiesTab.x, mUtilitiesTab.y),
                                      "--editor-click", Xy(check.x, check.y), "--editor-click", Xy(field.x, field.y),
                                      "--editor-keys", "Cutoff", "--editor-keys", "{Down}{Return}",
                                      "--editor-click", Xy(op.x, op.y), "--editor-keys", "{Down}{Down}{Down}{Return}",
                                      "--editor-click", Xy(value.x, value.y), "--editor-keys",
                                      juce::String(threshold, 6).replace(".", "{period}"), "--editor-click",
                                      Xy(get.x, get.y)};
    juce::String output;
    const juce::Image editor = ShootInHome(*home, mInstalled.mBundle, Clicks(), {"{Up}{Return}"}, &output, arguments);
    ASSERT_TRUE(editor.isValid()) << output;
    const juce::Image image = juce::ImageFileFormat::loadFrom(window);
    ASSERT_TRUE(image.isValid()) << output;

    // The page: the separator at an eighth of its height (between the instrument row's label
    // and box), "Check" in its colour.
    const int lineY = mPage.getY() + mPage.getHeight() / 8;
    EXPECT_TRUE(NearColour(image.getPixelAt(mPage.getX() + mPage.getWidth() * 35 / 100, lineY), juce::Colours::white));
    // Above the button's text.
    const int checkTop = check.y - (mPage.getHeight() / 32) / 2;
    EXPECT_TRUE(NearColour(image.getPixelAt(check.x, checkTop + 2),
                           juce::Colour(0xFF47464D).withMultipliedSaturation(0.9f)))
        << "the Check button";

    // The browser shows the two matches, and the Desktop their list.
    EXPECT_TRUE(RowHasText(editor, 0)) << output;
    EXPECT_TRUE(RowHasText(editor, 1));
    EXPECT_FALSE(RowHasText(editor, 2));
    juce::StringArray lines;
    lines.addLines(desktop.getChildFile("Cutoff.csv").loadFileAsString());
    lines.removeEmptyStrings();
    ASSERT_EQ(lines.size(), 3) << output;
    EXPECT_EQ(lines[0], "Preset,Value");
    std::set<std::string> listed;
    for (int i = 1; i < lines.size(); ++i)
        listed.insert(lines[i].upToLastOccurrenceOf(",", false, false).fromLastOccurrenceOf("/", false, false)
                          .toStdString());
    EXPECT_EQ(listed, above);
    for (const std::string& name : mBasics)
        EXPECT_EQ(mBasicsFolder.getChildFile(name).loadFileAsString().toStdString(), before[name]) << name;
}
