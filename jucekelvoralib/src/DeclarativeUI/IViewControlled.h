#pragma once

// The parameter-bound part of a widget: an ordered list of bound parameters, each with the
// controller through which the widget reads, edits and follows it, and the parameter signals
// and slots the view adds to its owner's tables so that layouts can drive it by name.

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/MidiAssignable.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;
class StandaloneHostNotifier;
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
class IParameterControllerGenerator;
class SmartComponent;

// Stands for the current entry (or the first one when none is current).
constexpr uint32_t kCurrentParamId = 0xFFFFFFFFu;

// One bound parameter of a view.
struct SControlledParam
{
    bool mIsActive = false;
    IParameterController* mController = nullptr; // owned by the view
    MidiAssignable mMidiAssignable;
    uint32_t mParamId = kCurrentParamId;
};

// What the parameter tooltip shows of a view.
struct SParamInfo
{
    int32_t mParamId = -1;
    std::string mName;
    std::string mValueText;
    juce::Colour mColour{0x00FFFFFFu};
    bool mHighlighted = false;
    std::string mValueString;
    std::string mParamName;
};

class IViewControlled : public IRegisterSignalSlotListener
{
public:
    // Binds every id (the first entry active) and becomes the owner's register listener.
    // Throws CException without a generator or without ids; controllers made before a
    // failure are deleted again.
    IViewControlled(IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds,
                    SmartComponent* owner);
    IViewControlled(IParameterControllerGenerator* generator, uint32_t paramId, SmartComponent* owner);
    IViewControlled(const IViewControlled&) = delete;
    IViewControlled& operator=(const IViewControlled&) = delete;

    // Appends one entry per id; existing entries stay.
    void Init(const std::vector<uint32_t>& paramIds);
    void InitMidiAssignables(IMidiAssignmentManager* listener, SmartComponent* component);

    // ---- Virtual operations ----
    bool onSmartComponentSignalRegistered(SmartComponent* component, const std::string& name) override;
    bool onSmartComponentSlotRegistered(SmartComponent* component, const std::string& name) override;
    ~IViewControlled() override;

    // The bound parameter changed, or the view must show it anew.
    virtual void OnParamValueChanged(uint32_t paramId) = 0;
    // A value to show without changing the parameter (source 6; -1 after a MIDI assignment
    // change).
    virtual void OnParamValueReceived(uint32_t paramId, float value);
    virtual int32_t GetProcessorParamId(uint32_t paramId);
    virtual std::string GetParamName(uint32_t paramId);
    virtual std::string GetParamDefaultDisplayName(uint32_t paramId);
    // The number the controller's value text is made of: the value in decimal, unless the
    // owner shows it otherwise.
    virtual std::string GetParamValueText(uint32_t paramId);
    virtual std::string GetParamTextDescription(uint32_t paramId);
    virtual std::string GetParamValueAsString(uint32_t paramId);
    virtual float GetParamDefaultValue(uint32_t paramId);
    virtual bool IsParamDiscrete(uint32_t paramId);
    virtual int32_t GetParamNbItems(uint32_t paramId);
    virtual std::vector<std::string> GetActiveParamNames();
    virtual std::vector<std::string> GetActiveParamValueTexts();
    virtual std::vector<float> GetActiveParamValues();
    virtual std::string GetParamDisplayName(uint32_t paramId);
    virtual int32_t GetInfoParamId() { return -1; }
    virtual void GetParamInfos(std::vector<SParamInfo>& infos);
    virtual void GetParamShortInfos(std::vector<SParamInfo>& infos);
    virtual void OnParamIdForIndexChanged(size_t index, uint32_t paramId);
    virtual IParameterController* GetParamController(uint32_t paramId);
    // The controller of the entry bound to that very id, whichever entry is selected: what a
    // feature reads and writes of its own parameters. An id no entry has (kCurrentParamId
    // among them) goes the way GetParamController goes. Throws CException as it does.
    IParameterController* GetParamControllerById(uint32_t paramId);
    virtual void SetActiveParamsValue(bool notify, float value);
    virtual void SetActiveParamsData(const void* bytes, uint32_t size, bool notify);
    virtual void SetParamValueById(uint32_t paramId, bool notify, float value);
    virtual void SetParamDataById(uint32_t paramId, const void* bytes, uint32_t size, bool notify);
    virtual void SetParamDiscreteValue(uint32_t paramId, int32_t itemIndex, bool notify);
    virtual void ResetAllParams(bool notify);

