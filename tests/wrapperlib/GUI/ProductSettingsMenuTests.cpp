// The product's settings menu under the header toolbar's "..." button, answered by a
// scripted presenter: a size, the about panel, a new preset, the save popup and the save of a
// preset the library has no row for.
#include "ProductEditorFixture.h"

#include "PixelChecks.h"
#include "RecordingMenuPresenter.h"
#include "tests/wrapperlib/VST3/StateStreamFakes.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorWindow.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoStepItem.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include <gtest/gtest.h>

#include "basictools/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::BrowserToolbarPreset;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::ISlider;
using ProductLayoutSupport::KnobEvent;

// Plays a user's way through the settings menu: a click on the settings button hands the menu to a
// recording presenter, the test compares the recorded rows, and an answer by item id runs the
// entry. SetUp opens the editor through the base fixture and installs the presenter, which
// OpenMenu and Answer then share, so an Answer belongs after an OpenMenu. The effects are read
// from the controller, the UI builder, the preset manager and files on disk. Many of them arrive
// through the message loop, hence the pumping between an action and its check. The tutorial tests
// also write a marker file and work in the window that the menu opens.
class ProductSettingsMenuTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only; without this check
        // the toolbar would be looked up in an editor that did not open.
        if (HasFatalFailure())
            return;
        mToolbar = dynamic_cast<BrowserToolbarPreset*>(Find("PresetToolbar"));
        ASSERT_NE(mToolbar, nullptr);
        // From here on the menu is recorded instead of shown, so a test neither blocks on a popup
        // nor needs a mouse to answer it.
        mToolbar->SetMenuPresenter(mPresenter);
    }
    // A click on "..." and the scripted answer.
    std::vector<std::string> OpenMenu()
    {
        auto* settings = dynamic_cast<Button*>(Find(BrowserToolbarPreset::kSettingsButtonName));
        EXPECT_NE(settings, nullptr);
        // The function returns a value, so a fatal ASSERT cannot be used here; the expectation
        // records the failure and the empty list keeps the null button from being used.
        if (settings == nullptr)
            return {};
        // Compared as a difference, since a test may open the menu several times with the same
        // presenter.
        const int shown = mPresenter->mShowCount;
        Click(*settings);
        EXPECT_EQ(mPresenter->mShowCount, shown + 1) << "the click opens the menu";
        // The button stays pressed while the menu waits for its answer; Answer checks the other
        // half, that it is released afterwards.
        EXPECT_TRUE(settings->GetToggleState());
        return mPresenter->Rows();
    }
    void Answer(int id)
    {
        // The id is the number at the start of a recorded row, and 0 stands for closing the menu
        // without a choice.
        mPresenter->Choose(id);
        EXPECT_FALSE(mToolbar->GetSettingsButton()->GetToggleState());
    }
    int Number(const std::string& name)
    {
        // Reads a layout constant of the first builder, so expected sizes follow the layout file.
        // An unknown name makes at() throw, which fails the test instead of comparing with a
        // made-up 0.
        return static_cast<int>(mController->GetEditor().GetUIBuilder(0)->GetShared().mConstants.at(name));
    }
    std::string PresetButtonText()
    {
        auto* button = dynamic_cast<Button*>(Find(BrowserToolbarPreset::kPresetButtonName));
        // A missing button gives a text that no test expects, so a wait on the preset's name fails
        // with a readable message and not with a null pointer.
        return button != nullptr ? button->GetText() : "<no preset button>";
    }
    static bool Has(const std::vector<std::string>& rows, const std::string& row)
    {
        // Compares whole rows, indentation and suffix included: "  17 75%" does not match "  17
        // 75% ticked", and "1 Save Preset" does not match its disabled form.
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
    // The tutorial-editor mode's marker file, then the menu's entry that opens its window.
    JuceKelvoraLib::TutoEditor::TutoEditorWindow* OpenTutorialEditor()
    {
        namespace fs = std::filesystem;
        const fs::path marker = fs::path(Resources::Instance()->GetProgramDataPath()) / "Kelvora" / "tutoeditormode.txt";
        fs::create_directories(marker.parent_path());
        // The temporary stream is closed at the end of this statement, so the marker is complete
        // on disk before the menu is opened and its entry looked for.
        std::ofstream(marker) << "1";
        // The blank at the end is part of the entry's text, and the comparison is exact.
        EXPECT_TRUE(Has(OpenMenu(), "13 Open Tuto Editor Window "));
        Answer(13);
        // May be null when the window did not open; the callers assert on it.
        return mToolbar->GetTutoEditorWindow();
    }
    // The shipped tour loaded into the editor through its toolbar's "Load"; false when not listed.
    static bool LoadShippedTour(JuceKelvoraLib::TutoEditor::TutoEditorToolbar& toolbar,
                                const std::shared_ptr<MenuTest::RecordingPresenter>& menu)
    {
        toolbar.SetMenuPresenter(menu);
        toolbar.GetMenuButton().triggerClick();
        // The order matters: triggerClick only queues the click, so the messages have to be pumped
        // before the items are there to count. At least three are needed because the tours are
        // read from the submenu at index 2.
        if (!TestWaits::PumpQueued() || menu->mItems.size() < 3)
            return false;
        // Item ids are looked up by text, as a tour's id depends on the listing; 0 means not
        // found, since a menu uses that value for no choice.
        int basics = 0;
        for (const auto& item : menu->mItems[2].mSubItems)
            if (item.mText == "01_Basics")
                basics = item.mId;
        if (basics == 0)
            return false;
        menu->Choose(basics);
        return true;
    }

    BrowserToolbarPreset* mToolbar = nullptr;
    // Shared with the toolbar, so the test sees what the toolbar showed and answers the same menu.
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
    // Stands in for the real mouse pointer while a test drags a knob.
    ProductLayoutSupport::KnobPointer mPointer;
};

