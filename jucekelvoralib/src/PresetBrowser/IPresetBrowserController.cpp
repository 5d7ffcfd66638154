#include "jucekelvoralib/src/PresetBrowser/IPresetBrowserController.h"

#include "jucekelvoralib/src/Preset/InstrumentCatalogue.h"

namespace JuceKelvoraLib
{
std::string IPresetBrowserController::GetSplashName(int32_t instrumentIndex) const
{
    // No catalogue entry lists variants, so every instrument's splash is its own name.
    return instrumentIndex < 0 ? std::string() : GetInstrumentName(static_cast<InstrumentId>(instrumentIndex));
}
} // namespace JuceKelvoraLib
