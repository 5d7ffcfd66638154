// Mouse events (signals, listeners, the event log, web addresses) and the painted layers,
// checked at sample pixels of snapshots.

#include "SmartComponentTestSupport.h"

#include <gtest/gtest.h>

namespace SmartTest
{
namespace
{
// Opaque colours as 0xAARRGGBB, compared exactly with the value of a snapshot pixel. A pixel that
// is blended or left unpainted equals none of them.
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// Starts each test with a blue component of 100 by 40 named "a". The painting tests change one
// property, take a snapshot and read pixels chosen to lie clearly inside or outside the layer in
// question. The mouse tests call the handlers directly with made-up events and compare the
// recorded signals, listener calls and log entries. The name matters, because the expected log
// texts contain it.
class SmartPaintTest : public SmartComponentTest
{
protected:
    void SetUp() override
    {
        SmartComponentTest::SetUp();
        mComponent = std::make_unique<SmartComponent>("a");
        mComponent->setSize(100, 40);
        mComponent->SetBgColour(juce::Colour(kBlue));
    }

    // Renders offscreen, so no window is needed. At a scale of 1 the snapshot's pixels match the
    // component's own coordinates.
    juce::Image Snapshot() { return mComponent->createComponentSnapshot(mComponent->getLocalBounds(), true, 1.0f); }

