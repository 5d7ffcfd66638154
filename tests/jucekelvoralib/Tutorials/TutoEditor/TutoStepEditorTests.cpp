/*
 * Drives the step editor's buttons and checks the controller's current step, its XML node and the
 * preset files. A click is only posted by triggerClick, so Pump has to run before its effect can
 * be checked. The handler then changes the controller, which notifies the editor as its observer,
 * and the editor refreshes its fields and rows. Tests that capture presets load three steps and
 * call CaptureOnThirdStep before they press the button.
 */
#include "TutoEditorTestSupport.h"

#include "Waits.h"

#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/SubstepComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoStepEditor.h"

#include <filesystem>

namespace TutoEditorTest
{
namespace
{
using JuceKelvoraLib::TutoEditor::DictionaryFinder;
using JuceKelvoraLib::TutoEditor::SubstepComponent;
using JuceKelvoraLib::TutoEditor::TutoStepEditor;
using Rect = juce::Rectangle<int>;
namespace fs = std::filesystem;

// Step indices count from 0, so the third step gives "Step2". The leading slash lets the path be
// appended directly to the user's presets folder.
const std::string kRelative = "/Vexo V/Tutorials/Intro_Step2";

class TutoStepEditorTest : public EditorTest
{
protected:
    void Open(const std::vector<std::pair<std::string, std::string>>& tutorials, const DictionaryFinder& find = {})
    {
        // The default argument is an empty function, and calling one throws
        // std::bad_function_call. BuildEditor's own default is used in its place, which answers
        // every name with an empty path.
        if (find)
            BuildEditor(tutorials, find);
        else
            BuildEditor(tutorials);
        // As the window registers it: before every other view.
        mController->RemoveObserver(&mFirst);
        mController->RemoveObserver(&mSecond);
        mEditor = std::make_unique<TutoStepEditor>(mController.get());
        mController->AddObserver(mEditor.get());
        mEditor->setSize(600, 600);
        // No load has notified the observers yet, so the first fill of the fields is requested
        // here.
        mEditor->Update();
    }
    void TearDown() override
    {
        // The editor was built on a raw pointer to the controller, so it has to go before the base
        // class destroys the controller.
        mEditor.reset();
        EditorTest::TearDown();
    }
    // Handles the click the toolkit posted.
    static void Pump() { ASSERT_TRUE(TestWaits::PumpQueued()); }

    // The fixture dictionary: this, is, word, bird.
    DictionaryFinder FixtureDictionary()
    {
        // In a Hunspell affix file TRY lists the letters to try when building suggestions; the
        // first line of the word file below gives the number of words.
        CoreTest::WriteFile(mDir.File("fixture.aff"), "SET UTF-8\nTRY esiarntolcdugmphbyfvkwzESIARNTOLCDUGMPHBYFVKWZ'\n");
        CoreTest::WriteFile(mDir.File("fixture.dic"), "4\nthis\nis\nword\nbird\n");
        const std::string folder = mDir.Path();
        return [folder](const std::string& name) -> std::string {
            // The length is tested first because size() - 4 would wrap round for a shorter name
            // and compare would then throw std::out_of_range.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".aff") == 0)
                return folder + "/fixture.aff";
            if (name == JuceKelvoraLib::TutoEditor::kSpellDictionary)
                return folder + "/fixture.dic";
            return "";
        };
    }
    // Adds a text row, types the text into it, runs the check and returns the lines shown, which
    // must equal the controller's warnings. A step must be loaded: without one no row is added and
    // back() would read an empty list. Rows from earlier calls remain.
    std::vector<std::string> SpellLines(const std::string& text)
    {
        mEditor->GetAddTextButton().triggerClick();
        Pump();
        mEditor->GetRows().back()->GetEditor().setText(text, false);
        mEditor->GetCheckSpellButton().triggerClick();
        Pump();
        std::vector<std::string> lines;
        for (juce::Component* label : mEditor->GetWarningList().getChildren())
            lines.push_back(dynamic_cast<juce::Label*>(label)->getText().toStdString());
        EXPECT_EQ(lines, mController->GetSpellWarnings());
        return lines;
    }
    // Answers "none" for a missing attribute, so that it can be told from an empty one.
    std::string PresetAttribute()
    {
        const XmlTools::Attribute* preset = mController->GetCurrentStep()->node->first_attribute("preset");
        return preset == nullptr ? "none" : std::string(preset->value(), preset->value_size());
    }
    // Counts repeated attributes too, because first_attribute alone would not reveal a second
    // capture that added another "preset" beside the old one.
    int PresetAttributes()
    {
        int count = 0;
        for (const XmlTools::Attribute* a = mController->GetCurrentStep()->node->first_attribute("preset"); a != nullptr;
             a = a->next_attribute("preset"))
            ++count;
        return count;
    }
    // Prepares a capture but does not make one: it gives the manager an existing temporary folder
    // and selects index 2. At least three steps must be loaded.
    void CaptureOnThirdStep()
    {
        mManager.mTempFolder = mDir.File("tmp");
        fs::create_directories(mManager.mTempFolder);
        mController->SelectStep(2);
    }

