#include "src/controller/VexoActionRows.h"

#include "src/controller/ModMatrixInitializer.h"
#include "src/controller/PolyConstrainer.h"

#include "wrapperlib/src/actions/ActionDescription.h"

namespace Vexo
{
namespace
{
struct SProductAction
{
    const char* mName;
    WrapperLib::ParamActionCreator mCreate;
};

const SProductAction kProductActions[] = {
    {"polyconstrainer", &PolyConstrainer::Create},
    {"modmatrixinitializer", &ModMatrixInitializer::Create},
};
} // namespace

WrapperLib::ParamActionCreator FindProductActionCreator(const std::string& elementName)
{
    for (const SProductAction& row : kProductActions)
        if (elementName == row.mName)
            return row.mCreate;
    return nullptr;
}

void RegisterActionRows()
{
    for (const SProductAction& row : kProductActions)
        WrapperLib::ActionDescription::RegisterActionCreator(row.mName, row.mCreate);
}
} // namespace Vexo
