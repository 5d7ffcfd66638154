// Reading the rows' types and tags from the database, and the filters the browser shows.

#include "LibraryModelObserve.h"

#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <algorithm>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
// Reads each preset's type and tags from the database, over a connection of its own, and then asks
// the product for the search text, the chosen filter values and the header's two switches. The
// database results are keyed by the path as the row stores it, not by its canonical form, so they
// are to be looked up with SFoundRow's mPath. The function adds to the maps it is given and
// therefore expects a fresh SFound.
void ObserveFilters(LibraryModelProduct& product, SFound& found)
{
    JuceKelvoraLib::SDatabaseOptions options;
    options.mCheckIntegrity = false;
    JuceKelvoraLib::Database database(product.Browser().GetDatabaseFilePath(), options);
    JuceKelvoraLib::Database::Rows rows;
    database.ExecuteRows("SELECT p.file_path, t.name FROM Preset_Id p LEFT JOIN Types_V2 t ON t.key_id = p.type_v2", {},
                         rows);
    // The LEFT JOIN keeps a preset without a type, which gets an empty string here. Tags use inner
    // joins, so a preset without tags has no key in mRowTags.
    for (const auto& row : rows)
        found.mRowTypes[row[0].value_or("")] = row[1].value_or("");
    rows.clear();
    database.ExecuteRows("SELECT p.file_path, ta.name FROM Preset_Tags pt JOIN Preset_Id p ON p.key_id = pt.preset_key "
                         "JOIN Tags ta ON ta.key_id = pt.tag_key",
                         {}, rows);
    for (const auto& row : rows)
        found.mRowTags[row[0].value_or("")].push_back(row[1].value_or(""));
    // The query promises no order, so the tags are sorted to make two equal sets compare equal.
    for (auto& [path, tags] : found.mRowTags)
        std::sort(tags.begin(), tags.end());
    found.mSearchShown = product.ShownSearchText();
    found.mBanksChosen = product.ChosenFilterValues("Packs Filter");
    found.mTypesChosen = product.ChosenFilterValues("Types Filter");
    found.mFavoritesFirstShown = product.ShownToggle("PRL Header Favorites Button");
    found.mFeaturedFirstShown = product.ShownToggle("PRL Header Featured Button");
}
} // namespace LibraryModel
#endif
