#pragma once

// The host ids of the description's rows held against the list committed beside the bundle
// test (HostParameterIds.txt). A row's place in the description's <vst> list is its host id,
// and MIDI configurations and hosts' automation hold those ids: a row inserted above another
// moves it onto a different parameter without a word. So every row the host may automate
// keeps its listed id; the other rows (the reserved controllers, the read-only ones) have ids
// nothing holds and keep only their titles and their order. The rows the loader adds after
// the description follow any new row and are not held.

#include <cstdint>
#include <string>
#include <vector>

namespace BundleTest
{
// A parameter as the host sees it.
struct SHostRow
{
    uint32_t mId = 0;
    std::string mTitle;
    bool mAutomatable = false;
};

// A row of the committed list: "<id> <title>" for a row the host automates, "- <title>" for
// another row of the description.
struct SListedRow
{
    bool mHeld = false;
    uint32_t mId = 0;
    std::string mTitle;
};

// The title of the first row the loader adds after the description's own.
extern const char* const kFirstLoaderRow;

// The list's rows; a line it cannot read is named in `error`.
std::vector<SListedRow> ReadHostIdList(const std::string& text, std::string& error);
// The committed list beside the tests.
std::string CommittedHostIdListPath();
// What the host's rows of the description change of the list, one line each; empty when
// every held id keeps its title and the other rows keep their titles and order.
std::vector<std::string> HostIdChanges(const std::vector<SHostRow>& host, const std::vector<SListedRow>& listed);
} // namespace BundleTest
