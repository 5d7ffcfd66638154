// The window closed while its check waits on a slow spelling suggestion: the close returns at
// once, and the check then ends on its own thread with nothing of the window touched.

#include "SoundDesignViewsSupport.h"
#include "Watchdog.h"

#include "jucekelvoralib/src/sounddesign/SpellChecker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace
{
using namespace SoundDesignViewsTest;
using TestWaits::PollUntil;

// What the checker was asked, kept by the test after the checker has gone.
struct SAsked
{
    void Release()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mReleased = true;
        mChanged.notify_all();
    }
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mReleased = false;
    std::atomic<int> mSuggestions{0};
    std::atomic<bool> mDestroyed{false};
};

// Refuses every word, and its first suggestion lasts until the test lets it go.
class HeldSpellChecker final : public ISpellChecker
{
public:
    explicit HeldSpellChecker(std::shared_ptr<SAsked> asked) : mAsked(std::move(asked)) {}
    ~HeldSpellChecker() override { mAsked->mDestroyed = true; }
    bool IsCorrect(const std::string&) override { return false; }
    std::vector<std::string> Suggest(const std::string&) override
    {
        ++mAsked->mSuggestions;
        std::unique_lock<std::mutex> lock(mAsked->mMutex);
        mAsked->mChanged.wait(lock, [&] { return mAsked->mReleased; });
        return {"warm"};
    }

private:
    std::shared_ptr<SAsked> mAsked;
};

std::string Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class ClosingDuringACheckTest : public ViewsFixture
{
};

TEST_F(ClosingDuringACheckTest, TheWindowClosesAtOnceAndTheCheckEndsOnItsOwnWithoutIt)
{
    std::map<std::string, std::string> files;
    for (const std::string name : {"Pad One", "Pad Two", "Pad Three"})
    {
        SPresetFields fields;
        fields.mComment = "Wrm";
        const std::string path = WritePreset("Pads", name, fields);
        files[path] = Bytes(path);
    }
    InstallBrowser();
    ContentWindow& content = MakeContent();
    auto asked = std::make_shared<SAsked>();
    Mode().SetSpellChecker(std::make_unique<HeldSpellChecker>(asked));
    content.setSize(480, 888);

    ComboBoxSoundDesigner& box = content.GetToolbar().GetPackBox();
    box.Refill();
    box.setText("Pads", juce::sendNotificationSync);
    ASSERT_TRUE(PollUntil([&] { return Mode().GetTaskState() == Controller::kTaskFinished; }));
    content.GetBar().timerCallback();
    ASSERT_EQ(Mode().mLoadedPresets.size(), 3u);
    ToolbarSoundDesigner& toolbar = content.GetToolbar();
    toolbar.buttonClicked(&toolbar.GetValidateButton());
    ASSERT_TRUE(PollUntil([&] { return asked->mSuggestions.load() == 1; }));

    // Should the close wait for the check, the watchdog lets the suggestion go.
    TestWaits::Watchdog watchdog(std::chrono::seconds(10), [&] { asked->Release(); });
    mViewObservers.clear();
    mContent.reset();
    EXPECT_FALSE(watchdog.Stop()) << "the close waited for the check";
    // The check still holds its checker, in its first suggestion.
    EXPECT_FALSE(asked->mDestroyed);
    EXPECT_EQ(asked->mSuggestions, 1);

    asked->Release();
    ASSERT_TRUE(SoundDesignWorkers::WaitForAll(TestWaits::kDeadline));
    // Asked to stop, the check looked at no further preset; its checker went with it.
    EXPECT_EQ(asked->mSuggestions, 1);
    EXPECT_TRUE(asked->mDestroyed);
    // Its end, posted for the window, finds none; the presets are as they were.
    mQueue.Deliver();
    for (const auto& [path, bytes] : files)
        EXPECT_EQ(Bytes(path), bytes) << path;
}
} // namespace
