#pragma once

// What the lookup tables ask of their owner: whether a connection is the browser's own, and
// the browser's text lookup on it (the first lists' hand-over answers the browser's lookups).

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <string>

namespace JuceKelvoraLib
{
class ILookupTableHooks
{
public:
    virtual ~ILookupTableHooks() = default;

    virtual bool IsBrowserConnection(const Database& database) const = 0;
    virtual std::string LookUpText(const std::string& sql, const SqlValues& values) = 0;
};
} // namespace JuceKelvoraLib
