// The Utilities page's controls, its layout, and what its buttons start.

#include "jucekelvoralib/src/sounddesign/Views/TabUtils.h"

#include "jucekelvoralib/src/sounddesign/Views/StatusBoundary.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// The host product's own entry: a pack of its multis names its parameters by part.
constexpr int32_t kUtilsHostMulti = 60;

// The text serves twice: as the item shown in the operator box and as the key by which
// StartParameterFlow() finds the comparison.
struct SUtilsOperator
{
    const char* mText;
    ParameterComparison mComparison;
};

// The position in this table gives the item id, 1 to 6. The two Set items use the fixed ids 7 and
// 8, so a seventh entry here would need those moved up, as ids in a combo box must be unique.
constexpr SUtilsOperator kGetOperators[] = {{"==", kEqual},        {">=", kGreaterOrEqual}, {"<=", kLessOrEqual},
                                       {">", kGreater},       {"<", kLess},            {"!=", kNotEqual}};

bool IsSetOperator(const juce::String& text)
{
    // Has to match the texts of the two Set items added in the constructor; a renamed item would
    // be treated as a Get operator.
    return text == "=" || text == "New";
}

// The part of the row from x, width wide, clipped to the row.
juce::Rectangle<int> UtilsCell(const juce::Rectangle<int>& row, int x, int width)
{
    // In a row 500 wide, a cell of 50 that starts at 480 is cut to 20, and one that starts past
    // the end comes back empty.
    return juce::Rectangle<int>(x, row.getY(), width, row.getHeight()).getIntersection(row);
}
} // namespace

TabUtils::TabUtils(SoundDesignerModeController& controller)
    : juce::Component("Utilities"), mController(controller), mParameterEditor(controller, "Parameters")
{
    mParameterEditor.mParameterListIndex = 0;
    mController.AddObserver(this);

    mAffixLabel.setText("Add/Remove affix", juce::dontSendNotification);
    mFormatNameLabel.setText("Format Name", juce::dontSendNotification);
    mParameterLabel.setText("Get/Set Parameter", juce::dontSendNotification);
    mInstrumentLabel.setText("Set Instrument ID", juce::dontSendNotification);

    mAffixPositionBox.addItem("Prefix", 1);
    mAffixPositionBox.addItem("Suffix", 2);
    mAffixActionBox.addItem("Add", 1);
    mAffixActionBox.addItem("Remove", 2);
    for (juce::ComboBox* box : {&mAffixPositionBox, &mAffixActionBox})
    {
        box->setJustificationType(juce::Justification::centred);
        box->setSelectedId(1, juce::dontSendNotification);
    }

    mOperatorBox.addSectionHeading("Get");
    int id = 1;
    for (const SUtilsOperator& op : kGetOperators)
        mOperatorBox.addItem(op.mText, id++);
    mOperatorBox.addSeparator();
    mOperatorBox.addSectionHeading("Set");
    mOperatorBox.addItem("=", 7);
    mOperatorBox.addItem("New", 8);
    mOperatorBox.setJustificationType(juce::Justification::centred);
    // Sent asynchronously on purpose of order: the page becomes the box's listener only at the end
    // of this constructor, and the message arrives after that, so comboBoxChanged() sets the first
    // caption of the button.
    mOperatorBox.setSelectedId(1, juce::sendNotificationAsync);
    // Applies the Get limits straight away, to match the "==" item selected above.
    mValueEditor.setInputRestrictions(kValueLength, kValueCharacters);

    mInstrumentBox.setTextWhenNothingSelected("Instrument");
    // The id is the index plus one because JUCE reserves 0 for no selection. Entries without a
    // name are skipped but still use up their id, so index 5 is id 6 whatever was left out before
    // it, and SetInstrument() can simply subtract one.
    for (int index = 0; index < kOfferedInstruments; ++index)
    {
        const std::string name = GetInstrumentName(static_cast<InstrumentId>(index));
        if (!name.empty())
            mInstrumentBox.addItem(juce::String(name), index + 1);
    }
    mInstrumentBox.setJustificationType(juce::Justification::centred);
    mInstrumentBox.setSelectedId(1, juce::dontSendNotification);

    for (juce::TextButton* button : AllButtons())
    {
        button->setLookAndFeel(&mLookAndFeel);
        button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(kGreenButtonColour));
    }
    // These two come after the loop, which would otherwise paint them green again.
    mResetResultListButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kOrangeButtonColour));
    mCheckButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kCheckButtonColour));

    for (juce::Component* shown : std::initializer_list<juce::Component*>{
             &mAffixLabel, &mAffixEditor, &mAffixPositionBox, &mAffixActionBox, &mAffixButton, &mFormatNameLabel,
             &mFormatNameButton, &mCheckButton, &mParameterLabel, &mParameterEditor, &mOperatorBox, &mValueEditor,
             &mGetSetButton, &mResetResultListButton, &mInstrumentLabel, &mInstrumentBox, &mSetInstrumentButton,
             &mResetMacrosButton})
        addAndMakeVisible(*shown);
    for (juce::TextButton* button : {&mAffixButton, &mFormatNameButton, &mCheckButton, &mGetSetButton,
                                     &mResetResultListButton, &mSetInstrumentButton, &mResetMacrosButton})
        button->addListener(this);
    mOperatorBox.addListener(this);
}