TEST_F(ProductSettingsMenuTest, ANewUsersMenuAndASizeThatStaysTickedAtTheNextOpening)
{
    std::vector<std::string> rows = OpenMenu();
    // A new user has no bank to export and the help has no address: neither is offered; the
    // tutorials are.
    EXPECT_EQ(rows, (std::vector<std::string>{"3 New Preset...", "separator", "1 Save Preset disabled",
                                              "2 Save Preset As...", "4 Import...", "sub Export",
                                              "  5 Export Preset...", "separator", "sub Resize Window",
                                              "  16 Zoom Out (Ctrl + Num-)", "  15 Zoom In (Ctrl + Num+)",
                                              "  17 75%", "  18 90%", "  19 100% ticked", "separator",
                                              "9 Tutorials", "7 About", "separator"}));
    // Id 17 is the 75% row.
    Answer(17);
    JuceKelvoraLib::DeclarativeUI::SmartComponent* root = mController->GetEditor().GetUIBuilder(0)->GetShared().mRootComponent;
    ASSERT_NE(root, nullptr);
    // Multiplied before dividing, so only the last step rounds down: a width of 1002 gives 3006 /
    // 4 = 751, while dividing first would give 750.
    EXPECT_EQ(root->getWidth(), Number("EDITOR_W") * 3 / 4);
    EXPECT_EQ(root->getHeight(), Number("EDITOR_H") * 3 / 4);
    rows = OpenMenu();
    EXPECT_TRUE(Has(rows, "  17 75% ticked"));
    EXPECT_TRUE(Has(rows, "  19 100%"));
    // Closes the second menu without choosing anything, which also checks that the button is
    // released in that case.
    Answer(0);
}

// A size is no sound edit: the preset stays unmodified and the history gets no step; the host
// parameter "GUI Size" holds it, and the next opening of the editor comes back at it.
TEST_F(ProductSettingsMenuTest, AChosenSizeIsNoEditAndTheNextOpeningKeepsIt)
{
    JuceKelvoraLib::IPresetManager& presets = *mController->GetPresetManager();
    JuceKelvoraLib::IPresetManager::IUndoSystem& history = *presets.GetUndoSystem();
    // The two checks below mean something only from an unmodified preset and a known number of
    // history steps.
    ASSERT_FALSE(presets.GetEditedPreset().mModified);
    const uint64_t steps = history.GetNumberOfTransactions();
    OpenMenu();
    Answer(17);
    // Both checks after this expect that nothing happened, so queued work has to run first;
    // otherwise a late edit would go unnoticed.
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_FALSE(presets.GetEditedPreset().mModified) << "a size marks the preset modified";
    EXPECT_EQ(history.GetNumberOfTransactions(), steps) << history.GetTransactionDescription(1);
    // The three sizes spread evenly over the normalised range: 75% is 0, 90% is 0.5 and 100% is 1.
    EXPECT_EQ(mController->getParamNormalized(IdOf("GUI Size")), 0.0);

    CloseEditor();
    mView = mController->createView("editor");
    ASSERT_NE(mView, nullptr);
    // Fetched again after the reopening; the pointers taken from the closed view must not be used
    // any more.
    JuceKelvoraLib::DeclarativeUI::SmartComponent* root = mController->GetEditor().GetUIBuilder(0)->GetShared().mRootComponent;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getWidth(), Number("EDITOR_W") * 3 / 4);
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(0)->GetCurrentResolution(), "75%");

    // A preset that stores no size leaves the chosen one.
    OpenMenu();
    Answer(3);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return PresetButtonText() == "Default"; })) << PresetButtonText();
    CloseEditor();
    // A second reopening, so the size is read from what was kept and not from an editor that
    // simply stayed at it.
    mView = mController->createView("editor");
    ASSERT_NE(mView, nullptr);
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(0)->GetCurrentResolution(), "75%") << "after a preset load";
}

