// Playlist folders that leave or arrive (projects, playlist bundles): the further files a
// preset needs travel in a side file beside the preset, and its element is marked. Both
// work only on the folder given, never on the live playlists, and report only to the log.

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistPaths.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Files/PresetBundleFiles.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Singleton.h"
#include "basictools/XmlTools.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

// The operation is passed on as an ordinary argument, so it may be a variable, as in
// ForEachPresetElement. At least one more argument has to follow it.
#define LOG_PLAYLIST_TRANSFER(category, level, operation, ...)                                                        \
    CSingleton<CLog>::Instance()->Log(category, level, LOG_SOURCE, " [", operation, "] ", __VA_ARGS__)

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

// The attribute is read straight after the check, so this relies on RequireAttribute not returning
// when it is missing.
std::string AttributeValue(const XmlTools::Node& node, const std::string& name)
{
    const XmlTools::Attribute* attribute = node.first_attribute(name.c_str());
    XmlTools::RequireAttribute(attribute, __FILE__, __LINE__, name, "");
    // The length is given explicitly, so the text need not end in a zero.
    return std::string(attribute->value(), attribute->value_size());
}

// The preset file an element names below folder/playlist; "" (logged) when refused.
std::string PresetFileOf(const std::string& folder, const std::string& playlist, const std::string& path)
{
    // The message below joins the raw parts, because a refused path has no resolved form to show.
    const std::string full = ResolvePlaylistPresetPath(folder, playlist, path);
    if (full.empty())
        CSingleton<CLog>::Instance()->Log("internal", CLog::kError, LOG_SOURCE, " Preset ",
                                          PathTools::JoinPath(PathTools::JoinPath(folder, playlist), path),
                                          " could not be read");
    return full;
}

// What one prepare does to one preset element; true when it changed the element.
using PresetStep = std::function<bool(XmlTools::Document&, XmlTools::Node&, const std::string& playlist)>;

// Walks the preset elements of folder's playlist file and writes the file back when a step
// changed one. Every failure is logged; an exception ends the walk and nothing is written.
void ForEachPresetElement(const std::string& folder, const std::string& operation, const PresetStep& step)
{
    // Both prepares run through this walk: it owns the document, hands each preset element to the
    // step with its playlist's name, and saves at most once at the end. The step is called before
    // this function returns, so it may capture its caller's locals by reference.
    const std::string file = PathTools::JoinPath(folder, kConcertFileName);
    const std::string prefix = "[PlaylistController::" + operation + "] ";
    if (IsMissingPath(file))
    {
        LOG_PLAYLIST_TRANSFER("gui", CLog::kError, operation, prefix, "File not found : ", file);
        return;
    }
    try
    {
        XmlTools::Document document;
        std::string text;
        XmlTools::Node* root = XmlTools::LoadRootNode(file, document, text, true);
        if (root == nullptr)
        {
            LOG_PLAYLIST_TRANSFER("gui", CLog::kError, operation, prefix, "Error on opening playlist XML file : ", file);
            return;
        }
        bool changed = false;
        // The default-made end iterator closes both loops, the playlists and the presets within
        // each.
        for (XmlTools::NamedChildIterator playlist(root, kPlaylistXmlPlaylist), end; playlist != end; ++playlist)
        {
            const std::string name = AttributeValue(*playlist, kPlaylistXmlName);
            // The step stands left of the || on purpose: with the operands swapped, the first
            // change would keep the step from running for every later preset.
            for (XmlTools::NamedChildIterator preset(playlist.Get(), kPlaylistXmlPreset); preset != end; ++preset)
                changed = step(document, *preset, name) || changed;
        }
        // An exception jumps past this line, so the playlist file then keeps its old text, marks
        // included. A walk without changes does not rewrite it.
        if (changed && !XmlTools::SaveDocument(file, &document))
            LOG_PLAYLIST_TRANSFER("gui", CLog::kError, operation, " Failed to save playlist on file ", file);
    }
    catch (const std::exception& error)
    {
        LOG_PLAYLIST_TRANSFER("gui", CLog::kError, operation, prefix, "Error on parse playlist file '", file, "' : ",
                              error.what());
    }
    catch (...)
    {
        LOG_PLAYLIST_TRANSFER("gui", CLog::kError, operation, prefix, "Error on parse playlist file '", file, "'");
    }
}

// The preset file of the element, read; "" (logged) when refused or unreadable.
std::string ReadElementPreset(const std::string& folder, const std::string& playlist, const XmlTools::Node& preset,
                              const std::string& operation, PresetData& data)
{
    // Fills data for the caller, which may use it only when the returned path is not empty.
    const std::string full = PresetFileOf(folder, playlist, AttributeValue(preset, kPlaylistXmlPath));
    if (full.empty())
        return full;
    if (!ReadPresetFile(full, data, true, false, true))
    {
        LOG_PLAYLIST_TRANSFER("internal", CLog::kError, operation, "Preset ", full, " could not be read");
        return {};
    }
    return full;
}
} // namespace

