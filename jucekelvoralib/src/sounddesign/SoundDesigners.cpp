#include "jucekelvoralib/src/sounddesign/SoundDesigners.h"

namespace JuceKelvoraLib::SoundDesignManager
{
const std::set<std::string>& GetSoundDesigners()
{
    // The maker, and the three designers the factory presets are written under.
    static const std::set<std::string> designers = {"Kelvora", "Vexo Factory", "Vexo Sound Lab", "Vexo Stage Team"};
    return designers;
}
} // namespace JuceKelvoraLib::SoundDesignManager
