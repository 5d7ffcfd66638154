#pragma once

#include "wrapperlib/src/actions/ActionTools.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include "enginelib/src/Params/ParamId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WrapperLib
{
struct LinkedParam
{
    uint32_t id;
    uint8_t reverse;
    uint8_t master;
};

// Keeps float parameters moving together, a reversed one receiving 1 - value; an optional
// link parameter switches the linking on and off ("param_linked").
class ParamLinked : public IParamAction
{
public:
    // Null when the element carries "quodeck" = "1".
    static std::unique_ptr<IParamAction> Create(const void* node, const std::string& name,
                                                ParamIdFromName paramIdFromName,
                                                IBaseController* controller,
                                                JuceKelvoraLib::DeclarativeUI::SShared& shared);

    ParamLinked(uint32_t linkParamId, std::vector<LinkedParam> params, IBaseController* controller);

    void ParamChangedNotification(uint32_t paramId, const ParamValue& value,
                                  int32_t source) override;

private:
    void Handle(uint32_t paramId, float value, int32_t source);
    void SetLinked(uint32_t paramId, float value, int32_t source);
    float ReadFirstValue();

    uint32_t mLinkParamId;
    std::vector<LinkedParam> mParams;
    IBaseController* mController;
    bool mLinkActive = false;
    uint32_t mBusyParamId = 0;
    // Parameter id 0 is a real parameter, so "a propagation is under way" has its own flag.
    bool mPropagating = false;
    ActionTools::ParamSubscriptions mSubscriptions;
};
} // namespace WrapperLib
