/*
 * Turns a committed text list into rows and reports, in one sentence per difference, where a
 * host's rows depart from it. The parsed rows are fed to the comparison, which first finds where
 * the description ends, then looks up held rows by id and gathers the rest as two ordered title
 * lists. No state is kept between calls.
 */
#include "HostParameterIds.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace BundleTest
{
// The loader's program-change parameters come first after the description.
const char* const kFirstLoaderRow = "VST_ProgramChange_0";

namespace
{
std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string Joined(const std::vector<std::string>& titles)
{
    std::string text;
    // The opening quote makes the text non-empty after one title, so emptiness alone tells whether
    // a separator is due.
    for (const std::string& title : titles)
        text += (text.empty() ? "" : ", ") + Quoted(title);
    return text.empty() ? "none" : text;
}
} // namespace

std::vector<SListedRow> ReadHostIdList(const std::string& text, std::string& error)
{
    std::vector<SListedRow> rows;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        if (line.empty() || line[0] == '#')
            continue;
        // The split is at the first space, so a title keeps its own spaces: "4 Filter Cutoff"
        // gives id "4" and title "Filter Cutoff".
        const size_t space = line.find(' ');
        SListedRow row;
        if (space != std::string::npos && space + 1 < line.size())
        {
            const std::string id = line.substr(0, space);
            row.mTitle = line.substr(space + 1);
            row.mHeld = id != "-";
            char* end = nullptr;
            if (row.mHeld)
                row.mId = static_cast<uint32_t>(std::strtoul(id.c_str(), &end, 10));
            // strtoul stops at the first character it cannot use: "4x" leaves end on the x, and an
            // empty id leaves it at the start, so both are refused.
            if (!row.mHeld || (end != id.c_str() && *end == '\0'))
            {
                rows.push_back(row);
                continue;
            }
        }
        error = "line " + std::to_string(number) + " is neither \"<id> <title>\" nor \"- <title>\": " + line;
        // One bad line discards the rows already read; error is left untouched on success.
        return {};
    }
    return rows;
}

std::string CommittedHostIdListPath()
{
    const char* root = std::getenv("VEXO_TEST_DATA");
    return std::string(root == nullptr ? "." : root) + "/platform/HostParameterIds.txt";
}

std::vector<std::string> HostIdChanges(const std::vector<SHostRow>& host, const std::vector<SListedRow>& listed)
{
    std::vector<std::string> changes;
    // Without the loader's row, end reaches the host's size and every host row is compared as part
    // of the description.
    size_t end = 0;
    while (end < host.size() && host[end].mTitle != kFirstLoaderRow)
        ++end;
    if (end == host.size())
        changes.push_back("the loader's first row " + Quoted(kFirstLoaderRow) +
                          " is missing: the description's end is unknown");

    std::map<uint32_t, const SHostRow*> byId;
    std::vector<std::string> others;
    for (size_t i = 0; i < end; ++i)
    {
        byId[host[i].mId] = &host[i];
        if (!host[i].mAutomatable)
            others.push_back(host[i].mTitle);
    }
    std::vector<std::string> listedOthers;
    for (const SListedRow& row : listed)
    {
        if (!row.mHeld)
        {
            listedOthers.push_back(row.mTitle);
            continue;
        }
        const auto found = byId.find(row.mId);
        const std::string was = "id " + std::to_string(row.mId) + " was " + Quoted(row.mTitle);
        if (found == byId.end())
            changes.push_back(was + ", now past the description");
        else if (found->second->mTitle != row.mTitle)
            changes.push_back(was + ", now " + Quoted(found->second->mTitle));
        else if (!found->second->mAutomatable)
            changes.push_back(was + ", which the host no longer automates");
    }
    if (others != listedOthers)
        changes.push_back("the rows the host does not automate were " + Joined(listedOthers) + ", now " +
                          Joined(others));
    return changes;
}
} // namespace BundleTest
