#pragma once

namespace Vexo
{
// Adds the product's actions to the framework's table of action elements: "polyconstrainer".
// "modmatrixinitializer" belongs to the product's own initializer, which is not built yet, so
// a description that names it still fails as an unknown action. Repeating the call changes
// nothing.
void RegisterActionRows();
} // namespace Vexo
