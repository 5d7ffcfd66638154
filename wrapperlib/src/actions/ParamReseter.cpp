/*
 * Turns a reset element into lists of parameter ids and target values, and writes those values
 * when the source parameter moves to another item. Create parses and checks the element once, so a
 * notification only walks prepared lists. A reset lands in the list of one item or in the common
 * one, and floats are kept apart from raw bytes. ParamChangedNotification compares the source with
 * the last value seen, then applies the item's lists and after them the common ones. While
 * IsPassive holds, the new source value is only remembered, so later changes are measured against
 * it.
 */
#include "wrapperlib/src/actions/ParamReseter.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "wrapperlib/src/Undo/UndoSystem.h"
#include "wrapperlib/src/actions/IBaseController.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"

#include "basictools/Expression.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace WrapperLib
{
namespace
{
namespace UIBuilderUtils = JuceKelvoraLib::DeclarativeUI::UIBuilderUtils;
using JuceKelvoraLib::DeclarativeUI::SShared;

const char* const kParamFormError =
    "[ParamReseter] param must either have a \"name\" attribute, or have the \"first\" and "
    "\"nb\" attributes.";

std::string ExclusiveError(const ParamDescriptor& descriptor)
{
    return "[ParamReseter] param " + descriptor.mName +
           ": \"defaultvalnorm\", \"defaultvalmapped\", and \"default_item\" are exclusive.";
}

// The truncated number in decimal, for messages.
std::string IntegerText(double value)
{
    // 7.9 gives "7". The bound keeps the cast inside the range of long long; a larger number, an
    // infinity or NaN fails the comparison and is printed as a double instead.
    const double truncated = std::trunc(value);
    if (std::fabs(truncated) < 9.0e18)
        return std::to_string(static_cast<long long>(truncated));
    return std::to_string(truncated);
}

double Evaluate(const XmlTools::Attribute* attribute, const SShared& shared)
{
    return evaluate(ActionTools::ValueOf(attribute), shared.mConstants);
}

// Takes the reset value from at most one of three attributes and falls back to the descriptor's
// own reset value. An exclusive pair throws even if both would give the same result.
float FloatResetValue(const XmlTools::Node* param, const ParamDescriptor& descriptor,
                      const MappingTools::PotardMapping& mapping, const SShared& shared)
{
    const XmlTools::Attribute* norm = ActionTools::FindAttribute(param, "defaultvalnorm");
    const XmlTools::Attribute* mapped = ActionTools::FindAttribute(param, "defaultvalmapped");
    const XmlTools::Attribute* item = ActionTools::FindAttribute(param, "default_item");
    if (norm != nullptr)
    {
        if (mapped != nullptr || item != nullptr)
            THROW_EXCEPTION(ExclusiveError(descriptor));
        // Already normalized, so it skips the mapping; it is not clamped here either.
        return static_cast<float>(Evaluate(norm, shared));
    }
    if (mapped != nullptr)
    {
        if (item != nullptr)
            THROW_EXCEPTION(ExclusiveError(descriptor));
        // Given in the parameter's own units, so it has to pass through the mapping of this very
        // parameter.
        return mapping.ToNormalized(static_cast<float>(Evaluate(mapped, shared)));
    }
    if (item != nullptr)
    {
        const double evaluated = Evaluate(item, shared);
        const size_t count = descriptor.GetItemTexts().size();
        // Compared as a double first, so that a huge value cannot reach an undefined cast.
        const bool inside = evaluated > -1.0 && evaluated < static_cast<double>(count);
        const int64_t index = inside ? static_cast<int64_t>(evaluated) : -1;
        if (!inside)
            THROW_EXCEPTION("[ParamReseter] " + descriptor.mName + ": default_item " + IntegerText(evaluated) +
                            " invalid. Parameter has " + std::to_string(count) + " discrete values.");
        // A single item would otherwise divide zero by zero.
        if (count == 1)
            return 0.0f;
        // Items are spread evenly from 0 to 1: with 4 items, item 2 becomes 2 / 3, about 0.667,
        // and item 3 becomes 1.
        return static_cast<float>(index) / static_cast<float>(count - 1);
    }
    return descriptor.mResetValueNorm;
}

// Builds a block as large as the parameter's default value and fills it with one repeated float or
// byte. The size comes from the descriptor, so the element only chooses the content.
std::vector<uint8_t> DataResetBytes(const XmlTools::Node* param, const ParamDescriptor& descriptor)
{
    const XmlTools::Attribute* initValue = ActionTools::FindAttribute(param, "datainitval");
    if (initValue == nullptr)
        THROW_EXCEPTION("[ParamReseter] When using data, you must provide a data reset value.");
    std::vector<uint8_t> bytes(static_cast<size_t>(descriptor.mDefaultValue.GetSize()), 0);
    const std::string text = ActionTools::ValueOf(initValue);
    const XmlTools::Attribute* typeAttribute = ActionTools::FindAttribute(param, "datainitype");
    const std::string type = typeAttribute != nullptr ? ActionTools::ValueOf(typeAttribute) : "float";
    if (type == "float")
    {
        // The fill below writes four bytes at a time; a size of 10 would make the third write run
        // two bytes past the end.
        if (bytes.size() % 4 != 0)
            THROW_EXCEPTION(
                "[ParamReseter] When using datainitval, the datasize should be a multiple of " +
                std::to_string(4));
        // atof reports no error: text that is no number fills the block with 0.
        const float fill = static_cast<float>(std::atof(text.c_str()));
        // Copied bytewise, as the block is a plain byte buffer and not an array of floats.
        for (size_t offset = 0; offset < bytes.size(); offset += 4)
            std::memcpy(bytes.data() + offset, &fill, sizeof fill);
    }
    else if (type == "byte")
    {
        const int32_t fill = ActionTools::LeadingInt(text);
        // Checked before the narrowing cast, which would turn 256 into 0 and -1 into 255.
        if (fill < 0 || fill > 255)
            THROW_EXCEPTION("[ParamReseter] byte datainitval must be between 0 and 255.");
        std::fill(bytes.begin(), bytes.end(), static_cast<uint8_t>(fill));
    }
    return bytes;
}

// One "param" element into the two lists.
void ReadParam(const XmlTools::Node* param, IBaseController* controller,
               const ParamIdFromName& paramIdFromName, const SShared& shared,
               ValueResets& valueResets, DataResets& dataResets)
{
    const XmlTools::Attribute* name = ActionTools::FindAttribute(param, "name");
    const XmlTools::Attribute* first = ActionTools::FindAttribute(param, "first");
    const XmlTools::Attribute* nb = ActionTools::FindAttribute(param, "nb");
    // Two forms are accepted: "name" alone, or "first" together with "nb". A mixture of them, or
    // half of the second form, throws.
    if (name != nullptr ? (first != nullptr || nb != nullptr) : (first == nullptr || nb == nullptr))
        THROW_EXCEPTION(kParamFormError);

    std::vector<uint32_t> ids;
    if (name != nullptr)
        ids.push_back(paramIdFromName(ResolveConstant(ActionTools::ValueOf(name), shared.mStringConstants)));
    else
    {
        // Only the first name is looked up; the rest of the range is counted on from its id. An id
        // of 10 with "nb" = 3 gives 10, 11 and 12, so the parameters of a range must have
        // consecutive ids. A zero or negative "nb" adds no reset.
        const uint32_t firstId =
            paramIdFromName(ResolveConstant(ActionTools::ValueOf(first), shared.mStringConstants));
        const int32_t count = ActionTools::LeadingInt(ActionTools::ValueOf(nb));
        for (int32_t i = 0; i < count; ++i)
            ids.push_back(firstId + static_cast<uint32_t>(i));
    }

    for (const uint32_t id : ids)
    {
        // The value is worked out anew for each id, because the parameters of a range can differ
        // in kind, mapping and item count. The same default_item of 1 is 1.0 for two items but 0.5
        // for three.
        const ParamDescriptor& descriptor = controller->GetDescProxy().GetDescriptorFromParamId(id);
        if (descriptor.mDefaultValue.IsFloat())
            valueResets.emplace_back(
                id, FloatResetValue(param, descriptor, controller->GetDescProxy().GetParamMapping(id), shared));
        else
            dataResets.emplace_back(id, DataResetBytes(param, descriptor));
    }
}
} // namespace

// Throws on an element that breaks a rule, so an action that is returned with a controller has one
// group for each item counted. The source must be discrete, as the groups are chosen by item name.
std::unique_ptr<IParamAction> ParamReseter::Create(const void* node, const std::string& name,
                                                   ParamIdFromName paramIdFromName,
                                                   IBaseController* controller,
                                                   JuceKelvoraLib::DeclarativeUI::SShared& shared)
{
    const XmlTools::Node* element = ActionTools::AsNode(node);
    const XmlTools::Attribute* src = UIBuilderUtils::FindAttribute("src", element, nullptr);
    XmlTools::RequireAttribute(src, __FILE__, __LINE__, "src", "[ParamReseter] " + name);
    // Looked up before the controller is tested, so a missing "src" is reported even when there is
    // no controller.
    const uint32_t srcId = paramIdFromName(ResolveConstant(ActionTools::ValueOf(src), shared.mStringConstants));

    // Without a controller the action has nothing to reset and never acts.
    if (controller == nullptr)
        return std::make_unique<ParamReseter>(ValueResets{}, DataResets{}, srcId, std::vector<ParamResetGroup>{},
                                              false, nullptr);
    const ParamDescriptor& source = controller->GetDescProxy().GetDescriptorFromParamId(srcId);
    if (!source.mHasItems)
        THROW_ACTION_ERROR("[ParamReseter] SrcParam must be discrete: " + source.mName + " [" + name + "]");
    const std::vector<std::string>& items = source.GetItemTexts();

    ValueResets valueResets;
    DataResets dataResets;
    std::vector<ParamResetGroup> groups;
    UIBuilderUtils::ForEachChild(element, shared, [&](const XmlTools::Node* child) {
        const std::string childName = ActionTools::NameOf(child);
        // The common lists are the default target, which an "all" element keeps; several "all"
        // elements add to the same lists.
        ValueResets* values = &valueResets;
        DataResets* data = &dataResets;
        if (childName == "child")
        {
            ParamResetGroup group;
            group.name = ActionTools::RequiredName(child, "name", SShared{}, "[ParamReseter] child",
                                                   __FILE__, __LINE__);
            if (std::find(items.begin(), items.end(), group.name) == items.end())
                THROW_ACTION_ERROR("[ParamReseter] Child name:  " + group.name + " not in params names.");
            // The two pointers lead into the vector's last element and hold only until the next
            // push_back. They are set again for each child and used up before the next one is
            // read.
            groups.push_back(std::move(group));
            values = &groups.back().valueResets;
            data = &groups.back().dataResets;
        }
        else if (childName != "all")
            THROW_ACTION_ERROR("[ParamReseter] Unknown node " + childName);
        UIBuilderUtils::ForEachChildNamed(child, shared, "param", [&](const XmlTools::Node* param) {
            ReadParam(param, controller, paramIdFromName, shared, *values, *data);
        });
    });
    // Every child name was matched against the items above; here the number of groups must match
    // too. A source with 3 items needs 3 "child" elements, where one without any "param" is enough
    // for an item that resets nothing of its own.
    if (groups.size() != items.size())
        THROW_ACTION_ERROR("[ParamReseter] Number of child:  " + std::to_string(groups.size()) +
                           " != Numbers of param values: " + std::to_string(items.size()));

    const XmlTools::Attribute* bypass = UIBuilderUtils::FindAttribute("bypass-on-undo-redo", element, nullptr);
    // Without the attribute, undo and redo trigger resets like other changes.
    const bool bypassOnUndoRedo =
        bypass != nullptr &&
        XmlTools::GetBoolAttributeWithConstants(bypass, "bypass-on-undo-redo", shared.mConstants);

    auto action = std::make_unique<ParamReseter>(std::move(valueResets), std::move(dataResets), srcId,
                                                 std::move(groups), bypassOnUndoRedo, controller);
    // Only the source is joined, since the reset parameters never need to be watched. It happens
    // after all checks, when the action is complete.
    action->mSubscriptions.Join(srcId);
    return action;
}

ParamReseter::ParamReseter(ValueResets valueResets, DataResets dataResets, uint32_t srcParamId,
                           std::vector<ParamResetGroup> groups, bool bypassOnUndoRedo,
                           IBaseController* controller)
    : mValueResets(std::move(valueResets)),
      mDataResets(std::move(dataResets)),
      mSrcParamId(srcParamId),
      mGroups(std::move(groups)),
      mBypassOnUndoRedo(bypassOnUndoRedo),
      mController(controller),
      mSubscriptions(controller, this)
{
}

// Tells whether a change must be remembered without resetting anything. Needs a controller, which
// the caller tests first.
bool ParamReseter::IsPassive(int32_t source) const
{
    // The host's own change (set or played) resets nothing, as it moves no linked value: the
    // host would hear neither the reset nor record it, and asking it to read every value again
    // would overwrite what its automation thread set and has not delivered yet.
    if (mController->IsPresetLoading() || mController->IsRestoringState() || source == kSourceHost ||
        source == kSourceState || source == kSourcePresetLoad)
        return true;
    // One slot still building its interface is enough to hold back the resets.
    for (uint32_t slot = 0; slot < 3; ++slot)
        if (mController->IsBuildingInterface(slot))
            return true;
    const UndoSystem* undo = mController->GetUndoSystem();
    // Undo counts only if the element asked for the bypass; with no undo system there is nothing
    // to bypass.
    return mBypassOnUndoRedo && undo != nullptr && undo->IsBusy();
}

void ParamReseter::ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source)
{
    // Must come before IsPassive, which uses the controller unchecked.
    if (mController == nullptr)
        return;
    if (IsPassive(source))
    {
        // Keeps the comparison below up to date. If a preset load moves the source to 0.5, a later
        // notification that repeats 0.5 is then no change and leaves the loaded values alone.
        if (paramId == mSrcParamId)
            mLastSrcValue = value.GetFloat();
        return;
    }
    if (paramId != mSrcParamId)
        return;
    const float current = value.GetFloat();
    // The remembered value starts at -1, so the first active notification counts as a change even
    // at 0.
    if (current == mLastSrcValue)
        return;
    // Stored before the resets run, so a notification of the same source value that arrives during
    // them stops at the comparison above.
    mLastSrcValue = current;

    const ParamDescriptor& descriptor = mController->GetDescProxy().GetDescriptorFromParamId(mSrcParamId);
    const std::vector<std::string>& items = descriptor.GetItemTexts();
    // The last item's index is passed as the upper end, 3 for four items. The result is
    // range-checked below, which also covers an empty item list.
    const int32_t index = ActionTools::TruncatedIndex(static_cast<float>(items.size()) - 1.0f, current);
    if (index >= 0 && static_cast<size_t>(index) < items.size())
    {
        const std::string& itemName = items[static_cast<size_t>(index)];
        // Found by name and not by index, because the groups stand in the order of the element's
        // children, which may differ from the order of the items.
        const auto group = std::find_if(mGroups.begin(), mGroups.end(),
                                        [&](const ParamResetGroup& entry) { return entry.name == itemName; });
        if (group != mGroups.end())
            Apply(group->valueResets, group->dataResets, source);
    }
    // Runs even when no group was found. Coming last, a common reset wins over the item's reset of
    // the same parameter.
    Apply(mValueResets, mDataResets, source);
}

// Floats go first, then data blocks, each in the order the element listed them.
void ParamReseter::Apply(const ValueResets& valueResets, const DataResets& dataResets, int32_t source)
{
    for (const auto& [id, resetValue] : valueResets)
        Apply(id, ParamValue(resetValue), source);
    for (const auto& [id, bytes] : dataResets)
        Apply(id, ParamValue(bytes.data(), bytes.size()), source);
}

void ParamReseter::Apply(uint32_t paramId, const ParamValue& value, int32_t source)
{
    // The command carries the source of the change that caused the reset; the call after it passes
    // only the id and the value.
    mController->ExecuteSpecialCommand(source, paramId, value, 0);
    mController->SetParamValueForUser(paramId, value);
}
} // namespace WrapperLib
