#pragma once

// How a widget asks the user for files or a folder: asynchronously, so that no modal loop
// runs inside the host's run-loop callback; tests put a chooser of their own in its place.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
struct SFileChooserRequest
{
    std::string mTitle;
    // An absolute folder (or file) the dialog starts at.
    std::string mInitialLocation;
    // Patterns separated by semicolons ("*.wav;*.aif"); "*" for every file.
    std::string mWildcard;
    // juce::FileBrowserComponent's flags (open mode, files, directories, multiple selection).
    int mFlags = 0;
};

class IFileChooser
{
public:
    // The full paths chosen, in the dialog's order; none when the user cancelled.
    using Callback = std::function<void(const std::vector<std::string>& paths)>;

    virtual ~IFileChooser() = default;
    // Starts the dialog and returns at once; false when none could be started (one of this
    // chooser's is still open). The callback runs later on the message thread, never after
    // the chooser is destroyed: destroying it closes its dialog.
    virtual bool Launch(const SFileChooserRequest& request, Callback onChosen) = 0;
};

// The toolkit's dialog (juce::FileChooser::launchAsync), one open at a time per chooser.
std::unique_ptr<IFileChooser> CreateAsyncFileChooser();
} // namespace JuceKelvoraLib
