// A library whose folder refuses writes is read as it stands: each change the user asks for
// is refused before anything is written, and the popup says why.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace JuceKelvoraLib
{
bool PresetBrowserController::RefuseWhileReadOnly(const std::string& what)
{
    if (!mModel.mDatabase.IsReadOnly())
        return false;
    if (mViews.mBrowserView != nullptr)
        mViews.mBrowserView->ShowFailure(
            "Read-Only Presets Folder", what + " could not be stored: the presets folder \"" + GetDatabaseFolder() +
                                            "\" is read-only.\nThe library is left as it is.");
    return true;
}
} // namespace JuceKelvoraLib
