#pragma once

// The plug-in's bridge between preset records and the controller's parameters: descriptors
// come from the controller's descriptor view, current values from its parameters, and every
// write goes through BaseController::SetParamValue with the source of the selected mode.
// Runs on the message thread, where the preset manager runs; it takes no lock.

#include "jucekelvoralib/src/Preset/Manager/IPresetParamWrapper.h"
#include "wrapperlib/src/VST3/HostState/StateInputs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetManager;
}

namespace WrapperLib
{
class BaseController;
struct ParamDescriptor;

class PresetParamWrapper : public JuceKelvoraLib::IPresetParamWrapper
{
public:
    // The flag bits a filter can hold.
    static constexpr uint32_t kFilterMask = 0x1FFFF;

    // Neither is owned; both outlive the wrapper.
    PresetParamWrapper(JuceKelvoraLib::IPresetManager* manager, BaseController* controller);

    void ClearParameterFilter() override;
    void SelectStateParameters() override;
    void SelectPresetParametersForLoad() override;
    void SelectPresetParametersForCapture() override;
    void SelectPresetParameters() override;
    void SelectMidiAssignableParameters() override;

    void ConvertVersionedValue(JuceKelvoraLib::PresetData& preset, unsigned paramId) override;
    bool ConvertPresetVersion(JuceKelvoraLib::PresetData& preset, unsigned slot) override;
    void ApplyParameterFromPreset(const JuceKelvoraLib::PresetData& preset, unsigned paramId) override;
    void BeginApplying(const JuceKelvoraLib::PresetData& preset, const std::vector<unsigned>& ids) override;
    void EndApplying() override;
    void StoreParameterInPreset(JuceKelvoraLib::PresetData& preset, unsigned paramId) override;
    // The two halves of StoreParameterInPreset: what it would store, and storing it. False when
    // the id names no parameter (nothing is stored then).
    bool ReadStoredValue(unsigned paramId, SStoredValue& stored) const;
    static void WriteStoredValue(JuceKelvoraLib::PresetData& preset, const SStoredValue& stored);

    std::string GetParamDisplayName(unsigned paramId) override;
    std::string GetParamName(unsigned paramId) override;
    int GetParamSingleId(unsigned paramId) override;
    std::vector<unsigned> GetParameterIds(unsigned slot) override;
    std::string GetInstrumentVersion(unsigned instrumentIndex) override;

    uint32_t GetFilter() const { return mFilter; }
    int32_t GetSource() const { return mSource; }
    JuceKelvoraLib::IPresetManager* GetManager() const { return mManager; }

private:
    // A parameter as a preset sees it.
    struct SPresetParam
    {
        const ParamDescriptor* mDescriptor = nullptr;
        uint32_t mSlot = 0;
        // The key of its value in the preset's maps: slot 0's is the name itself, uncopied.
        std::string mSlotKey;
        const std::string& Key() const;
    };

    // False when the id's slot does not exist or the id names no parameter of it.
    bool Resolve(unsigned paramId, SPresetParam& param) const;
    const ParamDescriptor* ResolveDescriptor(unsigned paramId, uint32_t& slot) const;
    void SelectMode(uint64_t flags, int32_t source);
    // stored: the preset's value of the parameter, null when the preset has none.
    void ApplyFloat(const JuceKelvoraLib::PresetData& preset, unsigned paramId, const SPresetParam& param,
                    const float* stored);
    void ApplyData(const JuceKelvoraLib::PresetData& preset, unsigned paramId, const SPresetParam& param,
                   const std::string* stored);
    // A float parameter's current value: a host one's normalised value, an internal one's
    // 4 bytes (missing when it holds another size).
    bool ReadCurrentFloat(unsigned paramId, float& value) const;
    // The parameter's value as bytes; false (null, 0) without parameter.
    bool ReadCurrentBytes(unsigned paramId, const void*& data, uint64_t& size) const;
    void ConvertDiscrete(const JuceKelvoraLib::PresetData& preset, const ParamDescriptor& descriptor,
                         const std::string& version, float& stored) const;
    void ConvertContinuous(const JuceKelvoraLib::PresetData& preset, const ParamDescriptor& descriptor,
                           const std::string& version, float& stored) const;

    // The stored values of a load's ids, found by one walk through the preset's maps in the
    // order of the keys, instead of one search per id. The order is kept for the next load of
    // the same ids from the same tables.
    struct SApplyIndex
    {
        std::vector<unsigned> mIds;
        std::vector<const void*> mTables;
        std::vector<std::string> mKeys;
        std::vector<bool> mIsFloat;
        std::vector<uint32_t> mByKey;
        // While a load applies: its preset, the value of each position, the next position.
        const JuceKelvoraLib::PresetData* mPreset = nullptr;
        std::vector<const float*> mFloats;
        std::vector<const std::string*> mTexts;
        size_t mNext = 0;
    };
    void OrderByKey(const std::vector<unsigned>& ids, const std::vector<const void*>& tables);
    // The position of the id in the load being applied, else false.
    bool IndexedPosition(const JuceKelvoraLib::PresetData& preset, unsigned paramId, size_t& position);

    JuceKelvoraLib::IPresetManager* mManager;
    BaseController* mController;
    SApplyIndex mApplyIndex;
    uint32_t mFilter = 0;
    // Every caller selects a mode first; until then a write counts as programmatic.
    int32_t mSource = 2;
};
} // namespace WrapperLib
