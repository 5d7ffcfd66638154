// Loading the mapping configuration once per instance, the macro lists and mappables of a
// slot, and emptying a slot's mapping state.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Macros/MappingNames.h"
#include "wrapperlib/src/Macros/MappingReservedParams.h"
#include "wrapperlib/src/Macros/MappingTarget.h"
#include "wrapperlib/src/Macros/MappingViews.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <fstream>

namespace WrapperLib
{
namespace
{
// Tells a missing file, which is a normal case for the loader, from one that exists but fails to
// parse, which is an error.
bool CanOpen(const std::string& path)
{
    return std::ifstream(path).is_open();
}

// Instruments whose presets hold parts read every instrument's default macros.
bool ReadsInstrumentMacros(int32_t instrumentId)
{
    return instrumentId == 1 || instrumentId == 50 || instrumentId == 60;
}
} // namespace

uint32_t ParamMappingMgr::GetMacroCount()
{
    ParamInterface* edited = ReservedParam(MappingOptionalParam::kMacroEdited);
    return edited != nullptr && edited->GetItemCount() > 0 ? static_cast<uint32_t>(edited->GetItemCount()) : 0;
}

// Lists the slot's macros and their name parameters in descriptor order, so a position in one list
// matches the same position in the other. False reports a bad slot or numbers that disagree; the
// lists are filled even when the numbers disagree.
bool ParamMappingMgr::RebuildMacroLists(uint32_t slot)
{
    if (slot >= mSlots.size())
        return false;
    SlotMappings& tables = mSlots[slot];
    tables.mMacroParamIds.clear();
    tables.mMacroNameParamIds.clear();
    tables.mMacroNames.clear();
    if (mParameterDescriptors.HasInstrument(slot))
    {
        const InstrumentParamDesc& table = mParameterDescriptors.GetInstrumentParamDesc(slot);
        const auto& hosts = table.GetVstParamDescriptors();
        // Macros are sought among the host parameters and their names among the internal ones; the
        // last argument of BuildParamId keeps the two index ranges apart.
        for (uint32_t index = 0; index < hosts.size(); ++index)
            if (hosts[index].mMappable && hosts[index].mNbMapping >= 2)
                tables.mMacroParamIds.push_back(BuildParamId(slot, index, true));
        const auto& internals = table.GetInternalParamDescriptors();
        for (uint32_t index = 0; index < internals.size(); ++index)
            if (internals[index].mIsMacroNameParam)
                tables.mMacroNameParamIds.push_back(BuildParamId(slot, index, false));
    }
    const size_t macros = tables.mMacroParamIds.size();
    bool result = true;
    // No name parameters at all is accepted: each macro gets the kNoMappingParam marker. Any other
    // difference is logged and evened out, so that both lists can share an index: 8 macros with 6
    // names get two markers at the end, and with 10 names the last two are dropped.
    if (tables.mMacroNameParamIds.empty())
        tables.mMacroNameParamIds.assign(macros, kNoMappingParam);
    else if (tables.mMacroNameParamIds.size() != macros)
    {
        CLog::Instance()->Log("parameters", CLog::kError, "There is ", macros, " macro parameters, but there is ",
                              tables.mMacroNameParamIds.size(),
                              " parameters to give the name of these macros. These numbers should be equal.");
        tables.mMacroNameParamIds.resize(macros, kNoMappingParam);
        result = false;
    }
    tables.mMacroNames.resize(macros);

    // This check reads the current slot's list, whichever slot was just rebuilt, and compares it
    // with the item count of "Macro Edited". A current slot out of range counts as 0 macros.
    const size_t current = mCurrentSlot < mSlots.size() ? mSlots[mCurrentSlot].mMacroParamIds.size() : 0;
    const uint32_t count = GetMacroCount();
    if (current != count)
    {
        CLog::Instance()->Log("parameters", CLog::kError, "The parameter ", "Macro Edited", " has ", count,
                              " macros, but there are actually ", current, " macro parameters defined in the XML.",
                              "\n", "[LOG] ## (A macro is a param with mappable=\"1\" and nb_mapping=\"X\", X > 1)");
        return false;
    }
    return result;
}

// Makes one entry for each mappable host parameter of the slot and ties it to its family. The
// families must be loaded first, since the entries keep pointers to them. Components registered
// before are dropped with the old table and have to be added again.
void ParamMappingMgr::BuildMappables(uint32_t slot)
{
    if (slot >= mSlots.size())
        return;
    SlotMappings& tables = mSlots[slot];
    tables.mMappables.clear();
    tables.mMappableComponents.clear();
    if (!mParameterDescriptors.HasInstrument(slot))
        return;
    const auto& hosts = mParameterDescriptors.GetInstrumentParamDesc(slot).GetVstParamDescriptors();
    for (uint32_t index = 0; index < hosts.size(); ++index)
    {
        const ParamDescriptor& descriptor = hosts[index];
        if (!descriptor.mMappable)
            continue;
        const std::string familyName = MappingBaseName(descriptor.mMappingParamName);
        const MappingFamily* family = nullptr;
        for (const MappingFamily& candidate : mMappingFamilies)
            if (candidate.mName == familyName)
            {
                family = &candidate;
                break;
            }
        // A mappable without a family is logged and left out, so an entry made here has a family
        // that is not null.
        if (family == nullptr)
        {
            CLog::Instance()->Log("parameters", CLog::kError, "Couldn't find parameter ", familyName,
                                  " in the list of mapped parameters.");
            continue;
        }
        const uint32_t id = BuildParamId(slot, index, true);
        MappableInfo& info = tables.mMappables[id];
        info.mFamily = family;
        info.mFullName = descriptor.mName;
        info.mMappingParamName = descriptor.mMappingParamName;
        // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
        // unsigned number.
        info.mNbMapping = descriptor.mNbMapping > 0 ? static_cast<uint64_t>(descriptor.mNbMapping) : 0;
        // A main parameter maps into the slot its descriptor names; a part's parameter maps into
        // its own slot.
        info.mMappedSlot = slot == 0 ? descriptor.mMappedSlot : static_cast<int32_t>(slot);
        tables.mMappableComponents.emplace(id, std::vector<IMappableComponent*>());
    }
}

// Empties the slot's lists, then cuts what still points into the slot from elsewhere: stored
// targets first, listened parameters second. The mappables and their registered components stay,
// with blank texts. The result is true even for a slot out of range.
bool ParamMappingMgr::ResetSlotMappings(uint32_t slot)
{
    SnapshotScope snapshot(*this);
    if (slot >= mSlots.size())
        return true;
    SlotMappings& tables = mSlots[slot];
    FamilyMappings edited;
    // Runs before the lists below are cleared, and just for a part's slot that is the current
    // part.
    if (slot != 0 && mMacroContentPanel != nullptr && slot == mCurrentPart && GetEditedMacroFamily(edited))
        mMacroContentPanel->BindRowsToFamily(edited);
    for (auto& entry : tables.mMappableComponents)
        for (IMappableComponent* component : entry.second)
        {
            component->SetTextWithoutNotification("");
            component->Repaint();
        }
    for (const uint32_t id : tables.mListenedParamIds)
        StopListening(id);
    tables.mListenedParamIds.clear();
    // Once this is cleared, the search for targets below finds mapping parameters of the other
    // slots alone; those of this slot keep their stored values.
    tables.mFamilyMappings.clear();
    tables.mMacroParamIds.clear();
    tables.mMacroNameParamIds.clear();
    tables.mMacroNames.clear();

    // Mappings of every slot that reach into this one lose their target.
    for (SlotMappings& other : mSlots)
        for (auto& family : other.mFamilyMappings)
            for (const uint32_t mappingParam : family.second.mMappingParamIds)
            {
                const int32_t stored = StoredTargetOf(mappingParam);
                // An empty mapping is passed over before the cast, which would make -1 a large id.
                if (stored == -1)
                    continue;
                uint32_t targetSlot = 0;
                // When slot 1 is reset, a slot 0 macro mapping that drives a slot 1 parameter is
                // set to no target, while one that drives a slot 2 parameter is kept.
                if (mParameterDescriptors.GetSlotIdFromParamId(static_cast<uint32_t>(stored), targetSlot) &&
                    targetSlot == slot)
                    mParamManager.SetParamValue(kSourceProgrammatic, mappingParam, StoredTargetValue(-1));
            }
    for (SlotMappings& other : mSlots)
        for (auto id = other.mListenedParamIds.begin(); id != other.mListenedParamIds.end();)
        {
            uint32_t targetSlot = 0;
            if (mParameterDescriptors.GetSlotIdFromParamId(*id, targetSlot) && targetSlot == slot)
            {
                StopListening(*id);
                // erase returns the next element, so the loop advances by itself only when nothing
                // was removed.
                id = other.mListenedParamIds.erase(id);
            }
            else
                ++id;
        }
    return true;
}

// The scope spans all the resets, so the processing path gets one new copy and not one per slot.
// Clearing the preset manager comes last and lets LoadConfig run again.
void ParamMappingMgr::UnloadConfig()
{
    SnapshotScope snapshot(*this);
    for (uint32_t slot = 0; slot < mSlots.size(); ++slot)
        ResetSlotMappings(slot);
    const size_t removed = Subscribe(false);
    CLog::Instance()->Log("parameters", CLog::kInfo, "Mapping configuration unloaded: ", removed,
                          " subscriptions removed");
    mPresetManager = nullptr;
}

// Reads the families and default macros, then builds slot 0's mappables and subscribes. A preset
// manager already set means the configuration is loaded, and the call returns true without reading
// its arguments. After a parse error the result is false, but the mappables and subscriptions are
// still made from the families read so far.
bool ParamMappingMgr::LoadConfig(JuceKelvoraLib::IPresetManager* presetManager, int32_t instrumentId)
{
    SnapshotScope snapshot(*this);
    if (mPresetManager != nullptr)
        return true;
    mPresetManager = presetManager;
    mSlots[0].mInstrumentId = instrumentId;
    for (uint32_t slot = 0; slot < mSlots.size(); ++slot)
        mSlots[slot].mSlotIndex = static_cast<int32_t>(slot);
    // Comes before the files, because the families generated below are counted from these macro
    // lists.
    RebuildMacroLists(0);

    const std::string folder = Resources::Instance()->GetProgramDataPath();
    const std::string mainPath = folder + "/mapping.pref.xml";
    bool result = true;
    // A missing main file is no failure: the result stays true, but the per-instrument defaults
    // and the generated macro families are skipped as well.
    if (!CanOpen(mainPath))
        CLog::Instance()->Log("parameters", CLog::kInfo, LOG_SOURCE, " [ ", "LoadConfig", " ] ",
                              " No param mapping file : ", mainPath);
    else
    {
        try
        {
            const bool perInstrument = ReadsInstrumentMacros(instrumentId);
            if (perInstrument)
                for (uint32_t id = 0; id < kMappingInstrumentCount; ++id)
                {
                    // Only catalogue names make these paths, never text from a file.
                    const std::string path =
                        folder + "/" + JuceKelvoraLib::GetInstrumentFullName(id) + "/resources//mapping.pref.xml";
                    // An instrument without a file is skipped, whereas a file that exists but
                    // cannot be read throws and ends the whole loading, the main file included.
                    if (!CanOpen(path))
                        continue;
                    XmlTools::Document document;
                    std::string text;
                    const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
                    if (root == nullptr)
                        THROW_EXCEPTION("Error on opening mapping XML file : " + path);
                    if (const XmlTools::Node* macros = root->first_node("defaultmappingmacro"))
                        ParamMappingInstrumentData::LoadDefaultMappingMacros(macros, mDefaultMacros, mInstrumentData, id);
                }
            XmlTools::Document document;
            std::string text;
            const XmlTools::Node* root = XmlTools::LoadRootNode(mainPath, document, text, false);
            if (root == nullptr)
                THROW_EXCEPTION("Error on opening mapping XML file : " + mainPath);
            // A false result is turned into an exception so that it takes the same log and failure
            // path as a file that cannot be read.
            if (!LoadMappedParams(root, "", 0))
                THROW_EXCEPTION("Load mapped parameter failed on file : " + mainPath);
            if (!perInstrument)
            {
                // A current slot outside 0 .. 2 falls back to slot 0.
                const std::vector<uint32_t>& macros = mSlots[mCurrentSlot < 3 ? mCurrentSlot : 0].mMacroParamIds;
                for (size_t i = 0; i < macros.size(); ++i)
                {
                    // A family the file gives keeps its destinations.
                    const std::string name = "Macro" + std::to_string(i + 1) + "_Mapped";
                    if (FindFamilyByName(name) != nullptr)
                        continue;
                    // Names count from 1 and indices from 0: the first macro gets "Macro1_Mapped"
                    // with mIndex 0. Such a family may reach any slot and starts with one page.
                    MappingFamily family(name, kMappingTypeDestinations, kDestSlotAny, false, {});
                    family.mIndex = static_cast<int32_t>(i);
                    family.mPages.resize(1);
                    mMappingFamilies.push_back(std::move(family));
                }
            }
        }
        catch (const std::exception& error)
        {
            // The handlers log the main path even when a per-instrument file threw. Families and
            // defaults added before the throw are kept.
            CLog::Instance()->Log("parameters", CLog::kError, "[XML] Error on parse mapping file ", mainPath, " : ",
                                  error.what());
            result = false;
        }
        catch (...)
        {
            CLog::Instance()->Log("parameters", CLog::kError, "[XML] Error on parse mapping file ", mainPath);
            result = false;
        }
    }
    // Has to follow the loading, as a mappable whose family is not yet in the list would be left
    // out.
    BuildMappables(0);
    const size_t subscriptions = Subscribe(true);
    CLog::Instance()->Log("parameters", CLog::kInfo, "Mapping configuration: ", mMappingFamilies.size(),
                          " families, ", mSlots[0].mMappables.size(), " mappables in slot 0, ", subscriptions,
                          " subscriptions");
    return result;
}
} // namespace WrapperLib
