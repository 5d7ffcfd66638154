// The product's tutorial panel and its first tour, played over the built layout as a user plays
// it: the settings menu's "Tutorials" opens the list, a click on "Basics" starts the tour, and
// each step darkens the editor but for the knobs it names. Points come from the built
// components' bounds and the layout's constants.
#include "ProductLayoutFixture.h"

#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/Tutorials/TutoListComponent.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace ProductTutorialTourTest
{
namespace
{
using JuceKelvoraLib::BrowserToolbarPreset;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::TutoListComponent;
using JuceKelvoraLib::TutorialAction;
using PixelChecks::NearColour;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// The overlay's black at alpha 0x7D over a colour.
juce::Colour Darkened(juce::Colour under)
{
    return under.overlaidWith(juce::Colours::black.withAlpha(static_cast<juce::uint8>(0x7D)));
}

class ProductTutorialTourTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The builder's placeholders are logged under "gui".
        Configure("LogInRelease 1\ngui info\nTutorials info\ninternal error\n");
        ConnectHost();
        BuildProductLayout(true);
        ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
        mAction = dynamic_cast<TutorialAction*>(mBuilder->FindAction("Tutorial"));
        ASSERT_NE(mAction, nullptr);
        mToolbar = dynamic_cast<BrowserToolbarPreset*>(Find("PresetToolbar"));
        ASSERT_NE(mToolbar, nullptr);
        mToolbar->SetMenuPresenter(mPresenter);
    }

    SmartComponent* Find(const std::string& name) const { return mBuilder->FindComponent(name); }
    TutoListComponent* List() const { return dynamic_cast<TutoListComponent*>(Find("Tuto_List")); }

    juce::Image Editor() const { return mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f); }
    juce::Rectangle<int> BoundsOf(const std::string& name) const
    {
        SmartComponent* component = Find(name);
        EXPECT_NE(component, nullptr) << name;
        return component == nullptr ? juce::Rectangle<int>()
                                    : mRoot->getLocalArea(component, component->getLocalBounds());
    }
    // A point of the editor's background beside the first panel.
    juce::Point<int> Background() const { return {Pixels("GAP") / 2, Pixels("PANEL_TOP") + 8}; }

    void OpenTutorials()
    {
        auto* settings = dynamic_cast<Button*>(Find(BrowserToolbarPreset::kSettingsButtonName));
        ASSERT_NE(settings, nullptr);
        ProductLayoutSupport::ClickWith(*settings, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        ASSERT_THAT(mPresenter->Rows(), testing::Contains("9 Tutorials"));
        mPresenter->Choose(9);
    }

    // Headings and buttons of the list, in order.
    std::vector<std::string> ListTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& [name, category] : List()->GetCategories())
        {
            texts.push_back(category.mHeading->GetText());
            for (const auto& button : category.mButtons)
                texts.push_back(button->GetText());
        }
        return texts;
    }

    Button* TutorialButton(const std::string& name) const
    {
        for (const auto& [heading, category] : List()->GetCategories())
            for (const auto& button : category.mButtons)
                if (button->getName().toStdString() == name)
                    return button.get();
        return nullptr;
    }

    std::string Steps() const { return Find("tuto_TextBox_Steps")->GetText(); }

    void StartBasics()
    {
        OpenTutorials();
        Button* basics = TutorialButton("01_Basics");
        ASSERT_NE(basics, nullptr);
        ProductLayoutSupport::ClickWith(*basics, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        ASSERT_EQ(Steps(), "1/4") << testing::PrintToString(SinkLines());
    }

    void PressNext()
    {
        ProductLayoutSupport::ClickWith(*Find("tuto_TextBox_Next"),
                                        juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }

    // The editor built anew as at a fresh user's first opening: its welcome prompt shown.
    SmartComponent* OpenAsAFreshUser()
    {
        mBuilder.reset();
        mRoot.reset();
        mController->GetPresetManager()->SetPreferenceFloat("StartTutoOnLaunch", 1.0f, false);
        BuildProductLayout(true);
        EXPECT_TRUE(mBuilt) << mBuilder->GetLastError();
        SmartComponent* prompt = mBuilt ? Find("First Start MessagePopup") : nullptr;
        EXPECT_TRUE(prompt != nullptr && prompt->isVisible());
        return prompt != nullptr && prompt->isVisible() ? prompt : nullptr;
    }

    TutorialAction* mAction = nullptr;
    BrowserToolbarPreset* mToolbar = nullptr;
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
};

TEST_F(ProductTutorialTourTest, TheSettingsMenuOpensThePanelWhoseListOffersTheBasics)
{
    for (const std::string& line : SinkLines())
        EXPECT_EQ(line.find("Placeholder Tuto"), std::string::npos) << line;
    EXPECT_THAT(mAction->GetTutorialList(), testing::ElementsAre("01_Basics", "Ardour", "Unknown Host"));
    ASSERT_FALSE(Find("Tutorial_Main")->isVisible());
    ASSERT_FALSE(Find("First Start MessagePopup")->isVisible()) << "the fixture declined the tour";

    OpenTutorials();
    EXPECT_TRUE(Find("Tutorial_Main")->isVisible());
    EXPECT_TRUE(List()->isVisible());
    EXPECT_FALSE(Find("tuto_TextBox")->isVisible());
    // Of the routing help, only the host's own: a host the instrument does not know by name.
    EXPECT_THAT(ListTexts(), testing::ElementsAre("Learn The Instrument", "Basics", "Routing Help", "Unknown Host"));
    // The panel covers the Output panel below its two rows; the Volume knob stays in view.
    EXPECT_EQ(BoundsOf("Tutorial_Main"),
              juce::Rectangle<int>(Pixels("OUT_LEFT"), Pixels("PANEL_TOP") + Pixels("SCOPE_TOP") - 8, Pixels("PANEL_W"),
                                   Pixels("PANEL_TOP") + Pixels("PANEL_H") -
                                       (Pixels("PANEL_TOP") + Pixels("SCOPE_TOP") - 8)));
    EXPECT_FALSE(BoundsOf("Tutorial_Main").intersects(BoundsOf("Knob_Volume")));
    Button* entry = TutorialButton("01_Basics");
    ASSERT_NE(entry, nullptr);
    const juce::Rectangle<int> basics = mRoot->getLocalArea(entry, entry->getLocalBounds());
    // Entries are as wide as the list from their offset on: the list clips their right end.
    const juce::Rectangle<int> list = BoundsOf("Tuto_List");
    EXPECT_EQ(basics.getX(), list.getX() + 16);
    EXPECT_TRUE(list.contains(basics.withWidth(list.getRight() - basics.getX())))
        << basics.toString() << " in " << list.toString();

    ProductLayoutSupport::ClickWith(*Find("Tutorial_Close"), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE(Find("Tutorial_Main")->isVisible());
}

TEST_F(ProductTutorialTourTest, TheBasicsTourDarkensTheEditorButForTheKnobsEachStepNames)
{
    const juce::Image before = Editor();
    const juce::Point<int> cutoff = BoundsOf("Knob_Cutoff").getCentre();
    const juce::Point<int> decay = BoundsOf("Knob_Decay").getCentre();
    StartBasics();
    EXPECT_EQ(Find("Tutorial_Title")->GetText(), "Basics");
    EXPECT_FALSE(List()->isVisible());
    EXPECT_TRUE(Find("tuto_TextBox")->isVisible());
    // The tour ends through its own Close: the panel's cross would leave the darkened editor.
    EXPECT_FALSE(Find("Tutorial_Close")->isVisible());

    // Welcome: everything darkened but the panel.
    juce::Image shot = Editor();
    EXPECT_TRUE(NearColour(shot.getPixelAt(Background().x, Background().y), Darkened(Colour("BG_EDITOR")), 1));
    const juce::Point<int> inPanel = BoundsOf("Tutorial_Main").getTopLeft() + juce::Point<int>(4, 4);
    EXPECT_TRUE(NearColour(shot.getPixelAt(inPanel.x, inPanel.y), Colour("BG_TITLEBAR")));

    // Cutoff: its knob shows as it did, ringed; Next waits for the knob.
    PressNext();
    ASSERT_EQ(Steps(), "2/4");
    EXPECT_FALSE(Find("tuto_TextBox_Next")->isVisible());
    shot = Editor();
    EXPECT_EQ(shot.getPixelAt(cutoff.x, cutoff.y), before.getPixelAt(cutoff.x, cutoff.y));
    const juce::Colour ring = shot.getPixelAt(BoundsOf("Knob_Cutoff").getX() - 2, cutoff.y);
    EXPECT_GE(ring.getRed(), ring.getBlue() + 0x40) << ring.toDisplayString(true);
    EXPECT_GE(ring.getGreen(), ring.getBlue() + 0x40) << ring.toDisplayString(true);

    // The knob turned as a host would: Next shows.
    mController->SetParamValue(WrapperLib::kSourceHost, IdOf("Cutoff"), WrapperLib::ParamValue(0.25f));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Find("tuto_TextBox_Next")->isVisible(); }));
    PressNext();
    ASSERT_EQ(Steps(), "3/4");
    shot = Editor();
    EXPECT_EQ(shot.getPixelAt(decay.x, decay.y), before.getPixelAt(decay.x, decay.y));
    const juce::Point<int> between = (BoundsOf("Knob_Attack").getCentre() + decay) / 2;
    EXPECT_TRUE(NearColour(shot.getPixelAt(between.x, between.y), Darkened(Colour("BG_ENV")), 1))
        << "each knob its own zone";

    // Volume: a press and release on its knob ends the tour at once.
    PressNext();
    ASSERT_EQ(Steps(), "4/4");
    SmartComponent& volume = *Find("Knob_Volume");
    volume.mouseDown(ProductLayoutSupport::KnobEvent(volume, 20.0f, 20.0f, false));
    volume.mouseUp(ProductLayoutSupport::KnobEvent(volume, 20.0f, 20.0f, false));
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), -1);
    shot = Editor();
    EXPECT_TRUE(NearColour(shot.getPixelAt(Background().x, Background().y), Colour("BG_EDITOR"), 1));
    EXPECT_FALSE(Find("Tutorial_Main")->isVisible());

    // Undo records again, and the turn made during the tour is not in its history.
    JuceKelvoraLib::IPresetManager::IUndoSystem* undo = mController->GetPresetManager()->GetUndoSystem();
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->IsEnabled());
    EXPECT_EQ(undo->GetNumberOfTransactions(), 0u);

    // The menu opens the list again, with the panel's cross.
    OpenTutorials();
    EXPECT_TRUE(List()->isVisible());
    EXPECT_FALSE(Find("tuto_TextBox")->isVisible());
    EXPECT_TRUE(Find("Tutorial_Close")->isVisible());
}

