/*
 * Shows and edits the controller's current step: its title, text rows, preloaded preset and zones,
 * plus a spell check of the texts. Update discards the rows and rebuilds them from the model, and
 * resized then places everything, so whatever changes the number of rows or warnings has to end in
 * a layout. Edits go the other way, from the title editor and the buttons into the controller's
 * step, with the clicks run inside the click guard. The warnings are separate from this cycle:
 * they change only when a spell check runs, and Update leaves them alone.
 */
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoStepEditor.h"

#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/SubstepComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoClickGuard.h"
#include "jucekelvoralib/src/Tutorials/TutoZoneSelection.h"

#include <hunspell.hxx>

#include <cmath>
#include <filesystem>
#include <iterator>

namespace JuceKelvoraLib::TutoEditor
{
namespace TutoStepEditorDetail
{
// The marks of which one, at the end of a word, is not part of it.
constexpr const char* kTrailingMarks = "?,;:!+&-;.";

// Removes the breaks without putting a space in their place: "a\r\nb" becomes "ab".
std::string WithoutLineBreaks(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text)
        if (c != '\r' && c != '\n')
            clean += c;
    return clean;
}

// Rounded up, so that a fraction of a pixel does not cut the last letter.
int TextWidth(const juce::Label& label)
{
    return static_cast<int>(std::ceil(label.getFont().getStringWidthFloat(label.getText())));
}
} // namespace TutoStepEditorDetail

TutoStepEditor::TutoStepEditor(TutoEditorController* controller) : mController(controller)
{
    mTitleLabel.setText("Step Title ", juce::dontSendNotification);
    mTitleEditor.setMultiLine(false);
    mTitleEditor.addListener(this);
    mSpellLabel.setText("Spell warnings:", juce::dontSendNotification);

    mAddTextButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kGreen));
    mAddTextButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(kGreen));
    for (juce::TextButton* toggle : {&mComponentSelectionButton, &mZonesSelectionButton})
    {
        toggle->setClickingTogglesState(true);
        toggle->setColour(juce::TextButton::buttonColourId, juce::Colour(kDarkBlue));
    }
    for (juce::TextButton* button : {&mAddTextButton, &mComponentSelectionButton, &mZonesSelectionButton})
        button->setLookAndFeel(&mLookAndFeel);

    // With false the viewport does not own the list, which is a member of this class; the same
    // holds for the warning list.
    mSubstepViewport.setViewedComponent(&mSubstepList, false);
    mSubstepViewport.setScrollBarThickness(5);
    mWarningViewport.setViewedComponent(&mWarningList, false);
    mWarningViewport.setScrollBarThickness(4);
    // Vertical bar only. The warning list is laid out wider than its viewport, so a horizontal bar
    // would otherwise appear.
    mWarningViewport.setScrollBarsShown(true, false);

    for (juce::Component* child :
         std::initializer_list<juce::Component*>{&mTitleLabel, &mTitleEditor, &mPresetLabel, &mSavePresetButton,
                                                 &mSubstepViewport, &mAddTextButton, &mWarningViewport, &mSpellLabel,
                                                 &mComponentSelectionButton, &mZonesSelectionButton,
                                                 &mCheckSpellButton})
        addAndMakeVisible(child);
    for (juce::Button* button : std::initializer_list<juce::Button*>{&mAddTextButton, &mSavePresetButton,
                                                                     &mComponentSelectionButton,
                                                                     &mZonesSelectionButton, &mCheckSpellButton})
        button->addListener(this);
}

TutoStepEditor::~TutoStepEditor()
{
    ClearRows();
    ClearWarnings();
    // The buttons let go of mLookAndFeel before it is destroyed, since JUCE expects no component
    // to refer to a look and feel that is going away.
    for (juce::TextButton* button : {&mAddTextButton, &mComponentSelectionButton, &mZonesSelectionButton})
        button->setLookAndFeel(nullptr);
}

std::vector<SubstepComponent*> TutoStepEditor::GetRows() const
{
    std::vector<SubstepComponent*> rows;
    for (const std::unique_ptr<SubstepComponent>& row : mRows)
        rows.push_back(row.get());
    return rows;
}

