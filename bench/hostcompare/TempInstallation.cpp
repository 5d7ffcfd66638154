#include "TempInstallation.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace HostCompare
{
namespace fs = std::filesystem;

namespace
{
// The product's own automatable host parameters are fewer than the benchmark automates: more of
// them, kept on the plug-in side, go before the special ones.
std::string DescriptionWithAutomatable(const std::string& product, int extra)
{
    std::string added;
    for (int i = 0; i < extra; ++i)
        added += "<param name=\"Bench Automated " + std::to_string(i) + "\" transmittedtoprocessor=\"0\"/>";
    const std::string anchor = "<param name=\"VST3_CtrlAllSoundsOff\"";
    const size_t at = product.find(anchor);
    if (at == std::string::npos)
        return {};
    std::string text = product;
    text.insert(at, added);
    return text;
}
} // namespace

TempInstallation::TempInstallation(const fs::path& bundle, const fs::path& silentProcessor, int extraAutomatable)
    : mRoot(fs::temp_directory_path() / ("vexo-hostcompare-" + std::to_string(getpid())))
{
    std::error_code error;
    const fs::path home = mRoot / "home";
    fs::create_directories(home / ".local/share", error);
    fs::create_directories(home / ".config", error);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);

    mBundle = mRoot / bundle.filename();
    fs::copy(bundle, mBundle, fs::copy_options::recursive, error);
    if (error)
    {
        mError = "cannot copy " + bundle.string() + ": " + error.message();
        return;
    }
    // The stripped binary's debug information beside its copy, where its debug link is looked
    // for: profilers then name the plug-in's functions.
    const fs::path binary = mBundle / "Contents/x86_64-linux" / (bundle.stem().string() + ".so");
    const fs::path debugInfo = bundle.parent_path() / "debug" / (binary.filename().string() + ".debug");
    if (fs::exists(debugInfo))
        fs::copy_file(debugInfo, binary.parent_path() / debugInfo.filename(), error);
    error.clear();

    // The description's processor is libvexosynth.so; the silent variant takes its place.
    const fs::path processor = mBundle / "Contents/Resources/processors/libvexosynth.so";
    if (!fs::exists(processor))
    {
        mError = "the bundle has no " + processor.string();
        return;
    }
    fs::copy_file(silentProcessor, processor, fs::copy_options::overwrite_existing, error);
    if (error)
    {
        mError = "cannot install " + silentProcessor.string() + ": " + error.message();
        return;
    }

    const fs::path description = mBundle / "Contents/Resources" / (bundle.stem().string() + ".xml");
    std::ifstream in(description);
    const std::string product((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string extended = DescriptionWithAutomatable(product, extraAutomatable);
    if (extended.empty())
    {
        mError = "the description " + description.string() + " has no VST3_CtrlAllSoundsOff parameter";
        return;
    }
    std::ofstream(description, std::ios::trunc) << extended;
}

TempInstallation::~TempInstallation()
{
    std::error_code ignored;
    fs::remove_all(mRoot, ignored);
}
} // namespace HostCompare