TEST_F(ProductTutorialTourTest, AFreshUsersFirstOpeningOffersTheTourOnceAndYesStartsTheBasics)
{
    SmartComponent* prompt = OpenAsAFreshUser();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(Find("First Start MessagePopup Title")->GetText(), "Welcome");
    int start = 1;
    ASSERT_TRUE(mController->GetPresetManager()->GetPreferenceInt("StartTutoOnLaunch", start));
    EXPECT_EQ(start, 0) << "offered once";

    auto* yes = dynamic_cast<Button*>(Find("First Start MessagePopup Buttons 1"));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->GetText(), "Yes");
    ProductLayoutSupport::ClickWith(*yes, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !prompt->isVisible(); }));
    EXPECT_TRUE(Find("Tutorial_Main")->isVisible());
    EXPECT_EQ(Find("Tutorial_Title")->GetText(), "Basics");
    EXPECT_EQ(Steps(), "1/4");
    EXPECT_FALSE(List()->isVisible()) << "the tour, not the list";
}

// The welcome prompt waits for Yes or No: a click beside it, on the Waveform button under its
// backdrop, neither closes it nor reaches the button.
TEST_F(ProductTutorialTourTest, AClickBesideTheWelcomePromptKeepsTheOfferAndChangesNothing)
{
    SmartComponent* prompt = OpenAsAFreshUser();
    ASSERT_NE(prompt, nullptr);
    const double waveform = mController->getParamNormalized(IdOf("Waveform"));
    const juce::Point<int> at = BoundsOf("Button_Waveform").getCentre();
    ASSERT_FALSE(BoundsOf("First Start MessagePopup").contains(at)) << "beside the prompt";
    // The toolkit finds what a click hits among shown components only.
    mRoot->setVisible(true);
    juce::Component* under = mRoot->getComponentAt(at);
    ASSERT_NE(under, nullptr) << "what takes a click there";
    EXPECT_FALSE(under == Find("Button_Waveform") || Find("Button_Waveform")->isParentOf(under))
        << "the backdrop takes it, not " << under->getName();
    const juce::Point<float> local = under->getLocalPoint(mRoot.get(), at).toFloat();
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), local,
                                 juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, under, under, now, local, now, 1, false);
    under->mouseDown(click);
    under->mouseUp(click);
    TestWaits::PumpQueued();
    EXPECT_TRUE(prompt->isVisible()) << "the offer waits for its answer";
    EXPECT_EQ(mController->getParamNormalized(IdOf("Waveform")), waveform);
    auto* no = dynamic_cast<Button*>(Find("First Start MessagePopup Buttons 2"));
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->GetText(), "No");
    ProductLayoutSupport::ClickWith(*no, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !prompt->isVisible(); }));
}

