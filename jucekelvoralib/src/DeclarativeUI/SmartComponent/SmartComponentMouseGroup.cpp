#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentMouseGroup.h"

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// Emits through a local owner, so a slot that deletes the component ends nothing early;
// false when the component is gone afterwards.
template <class Signal, class... Args>
bool Emit(juce::Component* component, const std::shared_ptr<Signal>& signal, Args... args)
{
    if (signal == nullptr)
        return true;
    const std::shared_ptr<Signal> keep = signal;
    juce::Component::SafePointer<juce::Component> self(component);
    (*keep)(args...);
    return self != nullptr;
}

template <FunctionType kType>
bool Make(Signals& owner, const std::string& name, const char* expected, std::shared_ptr<SignalOf<kType>>& member)
{
    if (name != expected)
        return false;
    member = std::make_shared<SignalOf<kType>>();
    owner.RegisterSignal(name, kType, member.get());
    return true;
}
} // namespace

void SmartComponentOver::PaintOverlay(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    SmartComponent::PaintOverlay(graphics);
}

SmartComponentMouseGroup::SmartComponentMouseGroup(const std::string& name)
    : SmartComponent(name), MouseEnterGroup(static_cast<juce::Component&>(*this))
{
}

SmartComponentMouseGroup::~SmartComponentMouseGroup() = default;

bool SmartComponentMouseGroup::RegisterSignalImpl(const std::string& name)
{
    return Make<e_void_void>(*this, name, "MouseEnterVoid", mMouseEnterVoid) || Make<e_void_void>(*this, name, "MouseExitVoid", mMouseExitVoid) ||
           Make<e_void_int>(*this, name, "MouseIsOverGroup", mMouseIsOverGroup) || SmartComponent::RegisterSignalImpl(name);
}

void SmartComponentMouseGroup::InitAfterAllGUILoaded(SmartComponent* /*rootView*/)
{
    Emit(this, mMouseIsOverGroup, 0);
}

void SmartComponentMouseGroup::OnMouseEnteredGroup(const juce::MouseEvent& /*event*/)
{
    if (Emit(this, mMouseEnterVoid))
        Emit(this, mMouseIsOverGroup, 1);
}

void SmartComponentMouseGroup::OnMouseLeftGroup(const juce::MouseEvent& /*event*/)
{
    if (Emit(this, mMouseExitVoid))
        Emit(this, mMouseIsOverGroup, 0);
}

DropComponentMouseGroup::DropComponentMouseGroup(const std::string& name) : SmartComponent(name) {}

DropComponentMouseGroup::~DropComponentMouseGroup()
{
    mItemDragIsOverGroup.reset();
    mItemDragExitVoid.reset();
    mItemDragEnterVoid.reset();
}

bool DropComponentMouseGroup::RegisterSignalImpl(const std::string& name)
{
    return Make<e_void_void>(*this, name, "ItemDragEnterVoid", mItemDragEnterVoid) ||
           Make<e_void_void>(*this, name, "ItemDragExitVoid", mItemDragExitVoid) ||
           Make<e_void_int>(*this, name, "ItemDragIsOverGroup", mItemDragIsOverGroup) || SmartComponent::RegisterSignalImpl(name);
}

void DropComponentMouseGroup::InitAfterAllGUILoaded(SmartComponent* /*rootView*/)
{
    Emit(this, mItemDragIsOverGroup, 0);
}

bool DropComponentMouseGroup::isInterestedInDragSource(const SourceDetails& /*details*/)
{
    return true;
}

void DropComponentMouseGroup::itemDropped(const SourceDetails& /*details*/) {}

void DropComponentMouseGroup::itemDragEnter(const SourceDetails& /*details*/)
{
    if (mOver)
        return;
    mOver = true;
    if (Emit(this, mItemDragEnterVoid))
        Emit(this, mItemDragIsOverGroup, 1);
}

void DropComponentMouseGroup::itemDragExit(const SourceDetails& details)
{
    // Only a drag that left for a place where no interested target takes it counts: moving
    // onto another drop target (a nested one included) keeps the group over. The toolkit's
    // details do not tell where the drag went (their position stays where it was), so the
    // place under the dragging pointer decides.
    if (!mOver || AnyTargetTakes(details, DragPosition()))
        return;
    mOver = false;
    if (Emit(this, mItemDragExitVoid))
        Emit(this, mItemDragIsOverGroup, 0);
}

juce::Point<int> DropComponentMouseGroup::DragPosition()
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const juce::MouseInputSource* dragging = desktop.getDraggingMouseSource(0);
    const juce::MouseInputSource source = dragging != nullptr ? *dragging : desktop.getMainMouseSource();
    return source.getScreenPosition().roundToInt();
}

bool DropComponentMouseGroup::AnyTargetTakes(const SourceDetails& details, juce::Point<int> screenPosition)
{
    // The toolkit's own search: the topmost window with a component that takes the mouse
    // there, then that component and its ancestors.
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        juce::Component* window = desktop.getComponent(i);
        const juce::Point<int> local = window->getLocalPoint(nullptr, screenPosition);
        juce::Component* hit = window->getComponentAt(local);
        if (hit == nullptr || !hit->hitTest(hit->getLocalPoint(window, local).x, hit->getLocalPoint(window, local).y))
            continue;
        for (; hit != nullptr; hit = hit->getParentComponent())
            if (auto* target = dynamic_cast<juce::DragAndDropTarget*>(hit))
                if (target->isInterestedInDragSource(details))
                    return true;
        return false;
    }
    return false;
}

void DropComponentMouseGroup::NotifyAncestorsOfDragEnter(juce::Component* component, const SourceDetails& details)
{
    for (juce::Component* parent = component != nullptr ? component->getParentComponent() : nullptr; parent != nullptr;
         parent = parent->getParentComponent())
        if (auto* group = dynamic_cast<DropComponentMouseGroup*>(parent))
            group->itemDragEnter(details);
}

void DropComponentMouseGroup::NotifyAncestorsOfDragExit(juce::Component* component, const SourceDetails& details)
{
    for (juce::Component* parent = component != nullptr ? component->getParentComponent() : nullptr; parent != nullptr;
         parent = parent->getParentComponent())
        if (auto* group = dynamic_cast<DropComponentMouseGroup*>(parent))
            group->itemDragExit(details);
}
} // namespace JuceKelvoraLib::DeclarativeUI
