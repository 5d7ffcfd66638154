#pragma once

#include "enginelib/src/Params/IParamListener.h"

#include <cstdint>

namespace JuceKelvoraLib::DeclarativeUI
{
class SmartComponent;
}

namespace WrapperLib
{
class IParamManager;

// Binds one widget to one parameter: registered with the manager for the controller's life
// under a source number of its own, so that its own changes can be told from the others.
class GuiParamController : public IParamListener
{
public:
    GuiParamController(IParamManager* manager, uint32_t paramId,
                       JuceKelvoraLib::DeclarativeUI::SmartComponent* component);
    GuiParamController(const GuiParamController&) = delete;
    GuiParamController& operator=(const GuiParamController&) = delete;
    ~GuiParamController() override;

    // Hands changes of the bound parameter made by others to OnValueChanged, and shown
    // values (source 6) to OnValueShown; this controller's own echoes are skipped.
    void ParamChangedNotification(uint32_t paramId, const ParamValue& value,
                                  int32_t source) override;
    virtual void OnValueChanged(const ParamValue& value) = 0;
    virtual void OnValueShown(const ParamValue& value) { (void)value; }

    int32_t GetSourceId() const { return mSourceId; }

protected:
    // Moves the registration to another parameter.
    void ChangeRegisteredId(uint32_t newParamId);

    IParamManager* mManager;
    uint32_t mParamId;
    int32_t mSourceId;
    JuceKelvoraLib::DeclarativeUI::SmartComponent* mComponent;
};
} // namespace WrapperLib
