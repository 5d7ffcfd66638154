// Two instances following each other.

#include "LibraryModelRunInstances.h"

#include "LibraryModelRules.h"
#include "LibraryModelRulesFilters.h"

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

// ListOrder supplies the presets that the model's filters leave. Sorting drops their order, so the
// comparison is about which presets are listed, and the " <3" makes a changed heart count as a
// difference.
std::vector<std::string> ExpectedListItems(const SState& model)
{
    std::vector<std::string> items;
    for (const SPreset* preset : ListOrder(model))
        items.push_back(preset->mPack + "/" + preset->mName + (preset->mFavorite ? " <3" : ""));
    std::sort(items.begin(), items.end());
    return items;
}

// Left unsorted, so the order of playlists and entries has to match too. A playlist Set with A and
// B becomes "Set: A| B|", and an empty one "Set:".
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

// Each value the model's filter steps may click is offered in the panel (a filtered list may
// hide the change the panels show).
bool OffersEveryValue(LibraryModelProduct& product, const char* panel, const std::vector<std::string>& values)
{
    // Values offered beyond the expected ones do not count against the panel, and an empty list of
    // values passes.
    const std::vector<std::string> offered = product.OfferedFilterValues(panel);
    return std::all_of(values.begin(), values.end(), [&](const std::string& value) {
        return std::find(offered.begin(), offered.end(), value) != offered.end();
    });
}

std::optional<SBroken> AwaitFollows(LibraryModelProduct& product, const SState& model, size_t step, const char* who,
                                    bool panels)
{
    // The model stands still while the product catches up, so the expected texts are built once
    // and the product is read anew on each try.
    const std::vector<std::string> list = ExpectedListItems(model);
    const std::vector<std::string> playlists = ExpectedPlaylistItems(model);
    const std::vector<std::string> banks = FilterBankNames(model);
    const std::vector<std::string> types = FilterTypeNames(model);
    const auto panelsFollow = [&] {
        return !panels ||
               (OffersEveryValue(product, "Packs Filter", banks) && OffersEveryValue(product, "Types Filter", types));
    };
    // All parts have to match in the same try. A list that is right while the playlists still lag
    // does not end the wait.
    if (TestWaits::PumpUntil(
            [&] { return product.ListItems() == list && product.PlaylistItems() == playlists && panelsFollow(); },
            kFollowDeadline))
        return std::nullopt;
    // The time is up, so the parts are read again one by one to name the one that lags. The last
    // return is reached when panels and list match, which leaves the playlists.
    if (!panelsFollow())
        return SBroken{step, std::string("I2 the filter panels of the ") + who + " instance follow the other's changes",
                       "banks " + Listed(banks) + ", types " + Listed(types),
                       "banks " + Listed(product.OfferedFilterValues("Packs Filter")) + ", types " +
                           Listed(product.OfferedFilterValues("Types Filter"))};
    if (product.ListItems() != list)
        return SBroken{step, std::string("I2 the list of the ") + who + " instance follows the other's changes",
                       Listed(list), Listed(product.ListItems())};
    return SBroken{step, std::string("I3 the playlists of the ") + who + " instance follow the other's changes",
                   Listed(playlists), Listed(product.PlaylistItems())};
}
} // namespace

std::optional<SBroken> AwaitBothInstancesFollow(LibraryModelProduct& product, const SState& model, size_t step)
{
    if (std::optional<SBroken> broken = AwaitFollows(product, model, step, "first", true))
        return broken;
    // The second instance's list has filters of its own, none: it shows every preset.
    SState unfiltered = model;
    // Cleared on a copy, as the filters still hold for the first instance. The ordering switches
    // can stay, because the expected list is sorted anyway.
    unfiltered.mBankFilter.clear();
    unfiltered.mTypeFilter.clear();
    unfiltered.mSearch.clear();
    std::optional<SBroken> beside;
    // The result comes out through the captured variable; the true says that the action ran, not
    // that the second instance followed.
    product.InInstanceBeside([&] {
        beside = AwaitFollows(product, unfiltered, step, "second", false);
        return true;
    });
    return beside;
}
} // namespace LibraryModel
#endif