// removeAllChildren only detaches the rows; clearing mRows deletes them. Pointers handed out by
// GetRows end here.
void TutoStepEditor::ClearRows()
{
    mSubstepList.removeAllChildren();
    mRows.clear();
}

void TutoStepEditor::ClearWarnings()
{
    mWarningList.removeAllChildren();
    mWarningLabels.clear();
}

// Compares addresses, not contents, so two steps with the same title and texts are still told
// apart. The controller's current step must therefore point into its own list.
int TutoStepEditor::CurrentPosition() const
{
    const TutoStep* current = mController->GetCurrentStep();
    if (current == nullptr)
        return -1;
    const TutoEditorController::StepList& steps = mController->GetSteps();
    int position = 0;
    for (auto step = steps.begin(); step != steps.end(); ++step, ++position)
        if (&*step == current)
            return position;
    return -1;
}

void TutoStepEditor::Update()
{
    ClearRows();
    const TutoStep* step = mController->GetCurrentStep();
    // A copy, so the loop does not depend on the step's own vector while the rows are being built.
    // Without a current step it is empty and no row appears.
    const std::vector<TutoSubstep> substeps = step == nullptr ? std::vector<TutoSubstep>() : step->substeps;
    for (size_t i = 0; i < substeps.size(); ++i)
    {
        auto row = std::make_unique<SubstepComponent>(static_cast<int>(i), mController, getWidth(),
                                                      static_cast<int>(mSubstepHeight));
        mSubstepList.addAndMakeVisible(row.get());
        mRows.push_back(std::move(row));
    }
    const std::string title = step == nullptr ? std::string() : TutoStepEditorDetail::WithoutLineBreaks(step->title);
    // The editor's own change message comes later and only for a changed text: the cleaned
    // title is stored here at once.
    mTitleEditor.setText(juce::String::fromUTF8(title.c_str()), false);
    // The comparison keeps a title that is already clean from being written back at every update.
    if (step != nullptr && mController->IsLoaded() && step->title != title)
        mController->SetStepTitle(*mController->GetCurrentStep(), title.c_str());
    // Places count from 0 and the label from 1: place 2 reads "Step 3 title". Without a step, -1
    // is raised to 0 and the label reads "Step 1 title".
    mTitleLabel.setText("Step " + juce::String(std::max(CurrentPosition(), 0) + 1) + " title ",
                        juce::dontSendNotification);
    // Fetched again because SetStepTitle may have run since the first call.
    step = mController->GetCurrentStep();
    mPresetLabel.setText(step == nullptr || step->preset.empty()
                             ? juce::String()
                             : "Preload preset: " + juce::String::fromUTF8(step->preset.c_str()),
                         juce::dontSendNotification);
    // Last: the title label's width follows its new text.
    resized();
}

void TutoStepEditor::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
}

