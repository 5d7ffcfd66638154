// The preferences file of a processing slot ("tmp/plugin.pref.xml" in the user's data folder).

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "enginelib/src/Params/Preferences.h"

#include <cstdlib>
#include <string>

namespace VexoFuzz
{
int Preferences(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    static const std::string folder = ScratchFolder() + "prefs";
    WriteScratchFile("prefs/tmp/plugin.pref.xml", std::string(reinterpret_cast<const char*>(data), size));
    WrapperLib::Preferences preferences;
    preferences.SetDataFolder(folder);
    if (!preferences.Load())
        return 0;
    // What was read is saved again on the next change: the saved file must read back.
    if (!preferences.Save())
        return 0;
    WrapperLib::Preferences again;
    again.SetDataFolder(folder);
    if (!again.Load() || again.GetParams().size() != preferences.GetParams().size() ||
        again.GetDataParams().size() != preferences.GetDataParams().size())
        std::abort();
    return 0;
}
} // namespace VexoFuzz
