#pragma once

// The product's own parameters (resources/Vexo V.xml) for the targets whose readers meet real
// parameters: discrete and continuous ones, data parameters, the macros' mapping parameters.

#include "ScratchBundle.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "enginelib/src/Params/ParamValue.h"

#include <vector>

namespace WrapperLib
{
class ParamInterface;
}

namespace VexoFuzz
{
// Lays the product's description out in the scratch bundle (ScratchBundle.h) and reads it into
// the process's descriptor tables, once; each controller then builds its parameters from them.
void LoadProductParameters();

// One controller with the product's parameters for the whole run: making one costs the
// 2000-odd host parameters of the main slot, too slow to repeat for every input. Each input's
// actions are taken down after it, and every parameter's value and default put back as they
// were, so that every input meets the same controller.
class ActionsController : public WrapperLib::BaseController
{
public:
    ActionsController();
    // Takes the slot's actions down and puts every parameter's value and default back.
    void TakeActionsDown();

private:
    struct SHeld
    {
        WrapperLib::ParamInterface* mParameter;
        WrapperLib::ParamValue mValue;
        float mDefault;
    };

    void Hold(WrapperLib::ParamInterface* parameter);

    std::vector<SHeld> mHeld;
};
} // namespace VexoFuzz
