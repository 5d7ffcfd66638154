#pragma once

#include "enginelib/src/Params/BaseParameter.h"
#include "enginelib/src/Params/HostTextPool.h"

#include "basictools/math/mapping/PotardMapping.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace WrapperLib
{
// A parameter published to the host: at once the SDK's parameter, through which the host
// reads its info, converts its values and asks for its texts, and a BaseParameter. Its
// current value is the SDK's normalised value.
class VstParam : public Steinberg::Vst::Parameter, public BaseParameter
{
public:
    VstParam(uint32_t id, bool hasItems, const std::string& displayName, const std::string& unit,
             int32_t vstFlags, float defaultValue, const std::vector<std::string>& items,
             int32_t unitId, const MappingTools::PotardMapping& mapping);
    // The same, referring to the texts that last instead of copying them. widened, when given,
    // holds the lasting title and units already in the host's form.
    VstParam(uint32_t id, bool hasItems, const SParamTexts& texts, int32_t vstFlags, float defaultValue,
             int32_t unitId, const MappingTools::PotardMapping& mapping,
             const SWidenedHostTexts* widened = nullptr);

    // A list parameter converts between item indices and i / (items - 1); any other goes
    // through its mapping. Normalised results always lie in 0..1.
    double toPlain(double normalized) const override;
    double toNormalized(double plain) const override;
    // The item text, or the plain number with fewer decimals the larger it is. The unit is
    // not appended: the host shows the info's units beside the text.
    void toString(double normalized, Steinberg::Vst::String128 text) const override;
    // False, leaving out unchanged, for a text that names no item and no number.
    bool fromString(const Steinberg::Vst::TChar* text, double& normalized) const override;

    // The float copy of the normalised value, which every write keeps in step; reads only.
    const ParamValue& GetValue() override;
    // Sources 0 and 1 store the value without telling the SDK dependents.
    void SetValue(const ParamValue& value, int32_t source) override;
    // The SDK's own setter (the host, the SDK's state code) also publishes the value.
    bool setNormalized(Steinberg::Vst::ParamValue value) override;
    // An empty name becomes "Undefined".
    void SetName(const std::string& name) override;

    // The host's copy of the info: every field, each text up to and with its terminator.
    void CopyInfoTo(Steinberg::Vst::ParameterInfo& out) const;

    void SetMapping(const MappingTools::PotardMapping& mapping) { mMapping = mapping; }
    const MappingTools::PotardMapping& GetMapping() const { return mMapping; }

    OBJ_METHODS(VstParam, Steinberg::Vst::Parameter)

    // An instance makes thousands at its start: they come from a pool of blocks of their size
    // (a derived class of another size from the heap).
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;

private:
    // The host information and the SDK's value, once the base holds name, unit and items.
    void InitInfo(int32_t vstFlags, float defaultValue, int32_t unitId, const SWidenedHostTexts* widened);
    bool ItemFromString(const Steinberg::Vst::TChar* text, double& normalized) const;
    // After a write of the normalised value: the float copy and the audio side's value follow.
    void StoreNormalized();

    MappingTools::PotardMapping mMapping;
    // The units before the terminator of the info's title (the short title is the same) and units.
    uint8_t mTitleLength = 0;
    uint8_t mUnitsLength = 0;
};
} // namespace WrapperLib
