// What the playlists could not do, told in the browser's popup. A playlists file that could not
// take a change: the database holds it, and a Status row says so, so that the next start takes
// the database's playlists and writes them to the file instead of loading the older file over
// them.

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistLog.h"

#include <ctime>

namespace JuceKelvoraLib
{
namespace
{
std::string FileBehindStatus(const std::string& instrument)
{
    return "playlists_file_behind_" + instrument;
}
} // namespace

bool PlaylistController::IsFileBehind()
{
    std::string value;
    uint64_t timestamp = 0;
    PresetBrowserModel::GetStatus(GetDatabase(), FileBehindStatus(mInstrumentId), value, timestamp);
    mFileBehind = value == "1";
    return mFileBehind;
}

void PlaylistController::KeepFileInStep(bool written)
{
    if (written)
    {
        if (mFileBehind && PresetBrowserModel::SetStatus(GetDatabase(), FileBehindStatus(mInstrumentId), "0",
                                                         static_cast<int64_t>(std::time(nullptr))) == 0)
            mFileBehind = false;
        return;
    }
    // Before the file was read it keeps what it holds: the rows are not its yet.
    if (!mInitializedFromFile)
        return;
    const bool noted = PresetBrowserModel::SetStatus(GetDatabase(), FileBehindStatus(mInstrumentId), "1",
                                                     static_cast<int64_t>(std::time(nullptr))) == 0;
    mFileBehind = mFileBehind || noted;
    LogPlaylistProblem("[SaveToFile] The playlists file " + mPlaylistXmlFilePath +
                       (noted ? " is behind the library: the next start writes it from the library"
                              : " is behind the library, and the library could not note it"));
    TellFailure(noted ? "The playlists could not be written to their file. The change is kept in the preset "
                        "library, and the file is written again at the next start."
                      : "The playlists could not be written to their file, nor the preset library note it: the "
                        "change may be lost at the next start.");
}

void PlaylistController::TellFailure(const std::string& text) const
{
    LogPlaylistProblem("[Popup] " + text);
    if (IBrowserView* view = mHooks != nullptr ? mHooks->GetBrowserView() : nullptr)
        view->ShowFailure("Playlists", text);
}
} // namespace JuceKelvoraLib
