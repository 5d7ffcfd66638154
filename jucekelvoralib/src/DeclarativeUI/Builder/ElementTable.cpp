/*
 * Rows are found by the hash of their name, through an index from hash to position in the row
 * vector. The constructor fills both indexes once and nothing changes them later, so a returned
 * row pointer stays valid as long as the table.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/ElementTable.h"

#include <utility>

namespace JuceKelvoraLib::DeclarativeUI
{
ElementTable::ElementTable(std::vector<SWidgetRow> widgets, std::vector<SActionRow> actions, SElementHooks hooks)
    : mWidgets(std::move(widgets)), mActions(std::move(actions)), mHooks(hooks)
{
    for (size_t i = 0; i < mWidgets.size(); ++i)
        mWidgetIndex.emplace(HashElementName(mWidgets[i].mName), i);
    for (size_t i = 0; i < mActions.size(); ++i)
        mActionIndex.emplace(HashElementName(mActions[i].mName), i);
}

const SWidgetRow* ElementTable::FindWidget(std::string_view name) const
{
    // The hash only picks a candidate; comparing the names rejects an unknown name that happens to
    // share a row's key.
    const auto found = mWidgetIndex.find(HashElementName(name));
    if (found == mWidgetIndex.end() || mWidgets[found->second].mName != name)
        return nullptr;
    return &mWidgets[found->second];
}

const SActionRow* ElementTable::FindAction(std::string_view name) const
{
    const auto found = mActionIndex.find(HashElementName(name));
    if (found == mActionIndex.end() || mActions[found->second].mName != name)
        return nullptr;
    return &mActions[found->second];
}
} // namespace JuceKelvoraLib::DeclarativeUI
