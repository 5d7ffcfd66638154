#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include "basictools/XmlTools.h"

#include <memory>

namespace WrapperLib::Vexo
{
// The product's actions for element names the framework does not know: "polyconstrainer".
// "modmatrixinitializer" belongs to the product layer's own initializer, which is not part
// of this library, so it is not known here either; an unknown name leaves out empty.
void CreateParamAction(std::unique_ptr<IParamAction>& out, const XmlTools::Node* node,
                       JuceKelvoraLib::DeclarativeUI::SShared& shared,
                       const ParamIdFromName& paramIdFromName, IBaseController* controller);
} // namespace WrapperLib::Vexo
