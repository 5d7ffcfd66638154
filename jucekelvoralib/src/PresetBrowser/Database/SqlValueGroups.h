#pragma once

// Statements with many bound values: row groups "(?, ?), (?, ?)" and "?" lists, split so that
// no statement binds more values than the library accepts.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <cstddef>
#include <string>

namespace JuceKelvoraLib
{
// "?, ?, ?" for count values.
std::string Placeholders(size_t count);

// head + the groups of `columns` values each; nothing runs for an empty list. Answers the
// first failure's code. With `keptRows`, the statements hold that many groups each (one text,
// whose prepared statement the connection keeps for the next call) and one more the rest.
int ExecuteRowGroups(Database& database, const std::string& head, size_t columns, const SqlValues& values,
                     size_t keptRows = 0);

// head + "?, ?" + tail per slice of the list (for "IN (" ... ")"); nothing for an empty list.
int ExecuteInList(Database& database, const std::string& head, const SqlValues& list, const std::string& tail,
                  const SqlValues& leading = {});
} // namespace JuceKelvoraLib