// The size belongs to the machine as well as to the song: a new instance opens at the last
// size chosen here, and a host's state still brings back its own.
TEST_F(ProductSettingsMenuTest, ANewInstanceOpensAtTheLastSizeAndAHostsStateKeepsItsOwn)
{
    StateFakes::MemoryStream saved;
    // Taken before any size is chosen, so the state carries the full size that a new user starts
    // with.
    ASSERT_EQ(mController->getState(&saved), Steinberg::kResultOk);
    OpenMenu();
    Answer(18);
    ASSERT_TRUE(TestWaits::PumpQueued());
    ASSERT_EQ(mController->GetEditor().GetUIBuilder(0)->GetCurrentResolution(), "90%");
    // The wrapper stops the test when the helper fails fatally; a plain call would go on with a
    // plug-in that is only half closed.
    ASSERT_NO_FATAL_FAILURE(ClosePlugIn());

    ASSERT_NO_FATAL_FAILURE(StartPlugIn());
    // Read before the view opens: the new instance already holds the remembered size, 0.5 for the
    // middle one of three, and the editor merely follows it.
    EXPECT_EQ(mController->getParamNormalized(IdOf("GUI Size")), 0.5);
    ASSERT_NO_FATAL_FAILURE(OpenView());
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(0)->GetCurrentResolution(), "90%") << "a new instance";
    JuceKelvoraLib::DeclarativeUI::SmartComponent* root = mController->GetEditor().GetUIBuilder(0)->GetShared().mRootComponent;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getWidth(), Number("EDITOR_W") * 9 / 10);

    // The state is applied with the editor closed, so the size has to reach the next opening
    // through the parameter and not through a live resize.
    CloseEditor();
    StateFakes::MemoryStream atFullSize(saved.Bytes());
    ASSERT_EQ(mController->setState(&atFullSize), Steinberg::kResultOk);
    // The value may land after setState has returned, so it is waited for; opening the view
    // earlier could still show the 90% chosen before.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return mController->getParamNormalized(IdOf("GUI Size")) == 1.0; }))
        << "the song's size: " << mController->getParamNormalized(IdOf("GUI Size"));
    ASSERT_NO_FATAL_FAILURE(OpenView());
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(0)->GetCurrentResolution(), "100%") << "the host's state";
}

TEST_F(ProductSettingsMenuTest, AboutOpensTheAboutPanelAndSaveAsTheSavePopup)
{
    // Found and seen hidden before the menu is used, so its visibility afterwards is the menu
    // entry's doing.
    JuceKelvoraLib::DeclarativeUI::SmartComponent* about = Find("AboutPanel");
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->isVisible());
    OpenMenu();
    Answer(7);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return about->isVisible(); }));
    JuceKelvoraLib::DeclarativeUI::SmartComponent* popup = Find("PresetSavePopup");
    ASSERT_NE(popup, nullptr);
    // The test does not close the about panel in between: the menu has to open and answer with the
    // panel still showing.
    OpenMenu();
    Answer(2);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return popup->isVisible(); }));
}