    std::unique_ptr<SmartComponent> mComponent;
};

TEST_F(SmartPaintTest, FillBorderAndForeground)
{
    EXPECT_EQ(Pixel(Snapshot(), 50, 20), kBlue);
    mComponent->SetBorder(true);
    mComponent->SetBorderColour(juce::Colour(kGreen));
    mComponent->SetBorderThickness(4);
    const juce::Image bordered = Snapshot();
    // With a thickness of 4, x = 1 lies within the border and the centre lies inside it, still
    // showing the background.
    EXPECT_EQ(Pixel(bordered, 1, 20), kGreen);
    EXPECT_EQ(Pixel(bordered, 50, 20), kBlue);
    mComponent->SetForegroundColour(juce::Colour(kRed));
    // The foreground colour covers the background at the centre.
    EXPECT_EQ(Pixel(Snapshot(), 50, 20), kRed);
}

TEST_F(SmartPaintTest, HoverImageReplacesTheBackgroundImageAlsoWhenDisabled)
{
    WritePng("bg.png", 10, 10, juce::Colour(kRed));
    WritePng("hover.png", 10, 10, juce::Colour(kGreen));
    ASSERT_TRUE(mComponent->SetBackgroundImage("bg.png"));
    ASSERT_TRUE(mComponent->SetHoverBackgroundImage("hover.png"));
    EXPECT_EQ(Pixel(Snapshot(), 50, 20), kRed);
    // Stands in for a pointer over the component, which a snapshot without a window does not have.
    mComponent->SetForcedHover(true);
    EXPECT_EQ(Pixel(Snapshot(), 50, 20), kGreen);
    mComponent->setEnabled(false);
    // Disabling leaves the hover image in place. Background colours behave differently: there, the
    // disabled colour takes over, as the next test shows.
    EXPECT_EQ(Pixel(Snapshot(), 50, 20), kGreen);
}

TEST_F(SmartPaintTest, HoverAndDisabledBackgroundColours)
{
    mComponent->SetHoverColour(juce::Colour(kGreen));
    mComponent->SetDisabledBackgroundColour(juce::Colour(kRed));
    mComponent->SetForcedHover(true);
    EXPECT_EQ(Pixel(Snapshot(), 50, 20), kGreen);
    mComponent->setEnabled(false);
    // Hover is still forced here, so the disabled colour takes precedence over the hover colour.
    EXPECT_EQ(Pixel(Snapshot(), 50, 20), kRed);
}

TEST_F(SmartPaintTest, TextIsDrawnInTheTextColour)
{
    mComponent->SetBgColour(juce::Colours::white);
    mComponent->SetTextColour(juce::Colours::black);
    mComponent->SetText("WWWW");
    const juce::Image image = Snapshot();
    int dark = 0;
    // Scans the row at half the height of 40, where the strokes of the letters should cross it.
    // The threshold and the small required count allow for smoothed edges and differing fonts.
    for (int x = 0; x < 100; ++x)
        dark += image.getPixelAt(x, 20).getBrightness() < 0.3f ? 1 : 0;
    EXPECT_GT(dark, 3);
}

TEST_F(SmartPaintTest, GraphicsArePaintedOverTheBackground)
{
    auto graphic = std::make_unique<JuceKelvoraLib::KDrawable>("g");
    // The pointer is taken before the move, which empties the unique_ptr. It stays usable because
    // the component keeps the same object, as the FindGraphic check confirms.
    JuceKelvoraLib::KDrawable* raw = graphic.get();
    mComponent->AddGraphic(std::move(graphic));
    mComponent->ResizeDrawables();
    // Covers the left half of the component, so x = 20 shows the graphic and x = 80 the plain
    // background.
    raw->SetRelBounds(0, 0, 50, 40);
    raw->SetBgColour(juce::Colour(kGreen));
    const juce::Image image = Snapshot();
    EXPECT_EQ(Pixel(image, 20, 20), kGreen);
    EXPECT_EQ(Pixel(image, 80, 20), kBlue);
    EXPECT_EQ(mComponent->FindGraphic("g"), raw);
}

TEST_F(SmartPaintTest, DisabledOverlayOnlyWhenDisabled)
{
    juce::Image image(juce::Image::ARGB, 100, 40, true);
    {
        // The inner scope ends the Graphics object, and with it the drawing, before the pixels are
        // read.
        juce::Graphics graphics(image);
        mComponent->PaintDisabledOverlay(graphics);
    }
    // The image began fully transparent, so a value of 0 means nothing was painted. That also lets
    // the same image serve for the disabled case.
    EXPECT_EQ(Pixel(image, 50, 20), 0u);
    mComponent->setEnabled(false);
    {
        juce::Graphics graphics(image);
        mComponent->PaintDisabledOverlay(graphics);
    }
    const juce::Colour overlay = image.getPixelAt(50, 20);
    EXPECT_EQ(overlay.getAlpha(), 0xD4);
    for (int channel : {overlay.getRed(), overlay.getGreen(), overlay.getBlue()})
        EXPECT_NEAR(channel, 0x55, 1); // premultiplied storage rounds
}

TEST_F(SmartPaintTest, HighlightPaintsATranslucentRedWithARedBorder)
{
    mComponent->SetBgColour(juce::Colours::white);
    mComponent->SetHighlighted(true);
    const juce::Image image = Snapshot();
    EXPECT_EQ(Pixel(image, 1, 20), kRed);
    const juce::Colour centre = image.getPixelAt(50, 20);
    EXPECT_EQ(centre.getRed(), 255);
    // Over white, translucent red leaves the red channel at 255 and lowers the others by the
    // overlay's alpha: 255 - 0x33 = 204 for green. The tolerance of 2 absorbs rounding.
    EXPECT_NEAR(centre.getGreen(), 255 - 0x33, 2);
}

TEST_F(SmartPaintTest, TheExcludedRegionStaysUnpainted)
{
    // The region is given as fractions of the size: from half of 100 to the right edge, over the
    // full height. The sample at x = 80 is inside it and has to remain transparent.
    mComponent->SetExcludedRegion({0.5f, 0.0f, 0.5f, 1.0f});
    const juce::Image image = Snapshot();
    EXPECT_EQ(Pixel(image, 20, 20), kBlue);
    EXPECT_EQ(image.getPixelAt(80, 20).getAlpha(), 0);
}

TEST_F(SmartPaintTest, EveryExcludedRegionStaysUnpainted)
{
    mComponent->SetExcludedRegion({0.0f, 0.0f, 0.25f, 1.0f});
    // Adds to the region set above instead of replacing it. The two cover x from 0 to 25 and from
    // 75 to 100, leaving the middle painted.
    mComponent->AddExcludedRegion({0.75f, 0.0f, 0.25f, 1.0f});
    const juce::Image image = Snapshot();
    EXPECT_EQ(image.getPixelAt(10, 20).getAlpha(), 0);
    EXPECT_EQ(Pixel(image, 50, 20), kBlue);
    EXPECT_EQ(image.getPixelAt(90, 20).getAlpha(), 0);
}

TEST_F(SmartPaintTest, RotationTurnsThePaintedComponent)
{
    {
        juce::Image halves(juce::Image::ARGB, 2, 1, true);
        halves.setPixelAt(0, 0, juce::Colour(kRed));
        halves.setPixelAt(1, 0, juce::Colour(kBlue));
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(halves, bytes);
        // The left half is red and the right half blue, so the direction of the turn can be seen
        // as well as the turn itself.
        WriteResource("halves.png", std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
    }
    juce::Component parent;
    parent.setSize(200, 200);
    parent.addAndMakeVisible(mComponent.get());
    // The centre is at (100, 100). Turned by 90 degrees, the 100 by 40 component covers x from 80
    // to 120 and y from 50 to 150. A clockwise turn brings the red left end to the top, hence red
    // at y = 65 and blue at y = 135.
    mComponent->setBounds(50, 80, 100, 40);
    ASSERT_TRUE(mComponent->SetBackgroundImage("halves.png"));
    mComponent->SetRotation(90);
    mComponent->LayoutChildren();
    const juce::Image image = parent.createComponentSnapshot(parent.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(Pixel(image, 100, 65), kRed);
    EXPECT_EQ(Pixel(image, 100, 135), kBlue);
    // This point was inside the component before the turn and is outside it afterwards.
    EXPECT_EQ(image.getPixelAt(60, 100).getAlpha(), 0);
    // The fixture owns the component and keeps it longer than the local parent, so it is detached
    // here.
    parent.removeChildComponent(mComponent.get());
}

TEST_F(SmartPaintTest, SnapshotModeShowsTheCachedImageUntilANewOneIsRequested)
{
    mComponent->SetSnapshotMode(true);
    EXPECT_EQ(Pixel(Snapshot(), 50, 20), kBlue);
    mComponent->SetBgColour(juce::Colour(kRed));
    // The colour has changed, but the snapshot still comes from the cached image.
    EXPECT_EQ(Pixel(Snapshot(), 50, 20), kBlue);
    // Switching the mode on again while it is already on is what requests a new image.
    mComponent->SetSnapshotMode(true);
    EXPECT_EQ(Pixel(Snapshot(), 50, 20), kRed);
    mComponent->SetSnapshotMode(false);
    mComponent->SetBgColour(juce::Colour(kGreen));
    EXPECT_EQ(Pixel(Snapshot(), 50, 20), kGreen);
}

TEST_F(SmartPaintTest, OversizedOrMisplacedSnapshotsAreRefused)
{
    // One pixel beyond the limit on one side is enough for the refusal; the height of 2 keeps the
    // case small.
    mComponent->setSize(SmartComponent::kMaxSnapshotSide + 1, 2);
    EXPECT_FALSE(mComponent->RenderToImage().isValid());
    mComponent->setSize(100, 40);
    juce::Image target(juce::Image::ARGB, 50, 50, true);
    target.clear(target.getBounds(), juce::Colour(kGreen));
    // The area would span x from 40 to 60 in a target 50 wide. It is refused as a whole and not
    // clipped, so the part that would have fitted stays green.
    mComponent->CreateSnapshot(target, {40, 0, 20, 20});
    EXPECT_EQ(Pixel(target, 45, 5), kGreen);
    // One entry comes from the oversized render and one from the misplaced area.
    EXPECT_EQ(CountLogged("gui", "error", "Could not create snapshot for component a"), 2);
    mComponent->CreateSnapshot(target, {10, 10, 20, 20});
    // The accepted area covers 10 to 30 on both axes: (15, 15) is painted, and (35, 35) keeps the
    // target's colour.
    EXPECT_EQ(Pixel(target, 15, 15), kBlue);
    EXPECT_EQ(Pixel(target, 35, 35), kGreen);
}

// ---- Mouse ----

TEST_F(SmartPaintTest, APressIsLoggedWithTheComponentsGeometry)
{
    mComponent->setSize(10, 20);
    mComponent->mouseDown(MouseAt(*mComponent, 3, 4));
    // The logged position is that of the event within the component, followed by the component's
    // width and height.
    EXPECT_EQ(CountLogged("gui_event", "info", "Down Component a (x:3,y:4)(w:10,h:20) on component a"), 1);
}

TEST_F(SmartPaintTest, DisabledComponentsReportOnlySomeEvents)
{
    // Recorded events come from two sources: signal names with their argument, and short listener
    // entries such as "down a". Both go into one vector, so the expected lists also fix their
    // order, for instance MouseDown before "down a". When disabled, the listener loses down,
    // clicked, up, move and drag, while the signals and the listener's double, enter and exit
    // remain.
    const char* signals[] = {"MouseDown", "MouseDownVoid", "MouseUpVoid", "MouseDoubleClickVoid", "MouseHover",
                             "ComponentDraggedY"};
    const struct
    {
        bool enabled;
        std::vector<std::string> expected;
    } cases[] = {
        {true,
         {"MouseDown a", "MouseDownVoid", "down a", "MouseUpVoid", "clicked a", "up a", "MouseDoubleClickVoid",
          "double a", "MouseHover 1", "enter a", "MouseHover 0", "exit a", "move a", "drag a",
          "ComponentDraggedY 7"}},
        {false,
         {"MouseDown a", "MouseDownVoid", "MouseUpVoid", "MouseDoubleClickVoid", "double a", "MouseHover 1",
          "enter a", "MouseHover 0", "exit a", "ComponentDraggedY 7"}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> events;
        SmartComponent component("a");
        component.setSize(10, 10);
        component.setEnabled(c.enabled);
        // An address that is refused, so pressing the component cannot open a browser. Its log
        // entry also shows which of the two presses tried it.
        component.SetUrl("file:///etc/passwd");
        RecordingListener listener(events);
        SignalRecorder recorder(events);
        for (const char* signal : signals)
            recorder.Listen(component, signal);
        component.AddListener(&listener);
        // The y of 7 is what ComponentDraggedY reports in both lists.
        const juce::MouseEvent event = MouseAt(component, 2, 7);
        component.mouseDown(event);
        component.mouseUp(event);
        component.mouseDoubleClick(event);
        component.mouseEnter(event);
        component.mouseExit(event);
        component.mouseMove(event);
        component.mouseDrag(event);
        EXPECT_EQ(events, c.expected) << (c.enabled ? "enabled" : "disabled");
    }
    // Only the enabled press tried the address, which is not a web one.
    EXPECT_EQ(CountLogged("gui", "warning", "Ignored address of component a : not a web address"), 1);
}

TEST_F(SmartPaintTest, OnlyWebAddressesReachTheSystemsOpener)
{
    // Each is refused on a press (and logged); a web address would open the browser, so
    // none is pressed here.
    const char* const refused[] = {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/",
                                   "https://example.org/\nrm", "http://", "example.org", "/usr/bin/xterm"};
    for (const char* url : refused)
    {
        mComponent->SetUrl(url);
        mComponent->mouseDown(MouseAt(*mComponent, 1, 1));
    }
    // One warning per address, counted from the array, so an entry added to the list is checked
    // without changing this line.
    EXPECT_EQ(CountLogged("gui", "warning", "Ignored address of component a : not a web address"),
              static_cast<int>(std::size(refused)));
}

TEST_F(SmartPaintTest, ClickOnMouseDownComesBeforeTheDownAndNotOnRelease)
{
    RecordingListener listener(mEvents);
    // By default the click is reported on release, between the signals of the release and "up a",
    // as the enabled case above shows. With this flag it moves ahead of "down a", and the release
    // reports just "up a".
    mComponent->SetClickOnMouseDown(true);
    mComponent->AddListener(&listener);
    const juce::MouseEvent event = MouseAt(*mComponent, 1, 1);
    mComponent->mouseDown(event);
    mComponent->mouseUp(event);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"clicked a", "down a", "up a"}));
}
} // namespace
} // namespace SmartTest
