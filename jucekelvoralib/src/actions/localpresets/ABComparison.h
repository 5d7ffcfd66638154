#pragma once

// Two complete states of the instrument, A and B: the current one is what the parameters
// hold, the other a stored copy. "SwitchStates" applies the other state and keeps the
// previous one; "DuplicateState" copies the current state over the other. Each is one step of
// the undo history; "ABView" shows which state is edited and is toggled by undo and redo.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace JuceKelvoraLib
{
class ABComparison : public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots
{
public:
    static constexpr size_t kMaxComparedParams = 65536;

    using Values = std::map<uint32_t, float>;
    using Data = std::map<uint32_t, std::vector<uint8_t>>;

    static ABComparison* Create(const XmlTools::Node* element, const std::string& name,
                                DeclarativeUI::SShared& shared);

    ABComparison(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<uint32_t>& comparedIds);

    void OnParamValueChanged(uint32_t paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override;

    void SwitchStates();
    void DuplicateCurrentState();

    const Values& GetCurrentValues() const { return mCurrentValues; }
    const Values& GetOtherValues() const { return mOtherValues; }
    const Data& GetCurrentData() const { return mCurrentData; }
    const Data& GetOtherData() const { return mOtherData; }

private:
    // The history when it takes a new step now: present, recording and not undoing or redoing.
    IPresetManager::IUndoSystem* RecordingHistory() const;
    // The view's own lookup walks its list: over thousands of parameters each state would
    // cost a quadratic walk.
    IParameterController* Controller(uint32_t paramId) const { return mControllers.at(paramId); }
    std::vector<uint8_t> ReadData(uint32_t paramId);
    void CopyCurrentToOther();

    uint32_t mABViewId = 0xFFFFFFFFu;
    std::unordered_map<uint32_t, IParameterController*> mControllers;
    Values mCurrentValues;
    Values mOtherValues;
    Data mCurrentData;
    Data mOtherData;
    bool mSwitching = false;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mStartSwitchingStates;
    // Held by the history's steps: a step that outlives the action (an editor rebuilt) does nothing.
    std::shared_ptr<ABComparison*> mToken = std::make_shared<ABComparison*>(this);
};
} // namespace JuceKelvoraLib
