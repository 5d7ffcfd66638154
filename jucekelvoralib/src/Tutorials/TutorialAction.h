#pragma once

// The tutorial action: for now its record of one tutorial and the readers of the tutorials
// folder. Each ".xml" file below the folder is one tutorial; reading fills the records and
// collects the ids of every parameter the tutorials name, so that the action can listen to them.

#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"

#include "basictools/XmlTools.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class TutorialAction
{
public:
    struct tutorial
    {
        // The file name without ".xml".
        std::string name;
        std::string category = "Learn The Instrument";
        std::string path;
        // Loaded when the tutorial starts.
        std::string preset;
        std::vector<TutorialScreen> screens;
        // Applied when the tutorial closes.
        TutorialScreen onClose;
    };

    // Name and full path.
    using TutorialFile = std::pair<std::string, std::string>;

    enum class ReadMode
    {
        // The first error ends the reading (the author's checks).
        kStrict,
        // A file whose reading failed is logged and left out (the player's start).
        kLenient,
    };

    // Files are read whole into memory; a larger one is refused.
    static constexpr uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;
    static constexpr size_t kMaxFiles = 1000;

    // The ".xml" files below the folder, sorted by full path (byte order), no link followed;
    // nothing for an empty text, a missing folder or a file.
    static std::vector<TutorialFile> ListTutorialFiles(const std::string& folder);

    // Appends one record per readable file and the ids of the parameters the tutorials name,
    // duplicates included. Strict mode passes every error on (records read before stay).
    static void GetTutosAndParams(const std::vector<TutorialFile>& files, std::vector<tutorial>& tutorials,
                                  std::vector<uint32_t>& params, DeclarativeUI::SShared& shared,
                                  ReadMode mode = ReadMode::kStrict);

    // Reads one "set" or "set_on_close" element into the screen.
    static void ReadSetNode(const XmlTools::Node* element, std::vector<uint32_t>& params,
                            DeclarativeUI::SShared& shared, TutorialScreen& screen);

    // Reads one "screen" element of the tutorial; screenIndex counts the screens read before.
    static TutorialScreen::Content ReadScreenContent(const XmlTools::Node* element, const tutorial& record,
                                                     size_t screenIndex, std::vector<uint32_t>& params,
                                                     DeclarativeUI::SShared& shared);
};
} // namespace JuceKelvoraLib