// Packs the further files of each preset into a side file next to it, then marks the element so
// that PrepareForImport knows to look for one. Any step that fails returns false and leaves that
// element unmarked, while the walk goes on with the next preset.
void PlaylistController::PrepareForExport(const std::string& folder)
{
    ForEachPresetElement(folder, "PrepareForExport", [&](XmlTools::Document& document, XmlTools::Node& preset,
                                                         const std::string& playlist) {
        PresetData data;
        const std::string full = ReadElementPreset(folder, playlist, preset, "PrepareForExport", data);
        if (full.empty())
            return false;
        std::vector<FileToExport> files;
        // Without a preset manager the list of files stays empty.
        if (mPresetManager != nullptr)
            mPresetManager->ExportPresetFiles(data, files, false);
        const std::vector<FileToImport> pack = PresetBundle::CollectFilesToExport(files, "PrepareForExport");
        // A preset that needs no further files is neither rewritten nor marked.
        if (pack.empty())
            return false;
        // The preset is written after ExportPresetFiles has worked on its data and before the side
        // file, so a preset that cannot be written gets no side file from this run.
        if (!WritePresetFile(full, data))
        {
            LOG_PLAYLIST_TRANSFER("internal", CLog::kError, "PrepareForExport", "Preset ", full, " could not be written");
            return false;
        }
        std::ostringstream archive;
        SaveFilesToImportToStream(archive, pack);
        // The archive is built in memory and checked first, so a failed stream never reaches the
        // disk. The mark comes last, once the side file is in place.
        if (!archive || !WriteFileAtomically(full + kSampleExportSuffix, archive.str()))
            return false;
        // Only the presence of this attribute is tested on import; its value is not read.
        XmlTools::AppendAttribute(document, &preset, kPlaylistXmlSamples, "1");
        return true;
    });
}

// The way back from PrepareForExport: for each marked preset it reads the side file, writes the
// files out, saves the preset, and then drops the side file and the mark. With the mark gone, a
// second run over the same folder passes that preset by.
void PlaylistController::PrepareForImport(const std::string& folder)
{
    // The fallback target, fetched once for the whole walk; it is empty without a preset manager.
    const std::string samplesRoot = mPresetManager != nullptr ? mPresetManager->GetUserSamplesFolder() : "";
    ForEachPresetElement(folder, "PrepareForImport", [&](XmlTools::Document&, XmlTools::Node& preset,
                                                         const std::string& playlist) {
        XmlTools::Attribute* mark = preset.first_attribute(kPlaylistXmlSamples.c_str());
        // No mark means that no files travelled with this preset, so neither the preset nor its
        // element is touched.
        if (mark == nullptr)
            return false;
        PresetData data;
        const std::string full = ReadElementPreset(folder, playlist, preset, "PrepareForImport", data);
        if (full.empty())
            return false;
        const std::string side = full + kSampleExportSuffix;
        // The inner block closes the stream before the side file is removed further down; Windows
        // would normally refuse to delete a file that is still open.
        std::vector<FileToImport> records;
        {
            std::ifstream stream(side, std::ios::binary);
            // A marked preset whose side file cannot be opened keeps its mark and is otherwise
            // left alone.
            if (!stream.is_open())
                return false;
            LoadFilesToImportFromStream(records, stream);
        }
        std::string root;
        // This runs before any file is written, because the folder it returns decides where the
        // records go. An empty answer sends them to the user samples folder instead.
        if (mPresetManager != nullptr)
            root = mPresetManager->ImportPresetFiles(data, records, false);
        for (const FileToImport& record : records)
            PresetBundle::WriteAdditionalFile(record, root.empty() ? samplesRoot : root);
        // When the preset cannot be written, the side file and the mark both stay, so another run
        // finds everything it needs.
        if (!WritePresetFile(full, data))
        {
            LOG_PLAYLIST_TRANSFER("internal", CLog::kError, "PrepareForImport", "Preset ", full, " could not be written");
            return false;
        }
        std::error_code error;
        // An error here is not reported: the element loses its mark either way, and a side file
        // without a mark is not read.
        fs::remove(side, error);
        // The pointer still belongs to this element, as nothing has altered its attributes since
        // the lookup. Returning true makes the walk save the document without the mark.
        preset.remove_attribute(mark);
        return true;
    });
}
} // namespace JuceKelvoraLib
