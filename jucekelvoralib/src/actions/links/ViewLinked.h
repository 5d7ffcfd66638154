#pragma once

// Keeps a list of parameters together while the link is on: a change of one is copied to the
// others ("notified"), or keeps the list in ascending order by value ("increasing") or by
// item ("discrete-increasing"). Switching the link re-aligns the list by its affinity and may
// reset chosen parameters first. The controlled form switches the link from a parameter of
// its own instead of a slot.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetManager;

namespace DeclarativeUI
{
struct SShared;
}

class ViewLinked : public DeclarativeUI::ISmartComponentListener,
                   public DeclarativeUI::IViewControlled,
                   public DeclarativeUI::Slots,
                   public DeclarativeUI::Signals
{
public:
    enum class SynchronousMode
    {
        kNotified = 0,
        kIncreasing = 1,
        kDiscreteIncreasing = 2
    };
    enum class Affinity
    {
        kMin = 0,
        kMax = 1,
        kReset = 2,
        kNone = 3
    };

    // Instantiated for ViewLinked and ViewLinkedControlled; throws CException for every
    // configuration error.
    template <class T>
    static T* CreateVL(const XmlTools::Node* element, const std::string& name, IPresetManager* presets,
                       DeclarativeUI::SShared& shared);
    // "mode": "notified" (also when absent), "increasing", "discrete-increasing".
    static SynchronousMode GetSynchronousModeFromXml(const XmlTools::Node* element);

    // Every entry starts active.
    ViewLinked(const std::string& name, IPresetManager* presets, DeclarativeUI::IParameterControllerGenerator* generator,
               const std::vector<uint32_t>& paramIds, SynchronousMode mode);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnParamValueChanged(uint32_t paramId) override;

    // Above 0 switches the link on; a change of state resets and re-aligns.
    void SetLinkActive(int value);

    bool IsLinkActive() const { return mIsActive; }
    SynchronousMode GetMode() const { return mMode; }
    Affinity GetAffinity() const { return mAffinity; }
    const std::vector<uint32_t>& GetLinkedParamIds() const { return mLinkedParamIds; }
    // One flag per linked parameter.
    const std::vector<uint8_t>& GetResetOnUnlink() const { return mResetOnUnlink; }
    bool HasIgnoreUpdatesCondition() const { return mIgnoreUpdatesCondition; }
    int GetConditionIdx() const { return mConditionIdx; }

protected:
    // The change of one linked parameter reaches the others.
    void Propagate(uint32_t paramId);

    IPresetManager* mPresetManager;
    std::vector<uint32_t> mLinkedParamIds;
    SynchronousMode mMode;
    Affinity mAffinity = Affinity::kNone;
    std::vector<uint8_t> mResetOnUnlink;
    bool mIsActive = true;
    bool mIgnoreUpdatesCondition = false;
    int mConditionIdx = 0;
    bool mConditionMet = false;
    // Set while a change propagates: the echoes of the action's own writes are ignored.
    bool mUpdating = false;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mIsLinkedAlready;

private:
    void ReadOptions(const XmlTools::Node* element, const std::string& name, size_t linkedCount);
};

// The link follows a controlling parameter: on while its value is above 0.
class ViewLinkedControlled : public ViewLinked
{
public:
    using ViewLinked::ViewLinked;

    void OnParamValueChanged(uint32_t paramId) override;
    uint32_t GetControlParamId() const { return mControlParamId; }

private:
    friend class ViewLinked;
    uint32_t mControlParamId = 0;
};
} // namespace JuceKelvoraLib
