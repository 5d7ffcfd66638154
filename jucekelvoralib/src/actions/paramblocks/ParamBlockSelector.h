#pragma once

// One set of widgets over many repeated parameter blocks: when the selector parameter takes
// another item, every parameter the target views bind moves from the block it is on to the
// chosen one, so the same knobs read and edit the chosen block.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/actions/paramblocks/ParamBlocks.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class ParamBlockSelector : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Signals
{
public:
    // Throws CException for every configuration error.
    static ParamBlockSelector* Create(const XmlTools::Node* element, const std::string& name,
                                      DeclarativeUI::SShared& shared);

    ParamBlockSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       uint32_t selectorId, std::vector<ParamBlocks::SParamBlock> blocks);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override;
    void OnParamValueChanged(uint32_t paramId) override;

    // A component target is skipped once the component is gone; an action target lives as
    // long as the builder's registry, as the selector does.
    void AddTarget(const std::string& viewName, IViewControlled* view, juce::Component* component,
                   DeclarativeUI::Slots* slots);
    void SelectBlockIndex(int32_t index);

    int32_t GetCurrent() const { return mCurrent; }
    const std::vector<ParamBlocks::SParamBlock>& GetBlocks() const { return mBlocks; }

private:
    struct STarget
    {
        IViewControlled* mView = nullptr;
        bool mIsComponent = false;
        juce::Component::SafePointer<juce::Component> mComponent;
        DeclarativeUI::Slots* mSlots = nullptr;
        // The block of each bound parameter, in the view's order.
        std::vector<size_t> mBlocks;
        // Each parameter's move of the change under way, kept to spare an allocation per change.
        std::vector<int32_t> mOffsets;
    };

    void AddChildrenTargets(juce::Component* component, const std::vector<std::string>& excludes);
    void ReadChildren(const XmlTools::Node* element, DeclarativeUI::SShared& shared);
    std::string BadParameterText(const std::string& viewName, IViewControlled& view, uint32_t id);
    std::string NameOfParam(uint32_t id);
    bool IsAlive(const STarget& target) const { return !target.mIsComponent || target.mComponent != nullptr; }

    uint32_t mSelectorId;
    std::vector<ParamBlocks::SParamBlock> mBlocks;
    int32_t mCurrent = 0;
    int32_t mMaxIndex = -1;
    bool mFirstItemNone = false;
    std::vector<STarget> mTargets;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mBlockUpdating;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mBlockUpdated;
};
} // namespace JuceKelvoraLib
