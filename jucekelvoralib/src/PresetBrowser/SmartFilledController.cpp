/*
 * Ties a filter category to its browser and loads the descriptions of its values, row by row
 * through a callback, into a map keyed by value name.
 */
#include "jucekelvoralib/src/PresetBrowser/SmartFilledController.h"

#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"

namespace JuceKelvoraLib
{
namespace
{
int ReadDescriptionRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    auto* controller = static_cast<SmartFilledController*>(param);
    // A std::string can't be made from a null pointer, so rows with a NULL name or description are
    // left out.
    if (columnCount >= 2 && texts[0] != nullptr && texts[1] != nullptr)
        controller->mDescriptions[texts[0]] = texts[1];
    return 0;
}
} // namespace

void SmartFilledController::Init(const FilterCategoryInfo& category, PresetBrowserController* browser)
{
    mCategory = category;
    mBrowserController = browser;
    if (browser == nullptr)
        return;
    browser->GetModel().mDatabase.executeValues(
        "SELECT name, description FROM Descriptions WHERE table_display_name = ?", {category.label},
        &ReadDescriptionRow, this);
}
} // namespace JuceKelvoraLib