// "Routing help" in the MIDI panel's title plays the host's routing help over the editor; the
// list follows the host's name when it changes.
TEST_F(ProductTutorialTourTest, RoutingHelpInTheMidiPanelPlaysTheHostsOwnRoutingTutorial)
{
    EXPECT_EQ(mAction->GetHelpTutoName(), "Unknown Host") << "the host parameter's item before any change";
    ProductLayoutSupport::ClickWith(*Find("MidiListButton"), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    ASSERT_TRUE(Find("MidiPanel")->isVisible());

    // The key sits in the panel's title, left of Close, its caption drawn on the title's colour.
    const juce::Rectangle<int> help = BoundsOf("MidiPanel_RoutingHelp");
    const juce::Rectangle<int> title = BoundsOf("MidiPanel_Title");
    EXPECT_TRUE(title.contains(help)) << help.toString() << " in " << title.toString();
    EXPECT_FALSE(help.intersects(BoundsOf("MidiPanel_Close")));
    const juce::Image panel = Editor();
    EXPECT_TRUE(NearColour(panel.getPixelAt(help.getX() + 2, help.getY() + 2), Colour("BG_TITLEBAR"), 8));
    int ink = 0;
    for (int x = help.getX(); x < help.getRight(); ++x)
        ink += NearColour(panel.getPixelAt(x, help.getCentreY()), Colour("INK_LABEL"), 60) ? 1 : 0;
    EXPECT_GT(ink, 4) << "its caption";

    ProductLayoutSupport::ClickWith(*Find("MidiPanel_RoutingHelp"), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return Find("Tutorial_Main")->isVisible(); }));
    EXPECT_EQ(Find("Tutorial_Title")->GetText(), "Unknown Host");
    EXPECT_TRUE(Find("tuto_TextBox")->isVisible());
    EXPECT_EQ(Steps(), "1/2");
    EXPECT_TRUE(Find("tuto_TextBox_Next")->isVisible());
    EXPECT_TRUE(Find("tuto_TextBox_Close")->isVisible());
    // The text scrolls up and down only, laid out beside the bar: no word under it.
    auto* viewport = dynamic_cast<JuceKelvoraLib::ZoomableComponent*>(Find("Tuto Text Viewport"));
    ASSERT_NE(viewport, nullptr);
    juce::Viewport& view = viewport->GetViewport();
    EXPECT_FALSE(view.getHorizontalScrollBar().isVisible());
    EXPECT_LE(Find("Tutorial_TextDisplay")->getWidth(), view.getWidth() - view.getScrollBarThickness());
    // The step over the darkened editor: the panel keeps its colour, the editor beside it not.
    const juce::Image shot = Editor();
    EXPECT_TRUE(NearColour(shot.getPixelAt(Background().x, Background().y), Darkened(Colour("BG_EDITOR")), 1));
    const juce::Point<int> inPanel = BoundsOf("Tutorial_Main").getTopLeft() + juce::Point<int>(4, 4);
    EXPECT_TRUE(NearColour(shot.getPixelAt(inPanel.x, inPanel.y), Colour("BG_TITLEBAR")));
    // The second step points at the keyboard: it shows as it does outside the tutorial.
    PressNext();
    EXPECT_EQ(Steps(), "2/2");
    // The last step shows one key that closes: Next, reading "Close".
    EXPECT_EQ(Find("tuto_TextBox_Next")->GetText(), "Close");
    EXPECT_TRUE(Find("tuto_TextBox_Next")->isVisible());
    EXPECT_FALSE(Find("tuto_TextBox_Close")->isVisible());
    const juce::Point<int> key = BoundsOf("Keyboard").getCentre();
    EXPECT_FALSE(NearColour(Editor().getPixelAt(key.x, key.y), Darkened(panel.getPixelAt(key.x, key.y)), 2));
    PressNext();
    EXPECT_EQ(mAction->GetCurrentTutorialIdx(), -1);

    // In Ardour the list offers Ardour's routing help in place of the general one.
    const float ardour = 8.0f / 46.0f;
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("PluginHostType"), WrapperLib::ParamValue(ardour));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return mAction->GetHelpTutoName() == "Ardour"; }));
    OpenTutorials();
    ASSERT_TRUE(TestWaits::PumpUntil([&] {
        const std::vector<std::string> texts = ListTexts();
        return texts.size() == 4u && texts[3] == "Ardour";
    })) << testing::PrintToString(ListTexts());
}
} // namespace
} // namespace ProductTutorialTourTest
#endif