// The constructor and the destructor both walk this list, so every button that is given the
// look-and-feel also gives it back. A new button goes in here, and the array size in the return
// type grows with it.
std::array<juce::TextButton*, 9> TabUtils::AllButtons()
{
    return {&mAffixButton,        &mFormatNameButton,  &mGetSetButton,          &mSetInstrumentButton, &mResetMacrosButton,
            &mConvertToMultiButton, &mDuplicateFxButton, &mResetResultListButton, &mCheckButton};
}

TabUtils::~TabUtils()
{
    mController.RemoveObserver(this);
    for (juce::TextButton* button : AllButtons())
        button->setLookAndFeel(nullptr);
}

void TabUtils::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
    // An eighth of the height is four rows of resized(), each a 32nd. At 640 high the line lies at
    // 80, where the instrument row begins.
    const int lineY = getHeight() / 8;
    g.setColour(juce::Colours::white);
    g.drawLine(0.0f, static_cast<float>(lineY), static_cast<float>(getWidth()), static_cast<float>(lineY),
               static_cast<float>(mLineThickness));
}

// Each row is cut from the top of what is left, so the order of the blocks below is the order on
// screen, and moving one moves everything after it. At width 1000, c5 is 200, c10 is 100 and boxX
// is 500, and the affix row fills the width exactly: 200, 300, 200, 200 and 100.
void TabUtils::resized()
{
    const int w = getWidth();
    const int rowH = getHeight() / 32;
    const int c5 = w / 5;
    const int c10 = w / 10;
    const int boxX = 2 * c5 + c10;
    juce::Rectangle<int> area = getLocalBounds();
    auto nextRow = [&](int height) { return area.removeFromTop(height); };
    auto gap = [&] { area.removeFromTop(rowH); };

    juce::Rectangle<int> row = nextRow(rowH);
    mAffixLabel.setBounds(row.removeFromLeft(c5));
    mAffixEditor.setBounds(row.removeFromLeft(c5 + c10));
    mAffixPositionBox.setBounds(row.removeFromLeft(c5));
    mAffixActionBox.setBounds(row.removeFromLeft(c5));
    mAffixButton.setBounds(row.removeFromLeft(c10));
    gap();

    row = nextRow(rowH);
    mFormatNameLabel.setBounds(UtilsCell(row, 0, c5));
    mFormatNameButton.setBounds(UtilsCell(row, boxX, c10));
    gap();

    row = nextRow(rowH);
    mInstrumentLabel.setBounds(UtilsCell(row, 0, c5));
    mInstrumentBox.setBounds(UtilsCell(row, boxX, 2 * c5));
    mSetInstrumentButton.setBounds(UtilsCell(row, boxX + 2 * c5, c10));
    gap();

    row = nextRow(rowH);
    mConvertToMultiButton.setBounds(UtilsCell(row, 10, w / 4));
    mResetMacrosButton.setBounds(UtilsCell(row, w / 2, w / 4));
    gap();

    // Taller than the other rows by twice the line thickness, which also pushes the rows below it
    // down.
    mParameterLabel.setBounds(nextRow(rowH + 2 * mLineThickness));

    row = nextRow(rowH);
    mCheckButton.setBounds(row.removeFromLeft(c10));
    mParameterEditor.setBounds(row.removeFromLeft(c5));
    mOperatorBox.setBounds(row.removeFromLeft(c5));
    mValueEditor.setBounds(row.removeFromLeft(c5));
    mGetSetButton.setBounds(row.removeFromLeft(c10));
    mResetResultListButton.setBounds(row.removeFromLeft(c10));
    gap();

    row = nextRow(rowH);
    mBasePresetLabel.setBounds(UtilsCell(row, 0, c5));
    mBasePresetBox.setBounds(UtilsCell(row, c5, c5 + c10));
    mDuplicateFxButton.setBounds(UtilsCell(row, boxX, c10));
}

