// Two instances of the plug-in living side by side on one library, each with its editor, as a
// host runs two tracks of the instrument.

#include "LibraryModelProduct.h"

#include <algorithm>
#include <utility>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace LibraryModel
{
// Runs a second instance by swapping it into mController and mView, so that operations written for
// one instance work on either. InInstanceBeside starts the second when needed, runs the operation
// and swaps back; CloseInstanceBeside swaps the same way to stop it. ListItems and PlaylistItems
// describe whichever instance is in place as plain strings.
bool LibraryModelProduct::OpenInstanceBeside()
{
    if (mBeside != nullptr)
        return false;
    return InInstanceBeside([] { return true; });
}

bool LibraryModelProduct::InInstanceBeside(const std::function<bool()>& operation)
{
    // The first steps aside; the second (started when none lives yet) takes its place.
    std::swap(mController, mBeside);
    std::swap(mView, mBesideView);
    // After the swap a null mController means no second instance lives yet. If starting fails the
    // operation is skipped, but the swaps back still run.
    bool done = mController != nullptr || StartInstance();
    done = done && operation();
    std::swap(mController, mBeside);
    std::swap(mView, mBesideView);
    return done;
}

bool LibraryModelProduct::CloseInstanceBeside()
{
    if (mBeside == nullptr)
        return false;
    std::swap(mController, mBeside);
    std::swap(mView, mBesideView);
    StopInstance();
    // Cleared before the swap back, so mBesideView keeps no pointer to the stopped instance's
    // view.
    mView = nullptr;
    std::swap(mController, mBeside);
    std::swap(mView, mBesideView);
    return mController == nullptr || WaitUntilSettled();
}

std::vector<std::string> LibraryModelProduct::ListItems()
{
    std::vector<std::string> items;
    const std::string copies = Playlists().GetFolder() + "/";
    const JuceKelvoraLib::ResultEntries& entries = Browser().GetModel().mEntries;
    JuceKelvoraLib::PresetBrowserResultList* list = List();
    JuceKelvoraLib::PresetBrowserEntry scratch;
    for (size_t row = 0; row < entries.size(); ++row)
    {
        const JuceKelvoraLib::PresetBrowserEntry& entry = entries.Read(row, scratch);
        // Files in the playlist folder are the playlists' copies, which PlaylistItems covers.
        if (entry.filePath.rfind(copies, 0) == 0)
            continue;
        const bool heart = list != nullptr && row < list->mRows.size() && list->mRows[row].mFavorite;
        items.push_back(entry.id.mPack + "/" + entry.id.mName + (heart ? " <3" : ""));
    }
    std::sort(items.begin(), items.end());
    return items;
}

std::vector<std::string> LibraryModelProduct::PlaylistItems()
{
    std::vector<std::string> items;
    for (const JuceKelvoraLib::SPlaylist& playlist : Playlists().GetPlaylists())
    {
        std::string item = playlist.mName + ":";
        for (const JuceKelvoraLib::SPlaylistPreset& preset : playlist.mPresets)
            item += " " + preset.mName + "|";
        items.push_back(item);
    }
    return items;
}
} // namespace LibraryModel
#endif
