#pragma once

// The SQL conditions every preset list of the browser carries: the instruments this plug-in
// shows, the excluded (superseded) instruments and the hidden presets. They refer to
// Preset_Id as "pi". Virtual, so that a derived browser controller can replace them.

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class PresetBrowserConditions
{
public:
    // The one instrument whose presets are shown only as multi presets (mode 1).
    static constexpr int kMultiOnlyInstrument = 26;

    virtual ~PresetBrowserConditions() = default;

    // keys: decimal catalogue keys. A key that is not an optional sign and digits within
    // 32 bits is left out (logged): keys are copied into the text.
    virtual std::string GetInstrumentCondition(const std::vector<std::string>& keys, bool withExclusion) const;
    // Empty when nothing is excluded.
    virtual std::string GetExcludedInstrumentsCondition() const;
    virtual std::string GetVisibilityCondition() const;
};
} // namespace JuceKelvoraLib