// Get compares against a number, so typing is held to a limited length and character set. Set
// passes the value on as text, and a length of 0 with an empty character list lifts both limits in
// JUCE. The caption and the limits change together, so the button always names what a click will
// do.
void TabUtils::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &mOperatorBox)
        return;
    const bool set = IsSetOperator(mOperatorBox.getText());
    mGetSetButton.setButtonText(set ? "SET" : "GET");
    if (set)
        mValueEditor.setInputRestrictions(0, {});
    else
        mValueEditor.setInputRestrictions(kValueLength, kValueCharacters);
}

// True means that the click is over and the caller must not start its job. Callers ask this before
// they gather inputs, so that a refused click does not do that work.
bool TabUtils::RefusedForTask()
{
    // A running or ending task refuses the job (with its busy status) before anything is read.
    if (mController.GetTaskState() == SoundDesignerModeController::kTaskIdle)
        return false;
    mController.RunJob({});
    return true;
}

void TabUtils::buttonClicked(juce::Button* button)
{
    GuardWithStatus(mController, *this, "buttonClicked", [&] {
        if (button == &mAffixButton)
        {
            // Each flag is true for id 1, Prefix or Add, and false for id 2, Suffix or Remove. The
            // test against 2 also makes an empty selection, id 0, count as Prefix and Add.
            if (!RefusedForTask())
                mController.RunJob(AddOrRemoveAffix(mController, TakeBulkInputs(mController, false),
                                                    mAffixEditor.getText().toStdString(),
                                                    mAffixPositionBox.getSelectedId() != 2,
                                                    mAffixActionBox.getSelectedId() != 2));
        }
        else if (button == &mFormatNameButton)
        {
            if (!RefusedForTask())
                mController.RunJob(FormatPresetNames(mController, TakeBulkInputs(mController, false)));
        }
        else if (button == &mResetMacrosButton)
            ResetMacros(mController);
        else if (button == &mResetResultListButton)
            ReloadSelectedPack();
        else if (button == &mSetInstrumentButton)
            SetInstrument();
        else if (button == &mCheckButton)
            CheckSameInstrument();
        else if (button == &mGetSetButton)
            StartParameterFlow();
    });
}

void TabUtils::ReloadSelectedPack()
{
    mController.LoadPack(mController.GetSelectedPack());
}

void TabUtils::SetInstrument()
{
    // The item id names the entry: superseded entries share their successor's name.
    const int instrument = mInstrumentBox.getSelectedId() - 1;
    // With nothing selected the id is 0 and the index -1, which is turned away here before it can
    // reach a job.
    if (instrument < 0)
    {
        mController.SetStatus("Choose an instrument", SoundDesignerModeController::kStatusError);
        mController.NotifyStateChanged();
        return;
    }
    if (!RefusedForTask())
        mController.RunJob(SetInstrumentId(mController, TakeBulkInputs(mController, false), instrument));
}

