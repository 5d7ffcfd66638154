#pragma once

// A step-sequencer grid of rows by steps whose pattern lives in data parameters: one block of
// note lengths (a cell holds the length of the note starting there, 0 for none) and up to two
// blocks of per-step values, native floats rows outer and steps inner. The roll shows and
// edits that pattern with the mouse, draws a playhead per row from the position parameters
// and a per-row track length, and publishes the edited note through its signals.
//
// Parameters are bound by role; "IsRunning", "PositionPointerCurrentStep",
// "PositionPointerInStep" and "SequencerState" are required, "TrackLength" comes with
// "SequencerPolyrhythm".

#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class PianoRoll : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum ERole : size_t
    {
        kIsRunningRole,
        kCurrentStepRole,
        kInStepRole,
        kNotesRole,
        kParam1Role,
        kParam2Role,
        kTrackLengthRole,
        kPolyrhythmRole,
        kOnOffRole,
        kRoleCount
    };

    // What a drag edits, chosen on hover.
    enum EMode : int32_t
    {
        kModeNone,
        kModeResizeStart,
        kModeResizeEnd,
        kModeMove,
        kModeTrackLength,
        kModeParam1,
        kModeParam2
    };

    static constexpr uint32_t kMaxRows = 128;
    static constexpr uint32_t kMaxSteps = 256;

    // Cell (row, step) is element row x steps + step.
    struct StepGrid
    {
        std::vector<float> mValues;
        uint32_t mRows = 0;
        uint32_t mSteps = 0;

        bool Contains(int row, int step) const
        {
            return row >= 0 && step >= 0 && static_cast<uint32_t>(row) < mRows && static_cast<uint32_t>(step) < mSteps;
        }
        float& At(int row, int step) { return mValues[static_cast<size_t>(row) * mSteps + static_cast<size_t>(step)]; }
        float At(int row, int step) const
        {
            return mValues[static_cast<size_t>(row) * mSteps + static_cast<size_t>(step)];
        }
        uint64_t ByteSize() const { return static_cast<uint64_t>(mValues.size()) * sizeof(float); }
    };

    struct SOptions
    {
        // A release selects the note under the press (the slots' target).
        bool mEdit = false;
    };

    // What the layout configures besides the grid's size.
    struct SAttributes
    {
        juce::Colour mBgDark{0xff4c4c4cu};
        juce::Colour mBgLight{0xff545454u};
        juce::Colour mInactive{0xff404040u};
        juce::Colour mLines{0xff404040u};
        juce::Colour mSteps{0xff202020u};
        juce::Colour mEditedNote{0xffffffffu};
        juce::Colour mTrackLength{0xffffffffu};
        juce::Colour mPlayback{0xffff4040u};
        bool mEnableStepEdit = true;
        bool mShowParamInStep = false;
        bool mShowSelectedStep = true;
        bool mShowParam1AsNote = false;
        bool mShowParam2AsVelocity = false;
        bool mColorKeyRows = false;
        float mParam1Default = 0.0f;
        float mParam2Default = 0.0f;
        float mParam1Sensitivity = 0.004f;
        float mParam2Sensitivity = 0.004f;
    };

    // A cell, -1 in both for none.
    struct SCell
    {
        int32_t mRow = -1;
        int32_t mStep = -1;
        bool operator==(const SCell& other) const { return mRow == other.mRow && mStep == other.mStep; }
        bool operator!=(const SCell& other) const { return !(*this == other); }
    };

    static const std::vector<std::string>& RoleNames();
    // The MIDI note name of an index, "C-2" for 0 up to "G8" for 127.
    static std::string NoteName(int index);

    // Throws CException with the layout's text for a configuration it cannot show.
    static PianoRoll* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    PianoRoll(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
              const std::vector<uint32_t>& paramIds, const std::vector<std::string>& paramNames, uint32_t rows,
              uint32_t steps, SOptions options);
    ~PianoRoll() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void setVisible(bool visible) override;
    void PaintBackground(juce::Graphics& graphics) override;
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    void OnParamValueChanged(uint32_t paramId) override;

    // Shows the roll and publishes the edited cell.
    void Show();
    void PublishEditedStep();
    // Writes every grid (and the track lengths) whose bytes differ from its parameter's.
    void WriteParameters();
    // False for a cell outside the grid; the note covering it loses its start (with step
    // editing on) and its start values go back to the defaults.
    bool RemoveStepAt(int row, int step);
    // False for a row or length outside the grid; all rows move together without polyrhythm.
    bool SetTrackLength(int row, int length);

    // The text shown in the note starting at the cell, false when the note is not drawn.
    bool StepText(int row, int step, std::string& text, juce::Justification& justification);

    // The slots' effects.
    void SetEditedLength(float fraction);
    void SetEditedValue(size_t role, float value);
    void SetParam1Track(double value, int row);

    SAttributes mAttributes;
    // The real-time keyboard state a hover reads Shift from.
    std::function<juce::ModifierKeys()> mModifiers = [] { return juce::ModifierKeys::getCurrentModifiersRealtime(); };

    uint32_t GetRowCount() const { return mRows; }
    uint32_t GetStepCount() const { return mSteps; }
    const StepGrid& GetNotes() const { return mNotes; }
    const StepGrid& GetParam1() const { return mParam1; }
    const StepGrid& GetParam2() const { return mParam2; }
    const std::vector<float>& GetTrackLengths() const { return mTrackLengths; }
    const std::vector<float>& GetCurrentSteps() const { return mCurrentSteps; }
    const std::vector<float>& GetPositionsInStep() const { return mPositionsInStep; }
    int32_t GetMode() const { return mMode; }
    SCell GetEditedCell() const { return {mEditedRow, mEditedStep}; }
    SCell GetSelected() const { return mSelected; }
    SCell GetHovered() const { return mHovered; }
    float GetCurrentLength() const { return mCurrentLength; }
    bool IsRunning() const { return mRunning; }
    bool IsActive() const { return mActive; }
    bool IsPolyrhythm() const { return mPolyrhythm; }

