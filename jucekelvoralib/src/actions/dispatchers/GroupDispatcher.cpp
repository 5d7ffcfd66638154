/*
 * Puts controls into numbered groups by writing one discrete parameter per element, whose current
 * item is the group number and 0 means ungrouped. Create ties the layout's nodes to components
 * that already exist, and the constructor listens to their clicks. A click writes the parameter,
 * and the resulting change notification redraws the borders, emits the signals and recounts the
 * groups. The current group and the edit mode arrive through slots and decide what the next click
 * does. The parameters hold the membership; the counts are derived from them.
 */
#include "jucekelvoralib/src/actions/dispatchers/GroupDispatcher.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <memory>
#include <utility>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// The exceptions in Create report this path and the fixed numbers below instead of __FILE__ and
// __LINE__, so moving the code does not alter their messages.
const char* const kUnitPath = "jucekelvoralib/src/actions/GroupDispatcher";
enum : int
{
    kLineNoComponent = 255,
    kLineNoParameter = 262,
};
constexpr uint32_t kNoParam = 0xFFFFFFFFu;

// Guards the arrays indexed by group. Group 0 passes, so callers that treat ungrouped elements
// apart have to test for it themselves.
bool IsGroup(int32_t group)
{
    return group >= 0 && group < GroupDispatcher::kGroupCount;
}
} // namespace

GroupDispatcher* GroupDispatcher::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    // Both lists grow together, one entry per node, so position i means the same element in each.
    // GroupOf depends on this.
    std::vector<uint32_t> paramIds;
    std::vector<SElement> elements;
    for (const XmlTools::Node* node = element->first_node("node"); node != nullptr; node = node->next_sibling("node"))
    {
        SElement entry;
        entry.mName = UIBuilderUtils::GetStringAttribute("name", node, nullptr, shared.mStringConstants, "");
        // The node names its parameter as any bound widget does; only the first id counts.
        entry.mParamId = ParametersAttributes::ReadMultiParam(node, entry.mName, shared, "param").mParamId;
        if (entry.mParamId == kNoParam)
            throw CException("[Group Dispatcher] " + name + " : The node " + entry.mName + " does not have a parameter ",
                             kUnitPath, kLineNoParameter);
        paramIds.push_back(entry.mParamId);
        for (const XmlTools::Node* child = node->first_node("component"); child != nullptr;
             child = child->next_sibling("component"))
        {
            const std::string title =
                UIBuilderUtils::GetStringAttribute("name", child, nullptr, shared.mStringConstants, "");
            // Components are found by name among those built so far, so the dispatcher has to be
            // created after the components it names. A missing one stops the creation.
            const auto found = shared.mComponents.find(title);
            if (found == shared.mComponents.end() || found->second == nullptr)
                throw CException("[Group Dispatcher] " + name + " : Child component " + title + " of node " +
                                     entry.mName + " does not exist.",
                                 kUnitPath, kLineNoComponent);
            entry.mComponents.emplace_back(found->second);
        }
        elements.push_back(std::move(entry));
    }
    auto dispatcher = std::make_unique<GroupDispatcher>(name, static_cast<IParameterControllerGenerator*>(shared.mBuilder), paramIds, std::move(elements));
    // A parameter of more values than there are groups reads groups that do not exist.
    for (SElement& entry : dispatcher->mElements)
    {
        const int32_t count = dispatcher->GetParamController(entry.mParamId)->GetItemCount();
        // Only a warning: the dispatcher still works for the groups that exist. An element that
        // later lands in a group beyond them keeps its last border and is reported by
        // RefreshEmptyness.
        if (count > kGroupCount)
            CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "[Group Dispatcher] ", name, " : The parameter of node ",
                                              entry.mName, " has ", count, " values, more than the ", kGroupCount,
                                              " groups");
    }
    return dispatcher.release();
}

