#pragma once

#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
// The sample settings of one instrument: the names of its sample-related parameters and the
// export settings of its "samplesmanager" element. Moving transfers every member and leaves
// the source empty.
struct SampleExportInfo
{
    SampleExportInfo() = default;
    SampleExportInfo(const SampleExportInfo&) = default;
    SampleExportInfo& operator=(const SampleExportInfo&) = default;
    SampleExportInfo(SampleExportInfo&& other) noexcept { *this = std::move(other); }
    SampleExportInfo& operator=(SampleExportInfo&& other) noexcept
    {
        if (this == &other)
            return *this;
        mIndexerParamNames = std::exchange(other.mIndexerParamNames, {});
        mSampleParamNames = std::exchange(other.mSampleParamNames, {});
        mProcessorPathParamNames = std::exchange(other.mProcessorPathParamNames, {});
        mIgnoredExportExtensions = std::exchange(other.mIgnoredExportExtensions, {});
        mIgnoredExportFolders = std::exchange(other.mIgnoredExportFolders, {});
        mExportSubfolders = std::exchange(other.mExportSubfolders, {});
        mExtensions = std::exchange(other.mExtensions, {});
        mSamplesFolder = std::exchange(other.mSamplesFolder, {});
        mFullInAppExport = std::exchange(other.mFullInAppExport, false);
        return *this;
    }

    std::vector<std::string> mIndexerParamNames;
    std::vector<std::string> mSampleParamNames;
    std::vector<std::string> mProcessorPathParamNames; // paired by position with the samples
    std::vector<std::string> mIgnoredExportExtensions;
    std::vector<std::string> mIgnoredExportFolders;
    std::vector<std::string> mExportSubfolders; // one per sample parameter
    // The sample file extensions, dot included, lower case; only such files are exported.
    std::vector<std::string> mExtensions;
    std::string mSamplesFolder;
    bool mFullInAppExport = false;
};
} // namespace JuceKelvoraLib
