#pragma once

// Effect slots (stomp boxes): each slot's discrete parameter chooses the effect it holds, and
// the slot shows that effect's picture among the layout children "Effect...<slot>". Choosing
// an effect that another slot holds swaps the two. Between the start and stop notifications
// of a preset load, empty slots are filled afterwards with unused effects, and the controls of
// unused effects return to their defaults.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Stomps : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // Slot numbers are the last character of the pictures' names.
    static constexpr int kMaxSlots = 9;

    Stomps(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
           const std::vector<uint32_t>& paramIds, int nbEffects, int emptyIndex);

    static Stomps* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;
    void UpdateVisibility();

    const std::vector<std::vector<SmartComponent*>>& GetSlotEffects() const { return mSlotEffects; }
    bool IsLoading() const { return mLoading; }
    int GetEmptyIndex() const { return mEmptyIndex; }

protected:
    int StepOf(uint32_t id);
    bool StepIsUsed(int step);
    void ApplySlotChange(size_t slot, uint32_t id);
    // Fills the slots left empty by a preset load and resets the controls of unused effects.
    void RepairAfterLoading();
    // Every parameter-bound control in picture `effect` of the first slot back to its default.
    void ResetControlsOf(int effect);

    // Not owned: the pictures belong to the layout. Inner position = the effect's step.
    std::vector<std::vector<SmartComponent*>> mSlotEffects;
    int mNbEffects;
    std::vector<uint32_t> mSlotParamIds;
    std::map<uint32_t, float> mLastValues;
    bool mChildrenLoaded = false;
    bool mLoading = false;
    // Absent when the layout binds no such parameter.
    std::optional<uint32_t> mStartLoadingParamId;
    std::optional<uint32_t> mStopLoadingParamId;
    int mEmptyIndex;
};

// A picture of a stomp layout that carries the two slots it joins.
class StompCable : public DeclarativeUI::SmartComponent
{
public:
    StompCable(const std::string& name, int fromSlot, int toSlot)
        : SmartComponent(name), mFromSlot(fromSlot), mToSlot(toSlot)
    {
    }

    static StompCable* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    int GetFromSlot() const { return mFromSlot; }
    int GetToSlot() const { return mToSlot; }

protected:
    int mFromSlot;
    int mToSlot;
};
} // namespace JuceKelvoraLib