GroupDispatcher::GroupDispatcher(const std::string& name, IParameterControllerGenerator* generator,
                                 const std::vector<uint32_t>& paramIds, std::vector<SElement> elements)
    : ISmartComponentListener(name), IViewControlled(generator, paramIds, nullptr), mElements(std::move(elements))
{
    // From here on the components hold a pointer to this object, which the destructor has to take
    // back.
    for (SElement& element : mElements)
        for (auto& component : element.mComponents)
            if (component != nullptr)
                component->AddListener(this);

    RegisterSignal("GroupChanged", e_void_int_int, &mGroupChanged);
    RegisterSignal("SelectGroup", e_void_int, &mSelectGroup);
    RegisterSignal("GroupIsNonEmpty", e_void_int, &mGroupIsNonEmpty);
    RegisterSignal("GroupIsEmpty", e_void_int, &mGroupIsEmpty);

    RegisterSlot("CurrentGroupNumberChanged", e_void_int, SlotOf<e_void_int>([this](int group) {
                     Guarded("CurrentGroupNumberChanged", [&] {
                         // Choosing a group writes no parameter. It sets the target of later
                         // clicks and of ClearGroup, and refreshes the components, which is also
                         // what applies an edit mode switched on earlier.
                         mCurrentGroup = group;
                         UpdateComponentsState();
                     });
                 }));
    RegisterSlot("ClearGroup", e_void_void,
                 SlotOf<e_void_void>([this] { Guarded("ClearGroup", [&] { ClearGroup(mCurrentGroup); }); }));
    RegisterSlot("ClearGroupInt", e_void_int,
                 SlotOf<e_void_int>([this](int group) { Guarded("ClearGroupInt", [&] { ClearGroup(group); }); }));
    RegisterSlot("EditModeChanged", e_void_int, SlotOf<e_void_int>([this](int value) {
                     Guarded("EditModeChanged", [&] {
                         mEditMode = value != 0;
                         // Turning the mode on waits for the next refresh.
                         if (value == 0)
                             UpdateComponentsState();
                     });
                 }));
    RegisterSlot("RefreshGroup", e_void_int, SlotOf<e_void_int>([this](int index) {
                     Guarded("RefreshGroup", [&] {
                         // The index is the element's position in the layout, not a parameter id
                         // or a group. The signal carries that position and then the element's
                         // group, as it does after a parameter change.
                         if (index >= 0 && static_cast<size_t>(index) < mElements.size())
                             mGroupChanged(index, GroupOf(mElements[static_cast<size_t>(index)]));
                     });
                 }));
    RegisterSlot("RefreshEmptyness", e_void_void,
                 SlotOf<e_void_void>([this] { Guarded("RefreshEmptyness", [&] { RefreshEmptyness(); }); }));
}

GroupDispatcher::~GroupDispatcher()
{
    // Without this, a component that outlives the dispatcher would report its next click to a
    // destroyed object.
    for (SElement& element : mElements)
        for (auto& component : element.mComponents)
            if (component != nullptr)
                component->RemoveListener(this);
}

void GroupDispatcher::LogError(const std::string& text) const
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "[Group Dispatcher] ", mListenerName, " : ", text);
}

int32_t GroupDispatcher::GroupOf(const SElement& element)
{
    // The view's entries were made from the elements' ids in order: entry i serves element
    // i's parameter, so a recount need not search the list by id for every element.
    const size_t index = static_cast<size_t>(&element - mElements.data());
    IParameterController* controller =
        mCurrentParamIdx == -1 && index < mControlledParams.size() ? mControlledParams[index].mController : nullptr;
    return (controller != nullptr ? controller : GetParamController(element.mParamId))->GetItemIndex();
}

void GroupDispatcher::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    Guarded("onSmartComponentClicked", [&] {
        // The match is by component name, and the first element with that name wins. Two elements
        // whose components share a name would both lead to the first one.
        const juce::String& clicked = component->getName();
        const SElement* target = nullptr;
        for (const SElement& element : mElements)
        {
            for (const auto& each : element.mComponents)
                if (each != nullptr && each->getName() == clicked)
                {
                    target = &element;
                    break;
                }
            if (target != nullptr)
                break;
        }
        if (target == nullptr)
            return;
        const uint32_t paramId = target->mParamId;
        const int32_t current = mCurrentGroup;
        // Zero stands for ungrouped and remains when the element is already in the current group,
        // so a second click takes it out again.
        float value = 0.0f;
        if (GroupOf(*target) != current)
        {
            const int32_t count = GetParamController(paramId)->GetItemCount();
            // A parameter with a single item would divide by zero below; it gets 0, its only
            // value.
            if (count - 1 != 0)
            {
                // The current group comes from a signal: one the parameter has no value for
                // would be written outside 0..1.
                if (current < 0 || current > count - 1)
                {
                    LogError("the current group " + std::to_string(current) + " is outside the " +
                             std::to_string(count) + " values of node " + target->mName + ": nothing written");
                    return;
                }
                // Maps the group to the parameter's 0 to 1 range. With nine items, group 3 gives 3
                // / 8 = 0.375, and the last group, 8, gives 1.
                value = static_cast<float>(current) / static_cast<float>(count - 1);
            }
        }
        // The controller calls OnParamValueChanged before it returns: the recolouring and
        // the signals happen inside.
        SetParamValueById(paramId, true, value);
    });
}

