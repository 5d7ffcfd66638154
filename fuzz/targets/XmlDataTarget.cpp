// An algorithm file of the XML data loader ("xml_data_loader" in a slot's action description:
// one file per item of a discrete parameter, read into a data parameter's routing block when
// the item is chosen), as the loader reads it into the product's own parameters. The loader
// is built once; each input is the file of both items, read by a change of the item.

#include "FuzzTargets.h"
#include "FuzzSupport.h"
#include "ProductController.h"

#include "wrapperlib/src/actions/ActionDescription.h"

#include <cstdlib>
#include <string>

namespace VexoFuzz
{
int XmlData(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    LoadProductParameters();
    static ActionsController* controller = [] {
        auto* made = new ActionsController();
        WriteScratchFile(std::string(kResources) + "algorithm.xml", "<rootnode/>");
        std::string children;
        for (int item = 0; item < 4; ++item)
            children += "<child path=\"algorithm.xml\"/>";
        const std::string path =
            WriteScratchFile(std::string(kResources) + "Vexo V_actions.xml",
                             "<rootnode><xml_data_loader src=\"Waveform\" dest=\"Harmonics\">" + children +
                                 "</xml_data_loader></rootnode>");
        WrapperLib::ActionDescription::CreateAndAddAllParamActions(*made, 0, "", path);
        if (made->GetSlots()[0].mActions.mActions.size() != 1)
            std::abort();
        return made;
    }();
    static const uint32_t source = controller->GetFunParamNameToId(0)("Waveform");
    static bool second = false;
    WriteScratchFile(std::string(kResources) + "algorithm.xml", std::string(reinterpret_cast<const char*>(data), size));
    // The first and the second item, in turn: each input is a change, and the loader reads.
    second = !second;
    controller->SetParamValue(WrapperLib::kSourceProgrammatic, source, WrapperLib::ParamValue(second ? 0.3f : 0.0f));
    return 0;
}
} // namespace VexoFuzz
