// The controller tests that start on the product's description ("Vexo V_actions.xml") need the
// product's action classes in the framework's table, as the product's controller puts them.
#include "src/controller/VexoActionRows.h"

namespace
{
const bool kProductActionsRegistered = (Vexo::RegisterActionRows(), true);
} // namespace
