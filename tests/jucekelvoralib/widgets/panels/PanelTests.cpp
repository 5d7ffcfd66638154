/*
 * Builds panels, windows, a meter and a colour selector in memory, drives them by direct calls to
 * their open, key, mouse and listener methods, and checks visibility, bounds, pixels, text,
 * signals, log lines and file content. Panels go through one path: created from a small XML
 * element, placed in a 200 x 200 white root, finished by the after-loading call and closed again,
 * so that a test starts from the hidden state and opens what it needs. Snapshots are rendered on
 * demand, which lets exact pixel positions be worked out from the sizes. The colour selector tests
 * need no root and work on a Desktop folder inside the fixture's directory.
 */
#include "../controls/ButtonTestSupport.h"

#include "jucekelvoralib/src/widgets/panels/AboutPanel.h"
#include "jucekelvoralib/src/widgets/panels/ColorSelector.h"
#include "jucekelvoralib/src/widgets/displays/CpuMeter.h"
#include "jucekelvoralib/src/widgets/panels/KWindow.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ButtonTest;
using JuceKelvoraLib::AboutPanel;
using JuceKelvoraLib::KTopLevelComponent;
using JuceKelvoraLib::KWindow;

namespace
{
// Opaque, so a pixel of the panel can be compared exactly, whatever lies behind it.
const juce::Colour kPanelBlue(0xFF0000FFu);

class PanelTest : public ButtonFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so whatever it provides outlives the
        // root and the panels placed in it.
        ButtonFixture::SetUp();
        mRoot = std::make_unique<UI::SmartComponent>("root");
        mRoot->SetBgColour(juce::Colours::white);
        mRoot->setSize(200, 200);
    }
    void TearDown() override
    {
        mRoot.reset();
        ButtonFixture::TearDown();
    }

    // The panel a factory makes, placed in the root as the builder places it (started hidden).
    template <class T, class Factory>
    T* Place(const std::string& xml, Factory factory, int width = 100, int height = 50)
    {
        // The element is a local, so its XML lives only until this call returns.
        const UITest::Xml element(xml);
        T* panel = factory(element.Root(), "T", Shared());
        mRoot->addAndMakeVisible(panel, -1);
        mRoot->AddChildWithRelativeBounds(panel);
        panel->setBounds(0, 0, width, height);
        // The panel was registered with the root before it had its final rectangle, so its
        // relative bounds are taken again here. Without this, a later resize would scale from the
        // earlier rectangle.
        mRoot->UpdateChildRelativeBounds(panel, panel->getBounds());
        // This step looks at the parent and throws if it is of the wrong kind, so it has to follow
        // the placing in the root.
        panel->UpdateAfterChildrenLoading();
        panel->CloseComponent(std::string());
        return panel;
    }
    KTopLevelComponent* TopLevel(const std::string& attributes = "")
    {
        // Attributes are joined behind the title, so a caller passes just the ones its test is
        // about. The default size from Place, 100 x 50, applies.
        KTopLevelComponent* panel =
            Place<KTopLevelComponent>("<toplevel title=\"T\" " + attributes + "/>", &KTopLevelComponent::Create);
        panel->SetBgColour(kPanelBlue);
        return panel;
    }
    KWindow* Window(const std::string& attributes, int width = 200, int height = 100)
    {
        return Place<KWindow>("<window title=\"T\" " + attributes + "/>", &KWindow::Create, width, height);
    }
    // Renders the root and not the panel alone, so that the area around the panel, dimmed or not,
    // can be checked too.
    juce::Image RootImage() { return Snapshot(*mRoot); }
    static juce::KeyPress Escape(juce::ModifierKeys mods = {})
    {
        return juce::KeyPress(juce::KeyPress::escapeKey, mods, 0);
    }

    std::unique_ptr<UI::SmartComponent> mRoot;
};
} // namespace

