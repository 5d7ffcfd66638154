/*
 * Writes and reads whole records as one text archive per call, through two templates that the
 * public functions forward to. The layout of a record is set by its serialize function, and
 * failures leave as exceptions, so nothing is returned.
 */
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"

#include "jucekelvoralib/src/Preset/Records/PresetSerialization.h"
#include "jucekelvoralib/src/Preset/Records/PresetTextArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/vector.hpp>

namespace JuceKelvoraLib
{
namespace
{
// Record is deduced as const where the caller passes a const record; PresetData stays non-const
// because saving changes it.
template <class Record>
void SaveRoot(std::ostream& stream, Record& record)
{
    {
        PresetTextOArchive archive(stream);
        archive << record;
    } // closing the archive writes the final newline
    // Checked only after the archive is closed, so a failure of its last write is caught too.
    if (stream.fail())
        boost::serialization::throw_exception(boost::archive::archive_exception(
            boost::archive::archive_exception::output_stream_error));
}

template <class Record>
void LoadRoot(Record& record, std::istream& stream)
{
    PresetTextIArchive archive(stream);
    archive >> record;
}
} // namespace

void SavePresetDataToStream(std::ostream& stream, PresetData& preset)
{
    SaveRoot(stream, preset);
}

void LoadPresetDataFromStream(PresetData& preset, std::istream& stream)
{
    LoadRoot(preset, stream);
}

void LoadPresetDataParseHelperFromStream(PresetDataParseHelper& preset, std::istream& stream)
{
    LoadRoot(preset, stream);
}

void SaveFactoryModifiedToStream(std::ostream& stream, const PresetDataFactoryModified& info)
{
    SaveRoot(stream, info);
}

void LoadFactoryModifiedFromStream(PresetDataFactoryModified& info, std::istream& stream)
{
    LoadRoot(info, stream);
}

void SaveFilesToImportToStream(std::ostream& stream, const std::vector<FileToImport>& files)
{
    SaveRoot(stream, files);
}

void LoadFilesToImportFromStream(std::vector<FileToImport>& files, std::istream& stream)
{
    LoadRoot(files, stream);
}
} // namespace JuceKelvoraLib
