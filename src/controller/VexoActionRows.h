#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include <string>

namespace Vexo
{
// The product's action classes by element name: "polyconstrainer", "modmatrixinitializer";
// null for any other name.
WrapperLib::ParamActionCreator FindProductActionCreator(const std::string& elementName);

// Adds the product's actions to the framework's table of action elements. Repeating the call
// changes nothing.
void RegisterActionRows();
} // namespace Vexo
