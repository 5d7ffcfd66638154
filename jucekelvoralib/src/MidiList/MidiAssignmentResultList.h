#pragma once

// The editor's list of MIDI controller assignments of the working configuration: one row per
// assigned controller (channel, controller, parameter, two range sliders), a pending row for
// the parameter chosen for learning, absolute or relative from a row's menu, Delete removes
// the selected assignments. MIDI learn is on while the list shows. The header beside it
// shows the column titles.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/widgets/lists/ResultList.h"
#include "jucekelvoralib/src/widgets/lists/ResultListHeader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;
class IParameterController;
class IPresetManager;
class MidiMinMaxSlider;

namespace DeclarativeUI
{
class IParameterControllerGenerator;
}

// How the list draws its range sliders; every attribute is required.
struct SMidiSliderStyle
{
    int32_t mMargin = 0;
    juce::Colour mEmptyColour;
    // Read and kept; the sliders' fill stays transparent.
    juce::Colour mFillColour;
    juce::Colour mBorderColour;
    float mBorderThickness = 0.0f;
    juce::Colour mTextColour;
    // Read and kept.
    float mBackgroundTransparency = 0.0f;

    static SMidiSliderStyle Read(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
};

// One row. Assigned: channel and controller set, both sliders. Pending: the parameter chosen
// for learning, no controller yet, no sliders. Removed: its assignment went while shown.
// Placeholder: the row of a list not built yet (no parameter).
struct MidiAssignmentRow
{
    static constexpr uint32_t kNoParam = 0xFFFFFFFFu;
    static constexpr size_t kColumnCount = 5;

    MidiAssignmentRow();
    MidiAssignmentRow(MidiAssignmentRow&&) noexcept;
    MidiAssignmentRow& operator=(MidiAssignmentRow&&) noexcept;
    ~MidiAssignmentRow();

    // CException for a column outside the five.
    std::string GetText(size_t column) const;
    bool HasAssignment() const { return mCC != -1 && mChannel != -1; }

    // Declared first: the sliders show its texts and go before it.
    std::unique_ptr<IParameterController> mParamController;
    uint32_t mParamId = kNoParam;
    int32_t mChannel = -1;
    int32_t mCC = -1;
    float mMin = -1.0f;
    float mMax = -1.0f;
    bool mRemoved = false;
    std::unique_ptr<MidiMinMaxSlider> mLowerSlider;
    std::unique_ptr<MidiMinMaxSlider> mUpperSlider;
};

// The five columns, shared by the list and the header.
const std::vector<SResultListColumn>& MidiAssignmentListColumns();
const std::vector<SResultListColumn>& MidiAssignmentHeaderColumns();

class MidiAssigmentResultList : public ResultList,
                                public SRows<MidiAssignmentRow>,
                                public DeclarativeUI::IViewControlled,
                                public MidiConfigManager::IListener,
                                public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kAssignButtonName = "Midi Assign From List";
    static constexpr int kRelativeMenuMinimumWidth = 200;
    enum EModeItem
    {
        kAbsoluteItem = 1,
        kRelativeItem = 2,
    };

    // A null generator throws the binding's CException.
    MidiAssigmentResultList(const std::string& name, const SResultListInfos& infos, IPresetManager* presets,
                            IMidiAssignmentManager& midi, DeclarativeUI::IParameterControllerGenerator* generator,
                            const SMidiSliderStyle& style);
    ~MidiAssigmentResultList() override;

    static MidiAssigmentResultList* Create(const XmlTools::Node* node, const std::string& name,
                                           DeclarativeUI::SShared& shared, IPresetManager* presets,
                                           IMidiAssignmentManager& midi);

    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }
    const SMidiSliderStyle& GetSliderStyle() const { return mStyle; }

    // "" for a row outside the rows; CException for a column outside the five.
    std::string GetCellText(int row, int column) const;

    // ---- Toolkit and component overrides ----
    bool keyPressed(const juce::KeyPress& key) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void LayoutChildren() override;
    void NotifyShowingChanged(bool showing) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    // The bound parameter only supplies the generator: its changes are not shown.
    void OnParamValueChanged(uint32_t /*paramId*/) override {}

    // ---- Row model ----
    // Paint asks every column: a failing cell is logged once and painted empty.
    std::string GetRowText(size_t row, size_t column) const override;
    void RefreshRows() override { Refresh(); }

    // ---- MIDI learn ----
    void OnMidiConfigsChanged() override;
    void OnParamSelectedForMidiAssignment(uint32_t paramId) override;
    void OnMidiCCAssignmentChanged(uint32_t paramId, int32_t controller, int32_t channel, float min,
                                   float max) override;
    void OnMidiAssignmentRangeChanged(int32_t controller, int32_t channel, float min, float max) override;

protected:
    void OnMouseClick(int kind) override;

private:
    std::unique_ptr<IParameterController> MakeController(uint32_t paramId);
    void RebuildRows();
    // The row's content for an assignment of the working configuration, sliders placed at y.
    void BuildRow(MidiAssignmentRow& row, std::unique_ptr<IParameterController> controller, int32_t channel,
                  int32_t controllerNumber, int y);
    void PlaceSlider(MidiMinMaxSlider& slider, size_t column, int y);
    // Sliders and controller leave the row now and are destroyed after the current event.
    void RetireContent(MidiAssignmentRow& row);
    void RemoveRowsWhere(const std::function<bool(const MidiAssignmentRow&)>& drop);
    int FindRow(const std::function<bool(const MidiAssignmentRow&)>& match) const;
    void ShowAssignMenu();
    void ShowModeMenu(int row);

    std::string mListenerName;
    IPresetManager* mPresets;
    IMidiAssignmentManager& mMidi;
    DeclarativeUI::SmartComponent* mAssignButton = nullptr;
    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    SMidiSliderStyle mStyle;
    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
    std::vector<MidiAssignmentRow> mRetired;
    bool mShowing = false;
    bool mHandlingClick = false;
    mutable bool mCellFailureLogged = false;
};

class MidiAssigmentResultListHeader : public ResultListHeader
{
public:
    MidiAssigmentResultListHeader(const std::string& name, const SResultListInfos& infos);
    static MidiAssigmentResultListHeader* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);
};
} // namespace JuceKelvoraLib
