#pragma once

#include <cstdint>
#include <string>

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
    // The id of a parameter named in the layout for a component; 0xFFFFFFFF for none. The
    // builders answer through their own lookup.
    virtual uint32_t GetParamIdFromName(const std::string& /*componentName*/, const std::string& /*paramName*/,
                                        bool& /*isInternal*/)
    {
        return 0xFFFFFFFFu;
    }
};
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
