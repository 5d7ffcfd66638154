#pragma once

// What the undo steps recorded by the controller need of it, as one small object the
// controller owns (so it outlives every step in its history).

#include "wrapperlib/src/Undo/IUndoController.h"

namespace WrapperLib
{
class BaseController;

class ControllerUndoAccess final : public IUndoController
{
public:
    explicit ControllerUndoAccess(BaseController& controller) : mController(controller) {}

    IParamManager& GetParamManager() override;
    const InstrumentParamDescProxy& GetParamDescriptors() const override;
    JuceKelvoraLib::IPresetManager* GetPresetManager() override;
    bool IsInitialized() const override;

private:
    BaseController& mController;
};
} // namespace WrapperLib