private:
    bool IsBound(size_t role) const
    {
        return role < mRoleParamIds.size() && mRoleParamIds[role] != DeclarativeUI::kCurrentParamId;
    }
    IParameterController* ControllerOf(size_t role);
    void InitStepGrid(size_t role, StepGrid& grid);
    void CheckRowBlock(size_t role, const std::string& roleName);
    void HandleParamChange(uint32_t paramId);
    // The role's block copied into the floats up to the smaller size; false when nothing changed.
    bool CopyBlock(size_t role, std::vector<float>& into, float lowest, float highest);
    void WriteBlockIfChanged(size_t role, const std::vector<float>& values);
    void WriteTrackLengths();
    void ClearEdit();
    void Emit(DeclarativeUI::Signal<void(double)>* signal, double value);
    void Emit(DeclarativeUI::Signal<void(int)>* signal, int value);
    // The target of the edit slots: the selected note, else the hovered cell.
    SCell SlotTarget() const;

    // The note's length truncated and limited to the row, 0 for no note.
    int LengthAt(int row, int step) const;
    // The start of the note covering the cell, -1 when none does.
    int CoveringStart(int row, int step) const;
    SCell CellAt(float x, float y) const;
    int32_t ChooseMode(const juce::MouseEvent& event, SCell cell, int covering) const;
    int32_t ValueMode() const;
    void DragValue(const juce::MouseEvent& event, size_t role, StepGrid& grid, float& cache, float sensitivity);
    bool ReleaseMove(const juce::MouseEvent& event);
    bool ReleaseResizeEnd();
    bool ReleaseResizeStart();
    bool ReleaseClick(const juce::MouseEvent& event);
    void SetDefaults(int row, int step);
    void FollowSelection(SCell to);

    void DrawStep(juce::Graphics& graphics, const std::string& text, juce::Justification justification, float x,
                  float y, float length, float w, float h, float opacity);

    // An exception from a handler is logged under "gui"; nothing leaves.
    void Guarded(const char* where, FunctionRef call);

    uint32_t mRows;
    uint32_t mSteps;
    SOptions mOptions;
    StepGrid mNotes;
    StepGrid mParam1;
    StepGrid mParam2;
    std::vector<float> mTrackLengths;
    std::vector<float> mCurrentSteps;
    std::vector<float> mPositionsInStep;

    int32_t mEditedRow = -1;
    int32_t mEditedStep = -1;
    int32_t mStepOffset = 0;
    int32_t mRowOffset = 0;
    int32_t mLengthDelta = 0;
    float mLengthAtPress = 0.0f;
    float mCurrentLength = 0.0f;
    SCell mSelected;
    SCell mHovered;
    float mParam1Cache = -1.0f;
    float mParam2Cache = -1.0f;
    int32_t mMode = kModeNone;
    bool mRunning = false;
    bool mActive = true;
    bool mPolyrhythm = false;

    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mNoteOnSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(double)>> mLengthSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(double)>> mParam1Signal;
    std::unique_ptr<DeclarativeUI::Signal<void(double)>> mParam2Signal;
    std::unique_ptr<DeclarativeUI::Signal<void(const std::string&)>> mStepInfoSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mCurrentStepSignal;
};
} // namespace JuceKelvoraLib