void GroupDispatcher::OnParamValueChanged(uint32_t paramId)
{
    Guarded("OnParamValueChanged", [&] {
        size_t index = 0;
        // Runs for a change from any source, not just a click. An id that belongs to no element is
        // ignored, and if two elements shared an id only the first would be redrawn.
        while (index < mElements.size() && mElements[index].mParamId != paramId)
            ++index;
        if (index == mElements.size())
            return;
        const SElement& element = mElements[index];
        const int32_t group = GroupOf(element);
        for (const auto& component : element.mComponents)
        {
            if (component == nullptr)
                continue;
            // A group without a colour of its own matches neither branch, which keeps the index
            // into kGroupColours valid; the border then stays as it was.
            if (group == 0)
                DrawUngrouped(*component);
            else if (IsGroup(group))
            {
                component->SetBorderColour(juce::Colour(kGroupColours[static_cast<size_t>(group)]));
                component->SetBorderDashLength(mGroupedDashLength);
                component->repaint();
            }
        }
        // The change is announced before the recount, so listeners learn the new group of the
        // element first and the emptiness of the groups afterwards.
        mGroupChanged(static_cast<int>(index), group);
        RefreshEmptyness();
    });
}

void GroupDispatcher::DrawUngrouped(SmartComponent& component)
{
    // The ungrouped colour depends on the edit mode, so UpdateComponentsState has to come back
    // here after the mode changes. The other groups' colours do not depend on it.
    component.SetBorderColour(juce::Colour(mEditMode ? kEditModeUngroupedColour : kGroupColours[0]));
    component.SetBorderDashLength(mUngroupedDashLength);
    component.repaint();
}

void GroupDispatcher::RefreshEmptyness()
{
    // The groups are counted afresh from the parameters on each call, so the result does not rely
    // on earlier notifications having arrived.
    for (int group = 1; group < kGroupCount; ++group)
        mGroupCounts[static_cast<size_t>(group)] = 0;
    for (const SElement& element : mElements)
    {
        const int32_t group = GroupOf(element);
        if (!IsGroup(group))
        {
            // Counted nowhere: the other elements' groups are still reported.
            LogError("the node " + element.mName + " is in group " + std::to_string(group) +
                     ", which does not exist");
            continue;
        }
        ++mGroupCounts[static_cast<size_t>(group)];
    }
    // Each call reports each group from 1 up, changed or not. With elements in groups 1, 1 and 3,
    // GroupIsNonEmpty goes out for 1 and 3 and GroupIsEmpty for the rest. Group 0 gets no signal.
    for (int group = 1; group < kGroupCount; ++group)
    {
        if (mGroupCounts[static_cast<size_t>(group)] != 0)
            mGroupIsNonEmpty(group);
        else
            mGroupIsEmpty(group);
    }
}

void GroupDispatcher::UpdateComponentsState()
{
    for (const SElement& element : mElements)
    {
        const int32_t group = GroupOf(element);
        for (const auto& component : element.mComponents)
        {
            if (component == nullptr)
                continue;
            // A component reports no clicks while disabled: outside edit mode none reach here.
            component->setEnabled(mEditMode);
            // The first argument is for the component itself, the second for its children. In edit
            // mode the component takes the click as a whole; outside it, clicks are left to the
            // children.
            component->setInterceptsMouseClicks(mEditMode, !mEditMode);
            // Only the dash length is set for a grouped element: its colour was set when its
            // parameter changed and is the same in both modes.
            if (group != 0)
            {
                component->SetBorderDashLength(mGroupedDashLength);
                component->repaint();
            }
            else
                DrawUngrouped(*component);
        }
    }
}

void GroupDispatcher::ClearGroup(int32_t group)
{
    // Each write runs OnParamValueChanged before the loop goes on, recount included. With elements
    // in groups 2, 1 and 2, clearing 2 reports it as non-empty after the first write and as empty
    // after the second. The loop comes before the range check, so elements holding a group that
    // does not exist are reset too.
    for (const SElement& element : mElements)
        if (GroupOf(element) == group)
            SetParamValueById(element.mParamId, true, 0.0f);
    // A group that does not exist is the layout's mistake: logged, not thrown (kept).
    if (!IsGroup(group))
    {
        LogError("cannot clear group " + std::to_string(group) + ", which does not exist");
        return;
    }
    mGroupCounts[static_cast<size_t>(group)] = 0;
    // Sent even if no element was in the group and nothing was written, so a listener gets an
    // answer in each case. After real writes it repeats what the last recount already reported.
    mGroupIsEmpty(group);
    // Only announces group 0. mCurrentGroup keeps its value unless the layout routes this signal
    // back into CurrentGroupNumberChanged.
    mSelectGroup(0);
}

ISmartComponentListener* CreateGroupDispatcher(const SActionArgs& args)
{
    return GroupDispatcher::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
