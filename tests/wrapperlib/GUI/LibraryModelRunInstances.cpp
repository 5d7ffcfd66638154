// Two instances following each other.

#include "LibraryModelRunInstances.h"

#include "LibraryModelRules.h"

#include "tests/support/Waits.h"

#include <algorithm>
#include <chrono>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
namespace
{
// Past two of the idle poll's periods, with room for a loaded machine.
constexpr std::chrono::milliseconds kFollowDeadline{15000};

std::vector<std::string> ExpectedListItems(const SState& model)
{
    std::vector<std::string> items;
    for (const SPreset* preset : ListOrder(model))
        items.push_back(preset->mPack + "/" + preset->mName + (preset->mFavorite ? " <3" : ""));
    std::sort(items.begin(), items.end());
    return items;
}

std::vector<std::string> ExpectedPlaylistItems(const SState& model)
{
    std::vector<std::string> items;
    for (const SPlaylist& playlist : model.mPlaylists)
    {
        std::string item = playlist.mName + ":";
        for (const SEntry& entry : playlist.mEntries)
            item += " " + entry.mName + "|";
        items.push_back(item);
    }
    return items;
}

std::string Listed(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return "[" + text + "]";
}

std::optional<SBroken> AwaitFollows(LibraryModelProduct& product, const SState& model, size_t step, const char* who)
{
    const std::vector<std::string> list = ExpectedListItems(model);
    const std::vector<std::string> playlists = ExpectedPlaylistItems(model);
    if (TestWaits::PumpUntil([&] { return product.ListItems() == list && product.PlaylistItems() == playlists; },
                             kFollowDeadline))
        return std::nullopt;
    if (product.ListItems() != list)
        return SBroken{step, std::string("I2 the list of the ") + who + " instance follows the other's changes",
                       Listed(list), Listed(product.ListItems())};
    return SBroken{step, std::string("I3 the playlists of the ") + who + " instance follow the other's changes",
                   Listed(playlists), Listed(product.PlaylistItems())};
}
} // namespace

std::optional<SBroken> AwaitBothInstancesFollow(LibraryModelProduct& product, const SState& model, size_t step)
{
    if (std::optional<SBroken> broken = AwaitFollows(product, model, step, "first"))
        return broken;
    // The second instance's list has filters of its own, none: it shows every preset.
    SState unfiltered = model;
    unfiltered.mBankFilter.clear();
    unfiltered.mTypeFilter.clear();
    unfiltered.mSearch.clear();
    std::optional<SBroken> beside;
    product.InInstanceBeside([&] {
        beside = AwaitFollows(product, unfiltered, step, "second");
        return true;
    });
    return beside;
}
} // namespace LibraryModel
#endif
