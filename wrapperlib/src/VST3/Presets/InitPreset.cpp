/*
 * Picks one preset below the preset root for a bank and loads it into the caller's data.
 * FindInitPresetPath tries the product's featured list first and the bank's folder only when the
 * list yields nothing; both searches return a path relative to the root, or an empty string when
 * they find none. LoadInitPreset opens that path, reads and converts the preset, and logs and
 * returns false when a step fails.
 */
#include "wrapperlib/src/VST3/Presets/InitPreset.h"

#include "enginelib/src/Params/InstrumentKinds.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"
#include "jucekelvoralib/src/Preset/Conversions/OldPresetConversion.h"
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include "basictools/Log.h"
#include "basictools/StringUtils.h"
#include "basictools/XMLReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace WrapperLib
{
namespace
{
namespace fs = std::filesystem;
using namespace JuceKelvoraLib;

constexpr InstrumentId kPresetHostInstrument = kInstrumentQuodeckV;

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> components;
    StringUtils::Split(path, components, "/", false);
    return components;
}

// Every component a file name and the whole inside the root: a featured list is data.
bool IsSafeRelativePath(const std::string& root, const std::string& relative)
{
    const std::vector<std::string> components = SplitPath(relative);
    // The emptiness tests must precede front() and back(), which need at least one character.
    // JoinPresetPath has the last word on the components: an empty result means refusal.
    return !components.empty() && !relative.empty() && relative.front() != '/' &&
           relative.find("//") == std::string::npos && relative.back() != '/' &&
           !JoinPresetPath(root, components).empty();
}

bool FeaturedItemMatches(const std::vector<std::string>& components, const std::string& product,
                         const std::string& bankName)
{
    // When the product is the preset host itself, each item matches whatever its product or bank,
    // so the first one with an acceptable path wins.
    if (GetInstrumentFullName(kPresetHostInstrument) == product)
        return true;
    if (components.size() < 2 || components[0] != product)
        return false;
    if (bankName.empty())
        return true;
    // The bank follows the word "Factory" in a factory path; comparing the word itself with
    // the bank would never match a bank.
    const size_t bank = components.size() >= 3 && components[1] == kFactoryBankWord ? 2 : 1;
    // Two more than the bank's index leaves room for the bank and a preset name. "P/Factory/B/N"
    // has its bank at 2 and needs four components; "P/B/N" has it at 1 and needs three.
    // "P/Factory/N" fails, so a preset name is not taken for a bank.
    return components.size() >= bank + 2 && components[bank] == bankName;
}

std::string FindInFeaturedList(const std::string& presetRoot, const std::string& product,
                               const std::string& bankName)
{
    std::error_code error;
    // weakly_canonical accepts a path whose end does not exist, so a missing list is caught by the
    // exists test rather than here.
    const fs::path file =
        fs::weakly_canonical(fs::path(presetRoot) / product / GetFeaturedPresetsFileName(), error);
    if (error || !fs::exists(file, error) || error)
        return {};
    try
    {
        Kelvora::XMLReader reader(file.string());
        if (!reader.IsLoaded())
            return {};
        // Items are tried in document order, so the list's order sets the preference.
        for (auto* item = reader.GetRootNode()->first_node("item"); item != nullptr;
             item = item->next_sibling("item"))
        {
            const auto* attribute = item->first_attribute("path");
            std::string path = attribute != nullptr ? attribute->value() : "";
            // The browser's form of the same list: below the root, from a leading "/".
            if (!path.empty() && path.front() == '/')
                path.erase(0, 1);
            if (!FeaturedItemMatches(SplitPath(path), product, bankName))
                continue;
            // Tested after the match, so the warning concerns only items that would have been
            // chosen. The search then goes on with the next item.
            if (IsSafeRelativePath(presetRoot, path))
                return path;
            CSingleton<CLog>::Instance()->Log("init", CLog::kWarning,
                                              "featured preset path leaves the preset folder, skipped: ", path);
        }
    }
    catch (...)
    {
        // A malformed list was reported by the reader: fall back to the bank folder.
    }
    return {};
}

std::string FindInBankFolder(const std::string& presetRoot, const std::string& product,
                             const std::string& bankName)
{
    const std::string bank = bankName.empty() ? std::string(kFactoryBankWord) : bankName;
    // The bank name becomes a folder name, so it is checked before it enters a path.
    if (!IsSafePresetPathComponent(bank))
        return {};
    const std::string folder = presetRoot + "/" + product + "/" + kFactoryBankWord + "/" + bank + "/";
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return {};
    // The smallest name rather than the listing's first: the same preset on every file system.
    std::vector<std::string> names;
    // The error_code overloads keep a failing listing from throwing; it ends the loop, and the
    // names gathered so far still count.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        // A separate error code: an entry whose type cannot be read is skipped without ending the
        // whole listing.
        std::error_code typeError;
        if (!name.empty() && name.front() != '.' && it->is_regular_file(typeError))
            names.push_back(name);
    }
    if (names.empty())
        return {};
    // Names compare byte by byte, so capitals sort before small letters: "Zoo" is chosen over
    // "abc".
    return product + "/" + kFactoryBankWord + "/" + bank + "/" + *std::min_element(names.begin(), names.end());
}

void LogFailure(const std::string& headline, const std::string& initPresetPath, const std::string& path)
{
    CSingleton<CLog>::Instance()->Log("init", CLog::kError, headline, LOG_VAR(initPresetPath), LOG_VAR(path));
}
} // namespace

std::string FindInitPresetPath(const std::string& presetRoot, const std::string& bankName)
{
    const std::string product = GetProductDisplayName();
    const std::string featured = FindInFeaturedList(presetRoot, product, bankName);
    return featured.empty() ? FindInBankFolder(presetRoot, product, bankName) : featured;
}

bool LoadInitPreset(const std::string& presetRoot, const std::string& bankName, PresetData& initPreset)
{
    const std::string relative = FindInitPresetPath(presetRoot, bankName);
    const std::string path = presetRoot.empty() ? relative : presetRoot + "/" + relative;
    std::ifstream file;
    // With no path found the stream stays closed, so this case and a file that cannot be opened
    // share the failure branch below.
    if (!relative.empty())
        file.open(path, std::ios::binary);
    if (!file.is_open())
    {
        LogFailure("Load preset failed [File not found] ", relative, path);
        return false;
    }
    try
    {
        // Filled locally and moved out only after conversion, so an exception in either step
        // leaves the caller's initPreset as it was.
        PresetData preset;
        LoadPresetDataFromStream(preset, file);
        ConvertPresetAndSlots(preset);
        initPreset = std::move(preset);
        return true;
    }
    catch (const std::exception& error)
    {
        LogFailure(std::string("Read preset failed : ") + error.what() + " ", relative, path);
    }
    catch (...)
    {
        LogFailure("Read preset failed : unknown error ", relative, path);
    }
    return false;
}
} // namespace WrapperLib
