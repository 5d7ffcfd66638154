/*
 * Builds the message for a failed save from two facts about the disk.
 */
#include "jucekelvoralib/src/Preset/Manager/SaveFailureText.h"

namespace JuceKelvoraLib
{
std::string SaveFailureText(const std::string& name, bool written, bool existed)
{
    const std::string preset = "The preset \"" + name + "\"";
    // Takes precedence over existed, which matters only when the new file was not written: it then
    // chooses between an earlier file left alone and nothing on disk.
    if (written)
        return preset + " is written, but the preset library is busy or could not be written: the browser lists it "
                        "after its next scan.\nYour changes stay in the editor.";
    return preset + " could not be saved: its file could not be written.\n" +
           (existed ? "The file is left as it was; your changes stay in the editor."
                    : "Nothing was written; your changes stay in the editor.");
}
} // namespace JuceKelvoraLib
