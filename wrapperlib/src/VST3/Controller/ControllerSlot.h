#pragma once

// The controller's state of one slot; the slot index is also the part number.

#include "enginelib/src/Params/ParamInterface.h"
#include "enginelib/src/Params/Preferences.h"
#include "enginelib/src/Params/VstParam.h"
#include "wrapperlib/src/actions/ActionDescription.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace WrapperLib
{
class JucedUIBuilder;

struct SControllerSlot
{
    // 0: no instrument in the slot.
    uint32_t mInstrumentIndex = 0;
    std::vector<std::unique_ptr<ParamInterface>> mInternalParameters;
    // The host parameters of a part slot; slot 0's stay empty here, held by the controller's
    // mMainHostParams (the SDK's container stays empty too).
    std::vector<std::unique_ptr<VstParam>> mHostParameters;
    ActionDescription::SSlotActions mActions;
    Preferences mPreferences;
    // Not owned; set while the slot's editor exists.
    JucedUIBuilder* mUIBuilder = nullptr;
    bool mRefreshPending = false;
};
} // namespace WrapperLib