    // ---- Entries ----
    // -1 (and a log) for an index outside the list.
    uint32_t GetParamIdFromIdx(int32_t index) const;
    int32_t GetParamIdxFromId(uint32_t paramId) const;
    void SelectParamIdx(int32_t index);
    void SetParamActive(int32_t index, bool active);
    bool IsParamActive(int32_t index) const;
    float GetParamValue(uint32_t paramId);
    int32_t GetMacroParamId() const;
    MidiAssignable& GetMidiAssignable(uint32_t paramId);
    void CheckParamIsDiscrete(uint32_t paramId);
    void CheckDiscreteValueCount(uint32_t paramId, int32_t expectedCount);
    void SetParamIdForIndex(int32_t index, uint32_t paramId);
    void OffsetParamIds(int32_t offset);
    // The function gives each entry's offset from its index.
    void ShiftParamIds(const std::function<int32_t(size_t)>& offsetOfIndex);
    void UpdateViewForAllParams();
    // The notifier of the generator's preset manager; null without a generator.
    StandaloneHostNotifier* GetStandaloneHostNotifier() const;

    int32_t GetCurrentParamIdx() const { return mCurrentParamIdx; }
    const std::vector<SControlledParam>& GetControlledParams() const { return mControlledParams; }
    // The controller of "macro-param-id", null when the view has none.
    IParameterController* GetMacroController() const { return mMacroController; }
    // Takes ownership; the previous one is deleted.
    void SetMacroController(IParameterController* controller);
    IParameterControllerGenerator* GetGenerator() const { return mGenerator; }
    SmartComponent* GetOwner() const { return mOwner; }
    void SetDisplayName(const std::string& name) { mDisplayName = name; }
    const std::string& GetDisplayName() const { return mDisplayName; }
    // Deletes every entry with its controller; the current entry is none again.
    void ClearControlledParams();

    // ---- Gestures ----
    // The host sees one begin and one end per gesture, on the same parameter, even when the
    // edit rebinds or deletes the view. Begins an edit on the controller the id reaches
    // unless one is open on it already; returns that controller's own id.
    uint32_t BeginGestureOn(uint32_t paramId);
    // Ends the open edit of that id on the controller bound to it now; nothing when none is open.
    void EndGestureOn(uint32_t paramId);
    void EndAllGestures();
    const std::vector<uint32_t>& GetOpenGestures() const { return mOpenGestures; }
    // A write outside a press is an edit of its own (one begin, one end); inside an edit open
    // on the parameter it joins that one. False when the write deleted the owner, whose
    // destructor then ends the edit.
    bool WriteInOwnGesture(uint32_t paramId, const std::function<void()>& write);
    // Several values written as one choice (a preset, a comparison's switch, a combo box's
    // voices): each parameter is inside a gesture of its own, all begun before the first write
    // and ended after the last; those open already are joined. False as above.
    bool WriteInOwnGestures(const std::vector<uint32_t>& paramIds, const std::function<void()>& write);
    // The ids of the active entries, the ones SetActiveParamsValue writes.
    std::vector<uint32_t> GetActiveParamIds() const;

    bool mTooltipEnabled = true;
    bool mTooltipPopup = false;
    // Cleared while a click-and-drag sweep hands this view's gesture on; nothing else reads it.
    bool mGestureIdle = true;

protected:
    // Created when a consumer first asks the owner for them by name; emitted by the owner.
    std::unique_ptr<Signal<void(double)>> mParameterValueChangedSignal;
    std::unique_ptr<Signal<void(int, float)>> mParameterValueChangedWithParamIdSignal;
    std::unique_ptr<Signal<void(int)>> mDiscreteParameterValueChangedSignal;
    int32_t mCurrentParamIdx = -1;
    std::vector<SControlledParam> mControlledParams;
    IParameterController* mMacroController = nullptr; // owned
    std::string mDisplayName;
    IParameterControllerGenerator* mGenerator;
    SmartComponent* mOwner;

private:
    std::string OwnerName() const;
    // The first entry bound to the id, else the fallback; throws when that has no controller.
    IParameterController* ControllerOfEntry(uint32_t paramId, const SControlledParam* fallback) const;
    // Takes the shifted id of every entry, then refreshes the whole view.
    void RebindAll(const std::function<int32_t(size_t)>& offsetOfIndex);
    void RebindEntry(SControlledParam& entry, uint32_t paramId);

    std::vector<uint32_t> mOpenGestures;
    // False once the view is destroyed: a write may delete it, and a loop over its entries
    // must stop there.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
} // namespace JuceKelvoraLib::DeclarativeUI
