/*
 * Lets a widget be built without a plugin behind it, by answering its request for a controller
 * with a fresh stub.
 */
#pragma once

// A parameter controller generator for widget benchmarks: every id gets a stub controller.

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "tests/support/StubParameterController.h"

namespace BenchSupport
{
class StubControllerGenerator : public JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id,
                                                                    JuceKelvoraLib::DeclarativeUI::SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        // No pointer is kept here, so the generator won't delete the controller; that falls to
        // whoever receives it.
        return new TestStubs::StubParameterController(id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        // Just the id changes; the controller object and its value stay.
        controller->mParamId = id;
    }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
};
} // namespace BenchSupport
