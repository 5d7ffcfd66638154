#pragma once

// Containers that react to the mouse through their signals alone: one paints its look over
// its children, one reports the mouse entering and leaving the group of it and its
// descendants, one reports drags entering and leaving it.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/MouseEnterGroup.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <memory>

namespace JuceKelvoraLib::DeclarativeUI
{
class SmartComponentOver : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void PaintBackground(juce::Graphics& /*graphics*/) override {}
    void PaintOverlay(juce::Graphics& graphics) override;
};

class SmartComponentMouseGroup : public SmartComponent, public MouseEnterGroup
{
public:
    explicit SmartComponentMouseGroup(const std::string& name);
    ~SmartComponentMouseGroup() override;

    bool RegisterSignalImpl(const std::string& name) override;
    void InitAfterAllGUILoaded(SmartComponent* rootView) override;
    void OnMouseEnteredGroup(const juce::MouseEvent& event) override;
    void OnMouseLeftGroup(const juce::MouseEvent& event) override;

private:
    std::shared_ptr<SignalOf<e_void_void>> mMouseEnterVoid;
    std::shared_ptr<SignalOf<e_void_void>> mMouseExitVoid;
    std::shared_ptr<SignalOf<e_void_int>> mMouseIsOverGroup;
};

class DropComponentMouseGroup : public SmartComponent, public juce::DragAndDropTarget
{
public:
    explicit DropComponentMouseGroup(const std::string& name);
    ~DropComponentMouseGroup() override;

    bool RegisterSignalImpl(const std::string& name) override;
    void InitAfterAllGUILoaded(SmartComponent* rootView) override;
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    bool IsDragOver() const { return mOver; }

    // Apply the entry or exit rule to every drop group among the ancestors of the component.
    static void NotifyAncestorsOfDragEnter(juce::Component* component, const SourceDetails& details);
    static void NotifyAncestorsOfDragExit(juce::Component* component, const SourceDetails& details);

private:
    static juce::Point<int> DragPosition();
    // True when an interested drop target lies under the screen position.
    static bool AnyTargetTakes(const SourceDetails& details, juce::Point<int> screenPosition);

    bool mOver = false;
    std::shared_ptr<SignalOf<e_void_void>> mItemDragEnterVoid;
    std::shared_ptr<SignalOf<e_void_void>> mItemDragExitVoid;
    std::shared_ptr<SignalOf<e_void_int>> mItemDragIsOverGroup;
};
} // namespace JuceKelvoraLib::DeclarativeUI
