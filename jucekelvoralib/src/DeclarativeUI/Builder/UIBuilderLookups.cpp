// The layout's objects by name: components first, then actions, so that a component and an
// action of the same name resolve to the component everywhere.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"

namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils
{
namespace
{
template <class Table>
typename Table::mapped_type FindNamed(const Table& table, const std::string& name)
{
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second;
}

// Table is Signals or Slots; verb completes "Action 'A' can't ...".
template <class Table>
Table* FindNamedTable(const SShared& shared, const std::string& name, const char* verb)
{
    if (SmartComponent* component = FindComponent(shared, name))
        return component;
    ISmartComponentListener* action = FindAction(shared, name);
    if (action == nullptr)
        THROW_EXCEPTION("'" + name + "' not found in components and actions.");
    auto* table = dynamic_cast<Table*>(action);
    if (table == nullptr)
        THROW_EXCEPTION("Action '" + name + "' can't " + verb + ".");
    return table;
}
} // namespace

SmartComponent* FindComponent(const SShared& shared, const std::string& name)
{
    return FindNamed(shared.mComponents, name);
}

ISmartComponentListener* FindAction(const SShared& shared, const std::string& name)
{
    return FindNamed(shared.mActions, name);
}

Signals* FindSignalSource(const SShared& shared, const std::string& name)
{
    return FindNamedTable<Signals>(shared, name, "send signals");
}

Slots* FindSlotTarget(const SShared& shared, const std::string& name)
{
    return FindNamedTable<Slots>(shared, name, "receive signals");
}
} // namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils
