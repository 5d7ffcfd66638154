/*
 * Joins the names, each in quotes and separated by commas, into one message about a failed
 * operation, worded in the singular for exactly one name and in the plural otherwise.
 */
#include "jucekelvoralib/src/PresetBrowser/Controller/NotDoneText.h"

namespace JuceKelvoraLib
{
std::string PresetsNotDoneText(const std::vector<std::string>& names, const std::string& done)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    return (names.size() == 1 ? "The preset " : "The presets ") + list + " could not be " + done +
           ": the preset library is busy or could not be written.\n" +
           (names.size() == 1 ? "It is left as it was." : "They are left as they were.");
}
} // namespace JuceKelvoraLib
