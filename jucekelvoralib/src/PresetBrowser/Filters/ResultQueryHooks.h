#pragma once

// The filter query's pieces and what the result query (ResultQuery.h) asks of the browser.

#include "jucekelvoralib/src/PresetBrowser/Database/SqlFragment.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"

#include <array>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// The pieces of one filter query; each category's condition apart, so that the value queries
// can leave a category's own condition out.
struct SFilterConditions
{
    SSqlFragment mBase;
    SSqlFragment mPack;
    SSqlFragment mType;
    SSqlFragment mCharacteristic;
    SSqlFragment mInstrument;
    SSqlFragment mVariation;
    SSqlFragment mDesigner;
    SSqlFragment mSearch;
    std::string mExtraJoins;
};

// What the query asks of the browser.
class IResultQueryHooks
{
public:
    virtual ~IResultQueryHooks() = default;
    // The builder of the conditions ends with ExtendFilterQuery; the two conditions follow the
    // quick filters, leading first. Empty answers add nothing.
    virtual void ExtendFilterQuery(SFilterConditions& conditions) = 0;
    virtual std::string GetLeadingFilterCondition() = 0;
    virtual std::string GetTrailingFilterCondition() = 0;
    virtual std::string GetInstrumentCondition(const std::vector<std::string>& keys, bool withExclusion) const = 0;
    virtual std::string GetExcludedInstrumentsCondition() const = 0;
    virtual std::string GetVisibilityCondition() const = 0;
    // The eight categories in the browser's order.
    virtual std::array<SmartFilledController*, 8> GetFilterControllers() = 0;
    // Whether the category reports to this browser: the one-pass refill serves only its own.
    virtual bool OwnsCategory(const SmartFilledController& category) const = 0;
};
} // namespace JuceKelvoraLib
