/*
 * Builds the surroundings of the mapping manager in memory. Descriptors are appended to tables
 * shared by the whole process, and MappingController::Build turns those of each occupied slot into
 * parameters, which the manager then reads, writes and listens to through the controller. The
 * tables must therefore be complete before Build, which also drops the parameters of an earlier
 * call and the listeners attached to them. The preset manager answers from public fields that the
 * caller sets and records what it is told.
 */
#pragma once

// The mapping model built in code, without a test framework (the benchmarks use it too):
// descriptor tables, a small controller that owns one parameter per descriptor and records
// every write, and a preset manager whose edited state the caller sets.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "enginelib/src/Params/BaseParameter.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParameterDescriptors.h"

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace MappingTest
{
using namespace WrapperLib;
using namespace WrapperLib;

inline ParamDescriptor Plain(const std::string& name)
{
    ParamDescriptor descriptor;
    descriptor.mName = name;
    descriptor.mDisplayName = name;
    return descriptor;
}

// Gives only the name of the first mapping parameter and their number. The mapping parameters are
// not created here and need a MappingParam descriptor each.
inline ParamDescriptor Mappable(const std::string& name, const std::string& mappingParam, int32_t nbMapping = 1,
                                int32_t mappedSlot = -1)
{
    ParamDescriptor descriptor = Plain(name);
    descriptor.mMappable = true;
    descriptor.mMappingParamName = mappingParam;
    descriptor.mNbMapping = nbMapping;
    descriptor.mMappedSlot = mappedSlot;
    return descriptor;
}

// A target is held as the four raw bytes of the integer and not as a float. Stored(-1), four bytes
// of 0xFF, stands for no target.
inline ParamValue Stored(int32_t index)
{
    return ParamValue(&index, sizeof index);
}

inline ParamDescriptor MappingParam(const std::string& name, int32_t initial = -1)
{
    ParamDescriptor descriptor = Plain(name);
    descriptor.mIsMappingParam = true;
    descriptor.mDefaultValue = Stored(initial);
    return descriptor;
}

// The values index the flag table in Role, so the order here and the order there have to stay the
// same.
enum ERole
{
    kAmount,
    kEnvelope,
    kBase,
    kTotal,
    kMin,
    kMax
};

inline ParamDescriptor Role(const std::string& name, ERole role, const std::string& mappable, int32_t index = 0)
{
    ParamDescriptor descriptor = Plain(name);
    // The role picks one flag by its position: kBase is 2 and sets mIsMappingBaseValueParam. A new
    // role needs its entry at the same position, or it would set another flag or read past the
    // end.
    bool* const flags[] = {&descriptor.mIsMappingAmountParam,   &descriptor.mIsMappingAmountEnvParam,
                           &descriptor.mIsMappingBaseValueParam, &descriptor.mIsMappingTotalValueParam,
                           &descriptor.mIsMappingMinValueParam,  &descriptor.mIsMappingMaxValueParam};
    *flags[role] = true;
    descriptor.mMappableParamName = mappable;
    descriptor.mMappingIndex = index;
    return descriptor;
}

// The text is stored without a closing zero, and an empty text gives a value of size 0.
inline ParamDescriptor MacroName(const std::string& name, const std::string& text = "")
{
    ParamDescriptor descriptor = Plain(name);
    descriptor.mIsMacroNameParam = true;
    descriptor.mDefaultValue = ParamValue(text.data(), text.size());
    return descriptor;
}

// One instrument table of the process: descriptors appended in order.
class Instrument
{
public:
    // The table must exist before At is called: for index 2, EnsureCount asks for 3 tables. The
    // object only points into the shared tables, so a second Instrument with the same index
    // appends to the same one, and none may be used after DeleteInstance.
    explicit Instrument(uint32_t index)
    {
        InstrumentParamDescArray::Instance()->EnsureCount(index + 1);
        mTable = &InstrumentParamDescArray::Instance()->At(index);
    }
    Instrument& Host(ParamDescriptor descriptor, std::vector<std::string> items = {})
    {
        // The items are attached before the descriptor is moved into the table. Afterwards the
        // local copy no longer matters.
        WithItems(descriptor, items);
        mTable->AddVstParamDescriptor(std::move(descriptor));
        return *this;
    }
    Instrument& Internal(ParamDescriptor descriptor, std::vector<std::string> items = {})
    {
        WithItems(descriptor, items);
        mTable->AddInternalParamDescriptor(std::move(descriptor));
        return *this;
    }
    // The reserved parameters the manager looks up; "Macro Edited" with one item per macro.
    Instrument& Reserved(int32_t macros)
    {
        std::vector<std::string> items;
        for (int32_t i = 1; i <= macros; ++i)
            items.push_back("Macro " + std::to_string(i));
        Internal(Off("MIDI Assign"));
        Internal(Off("MidiControllerName"));
        Internal(Off("MapAssignModeOn"));
        Internal(Off("MapControllerTab"));
        // A negative count leaves "Macro Edited" out altogether. 0 adds it without items, because
        // WithItems ignores an empty list, and 4 adds it with "Macro 1" to "Macro 4".
        if (macros >= 0)
            Internal(Off("Macro Edited"), items);
        Internal(Off("MacroMinMaxMode"));
        Internal(Off("CurrentMapAssignTargetParamId"));
        ParamDescriptor message = Plain("MacroAssignedParamIdChanged");
        message.mDefaultValue = ParamValue(nullptr, 8);
        Internal(message);
        return *this;
    }

private:
    static ParamDescriptor Off(const std::string& name)
    {
        ParamDescriptor descriptor = Plain(name);
        descriptor.mDefaultValue = 0.0f;
        return descriptor;
    }
    void WithItems(ParamDescriptor& descriptor, const std::vector<std::string>& items)
    {
        if (items.empty())
            return;
        // The table creates the list and the descriptor only points to it, so the list does not
        // depend on the life of this Instrument.
        ItemList* list = mTable->CreateItemList();
        list->mTexts = items;
        descriptor.mItemList = list;
        descriptor.mHasItems = true;
    }
    InstrumentParamDesc* mTable;
};

class TestParam : public BaseParameter
{
public:
    // The base class takes only a float as the start value, so a value of raw bytes is passed on
    // as 0.0 and the real one is stored in the body. Without that step a mapping parameter would
    // not start with its stored -1.
    TestParam(uint32_t id, const std::string& name, const std::vector<std::string>& items, const ParamValue& initial)
        : BaseParameter(id, name, !items.empty(), items, "", initial.IsFloat() ? initial.GetFloat() : 0.0f)
    {
        mValue = initial;
    }
    const ParamValue& GetValue() override { return mValue; }
    void SetValue(const ParamValue& value, int32_t) override { mValue = value; }
};

// One call of SetParamValue as it came in, including writes that were only shown and not stored.
struct SWrite
{
    int32_t mSource;
    uint32_t mId;
    ParamValue mValue;
};

// The controller as the mapping manager sees it: one parameter per descriptor of the
// proxy's slots, the reserved parameters found by name in slot 0.
class MappingController : public IParamManager
{
public:
    void Build(const InstrumentParamDescProxy& proxy)
    {
        mParams.clear();
        for (uint32_t slot = 0; slot < proxy.GetSlotCount(); ++slot)
        {
            if (!proxy.HasInstrument(slot))
                continue;
            const InstrumentParamDesc& table = proxy.GetInstrumentParamDesc(slot);
            // Host and internal parameters are two tables, each counted from 0. The host flag goes
            // into the id with the slot and the index, so that equal positions do not collide.
            for (const bool host : {true, false})
            {
                const auto& descriptors = host ? table.GetVstParamDescriptors() : table.GetInternalParamDescriptors();
                for (uint32_t index = 0; index < descriptors.size(); ++index)
                {
                    const uint32_t id = BuildParamId(slot, index, host);
                    const ParamDescriptor& descriptor = descriptors[index];
                    mParams[id] = std::make_unique<TestParam>(id, descriptor.mName, descriptor.GetItemTexts(),
                                                              descriptor.mDefaultValue);
                    // Only slot 0 can be searched by name; parameters of the parts are reached by
                    // id. If a name appears twice in slot 0, the later one wins, and internal
                    // parameters come after host ones.
                    if (slot == 0)
                        mByName[descriptor.mName] = id;
                }
            }
        }
    }
    // An id that was not built throws std::out_of_range.
    TestParam& Param(uint32_t id) { return *mParams.at(id); }

    JuceKelvoraLib::IMidiAssignmentManager& GetMidiAssignmentManager() override
    {
        // The method must return a reference and there is no manager to refer to, so a call ends
        // with an exception.
        throw std::logic_error("not used");
    }
    void SetLastSelectedParameterId(uint32_t, bool, bool, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    void ClearSelectedParamIdForMidiAssignment() override {}
    uint32_t MIDICCAssignmentParamChanged() override { return kInvalidParamId; }
    void BeginParamEdit(int32_t, uint32_t) override {}
    void EndParamEdit(int32_t, uint32_t) override {}
    int32_t SetParamValue(int32_t source, uint32_t id, const ParamValue& value) override
    {
        // The write is recorded before the parameter is looked up, so an unknown id leaves its
        // record behind and then throws.
        mWrites.push_back({source, id, value});
        TestParam& param = Param(id);
        // A show-only write reaches the listeners but leaves the stored value alone, so GetValue
        // still returns the old one. Other sources change the value as well.
        if (source == kSourceShowOnly)
            param.NotifyListenersWithValue(value, source);
        else
            param.StoreValueAndNotify(value, source, BaseParameter::kNotifyAlways);
        return 0;
    }
    void NotifyGuiValueChanged(uint32_t, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    void NotifyGuiBeginEdit(uint32_t, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    void NotifyGuiEndEdit(uint32_t, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    int32_t RegisterController(uint32_t id, IParamListener* listener) override
    {
        // An unknown id throws here, before a source number is used up.
        GetParamInterface(id)->AttachListener(listener);
        return mSources.Next();
    }
    void UnregisterController(uint32_t id, IParamListener* listener) override
    {
        GetParamInterface(id)->DetachListener(listener);
    }
    void ChangeRegisteredController(IParamListener*, uint32_t, uint32_t) override {}
    // Throws for an unknown id, unlike GetMandatoryParam, which returns null.
    ParamInterface* GetParamInterface(uint32_t id) override
    {
        const auto found = mParams.find(id);
        if (found == mParams.end())
            throw std::out_of_range("ParamInterface " + std::to_string(id) + " not found");
        return found->second.get();
    }
    ParamInterface* GetInternalParam(int32_t, int32_t) override { return nullptr; }
    ParamInterface* GetMandatoryParam(int32_t index, int32_t slot) override
    {
        static const std::map<int32_t, std::string> kNames = {
            {3, "ControllerTabSelect1"},     {13, "MapAssignModeOn"},
            {14, "MapControllerTab"},        {15, "Macro Edited"},
            {16, "MacroMinMaxMode"},         {17, "CurrentMapAssignTargetParamId"},
            {18, "MacroAssignedParamIdChanged"}};
        // Null has three causes: a slot other than 0, an index not in the list, or a name that was
        // not described. Index 15 gives null after Reserved(-1), because "Macro Edited" is then
        // missing.
        return slot == 0 ? ByName(kNames, index) : nullptr;
    }
    ParamInterface* GetReservedInternalParam(int32_t index, int32_t slot) override
    {
        // The lookup is the same as for the mandatory parameters, but a miss throws.
        // HasReservedInternalParam can be asked first.
        ParamInterface* found = slot == 0 ? ByName(kRequired, index) : nullptr;
        if (found == nullptr)
            throw std::out_of_range("ParamInterface for reserved internal " + std::to_string(index) + " not found");
        return found;
    }
    bool HasReservedInternalParam(int32_t index, int32_t slot) const override
    {
        // The index is checked before at() is used, so an unknown index gives false and does not
        // throw.
        return slot == 0 && kRequired.count(index) != 0 && mByName.count(kRequired.at(index)) != 0;
    }
    bool IsPresetLoading() const override { return false; }
    bool IsRestoringState() const override { return false; }

    std::vector<SWrite> mWrites;

private:
    // An entry here only gives a name to an index. Instrument::Reserved describes those of 2 and
    // 8, while 3 and 7 are found only if a caller describes them too.
    inline static const std::map<int32_t, std::string> kRequired = {
        {2, "MIDI Assign"}, {3, "CurrentParamIdSelectedForMidiCCAssignment"}, {7, "MIDI Controller"},
        {8, "MidiControllerName"}};

    // Goes from the index to the name, from the name to the id and from the id to the parameter,
    // and returns null if either of the first two steps finds nothing.
    ParamInterface* ByName(const std::map<int32_t, std::string>& names, int32_t index)
    {
        const auto name = names.find(index);
        if (name == names.end())
            return nullptr;
        const auto id = mByName.find(name->second);
        return id != mByName.end() ? mParams.at(id->second).get() : nullptr;
    }

    // The controller owns the parameters. The pointers it hands out are valid until the next Build
    // or its own end.
    std::map<uint32_t, std::unique_ptr<TestParam>> mParams;
    std::map<std::string, uint32_t> mByName;
    ControllerSourceCounter mSources;
};

class TestMidiConfigManager : public JuceKelvoraLib::MidiConfigManager
{
};

// The using declaration makes EditedPreset public, so a test can write the preset's values
// directly before it asks the manager about them.
class TestPresetManager : public JuceKelvoraLib::IPresetManager
{
public:
    using IPresetManager::EditedPreset;
    void SelectSlotRecorded() {}
    IUndoSystem* GetUndoSystem() override { return mUndo; }
    // Returns a copy, so a caller has to change mState itself before the next question.
    SPartSelectionState GetPartSelectionState() const override { return mState; }
    bool HasPresetBrowserController() const override { return mHasBrowser; }
    void OnBrowserCurrentPart(uint32_t part) override { mBrowserParts.push_back(part); }
    bool SelectPartFromHardware(uint32_t, uint32_t slot, std::string& text) override
    {
        // The request is recorded and the text overwritten even when the answer is a refusal.
        mHardwareRequests.push_back(slot);
        text = mHardwareText;
        return mAcceptHardware;
    }
    void TakeHardwareSelectText(const std::string& text) override { mTakenTexts.push_back(text); }

    // Until a caller changes them, the fields mean no undo system, no browser and a refusal of
    // hardware requests. The undo system is only pointed to and stays with the caller.
    IUndoSystem* mUndo = nullptr;
    SPartSelectionState mState;
    bool mHasBrowser = false;
    bool mAcceptHardware = false;
    std::string mHardwareText;
    std::vector<uint32_t> mBrowserParts;
    std::vector<uint32_t> mHardwareRequests;
    std::vector<std::string> mTakenTexts;
};
} // namespace MappingTest
