#pragma once

// A row of slots, each bound to a discrete parameter whose value names the child ("module")
// shown in it; one value leaves the slot empty. A module stands in one slot at a time:
// choosing it for a slot empties the slot that showed it. Every module shown or hidden is
// announced by "ModuleChanged" (module index, shown).

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class ModuleManager : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    ModuleManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<uint32_t>& slotParamIds, int32_t emptyIndex);

    // Refuses fewer than two slots and a slot parameter of fewer than two values.
    static ModuleManager* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void OnParamValueChanged(uint32_t paramId) override;

    const std::vector<DeclarativeUI::SmartComponent*>& GetModules() const { return mModules; }
    const std::vector<int32_t>& GetShownPerSlot() const { return mShownPerSlot; }

private:
    void Update(uint32_t paramId);
    int32_t ModuleIndexOf(size_t slot);
    bool IsSelected(int32_t module);
    void Emit(int32_t module, int32_t shown);

    int32_t mEmptyIndex;
    float mSlotFraction;
    std::vector<uint32_t> mSlotParamIds;
    std::vector<DeclarativeUI::SmartComponent*> mModules;
    std::vector<int32_t> mShownPerSlot;
    // Shared: an emission keeps its signal alive when a slot deletes the manager.
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int_int>> mModuleChanged;
};
} // namespace JuceKelvoraLib
