/*
 * Zips a folder tree through a stream supplied by the caller's factory. Data passes through the
 * zip writer into a temporary file, which takes the final name only after the zip and the stream
 * have finished without error. A failure on the way reaches one handler that clears up and
 * rethrows.
 */
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectArchive.h"

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/ZipCommon.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <system_error>

namespace JuceKelvoraLib
{
namespace fs = std::filesystem;

std::unique_ptr<std::ostream> OpenArchiveFileStream(const std::string& path)
{
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!file->is_open())
        return nullptr;
    return file;
}

void WriteProjectArchive(const std::string& folder, const std::string& archivePath, const std::string& rootName,
                         const ProjectArchiveStreamFactory& open)
{
    const std::string temporary = archivePath + ".tmp";
    try
    {
        {
            std::unique_ptr<std::ostream> out = open(temporary);
            if (out == nullptr || !out->good())
                throw std::runtime_error("Cannot open " + temporary + " for writing");
            // True declares the output seekable, so a stream from the factory must support seeking
            // back.
            Poco::Zip::Compress zip(*out, true);
            Poco::Path source(folder);
            // Makes the last path part a directory; "a/b" would otherwise name a file b in a.
            source.makeDirectory();
            if (rootName.empty())
            {
                zip.addRecursive(source, Poco::Zip::ZipCommon::CL_MAXIMUM, true);
            }
            else
            {
                Poco::Path root(rootName);
                root.makeDirectory();
                zip.addRecursive(source, Poco::Zip::ZipCommon::CL_MAXIMUM, false, root);
            }
            zip.close();
            out->flush();
            if (!out->good())
                throw std::runtime_error("Cannot write " + temporary);
            // A late write error may show only at close, and the stream's destructor would swallow
            // it.
            if (auto* file = dynamic_cast<std::ofstream*>(out.get()))
            {
                file->close();
                if (file->fail())
                    throw std::runtime_error("Cannot close " + temporary);
            }
        }
        fs::rename(temporary, archivePath);
    }
    catch (...)
    {
        // The error code overload keeps a failed removal from replacing the exception being
        // rethrown.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}
} // namespace JuceKelvoraLib
