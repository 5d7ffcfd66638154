/*
 * Opens JUCE's native file dialog without blocking and hands the chosen paths to the caller's
 * callback. One chooser object serves many launches in turn: an open flag refuses a second dialog
 * while the first is up, and the callback clears it. A shared flag tells a late callback that the
 * chooser is gone.
 */
#include "jucekelvoralib/src/Support/FileChooser.h"

#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Log.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <utility>

namespace JuceKelvoraLib
{
namespace
{
class AsyncFileChooser : public IFileChooser
{
public:
    ~AsyncFileChooser() override
    {
        // The toolkit drops the callback with the chooser; the flag covers a callback already
        // queued.
        *mAlive = false;
    }

    bool Launch(const SFileChooserRequest& request, Callback onChosen) override
    {
        if (mOpen)
            return false;
        // An absolute location replaces the working directory here; a relative one is taken below
        // it.
        const juce::File start =
            juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(request.mInitialLocation.c_str()));
        mChooser = std::make_unique<juce::FileChooser>(juce::String::fromUTF8(request.mTitle.c_str()), start,
                                                       juce::String::fromUTF8(request.mWildcard.c_str()), true);
        mOpen = true;
        std::shared_ptr<bool> alive = mAlive;
        mChooser->launchAsync(request.mFlags, [this, alive, onChosen = std::move(onChosen)](const juce::FileChooser& chooser) {
            // Must come before any member is used, because this may already be destroyed; alive is
            // the lambda's own copy of the pointer.
            if (!*alive)
                return;
            // Cleared before onChosen runs, so that it can launch the next dialog. A cancelled
            // dialog comes through here too, with no paths.
            mOpen = false;
            std::vector<std::string> paths;
            for (const juce::File& file : chooser.getResults())
                paths.push_back(file.getFullPathName().toStdString());
            // A toolkit callback: nothing may leave it.
            if (const std::optional<std::string> failure = FailureOf([&] { onChosen(paths); }))
                CLog::Instance()->Log("gui", CLog::kError, "[ file chooser ] ", *failure);
        });
        return true;
    }

private:
    std::unique_ptr<juce::FileChooser> mChooser;
    bool mOpen = false;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
} // namespace

std::unique_ptr<IFileChooser> CreateAsyncFileChooser()
{
    return std::make_unique<AsyncFileChooser>();
}
} // namespace JuceKelvoraLib
