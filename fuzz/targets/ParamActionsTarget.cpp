// The parameter-action description of a slot ("_actions.xml") and one file it includes
// ("included_actions.xml", after the part separator), built into a controller.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/actions/ActionDescription.h"

#include "basictools/Resources.h"

#include <exception>
#include <string>
#include <vector>

namespace VexoFuzz
{
namespace
{
const char* const kResources = "Vexo V.vst3/Contents/Resources/";
} // namespace

int ParamActions(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    // Keeps the GUI runtime up between inputs; each input builds into a fresh controller,
    // whose action lists would otherwise grow from one input to the next.
    static WrapperLib::BaseController* keeper = [] {
        CSingleton<Kelvora::Resources>::DeleteInstance();
        Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
        resources.InitPaths(ScratchFolder() + "Vexo V.vst3/Contents/x86_64-linux/Vexo V.so");
        resources.SetResourcesFolder(ScratchFolder() + kResources);
        return new WrapperLib::BaseController();
    }();
    (void)keeper;
    auto* controller = new WrapperLib::BaseController();
    const std::vector<std::string> parts = SplitParts(data, size, 2);
    const std::string path = WriteScratchFile(std::string(kResources) + "Vexo V_actions.xml", parts[0]);
    WriteScratchFile(std::string(kResources) + "included_actions.xml", parts.size() > 1 ? parts[1] : std::string());
    try
    {
        WrapperLib::ActionDescription::CreateAndAddAllParamActions(*controller, 0, "", path);
    }
    catch (const std::exception&)
    {
    }
    controller->release();
    return 0;
}
} // namespace VexoFuzz
