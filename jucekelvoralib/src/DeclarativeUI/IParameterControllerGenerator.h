#pragma once

#include <cstdint>

namespace JuceKelvoraLib
{
class IParameterController;
class IPresetManager;

namespace DeclarativeUI
{
class IViewControlled;
class SmartComponent;

// How parameter-bound widgets obtain their parameter controllers.
class IParameterControllerGenerator
{
public:
    virtual ~IParameterControllerGenerator() = default;

    // The caller owns and deletes the new controller.
    virtual IParameterController* CreateParameterController(uint32_t paramId, SmartComponent* owner,
                                                            IViewControlled* view) = 0;
    // The controller then serves the new parameter; nothing happens for no controller.
    virtual void RebindParameterController(IParameterController* controller, uint32_t paramId) = 0;
    virtual void DumpParametersInfos(bool) {}
    virtual IPresetManager* GetPresetManager() = 0;
};
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
