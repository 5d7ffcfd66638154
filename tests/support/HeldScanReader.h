#pragma once

// The library update's scan held at its first read until the test opens it (the message
// thread's own reads pass): the test decides when the library gets listed, whatever the
// machine's load.

#include "jucekelvoralib/src/PresetBrowser/Scan/PresetFileReader.h"
#include "tests/support/Waits.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace TestScans
{
class HeldScanReader : public JuceKelvoraLib::IPresetFileReader
{
public:
    bool ReadPresetId(const std::string& path, JuceKelvoraLib::PresetDataId& id) override
    {
        Hold();
        return mFiles.ReadPresetId(path, id);
    }
    bool ReadPresetFile(const std::string& path, JuceKelvoraLib::PresetData& preset, bool check, bool ignored,
                        bool convert) override
    {
        Hold();
        return mFiles.ReadPresetFile(path, preset, check, ignored, convert);
    }
    void Open()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mOpen = true;
        }
        mOpened.notify_all();
    }
    bool IsHolding() const { return mHolding.load(); }

private:
    void Hold()
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            return;
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mOpen)
            mHolding = true;
        // Open at the latest by the deadline: a test that stopped early cannot hang the task.
        mOpened.wait_for(lock, TestWaits::kDeadline, [this] { return mOpen; });
    }

    JuceKelvoraLib::PresetFileReader mFiles;
    std::mutex mMutex;
    std::condition_variable mOpened;
    bool mOpen = false;
    std::atomic<bool> mHolding{false};
};
} // namespace TestScans
