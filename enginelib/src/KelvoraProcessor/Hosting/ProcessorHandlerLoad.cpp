#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/DynamicLibrary.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/InstallationPaths.h"
#include "enginelib/src/KelvoraProcessor/Hosting/MultiProcessorHandler.h"
#include "basictools/Log.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace WrapperLib
{
namespace
{
constexpr const char* kCategory = "process";

std::string FactoryText(const char (&text)[Processor::kFactoryTextSize])
{
    return std::string(text, strnlen(text, sizeof text));
}

// The canonical absolute form of path, or "" when it does not exist. Relative paths are
// refused: a processor library is code and never comes from the working folder.
std::string ResolveLibraryPath(const std::string& path)
{
    const std::filesystem::path expanded(InstallationPaths::ExpandHome(path));
    if (!expanded.is_absolute())
        return "";
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(expanded, error);
    if (error || !std::filesystem::is_regular_file(resolved, error))
        return "";
    return resolved.string();
}

ProcessorFactoryPair Fail(DynamicLibrary& library)
{
    library.Unload();
    return {nullptr, nullptr};
}
} // namespace

ProcessorFactoryPair PlugInHandler::LoadPlugIn(DynamicLibrary& library, const std::string& path)
{
    CLog* log = CSingleton<CLog>::Instance();
    try
    {
        if (library.IsLoaded())
            library.Unload();
        log->Log(kCategory, CLog::kNotice, "Loading PlugIn ", path, "...");

        const std::string resolved = ResolveLibraryPath(path);
        if (resolved.empty() || !std::ifstream(resolved, std::ios::binary).is_open())
        {
            log->Log(kCategory, CLog::kError, "Library not found - Path = ", path);
            return {nullptr, nullptr};
        }
        if (!InstallationPaths::IsInside(resolved, "", InstallationPaths::GetInstallationFolders()))
        {
            log->Log(kCategory, CLog::kError,
                     "Library outside the installation folders - Path = ", resolved);
            return {nullptr, nullptr};
        }
        log->Log(kCategory, CLog::kNotice, "Resolved library path: ", resolved);

        if (!library.Load(resolved.c_str(), false))
        {
            log->Log(kCategory, CLog::kError, "Library not loaded - Path = ", resolved,
                     " Error : ", library.GetLastError());
            return Fail(library);
        }
        log->Log(kCategory, CLog::kInfo, "Loaded.");

        auto processorFunction = reinterpret_cast<Processor::GetProcessorFactoryFunction>(
            library.GetFunction(Processor::kProcessorFactoryExport, true));
        const std::string missingError = library.GetLastError();
        auto preProcessorFunction = reinterpret_cast<Processor::GetPreProcessorFactoryFunction>(
            library.GetFunction(Processor::kPreProcessorFactoryExport, true));
        if (processorFunction == nullptr)
        {
            log->Log(kCategory, CLog::kError, "Factory Create Error : ", missingError);
            return Fail(library);
        }
        log->Log(kCategory, CLog::kInfo, "Factory Create Ptr found.");

        Processor::IProcessorFactory* preFactory =
            preProcessorFunction != nullptr ? preProcessorFunction() : nullptr;
        Processor::IProcessorFactory* factory = processorFunction();
        if (factory == nullptr)
        {
            log->Log(kCategory, CLog::kError, "ERROR : Factory could not be created");
            delete preFactory;
            return Fail(library);
        }
        log->Log(kCategory, CLog::kInfo, "Factory loaded");
        log->Log(kCategory, CLog::kInfo, " -- Version : ", FactoryText(factory->mVersion));
        log->Log(kCategory, CLog::kInfo, " -- Vendor  : ", FactoryText(factory->mVendor));
        log->Log(kCategory, CLog::kInfo, " -- Name    : ", FactoryText(factory->mName));
        return {preFactory, factory};
    }
    catch (...)
    {
        log->Log(kCategory, CLog::kError, "ERROR : exception caught");
        return Fail(library);
    }
}

std::unique_ptr<PlugInHandler> CreatePlugInHandler(const std::string& name,
                                                   const ProcessorFactoryPair& factories)
{
    if (factories.first != nullptr)
        return std::make_unique<MultiPlugInHandler>(name, factories);
    return std::make_unique<PlugInHandler>(name, factories.second);
}
} // namespace WrapperLib
