// The parameter-action description of a slot ("_actions.xml") and one file it includes
// ("included_actions.xml", after the part separator), built into a controller that holds the
// product's own parameters (resources/Vexo V.xml), so that the actions meet real parameters:
// discrete and continuous ones, data parameters, the macros' mapping parameters.

#include "FuzzTargets.h"
#include "FuzzSupport.h"
#include "ProductController.h"

#include "wrapperlib/src/actions/ActionDescription.h"
#include "wrapperlib/src/actions/ActionIncludes.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace VexoFuzz
{
int ParamActions(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    LoadProductParameters();
    static ActionsController* controller = new ActionsController();
    const std::vector<std::string> parts = SplitParts(data, size, 2);
    const std::string path = WriteScratchFile(std::string(kResources) + "Vexo V_actions.xml", parts[0]);
    WriteScratchFile(std::string(kResources) + "included_actions.xml", parts.size() > 1 ? parts[1] : std::string());
    try
    {
        WrapperLib::ActionDescription::CreateAndAddAllParamActions(*controller, 0, "", path);
    }
    catch (const WrapperLib::ActionDescription::IncludeRefused&)
    {
        // A refused include leaves none of the build's actions.
        if (!controller->GetSlots()[0].mActions.mActions.empty())
            std::abort();
    }
    catch (const std::exception&)
    {
    }
    controller->TakeActionsDown();
    return 0;
}
} // namespace VexoFuzz
