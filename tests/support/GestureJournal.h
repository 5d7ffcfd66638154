#pragma once

// The rule hosts rely on, read off a journal of edits: every write lies inside a begin/end of
// its own parameter, and every gesture ends.

#include <map>
#include <string>
#include <vector>

namespace GestureJournal
{
// Lines "begin <id>", "end <id>" and "<write> <id>[ <value>]". The first write outside a
// gesture of its parameter, an end without its begin or a gesture left open, in the journal's
// words; empty when the journal keeps the rule. Other lines are left alone.
inline std::string FirstBreak(const std::vector<std::string>& journal, const std::string& write)
{
    std::map<std::string, int> open;
    for (const std::string& line : journal)
    {
        const size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        const std::string kind = line.substr(0, space);
        const std::string rest = line.substr(space + 1);
        const std::string id = rest.substr(0, rest.find(' '));
        if (kind == "begin")
            ++open[id];
        else if (kind == "end" && --open[id] < 0)
            return line + " without its begin";
        else if (kind == write && open[id] <= 0)
            return line + " outside a gesture";
    }
    for (const auto& [id, count] : open)
        if (count != 0)
            return "the gesture of " + id + " left open";
    return {};
}
} // namespace GestureJournal
