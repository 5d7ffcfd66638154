// The reader of the mapping XML's families and blocks.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingXmlText.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/XmlTools.h"

namespace WrapperLib
{
using namespace MappingXml;

namespace
{
// Accepts two words or a number. Other text makes std::stoi throw, so a malformed slot leaves the
// loader as an exception and not as a false result.
int32_t ReadDestSlot(const Node* param)
{
    const std::string text = Text(Require(param, "dest_slot", __FILE__, __LINE__));
    if (text == "current")
        return kDestSlotCurrent;
    if (text == "any")
        return kDestSlotAny;
    return static_cast<int32_t>(std::stoi(text));
}

// Tries the short name before the full name. The result can still be 0 or out of range, so the
// caller has to test it before using it as an index.
uint32_t ResolveInstrument(const std::string& name)
{
    uint32_t id = JuceKelvoraLib::FindInstrumentIdByName(name);
    if (id == 0 || id >= kMappingInstrumentCount)
        id = JuceKelvoraLib::FindInstrumentIdByFullName(name);
    return id;
}

uint64_t ReadSlotId(const Node* slot)
{
    const uint64_t id = Unsigned(Require(slot, "id", __FILE__, __LINE__));
    // A slot id makes the page count: a large one would ask for gigabytes of pages.
    if (id > kMaxMappingSlotId)
        THROW_EXCEPTION("[XML] Mapping : slot id " + std::to_string(id) + " is above " +
                        std::to_string(kMaxMappingSlotId));
    return id;
}
} // namespace

// Reads one level of the tree and calls itself for blocks, carrying the name built so far. A false
// result stops every level at once, and families added before the failure stay in
// mMappingFamilies. The blockIndex argument reaches only families of direct destinations.
bool ParamMappingMgr::LoadMappedParams(const ParamMappingInstrumentData::Node* parent, const std::string& prefix,
                                       int32_t blockIndex)
{
    CLog& log = *CLog::Instance();
    for (const Node* child = parent->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Comments and text are nodes too in rapidxml; only elements carry mappings.
        if (child->type() != rapidxml::node_element)
            continue;
        // rapidxml names need not end in a zero byte, so the size has to be passed along.
        const std::string element(child->name(), child->name_size());
        // The message names the element, not the attribute.
        XmlTools::RequireAttribute(Find(child, "name"), __FILE__, __LINE__, element, "");
        const std::string own = Text(child, "name");
        // Prefix "Osc" and own name "Pitch" give "Osc_Pitch". An empty part drops out together
        // with the underscore.
        const std::string name = prefix.empty() ? own : (own.empty() ? prefix : prefix + "_" + own);

        if (element == "block")
        {
            const uint64_t count = Unsigned(Require(child, "nbblock", __FILE__, __LINE__));
            if (count > static_cast<uint64_t>(kMaxMappingRepetitions))
                THROW_EXCEPTION("[XML] Mapping : nbblock " + std::to_string(count) + " of block " + name +
                                " is more than " + std::to_string(kMaxMappingRepetitions));
            // A single block adds no number to the name. A block "Lfo" repeated three times reads
            // the same children as "Lfo1", "Lfo2" and "Lfo3" with indices 0, 1 and 2, so a child
            // "Rate" becomes "Lfo2_Rate" on the second pass. A count of 0 loads nothing.
            if (count == 1 && !LoadMappedParams(child, name, 0))
                return false;
            if (count >= 2)
                for (uint64_t k = 0; k < count; ++k)
                    if (!LoadMappedParams(child, name + std::to_string(k + 1), static_cast<int32_t>(k)))
                        return false;
        }
        else if (element == "param")
        {
            const Node* instrument = child->first_node("instrument");
            const Node* slot = child->first_node("slot");
            const Node* dest = child->first_node("dest");
            // Adding the three tests counts the kinds of children present; exactly one kind is
            // accepted, though that kind may occur several times.
            if ((instrument != nullptr) + (slot != nullptr) + (dest != nullptr) != 1)
            {
                log.Log("parameters", CLog::kError, LOG_SOURCE, " [ ", "LoadMappedParams", " ] ",
                        "mapping file: 'param' node must have either 'instrument' or 'slot' or 'default_param_name' "
                        "as children");
                return false;
            }
            // A missing attribute means true; only an explicit value can turn the default mapping
            // off.
            const Attribute* defaultAttribute = Find(child, "default_mapping");
            const bool defaultMapping =
                defaultAttribute == nullptr || XmlTools::GetBoolAttribute(defaultAttribute, "default_mapping");
            const int32_t destSlot = ReadDestSlot(child);
            std::array<std::string, 3> prefixes{Text(child, "prefix_slot0"), Text(child, "prefix_slot1"),
                                                Text(child, "prefix_slot2")};
            if (instrument != nullptr)
            {
                mMappingFamilies.emplace_back(name, kMappingTypeInstrument, destSlot, defaultMapping, prefixes);
                MappingFamily& family = mMappingFamilies.back();
                // One page per instrument id, so the id indexes the pages directly and instruments
                // the file does not name keep an empty page. Nothing later in this branch adds a
                // family, so the reference to the last one stays good.
                family.mPages.resize(kMappingInstrumentCount);
                for (XmlTools::NamedChildIterator node(child, "instrument"), end; node != end; ++node)
                {
                    const std::string instrumentName = Text(Require(node.Get(), "name", __FILE__, __LINE__));
                    const uint32_t id = ResolveInstrument(instrumentName);
                    // Guards the indexing of both the family's pages and mInstrumentData just
                    // below. Id 0 is refused here; the slot and direct destination branches use
                    // entry 0 of mInstrumentData instead.
                    if (id == 0 || id >= kMappingInstrumentCount)
                    {
                        log.Log("parameters", CLog::kError, "[XML] Mapping : bad instrument name found : ",
                                instrumentName);
                        return false;
                    }
                    if (!ParamMappingInstrumentData::LoadDefaultParams(node.Get(), family.mPages[id],
                                                                       mInstrumentData[id]))
                    {
                        log.Log("parameters", CLog::kError, "[XML] Mapping : instrument ", MappingInstrumentName(id),
                                " not found.");
                        return false;
                    }
                    // Macros nested in an instrument are loaded for that instrument's id, unlike
                    // those standing beside the params, which use the instrument of slot 0.
                    if (const Node* macros = node->first_node("defaultmappingmacro"))
                        if (!ParamMappingInstrumentData::LoadDefaultMappingMacros(macros, mDefaultMacros,
                                                                                  mInstrumentData, id))
                        {
                            log.Log("parameters", CLog::kError, "[XML] Macro Mapping : instrument ",
                                    MappingInstrumentName(id), " invalid.");
                            return false;
                        }
                }
            }
            else if (slot != nullptr)
            {
                mMappingFamilies.emplace_back(name, kMappingTypeSlot, destSlot, defaultMapping, prefixes);
                MappingFamily& family = mMappingFamilies.back();
                uint64_t pages = 0;
                // A first pass finds the largest id, so the pages have their final size before the
                // second pass fills them. Ids 0 and 4 give five pages, with 1 to 3 left empty.
                for (XmlTools::NamedChildIterator node(child, "slot"), end; node != end; ++node)
                    pages = std::max(pages, ReadSlotId(node.Get()) + 1);
                family.mPages.resize(pages);
                for (XmlTools::NamedChildIterator node(child, "slot"), end; node != end; ++node)
                    if (!ParamMappingInstrumentData::LoadDefaultParams(node.Get(), family.mPages[ReadSlotId(node.Get())],
                                                                       mInstrumentData[0]))
                        return false;
            }
            else
            {
                // A family of direct destinations looks them up in the current slot; "any"
                // keeps whole ids, as the instrument's own macro families do, so that a main
                // macro's targets stay its own while a part is current.
                mMappingFamilies.emplace_back(name, kMappingTypeDestinations,
                                              destSlot == kDestSlotAny ? kDestSlotAny : kDestSlotCurrent,
                                              defaultMapping, prefixes);
                MappingFamily& family = mMappingFamilies.back();
                // The repetition number of the nearest enclosing block, or the caller's own value
                // outside any block. An inner block replaces the index of the outer one, not its
                // name.
                family.mIndex = blockIndex;
                family.mPages.resize(1);
                // There is one page, and the destinations are read from the param element itself
                // instead of from a child per instrument or slot.
                if (!ParamMappingInstrumentData::LoadDefaultParams(child, family.mPages[0], mInstrumentData[0]))
                    return false;
            }
        }
        else if (element == "defaultmappingmacro")
        {
            // Slot 0 must already hold its instrument id when the file is read, since these macros
            // are filed under it.
            if (!ParamMappingInstrumentData::LoadDefaultMappingMacros(
                    child, mDefaultMacros, mInstrumentData, static_cast<uint32_t>(mSlots[0].mInstrumentId)))
                return false;
        }
    }
    // An element of another kind is passed over without an error, but its name attribute has been
    // checked like the rest.
    return true;
}
} // namespace WrapperLib
