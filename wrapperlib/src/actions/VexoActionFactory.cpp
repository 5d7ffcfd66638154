/*
 * Picks the product's action by the element's name: "polyconstrainer" is built by
 * PolyConstrainer::Create, and with another name out keeps what the caller passed in, so the
 * caller can tell whether the name was known.
 */
#include "wrapperlib/src/actions/VexoActionFactory.h"

#include "wrapperlib/src/actions/ActionTools.h"
#include "wrapperlib/src/actions/PolyConstrainer.h"

namespace WrapperLib::Vexo
{
void CreateParamAction(std::unique_ptr<IParamAction>& out, const XmlTools::Node* node,
                       JuceKelvoraLib::DeclarativeUI::SShared& shared,
                       const ParamIdFromName& paramIdFromName, IBaseController* controller)
{
    const std::string name = ActionTools::NameOf(node);
    if (name == "polyconstrainer")
        out = PolyConstrainer::Create(node, name, paramIdFromName, controller, shared);
}
} // namespace WrapperLib::Vexo
