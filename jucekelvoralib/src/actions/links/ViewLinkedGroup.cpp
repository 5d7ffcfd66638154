/*
 * Turns a change of one ganged parameter into writes to the other members of its group. Create
 * builds the action from its layout element, the constructor puts each parameter into group 0 and
 * registers the slots that regroup members and suspend the links, and OnParamValueChanged hands
 * outside changes to Propagate. The group table, the offset table and the view's controller list
 * share one index per parameter, so a position means the same parameter in all of them.
 */
#include "jucekelvoralib/src/actions/links/ViewLinkedGroup.h"
#include "jucekelvoralib/src/actions/links/LinkValues.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

// The caller owns the returned action. A mode or key text that matches none of the known words
// leaves the default in place: copy mode, and no suspending key.
ViewLinkedGroup* ViewLinkedGroup::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(element, name, shared);
    std::unique_ptr<ViewLinkedGroup> group(new ViewLinkedGroup(name, shared.mBuilder, record.mParamIds));
    if (const XmlTools::Attribute* mode = Own(element, "mode"))
    {
        const std::string text = ValueOf(mode);
        if (text == "copy")
            group->SetLinkMode(LinkMode::kCopy);
        else if (text == "offset")
            group->SetLinkMode(LinkMode::kOffset);
    }
    if (const XmlTools::Attribute* key = Own(element, "suspend-link"))
    {
        const std::string text = ValueOf(key);
        if (text == "alt")
            group->mSuspendKey = SuspendKey::kAlt;
        else if (text == "ctrlcmd")
            group->mSuspendKey = SuspendKey::kCtrlCmd;
        else if (text == "shift")
            group->mSuspendKey = SuspendKey::kShift;
    }
    return group.release();
}

ViewLinkedGroup::ViewLinkedGroup(const std::string& name, IParameterControllerGenerator* generator,
                                 std::vector<uint32_t> paramIds)
    : ISmartComponentListener(name), IViewControlled(generator, paramIds, nullptr)
{
    mGroupTable.reserve(paramIds.size());
    // Group 0 links nothing, so no change spreads until ChangeGroupValue gives members a common
    // group.
    for (uint32_t id : paramIds)
        mGroupTable.emplace_back(id, 0u);
    RegisterSlot("ChangeGroupValue", e_void_int_int,
                 SlotOf<e_void_int_int>([this](int position, int group) { ChangeGroupValue(position, group); }));
    RegisterSlot("SuspendLinks", e_void_int, SlotOf<e_void_int>([this](int value) { SuspendLinks(value); }));
}

void ViewLinkedGroup::SetLinkMode(LinkMode mode)
{
    mLinkMode = mode;
    // A table from an earlier offset phase is dropped in both modes. Entering offset mode again
    // takes a fresh snapshot, so old distances do not come back.
    mOffsetTable.clear();
    if (mode != LinkMode::kOffset)
        return;
    mOffsetTable.reserve(mGroupTable.size());
    for (const auto& entry : mGroupTable)
        mOffsetTable.emplace_back(entry.first, GetParamValue(entry.first));
}

void ViewLinkedGroup::ChangeGroupValue(int position, int group)
{
    if (position >= 0 && static_cast<size_t>(position) < mGroupTable.size())
        mGroupTable[static_cast<size_t>(position)].second = static_cast<uint32_t>(group);
}

bool ViewLinkedGroup::IsSuspendKeyHeld() const
{
    const juce::ModifierKeys& keys = juce::ModifierKeys::currentModifiers;
    switch (mSuspendKey)
    {
    case SuspendKey::kAlt:
        return keys.isAltDown();
    case SuspendKey::kCtrlCmd:
        return keys.isCommandDown();
    case SuspendKey::kShift:
        return keys.isShiftDown();
    case SuspendKey::kNone:
        break;
    }
    return false;
}

bool ViewLinkedGroup::IsPresetLoading()
{
    IParameterControllerGenerator* generator = GetGenerator();
    IPresetManager* presets = generator != nullptr ? generator->GetPresetManager() : nullptr;
    return presets != nullptr && presets->IsPresetLoading();
}

void ViewLinkedGroup::OnParamValueChanged(uint32_t paramId)
{
    // The writes in Propagate can come back here as changes of the other members. Without the flag
    // each echo would spread again, and in offset mode it would replace the unclamped position
    // with the clamped one.
    if (mUpdating)
        return;
    mUpdating = true;
    Guarded("update", [&] { Propagate(paramId); });
    mUpdating = false;
}

void ViewLinkedGroup::Propagate(uint32_t paramId)
{
    const auto member = std::find_if(mGroupTable.begin(), mGroupTable.end(),
                                     [paramId](const auto& entry) { return entry.first == paramId; });
    if (member == mGroupTable.end())
        return;
    // Copied now, since a write below may regroup this very member while the loop still compares
    // against it.
    const uint32_t group = member->second;

    const float current = GetParamValue(paramId);
    // x has two meanings: the value to hand out in copy mode, and the old position minus the new
    // one in offset mode, where 0 stands for no move.
    float x = current;
    if (mLinkMode == LinkMode::kOffset)
    {
        x = 0.0f;
        const auto offset = std::find_if(mOffsetTable.begin(), mOffsetTable.end(),
                                         [paramId](const auto& entry) { return entry.first == paramId; });
        if (offset != mOffsetTable.end() && ValuesDiffer(current, offset->second))
        {
            x = offset->second - current;
            // Tracked while the links are suspended too: the new offsets then hold.
            offset->second = current;
        }
    }
    if (mLinksSuspended || IsSuspendKeyHeld() || group == 0)
        return;
    // A preset load writes every member in turn: each keeps the value the preset saved.
    if (IsPresetLoading())
        return;

    // By index: a write may reach a slot that regroups the members (the table keeps its size).
    // The tables and the controllers are all in list order.
    for (size_t i = 0; i < mGroupTable.size() && i < mControlledParams.size(); ++i)
    {
        const auto [id, memberGroup] = mGroupTable[i];
        IParameterController* controller = mControlledParams[i].mController;
        if (memberGroup != group || controller == nullptr)
            continue;
        if (mLinkMode == LinkMode::kCopy)
        {
            // Equal members are skipped, which also leaves out the source itself.
            if (ValuesDiffer(controller->GetValue(), x))
                controller->SetValue(x, true);
            continue;
        }
        // The source already holds its new value. The size check also covers a table emptied by a
        // write that reached SetLinkMode.
        if (!ValuesDiffer(x, 0.0f) || id == paramId || i >= mOffsetTable.size())
            continue;
        float& position = mOffsetTable[i].second;
        // Subtracting the negated move adds the move: going from 0.5 to 0.7 gives x = -0.2, so a
        // member at 0.9 gets position 1.1 and is written as 1.0. Moving back gives x = 0.2 and the
        // position returns to 0.9, so the distance survives the limit.
        position -= x;
        controller->SetValue(std::clamp(position, 0.0f, 1.0f), true);
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateViewLinkedGroup(const SActionArgs& args)
{
    return ViewLinkedGroup::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
