#include "src/controller/VexoActionRows.h"

#include "src/controller/PolyConstrainer.h"

#include "wrapperlib/src/actions/ActionDescription.h"

namespace Vexo
{
void RegisterActionRows()
{
    WrapperLib::ActionDescription::RegisterActionCreator("polyconstrainer", &PolyConstrainer::Create);
}
} // namespace Vexo
