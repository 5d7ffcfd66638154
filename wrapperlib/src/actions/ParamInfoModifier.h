#pragma once

#include "wrapperlib/src/actions/ActionTools.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include "basictools/math/mapping/PotardMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WrapperLib
{
// What the destination parameter shows for one item of the source.
struct ParamInfoEntry
{
    std::string name;
    float defaultValue = 0.5f;
    bool resetOnChange = false;
    MappingTools::PotardMapping mapping{1, -1, 0.0f, 1.0f, 1.0f, 0.5f};
    std::string unit;
};

// Swaps the name, default, mapping and unit of a destination parameter according to the
// item a discrete source parameter shows ("param_info_modifier").
class ParamInfoModifier : public IParamAction
{
public:
    static std::unique_ptr<IParamAction> Create(const void* node, const std::string& name,
                                                ParamIdFromName paramIdFromName,
                                                IBaseController* controller,
                                                JuceKelvoraLib::DeclarativeUI::SShared& shared);

    ParamInfoModifier(std::vector<ParamInfoEntry> entries, IBaseController* controller,
                      std::vector<uint32_t> paramIds);

    void ParamChangedNotification(uint32_t paramId, const ParamValue& value,
                                  int32_t source) override;

private:
    std::vector<ParamInfoEntry> mEntries;
    IBaseController* mController;
    std::vector<uint32_t> mParamIds; // source, destination
    ActionTools::ParamSubscriptions mSubscriptions;
};
} // namespace WrapperLib
