// The result query's set-up; its steps live beside it: the filter query (FilterQuery.cpp), the
// rows read (FilterResultRows.cpp, FilterLeanRows.cpp) and the value lists (FilterValueLists.cpp,
// CategoryValueRefill.cpp).

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQuery.h"

namespace JuceKelvoraLib
{
ResultQuery::ResultQuery(const SResultQuerySources& sources, IResultQueryHooks& hooks)
    : SResultQuerySources(sources), mHooks(hooks)
{
}
} // namespace JuceKelvoraLib
