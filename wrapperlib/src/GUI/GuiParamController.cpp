/*
 * Registers with the manager on construction, routes notifications to one of two virtual hooks,
 * and unregisters under whichever id is then current.
 */
#include "wrapperlib/src/GUI/GuiParamController.h"

#include "enginelib/src/Params/IParamManager.h"

namespace WrapperLib
{
// The manager is called here and again in the destructor, so it must be non-null and outlive this
// object.
GuiParamController::GuiParamController(IParamManager* manager, uint32_t paramId,
                                       JuceKelvoraLib::DeclarativeUI::SmartComponent* component)
    : mManager(manager), mParamId(paramId), mSourceId(manager->RegisterController(paramId, this)),
      mComponent(component)
{
}

GuiParamController::~GuiParamController()
{
    mManager->UnregisterController(mParamId, this);
}

void GuiParamController::ParamChangedNotification(uint32_t paramId, const ParamValue& value,
                                                  int32_t source)
{
    // Bound to parameter 12 with source 3, (12, 3) and (7, 5) are dropped while (12, 5) passes.
    if (source == mSourceId || paramId != mParamId)
        return;
    if (source == kSourceShowOnly)
        OnValueShown(value);
    else
        OnValueChanged(value);
}

void GuiParamController::ChangeRegisteredId(uint32_t newParamId)
{
    if (newParamId == mParamId)
        return;
    // Passes the old id, so mParamId changes only afterwards; mSourceId stays as it was.
    mManager->ChangeRegisteredController(this, mParamId, newParamId);
    mParamId = newParamId;
}
} // namespace WrapperLib