TEST_F(ProductSettingsMenuTest, NewPresetLoadsTheDefaultPresetAgain)
{
    auto* knob = dynamic_cast<ISlider*>(Find("Knob_Cutoff"));
    ASSERT_NE(knob, nullptr);
    knob->SetPointerPort(&mPointer);
    knob->mouseDown(KnobEvent(*knob, 40.0f, 40.0f, false));
    // Six moves of 10 pixels to the left, from x = 40 down to x = -20, which is also where the
    // release happens. The last positions lie outside the knob, as in a real drag.
    for (float step = 10.0f; step <= 60.0f; step += 10.0f)
        knob->mouseDrag(KnobEvent(*knob, 40.0f - step, 40.0f, true));
    knob->mouseUp(KnobEvent(*knob, -20.0f, 40.0f, true));
    // Taken back at once, so the knob does not keep a pointer to a member of the fixture.
    knob->SetPointerPort(nullptr);
    // The star marks a modified preset. Waiting for it proves that there is an edit to lose before
    // the new preset is asked for.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return PresetButtonText() == "Default*"; })) << PresetButtonText();
    ASSERT_TRUE(Has(OpenMenu(), "3 New Preset..."));
    Answer(3);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return PresetButtonText() == "Default"; })) << PresetButtonText();
}
// A user preset written behind the library's back has no row: the viewer keeps its editors
// closed, and the menu's "Save Preset" reaches the toolbar, which writes the file again.
TEST_F(ProductSettingsMenuTest, SavePresetRewritesTheFileOfAPresetTheLibraryHasNoRowFor)
{
    // The lists must have finished loading first. Otherwise the preset could lack a row just
    // because the library was still being read, or get one from a scan that came after the file.
    ASSERT_TRUE(WaitForTheBrowsersLists());
    JuceKelvoraLib::IPresetManager& manager = *mController->GetPresetManager();
    // A cast to a reference throws on the wrong type, so there is no null to check here, unlike
    // the viewer's pointer cast below.
    auto& browser = dynamic_cast<JuceKelvoraLib::PresetBrowserController&>(manager.GetPresetBrowserController());
    auto* viewer = dynamic_cast<JuceKelvoraLib::PresetInfoViewer*>(Find("Preset Info"));
    ASSERT_NE(viewer, nullptr);
    // A copy of the edited preset with a new identity: the sound data stays valid while name, pack
    // and the factory flag make it a user preset of its own.
    JuceKelvoraLib::PresetData sketch = manager.GetEditedPreset().mPreset;
    sketch.mId.mName = "Loose Sketch";
    sketch.mId.mPack = "Mine";
    sketch.mId.mFactory = false;
    // Writes the file directly, without telling the browser, which is how the preset ends up
    // without a row.
    ASSERT_TRUE(JuceKelvoraLib::SaveToFile(sketch, manager.GetRootFolder(), nullptr, false));
    const std::string path = JuceKelvoraLib::GetPresetPackFolderName(
        sketch.mId, manager.GetRootFolder() + "/" +
                        JuceKelvoraLib::GetInstrumentFullName(
                            static_cast<JuceKelvoraLib::InstrumentId>(sketch.mId.mInstrumentIndex)));
    // The path built above has to be the preset's own file and not its folder, since it is loaded
    // from directly twice below.
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    ASSERT_TRUE(browser.LoadPresetFile(0, path, false));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return PresetButtonText() == "Loose Sketch"; })) << PresetButtonText();
    viewer->UpdateInfo();
    // A single empty key stands for a shown preset without a row; an empty list would mean that
    // nothing is shown.
    ASSERT_EQ(viewer->GetShownInfos().presetKeys, std::vector<std::string>{""}) << "no row";
    EXPECT_FALSE(viewer->IsEditing()) << "no editors without a row to write";

    const auto setCutoff = [&](float value) {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Cutoff"), WrapperLib::ParamValue(value));
    };
    // The value to be found in the file. The later 0.75 differs from it, so reading 0.25 after the
    // second load can only come from the saved file and not from a value left in the controller.
    setCutoff(0.25f);
    ASSERT_TRUE(Has(OpenMenu(), "1 Save Preset"));
    Answer(1);
    // The name without a star: the save has also cleared the modified mark.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return PresetButtonText() == "Loose Sketch"; })) << PresetButtonText();
    setCutoff(0.75f);
    ASSERT_TRUE(browser.LoadPresetFile(0, path, false));
    // The button's text cannot signal the end of this load, because the preset keeps the same
    // name, so the loading flag is waited for.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    EXPECT_NEAR(mController->GetParamValue(IdOf("Cutoff")), 0.25f, 1e-5f) << "the file holds the saved Cutoff";
}