TEST_F(PanelTest, APlainTopLevelOpensCentredUndimmedIgnoresEscapeAndLogsPanelClicks)
{
    KTopLevelComponent* panel = TopLevel();
    panel->OpenComponent(std::string());
    EXPECT_TRUE(panel->isVisible());
    // Placed at 0, 0 and centred on opening: (200 - 100) / 2 = 50 across and (200 - 50) / 2 = 75
    // down. The panel then covers x 50 to 149 and y 75 to 124, so 100, 100 is inside it and 10, 10
    // outside.
    EXPECT_EQ(panel->getPosition(), juce::Point<int>(50, 75));
    const juce::Image image = RootImage();
    EXPECT_EQ(PixelAt(image, 10, 10), 0xFFFFFFFFu) << "the parent is not dimmed";
    EXPECT_EQ(PixelAt(image, 100, 100), kPanelBlue.getARGB());

    // A false result means the key was not consumed, so it can travel on to other components.
    EXPECT_FALSE(panel->keyPressed(Escape()));
    EXPECT_TRUE(panel->isVisible());
    UI::SmartComponent& transparent = panel->GetTransparentPanel();
    // The press alone is enough for the log line; no release is sent.
    transparent.mouseDown(MouseAt(transparent, LeftButton()));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(CountLogged("gui", "info", "Click on transparent panel T_TransparentPanel"), 1);
}

TEST_F(PanelTest, DarkeningCoversTheParentButNotThePanel)
{
    KTopLevelComponent* panel = TopLevel(R"(darkening-parent="1")");
    panel->OpenComponent(std::string());
    const juce::Image image = RootImage();
    // The default dimming colour is black with alpha 7F, that is 127 of 255. Over white it leaves
    // 255 - 127 = 128, or 80 in hex, per channel; Near leaves room for rounding in the blend.
    EXPECT_TRUE(Near(PixelAt(image, 10, 10), 0xFF808080u)) << std::hex << PixelAt(image, 10, 10);
    EXPECT_EQ(PixelAt(image, 100, 100), kPanelBlue.getARGB()) << "its own pixels unchanged";

    // Only the colour is given here, without darkening-parent, so the getter still returns the
    // default half-transparent black and not the opaque red.
    KTopLevelComponent* ignored = TopLevel(R"(darkening-color="FFFF0000")");
    EXPECT_EQ(ignored->GetDarkeningColour().getARGB(), 0x7F000000u) << "a colour without darkening is ignored";
}

TEST_F(PanelTest, FlagsTwentySevenCloseOnEscapeAndOnAPanelClick)
{
    KTopLevelComponent* panel =
        TopLevel(R"(close-on-click="1" close-on-escape="1" darkening-parent="1" center-on-opening="1")");
    // 27 is 16 + 8 + 2 + 1, so four bits are set by the four attributes above.
    EXPECT_EQ(panel->GetFlags(), 27);
    panel->OpenComponent(std::string());
    EXPECT_FALSE(panel->keyPressed(Escape(juce::ModifierKeys::shiftModifier))) << "Shift+Escape is passed on";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->keyPressed(Escape()));
    EXPECT_FALSE(panel->isVisible());
    // The transparent panel has to go with its panel, or it would stay in front of the parent and
    // keep taking clicks.
    EXPECT_FALSE(panel->GetTransparentPanel().isVisible());

    // Escape has closed the panel, so it is opened again to test the click on its own. This also
    // shows that a closed panel can be reused.
    panel->OpenComponent(std::string());
    UI::SmartComponent& transparent = panel->GetTransparentPanel();
    transparent.mouseDown(MouseAt(transparent, LeftButton()));
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(PanelTest, ReopeningReEmitsVisibilityButNotTheSwitch)
{
    KTopLevelComponent* panel = TopLevel();
    Recorder recorder;
    // The recorder notes signals in the order they arrive, with an argument appended to the name,
    // as in "VisibilityChanged 1".
    for (const char* name : {"IsVisible", "VisibilityChanged", "SwitchToVisible"})
        recorder.Watch(*panel, name);
    panel->OpenComponent(std::string());
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"IsVisible", "VisibilityChanged 1", "SwitchToVisible"}));
    // The panel is still open at this second call. Take has emptied the record, so the list below
    // holds just what the repeated opening emits: SwitchToVisible is tied to the change from
    // hidden to visible.
    panel->OpenComponent(std::string());
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"IsVisible", "VisibilityChanged 1"}));
}

TEST_F(PanelTest, AParentThatIsNoSmartComponentFailsTheBuild)
{
    // A bare JUCE component stands in for the root, so Place cannot be used and the panel is built
    // by hand.
    juce::Component plain;
    const UITest::Xml element(R"(<toplevel title="T"/>)");
    std::unique_ptr<KTopLevelComponent> panel(KTopLevelComponent::Create(element.Root(), "T", Shared()));
    plain.addAndMakeVisible(panel.get());
    const std::string text = UITest::ThrownText<CException>([&] { panel->UpdateAfterChildrenLoading(); });
    EXPECT_EQ(UITest::MessageOf(text), "The parent component of toplevel T should be a smartcomponent");
    // The place names the file from the project's root, with no folder of the build machine.
    const std::string place = "jucekelvoralib/src/widgets/panels/KTopLevelComponent.cpp";
    const size_t at = text.find(place);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, at).find('/'), std::string::npos) << text;
    // JUCE parents do not own their children. The unique_ptr does here, so the panel is unhooked
    // before it is destroyed.
    plain.removeChildComponent(panel.get());
}