// Lays the panel out from top to bottom, with t as the top of the rows and v as the height of
// their viewport. At 600 by 600, t is 30 + 2 * 10 = 50 and v is 500 - 20 - 50 - 30 = 400. The
// spell line then starts at 460, the warnings run from 480 to 560, and the bottom buttons start at
// 570. The order matters: v is read back after its viewport is placed, and the title editor and
// spell button use label widths set just before.
void TutoStepEditor::resized()
{
    using TutoStepEditorDetail::TextWidth;
    const int w = getWidth();
    const int h = getHeight();
    const float m = mMargin;
    const float r = mRowHeight;
    const float f = mFieldWidth;
    const float b = mBottomButtonHeight;
    mBottomButtonWidth = static_cast<float>(w / 6);
    const int bw = static_cast<int>(mBottomButtonWidth);
    const float t = r + 2 * m;
    auto at = [](juce::Component& child, double x, double y, double width, double height) {
        child.setBounds(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
    };

    at(mTitleLabel, m, 0, TextWidth(mTitleLabel) + m, r);
    at(mTitleEditor, 2 * m + mTitleLabel.getWidth(), 0, f, r);
    at(mPresetLabel, (w - f) / 2, 0, f, r);
    at(mSavePresetButton, w - f, 0, f, r);
    at(mSubstepViewport, 2 * m, t, w - 3 * m, h * 0.8333333333333334 - 2 * m - t - b);
    const int v = mSubstepViewport.getHeight();
    const float rowStep = mSubstepHeight + mSubstepGap;
    // Each row takes 60 + 5 = 65, so three rows need 195 and the third starts at 130.
    at(mSubstepList, 2 * m, t, w - 4 * m, rowStep * static_cast<float>(mRows.size()));
    for (size_t i = 0; i < mRows.size(); ++i)
        at(*mRows[i], 0, static_cast<float>(i) * rowStep, w - 4 * m, mSubstepHeight);
    at(mSpellLabel, 0, m + t + v, TextWidth(mSpellLabel), 20);
    at(mCheckSpellButton, mSpellLabel.getWidth() + m, m + t + v, mSpellLabel.getWidth(), 20);
    at(mWarningViewport, 0, 20 + m + t + v, w - 2 * m, h - 20 - (t + v) - 2 * m - b);
    at(mWarningList, 0, 20 + t + v + m, w, mWarningLineHeight * static_cast<float>(mWarningLabels.size()));
    for (size_t i = 0; i < mWarningLabels.size(); ++i)
        at(*mWarningLabels[i], 0, static_cast<float>(i) * mWarningLineHeight, w - 4 * m, mWarningLineHeight);
    at(mAddTextButton, 0, h - b, bw, b);
    at(mComponentSelectionButton, w - 2 * bw, h - b, bw, b);
    at(mZonesSelectionButton, w - bw, h - b, bw, b);
}

void TutoStepEditor::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != &mTitleEditor || !mController->IsLoaded())
        return;
    // The raw pointer belongs to a temporary string that lives until SetStepTitle returns, so it
    // is good for this call only.
    if (TutoStep* step = mController->GetCurrentStep())
        mController->SetStepTitle(*step, mTitleEditor.getText().toRawUTF8());
}

void TutoStepEditor::buttonClicked(juce::Button* button)
{
    GuardTutoClick(mPresetLabel, "step editor", [this, button] {
        if (button == &mAddTextButton)
            AddText();
        else if (button == &mComponentSelectionButton)
            mController->SetComponentSelection(!mController->IsComponentSelection());
        else if (button == &mZonesSelectionButton)
            ToggleZones();
        else if (button == &mSavePresetButton)
            CapturePreset();
        else if (button == &mCheckSpellButton)
            CheckSpell();
    });
}

void TutoStepEditor::AddText()
{
    if (mController->IsLoaded())
        if (TutoStep* step = mController->GetCurrentStep())
        {
            step->substeps.push_back({std::string(), 1});
            mController->NotifyObservers();
            mController->RefreshHighlights();
        }
    // Runs even when nothing was added, so the panel shows the model's state after every click.
    Update();
}

void TutoStepEditor::ToggleZones()
{
    TutoZoneSelection* zones = mController->GetZoneSelection();
    // JUCE flips the toggle before it calls the listener, so this is the new state. The first
    // click shows the zones and renames the button; the second hides them and stores them in the
    // step that is current at that moment.
    if (mZonesSelectionButton.getToggleState())
    {
        if (zones != nullptr)
            zones->setVisible(true);
        mZonesSelectionButton.setButtonText("Save Zones");
        return;
    }
    if (zones != nullptr)
    {
        zones->setVisible(false);
        if (TutoStep* step = mController->GetCurrentStep())
            step->zones = zones->GetZones();
    }
    mZonesSelectionButton.setButtonText("Zones Selection");
}

// For a tutorial file "Intro.xml" and the step at place 2, the path ends in
// "/Tutorials/Intro_Step2"; the place counts from 0, unlike the title label. Without a current
// step the place would be -1, which CapturePreset rules out before it calls this.
std::string TutoStepEditor::PresetPathOfCurrentStep() const
{
    const std::string base = "/" + GetInstrumentFullName(kThisInstrumentId) + "/Tutorials/" +
                             std::filesystem::path(mController->GetFilePath()).stem().string() + "_Step" +
                             std::to_string(CurrentPosition());
    // Steps keep their presets when they are reordered: a name another step still uses gets a
    // number, so that this capture never overwrites that step's sound.
    const TutoStep* current = mController->GetCurrentStep();
    const auto takenByAnother = [&](const std::string& path) {
        for (const TutoStep& step : mController->GetSteps())
            if (&step != current && step.preset == path)
                return true;
        return false;
    };
    // The first free name wins: "Intro_Step2", then "Intro_Step2_2", then "Intro_Step2_3". The
    // current step's own preset does not count as taken, so capturing again can reuse its file.
    std::string path = base;
    for (int number = 2; takenByAnother(path); ++number)
        path = base + "_" + std::to_string(number);
    return path;
}