    std::unique_ptr<TutoStepEditor> mEditor;
};

TEST_F(TutoStepEditorTest, WithNothingLoadedTheFieldsAreEmptyAndTheButtonsSitAtTheBottom)
{
    Open({});
    EXPECT_EQ(mEditor->GetTitleLabel().getText(), "Step 1 title ");
    EXPECT_EQ(mEditor->GetTitleEditor().getText(), "");
    EXPECT_EQ(mEditor->GetPresetLabel().getText(), "");
    EXPECT_EQ(mEditor->GetAddTextButton().getBounds(), Rect(0, 570, 100, 30));
    EXPECT_EQ(mEditor->GetComponentSelectionButton().getBounds(), Rect(400, 570, 100, 30));
    EXPECT_EQ(mEditor->GetZonesSelectionButton().getBounds(), Rect(500, 570, 100, 30));
    EXPECT_EQ(mEditor->GetSubstepList().getHeight(), 0);
    EXPECT_EQ(mEditor->GetWarningViewport().getY(), mEditor->GetSubstepViewport().getBottom() + 10 + 20);

    // There is no current step to take the text, so the click must leave the list without a row.
    mEditor->GetAddTextButton().triggerClick();
    Pump();
    EXPECT_TRUE(mEditor->GetRows().empty());
}

TEST_F(TutoStepEditorTest, ATitleLosesItsLineBreaksInTheEditorTheStepAndTheFile)
{
    Open({{"Intro", Screen("a&#13;&#10;b") + Screen("B")}});
    Load("Intro");
    EXPECT_EQ(mEditor->GetTitleEditor().getText(), "ab");
    // Loading is enough to strip the breaks from the step itself, not just from the field, so the
    // save below writes "ab" though nobody typed.
    EXPECT_EQ(CurrentTitle(), "ab");
    ASSERT_TRUE(mController->SaveTutorial());
    EXPECT_EQ(DocumentTitles(), (std::vector<std::string>{"ab", "B"}));
    mController->SelectStep(1);
    EXPECT_EQ(mEditor->GetTitleLabel().getText(), "Step 2 title ");
}

TEST_F(TutoStepEditorTest, AddTextAppendsAHeaderSubstepWithItsRow)
{
    Open({{"Intro", Screen("A")}});
    Load("Intro");
    mEditor->GetAddTextButton().triggerClick();
    Pump();
    ASSERT_EQ(mController->GetCurrentStep()->substeps.size(), 1u);
    EXPECT_EQ(mController->GetCurrentStep()->substeps[0].text, "");
    EXPECT_EQ(mController->GetCurrentStep()->substeps[0].style, 1);
    ASSERT_EQ(mEditor->GetRows().size(), 1u);
    EXPECT_EQ(mEditor->GetSubstepList().getHeight(), 65);
}

TEST_F(TutoStepEditorTest, SelectionButtonsFlipPickingAndCarryTheOverlaysZones)
{
    Open({{"Intro", Screen("A")}});
    Load("Intro");
    mEditor->GetComponentSelectionButton().triggerClick();
    Pump();
    EXPECT_TRUE(mController->IsComponentSelection());

    mEditor->GetZonesSelectionButton().triggerClick();
    Pump();
    EXPECT_TRUE(mZones->isVisible());
    EXPECT_EQ(mEditor->GetZonesSelectionButton().getButtonText(), "Save Zones");
    // The first click opened the overlay; these zones stand for what the user draws before the
    // second click stores them in the step.
    juce::RectangleList<int> drawn;
    drawn.addWithoutMerging({10, 20, 30, 40});
    mZones->SetZones(drawn);
    mEditor->GetZonesSelectionButton().triggerClick();
    Pump();
    EXPECT_FALSE(mZones->isVisible());
    EXPECT_EQ(mEditor->GetZonesSelectionButton().getButtonText(), "Zones Selection");
    ASSERT_EQ(mController->GetCurrentStep()->zones.getNumRectangles(), 1);
    EXPECT_EQ(mController->GetCurrentStep()->zones.getRectangle(0), Rect(10, 20, 30, 40));
}

TEST_F(TutoStepEditorTest, ThePresetCaptureMovesTheFileAndNamesItInTheStep)
{
    Open({{"Intro", Screen("A") + Screen("B") + Screen("C")}});
    Load("Intro");
    CaptureOnThirdStep();
    const std::string destination = JuceKelvoraLib::GetUserPresetsFolder() + kRelative;
    // The folder must be missing at first, so that the capture is seen to create it.
    ASSERT_FALSE(fs::exists(fs::path(destination).parent_path()));
    // The second round captures the same step again: the file is replaced under the same name and
    // the attribute is rewritten, not added twice.
    for (int round = 1; round <= 2; ++round)
    {
        mEditor->GetSavePresetButton().triggerClick();
        Pump();
        EXPECT_EQ(CoreTest::ReadFile(destination), "preset " + std::to_string(round));
        EXPECT_EQ(mController->GetCurrentStep()->preset, kRelative);
        EXPECT_EQ(PresetAttribute(), kRelative);
        EXPECT_EQ(PresetAttributes(), 1);
    }
    EXPECT_EQ(mEditor->GetPresetLabel().getText().toStdString(), "Preload preset: " + kRelative);
    // An empty folder shows that the capture was moved and not left behind as a copy.
    EXPECT_TRUE(fs::is_empty(mManager.mTempFolder));
}

TEST_F(TutoStepEditorTest, ACaptureAcrossFileSystemsCopiesAndAFailureChangesNothing)
{
    Open({{"Intro", Screen("A") + Screen("B") + Screen("C")}});
    Load("Intro");
    CaptureOnThirdStep();
    const std::string destination = JuceKelvoraLib::GetUserPresetsFolder() + kRelative;
    // Fails as a rename between two file systems does, but lets renames within one folder through,
    // so a copy placed beside the destination can still be renamed into place.
    mEditor->SetFileRenamer([](const fs::path& from, const fs::path& to, std::error_code& error) {
        if (from.parent_path() != to.parent_path())
            error = std::make_error_code(std::errc::cross_device_link);
        else
            fs::rename(from, to, error);
    });
    mEditor->GetSavePresetButton().triggerClick();
    Pump();
    EXPECT_EQ(CoreTest::ReadFile(destination), "preset 1");
    EXPECT_EQ(PresetAttribute(), kRelative);

    // Another step and another error: permission_denied is not a crossing of file systems, so the
    // capture has to fail. The step then gets no preset, and the third step's file keeps its
    // contents.
    mController->SelectStep(1);
    mEditor->SetFileRenamer([](const fs::path&, const fs::path&, std::error_code& error) {
        error = std::make_error_code(std::errc::permission_denied);
    });
    mEditor->GetSavePresetButton().triggerClick();
    Pump();
    EXPECT_EQ(mEditor->GetPresetLabel().getText().toStdString().rfind(TutoStepEditor::kCaptureFailed, 0), 0u);
    EXPECT_EQ(mController->GetCurrentStep()->preset, "");
    EXPECT_EQ(PresetAttribute(), "none");
    EXPECT_EQ(CoreTest::ReadFile(destination), "preset 1");
    EXPECT_FALSE(fs::is_empty(mManager.mTempFolder)) << "the capture stays where it was written";
}

// Captures are named by step position; once steps are reordered, a capture must not overwrite
// the preset another step still names.
TEST_F(TutoStepEditorTest, ACaptureAfterAReorderLeavesTheOtherStepsPreset)
{
    Open({{"Intro", Screen("A") + Screen("B") + Screen("C")}});
    Load("Intro");
    CaptureOnThirdStep();
    mEditor->GetSavePresetButton().triggerClick();
    Pump();
    const std::string first = mController->GetCurrentStep()->preset;
    ASSERT_EQ(first, kRelative);
    mController->MoveStepUp(); // C is now the second step, B the third
    // Index 2 is B now. A name made from that position alone would again be Intro_Step2, which C
    // still refers to.
    mController->SelectStep(2);
    mEditor->GetSavePresetButton().triggerClick();
    Pump();
    const std::string second = mController->GetCurrentStep()->preset;
    EXPECT_NE(second, first);
    const std::string folder = JuceKelvoraLib::GetUserPresetsFolder();
    EXPECT_EQ(CoreTest::ReadFile(folder + first), "preset 1") << "C keeps its sound";
    EXPECT_EQ(CoreTest::ReadFile(folder + second), "preset 2");
}

TEST_F(TutoStepEditorTest, TheSpellCheckReportsEachRejectedWordWithoutItsLastMark)
{
    Open({{"Intro", Screen("A")}}, FixtureDictionary());
    Load("Intro");
    ASSERT_NE(mController->GetSpellChecker(), nullptr);
    EXPECT_EQ(SpellLines("this wrod, is brid!"), (std::vector<std::string>{"wrod -> word ", "brid -> bird "}));
    // The old text would be checked again and report wrod and brid as well, so it is removed. The
    // step is changed directly here, hence the notification that makes the editor rebuild its
    // rows.
    mController->GetCurrentStep()->substeps.clear();
    mController->NotifyObservers();
    // Just the last mark is cut, so "x?!" is checked as "x?". The suggestions depend on Hunspell,
    // which is why only the start of the line is compared.
    const std::vector<std::string> marks = SpellLines("x?!");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].rfind("x? -> ", 0), 0u) << marks[0];
}