TEST_F(PanelTest, TheCloseButtonIsAtLeastFortyPixels)
{
    // The three sizes fit a rule of title height less 10 with a floor of 40: a title of 40 would
    // give 30 and is raised to 40, while 60 gives 50. An explicit close-button-size skips the
    // floor, as the 12 shows.
    EXPECT_EQ(Window(R"(window-title="W" title-height="40")")->GetCloseButton()->getWidth(), 40);
    EXPECT_EQ(Window(R"(window-title="W" title-height="60")")->GetCloseButton()->getWidth(), 50);
    EXPECT_EQ(Window(R"(window-title="W" close-button-size="12")")->GetCloseButton()->getWidth(), 12);
    // The window title is mandatory, and its absence is reported while the window is being built,
    // with the element's name in front.
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Window(""); })),
              "T: Attribute (window-title) required not defined");
}

TEST_F(PanelTest, TheTitleBarItsSeparatorAndTheCloseGlyph)
{
    InstallShippedFont("Kelvora.ttf");
    // The title is a single space: it satisfies the required attribute but draws no letters, so
    // the white pixels counted below can come only from the close glyph.
    KWindow* window = Window(R"(window-title=" " title-height="40" title-bg-color="FFFF0000" )"
                             R"(title-text-color="FFFFFFFF" title-separator-color="FF00FF00")");
    window->SetBgColour(juce::Colours::black);
    window->OpenComponent(std::string());
    const juce::Image image = Snapshot(*window);
    // The title bar fills rows 0 to 39, and the separator lies on row 40, directly beneath it.
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(PixelAt(image, 5, y), 0xFFFF0000u) << "title row " << y;
    EXPECT_EQ(PixelAt(image, 5, 60), 0xFF000000u);
    EXPECT_EQ(PixelAt(image, 16, 40), 0xFF00FF00u);
    // The window is 200 wide, so the line's last pixel is 200 - 16 - 1 = 183, and 184 already
    // shows the background.
    EXPECT_EQ(PixelAt(image, 183, 40), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(image, 15, 40), 0xFF000000u) << "the separator runs from x 16 to W - 16";
    EXPECT_EQ(PixelAt(image, 184, 40), 0xFF000000u);

    const juce::Rectangle<int> box = window->GetCloseButton()->getBounds();
    int glyph = 0;
    // Bright and nearly unsaturated means close to white. The red bar and the green separator are
    // fully saturated and the background is black, so none of them is counted; blended edge pixels
    // of the glyph may be missed, which is why only a count above 0 is asked for.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y).getBrightness() > 0.9f && image.getPixelAt(x, y).getSaturation() < 0.1f)
            {
                ++glyph;
                EXPECT_TRUE(box.contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(glyph, 0) << "the close glyph is drawn in the title text colour";
}

TEST_F(PanelTest, TheCloseButtonSlotResizingAndClosingByTheButton)
{
    KWindow* window = Window(R"(window-title="W" title-bg-color="FFFF0000")");
    window->OpenComponent(std::string());
    Button* close = window->GetCloseButton();
    // The argument works the opposite way from a visibility flag: 1 hides the button and 0 shows
    // it.
    CallSlot<void(int)>(*window, "CloseOrOpenCloseButton", 1);
    EXPECT_FALSE(close->isVisible());
    CallSlot<void(int)>(*window, "CloseOrOpenCloseButton", 0);
    EXPECT_TRUE(close->isVisible());

    const int closeX = close->getX();
    // Both sides double from 200 x 100. The title bar scales with the height, from 26 to 52, and
    // the button's x with the width. Row 50 is red only if the painted bar has grown as well,
    // since it lay below the old one.
    window->setSize(400, 200);
    EXPECT_EQ(window->GetTitleBarHeight(), 52) << "26 of 100 is 52 of 200";
    EXPECT_EQ(PixelAt(Snapshot(*window), 5, 50), 0xFFFF0000u);
    EXPECT_EQ(close->getX(), closeX * 2) << "the close button keeps its relative place";

    // No real pointer rests on the button in a test, so the hover state is forced before the press
    // and release that make up a click.
    close->SetForcedHover(true);
    close->mouseDown(MouseAt(*close, LeftButton()));
    close->mouseUp(MouseAt(*close, LeftButton()));
    EXPECT_FALSE(window->isVisible());
    window->OpenComponent(std::string());
    EXPECT_TRUE(window->isVisible()) << "it opens again";
}

TEST_F(PanelTest, AWindowLoadedAtSizeZeroTakesItsTitleRatioAtTheFirstHeight)
{
    const UITest::Xml element(R"(<window title="T" window-title="W" title-height="30"/>)");
    KWindow* window = KWindow::Create(element.Root(), "T", Shared());
    mRoot->addAndMakeVisible(window);
    mRoot->AddChildWithRelativeBounds(window);
    // With a height of 0 no ratio can be worked out, so the 30 of the layout stays as pixels for
    // now.
    window->UpdateAfterChildrenLoading(); // still 0 x 0
    EXPECT_EQ(window->GetTitleBarHeight(), 30);
    // The first real height fixes the ratio: 30 of 60 is one half. At a height of 120 the bar is
    // therefore 60.
    window->setSize(100, 60);
    EXPECT_EQ(window->GetTitleBarHeight(), 30);
    window->setSize(100, 120);
    EXPECT_EQ(window->GetTitleBarHeight(), 60);
}

TEST_F(PanelTest, TheAboutPanelFillsItsEmptyFieldsAndClosesOnAnyClick)
{
    auto* panel = new AboutPanel("AboutPanel");
    mRoot->addAndMakeVisible(panel);
    mRoot->AddChildWithRelativeBounds(panel);
    panel->setBounds(0, 0, 100, 80);
    // Children are registered in the same way as the panel, each covering the full 100 x 80. The
    // panel finds them by name, so the names passed in matter.
    auto add = [&](UI::SmartComponent* parent, const std::string& name, const std::string& text) {
        auto* child = new UI::SmartComponent(name);
        child->SetText(text);
        parent->addAndMakeVisible(child);
        parent->AddChildWithRelativeBounds(child);
        child->setBounds(0, 0, 100, 80);
        return child;
    };
    UI::SmartComponent* content = add(panel, "AboutPanel_Content", "");
    UI::SmartComponent* version = add(content, "AboutPanel_Version", "");
    UI::SmartComponent* name = add(content, "AboutPanel_Name", "");
    UI::SmartComponent* arch = add(content, "AboutPanel_BuildArch", "");
    UI::SmartComponent* time = add(content, "AboutPanel_BuildTime", "");
    // Set before the after-loading call, which fills in only the fields that are still empty.
    name->SetText("Layout name");
    panel->UpdateAfterChildrenLoading();
    EXPECT_EQ(version->GetText(), "1.1.1.1263");
    EXPECT_EQ(name->GetText(), "Layout name") << "a layout text stays";
    EXPECT_EQ(arch->GetText(), "64");
    EXPECT_EQ(time->GetText(), "_DEVBUILD");
    // No attributes were given, so the about panel brings these flags itself.
    EXPECT_EQ(panel->GetFlags(), 27);

    panel->OpenComponent(std::string());
    // The release goes to the content child, not to the panel, so the panel must be listening to
    // its content for this to close it.
    content->mouseUp(MouseAt(*content, LeftButton()));
    EXPECT_FALSE(panel->isVisible()) << "a click on the content closes it";

    // A content child deleted first is forgotten, so the panel's end touches nothing freed.
    delete mRoot->FindChild("AboutPanel", false)->TakeChildWithRelativeBounds("AboutPanel_Content");
    EXPECT_EQ(panel->GetContent(), nullptr);
    // Destroys the panel inside the test body, after its content is gone. The reset in TearDown
    // then finds an empty pointer and does nothing.
    mRoot.reset();
}

TEST_F(PanelTest, TheCpuMeterShowsWholePercents)
{
    // The name has to match the param attribute below, and 9 is the index that the change calls
    // pass on.
    mModel.Param(9) = {"Meter", {}, 0.0f, 0.0f, ""};
    const UITest::Xml element(R"(<cpumeter title="C" param="Meter"/>)");
    std::unique_ptr<JuceKelvoraLib::CpuMeter> meter(JuceKelvoraLib::CpuMeter::Create(element.Root(), "C", Shared()));
    meter->SetText("CPU");
    meter->OnParamValueChanged(9);
    EXPECT_EQ(meter->GetText(), "CPU") << "a first 0 keeps the layout text";
    // The percentage is cut off, not rounded: 0.256 is 25.6 and shows 25%, and 0.999 is 99.9 and
    // shows 99%.
    for (const auto& [value, text] : std::vector<std::pair<float, std::string>>{{0.256f, "25%"}, {0.999f, "99%"}})
    {
        mModel.Param(9).mValue = value;
        meter->OnParamValueChanged(9);
        EXPECT_EQ(meter->GetText(), text) << value;
    }
}

namespace
{
class ColourSelectorTest : public ButtonFixture
{
protected:
    // Only the path is given here. The folder does not exist until a test creates it, and one test
    // depends on that.
    std::string Desktop() const { return mDir.Path() + "/Desktop"; }
    // Returns an empty string when the file is missing, so a failed write shows up as a mismatch
    // in the comparison.
    std::string FileText() const
    {
        std::ifstream file(Desktop() + "/color.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void Pick(JuceKelvoraLib::ColorSelector& selector, juce::Colour colour)
    {
        // The picker is told not to notify, and the listener is then called once by hand. One pick
        // thus gives exactly one callback, with no message loop, and the signal counts stay exact.
        selector.GetPicker().setCurrentColour(colour, juce::dontSendNotification);
        selector.changeListenerCallback(&selector.GetPicker());
    }
};
} // namespace

TEST_F(ColourSelectorTest, PickedColoursAreWrittenToTheDesktopFile)
{
    std::filesystem::create_directories(Desktop());
    JuceKelvoraLib::ColorSelector selector("Color Selector", false);
    selector.AddColour("MyColor", juce::Colour(0xFFFF0000u));
    selector.Select(0);
    EXPECT_EQ(selector.getName(), "Color Selector : MyColor");
    Recorder recorder;
    recorder.Watch(selector, "ColorChanged");
    // The same red that the entry already has: a pick is written and signalled even when the
    // colour does not change.
    Pick(selector, juce::Colour(0xFFFF0000u));
    EXPECT_EQ(FileText(), "MyColor : ffff0000\n");
    Pick(selector, juce::Colour(0x00000000u));
    // The file holds only the latest pick, so it is replaced and not appended to. The value is hex
    // without leading zeros, which turns a fully transparent black into a single 0.
    EXPECT_EQ(FileText(), "MyColor : 0\n");
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ColorChanged", "ColorChanged"}));
}

TEST_F(ColourSelectorTest, NothingIsWrittenWithoutADesktopNorThroughALink)
{
    JuceKelvoraLib::ColorSelector selector("Color Selector", false);
    selector.AddColour("MyColor", juce::Colour(0xFFFF0000u));
    selector.Select(0);
    Pick(selector, juce::Colour(0xFF00FF00u));
    EXPECT_FALSE(std::filesystem::exists(Desktop())) << "the desktop folder is never created";

    // The folder now exists, so in this second half only the link can stop the write.
    std::filesystem::create_directories(Desktop());
    const std::string elsewhere = mDir.Path() + "/elsewhere.txt";
    { std::ofstream(elsewhere) << "keep"; }
    std::filesystem::create_symlink(elsewhere, Desktop() + "/color.txt");
    Pick(selector, juce::Colour(0xFF0000FFu));
    std::ifstream file(elsewhere);
    std::string text;
    std::getline(file, text);
    EXPECT_EQ(text, "keep") << "the link's target is untouched";
}

TEST_F(ColourSelectorTest, BackspaceAndSpaceWalkTheEntriesWithWrap)
{
    JuceKelvoraLib::ColorSelector selector("Color Selector", false);
    selector.AddColour("First", juce::Colour(0xFFFF0000u));
    selector.AddColour("Second", juce::Colour(0xFF00FF00u));
    selector.AddColour("Third", juce::Colour(0xFF0000FFu));
    selector.Select(0);
    // The first argument stands for Backspace and the second for Space. With three entries, one
    // step back from 0 lands on 2, and one step forward from 2 returns to 0.
    selector.HandleKeyState(true, false);
    EXPECT_EQ(selector.GetSelectedIndex(), 2) << "Backspace on the first selects the last";
    // The picker has to follow the selection, or the next pick would start from another entry's
    // colour.
    EXPECT_EQ(selector.GetPicker().getCurrentColour().getARGB(), 0xFF0000FFu);
    selector.HandleKeyState(false, true);
    EXPECT_EQ(selector.GetSelectedIndex(), 0) << "Space on the last selects the first";
}
