#pragma once

// The filter types that the search completes and the active filters carry, the
// queries that find a type's values by a search text, and the callback that
// toggles a value in its category of the browser controller. Search texts reach
// SQL only as bound values.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace JuceKelvoraLib
{
class PresetBrowserController;

using FilterType = uint64_t;

// The types the completion searches, in the order of its sections.
inline constexpr std::array<FilterType, 6> kSearchedFilterTypes{0, 1, 2, 3, 4, 8};
inline constexpr int kSectionCount = 6;
inline constexpr int kNoSection = 6;

// Each throws std::runtime_error for a number that names no filter type.
const char* GetFilterTypeName(FilterType type);
const char* GetFilterTable(FilterType type);
int GetSectionOfFilterType(FilterType type);

struct SSearchQuery
{
    std::string mSql;
    SqlValues mValues;
};

// The name test, its parenthesis left open for the builders.
SSearchQuery GetSearchQueryBase(const std::string& table, const std::string& text);
SSearchQuery GetDefaultQuery(const std::string& table, const std::string& text, PresetBrowserController* controller);
SSearchQuery GetInstrumentQuery(const std::string& table, const std::string& text, PresetBrowserController* controller);
SSearchQuery GetUserBankQuery(const std::string& table, const std::string& text, PresetBrowserController* controller);
SSearchQuery GetQueryFromType(FilterType type, const std::string& text, PresetBrowserController* controller);

using FilterFunction = std::function<void(const std::string& name, PresetBrowserController* controller)>;

// Toggle the value in their category, keeping its other values; nothing without
// controller.
void SelectVariationFilter(const std::string& name, PresetBrowserController* controller);
void SelectTypeFilter(const std::string& name, PresetBrowserController* controller);
void SelectSubtypeFilter(const std::string& name, PresetBrowserController* controller);
void SelectCharacteristicFilter(const std::string& name, PresetBrowserController* controller);
void SelectPackFilter(const std::string& name, PresetBrowserController* controller);
void SelectDesignerFilter(const std::string& name, PresetBrowserController* controller);

struct FilterCallback
{
    // Throws std::runtime_error "Filter callback not found" for an unknown type.
    FilterCallback(FilterType type, std::string name, PresetBrowserController* controller);

    // Runs the callback on the stored name and controller.
    void Invoke() const { mCallback(mName, mBrowserController); }

    FilterType mType;
    std::string mName;
    FilterFunction mCallback;
    PresetBrowserController* mBrowserController;
};
} // namespace JuceKelvoraLib