// Reads the three fields first, then reloads the pack, and only then takes the inputs, so the job
// starts from the reloaded pack and not from an earlier result list. Set operators branch off
// before the number check, since their value stays text; Get operators need a number and a known
// comparison.
void TabUtils::StartParameterFlow()
{
    const std::string name = mParameterEditor.GetTextEditor().getText().toStdString();
    const juce::String op = mOperatorBox.getText();
    const std::string value = mValueEditor.getText().toStdString();
    ReloadSelectedPack();
    if (IsSetOperator(op))
    {
        if (!RefusedForTask())
            mController.RunJob(
                SetParameterOnAllPresets(mController, TakeBulkInputs(mController, false), name, value, op == "New"));
        return;
    }
    // The conversion is tried only on text that IsNumber() accepts. A refused text and a failed
    // conversion both leave the optional empty and end in the same message.
    const std::optional<float> number = IsNumber(value) ? ToParameterValue(value) : std::nullopt;
    if (!number)
    {
        mController.SetStatus("Wrong value", SoundDesignerModeController::kStatusError);
        mController.NotifyStateChanged();
        return;
    }
    // Compares by text with the table that filled the box. The return after the match ends the
    // search, and a text that matches no entry starts nothing.
    for (const SUtilsOperator& known : kGetOperators)
    {
        if (op != known.mText)
            continue;
        if (!RefusedForTask())
            mController.RunJob(FilterPresetsByParameter(mController, TakeBulkInputs(mController, true), name,
                                                        known.mComparison, *number));
        return;
    }
}

// Reads the preset files one after the other, here and not in a job, and stores the verdict in the
// controller. An empty list has nothing to differ and counts as the same instrument.
void TabUtils::CheckSameInstrument()
{
    // The list with each preset's file: the pack's, or the result list's rows.
    SPackSnapshot snapshot = mController.MakePackSnapshot();
    if (snapshot.mResultList)
        ReadResultListPresets(snapshot);
    bool same = true;
    int32_t reference = 0;
    for (size_t i = 0; i < snapshot.mPresets.size(); ++i)
    {
        // An unreadable preset counts as instrument 0.
        PresetData preset;
        // Paths and presets are matched by position. A preset beyond the end of the paths is not
        // read and keeps the values of a fresh PresetData.
        if (i < snapshot.mPaths.size())
            ReadPresetFile(snapshot.mPaths[i], preset, false, false, true);
        const int32_t instrument = preset.mId.mInstrumentIndex;
        // 0 doubles as "no reference yet", so the first other index becomes the reference. With 5,
        // 5 and 7 the reference is 5 from the first preset on.
        if (reference == 0)
            reference = instrument;
        if (instrument != reference)
        {
            // One mismatch settles the answer, so the remaining files are not read.
            same = false;
            break;
        }
    }
    mController.mSameInstrument = same;
    if (same && reference == kUtilsHostMulti)
        mController.mHostMulti = true;
    if (same)
        mController.SetStatus("All presets shared the same instrument", SoundDesignerModeController::kStatusSuccess);
    else
        mController.SetStatus("All presets doesnt share the same instrument", SoundDesignerModeController::kStatusError);
    // The bar shows the verdict at its next ticks, which a notification starts.
    mController.NotifyStateChanged();
}

void TabUtils::OnPresetListChanged()
{
    GuardWithStatus(mController, *this, "OnPresetListChanged", [&] {
        // Emptied before the refill because the ids start again at 1 and would clash with those of
        // the old items. Presets that share a name still get separate ids.
        mBasePresetBox.clear(juce::sendNotificationAsync);
        int id = 1;
        for (const PresetDataId& preset : mController.QueryBankPresets())
            mBasePresetBox.addItem(juce::String(preset.mName), id++);
    });
}
} // namespace JuceKelvoraLib::SoundDesignManager