// A tutorial author's session: the marker file switches the editor on.
TEST_F(ProductSettingsMenuTest, TheTutorialEditorEditsTheShippedTourIntoTheUserCopy)
{
    namespace fs = std::filesystem;
    using JuceKelvoraLib::TutoEditor::ContentWindow;
    using JuceKelvoraLib::TutoEditor::TutoEditorToolbar;
    using JuceKelvoraLib::TutoEditor::TutoStepEditor;
    using PixelChecks::NearColour;
    JuceKelvoraLib::TutoEditor::TutoEditorWindow* window = OpenTutorialEditor();
    ASSERT_NE(window, nullptr);
    ContentWindow& content = window->GetContent();
    TutoEditorToolbar& toolbar = content.GetToolbar();
    const int w = content.getWidth();
    const int h = content.getHeight();
    ASSERT_GT(w, 300);
    // The window is divided in thirds: the toolbar spans the left one and the step editor begins
    // where it ends. At a width of 900 both meet at x = 300.
    EXPECT_EQ(toolbar.getBounds(), juce::Rectangle<int>(0, 0, w / 3, 30));
    EXPECT_EQ(content.GetStepEditor().getX(), w / 3);
    const juce::Image shot = content.createComponentSnapshot(content.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(NearColour(shot.getPixelAt(toolbar.GetNameLabel().getX() + 2, 2),
                           juce::Colour(TutoEditorToolbar::kBackgroundColour), 1));
    // Buttons are drawn at nine tenths of their colour's saturation, so the constants are scaled
    // the same way before the comparison.
    EXPECT_TRUE(NearColour(shot.getPixelAt(3, 3), juce::Colour(TutoEditorToolbar::kDarkBlue).withMultipliedSaturation(0.9f), 1));
    EXPECT_TRUE(NearColour(shot.getPixelAt(toolbar.GetSaveButton().getX() + 3, 3),
                           juce::Colour(TutoEditorToolbar::kGreen).withMultipliedSaturation(0.9f), 1));
    // The middle of the left third, below the toolbar. No tour is loaded yet, so the plain
    // background shows there.
    EXPECT_TRUE(NearColour(shot.getPixelAt(w / 6, h / 2), juce::Colour(ContentWindow::kBackgroundColour), 1));

    ASSERT_TRUE(LoadShippedTour(toolbar, std::make_shared<MenuTest::RecordingPresenter>()))
        << "Load lists the shipped tour";
    std::vector<std::string> labels;
    for (JuceKelvoraLib::TutoEditor::TutoStepItem* item : content.GetItems())
        labels.push_back(item->GetNumberLabel().getText().toStdString());
    EXPECT_EQ(labels, (std::vector<std::string>{"Step 1: ", "Step 2: ", "Step 3: ", "Step 4: "}));
    ASSERT_FALSE(content.GetItems().empty());
    JuceKelvoraLib::TutoEditor::TutoStepItem& first = *content.GetItems()[0];
    // The left edge at half height lies clear of the item's labels. Its colour shows that loading
    // a tour selects the first step, which the edits below rely on.
    EXPECT_TRUE(NearColour(first.createComponentSnapshot(first.getLocalBounds(), true, 1.0f).getPixelAt(0, first.getHeight() / 2),
                           juce::Colour(JuceKelvoraLib::TutoEditor::TutoStepItem::kSelectedColour), 1));

    // Switches the next click in the product's editor from operating a control to picking it; the
    // click is queued, so the mode is checked only after pumping.
    content.GetStepEditor().GetComponentSelectionButton().triggerClick();
    ASSERT_TRUE(TestWaits::PumpQueued());
    ASSERT_TRUE(window->GetController().IsComponentSelection());
    JuceKelvoraLib::DeclarativeUI::SmartComponent* cutoff = Find("Knob_Cutoff");
    ASSERT_NE(cutoff, nullptr);
    Click(*cutoff);
    // The list holds the knob alone, so the pick replaced whatever components the shipped step had
    // or found none there.
    EXPECT_EQ(window->GetController().GetCurrentStep()->components, std::vector<std::string>{"Knob_Cutoff"});
    EXPECT_TRUE(cutoff->IsHighlighted());

    const auto* action = window->GetController().GetTutorialAction();
    ASSERT_NE(action, nullptr);
    const std::string shipped = action->GetTutorialsFolder() + "/01_Basics.xml";
    // Read in binary before the save, so the later comparison covers each byte, line ends
    // included.
    std::ifstream shippedFile(shipped, std::ios::binary);
    const std::string shippedBytes((std::istreambuf_iterator<char>(shippedFile)), std::istreambuf_iterator<char>());
    toolbar.GetSaveButton().triggerClick();
    ASSERT_TRUE(TestWaits::PumpQueued());
    // Same file name in the user's folder: the edit goes there, and the shipped tour is expected
    // to stay as it was.
    const std::string copy = action->GetUserTutorialsFolder() + "/01_Basics.xml";
    std::ifstream copyFile(copy, std::ios::binary);
    const std::string copyBytes((std::istreambuf_iterator<char>(copyFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(copyBytes.find("components=\"Knob_Cutoff\""), std::string::npos) << copy;
    std::ifstream again(shipped, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), shippedBytes);
    // Closing destroys the window, so neither it nor the content and toolbar taken from it may be
    // used below. The highlight has to go as well, or the knob would stay marked in the product's
    // editor.
    window->closeButtonPressed();
    EXPECT_EQ(mToolbar->GetTutoEditorWindow(), nullptr);
    EXPECT_FALSE(cutoff->IsHighlighted());
}
// The tutorial editor's "Zones Selection" over the product's editor: the overlay darkens it, a
// drag draws a zone that shows the controls under it, outlined in red, and "Save Zones" keeps it
// in the step being edited.
TEST_F(ProductSettingsMenuTest, ZonesSelectionDrawsAStepsZoneOverTheEditor)
{
    using PixelChecks::NearColour;
    JuceKelvoraLib::TutoEditor::TutoEditorWindow* window = OpenTutorialEditor();
    ASSERT_NE(window, nullptr);
    JuceKelvoraLib::TutoEditor::ContentWindow& content = window->GetContent();
    ASSERT_TRUE(LoadShippedTour(content.GetToolbar(), std::make_shared<MenuTest::RecordingPresenter>()));
    ASSERT_NE(window->GetController().GetCurrentStep(), nullptr);

    JuceKelvoraLib::DeclarativeUI::SmartComponent* root = mController->GetEditor().GetUIBuilder(0)->GetShared().mRootComponent;
    JuceKelvoraLib::DeclarativeUI::SmartComponent* zones = Find("Tutorial_Zones");
    JuceKelvoraLib::DeclarativeUI::SmartComponent* cutoff = Find("Knob_Cutoff");
    ASSERT_TRUE(root != nullptr && zones != nullptr && cutoff != nullptr);
    EXPECT_EQ(zones->getBounds(), root->getLocalBounds()) << "over the whole editor";
    const auto shot = [&] { return root->createComponentSnapshot(root->getLocalBounds(), true, 1.0f); };
    const juce::Image before = shot();
    // A point in the left margin beside the panels, outside the zone drawn later, so it tells
    // whether the overlay darkens the rest of the editor.
    const juce::Point<int> beside(Number("GAP") / 2, Number("PANEL_TOP") + 8);
    // Black with alpha 125 leaves 130 / 255 of each channel: a value of 200 becomes about 102.
    const juce::Colour darkened =
        before.getPixelAt(beside.x, beside.y).overlaidWith(juce::Colours::black.withAlpha(static_cast<juce::uint8>(125)));

    juce::TextButton& toggle = content.GetStepEditor().GetZonesSelectionButton();
    EXPECT_EQ(toggle.getButtonText(), "Zones Selection");
    toggle.triggerClick();
    ASSERT_TRUE(TestWaits::PumpQueued());
    ASSERT_TRUE(zones->isVisible());
    EXPECT_EQ(toggle.getButtonText(), "Save Zones");
    EXPECT_TRUE(NearColour(shot().getPixelAt(beside.x, beside.y), darkened, 2)) << "the editor darkened";

    // A drag around the Cutoff knob, from its lower right to its upper left.
    const juce::Rectangle<int> knob = root->getLocalArea(cutoff, cutoff->getLocalBounds());
    // Four pixels wider on each side, so the outline runs beside the knob and its colour can be
    // sampled without the knob's own pixels.
    const juce::Rectangle<int> zone = knob.expanded(4);
    // Drawn backwards on purpose: start and end have to be put in order, or the zone would have a
    // negative width and height.
    const juce::Point<float> from = zone.getBottomRight().toFloat();
    const juce::Point<float> to = zone.getTopLeft().toFloat();
    zones->mouseDown(ProductLayoutSupport::PressEvent(*zones, from, from));
    // A halfway position makes this a drag with more than one move. Each event keeps the same
    // press point, from which the rectangle is spanned.
    zones->mouseDrag(ProductLayoutSupport::PressEvent(*zones, (from + to) / 2.0f, from));
    zones->mouseDrag(ProductLayoutSupport::PressEvent(*zones, to, from));
    zones->mouseUp(ProductLayoutSupport::PressEvent(*zones, to, from));
    const juce::Image drawn = shot();
    const juce::Point<int> centre = knob.getCentre();
    // Exact equality, unlike the checks with a tolerance: inside the zone the overlay must leave
    // the pixels untouched.
    EXPECT_EQ(drawn.getPixelAt(centre.x, centre.y), before.getPixelAt(centre.x, centre.y)) << "the knob shows through";
    // The middle of the top edge, and below it the middle of the left edge. These are the two
    // sides that meet where the drag ended.
    EXPECT_TRUE(NearColour(drawn.getPixelAt(zone.getCentreX(), zone.getY()), juce::Colour(0xFFFF0000u), 2))
        << drawn.getPixelAt(zone.getCentreX(), zone.getY()).toDisplayString(true);
    EXPECT_TRUE(NearColour(drawn.getPixelAt(zone.getX(), zone.getCentreY()), juce::Colour(0xFFFF0000u), 2));
    EXPECT_TRUE(NearColour(drawn.getPixelAt(beside.x, beside.y), darkened, 2));

    // The same button now ends the mode and stores the zone; until this click the drawing exists
    // on the overlay.
    toggle.triggerClick();
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_FALSE(zones->isVisible());
    EXPECT_EQ(toggle.getButtonText(), "Zones Selection");
    const juce::RectangleList<int>& kept = window->GetController().GetCurrentStep()->zones;
    ASSERT_EQ(kept.getNumRectangles(), 1);
    // The overlay covers the whole root, so its coordinates are the root's, and the stored
    // rectangle can be compared with no offset.
    EXPECT_EQ(kept.getRectangle(0), zone);
    EXPECT_EQ(shot().getPixelAt(beside.x, beside.y), before.getPixelAt(beside.x, beside.y)) << "the editor as it was";
    window->closeButtonPressed();
}

// The tutorial editor stays open while the editor is rebuilt, closed and opened again, and
// while the controller ends: its toolbar goes with the builder it calls still there.
TEST_F(ProductSettingsMenuTest, TheTutorialEditorWindowOpenThroughARebuildAReopeningAndTheEnd)
{
    ASSERT_NE(OpenTutorialEditor(), nullptr);

    // The rebuild replaces the components, so the toolbar pointer from SetUp is stale after this
    // and is looked up again before its next use.
    ASSERT_TRUE(mController->GetEditor().ReloadGui());
    ASSERT_TRUE(TestWaits::PumpQueued());
    mToolbar = dynamic_cast<BrowserToolbarPreset*>(Find("PresetToolbar"));
    ASSERT_NE(mToolbar, nullptr);
    EXPECT_EQ(mToolbar->GetTutoEditorWindow(), nullptr) << "the rebuilt editor starts without it";
    // The old window must not remain registered with the builder; a listener left behind would be
    // called on the next click after its owner had gone.
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(0)->GetGlobalComponentListener(), nullptr);
    // Opened on the toolbar directly this time, so the closing below starts with a window that
    // belongs to the rebuilt editor.
    mToolbar->OpenTutoEditorWindow();
    ASSERT_NE(mToolbar->GetTutoEditorWindow(), nullptr);

    CloseEditor();
    mView = mController->createView("editor");
    ASSERT_NE(mView, nullptr);
    ASSERT_TRUE(TestWaits::PumpQueued());
    // Looked up in the reopened view instead of reusing mToolbar, which was found in the view now
    // closed.
    auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("PresetToolbar"));
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(toolbar->GetTutoEditorWindow(), nullptr) << "reopening the view keeps the window";
    // The fixture's end closes the view and ends the controller with the window open.
}
} // namespace
#endif