TEST_F(TutoStepEditorTest, TheSystemDictionarySuggestsTheWord)
{
    if (!fs::exists("/usr/share/hunspell/en_US.aff"))
        GTEST_SKIP() << "the system's English dictionaries (hunspell-en-us) are not installed";
    Open({{"Intro", Screen("A")}}, [](const std::string& name) -> std::string {
        if (name == JuceKelvoraLib::TutoEditor::kSpellAffix)
            return "/usr/share/hunspell/en_US.aff";
        if (name == JuceKelvoraLib::TutoEditor::kSpellDictionary)
            return "/usr/share/hunspell/en_US.dic";
        return "";
    });
    Load("Intro");
    const std::vector<std::string> lines = SpellLines("wrod,");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("wrod -> ", 0), 0u);
    // The spaces on both sides make this match a whole suggestion and not the end of a longer word
    // such as "sword".
    EXPECT_NE(lines[0].find(" word "), std::string::npos) << lines[0];
}

TEST_F(TutoStepEditorTest, WithoutACheckerTheWarningsAreEmptied)
{
    Open({{"Intro", Screen("A")}});
    Load("Intro");
    // A leftover warning is planted first, because an empty list afterwards would otherwise not
    // show that the check clears it.
    mController->GetSpellWarnings().push_back("old -> ");
    EXPECT_TRUE(SpellLines("wrod").empty());
}
} // namespace
} // namespace TutoEditorTest
