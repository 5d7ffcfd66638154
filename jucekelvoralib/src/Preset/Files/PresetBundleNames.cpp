/*
 * Builds slash-separated preset names and strips numeric endings such as "_12"; neither function
 * touches a file.
 */
#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
void AppendComponent(std::string& path, const std::string& component)
{
    if (component.empty())
        return;
    if (!path.empty())
        path += "/";
    path += component;
}
} // namespace

std::string GetBundleEntryName(const PresetDataId& id)
{
    // Empty parts are dropped together with their slash, so a negative instrument index with pack
    // "Pads" and name "Warm" gives the bank word followed by "/Pads/Warm", with no leading slash.
    std::string name;
    if (id.mInstrumentIndex >= 0)
        AppendComponent(name, GetInstrumentName(static_cast<InstrumentId>(id.mInstrumentIndex)));
    AppendComponent(name, id.mFactory ? kFactoryBankWord : kUserBankWord);
    AppendComponent(name, id.mPack);
    AppendComponent(name, id.mName);
    return name;
}

std::string RemoveNumericSuffix(const std::string& name)
{
    const size_t separator = name.rfind('_');
    // "Pad_A_3" tests "3" and returns "Pad_A"; "Pad_A" tests "A" and comes back whole, as does
    // "12", which has no underscore to cut at.
    const std::string suffix = separator == std::string::npos ? name : name.substr(separator + 1);
    try
    {
        (void)std::stoi(suffix);
    }
    catch (const std::logic_error&)
    {
        // No digits, or beyond 32 bits: not a numeric suffix.
        return name;
    }
    return separator == std::string::npos ? name : name.substr(0, separator);
}
} // namespace JuceKelvoraLib