// Writes the edited state to a temporary file, moves that to the step's path, and only then
// records the path in the step and its XML node. A failure before that point leaves the step with
// the preset it had. The failure branches return without calling Update, which would replace their
// message in the preset label.
void TutoStepEditor::CapturePreset()
{
    TutoStep* step = mController->GetCurrentStep();
    // A capture needs a step to preload it.
    if (!mController->IsLoaded() || step == nullptr || mController->GetPresetManager() == nullptr)
        return;
    std::string temporary;
    if (!mController->GetPresetManager()->WriteEditedPresetToTempFile(temporary) || temporary.empty())
    {
        mPresetLabel.setText(juce::String(kCaptureFailed) + "the current state could not be written",
                             juce::dontSendNotification);
        return;
    }
    const std::string relative = PresetPathOfCurrentStep();
    const std::string failure = MovePresetFile(temporary, GetUserPresetsFolder() + relative, mRename);
    if (!failure.empty())
    {
        CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kError, kCaptureFailed + failure);
        mPresetLabel.setText(juce::String(kCaptureFailed) + juce::String::fromUTF8(failure.c_str()),
                             juce::dontSendNotification);
        return;
    }
    step->preset = relative;
    if (step->node != nullptr)
    {
        XmlTools::Document& document = mController->GetDocument();
        // The document allocates the value, because the local string ends with this method while
        // the node lives on. The extra character copies the terminator; the lengths given to the
        // attribute leave it out.
        char* value = document.allocate_string(relative.c_str(), relative.size() + 1);
        if (XmlTools::Attribute* attribute = step->node->first_attribute("preset"))
            attribute->value(value, relative.size());
        else
            step->node->append_attribute(document.allocate_attribute("preset", value, 0, relative.size()));
    }
    Update();
}

void TutoStepEditor::CheckSpell()
{
    // A reference to the controller's own list, so the result outlives this panel's labels. It is
    // cleared even when there is no checker, which also removes the old warnings from view.
    std::vector<std::string>& warnings = mController->GetSpellWarnings();
    warnings.clear();
    if (Hunspell* checker = mController->GetSpellChecker())
        for (const std::unique_ptr<SubstepComponent>& row : mRows)
        {
            // Reads the text in the row editors, not the model's substeps.
            const juce::StringArray words =
                juce::StringArray::fromTokens(row->GetEditor().getText(), " \t\r\n", juce::String());
            for (juce::String word : words)
            {
                if (word.isEmpty())
                    continue;
                // Takes off one mark at most: "Hello," is checked as "Hello", but "Wait..." as
                // "Wait..". A lone "?" becomes empty and is skipped below.
                if (juce::String(TutoStepEditorDetail::kTrailingMarks).containsChar(word.getLastCharacter()))
                    word = word.dropLastCharacters(1);
                const std::string text = word.toStdString();
                if (text.empty() || checker->spell(text))
                    continue;
                // A warning is the word, an arrow and the suggestions separated by spaces; with no
                // suggestions it ends after the arrow.
                std::string line = text + " -> ";
                for (const std::string& suggestion : checker->suggest(text))
                    line += suggestion + " ";
                warnings.push_back(line);
            }
        }
    ClearWarnings();
    for (const std::string& line : warnings)
    {
        auto label = std::make_unique<juce::Label>();
        label->setText(juce::String::fromUTF8(line.c_str()), juce::dontSendNotification);
        // The font height equals the line step used in resized, so five warnings fill 5 * 16 = 80
        // pixels.
        label->setFont(juce::Font(mWarningLineHeight));
        mWarningList.addAndMakeVisible(label.get());
        mWarningLabels.push_back(std::move(label));
    }
    // The new labels have no bounds until this call, which also fits the list's height to their
    // number.
    resized();
    repaint();
}
} // namespace JuceKelvoraLib::TutoEditor
