/*
 * Rewrites how a destination parameter is presented whenever a discrete source parameter moves to
 * another item. Create reads the two parameter ids and one entry per "child" element, then
 * subscribes to the source alone. On a change, ParamChangedNotification turns the source's value
 * into an item index and hands the entry at that position to the controller. Entries are matched
 * to items purely by order, so reordering the children in the description changes which item shows
 * what.
 */
#include "wrapperlib/src/actions/ParamInfoModifier.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "wrapperlib/src/actions/IBaseController.h"

#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "basictools/math/mapping/MappingReader.h"

#include <cstdlib>

namespace WrapperLib
{
namespace
{
// Builds one entry; whatever the element leaves out keeps the default given in ParamInfoEntry,
// such as 0.5 for the default value. The name is read first because the mapping reader and the
// error text use it.
ParamInfoEntry ReadEntry(const XmlTools::Node* child, const JuceKelvoraLib::DeclarativeUI::SShared& shared)
{
    ParamInfoEntry entry;
    entry.name = ActionTools::RequiredName(child, "name", shared, "[ParamInfoModifier] child",
                                           __FILE__, __LINE__);
    // The attribute's presence is what counts; its value is not read.
    entry.resetOnChange = ActionTools::FindAttribute(child, "reset_on_change") != nullptr;
    // Has to be read before the defaults, since defaultvalmapped is converted with this entry's
    // own mapping.
    if (const std::optional<MappingTools::PotardMapping> mapping =
            MappingTools::ReadMapping(child, entry.name))
        entry.mapping = *mapping;

    const XmlTools::Attribute* mapped = ActionTools::FindAttribute(child, "defaultvalmapped");
    const XmlTools::Attribute* norm = ActionTools::FindAttribute(child, "defaultvalnorm");
    if (mapped != nullptr && norm != nullptr)
        THROW_EXCEPTION("[ParamInfoModifier] Param " + entry.name +
                        ": can't have both defaultvalnorm and defaultvalmapped.");
    // defaultvalnorm is stored as written, while defaultvalmapped is in plain units and goes
    // through the mapping. Either way the entry holds a normalised value. atof gives 0 for text
    // that is not a number.
    if (norm != nullptr)
        entry.defaultValue = static_cast<float>(std::atof(ActionTools::ValueOf(norm).c_str()));
    else if (mapped != nullptr)
        entry.defaultValue = entry.mapping.ToNormalized(
            static_cast<float>(std::atof(ActionTools::ValueOf(mapped).c_str())));

    if (const XmlTools::Attribute* unit = ActionTools::FindAttribute(child, "unit"))
        entry.unit = ActionTools::ValueOf(unit);
    return entry;
}
} // namespace

std::unique_ptr<IParamAction> ParamInfoModifier::Create(const void* node, const std::string&,
                                                        ParamIdFromName paramIdFromName,
                                                        IBaseController* controller,
                                                        JuceKelvoraLib::DeclarativeUI::SShared& shared)
{
    const XmlTools::Node* element = ActionTools::AsNode(node);
    // The order is fixed: the source at index 0, the destination at index 1, as
    // ParamChangedNotification expects.
    std::vector<uint32_t> ids;
    ids.push_back(ActionTools::RequiredParamId(element, "src", paramIdFromName, shared,
                                               "[ParamInfoModifier]", __FILE__, __LINE__));
    ids.push_back(ActionTools::RequiredParamId(element, "dest", paramIdFromName, shared,
                                               "[ParamInfoModifier]", __FILE__, __LINE__));

    std::vector<ParamInfoEntry> entries;
    for (const XmlTools::Node* child = element->first_node(); child != nullptr;
         child = child->next_sibling())
    {
        // Comments and text between the elements are skipped, so they do not shift the entries
        // against the source's items.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string childName = ActionTools::NameOf(child);
        if (childName != "child")
            THROW_ACTION_ERROR("[DISCRETE PARAM CONVERTER] Unknown node " + childName);
        entries.push_back(ReadEntry(child, shared));
    }

    auto action = std::make_unique<ParamInfoModifier>(std::move(entries), controller, std::move(ids));
    // The id is taken from the action because the local vector has been moved from. The
    // destination is not joined: it is only written to, and its own changes need no reaction.
    action->mSubscriptions.Join(action->mParamIds.front());
    return action;
}

ParamInfoModifier::ParamInfoModifier(std::vector<ParamInfoEntry> entries,
                                     IBaseController* controller, std::vector<uint32_t> paramIds)
    : mEntries(std::move(entries)),
      mController(controller),
      mParamIds(std::move(paramIds)),
      mSubscriptions(controller, this)
{
}

void ParamInfoModifier::ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t)
{
    if (mParamIds.size() != 2 || paramId != mParamIds[0] || mController == nullptr)
        return;
    mController->GetParamInterface(paramId);
    const ParamDescriptor& source = mController->GetDescProxy().GetDescriptorFromParamId(paramId);
    const size_t itemCount = source.GetItemTexts().size();
    // The scale is the index of the last item, 3 for a source with 4 items. The count becomes a
    // float before 1 is subtracted, so an empty list gives -1 and not a wrapped size_t.
    const int32_t index =
        ActionTools::TruncatedIndex(static_cast<float>(itemCount) - 1.0f, value.GetFloat());
    // A source may have more items than there are entries. With 5 items and 3 entries, items 3 and
    // 4 leave the destination as it was.
    if (index < 0 || static_cast<size_t>(index) >= mEntries.size())
        return;

    const ParamInfoEntry& entry = mEntries[static_cast<size_t>(index)];
    const uint32_t destination = mParamIds[1];
    mController->SetParamName(destination, entry.name);
    mController->SetParamDefaultValue(destination, entry.defaultValue);
    mController->SetParamMapping(destination, entry.mapping);
    mController->SetParamUnit(destination, entry.unit);
    // Comes after the name, default, mapping and unit, so whoever reacts to the new value already
    // finds the new presentation. Without the reset no value is written here, and the same
    // position may read as a different plain value under the new mapping.
    if (entry.resetOnChange)
        mController->SetParamValue(kSourceProgrammatic, destination, ParamValue(entry.defaultValue));
}
} // namespace WrapperLib
